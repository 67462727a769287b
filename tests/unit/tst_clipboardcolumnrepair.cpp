/*
 * Unit tests for repairClipboardColumn, which tidies a clipboard column folder where each slot
 * holds a data file, a description file or both. layOut writes a column described as text, the
 * repair runs, and readBack turns the folder back into text for comparison. Each row runs the
 * repair twice to check that a second run changes nothing. The rows show gaps closed with order
 * kept, and a data file and description of the same clip in different slots joined. They also show
 * lone descriptions dropped, and lone data files kept with a description made for them.
 */
#include "store/ClipDataFile.h"
#include "store/ClipboardColumnRepair.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"
#include "store/StoreText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// A column as text, one item per slot: "P3" a whole pair of clip 3, "D3" its
// data file alone, "T3" its description alone, "-" a free slot. Clip n holds
// the text "clip n" and its description names it so.
static void layOut(const QString &folder, const QStringList &items)
{
    // Slot s takes item s; the clip number is the item's text after its letter, so "P3" writes the
    // text "clip 3".
    for (int s = 0; s < items.size(); ++s) {
        const QString item = items.at(s);
        const QString text = QStringLiteral("clip ") + item.mid(1);
        if (item.startsWith('P') || item.startsWith('D')) {
            SnapshotWriter writer(folder + ClipFiles::clipboardData(s));
            // One text record encoded by StoreText with a terminating zero, which readBack strips
            // again.
            writer.appendRecord(kFormatText, QString(), StoreText::encode(text) + '\0');
            QVERIFY(writer.finish(1));
        }
        if (item.startsWith('P') || item.startsWith('T'))
            QVERIFY(writeTextDescription(folder + ClipFiles::clipboardDescription(s), text));
    }
}

// What the column holds afterwards: "text|name" per slot up to the last
// file present, "-" for a free slot, "?" for a slot with one file only.
static QStringList readBack(const QString &folder)
{
    // Items past the last file present are dropped, so expected lists need not spell out trailing
    // free slots up to kSlotsPerColumn.
    QStringList items;
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        const QString data = folder + ClipFiles::clipboardData(s);
        const QString description = folder + ClipFiles::clipboardDescription(s);
        const bool hasData = QFile::exists(data);
        const bool hasDescription = QFile::exists(description);
        if (hasData && hasDescription) {
            // Text and description name are joined with "|"; an unreadable description tail yields
            // the default DescriptionTail name.
            QByteArray text = readTextForEditing(data);
            text.chop(text.endsWith('\0') ? 1 : 0);
            items << QString::fromUtf8(text) + "|" +
                         readDescriptionTail(description).value_or(DescriptionTail()).name;
        } else {
            items << (hasData || hasDescription ? "?" : "-");
        }
    }
    while (!items.isEmpty() && items.last() == "-")
        items.removeLast();
    return items;
}

class TestClipboardColumnRepair : public QObject
{
    Q_OBJECT
private slots:
    void repair_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // "D2","T2" in different slots become one clip; "T4" before "D4" also joins; "T0" and "T2"
        // with no data are dropped; "D1" alone keeps its content and gets a description.
        QTest::newRow("whole column stays") << QStringList{"P0", "P1", "P2"}
                                            << QStringList{"clip 0|clip 0", "clip 1|clip 1", "clip 2|clip 2"};
        QTest::newRow("gaps close, order kept")
            << QStringList{"-", "P4", "-", "-", "P7", "P9"}
            << QStringList{"clip 4|clip 4", "clip 7|clip 7", "clip 9|clip 9"};
        QTest::newRow("scroll cut between renames")
            << QStringList{"P1", "D2", "T2", "P3"}
            << QStringList{"clip 1|clip 1", "clip 2|clip 2", "clip 3|clip 3"};
        QTest::newRow("shift cut between renames")
            << QStringList{"P5", "T4", "D4", "P3"}
            << QStringList{"clip 5|clip 5", "clip 4|clip 4", "clip 3|clip 3"};
        QTest::newRow("gap closing cut between renames")
            << QStringList{"D8", "-", "-", "T8", "P9"} << QStringList{"clip 8|clip 8", "clip 9|clip 9"};
        QTest::newRow("capture cut after the description")
            << QStringList{"P0", "P1", "T2"} << QStringList{"clip 0|clip 0", "clip 1|clip 1"};
        QTest::newRow("scrolled-out clip half deleted")
            << QStringList{"T0", "P1", "P2"} << QStringList{"clip 1|clip 1", "clip 2|clip 2"};
        QTest::newRow("data without description keeps its content")
            << QStringList{"P0", "D1"} << QStringList{"clip 0|clip 0", "clip 1|clip 1"};
        // D1 and D3 are kept with made descriptions, while T2 and T4 belong to other clips and are
        // dropped.
        QTest::newRow("halves of different clips are not joined")
            << QStringList{"D1", "T2", "D3", "T4"} << QStringList{"clip 1|clip 1", "clip 3|clip 3"};
        QTest::newRow("empty column") << QStringList{} << QStringList{};
    }
    void repair()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        layOut(folder, before);
        repairClipboardColumn(folder);
        QCOMPARE(readBack(folder), after);
        repairClipboardColumn(folder); // a repaired column stays as it is
        QCOMPARE(readBack(folder), after);
    }

    // A data file whose only record is not text still gets a description, naming
    // kProgramSpecificName with kUnableToDisplay as its preview.
    void dataWithoutTextGetsThePlaceholder()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        SnapshotWriter writer(folder + ClipFiles::clipboardData(0));
        writer.appendRecord(0xC001, "Custom", "bytes");
        QVERIFY(writer.finish(1));
        repairClipboardColumn(folder);
        QCOMPARE(readDescriptionTail(folder + ClipFiles::clipboardDescription(0))->name,
                 QLatin1String(kProgramSpecificName));
        QCOMPARE(readDescriptionPreview(folder + ClipFiles::clipboardDescription(0)).head,
                 QByteArray(kUnableToDisplay));
    }
};

QTEST_GUILESS_MAIN(TestClipboardColumnRepair)
#include "tst_clipboardcolumnrepair.moc"

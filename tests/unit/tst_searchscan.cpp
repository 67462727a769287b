/*
 * Checks findNextClip against a temporary folder of clip description files. A clip is found when
 * its text or clip name contains the search text in any case; the scan runs through libraries,
 * groups and slots in order from a starting position. initTestCase writes every file once through
 * putClip, so each row of finds reads the same folder. positionAfter gives the next position to
 * search from, and a set cancel flag stops the scan.
 */
#include "search/SearchScan.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"
#include "store/StoreText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Lets SearchPosition, a library, group and slot triple, be a QTest data column. SearchPosition{}
// starts a search from the beginning.
Q_DECLARE_METATYPE(rovan::SearchPosition)

class TestSearchScan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void finds_data();
    void finds();
    void continuesAfterEachHit();
    void positionAfterWraps();
    void cancelStops();

private:
    // Writes one clip's description into the library's folder, and a data file for the same group
    // and slot unless withData is false. A failed QVERIFY here fails the test but only returns
    // from putClip.
    void putClip(int library, int group, int slot, const QByteArray &description, bool withData = true);
    // Holds the data folder for the whole run; QTemporaryDir removes it when the test object goes.
    QTemporaryDir m_dir;
    QString m_data;
};

// A fixed run of picture bytes followed by a readable word, so a search for that word shows that
// picture bytes are never matched.
static const QByteArray kJpegHead = QByteArray::fromHex("FFD8FFE000104A464946") + "apple inside the picture";

void TestSearchScan::putClip(int library, int group, int slot, const QByteArray &description, bool withData)
{
    StoreFolders folders;
    folders.dataFolder = m_data;
    const QString folder = folders.libraryFolder(library);
    // The library folder is created before files are written into it.
    QDir().mkpath(folder);
    QVERIFY(replaceFileContent(folder + ClipFiles::groupDescription(group, slot), description));
    if (withData)
        QVERIFY(replaceFileContent(folder + ClipFiles::groupData(group, slot), "data"));
}

// Library 0: group 2 holds a text clip "Meeting notes" in slot 5 and 6 and a
// picture in slot 7; group 40 a renamed picture. Library 1 does not exist.
// Library 3: group 0 a clip named "Untitled", group 99 slot 29 "Zebra".
// Library 5: a description without its group's data files (not in use), a
// short file, a directory in a clip's place and a Windows-1252 name.
void TestSearchScan::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_data = m_dir.path() + QStringLiteral("/Data/");
    putClip(0, 2, 5, textDescription(QStringLiteral("Meeting notes\r\nbring the Budget")));
    putClip(0, 2, 6, textDescription(QStringLiteral("second meeting")));
    putClip(0, 2, 7, description(kJpegHead, QLatin1String(kGraphicClipName)));
    putClip(0, 40, 0, kJpegHead + nameAndColourTail(QStringLiteral("Holiday photo"), 0x00C0C0FF));
    // The text description loses its last 50 bytes, and a name-and-colour tail for kUntitled is
    // appended, so the clip is found by that name.
    putClip(3, 0, 12, textDescription(QStringLiteral("plain words")).chopped(50) +
                          nameAndColourTail(QLatin1String(kUntitled), kWhite));
    putClip(3, 99, 29, textDescription(QStringLiteral("Zebra crossing")));
    putClip(5, 10, 0, textDescription(QStringLiteral("orphan needle")), false);
    putClip(5, 11, 0, "needle");
    QDir().mkpath(m_data + QStringLiteral("Lib5/Thumb11.1"));
    // The name is 8-bit bytes, not UTF-8, padded with 50 spaces. The row searching "CAFÉ" checks
    // the match across that encoding and across case.
    putClip(5, 11, 2, QByteArray("Caf\xe9 au lait") + QByteArray(50, ' '));
}

void TestSearchScan::finds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SearchPosition>("from");
    QTest::addColumn<bool>("found");
    QTest::addColumn<SearchPosition>("hit");
    QTest::newRow("a word of a preview") << "budget" << SearchPosition{} << true << SearchPosition{0, 2, 5};
    QTest::newRow("any case, with spaces inside")
        << "MEETING NOTES" << SearchPosition{} << true << SearchPosition{0, 2, 5};
    // The from position itself is searched: starting at slot 6 finds slot 6, not slot 7.
    QTest::newRow("continues from the next slot") << "meeting" << SearchPosition{0, 2, 6} << true
                                                  << SearchPosition{0, 2, 6};
    QTest::newRow("a graphic clip by its name") << "graphic" << SearchPosition{} << true << SearchPosition{0, 2, 7};
    QTest::newRow("never inside a thumbnail") << "apple" << SearchPosition{} << false << SearchPosition{};
    QTest::newRow("a renamed picture by its name") << "holiday" << SearchPosition{} << true
                                                   << SearchPosition{0, 40, 0};
    QTest::newRow("untitled clips") << "untitled" << SearchPosition{} << true << SearchPosition{3, 0, 12};
    // From group 50 of library 0, the scan passes libraries 1 and 2, which do not exist, and
    // reaches the last slot of library 3.
    QTest::newRow("the last slot of the last group") << "zebra" << SearchPosition{0, 50, 3} << true
                                                     << SearchPosition{3, 99, 29};
    // Slot 30 lies past the last slot, 29, and nothing is found from there.
    QTest::newRow("nothing after the last hit") << "zebra" << SearchPosition{3, 99, 29 + 1} << false
                                                << SearchPosition{};
    // Library 5 holds a description whose group has no data file, a six-byte file and a directory;
    // none of them is a hit.
    QTest::newRow("groups not in use and short files are passed over")
        << "needle" << SearchPosition{} << false << SearchPosition{};
    QTest::newRow("a Windows-1252 name by a non-ASCII text") << QString::fromUtf8("CAFÉ") << SearchPosition{}
                                                             << true << SearchPosition{5, 11, 2};
    QTest::newRow("a word in no clip") << "xylophone" << SearchPosition{} << false << SearchPosition{};
    // Text of spaces only matches nothing, even though clip texts contain spaces.
    QTest::newRow("spaces only search nothing") << "   " << SearchPosition{} << false << SearchPosition{};
}

void TestSearchScan::finds()
{
    QFETCH(QString, text);
    QFETCH(SearchPosition, from);
    QFETCH(bool, found);
    QFETCH(SearchPosition, hit);
    const std::optional<SearchPosition> result = findNextClip(m_data, SearchText(text), from);
    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(*result, hit);
}

void TestSearchScan::continuesAfterEachHit()
{
    const SearchText text(QStringLiteral("meeting"));
    QList<SearchPosition> hits;
    SearchPosition from;
    // Each hit is fed back through positionAfter, so no hit is returned twice. The loop ends when
    // findNextClip gives nothing.
    while (const std::optional<SearchPosition> hit = findNextClip(m_data, text, from)) {
        hits.append(*hit);
        from = positionAfter(*hit);
    }
    QCOMPARE(hits, (QList<SearchPosition>{{0, 2, 5}, {0, 2, 6}}));
}

void TestSearchScan::positionAfterWraps()
{
    // Slots run 0..29 and groups 0..99. Slot 29 wraps to slot 0 of the next group, and group 99
    // slot 29 wraps to group 0 of the next library.
    QCOMPARE(positionAfter({4, 7, 5}), (SearchPosition{4, 7, 6}));
    QCOMPARE(positionAfter({4, 7, 29}), (SearchPosition{4, 8, 0}));
    QCOMPARE(positionAfter({4, 99, 29}), (SearchPosition{5, 0, 0}));
}

void TestSearchScan::cancelStops()
{
    // The flag is set before the call, so the scan returns nothing even though "zebra" is in
    // library 3.
    const std::atomic_bool cancelled{true};
    QVERIFY(!findNextClip(m_data, SearchText(QStringLiteral("zebra")), {}, &cancelled));
}

QTEST_GUILESS_MAIN(TestSearchScan)
#include "tst_searchscan.moc"

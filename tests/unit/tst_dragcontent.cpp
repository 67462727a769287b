#include "mainwindow/ColumnDragDrop.h"
#include "mainwindow/DragContent.h"
#include "platform/ClipboardMapping.h"
#include "store/ClipDataFile.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace rovan;

// What a drag of a clip offers another application that takes the drop.
class TestDragContent : public QObject
{
    Q_OBJECT

    static bool writeClip(const QString &path, const QList<FormatRecord> &records)
    {
        SnapshotWriter writer(path);
        for (const FormatRecord &record : records) {
            if (!writer.appendRecord(record.format, record.name, record.data))
                return false;
        }
        return writer.finish(qint32(records.size()));
    }

private slots:
    // A file manager copies the files of a file clip: it takes them as a
    // list of addresses, not as the paths' text.
    void fileClipOffersItsFiles()
    {
        QTemporaryDir dir;
        const QString clip = dir.filePath("Clip0.img");
        const QStringList paths{"/home/u/My File.txt", "/tmp/ b.png "};
        QVERIFY(writeClip(clip, {{kFormatHDrop, {}, dropFilesRecord(paths)},
                                 {0xC000, "FileName", "/home/u/My File.txt" + QByteArray(1, '\0')},
                                 {kFormatText, {}, paths.join('\n').toUtf8() + '\0'}}));
        const std::unique_ptr<QMimeData> data(dragContent(clip));
        QVERIFY(data->hasFormat(ColumnDragDrop::kMimeType));
        QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
        QCOMPARE(data->data("x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///home/u/My%20File.txt\nfile:///tmp/%20b.png%20"));
        QCOMPARE(data->text(), paths.join('\n'));
        // Offered to be copied only: a file manager would move the files.
        QCOMPARE(offeredDropActions(*data), Qt::DropActions(Qt::CopyAction));
    }

    void textClipOffersItsTextAlone()
    {
        QTemporaryDir dir;
        const QString clip = dir.filePath("Clip0.img");
        QVERIFY(writeClip(clip, {{kFormatText, {}, QByteArray("plain words") + '\0'}}));
        const std::unique_ptr<QMimeData> data(dragContent(clip));
        QCOMPARE(data->text(), QStringLiteral("plain words"));
        QVERIFY(!data->hasUrls());
        QCOMPARE(offeredDropActions(*data), Qt::CopyAction | Qt::MoveAction);
    }

    // Reading a large clip whole would hold up the drag: it carries the mark only.
    void largeClipCarriesTheMarkAlone()
    {
        QTemporaryDir dir;
        const QString clip = dir.filePath("Clip0.img");
        QVERIFY(writeClip(clip, {{kFormatText, {}, QByteArray(kDragContentLimit + 1, 'x') + '\0'}}));
        const std::unique_ptr<QMimeData> data(dragContent(clip));
        QCOMPARE(data->formats(), QStringList{ColumnDragDrop::kMimeType});
    }
};

QTEST_GUILESS_MAIN(TestDragContent)
#include "tst_dragcontent.moc"

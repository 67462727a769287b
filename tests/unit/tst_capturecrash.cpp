#include "KilledWorker.h"
#include "mainwindow/ColumnState.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Startup.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// The program killed at every moment of a capture with a full column (the
// scroll or shift of 29 clip pairs, the two files of the new clip), then
// started again: every clip that was captured and not scrolled out by design
// is present exactly once, whole, in order, and its data is its own.
class TestCaptureCrash : public QObject
{
    Q_OBJECT

    static constexpr int kKillsPerOrder = 50;

    static crashtest::WorkerRun runWorker(const QString &folder, long firstId, long count, long killAt)
    {
        return crashtest::runWorker(
            QStringLiteral(CAPTUREWORKER_EXECUTABLE),
            {folder, QString::number(firstId), QString::number(count), QString::number(killAt)});
    }

    // Starts the program's store as start-up does and reads the clipboard
    // column: the clip numbers from slot 0 down; empty when a slot is not a
    // whole clip of its own or a file lies beyond the last used slot.
    static QList<long> columnAfterRestart(const QString &folder)
    {
        FakePlatform fake;
        fake.system->folder = folder + "/";
        AppContext context;
        LibraryState libraries;
        ColumnModel model;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        ColumnState(context, libraries, model).loadAllColumns();
        const QString clips = context.folders.clipsFolder;
        QList<long> ids;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            const QString data = clips + ClipFiles::clipboardData(s);
            const QString description = clips + ClipFiles::clipboardDescription(s);
            if (s > model.lastUsedSlot) {
                if (QFile::exists(data) || QFile::exists(description)) {
                    qWarning("slot %d holds a file beyond the last used slot", s);
                    return {};
                }
                continue;
            }
            const QList<FormatRecord> records = readAllRecords(data);
            const auto name = readDescriptionTail(description);
            if (records.size() != 1 || !name || model.slot(ColumnKind::Clipboard, s).caption != name->name) {
                qWarning("slot %d is not a whole clip", s);
                return {};
            }
            QByteArray text = records.first().data;
            text.chop(1);
            if (name->name != QString::fromUtf8(text)) {
                qWarning("slot %d: data \"%s\" with the name \"%s\"", s, text.constData(),
                         qPrintable(name->name));
                return {};
            }
            ids.append(text.mid(5).toLong());
        }
        return ids;
    }

    static QSet<long> capturedIds(const QString &folder)
    {
        QSet<long> ids;
        for (const QByteArray &line : readWholeFile(folder + "/captured.log").split('\n')) {
            if (!line.isEmpty())
                ids.insert(line.toLong());
        }
        return ids;
    }

private slots:
    void killedAmidCapturesLosesNothing_data()
    {
        QTest::addColumn<int>("clipboardOrder");
        QTest::newRow("latest last: the column scrolls up") << 0;
        QTest::newRow("latest first: the column shifts down") << 1;
    }
    void killedAmidCapturesLosesNothing()
    {
        QFETCH(int, clipboardOrder);
        QTemporaryDir dir;
        SettingsRecord settings;
        settings.clipboardOrder = qint16(clipboardOrder);
        settings.noReminder = 1;
        QVERIFY(replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes()));

        QVERIFY(!runWorker(dir.path(), 1, kSlotsPerColumn, 0).killed);
        // The file-name changes of one capture into the full column.
        const long cycle = runWorker(dir.path(), kSlotsPerColumn + 1, 1, 0).changes;
        QVERIFY(cycle > 2 * (kSlotsPerColumn - 1));
        long nextId = kSlotsPerColumn + 2;

        for (int kill = 0; kill < kKillsPerOrder; ++kill) {
            // Every moment of the cycle in turn, the last two (the new
            // clip's files) first.
            const long killAt = kill < 2 ? cycle - kill : 1 + (kill * 37) % cycle;
            // Three captures: one after a crash may need no room and make
            // few changes; the next one makes a whole cycle.
            QVERIFY2(runWorker(dir.path(), nextId, 3, killAt).killed,
                     qPrintable(QStringLiteral("not killed at change %1").arg(killAt)));
            nextId += 3;

            const QList<long> column = columnAfterRestart(dir.path());
            const QSet<long> captured = capturedIds(dir.path());
            QVERIFY2(!column.isEmpty(),
                     qPrintable(QStringLiteral("kill %1 at change %2").arg(kill).arg(killAt)));
            QList<long> sorted = column;
            std::sort(sorted.begin(), sorted.end());
            if (clipboardOrder == 1)
                std::reverse(sorted.begin(), sorted.end());
            QCOMPARE(column, sorted);                                                 // in capture order
            QCOMPARE(QSet<long>(column.begin(), column.end()).size(), column.size()); // once each
            const long oldest = *std::min_element(column.begin(), column.end());
            const long newestCaptured = *std::max_element(captured.begin(), captured.end());
            for (long id = oldest; id <= newestCaptured; ++id) {
                if (captured.contains(id))
                    QVERIFY2(column.contains(id),
                             qPrintable(QStringLiteral("clip %1 lost at kill %2, change %3")
                                            .arg(id)
                                            .arg(kill)
                                            .arg(killAt)));
            }
            // The column was full before the kill: after it, either the old
            // column or the one with the new clip is there, never one clip short.
            QCOMPARE(column.size(), kSlotsPerColumn);
        }
    }
};

QTEST_GUILESS_MAIN(TestCaptureCrash)
#include "tst_capturecrash.moc"

/*
 * Crash test of a whole-column move run by a separate worker executable. A first run with no kill
 * counts how many file-name changes the move makes. Then, for every count from 1 up to that total,
 * a freshly prepared folder is moved by a worker killed at that change. A new StartedStore then
 * reports where each clip ended up, and the result must show each of the six clips exactly once.
 */
#include "ClipFixture.h"
#include "KilledWorker.h"
#include "StartedStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// A whole-column move killed at every file-name change: after the next start
// every clip is there exactly once, in the clipboard column or in the
// palette, and every pair is whole (its description names its data).
class TestTransferCrash : public QObject
{
    Q_OBJECT

    static constexpr int kClips = 6;

    // killAt 0 lets the worker finish, and the test then expects exit code 0 and reads the change
    // count. Any other value expects the worker to be killed at that change.
    static crashtest::WorkerRun runWorker(const QString &folder, long killAt)
    {
        return crashtest::runWorker(QStringLiteral(TRANSFERWORKER_EXECUTABLE),
                                    {folder, QString::number(killAt)});
    }

    static bool prepare(const QString &folder)
    {
        {
            StartedStore first(folder);
        } // settings and folders of a first start
        const QString clips = folder + "/Data/Clips/";
        // Fills clipboard slots 0 to 5 with pairs named "c0" to "c5". The first failed write makes
        // prepare return false.
        for (int s = 0; s < kClips; ++s) {
            if (!fixture::writePair(clips + ClipFiles::clipboardData(s),
                                    clips + ClipFiles::clipboardDescription(s), "c" + QByteArray::number(s)))
                return false;
        }
        return true;
    }

    // Where each clip is after a start, by its name; fails on a broken pair.
    static QMap<QByteArray, int> clipsAfterStart(const QString &folder)
    {
        // This second start is the one whose recovery after the kill is checked. The clips folder
        // comes from its context.
        StartedStore started(folder);
        const QString clips = started.context.folders.clipsFolder;
        QMap<QByteArray, int> found;
        // Only two places are scanned: the clipboard column, marked by digit -1, and palette
        // column 0 for the centre.
        for (const auto &[column, digit] :
             {std::pair{ColumnKind::Clipboard, -1}, std::pair{ColumnKind::Centre, 0}}) {
            for (int s = 0; s < kSlotsPerColumn; ++s) {
                const QString data =
                    clips + (digit < 0 ? ClipFiles::clipboardData(s) : ClipFiles::paletteData(digit, s));
                const QString description = clips + (digit < 0 ? ClipFiles::clipboardDescription(s)
                                                               : ClipFiles::paletteDescription(digit, s));
                const bool hasData = QFile::exists(data), hasDescription = QFile::exists(description);
                // A slot with neither file is empty and skipped.
                if (!hasData && !hasDescription)
                    continue;
                // The clip's name is the data file's content past its first 8 bytes. The
                // description file must match it, and so must the model's caption for that slot.
                const QByteArray name = readWholeFile(data).mid(8);
                if (!hasData || !hasDescription ||
                    readWholeFile(description) != fixture::descriptionFor(name) ||
                    started.model.slot(column, s).caption != QString(name))
                    found.insert("broken " + QByteArray::number(int(column)) + "." + QByteArray::number(s),
                                 1);
                else
                    found[name] += 1;
            }
        }
        return found;
    }

private slots:
    void killedAtEveryChangeKeepsEveryClipOnce()
    {
        long changes = 0;
        {
            QTemporaryDir dir;
            QVERIFY(prepare(dir.path()));
            const crashtest::WorkerRun whole = runWorker(dir.path(), 0);
            QCOMPARE(whole.exitCode, 0);
            changes = whole.changes;
            // The full move must make at least 3 × 6 = 18 changes, so the loop below tries at
            // least that many kill points.
            QVERIFY(changes >= 3 * kClips);
        }
        QMap<QByteArray, int> expected;
        for (int s = 0; s < kClips; ++s)
            expected.insert("c" + QByteArray::number(s), 1);
        for (long killAt = 1; killAt <= changes; ++killAt) {
            // Each kill point gets a fresh temporary folder, prepared anew, so no run sees
            // another's leftovers.
            QTemporaryDir dir;
            QVERIFY(prepare(dir.path()));
            QVERIFY2(runWorker(dir.path(), killAt).killed,
                     qPrintable(QString("not killed at %1").arg(killAt)));
            const QMap<QByteArray, int> found = clipsAfterStart(dir.path());
            // Logs the kill point with the map found before the comparison fails.
            if (found != expected)
                qWarning() << "after a kill at change" << killAt << found;
            QCOMPARE(found, expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestTransferCrash)
#include "tst_transfercrash.moc"

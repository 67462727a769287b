#include "KilledWorker.h"
#include "StartedStore.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// A save of a changed text killed at every file-name change: after the next
// start the clip is either the old one or the edited one, never the text of
// one with the preview and name of the other.
class TestEditCrash : public QObject
{
    Q_OBJECT

    static crashtest::WorkerRun runWorker(const QString &folder, long killAt)
    {
        return crashtest::runWorker(QStringLiteral(EDITWORKER_EXECUTABLE), {folder, QString::number(killAt)});
    }

    static bool prepare(const QString &folder)
    {
        {
            StartedStore first(folder);
        } // settings and folders of a first start
        const QString clips = folder + "/Data/Clips/";
        SnapshotWriter writer(clips + ClipFiles::paletteData(0, 0));
        writer.appendRecord(kFormatText, {}, QByteArray("the old text\0", 13));
        writer.appendRecord(0xC001, "HTML Format", "<i>the old text</i>");
        return writer.finish(2) && writeTextDescription(clips + ClipFiles::paletteDescription(0, 0),
                                                        QStringLiteral("the old text"));
    }

    // The clip's text, preview and name after a start.
    static QString clipAfterStart(const QString &folder)
    {
        StartedStore started(folder);
        const QString clips = started.context.folders.clipsFolder;
        QByteArray text = readTextForEditing(clips + ClipFiles::paletteData(0, 0));
        text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
        const QByteArray description = readWholeFile(clips + ClipFiles::paletteDescription(0, 0));
        return QString::fromUtf8(text + " | " + description.chopped(kDescriptionTailSize) + " | ") +
               started.model.slot(ColumnKind::Centre, 0).caption;
    }

private slots:
    void killedAtEveryChangeLeavesOneWholeClip()
    {
        const QString before = QStringLiteral("the old text | the old text | the old text");
        const QString after = QStringLiteral("the new text | the new text | Edited");
        // Two staged files, the journal, two renames: a few changes. Past the
        // last one the save runs whole.
        constexpr long kMostChanges = 50;
        bool sawBefore = false, sawAfter = false;
        for (long killAt = 1; killAt <= kMostChanges; ++killAt) {
            QTemporaryDir dir;
            QVERIFY(prepare(dir.path()));
            const crashtest::WorkerRun run = runWorker(dir.path(), killAt);
            const QString found = clipAfterStart(dir.path());
            if (!run.killed) {
                QCOMPARE(run.exitCode, 0);
                QCOMPARE(found, after);
                QVERIFY(sawBefore && sawAfter);
                return;
            }
            QVERIFY2(found == before || found == after,
                     qPrintable(QString("after a kill at change %1: %2").arg(killAt).arg(found)));
            sawBefore = sawBefore || found == before;
            sawAfter = sawAfter || found == after;
        }
        QFAIL("the save never ran whole");
    }
};

QTEST_GUILESS_MAIN(TestEditCrash)
#include "tst_editcrash.moc"

#include "KilledWorker.h"
#include "StartedStore.h"
#include "store/Catalogue.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Delete Library killed at every file-name change: no clip name is ever left
// without its data (a name that would paste nothing), and the library keeps
// its name for as long as its folder is there; a start afterwards shows what
// is left.
class TestDeleteLibraryCrash : public QObject
{
    Q_OBJECT

    static constexpr int kGroups = 4;
    static constexpr int kClipsPerGroup = 5;

    static crashtest::WorkerRun runWorker(const QString &folder, long killAt)
    {
        return crashtest::runWorker(QStringLiteral(DELETELIBRARYWORKER_EXECUTABLE),
                                    {folder, QString::number(killAt)});
    }

    // A program folder whose library 3 ("Three") holds 20 clips in four
    // groups; library 5 ("Five") is where the deletion moves on to.
    static bool setUp(const QString &folder)
    {
        StartedStore store(folder);
        const QString catalogue = store.context.folders.dataFolder + QLatin1String(kLibraryCatalogueName);
        if (!writeCatalogueEntry(catalogue, 3, CatalogueEntry{QStringLiteral("Three"), {}}) ||
            !writeCatalogueEntry(catalogue, 5, CatalogueEntry{QStringLiteral("Five"), {}}))
            return false;
        const QString library = store.context.folders.libraryFolder(3);
        makeFolder(library);
        for (int g = 0; g < kGroups; ++g) {
            for (int s = 0; s < kClipsPerGroup; ++s) {
                const QString text = QStringLiteral("clip %1.%2").arg(g).arg(s);
                if (!writePlainText(library + ClipFiles::groupData(g, s), text.toUtf8()) ||
                    !writeTextDescription(library + ClipFiles::groupDescription(g, s), text))
                    return false;
            }
        }
        return true;
    }

private slots:
    void killedAnywhereLeavesNoNameWithoutItsClip()
    {
        long changes = 0;
        {
            QTemporaryDir dir;
            QVERIFY(setUp(dir.path()));
            const crashtest::WorkerRun whole = runWorker(dir.path(), 0);
            QCOMPARE(whole.exitCode, 0);
            changes = whole.changes;
            QVERIFY(changes >= 2 * kGroups * kClipsPerGroup);
        }
        // A kill at every change.
        for (long killAt = 1; killAt <= changes; ++killAt) {
            QTemporaryDir dir;
            QVERIFY(setUp(dir.path()));
            QVERIFY2(runWorker(dir.path(), killAt).killed,
                     qPrintable(QStringLiteral("not killed at change %1").arg(killAt)));

            const QString at = QStringLiteral(" after a kill at change %1").arg(killAt);
            const QString data = dir.path() + QStringLiteral("/Data/");
            const QString library = data + QStringLiteral("Lib3/");
            if (QFileInfo::exists(library)) {
                const auto catalogue = openCatalogue(data + QLatin1String(kLibraryCatalogueName));
                QVERIFY(catalogue);
                QVERIFY2(catalogueEntryAt(catalogue->bytes, 3).name == QStringLiteral("Three"),
                         qPrintable(QStringLiteral("the library lost its name") + at));
                for (int g = 0; g < kGroups; ++g) {
                    for (int s = 0; s < kClipsPerGroup; ++s) {
                        if (!QFileInfo::exists(library + ClipFiles::groupDescription(g, s)))
                            continue;
                        QVERIFY2(QFileInfo::exists(library + ClipFiles::groupData(g, s)),
                                 qPrintable(QStringLiteral("Thumb%1.%2 without its data").arg(g).arg(s) + at));
                    }
                }
            }
            // The program starts again over what is left: the library is
            // either whole, or gone with its name and every file.
            StartedStore restarted(dir.path());
            QVERIFY(restarted.libraries.right.library >= 0);
            const auto catalogue = openCatalogue(data + QLatin1String(kLibraryCatalogueName));
            QVERIFY(catalogue);
            // (An empty library shown again makes its folder and catalogue anew.)
            const QStringList clipFiles = QDir(library)
                                              .entryList(QDir::Files | QDir::Hidden)
                                              .filter(QRegularExpression("^(Group|Thumb)\\d+\\.\\d+"));
            if (catalogueEntryAt(catalogue->bytes, 3).name.isEmpty()) {
                QVERIFY2(clipFiles.isEmpty(), qPrintable(clipFiles.join(' ') + QStringLiteral(" left") + at));
            } else {
                QCOMPARE(catalogueEntryAt(catalogue->bytes, 3).name, QStringLiteral("Three"));
                QCOMPARE(clipFiles.size(), 2 * kGroups * kClipsPerGroup);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDeleteLibraryCrash)
#include "tst_deletelibrarycrash.moc"

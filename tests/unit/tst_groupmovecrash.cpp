#include "ChooserFixture.h"
#include "KilledWorker.h"
#include "library/Arranging.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;
using namespace rovan::fixture;

// A group move killed at every file-name change: every clip file is whole
// under its old name or its new one, never both and never neither; once the
// library is loaded again the move is finished or undone as a whole, with the
// group's name where its clips are, and nothing else in the library changes.
class TestGroupMoveCrash : public QObject
{
    Q_OBJECT

    static crashtest::WorkerRun runWorker(const QString &libraryFolder, long killAt)
    {
        return crashtest::runWorker(QStringLiteral(GROUPMOVEWORKER_EXECUTABLE),
                                    {libraryFolder, QString::number(killAt)});
    }

private slots:
    void killedAtEveryRenameKeepsEveryClip()
    {
        const QStringList moving = {"Group1.0", "Thumb1.0", "Group1.3", "Thumb1.3"};
        long changes = 0;
        {
            QTemporaryDir dir;
            ChooserFixture fixture;
            QVERIFY(fixture.setUp(dir.path()));
            const crashtest::WorkerRun whole = runWorker(fixture.lib(0), 0);
            QCOMPARE(whole.exitCode, 0);
            changes = whole.changes;
            QVERIFY(changes >= moving.size());
        }
        for (long killAt = 1; killAt <= changes; ++killAt) {
            QTemporaryDir dir;
            ChooserFixture fixture;
            QVERIFY(fixture.setUp(dir.path()));
            const QString lib = fixture.lib(0);
            const auto before = snapshot(lib);
            QVERIFY2(runWorker(lib, killAt).killed,
                     qPrintable(QStringLiteral("not killed at %1").arg(killAt)));

            auto after = snapshot(lib);
            for (const QString &name : moving) {
                const QString renamed = QString(name).replace(QLatin1String("1."), QLatin1String("7."));
                const bool atOld = after.contains(name);
                const bool atNew = after.contains(renamed);
                QVERIFY2(atOld != atNew, qPrintable(QStringLiteral("%1 at kill %2").arg(name).arg(killAt)));
                QCOMPARE(after.value(atOld ? name : renamed), before.value(name));
            }

            finishInterruptedGroupMove(lib);
            after = snapshot(lib);
            QVERIFY(!after.contains("Arrange.dat"));
            const bool moved = after.contains("Group1.0") ? false : true;
            for (const QString &name : moving) {
                const QString renamed = QString(name).replace(QLatin1String("1."), QLatin1String("7."));
                QVERIFY2(after.contains(moved ? renamed : name),
                         qPrintable(QStringLiteral("%1 split after kill %2").arg(name).arg(killAt)));
                QCOMPARE(after.take(moved ? renamed : name), before.value(name));
            }
            const QByteArray catalogue = after.take(kGroupCatalogueName);
            QCOMPARE(catalogueRecord(catalogue, moved ? 7 : 1), encodeCatalogueEntry(kDrafts));
            QCOMPARE(catalogueRecord(catalogue, moved ? 1 : 7), encodeCatalogueEntry(CatalogueEntry{}));
            for (const QString &name : moving)
                after.insert(name, before.value(name));
            after.insert(kGroupCatalogueName, before.value(kGroupCatalogueName));
            // A catalogue write cut short leaves its unfinished copy beside it, never read.
            after.removeIf([](const auto &file) { return file.key().startsWith("GroupNames.dat."); });
            QCOMPARE(after, before);
        }
    }
};

QTEST_GUILESS_MAIN(TestGroupMoveCrash)
#include "tst_groupmovecrash.moc"

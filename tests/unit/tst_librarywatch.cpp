#include "StartedStore.h"

#include "library/LibraryWatch.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {

constexpr int kBoundMs = 10000;

// Writes a file the way another program does: straight, under its final name.
void writeOutside(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

QByteArray descriptionNamed(const QString &name)
{
    return description("head", name);
}

} // namespace

// The group column follows its library folder as other programs change it.
class TestLibraryWatch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<StartedStore> m_store;
    std::unique_ptr<LibraryWatch> m_watch;

    QString lib() const { return m_store->libraries.right.libraryFolder; }
    QString captionAt(int slot) const { return m_store->model.slot(ColumnKind::Group, slot).caption; }
    int shownGroup() const { return m_store->libraries.right.group; }
    QString dataOf(int slot) const { return lib() + ClipFiles::groupData(shownGroup(), slot); }
    QString descriptionOf(int slot) const { return lib() + ClipFiles::groupDescription(shownGroup(), slot); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.path() + "/run" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QVERIFY(QDir().mkpath(folder));
        m_store = std::make_unique<StartedStore>(folder);
        m_watch = std::make_unique<LibraryWatch>(m_store->context, *m_store->columns);
        // The first burst: the newly watched folder looked over.
        QSignalSpy taken(m_watch.get(), &LibraryWatch::burstTaken);
        QVERIFY(taken.wait(kBoundMs));
    }
    void cleanup()
    {
        m_watch.reset();
        m_store.reset();
    }

    // Files copied in from outside show, and a burst of them is taken in a
    // few refills, not one per file.
    void clipsCopiedInShowCoalesced()
    {
        QSignalSpy fills(m_store->columns.get(), &ColumnState::groupFilled);
        QElapsedTimer clock;
        clock.start();
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            writeOutside(dataOf(s), "data");
            writeOutside(descriptionOf(s), descriptionNamed(QStringLiteral("copied %1").arg(s)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(29), QStringLiteral("copied 29"), kBoundMs);
        QCOMPARE(captionAt(0), QStringLiteral("copied 0"));
        // One refill per burst of 200 ms at most, while the files came.
        const qint64 spanMs = clock.elapsed();
        QVERIFY2(fills.size() <= 1 + spanMs / LibraryWatch::kBurstMs,
                 qPrintable(QStringLiteral("%1 refills in %2 ms").arg(fills.size()).arg(spanMs)));
    }

    // A description that arrives before its data file shows nothing until
    // the data file is there too.
    void halfArrivedPairShowsWhenWhole()
    {
        QSignalSpy taken(m_watch.get(), &LibraryWatch::burstTaken);
        writeOutside(descriptionOf(4), descriptionNamed("arriving"));
        QVERIFY(taken.wait(kBoundMs));
        QCOMPARE(captionAt(4), QString());
        writeOutside(dataOf(4), "data");
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(4), QStringLiteral("arriving"), kBoundMs);
    }

    // A change this program made and reported is not read a second time when
    // its own notices come in.
    void ownChangesAreNotReadAgain()
    {
        QVERIFY(replaceFileContent(dataOf(2), "data"));
        QVERIFY(writeDescription(descriptionOf(2), "head", "own"));
        m_store->context.changes.report(ClipLocation::group(lib(), shownGroup()));
        QCOMPARE(captionAt(2), QStringLiteral("own"));
        QSignalSpy fills(m_store->columns.get(), &ColumnState::groupFilled);
        QSignalSpy taken(m_watch.get(), &LibraryWatch::burstTaken);
        QVERIFY(taken.wait(kBoundMs));
        QCOMPARE(fills.size(), 0);
        // A rename from outside (a new name in the catalogue) is news.
        QVERIFY(writeCatalogueEntry(lib() + QLatin1String(kGroupCatalogueName), shownGroup(), {"renamed", {}}));
        QTRY_COMPARE_WITH_TIMEOUT(m_store->libraries.right.groupName.caption, QStringLiteral("renamed"), kBoundMs);
    }

    // The losing side of a conflict becomes a clip of the group, told once;
    // while capture is held it waits.
    void conflictCopiesBecomeClips()
    {
        writeOutside(dataOf(0), "winner data");
        writeOutside(descriptionOf(0), descriptionNamed("winner"));
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(0), QStringLiteral("winner"), kBoundMs);
        bool held = true;
        m_watch->maySettle = [&held] { return !held; };
        QSignalSpy settled(m_watch.get(), &LibraryWatch::conflictsSettled);
        QSignalSpy taken(m_watch.get(), &LibraryWatch::burstTaken);
        const QString stamp = ".sync-conflict-20261214-195647-PB7Z5X7.0";
        writeOutside(lib() + QStringLiteral("Group%1%2").arg(shownGroup()).arg(stamp), "loser data");
        writeOutside(lib() + QStringLiteral("Thumb%1%2").arg(shownGroup()).arg(stamp), descriptionNamed("loser"));
        QVERIFY(taken.wait(kBoundMs));
        QCOMPARE(settled.size(), 0);
        QCOMPARE(captionAt(1), QString());
        held = false;
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(1), QStringLiteral("loser"), kBoundMs);
        QCOMPARE(captionAt(0), QStringLiteral("winner"));
        QCOMPARE(settled.size(), 1);
        const auto outcome = settled.front().at(1).value<ConflictOutcome>();
        QCOMPARE(outcome.placed.size(), 1);
        QVERIFY(QDir(lib()).entryList({"*sync-conflict*"}).isEmpty());
    }

    // The library folder removed from outside: the column empties, the
    // folder is made again and watched again.
    void removedFolderIsWatchedAgain()
    {
        writeOutside(dataOf(7), "data");
        writeOutside(descriptionOf(7), descriptionNamed("before"));
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(7), QStringLiteral("before"), kBoundMs);
        QVERIFY(QDir(lib()).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(7), QString(), kBoundMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(lib()).isDir(), kBoundMs);
        writeOutside(dataOf(8), "data");
        writeOutside(descriptionOf(8), descriptionNamed("after"));
        QTRY_COMPARE_WITH_TIMEOUT(captionAt(8), QStringLiteral("after"), kBoundMs);
    }
};

QTEST_GUILESS_MAIN(TestLibraryWatch)
#include "tst_librarywatch.moc"

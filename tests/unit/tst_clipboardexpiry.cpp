/*
 * Tests the code that empties or ages out the clipboard column of the data folder while palette
 * and library clips stay untouched. Each case builds a Store whose clipboard clips were written a
 * set number of days before the fixed moment kNow. It then runs clearClipboardColumn,
 * forgetClipboardClips or a ClipboardExpiry object, and reads the column back slot by slot.
 * ClipboardExpiry takes its clock and its busy check as replaceable functions, so the tests set
 * now to kNow, and mayRun to a flag, before calling start or dailyRun.
 */
#include "ClipFixture.h"

#include "mainwindow/ClipboardExpiry.h"
#include "settings/MoreSettings.h"
#include "store/ClipOperations.h"
#include "store/StoreChanges.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {

// A fixed moment, so the file ages set by Store::put and the cutoffs the tests compute from it
// line up exactly, however long a test runs.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// A data folder with clips in the clipboard column (each written the given
// number of days ago), in palette 1 and palette 4, and in a library group,
// the palette and library clips all a year old.
struct Store {
    QTemporaryDir dir;
    StoreFolders folders;

    // Clipboard slots are filled from slot 0, one slot per entry of clipboardAges, and each clip
    // is named "c" plus its slot, which is what clipboard() reads back.
    explicit Store(const QList<int> &clipboardAges)
    {
        folders.programFolder = dir.path() + "/";
        resolveDataFolders(folders, kDefaultFolderText);
        makeFolder(folders.libraryFolder(3));
        for (int s = 0; s < clipboardAges.size(); ++s)
            put(folders.clipsFolder + ClipFiles::clipboardData(s),
                folders.clipsFolder + ClipFiles::clipboardDescription(s), "c" + QByteArray::number(s),
                clipboardAges[s]);
        put(folders.clipsFolder + ClipFiles::paletteData(0, 0),
            folders.clipsFolder + ClipFiles::paletteDescription(0, 0), "p0", 365);
        put(folders.clipsFolder + ClipFiles::paletteData(kPalette4Digit, 2),
            folders.clipsFolder + ClipFiles::paletteDescription(kPalette4Digit, 2), "p4", 365);
        put(folders.libraryFolder(3) + ClipFiles::groupData(7, 1),
            folders.libraryFolder(3) + ClipFiles::groupDescription(7, 1), "g7", 365);
    }

    // Both files of the pair are dated daysAgo days plus one minute before kNow, so a clip aged N
    // days lies strictly before a cutoff of N days; for example, age 1 against a one-day cutoff is
    // 60 seconds too old.
    static void put(const QString &data, const QString &description, const QByteArray &name, int daysAgo)
    {
        QVERIFY(fixture::writePair(data, description, name));
        for (const QString &path : {data, description}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(kNow.addDays(-daysAgo).addSecs(-60), QFileDevice::FileModificationTime));
        }
    }

    // The clipboard column's clips by name, slot by slot.
    QStringList clipboard() const
    {
        QStringList names;
        // Empty slots are skipped rather than listed. A slot holding only one of its two files
        // shows as "?", so a half-removed pair makes the comparison fail, and a description whose
        // tail does not read gives an empty name.
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            const QString description = folders.clipsFolder + ClipFiles::clipboardDescription(s);
            if (QFile::exists(folders.clipsFolder + ClipFiles::clipboardData(s)) &&
                QFile::exists(description))
                names << readDescriptionTail(description).value_or(DescriptionTail()).name;
            else if (QFile::exists(description) ||
                     QFile::exists(folders.clipsFolder + ClipFiles::clipboardData(s)))
                names << "?";
        }
        return names;
    }

    // The palette and library clips, which nothing here may touch.
    bool othersKept() const
    {
        // The expected contents follow from the fixture writing "data of " plus the clip's name
        // into each data file.
        return readWholeFile(folders.clipsFolder + ClipFiles::paletteData(0, 0)) == "data of p0" &&
               readWholeFile(folders.clipsFolder + ClipFiles::paletteData(kPalette4Digit, 2)) ==
                   "data of p4" &&
               readWholeFile(folders.libraryFolder(3) + ClipFiles::groupData(7, 1)) == "data of g7" &&
               QFile::exists(folders.clipsFolder + ClipFiles::paletteDescription(0, 0)) &&
               QFile::exists(folders.libraryFolder(3) + ClipFiles::groupDescription(7, 1));
    }
};

} // namespace

class TestClipboardExpiry : public QObject
{
    Q_OBJECT
private slots:
    void clearingRemovesTheClipboardColumnOnly()
    {
        Store store({1, 2, 40, 0});
        // Age plays no part here: all four clips go and the count of removed pairs is returned,
        // while a second clear finds nothing and returns 0.
        QCOMPARE(clearClipboardColumn(store.folders.clipsFolder), 4);
        QVERIFY(store.clipboard().isEmpty());
        QVERIFY(store.othersKept());
        QCOMPARE(clearClipboardColumn(store.folders.clipsFolder), 0);
    }

    // Clips written before the moment go; the rest close up in their order.
    void forgettingRemovesTheOldClipsOnly_data()
    {
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("left");
        // Against a 7-day cutoff, ages 10, 8 and 30 (slots 0, 2 and 4) go, leaving c1 and c3, and
        // the test checks that the return value is 3. In the last row c0 is one day and a minute
        // old against a one-day cutoff, so it goes.
        QTest::newRow("mixed") << QList<int>{10, 1, 8, 0, 30} << 7 << QStringList{"c1", "c3"};
        QTest::newRow("none old") << QList<int>{1, 2, 3} << 7 << QStringList{"c0", "c1", "c2"};
        QTest::newRow("all old") << QList<int>{8, 9} << 7 << QStringList{};
        QTest::newRow("a day, to the minute") << QList<int>{1, 0} << 1 << QStringList{"c1"};
    }
    void forgettingRemovesTheOldClipsOnly()
    {
        QFETCH(QList<int>, ages);
        QFETCH(int, days);
        QFETCH(QStringList, left);
        Store store(ages);
        const int gone = forgetClipboardClips(store.folders.clipsFolder, kNow.addDays(-days));
        QCOMPARE(store.clipboard(), left);
        QCOMPARE(gone, ages.size() - left.size());
        QVERIFY(store.othersKept());
    }

    // At start the expiry forgets what is old, says so on the store's
    // channel, and keeps a daily timer only while the option is on.
    void runsAtStartAndDailyWhileOn()
    {
        Store store({10, 1, 20});
        MoreSettings settings;
        StoreChanges changes;
        QList<ClipLocation> reports;
        connect(&changes, &StoreChanges::changed, this,
                [&reports](const ClipLocation &at) { reports << at; });
        ClipboardExpiry expiry(settings, store.folders, changes);
        expiry.now = [] { return kNow; };

        // With the settings as constructed, start removes nothing, starts no timer and sends no
        // report.
        expiry.start();
        QCOMPARE(store.clipboard(), (QStringList{"c0", "c1", "c2"}));
        QVERIFY(!expiry.dailyTimerActive());
        QCOMPARE(reports.size(), 0);

        // Turning the option on starts the daily timer at once, without another call to start.
        settings.setForgetAfterDays(5);
        QVERIFY(expiry.dailyTimerActive());
        expiry.start();
        // Against five days, ages 10 and 20 go and age 1 stays, and the two removals give a single
        // report naming the clipboard column.
        QCOMPARE(store.clipboard(), (QStringList{"c1"}));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first() == ClipLocation::clipboard(store.folders.clipsFolder));
        QVERIFY(store.othersKept());

        settings.setForgetAfterDays(0);
        QVERIFY(!expiry.dailyTimerActive());
    }

    // A daily run that falls while the store is busy waits and comes again.
    void aBusyStoreDefersTheDailyRun()
    {
        Store store({10, 1});
        MoreSettings settings;
        settings.setForgetAfterDays(5);
        StoreChanges changes;
        ClipboardExpiry expiry(settings, store.folders, changes);
        expiry.now = [] { return kNow; };
        bool busy = true;
        // While mayRun returns false the run removes nothing and leaves a retry pending.
        expiry.mayRun = [&busy] { return !busy; };
        expiry.dailyRun();
        QCOMPARE(store.clipboard(), (QStringList{"c0", "c1"}));
        QVERIFY(expiry.retryPending());
        busy = false;
        // Once the flag clears, the same call does the work: age 10 is past the five-day setting
        // and goes.
        expiry.dailyRun();
        QCOMPARE(store.clipboard(), (QStringList{"c1"}));
    }
};

QTEST_GUILESS_MAIN(TestClipboardExpiry)
#include "tst_clipboardexpiry.moc"

/*
 * Checks the decisions behind the window's slots: the key label of each slot, which data and
 * description files a slot of each column maps to, and what releasing a mouse button on a slot
 * does. Folders and library state are built by hand with fixed paths under /p/. Only
 * releaseDecisions touches the disk, and only to make or leave out one file.
 */
#include "mainwindow/SlotActions.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

class TestSlotActions : public QObject
{
    Q_OBJECT
private slots:
    void pastingKeyTexts()
    {
        // Indices 0 to 25 give the letters A to Z, then digits start at 1 from index 26, so 29
        // gives 4; every label starts with a blank.
        QCOMPARE(pastingKeyText(0), QStringLiteral(" A"));
        QCOMPARE(pastingKeyText(25), QStringLiteral(" Z"));
        QCOMPARE(pastingKeyText(26), QStringLiteral(" 1"));
        QCOMPARE(pastingKeyText(29), QStringLiteral(" 4"));
    }

    void clipFiles()
    {
        StoreFolders folders{"/p/", "/p/Data/", "/p/Data/Clips/"};
        LibraryState libraries;
        // The right library is library 3 showing group 12 and the centre library is library 5
        // showing group 7, matching their folder names.
        libraries.right = {3, 12, "/p/Data/Lib3/", {}, {}, {}};
        libraries.centre = {5, 7, "/p/Data/Lib5/", {}, {}, {}};
        // The last argument is the palette number the centre column uses, here 1, which gives
        // 1Pal4.img; Palette4 always uses 4Pal.
        QCOMPARE(clipDataPath(ColumnKind::Clipboard, 4, folders, libraries, 1),
                 QStringLiteral("/p/Data/Clips/Clip4.img"));
        QCOMPARE(clipDataPath(ColumnKind::Palette4, 4, folders, libraries, 1),
                 QStringLiteral("/p/Data/Clips/4Pal4.img"));
        QCOMPARE(clipDataPath(ColumnKind::Centre, 4, folders, libraries, 1),
                 QStringLiteral("/p/Data/Clips/1Pal4.img"));
        QCOMPARE(clipDataPath(ColumnKind::Group, 4, folders, libraries, 1),
                 QStringLiteral("/p/Data/Lib3/Group12.4"));
        // With two groups, the centre column stops using the palette and takes the centre
        // library's group file instead.
        libraries.twoGroups = true;
        QCOMPARE(clipDataPath(ColumnKind::Centre, 4, folders, libraries, 1),
                 QStringLiteral("/p/Data/Lib5/Group7.4"));
    }

    // The editor's table: both files of a slot, for the five column cases.
    void slotFilesOfEveryColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("twoGroups");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("description");
        QTest::newRow("clipboard") << 1 << false << "/p/Data/Clips/Clip9.img"
                                   << "/p/Data/Clips/Clip9.tmb";
        QTest::newRow("group") << 2 << false << "/p/Data/Lib3/Group12.9"
                               << "/p/Data/Lib3/Thumb12.9";
        QTest::newRow("centre palette") << 3 << false << "/p/Data/Clips/2Pal9.img"
                                        << "/p/Data/Clips/2Pal9.tmb";
        QTest::newRow("centre two groups") << 3 << true << "/p/Data/Lib5/Group7.9"
                                           << "/p/Data/Lib5/Thumb7.9";
        QTest::newRow("palette 4") << 4 << false << "/p/Data/Clips/4Pal9.img"
                                   << "/p/Data/Clips/4Pal9.tmb";
    }

    void slotFilesOfEveryColumn()
    {
        QFETCH(int, kind);
        QFETCH(bool, twoGroups);
        QFETCH(QString, data);
        QFETCH(QString, description);
        StoreFolders folders{"/p/", "/p/Data/", "/p/Data/Clips/"};
        LibraryState libraries;
        libraries.right = {3, 12, "/p/Data/Lib3/", {}, {}, {}};
        libraries.centre = {5, 7, "/p/Data/Lib5/", {}, {}, {}};
        libraries.twoGroups = twoGroups;
        const ClipPair files = slotClipFiles(ColumnKind(kind), 9, folders, libraries, 2);
        QCOMPARE(files.data, data);
        QCOMPARE(files.description, description);
    }

    // The model has last used slot 2 and only centre slot 5 named. A clipboard slot acts only up
    // to the last used slot and only when its file exists. A centre slot pastes only when it is
    // named and its file exists. The right button opens the editor even for unnamed, fileless slot
    // 6.
    void releaseDecisions_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("action");
        const int clipboard = int(ColumnKind::Clipboard), palette = int(ColumnKind::Centre);
        const int left = int(MouseButton::Left), right = int(MouseButton::Right);
        QTest::newRow("clipboard filled, left")
            << clipboard << 2 << left << true << int(SlotReleaseAction::Paste);
        QTest::newRow("clipboard filled, right")
            << clipboard << 2 << right << true << int(SlotReleaseAction::OpenEditor);
        QTest::newRow("clipboard beyond last used")
            << clipboard << 3 << left << true << int(SlotReleaseAction::Nothing);
        QTest::newRow("clipboard empty, right")
            << clipboard << 3 << right << false << int(SlotReleaseAction::Nothing);
        QTest::newRow("clipboard file missing")
            << clipboard << 1 << left << false << int(SlotReleaseAction::Nothing);
        QTest::newRow("palette named, left") << palette << 5 << left << true << int(SlotReleaseAction::Paste);
        QTest::newRow("palette empty, right")
            << palette << 6 << right << false << int(SlotReleaseAction::OpenEditor);
        QTest::newRow("palette empty caption, left")
            << palette << 6 << left << true << int(SlotReleaseAction::Nothing);
        QTest::newRow("palette file missing")
            << palette << 5 << left << false << int(SlotReleaseAction::Nothing);
    }
    void releaseDecisions()
    {
        QFETCH(int, kind);
        QFETCH(int, slot);
        QFETCH(int, button);
        QFETCH(bool, fileThere);
        QFETCH(int, action);
        QTemporaryDir dir;
        const QString path = dir.filePath("clip");
        // Without fileThere, the path names a file that was never made in the temporary folder.
        if (fileThere)
            QVERIFY(replaceFileContent(path, "x"));
        ColumnModel model;
        model.lastUsedSlot = 2;
        model.setSlot(ColumnKind::Centre, 5, {QStringLiteral("named"), kWhite});
        const SlotReleaseAction decided =
            decideSlotRelease(model, ColumnKind(kind), slot, MouseButton(button), path);
        QCOMPARE(int(decided.kind), action);
        // Only a Paste result is checked to carry the slot's file path.
        if (decided.kind == SlotReleaseAction::Paste)
            QCOMPARE(decided.clipPath, path);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included below.
QTEST_GUILESS_MAIN(TestSlotActions)
#include "tst_slotactions.moc"

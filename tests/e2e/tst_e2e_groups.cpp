/*
 * Checks end to end the group panel: stepping through the groups that hold clips, with its
 * recorder-style buttons and the arrow keys, and naming a group. putClip puts a group in use by
 * writing its description and data files into library 0. The program's report lines and
 * LastGroup.dat then show which group it moved to. Button positions are given in twips and
 * converted by px.
 */
#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "store/BinaryIo.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QTest>

using namespace e2e;
using rovan::px;

namespace {
// The group panel's buttons, in the main window's pixels.
constexpr int kControlsLeft = 8256 + 60;
constexpr int kControlsTop = 5460 + 990;
// The five recorder buttons sit side by side, each this wide.
constexpr int kRecorderWidth = 684;
QPoint recorderButton(int place) // 0 "<<", 1 "<", 2 "Stop", 3 ">", 4 ">>"
{
    // For place 3 the x is 8316 + 2052 + 342 = 10710 twips and the y is 6615, both converted by
    // px.
    return {px(kControlsLeft + kRecorderWidth * place + kRecorderWidth / 2), px(kControlsTop + 165)};
}
const QPoint kNameGroupButton(px(kControlsLeft + 1710 + 855), px(kControlsTop + 630 + 165));

void putClip(const QString &libraryFolder, int group, const QByteArray &name)
{
    QDir().mkpath(libraryFolder);
    // The name is padded with spaces to 46 bytes; a longer name is kept whole, because
    // leftJustified does not truncate by default.
    QByteArray description = "text" + name.leftJustified(46, ' ');
    rovan::appendLong(description, 0x00FFFFFF);
    rovan::replaceFileContent(libraryFolder + QStringLiteral("Thumb%1.0").arg(group), description);
    rovan::replaceFileContent(libraryFolder + QStringLiteral("Group%1.0").arg(group), QByteArray(4, '\0'));
}
} // namespace

class TestE2eGroups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void recorderButtonsAndArrowsStepThroughTheGroupsInUse()
    {
        ProgramFolder folder;
        const QString library = folder.file("Data/Lib0/");
        putClip(library, 3, "three");
        putClip(library, 40, "forty");
        // The program starts on group 40 (0x28, low byte first).
        QVERIFY(rovan::replaceFileContent(library + "LastGroup.dat", QByteArray("\x28\x00", 2)));
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");

        int mark = program.mark();
        // From 40, the highest group in use, ">" goes to 3, the lowest, and the choice is written
        // back to LastGroup.dat.
        clickAt(window, recorderButton(3).x(), recorderButton(3).y());
        QVERIFY(!program.waitForLine("group 0 3", mark).isEmpty());
        QCOMPARE(rovan::readWholeFile(library + "LastGroup.dat", 4), QByteArray("\x03\x00", 2));

        mark = program.mark();
        // "<" from 3 goes back round to 40.
        clickAt(window, recorderButton(1).x(), recorderButton(1).y());
        QVERIFY(!program.waitForLine("group 0 40", mark).isEmpty());

        // The Up key is sent to this window, so it must be active to act on it.
        QVERIFY(activate(window));
        mark = program.mark();
        run("xdotool", {"key", "--window", QString::number(window), "Up"});
        QVERIFY(!program.waitForLine("group 0 3", mark).isEmpty());
    }

    void nameGroupWritesItsRecord()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        const quint64 window = program.waitForWindow();
        QVERIFY2(window, "the main window did not appear");

        clickAt(window, kNameGroupButton.x(), kNameGroupButton.y());
        QList<quint64> editor;
        QVERIFY2(waitUntil([&] { return !(editor = findWindows("^ Rovan Clipboard$")).isEmpty(); }, 8000),
                 "the name editor did not open");
        QVERIFY(waitUntil([&] { return activeWindow() == editor.first(); }, 5000));
        run("xdotool", {"type", "--delay", "20", "Invoices"});
        run("xdotool", {"key", "Return"});

        const QString catalogue = folder.file("Data/Lib0/GroupNames.dat");
        // A named group's record is the name padded to 58 bytes followed by 8 further bytes, 66 in
        // all. A 6600-byte catalogue therefore holds 100 such records.
        QByteArray expected = QByteArray("Invoices").leftJustified(58, ' ');
        expected += QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8);
        // The file is polled because it is written only after Return reaches the editor.
        QVERIFY(waitUntil([&] { return rovan::readWholeFile(catalogue, 7000).left(66) == expected; }, 8000));
        QCOMPARE(rovan::readWholeFile(catalogue, 7000).size(), 6600);
    }
};

QTEST_GUILESS_MAIN(TestE2eGroups)
#include "tst_e2e_groups.moc"

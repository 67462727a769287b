#include "SyncSupport.h"
#include "SyncthingPair.h"

#include "mainwindow/Twips.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace e2e;
using rovan::px;

namespace {

constexpr int kShownGroup = 5;
// Bounds for what crosses between the machines: the watcher's second, a
// scan, the transfer, and the other program's refresh, on a loaded machine.
constexpr int kArrivalMs = 60000;

// Places in the main window, in twips.
constexpr int kSlotTop = 432, kSlotPitch = 252;
constexpr int kClipboardSlotX = 36 + 252 + 1158, kGroupSlotX = 5472 + 36 + 1284;
QPoint clipboardSlot(int slot)
{
    return {px(kClipboardSlotX), px(kSlotTop + kSlotPitch * slot + 120)};
}
QPoint groupSlot(int slot)
{
    return {px(kGroupSlotX), px(kSlotTop + kSlotPitch * slot + 120)};
}
const QPoint kDeleteTarget(px(8256 + 1824), px(5400 + 1344));
const QPoint kNameGroupButton(px(8256 + 60 + 1710 + 855), px(5460 + 990 + 630 + 165));

// Copies the text on the machine's screen and drags the clip it captured
// from the clipboard column onto a slot of the group column, as a user does.
bool placeByDrag(Machine &machine, const QByteArray &text, int slot)
{
    bool placed = false;
    machine.onScreen([&] {
        int mark = machine.program->mark();
        copyWithXclip("UTF8_STRING", text);
        const QString captured = machine.program->waitForLine(QStringLiteral("captured "), mark);
        if (captured.isEmpty())
            return;
        const int from = captured.section(QLatin1Char(' '), 1, 1).toInt();
        mark = machine.program->mark();
        placed = dragWithMouse(*machine.program, machine.window, clipboardSlot(from), groupSlot(slot), 1) &&
                 !machine.program->waitForLine(QStringLiteral("dropped"), mark).isEmpty();
    });
    return placed;
}

// What a failure message tells of a machine: its last state lines and the
// files of its library folder.
QString lastLines(RunningProgram &program)
{
    return program.lines().mid(qMax<qsizetype>(0, program.lines().size() - 15)).join(QLatin1Char('\n'));
}
QString seen(Machine &machine)
{
    return lastLines(*machine.program) + QStringLiteral("\nfiles: ") +
           QDir(machine.library()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' '));
}

// Syncthing's conflict copies in a folder. Its partial downloads
// (".syncthing.<name>.tmp") stay for a day when their source went away
// before they were complete; they are no copies.
QStringList conflictCopies(const QString &library)
{
    QStringList copies;
    for (const QString &name : filesNamed(library, QStringLiteral(".sync-conflict-"))) {
        if (!name.startsWith(QLatin1String(".syncthing.")))
            copies.append(name);
    }
    return copies;
}

QStringList pairNames(const QString &library)
{
    QStringList names = pairsInFolder(library, kShownGroup).values();
    names.sort();
    return names;
}

// Two machines, A on the test's display and B on one of its own, whose
// library folders one Syncthing folder shares once startSyncing() is called.
struct TwoMachines {
    explicit TwoMachines(int groupOfB = kShownGroup) : a(kShownGroup), b(groupOfB, &screenB) {}
    // Start both programs, or Syncthing for both; false with the reason in problem.
    bool startPrograms()
    {
        problem = screenB.name().isEmpty() ? screenB.error()
                  : a.start() && b.start() ? QString()
                                           : QStringLiteral("a main window did not appear");
        return problem.isEmpty();
    }
    bool startSyncing()
    {
        pair = std::make_unique<SyncthingPair>(a.library(), b.library());
        problem = pair->error();
        return problem.isEmpty();
    }
    bool start() { return startPrograms() && startSyncing(); }

    QString problem;
    SecondDisplay screenB;
    Machine a;
    Machine b;
    std::unique_ptr<SyncthingPair> pair;
};

} // namespace

class TestE2eSync : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void init()
    {
        // Every case but the one without Syncthing shares a library through it.
        if (QTest::currentTestFunction() != QByteArrayLiteral("filesCopiedInFromAShellShow") &&
            !SyncthingPair::available())
            QSKIP("syncthing is not installed (scripts/install-deps)");
    }

    // What one machine does to its shown group reaches the other's column.
    void aClipItsNameAndItsDeletionReachTheOtherMachine()
    {
        TwoMachines machines;
        QVERIFY2(machines.start(), qPrintable(machines.problem));
        Machine &a = machines.a, &b = machines.b;
        SyncthingPair &pair = *machines.pair;

        int markB = b.program->mark();
        QVERIFY2(placeByDrag(a, "made on machine A", 3), qPrintable(seen(a)));
        QVERIFY2(waitForShown(
                     *b.program, kShownGroup, markB,
                     [](const ShownGroup &shown) { return shown.occupied == QList<int>{3}; }, kArrivalMs),
                 qPrintable(seen(b)));
        QCOMPARE(pairsInFolder(b.library(), kShownGroup).value(3), QStringLiteral("made on machine A"));

        markB = b.program->mark();
        clickAt(a.window, kNameGroupButton.x(), kNameGroupButton.y());
        QList<quint64> editor;
        QVERIFY2(waitUntil([&] { return !(editor = findWindows("^ Rovan Clipboard$")).isEmpty(); }, 8000),
                 "the name editor did not open");
        QVERIFY(waitUntil([&] { return activeWindow() == editor.first(); }, 5000));
        run("xdotool", {"type", "--delay", "20", "Shared notes"});
        run("xdotool", {"key", "Return"});
        QVERIFY2(waitForShown(
                     *b.program, kShownGroup, markB,
                     [](const ShownGroup &shown) {
                         return shown.name == QStringLiteral("Shared notes") &&
                                shown.occupied == QList<int>{3};
                     },
                     kArrivalMs),
                 qPrintable(seen(b)));

        markB = b.program->mark();
        const int markA = a.program->mark();
        QVERIFY(dragWithMouse(*a.program, a.window, groupSlot(3), kDeleteTarget, 1));
        QVERIFY(!a.program->waitForLine("dropped", markA).isEmpty());
        QVERIFY2(waitForShown(
                     *b.program, kShownGroup, markB,
                     [](const ShownGroup &shown) {
                         return shown.occupied.isEmpty() && shown.name == QStringLiteral("Shared notes");
                     },
                     kArrivalMs),
                 qPrintable(seen(b)));
        QVERIFY(pairsInFolder(b.library(), kShownGroup).isEmpty());
        QVERIFY2(pair.waitInSync(), qPrintable(pair.error()));
        QVERIFY(!QFile::exists(b.library() + "Group5.3"));
        QVERIFY(!QFile::exists(b.library() + "Thumb5.3"));
    }

    // Both machines fill the same slot while apart: once together again,
    // both clips are in the group on both, and the loser was placed once.
    void aConflictKeepsBothClipsOnBothMachines()
    {
        TwoMachines machines;
        QVERIFY2(machines.start(), qPrintable(machines.problem));
        Machine &a = machines.a, &b = machines.b;
        SyncthingPair &pair = *machines.pair;
        QVERIFY2(pair.waitInSync(), qPrintable(pair.error()));
        QVERIFY2(pair.pause(), qPrintable(pair.error()));

        QVERIFY2(placeByDrag(a, "written on A", 2), qPrintable(seen(a)));
        QVERIFY2(placeByDrag(b, "written on B", 2), qPrintable(seen(b)));
        QCOMPARE(pairsInFolder(a.library(), kShownGroup).value(2), QStringLiteral("written on A"));
        QCOMPARE(pairsInFolder(b.library(), kShownGroup).value(2), QStringLiteral("written on B"));

        const int markA = a.program->mark(), markB = b.program->mark();
        QVERIFY2(pair.resume(), qPrintable(pair.error()));
        const QStringList both{QStringLiteral("written on A"), QStringLiteral("written on B")};
        const auto settled = [&] {
            return pairNames(a.library()) == both && pairNames(b.library()) == both &&
                   conflictCopies(a.library()).isEmpty() && conflictCopies(b.library()).isEmpty();
        };
        QVERIFY2(waitUntil(settled, kArrivalMs * 2),
                 qPrintable(QStringLiteral("A: %1\n%2\nB: %3\n%4")
                                .arg(pairNames(a.library()).join(','), seen(a),
                                     pairNames(b.library()).join(','), seen(b))));
        QVERIFY2(pair.waitInSync(), qPrintable(pair.error()));
        QVERIFY(settled());

        // Each column shows both clips, in the slots where the files are.
        for (Machine *machine : {&a, &b}) {
            const QList<int> filled = pairsInFolder(machine->library(), kShownGroup).keys();
            QVERIFY2(waitForShown(
                         *machine->program, kShownGroup, machine == &a ? markA : markB,
                         [&](const ShownGroup &shown) { return shown.occupied == filled; }, kArrivalMs),
                     qPrintable(seen(*machine)));
        }
        const QRegularExpression placedLine(QStringLiteral("^conflict placed "));
        const QStringList placements =
            a.program->lines().filter(placedLine) + b.program->lines().filter(placedLine);
        const QRegularExpression story(QStringLiteral("^(shown|conflict) "));
        QVERIFY2(placements.size() == 1, qPrintable(QStringLiteral("A:\n%1\nB:\n%2")
                                                        .arg(a.program->lines().filter(story).join('\n'),
                                                             b.program->lines().filter(story).join('\n'))));
        const QString placed = placements.value(0);
        const QStringList words = placed.split(QLatin1Char(' '));
        QCOMPARE(words.value(2), QStringLiteral("0"));
        QCOMPARE(words.value(3).toInt(), kShownGroup);
        QVERIFY2(pairsInFolder(a.library(), kShownGroup).contains(words.value(4).toInt()),
                 qPrintable(placed));
    }

    // The program on B is killed while a hundred clips arrive in its shown
    // group; started again, it shows every clip there, each pair whole.
    void aProgramKilledDuringASyncShowsWholePairsWhenStartedAgain()
    {
        TwoMachines machines;
        QVERIFY2(machines.start(), qPrintable(machines.problem));
        Machine &a = machines.a, &b = machines.b;
        SyncthingPair &pair = *machines.pair;

        // Written on A by a store writer (a hundred drags would take minutes):
        // the group's thirty slots written again and again, each clip large
        // enough that the transfer takes a while. The first thirty are shown
        // on B; B's program dies as soon as the next ones begin to arrive.
        const auto write = [&](int from, int to) {
            for (int clip = from; clip < to; ++clip) {
                if (!writeClipPair(a.library(), kShownGroup, clip % 30, QStringLiteral("clip %1").arg(clip),
                                   256 * 1024))
                    return false;
            }
            return true;
        };
        const int markB = b.program->mark();
        QVERIFY(write(0, 30));
        QVERIFY2(waitForShown(
                     *b.program, kShownGroup, markB,
                     [](const ShownGroup &shown) { return !shown.occupied.isEmpty(); }, kArrivalMs),
                 qPrintable(seen(b)));
        QVERIFY(write(30, 100));
        const auto laterClipsOnB = [&] {
            const QStringList names = pairsInFolder(b.library(), kShownGroup).values();
            return int(std::count_if(names.cbegin(), names.cend(),
                                     [](const QString &name) { return name.section(' ', 1).toInt() >= 30; }));
        };
        QVERIFY2(waitUntil([&] { return laterClipsOnB() > 0; }, kArrivalMs), qPrintable(seen(b)));
        b.kill();
        qInfo() << "clips of the second write on B when its program was killed:" << laterClipsOnB()
                << "of 30";

        QVERIFY2(pair.waitInSync(120000), qPrintable(pair.error()));
        QVERIFY2(b.start(), "the main window did not appear again");
        QMap<int, QString> expected;
        for (int clip = 70; clip < 100; ++clip)
            expected.insert(clip % 30, QStringLiteral("clip %1").arg(clip));
        QCOMPARE(pairsInFolder(b.library(), kShownGroup), expected);
        QVERIFY2(waitForShown(
                     *b.program, kShownGroup, 0,
                     [&](const ShownGroup &shown) { return shown.occupied == expected.keys(); }, kArrivalMs),
                 qPrintable(seen(b)));
        // Each data file is its description's clip.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QByteArray data = rovan::readWholeFile(
                b.library() + QStringLiteral("Group%1.%2").arg(kShownGroup).arg(it.key()), 4096);
            QVERIFY2(data.contains(it.value().toUtf8() + '.'), qPrintable(it.value()));
        }
    }

    // Each program keeps its machine's own files out of the shared folder,
    // next to what the user wrote there.
    void filesOfOneMachineStayOnIt()
    {
        TwoMachines machines(7);
        Machine &a = machines.a, &b = machines.b;
        const QByteArray usersLine = "my-notes.txt";
        QVERIFY(rovan::replaceFileContent(a.library() + ".stignore", "// my own\n" + usersLine + '\n'));
        QVERIFY2(machines.startPrograms(), qPrintable(machines.problem));

        const QByteArray begin = "// Rovan Clipboard: files kept by this machine only";
        const QByteArray end = "// Rovan Clipboard: end";
        const auto ignoreLines = [](const Machine &machine) {
            return rovan::readWholeFile(machine.library() + ".stignore", 65536).split('\n');
        };
        const auto complete = [&](const Machine &machine) {
            const QList<QByteArray> lines = ignoreLines(machine);
            const qsizetype first = lines.indexOf(begin), last = lines.indexOf(end);
            const QList<QByteArray> kept = lines.mid(first + 1, last - first - 1);
            // A pattern may carry a prefix of its own (a case rule, a root).
            const auto keeps = [&](const QByteArray &name) {
                return std::any_of(kept.cbegin(), kept.cend(),
                                   [&](const QByteArray &line) { return line.endsWith(name); });
            };
            return first >= 0 && last > first && keeps("LastGroup.dat") && keeps("LastGroup2.dat") &&
                   keeps("Arrange.dat");
        };
        QVERIFY2(
            waitUntil([&] { return complete(a) && complete(b); }, 10000),
            qPrintable(QString::fromUtf8(ignoreLines(a).join('\n') + "\n---\n" + ignoreLines(b).join('\n'))));
        QVERIFY(ignoreLines(a).contains(usersLine));
        QVERIFY(ignoreLines(a).contains("// my own"));

        QVERIFY2(machines.startSyncing(), qPrintable(machines.problem));
        SyncthingPair &pair = *machines.pair;
        // A journal as a crash leaves it, and a file of the user's.
        QVERIFY(rovan::replaceFileContent(a.library() + "Arrange.dat", QByteArray(24, '\x01')));
        QVERIFY(rovan::replaceFileContent(a.library() + usersLine, "mine"));
        QVERIFY(writeClipPair(a.library(), 9, 0, QStringLiteral("a clip that travels")));
        QVERIFY2(waitUntil([&] { return pairsInFolder(b.library(), 9).size() == 1; }, kArrivalMs),
                 "the clip did not travel");
        QVERIFY2(pair.waitInSync(), qPrintable(pair.error()));

        QVERIFY(!QFile::exists(b.library() + "Arrange.dat"));
        QVERIFY(!QFile::exists(b.library() + usersLine));
        QCOMPARE(rovan::readWholeFile(b.library() + "LastGroup.dat", 16), QByteArray("\x07\x00", 2));
        QCOMPARE(rovan::readWholeFile(a.library() + "LastGroup.dat", 16), QByteArray("\x05\x00", 2));
        QVERIFY(conflictCopies(a.library()).isEmpty());
        QVERIFY(conflictCopies(b.library()).isEmpty());
    }

    // Without any syncing program: files copied into the shown group's
    // folder from a shell show once both halves of the pair are there.
    void filesCopiedInFromAShellShow()
    {
        Machine a(kShownGroup);
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("Lib/");
        QVERIFY(writeClipPair(source, kShownGroup, 4, QStringLiteral("copied by hand")));
        QVERIFY(a.start());

        int mark = a.program->mark();
        const auto copy = [&](const QString &name) {
            QProcess shell;
            shell.start("sh", {"-c", "cp \"$1\" \"$2\"", "sh", source + name, a.library()});
            QVERIFY(shell.waitForFinished(5000) && shell.exitCode() == 0);
        };
        copy("Thumb5.4");
        // A description without its data file is no clip yet.
        const auto half = waitForShown(
            *a.program, kShownGroup, mark, [](const ShownGroup &) { return true; }, 10000);
        QVERIFY2(half, qPrintable(seen(a)));
        QVERIFY(!half->occupied.contains(4));

        mark = a.program->mark();
        copy("Group5.4");
        QVERIFY2(waitForShown(
                     *a.program, kShownGroup, mark,
                     [](const ShownGroup &shown) { return shown.occupied == QList<int>{4}; }, 10000),
                 qPrintable(seen(a)));
    }
};

QTEST_GUILESS_MAIN(TestE2eSync)
#include "tst_e2e_sync.moc"

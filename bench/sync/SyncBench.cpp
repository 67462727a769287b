// Shared-library benchmark, two parts:
// - arrival: a clip pair put into machine A's library folder until machine
//   B's program shows it, against Syncthing carrying a plain file of the same
//   size between the same two daemons in the same run (goal: at most 1.2x);
// - refresh cost: 1,000 clip pairs arriving in the shown group of an idle
//   program (its 30 slots written again and again), the program's CPU time
//   against reading those 1,000 pairs once (goal: at most 1.5x).
// Runs on the current display; machine B gets a private X server of its own.
#include "Median.h"
#include "SyncSupport.h"
#include "SyncthingPair.h"

#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace e2e;

namespace {

constexpr int kShownGroup = 5;
constexpr int kArrivalRuns = 7;
constexpr int kClipBytes = 64 * 1024;
constexpr int kRefreshPairs = 1000;
constexpr int kRefreshRounds = 3;
constexpr int kRefreshClipBytes = 2048;
constexpr double kArrivalGoal = 1.2;
constexpr double kRefreshGoal = 1.5;

// CPU time (user + system) of a process so far, in milliseconds.
double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double ownCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Waits (bounded) until the file is there with its full size.
bool waitForFile(const QString &path, qint64 size, int timeoutMs)
{
    return QTest::qWaitFor([&] { return QFileInfo(path).size() == size; }, timeoutMs);
}

bool fail(const char *what)
{
    std::fprintf(stderr, "bench_sync: %s\n", what);
    return false;
}

bool measureArrival(double *programMs, double *plainMs, double *plainTwoMs, double *pairWholeMs)
{
    SecondDisplay screenB;
    if (screenB.name().isEmpty())
        return fail(qPrintable(screenB.error()));
    Machine a(kShownGroup), b(kShownGroup, &screenB);
    if (!a.start() || !b.start())
        return fail("a main window did not appear");
    SyncthingPair pair(a.library(), b.library());
    if (!pair.ok() || !pair.waitInSync())
        return fail(qPrintable(pair.error()));

    QList<double> program, plain, plainTwo, pairWhole;
    QTemporaryDir scratch;
    for (int run = 0; run < kArrivalRuns; ++run) {
        // The pair: data and description, renamed into A's folder.
        const QString text = QStringLiteral("arrival %1").arg(run);
        const int mark = b.program->mark();
        QElapsedTimer clock;
        clock.start();
        if (!writeClipPair(a.library(), kShownGroup, run, text, kClipBytes))
            return fail("cannot write a clip pair");
        // When both files are whole on B, and when B's program shows the clip.
        const QString dataFile = QStringLiteral("Group%1.%2").arg(kShownGroup).arg(run);
        const QString descriptionFile = QStringLiteral("Thumb%1.%2").arg(kShownGroup).arg(run);
        const qint64 dataSize = QFileInfo(a.library() + dataFile).size();
        const qint64 descriptionSize = QFileInfo(a.library() + descriptionFile).size();
        double wholeAt = -1;
        const bool shown = QTest::qWaitFor(
            [&] {
                if (wholeAt < 0 && QFileInfo(b.library() + dataFile).size() == dataSize &&
                    QFileInfo(b.library() + descriptionFile).size() == descriptionSize)
                    wholeAt = double(clock.nsecsElapsed()) / 1e6;
                const QStringList lines = b.program->lines().mid(mark);
                return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
                    const std::optional<ShownGroup> group = parseShown(line);
                    return group && group->group == kShownGroup && group->occupied.contains(run);
                });
            },
            60000);
        if (!shown)
            return fail("machine B did not show the clip (no \"shown\" line with its slot)");
        program.append(double(clock.nsecsElapsed()) / 1e6);
        pairWhole.append(wholeAt < 0 ? program.last() : wholeAt);

        // A plain file of the pair's size, renamed into A's folder; then two
        // plain files of the pair's two sizes, renamed one after the other.
        const QString name = QStringLiteral("plain-%1.bin").arg(run);
        const QString first = QStringLiteral("plain-%1.first").arg(run);
        const QString second = QStringLiteral("plain-%1.second").arg(run);
        if (!rovan::replaceFileContent(scratch.filePath(name), QByteArray(dataSize + descriptionSize, 'p')) ||
            !rovan::replaceFileContent(scratch.filePath(first), QByteArray(dataSize, 'q')) ||
            !rovan::replaceFileContent(scratch.filePath(second), QByteArray(descriptionSize, 'r')))
            return fail("cannot write a plain file");
        if (!pair.waitInSync())
            return fail(qPrintable(pair.error()));
        clock.restart();
        if (!QFile::rename(scratch.filePath(name), a.library() + name))
            return fail("cannot move a plain file");
        if (!waitForFile(b.library() + name, dataSize + descriptionSize, 60000))
            return fail("Syncthing did not carry the plain file");
        plain.append(double(clock.nsecsElapsed()) / 1e6);
        if (!pair.waitInSync())
            return fail(qPrintable(pair.error()));
        clock.restart();
        if (!QFile::rename(scratch.filePath(first), a.library() + first) ||
            !QFile::rename(scratch.filePath(second), a.library() + second))
            return fail("cannot move a plain file");
        if (!waitForFile(b.library() + first, dataSize, 60000) ||
            !waitForFile(b.library() + second, descriptionSize, 60000))
            return fail("Syncthing did not carry the plain files");
        plainTwo.append(double(clock.nsecsElapsed()) / 1e6);
        if (!pair.waitInSync())
            return fail(qPrintable(pair.error()));
    }
    *programMs = median(program);
    *plainMs = median(plain);
    *plainTwoMs = median(plainTwo);
    *pairWholeMs = median(pairWhole);
    return true;
}

// Waits (bounded) until the program has shown the group with all its slots
// after the mark and then reported nothing new for a second: a refresh for
// the last write comes within its coalescing time.
bool waitSettled(RunningProgram &program, int mark)
{
    if (!waitForShown(
            program, kShownGroup, mark, [](const ShownGroup &shown) { return shown.occupied.size() == 30; },
            60000))
        return false;
    int count = int(program.lines().size());
    QElapsedTimer quiet, overall;
    quiet.start();
    overall.start();
    while (quiet.elapsed() < 1000 && overall.elapsed() < 30000) {
        QTest::qWait(50);
        if (program.lines().size() != count) {
            count = int(program.lines().size());
            quiet.restart();
        }
    }
    return quiet.elapsed() >= 1000;
}

bool measureRefresh(double *programMs, double *readingMs, double *refreshCount)
{
    Machine machine(kShownGroup);
    if (!machine.start())
        return fail("the main window did not appear");
    QTemporaryDir elsewhere;
    const QString copies = elsewhere.filePath(QStringLiteral("Lib/"));
    QList<double> program, reading, refreshes;
    for (int round = 0; round < kRefreshRounds; ++round) {
        const int mark = machine.program->mark();
        const double before = processCpuMs(machine.program->process().processId());
        for (int n = 0; n < kRefreshPairs; ++n) {
            const QString text = QStringLiteral("round %1 clip %2").arg(round).arg(n);
            if (!writeClipPair(machine.library(), kShownGroup, n % 30, text, kRefreshClipBytes) ||
                !writeClipPair(copies, n / 30, n % 30, text, kRefreshClipBytes))
                return fail("cannot write a clip pair");
        }
        if (!waitSettled(*machine.program, mark))
            return fail("the program did not show the group after the writes (no \"shown\" line)");
        program.append(processCpuMs(machine.program->process().processId()) - before);
        refreshes.append(double(
            machine.program->lines().mid(mark).filter(QRegularExpression(QStringLiteral("^shown "))).size()));

        // The same 1,000 pairs read once: each data file whole, each description's name.
        const double start = ownCpuMs();
        qint64 bytes = 0;
        for (int n = 0; n < kRefreshPairs; ++n) {
            bytes +=
                rovan::readWholeFile(copies + QStringLiteral("Group%1.%2").arg(n / 30).arg(n % 30)).size();
            const auto tail =
                rovan::readDescriptionTail(copies + QStringLiteral("Thumb%1.%2").arg(n / 30).arg(n % 30));
            bytes += tail ? tail->name.size() : 0;
        }
        reading.append(ownCpuMs() - start);
        if (bytes < kRefreshPairs * kRefreshClipBytes)
            return fail("the copies were not read whole");
    }
    *programMs = median(program);
    *readingMs = median(reading);
    *refreshCount = median(refreshes);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!SyncthingPair::available()) {
        std::fprintf(stderr, "bench_sync: syncthing is not installed (scripts/install-deps)\n");
        return 77;
    }
    double programMs = 0, plainMs = 0, plainTwoMs = 0, pairWholeMs = 0, refreshMs = 0, readingMs = 0,
           refreshCount = 0;
    if (!measureArrival(&programMs, &plainMs, &plainTwoMs, &pairWholeMs) ||
        !measureRefresh(&refreshMs, &readingMs, &refreshCount))
        return 1;
    const double arrivalRatio = programMs / plainMs;
    const double refreshRatio = refreshMs / qMax(readingMs, 0.001);
    std::printf("%-58s %10s\n", "shared library", "median");
    std::printf("%-58s %8.0f ms\n", "clip pair on A until B's program shows it", programMs);
    std::printf("%-58s %8.0f ms\n", "  of which until both files are whole on B", pairWholeMs);
    std::printf("%-58s %8.0f ms\n", "Syncthing: a plain file of the same size, A to B", plainMs);
    std::printf("%-58s %10.2f  (goal <= %.1f) %s\n", "ratio", arrivalRatio, kArrivalGoal,
                arrivalRatio <= kArrivalGoal ? "met" : "MISSED");
    std::printf("%-58s %8.0f ms\n", "Syncthing: two plain files of the pair's sizes, A to B", plainTwoMs);
    std::printf("%-58s %10.2f\n", "ratio against the two files", programMs / plainTwoMs);
    std::printf("%-58s %8.1f ms\n", "program CPU: 1,000 pairs arriving in its shown group", refreshMs);
    std::printf("%-58s %8.0f\n", "  column refreshes it reported", refreshCount);
    std::printf("%-58s %8.1f ms\n", "reading those 1,000 pairs once", readingMs);
    std::printf("%-58s %10.2f  (goal <= %.1f) %s\n", "ratio", refreshRatio, kRefreshGoal,
                refreshRatio <= kRefreshGoal ? "met" : "MISSED");
    return 0;
}

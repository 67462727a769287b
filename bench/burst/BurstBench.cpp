// Burst capture benchmark: 1,000 copies at 100 a second into a full
// clipboard column, counted by the clips the program reports it stored.
// Two sources: xclip started for every copy (each a new owner), and one owner
// that takes the selection anew every 10 ms. Runs on the current display.
#include "E2eSupport.h"

#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace e2e;
using namespace rovan;

namespace {

constexpr int kCopies = 1000;
constexpr int kIntervalMs = 10;
// The program has this long after the last copy to store what it has read.
constexpr int kSettleMs = 3000;
constexpr int kGoal = 990;

// A full column before the burst: every capture scrolls it.
bool fillColumn(const ProgramFolder &folder)
{
    const QString clips = folder.file(QStringLiteral("Data/Clips/"));
    QDir().mkpath(clips);
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        const QByteArray text = "old " + QByteArray::number(s);
        if (!writePlainText(clips + ClipFiles::clipboardData(s), text) ||
            !writeTextDescription(clips + ClipFiles::clipboardDescription(s), QString::fromLatin1(text)))
            return false;
    }
    return true;
}

int storedSince(RunningProgram &program, int mark)
{
    const QStringList lines = program.lines().mid(mark);
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [](const QString &line) { return line.startsWith(QLatin1String("captured ")); }));
}

// Waits until the program has stored nothing new for a while (bounded).
int settledCount(RunningProgram &program, int mark)
{
    int count = storedSince(program, mark);
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer overall;
    overall.start();
    while (quiet.elapsed() < kSettleMs && overall.elapsed() < 60000) {
        QTest::qWait(50);
        const int now = storedSince(program, mark);
        if (now != count) {
            count = now;
            quiet.restart();
        }
    }
    return count;
}

void report(const char *label, int stored, qint64 elapsedMs)
{
    std::printf("  %-26s %4d of %d stored (copies took %lld ms; goal: at least %d)\n", label, stored, kCopies,
                elapsedMs, kGoal);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("burst capture: %d copies, one every %d ms, into a full clipboard column\n", kCopies, kIntervalMs);
    ProgramFolder folder;
    if (!fillColumn(folder)) {
        std::fprintf(stderr, "the column could not be filled\n");
        return 1;
    }
    RunningProgram program(folder);
    if (!program.waitForWindow()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }

    {
        const int mark = program.mark();
        QElapsedTimer paced;
        paced.start();
        for (int i = 0; i < kCopies; ++i) {
            while (paced.elapsed() < qint64(i) * kIntervalMs)
                QTest::qWait(1);
            copyWithXclip("UTF8_STRING", "burst xclip " + QByteArray::number(i));
        }
        const qint64 took = paced.elapsed();
        report("xclip, a new owner each", settledCount(program, mark), took);
    }
    {
        const int mark = program.mark();
        QElapsedTimer paced;
        paced.start();
        {
            ClipboardOwner owner({{"UTF8_STRING", "burst owner"}}, false, {},
                                 {QStringLiteral("--cycle"), QString::number(kCopies), QStringLiteral("--interval"),
                                  QString::number(kIntervalMs), QStringLiteral("--seconds"), QStringLiteral("60")});
            // The owner ends once it has cycled; stored clips are counted after.
            QElapsedTimer bound;
            bound.start();
            while (storedSince(program, mark) < kCopies && bound.elapsed() < qint64(kCopies) * kIntervalMs + 5000)
                QTest::qWait(20);
        }
        report("one owner, new every 10 ms", settledCount(program, mark), paced.elapsed());
    }
    return 0;
}

// Start-up benchmark: process start to the main window on screen with all
// four columns filled from a data folder of 120 clips, against a minimal Qt
// Widgets program showing one empty window, measured in the same run.
#include "Median.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace rovan;

// Each of the three programs is started this many times, alternating, and the report gives the
// median of the runs.
static constexpr int kRuns = 15;

static void writeClip(const QString &dataPath, const QString &descriptionPath, int n)
{
    // The number n makes each clip's text differ. The same text feeds both the data record, as
    // NUL-terminated UTF-8, and the description.
    const QString text = QStringLiteral("Benchmark clip %1\r\nwith a second line").arg(n);
    SnapshotWriter writer(dataPath);
    writer.appendRecord(kFormatText, QString(), text.toUtf8() + '\0');
    writer.finish(1);
    writeTextDescription(descriptionPath, text);
}

// Fills four columns of kSlotsPerColumn clips each: the clipboard, palette 0, palette
// kPalette4Digit, and group 0 of Lib0. The offsets of 100 keep the texts apart; for example, slot
// 5 gets 5, 105, 205 and 305.
static void fillProgramFolder(const QString &folder)
{
    const QString clips = folder + "/Data/Clips/";
    const QString lib0 = folder + "/Data/Lib0/";
    QDir().mkpath(clips);
    QDir().mkpath(lib0);
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        writeClip(clips + ClipFiles::clipboardData(s), clips + ClipFiles::clipboardDescription(s), s);
        writeClip(clips + ClipFiles::paletteData(0, s), clips + ClipFiles::paletteDescription(0, s), 100 + s);
        writeClip(clips + ClipFiles::paletteData(kPalette4Digit, s),
                  clips + ClipFiles::paletteDescription(kPalette4Digit, s), 200 + s);
        writeClip(lib0 + ClipFiles::groupData(0, s), lib0 + ClipFiles::groupDescription(0, s), 300 + s);
    }
}

// Milliseconds from starting the program to its "ready" line; -1 on failure.
static double timeToReady(const QString &program, const QStringList &arguments = {})
{
    QProcess process;
    QElapsedTimer timer;
    // The timer starts before the process does, so the launch is part of the measured time.
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    // Reads until a newline arrives. If 10 s pass with no output, the loop ends and the run counts
    // as a failure.
    while (!output.contains('\n') && process.waitForReadyRead(10000))
        output += process.readAllStandardOutput();
    // The time is taken at the first line, before waiting for the process to exit.
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(5000);
    // A process still running after 5 s is killed, so it cannot overlap the next start.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    // Any first line other than "ready", such as "timeout", or no line at all, yields -1.
    return output.startsWith("ready") ? ms : -1;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString probe = dir.filePath("rovan-clipboard");
    // The probe runs from a copy placed in the same temporary folder that fillProgramFolder fills.
    QFile::copy(QStringLiteral(PROBE_EXECUTABLE), probe);
    fillProgramFolder(dir.path());

    QList<double> program, baseline, textBaseline;
    timeToReady(probe); // first start writes the settings and catalogues
    for (int i = 0; i < kRuns; ++i) {
        program.append(timeToReady(probe));
        baseline.append(timeToReady(QStringLiteral(MINIMAL_EXECUTABLE)));
        textBaseline.append(timeToReady(QStringLiteral(MINIMAL_EXECUTABLE), {QStringLiteral("--text")}));
    }
    // A single failed run aborts, because a -1 would pull the medians down.
    if (program.contains(-1) || baseline.contains(-1) || textBaseline.contains(-1)) {
        std::fprintf(stderr, "a run did not report ready\n");
        return 1;
    }
    const double p = median(program), b = median(baseline), t = median(textBaseline);
    std::printf("startup: %d runs each, median ms to window shown\n", kRuns);
    std::printf("  rovan-clipboard (120 clips, 4 columns): %8.1f ms\n", p);
    std::printf("  minimal Qt Widgets window (baseline):   %8.1f ms\n", b);
    std::printf("  the same window with one line of text:  %8.1f ms\n", t);
    // The first ratio is against the empty window; the second is against the window that also
    // draws text.
    std::printf("  ratio: %.2f (goal: under 1.5); against the window with text: %.2f\n", p / b, p / t);
    return 0;
}

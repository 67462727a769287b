// Search benchmark: a data folder of 20 libraries x 100 groups x 30 clips,
// made here, searched for a word that is in no clip (the whole folder is
// read), beside "grep -rli" for the same word over the same folder in the
// same run. Medians of 5 runs each, with the files in the page cache.
#include "Median.h"
#include "search/SearchScan.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace rovan;

namespace {
// The folder holds kBenchLibraries × kGroupsPerLibrary × kSlotsPerColumn clip pairs.
constexpr int kBenchLibraries = 20;
constexpr int kRuns = 5;
// Must be in no generated text; otherwise timeScan stops the benchmark, because a hit would end
// the scan early.
const char *const kAbsentWord = "quizzicalzebra";

void makeDataFolder(const QString &data)
{
    StoreFolders folders;
    folders.dataFolder = data;
    for (int library = 0; library < kBenchLibraries; ++library) {
        const QString folder = folders.libraryFolder(library);
        QDir().mkpath(folder);
        for (int group = 0; group < kGroupsPerLibrary; ++group) {
            for (int slot = 0; slot < kSlotsPerColumn; ++slot) {
                // The arguments fill %1 = slot, %2 = group, %3 = library before repeated(3). For
                // example, slot 2 of group 7 in library 0 yields the same numbered sentence three
                // times.
                const QString text = QStringLiteral("Clip %1 of group %2 in library %3: some ordinary words "
                                                    "that people copy, an address, a sentence or two.")
                                         .arg(slot)
                                         .arg(group)
                                         .arg(library)
                                         .repeated(3);
                QFile description(folder + ClipFiles::groupDescription(group, slot));
                QFile data(folder + ClipFiles::groupData(group, slot));
                // qFatal ends the benchmark, so a partly written folder is never timed.
                if (!description.open(QIODevice::WriteOnly) || !data.open(QIODevice::WriteOnly))
                    qFatal("cannot write the benchmark folder");
                description.write(textDescription(text));
                data.write(text.toUtf8());
            }
        }
    }
}

double timeScan(const QString &data)
{
    QElapsedTimer timer;
    timer.start();
    // The third argument is left empty. A search for an absent word has to read every clip before
    // it returns no hit.
    const auto hit = findNextClip(data, SearchText(QLatin1String(kAbsentWord)), {});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (hit)
        qFatal("the absent word was found");
    return ms;
}

double timeGrep(const QString &data)
{
    QProcess grep;
    QElapsedTimer timer;
    timer.start();
    // -rli means recursive, case-insensitive, and list names only. With no match, grep reads every
    // file. The timed span includes starting the grep process, and it is timed even if the 120 s
    // wait runs out.
    grep.start(QStringLiteral("grep"), {QStringLiteral("-rli"), QLatin1String(kAbsentWord), data});
    grep.waitForFinished(120000);
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/Data/");
    std::printf("making %d libraries x 100 groups x 30 clips...\n", kBenchLibraries);
    std::fflush(stdout);
    makeDataFolder(data);
    // The results of these first runs are discarded.
    timeScan(data); // warm the page cache
    timeGrep(data);
    QList<double> scans;
    QList<double> greps;
    // The two are alternated so that each run sees the same cache state.
    for (int i = 0; i < kRuns; ++i) {
        scans.append(timeScan(data));
        greps.append(timeGrep(data));
    }
    const double scan = median(scans);
    const double grep = median(greps);
    std::printf("search, word in no clip: %.1f ms (median of %d)\n", scan, kRuns);
    std::printf("grep -rli, same word:    %.1f ms (median of %d)\n", grep, kRuns);
    std::printf("ratio: %.2f (goal at most 1.0)\n", scan / grep);
    return 0;
}

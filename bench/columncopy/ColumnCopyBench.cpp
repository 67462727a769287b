// Column copy benchmark: a right-drag copy of a whole group column of 30
// clips of 1 MB each into an empty palette, against `cp` of the same 60 files
// into an empty folder, alternately in the same run.
#include "Median.h"
#include "StartedStore.h"
#include "library/GroupLoading.h"
#include "mainwindow/ClipTransfer.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace rovan;

// With 11 runs, median() in Median.h picks index 11 / 2 = 5 of the sorted times, the sixth, a true
// middle value.
static constexpr int kRuns = 11;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    StartedStore store(dir.path());
    const QString library = store.libraries.right.libraryFolder;
    QStringList sources;
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        // Each data record is 1 << 20 = 1,048,576 bytes of one letter, 'a' + s % 26, so slot 26
        // has slot 0's letter again.
        const QByteArray text = QByteArray(1 << 20, char('a' + s % 26));
        SnapshotWriter writer(library + ClipFiles::groupData(0, s));
        writer.appendRecord(kFormatText, QString(), text + '\0');
        writer.finish(1);
        writeTextDescription(library + ClipFiles::groupDescription(0, s), QString::fromLatin1(text.left(40)));
        // Both files of each slot go into the cp baseline, two per slot, so cp copies the same
        // data and description files that the group column is built from.
        sources << library + ClipFiles::groupData(0, s) << library + ClipFiles::groupDescription(0, s);
    }
    // Loads the files just written into the model's group column; the drag below picks from that
    // column.
    fillGroupColumn(store.model, store.libraries, GroupColumn::Right);

    ClipTransfer transfer(store.context, *store.columns);
    DragSource drag;
    drag.kind = DragKind::GroupColumnDrag;
    drag.button = 2;
    drag.picked = store.columns->pick(ColumnKind::Group, -1);
    const QString clips = store.context.folders.clipsFolder;
    QList<double> program, baseline;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Only the drop is timed. Any result other than Done ends the benchmark with 1 before a
        // time is kept.
        if (transfer.dropColumn(drag, ColumnKind::Centre) != ClipTransfer::Result::Done) {
            std::fprintf(stderr, "the column copy failed\n");
            return 1;
        }
        program.append(timer.nsecsElapsed() / 1e6);
        // The palette files and the centre column are cleared after the time is taken. Each run
        // then drops into an empty palette again, and the cleanup is not counted.
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            QFile::remove(clips + ClipFiles::paletteData(0, s));
            QFile::remove(clips + ClipFiles::paletteDescription(0, s));
        }
        store.model.clearColumn(ColumnKind::Centre);

        // A fresh empty folder for each run. It is made before the timer restarts and removed when
        // the iteration ends, both outside the timed span.
        QTemporaryDir target;
        timer.start();
        QProcess cp;
        cp.start(QStringLiteral("cp"), sources + QStringList{target.path()});
        cp.waitForFinished(60000);
        baseline.append(timer.nsecsElapsed() / 1e6);
    }
    // The ratio is program over baseline: 300 ms against 200 ms gives 1.50, the goal's limit.
    const double p = median(program), b = median(baseline);
    std::printf("column copy: %d runs each, median ms for 30 clips of 1 MB\n", kRuns);
    std::printf("  rovan-clipboard, group column into an empty palette: %8.1f ms\n", p);
    std::printf("  cp of the same 60 files (baseline):                   %8.1f ms\n", b);
    std::printf("  ratio: %.2f (goal: at most 1.5)\n", p / b);
    return 0;
}

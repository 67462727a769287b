// Group browsing benchmark: from a click on ">" to the group column painted
// with the 30 clips of the next group, against a minimal Qt program that
// reads the same 30 description files and shows their names in 30 labels,
// measured alternately in the same run.
#include "Median.h"
#include "PaintCounter.h"
#include "library/GroupControls.h"
#include "library/GroupNavigator.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/EditWindow.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Startup.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace rovan;

// 50 samples per side; the median takes index 25 of each sorted list.
static constexpr int kRuns = 50;

static void fillGroups(const QString &library)
{
    QDir().mkpath(library);
    // Two groups whose texts differ only in the group number, so the baseline can switch between
    // them.
    for (int g = 0; g < 2; ++g) {
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            const QString text = QStringLiteral("Group %1 clip %2\r\nwith a second line").arg(g).arg(s);
            SnapshotWriter writer(library + ClipFiles::groupData(g, s));
            // The data record is the UTF-8 text ending in a zero byte. The description gets the
            // same text, second line included.
            writer.appendRecord(kFormatText, QString(), text.toUtf8() + '\0');
            writer.finish(1);
            writeTextDescription(library + ClipFiles::groupDescription(g, s), text);
        }
    }
}

// Milliseconds from the action to the watched label painted anew; -1 when no
// paint came within a second.
static double timeToPaint(QWidget *watched, const std::function<void()> &action)
{
    PaintCounter paints;
    // The counter is attached only around this one action, so paints caused by earlier actions are
    // not counted.
    watched->installEventFilter(&paints);
    QElapsedTimer timer;
    timer.start();
    action();
    // Events are pumped in slices of up to 5 ms, so the time is read after the slice in which the
    // first paint arrived. The wait is bounded at one second.
    while (paints.count == 0 && timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = timer.nsecsElapsed() / 1e6;
    watched->removeEventFilter(&paints);
    // -1 marks a change that was never painted; main prints no medians when any sample is -1.
    return paints.count ? ms : -1;
}

// The baseline: 30 labels filled from the same description files.
class MinimalColumn : public QWidget
{
public:
    explicit MinimalColumn(const QString &library) : m_library(library)
    {
        auto *layout = new QVBoxLayout(this);
        for (QLabel *&label : m_labels) {
            label = new QLabel(this);
            layout->addWidget(label);
        }
    }
    void showGroup(int group)
    {
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            QFile file(m_library + ClipFiles::groupDescription(group, s));
            file.open(QIODevice::ReadOnly);
            const QByteArray bytes = file.readAll();
            // Each label shows a fixed byte window near the file's end, trimmed: the 46 bytes that
            // start 50 bytes before the end, decoded as UTF-8.
            m_labels[s]->setText(QString::fromUtf8(bytes.right(50).left(46)).trimmed());
        }
    }
    // The last label is the one watched, since showGroup sets it last.
    QLabel *last() const { return m_labels.back(); }

private:
    QString m_library;
    std::array<QLabel *, kSlotsPerColumn> m_labels{};
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FakePlatform fake;
    fake.system->folder = dir.path() + "/";
    AppContext context;
    prepareStore(context, *fake.system, fake.screen->sizeTwips);
    // The group files are written after prepareStore has set the folders and before the columns
    // are loaded.
    fillGroups(context.folders.libraryFolder(0));

    ColumnModel model;
    LibraryState libraries;
    ColumnState columns(context, libraries, model);
    EditWindow edit(model);
    edit.show();
    columns.loadAllColumns();
    columns.refreshNameDisplays();
    GroupNavigator navigator(context, libraries, model, columns);
    auto *controls = new GroupControls(navigator, 1, edit.groupPanel());
    controls->show();
    // The button whose click starts each program sample.
    QPushButton *next = controls->videoButton(0);

    MinimalColumn minimal(context.folders.libraryFolder(0));
    // Placed at the edit window's top-right corner, so the two windows sit side by side.
    minimal.move(edit.frameGeometry().topRight());
    minimal.show();
    // Both windows must be exposed first; otherwise their labels would get no paint events and
    // every sample would be -1.
    if (!QTest::qWaitForWindowExposed(&edit) || !QTest::qWaitForWindowExposed(&minimal)) {
        std::fprintf(stderr, "the windows did not show\n");
        return 1;
    }

    QList<double> program, baseline;
    for (int i = 0; i < kRuns; ++i) {
        // Program and baseline alternate within each iteration, so a slow stretch of the run
        // affects both. The program side watches its last group slot label.
        program.append(timeToPaint(edit.slotLabel(ColumnKind::Group, kSlotsPerColumn - 1),
                                   [&] { QTest::mouseClick(next, Qt::LeftButton); }));
        // i % 2 shows group 0, 1, 0, ..., so each call sets texts other than the ones already
        // shown.
        baseline.append(timeToPaint(minimal.last(), [&] { minimal.showGroup(i % 2); }));
    }
    if (program.contains(-1) || baseline.contains(-1)) {
        std::fprintf(stderr, "a change was never painted\n");
        return 1;
    }
    const double p = median(program), b = median(baseline);
    std::printf("groups: %d runs each, median ms from the action to the column painted\n", kRuns);
    std::printf("  rovan-clipboard \">\" (30 clips):        %8.2f ms\n", p);
    std::printf("  minimal Qt program, 30 labels (baseline): %8.2f ms\n", b);
    std::printf("  ratio: %.2f (goal: at most 1.5)\n", p / b);
    return 0;
}

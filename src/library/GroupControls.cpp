/*
 * Builds the group panel's buttons at twip positions and connects each one to GroupNavigator, or
 * to a signal that the owner handles for naming and deleting. The navigator holds the browsing
 * state and the panel only mirrors it. That mirroring is done by showBrowseState, which runs at
 * construction, after each run click and on every browseStateChanged; it presses the run buttons
 * to match and disables the step and naming buttons while a run lasts.
 */
#include "GroupControls.h"

#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace rovan {

namespace {
// Sizes and tops are in twips and are turned into pixels by twipsRect; the panel is kWidth wide
// and ends at kControlColumnTop + kOptionHeight.
constexpr int kWidth = 3420;
constexpr int kButtonHeight = 330;
constexpr int kOptionHeight = 240;
constexpr int kRecorderTop = 0;
constexpr int kSpeedTop = 360;
constexpr int kActionsTop = 630;
constexpr int kControlColumnTop = 1350;

// Indexes of the recorder buttons, and their order on screen.
enum Video { StepForward, StepBack, RunForward, RunBack, Stop };
// From left to right the screen shows "<<", "<", "Stop", ">", ">>", while m_video and both caption
// tables are indexed by Video, so videoButton(0) is ">".
constexpr Video kRecorderOrder[] = {RunBack, StepBack, Stop, StepForward, RunForward};
const char *const kVideoCaptions[] = {">", "<", ">>", "<<", "Stop"};
// The captions are arrows: the reader speaks what they do.
const char *const kVideoNames[] = {"Next group", "Previous group", "Run forward", "Run back", "Stop"};

template <typename Button>
Button *makeButton(QWidget *parent, const ControlSpec &spec)
{
    auto *button = addControl<Button>(parent, spec);
    // The buttons never take the keyboard: keys stay with the main window.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

GroupControls::GroupControls(GroupNavigator &navigator, int speed, QWidget *parent)
    : QWidget(parent), m_navigator(navigator)
{
    setObjectName(QStringLiteral("GroupControls"));

    // Five equal buttons: 3420 / 5 = 684 twips each, placed at 0, 684, 1368 and so on.
    const int videoWidth = kWidth / 5;
    for (int place = 0; place < 5; ++place) {
        const Video video = kRecorderOrder[place];
        auto *button = makeButton<QPushButton>(
            this, {.objectName = "Video",
                   .geometry = twipsRect(videoWidth * place, kRecorderTop, videoWidth, kButtonHeight),
                   .caption = kVideoCaptions[video],
                   .spoken = kVideoNames[video]});
        // A run's button stays pressed while the run lasts.
        button->setCheckable(video == RunForward || video == RunBack);
        m_video[video] = button;
    }
    connect(m_video[StepForward], &QPushButton::clicked, this,
            [this] { m_navigator.step(BrowseDirection::Forward); });
    connect(m_video[StepBack], &QPushButton::clicked, this,
            [this] { m_navigator.step(BrowseDirection::Backward); });
    // A run that finds nothing to show leaves the state as it was: the
    // button the click pressed pops up again.
    connect(m_video[RunForward], &QPushButton::clicked, this, [this] {
        m_navigator.run(BrowseDirection::Forward);
        showBrowseState();
    });
    connect(m_video[RunBack], &QPushButton::clicked, this, [this] {
        m_navigator.run(BrowseDirection::Backward);
        showBrowseState();
    });
    connect(m_video[Stop], &QPushButton::clicked, this, [this] { m_navigator.stop(); });

    const char *speeds[] = {"Slow", "Medium", "Fast"};
    auto *speedGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_speed[i] = makeButton<QRadioButton>(
            this, {.objectName = "SpeedOption",
                   .geometry = twipsRect(kWidth / 3 * i, kSpeedTop, kWidth / 3, kOptionHeight),
                   .caption = speeds[i]});
        speedGroup->addButton(m_speed[i], i);
    }
    // The saved speed is clamped to 0..2 before it indexes the array, so an out-of-range setting
    // checks Slow or Fast.
    m_speed[qBound(0, speed, 2)]->setChecked(true);
    // The button id is the speed index (Slow 0, Medium 1, Fast 2), which is the order of the
    // navigator's run intervals.
    connect(speedGroup, &QButtonGroup::idClicked, this, [this](int id) { m_navigator.setSpeed(id); });

    const int half = kWidth / 2;
    // Two rows of two half-width buttons: the first row at kActionsTop, the second 360 twips
    // lower.
    m_emptyButton = makeButton<QPushButton>(this, {.objectName = "EmptyBtn",
                                                   .geometry = twipsRect(0, kActionsTop, half, kButtonHeight),
                                                   .caption = "Next Empty Group"});
    m_nameGroupButton =
        makeButton<QPushButton>(this, {.objectName = "NameGroupBtn",
                                       .geometry = twipsRect(half, kActionsTop, half, kButtonHeight),
                                       .caption = "Name Group"});
    m_nameLibButton =
        makeButton<QPushButton>(this, {.objectName = "NameLibBtn",
                                       .geometry = twipsRect(0, kActionsTop + 360, half, kButtonHeight),
                                       .caption = "Name Library"});
    m_delLibButton =
        makeButton<QPushButton>(this, {.objectName = "DelLibBtn",
                                       .geometry = twipsRect(half, kActionsTop + 360, half, kButtonHeight),
                                       .caption = "Delete Library"});
    // Next Empty Group goes straight to the navigator, which stops a run itself; the naming
    // buttons only emit their signals.
    connect(m_emptyButton, &QPushButton::clicked, &m_navigator, &GroupNavigator::nextEmptyGroup);
    connect(m_nameGroupButton, &QPushButton::clicked, this, &GroupControls::nameGroupRequested);
    connect(m_nameLibButton, &QPushButton::clicked, this, &GroupControls::nameLibraryRequested);
    // The run is stopped before the request is emitted, so it has ended before the owner acts on
    // it.
    connect(m_delLibButton, &QPushButton::clicked, this, [this] {
        m_navigator.stopBrowsing();
        emit deleteLibraryRequested();
    });

    // Button id 0 is the right column and id 1 the centre column.
    const char *columns[] = {" Right Column", "Centre Column"};
    auto *columnGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_controlColumn[i] = makeButton<QRadioButton>(
            this, {.objectName = "ControlColumnOption",
                   .geometry = twipsRect(half * i, kControlColumnTop, half, kOptionHeight),
                   .caption = columns[i]});
        columnGroup->addButton(m_controlColumn[i], i);
    }
    // Right is checked at first, and the choice stays disabled until
    // enableControlColumnChoice(true) is called.
    m_controlColumn[0]->setChecked(true);
    connect(columnGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_navigator.setControlColumn(id == 1 ? GroupColumn::Centre : GroupColumn::Right);
    });
    enableControlColumnChoice(false);

    // Placed at (60, 990) twips in its parent, and tall enough to end at the bottom of the
    // control-column row.
    setGeometry(twipsRect(60, 990, kWidth, kControlColumnTop + kOptionHeight));
    connect(&m_navigator, &GroupNavigator::browseStateChanged, this, &GroupControls::showBrowseState);
    // Sets the buttons once for the navigator's present state, because no change signal has come
    // yet.
    showBrowseState();
}

void GroupControls::enableControlColumnChoice(bool enabled)
{
    for (QRadioButton *option : m_controlColumn)
        option->setEnabled(enabled);
}

void GroupControls::selectRightColumn()
{
    // setChecked does not emit idClicked, so the navigator is told directly; setControlColumn also
    // stops a run.
    m_controlColumn[0]->setChecked(true);
    m_navigator.setControlColumn(GroupColumn::Right);
}

void GroupControls::showBrowseState()
{
    const GroupNavigator::BrowseState state = m_navigator.browseState();
    const bool stopped = state == GroupNavigator::BrowseState::Stopped;
    // A run button is checked only while its own run lasts, so Stop, or a run that found nothing,
    // pops it up again.
    m_video[RunForward]->setChecked(state == GroupNavigator::BrowseState::Forward);
    m_video[RunBack]->setChecked(state == GroupNavigator::BrowseState::Backward);
    // The step and naming buttons work only while stopped; the run buttons, Stop, Next Empty
    // Group, Delete Library and the radio options are not touched here.
    for (QWidget *control :
         {static_cast<QWidget *>(m_video[StepForward]), static_cast<QWidget *>(m_video[StepBack]),
          static_cast<QWidget *>(m_nameGroupButton), static_cast<QWidget *>(m_nameLibButton)})
        control->setEnabled(stopped);
}

} // namespace rovan

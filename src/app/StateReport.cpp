/*
 * Turns signals and callbacks of the capture loop, paste engine, columns, keys, clipboard and
 * windows into single text lines on standard output. The constructor wires the capture and paste
 * events, and the watch methods add the rest. Every line goes through line, which flushes at once,
 * so a reader at the other end of a pipe sees each event as it happens.
 */
#include "StateReport.h"

#include "ActivationController.h"
#include "SearchController.h"
#include "ViewerController.h"
#include "capture/CapturePoller.h"
#include "mainwindow/WindowModeController.h"
#include "platform/Platform.h"
#include "library/GroupLoading.h"
#include "library/LibraryState.h"
#include "library/LibraryWatch.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/ColumnModel.h"
#include "paste/PasteEngine.h"

#include <cstdio>

namespace rovan {

bool StateReport::enabled()
{
    // Only the variable's presence is tested; its value is never read.
    return qEnvironmentVariableIsSet("ROVAN_STATE_REPORT");
}

void StateReport::line(const QByteArray &text)
{
    // Written as raw bytes of the given length, then a newline, and flushed each time. Output to a
    // pipe is otherwise buffered, and a test waiting for a line could stall.
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

StateReport::StateReport(CapturePoller &poller, PasteEngine &engine, QObject *parent) : QObject(parent)
{
    // The lambdas capture nothing and only format their arguments. With this object as context,
    // the connections end when it is destroyed.
    connect(&poller, &CapturePoller::targetRecorded, this,
            [](WindowId window) { line("target " + QByteArray::number(window)); });
    connect(&poller, &CapturePoller::contentSeen, this, [](quint64 owner, quint64 timestamp) {
        line("seen " + QByteArray::number(owner) + ' ' + QByteArray::number(timestamp));
    });
    connect(&poller, &CapturePoller::clipCaptured, this,
            [](int slot) { line("captured " + QByteArray::number(slot)); });
    connect(&poller, &CapturePoller::clipHeldBack, this, [] { line("held back"); });
    connect(&poller, &CapturePoller::heldCopyDropped, this, [] { line("held copy dropped"); });
    connect(&poller, &CapturePoller::clipTooLarge, this, [] { line("too large"); });
    connect(&poller, &CapturePoller::contentExcluded, this, [] { line("excluded"); });
    connect(&poller, &CapturePoller::captureFailed, this,
            [](const QString &folder) { line("capture-failed " + folder.toUtf8()); });
    connect(&poller, &CapturePoller::captureSwitched, this,
            [](bool off) { line(off ? "capture off" : "capture on"); });
    // Start-up is over once the main loop has looked at what was there.
    connect(
        &poller, &CapturePoller::settled, this, [] { line("ready"); }, Qt::SingleShotConnection);
    connect(&engine, &PasteEngine::pasteFinished, this,
            [](bool typed) { line(typed ? "paste typed" : "paste not-typed"); });
}

void StateReport::watchGroups(ColumnModel &model, const LibraryState &libraries)
{
    // libraries is captured by reference, so it must outlive the connection. The line names the
    // control column's library and group, whichever column changed.
    connect(&model, &ColumnModel::nameDisplaysChanged, this, [&libraries] {
        const GroupColumnState &shown = libraries.controlColumn();
        line("group " + QByteArray::number(shown.library) + ' ' + QByteArray::number(shown.group));
    });
}

void StateReport::watchColumns(ColumnState &columns, LibraryWatch &watch)
{
    // One line per column: library, group, the comma-joined numbers of slots holding a clip (or
    // "-" when none), then the caption. For library 2, group 5, clips in slots 0 and 3 and caption
    // Work, this prints "shown 2 5 0,3 Work". columns is captured by reference.
    const auto report = [&columns](GroupColumn c) {
        const GroupColumnState &state = columns.libraries().column(c);
        const ColumnKind kind = columnKindOf(c);
        QByteArrayList filled;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            if (columns.model().slotHoldsClip(kind, s))
                filled.append(QByteArray::number(s));
        }
        line("shown " + QByteArray::number(state.library) + ' ' + QByteArray::number(state.group) + ' ' +
             (filled.isEmpty() ? QByteArray("-") : filled.join(',')) + ' ' + state.groupName.caption.toUtf8());
    };
    // Connected first, then the right and centre columns shown now are reported at once, so a test
    // that attaches after they were filled still learns what they hold.
    connect(&columns, &ColumnState::groupFilled, this, report);
    for (const GroupColumn c : {GroupColumn::Right, GroupColumn::Centre}) {
        if (columns.isShown(c))
            report(c);
    }
    // One line per placed clip and one per group whose names differ, each prefixed with the
    // library; an outcome with neither prints nothing.
    connect(&watch, &LibraryWatch::conflictsSettled, this, [](int library, const ConflictOutcome &outcome) {
        const QByteArray in = QByteArray::number(library) + ' ';
        for (const ConflictOutcome::Placed &placed : outcome.placed)
            line("conflict placed " + in + QByteArray::number(placed.group) + ' ' + QByteArray::number(placed.slot));
        for (int group : outcome.namesDiffering)
            line("conflict names " + in + QByteArray::number(group));
    });
}

void StateReport::watchKeys(Platform &platform, ActivationController &activation)
{
    // An assigned callback, not a connection: it replaces any callback the key filter held and
    // stays after this object is gone. It captures nothing and calls only the static line.
    platform.keys->onFilterChanged = [](bool on) { line(on ? "copy-key filter on" : "copy-key filter off"); };
    connect(&activation, &ActivationController::attempted, this,
            [](int outcome) { line("activation " + QByteArray::number(outcome)); });
}

void StateReport::watchClipboard(Clipboard &clipboard)
{
    clipboard.onConnectionChanged = [](bool connected) {
        line(connected ? "clipboard back" : "clipboard lost");
    };
}

void StateReport::watchWindows(WindowModeController &modes, SearchController &search, ViewerController &viewer)
{
    connect(&modes, &WindowModeController::onTopChanged, this, [&modes](bool on) {
        // modes is captured by reference; switching on prints the floated state at that moment as
        // a number.
        line(on ? "on top " + QByteArray::number(int(modes.state().floated)) : QByteArray("on top off"));
    });
    connect(&search, &SearchController::hitShown, this, [](int library, int group, int slot) {
        line("search hit " + QByteArray::number(library) + ' ' + QByteArray::number(group) + ' ' +
             QByteArray::number(slot));
    });
    connect(&search, &SearchController::searchComplete, this, [] { line("search complete"); });
    connect(&viewer, &ViewerController::previewShown, this, [](int kind, int slot, const QString &button) {
        line("preview " + QByteArray::number(kind) + ' ' + QByteArray::number(slot) + ' ' + button.toUtf8());
    });
    connect(&viewer, &ViewerController::dialStatus, this,
            [](const QString &status) { line("phone " + status.toUtf8()); });
    // The action is printed as its enum number, followed by whether the launch started.
    connect(&viewer, &ViewerController::launched, this, [](ViewerAction action, bool started) {
        line("launched " + QByteArray::number(int(action)) + (started ? " started" : " failed"));
    });
}

} // namespace rovan

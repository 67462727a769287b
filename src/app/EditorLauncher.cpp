/*
 * Installs the release handler's openEditor callback, which opens the clip editor on whatever slot
 * the column model previews, ignoring the column and slot passed in. Capture is held for the whole
 * edit. A save is reported to the change list for that column's location and painted back into the
 * slot.
 */
#include "EditorLauncher.h"

#include "StateReport.h"
#include "capture/CapturePoller.h"
#include "editor/EditClip.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/SlotReleaseHandler.h"

namespace rovan {

namespace {

void report(const char *what, const PreviewedSlot &slot)
{
    if (StateReport::enabled())
        StateReport::line(QByteArray(what) + ' ' + QByteArray::number(slot.kind) + ' ' +
                          QByteArray::number(slot.slot));
}

} // namespace

void wireClipEditor(SlotReleaseHandler &releases, QWidget *mainWindow, AppContext &context, ColumnState &columns,
                    CapturePoller &poller, ImageLibrary &images)
{
    // mainWindow is copied into the lambda and the rest are captured by reference, so they must
    // outlive releases.
    releases.openEditor = [=, &context, &columns, &poller, &images](ColumnKind, int) {
        ColumnModel &model = columns.model();
        // The release has made the slot the previewed one; the editor works on that.
        const PreviewedSlot previewed = model.previewed;
        const auto kind = ColumnKind(previewed.kind);
        // If the previewed slot is not valid for its kind, no editor opens.
        if (!ColumnModel::isValidSlot(kind, previewed.slot))
            return;
        ClipEditorSession session(kind, previewed.slot,
                                  slotClipFiles(kind, previewed.slot, context.folders, columns.libraries(),
                                                context.settings.record().currentPalette));
        // No clip moves while the editor is open: it saves to the slot it opened.
        const CaptureHold hold(poller);
        report("editor open", previewed);
        const std::optional<SlotView> saved =
            EditClip::edit(mainWindow, session, context.settings, images, context.folders.dataFolder);
        // A closed editor yields no value and changes nothing; the hold lasts until the lambda
        // returns, after the repaint.
        if (saved) {
            context.changes.report(columns.location(session.kind()));
            paintBackEditedSlot(model, session.kind(), session.slot());
        }
        report(saved ? "editor saved" : "editor closed", previewed);
    };
}

} // namespace rovan

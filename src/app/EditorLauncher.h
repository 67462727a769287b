#pragma once

class QWidget;

namespace rovan {

struct AppContext;
struct LibraryState;
class CapturePoller;
class ColumnModel;
class ImageLibrary;
class SlotReleaseHandler;

// A right release on a slot opens the clip editor on the previewed slot.
// While a clip of the clipboard column is edited, capture pauses: a new clip
// would move it to another slot under the editor. After a Save the slot
// shows the saved name and colour.
void wireClipEditor(SlotReleaseHandler &releases, QWidget *mainWindow, AppContext &context,
                    LibraryState &libraries, ColumnModel &model, CapturePoller &poller, ImageLibrary &images);

} // namespace rovan

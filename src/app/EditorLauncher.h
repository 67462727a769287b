#pragma once

class QWidget;

namespace rovan {

struct AppContext;
class CapturePoller;
class ColumnState;
class ImageLibrary;
class SlotReleaseHandler;

// A right release on a slot opens the clip editor on the previewed slot.
// While a clip is edited, capture is held: a new clip would move it to
// another slot under the editor. A Save is reported to the store, so every
// column showing the clip shows its saved name and colour.
void wireClipEditor(SlotReleaseHandler &releases, QWidget *mainWindow, AppContext &context, ColumnState &columns,
                    CapturePoller &poller, ImageLibrary &images);

} // namespace rovan

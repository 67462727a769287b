#pragma once

#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "mainwindow/SlotActions.h"
#include "paste/PasteEngine.h"

#include <functional>

namespace rovan {

// What a release on a slot does: paste its clip, or open the clip editor.
class SlotReleaseHandler
{
public:
    SlotReleaseHandler(AppContext &context, LibraryState &libraries, ColumnModel &model, PasteEngine &engine);

    void release(ColumnKind kind, int slot, MouseButton button, bool altHeld);
    // The Strip button: the previewed clip pasted as plain text only.
    void stripPaste();

    // Opens the clip editor on a slot (set once the editor exists).
    std::function<void(ColumnKind, int)> openEditor;

private:
    AppContext &m_context;
    LibraryState &m_libraries;
    ColumnModel &m_model;
    PasteEngine &m_engine;
};

} // namespace rovan

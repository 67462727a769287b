/*
 * Turns a release on a slot into an action. It builds the slot's clip path from the folders,
 * libraries and current palette, lets decideSlotRelease choose, and then either hands the path to
 * the paste engine or records the slot as previewed and calls openEditor. stripPaste replays a
 * left release on that previewed slot with the engine set to text only.
 */
#include "SlotReleaseHandler.h"

namespace rovan {

SlotReleaseHandler::SlotReleaseHandler(AppContext &context, LibraryState &libraries, ColumnModel &model,
                                       PasteEngine &engine)
    : m_context(context), m_libraries(libraries), m_model(model), m_engine(engine)
{}

void SlotReleaseHandler::release(ColumnKind kind, int slot, MouseButton button, bool altHeld)
{
    const QString path =
        clipDataPath(kind, slot, m_context.folders, m_libraries, m_context.settings.record().currentPalette);
    const SlotReleaseAction action = decideSlotRelease(m_model, kind, slot, button, path);
    if (action.kind == SlotReleaseAction::Paste) {
        m_engine.request(action.clipPath, altHeld);
    } else if (action.kind == SlotReleaseAction::OpenEditor) {
        // The slot is recorded as previewed even while openEditor is unset, so stripPaste can
        // still find it.
        m_model.previewed = {qint16(kind), qint16(slot)};
        if (openEditor)
            openEditor(kind, slot);
    }
}

void SlotReleaseHandler::stripPaste()
{
    const PreviewedSlot previewed = m_model.previewed;
    // Only kinds 1 to kColumnKinds are valid; a slot of -1, which showPalette4 sets, means nothing
    // is previewed.
    if (previewed.kind < 1 || previewed.kind > kColumnKinds || previewed.slot < 0)
        return;
    m_engine.setTextOnly(true);
    // Text-only is switched off again afterwards, so later pastes are not stripped.
    release(ColumnKind(previewed.kind), previewed.slot, MouseButton::Left, false);
    m_engine.setTextOnly(false);
}

} // namespace rovan

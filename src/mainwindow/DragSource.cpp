/*
 * Maps each drag kind to the column it comes from and back, and decides what a drop of a kind onto
 * a column does. The centre column stands for the palette or, in Two Groups mode, the second
 * group, so its kinds depend on twoGroups. Library and Dial drags belong to no column.
 */
#include "DragSource.h"

namespace rovan {

// RightLibrary, CentreLibrary and DialButton are neither single clips nor whole columns.
bool isSingleClip(DragKind kind)
{
    switch (kind) {
    case DragKind::ClipboardClip:
    case DragKind::GroupClip:
    case DragKind::PaletteClip:
    case DragKind::SecondGroupClip:
    case DragKind::Palette4Clip: return true;
    default: return false;
    }
}

bool isWholeColumn(DragKind kind)
{
    switch (kind) {
    case DragKind::ClipboardColumn:
    case DragKind::GroupColumnDrag:
    case DragKind::PaletteColumn:
    case DragKind::SecondGroupColumn:
    case DragKind::Palette4Column: return true;
    default: return false;
    }
}

// Palette and second-group kinds both come from the centre column; the library and Dial kinds give
// nullopt.
std::optional<ColumnKind> sourceColumnOf(DragKind kind)
{
    switch (kind) {
    case DragKind::ClipboardClip:
    case DragKind::ClipboardColumn: return ColumnKind::Clipboard;
    case DragKind::GroupClip:
    case DragKind::GroupColumnDrag: return ColumnKind::Group;
    case DragKind::PaletteClip:
    case DragKind::PaletteColumn:
    case DragKind::SecondGroupClip:
    case DragKind::SecondGroupColumn: return ColumnKind::Centre;
    case DragKind::Palette4Clip:
    case DragKind::Palette4Column: return ColumnKind::Palette4;
    default: return std::nullopt;
    }
}

DragKind clipDragKind(ColumnKind column, bool twoGroups)
{
    switch (column) {
    case ColumnKind::Clipboard: return DragKind::ClipboardClip;
    case ColumnKind::Group: return DragKind::GroupClip;
    case ColumnKind::Centre: return twoGroups ? DragKind::SecondGroupClip : DragKind::PaletteClip;
    case ColumnKind::Palette4: return DragKind::Palette4Clip;
    }
    // Reached only for a value outside the enumerators, which falls back to the clipboard kind.
    return DragKind::ClipboardClip;
}

DragKind columnDragKind(ColumnKind column, bool twoGroups)
{
    switch (column) {
    case ColumnKind::Clipboard: return DragKind::ClipboardColumn;
    case ColumnKind::Group: return DragKind::GroupColumnDrag;
    case ColumnKind::Centre: return twoGroups ? DragKind::SecondGroupColumn : DragKind::PaletteColumn;
    case ColumnKind::Palette4: return DragKind::Palette4Column;
    }
    return DragKind::ClipboardColumn;
}

// The clipboard column refuses every drop. A clipboard clip onto the palette, second group or
// group column asks before overwriting. Example: GroupClip onto the centre column in Two Groups
// mode gives Refused when sameGroup is true and Copy when it is false. On Palette4, ClipboardClip,
// ClipboardColumn and Palette4Column are all refused.
DropAction dropActionFor(DragKind kind, ColumnKind target, bool twoGroups, bool sameGroup)
{
    using K = DragKind;
    // copyUnless(refused) turns a refusal test into Refused or Copy, and oneOf tests kind against
    // a list.
    const auto copyUnless = [](bool refused) { return refused ? DropAction::Refused : DropAction::Copy; };
    const auto oneOf = [kind](std::initializer_list<K> kinds) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    switch (target) {
    case ColumnKind::Clipboard: return DropAction::Refused;
    case ColumnKind::Centre:
        if (!twoGroups) { // the palette column
            if (kind == K::ClipboardClip)
                return DropAction::CopyOrAskOverwrite;
            return copyUnless(!oneOf({K::GroupClip, K::PaletteClip, K::Palette4Clip, K::ClipboardColumn,
                                      K::GroupColumnDrag, K::Palette4Column}));
        }
        // The second group column.
        if (kind == K::ClipboardClip)
            return DropAction::CopyOrAskOverwrite;
        // A drag between the two group columns is refused when both show the same group of one
        // library.
        if (kind == K::GroupClip || kind == K::GroupColumnDrag)
            return copyUnless(sameGroup);
        return copyUnless(
            !oneOf({K::SecondGroupClip, K::Palette4Clip, K::ClipboardColumn, K::Palette4Column}));
    case ColumnKind::Group:
        if (kind == K::ClipboardClip)
            return DropAction::CopyOrAskOverwrite;
        if (kind == K::SecondGroupClip || kind == K::SecondGroupColumn)
            return copyUnless(sameGroup);
        return copyUnless(!oneOf({K::GroupClip, K::PaletteClip, K::Palette4Clip, K::ClipboardColumn,
                                  K::PaletteColumn, K::Palette4Column}));
    case ColumnKind::Palette4:
        return copyUnless(!oneOf({K::GroupClip, K::PaletteClip, K::SecondGroupClip, K::Palette4Clip,
                                  K::GroupColumnDrag, K::PaletteColumn, K::SecondGroupColumn}));
    }
    // Reached only for a target outside ColumnKind's enumerators.
    return DropAction::Refused;
}

} // namespace rovan

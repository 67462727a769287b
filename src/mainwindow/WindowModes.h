#pragma once

#include "mainwindow/ColumnModel.h"

#include <QPoint>
#include <QSize>

#include <optional>

namespace rovan {

// Which column floats in On Top Mode.
enum class FloatedColumn : qint16 { None = 0, Clipboard = 1, Centre = 2, Group = 3, Palette4 = 4 };

FloatedColumn floatedColumnOf(ColumnKind kind);
ColumnKind columnKindOf(FloatedColumn column);

// Where the window stood before a column floated (twips).
struct SavedLayout {
    int top = 0;
    int left = 0;
    int width = 0;
    int frameLeft = 0; // the floated centre or group column's left
};

// The window modes: normal, On Top Mode, palette 4 shown and Two Groups,
// which combine freely. Only the current palette is kept between runs.
struct WindowModeState {
    bool onTop = false;
    FloatedColumn floated = FloatedColumn::None;
    std::optional<SavedLayout> saved;
    // Where the floating window was last left; none until a column floated
    // and the window was seen somewhere.
    std::optional<QPoint> floatingPosition;
    bool palette4Shown = false;
};

// The floating window's width: one column and a margin.
inline constexpr int kFloatingWidthTwips = 2772;

// Where a floating window opens: where it was left, or at the right edge of
// the screen, vertically centred, when it has no place yet or its place lies
// beyond the screen's width or height.
QPoint floatingWindowPlace(const std::optional<QPoint> &left, QSize screen, QSize window);

} // namespace rovan

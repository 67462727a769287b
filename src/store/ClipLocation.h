#pragma once

#include <QString>

namespace rovan {

// Where a column's clips live: the clipboard column, a palette (its digit),
// or a group of a library (its folder and number). Two columns show the same
// clips exactly when their locations are equal.
struct ClipLocation {
    enum class Kind { None, Clipboard, Palette, Group };
    Kind kind = Kind::None;
    QString folder; // the clips folder or the library folder, with trailing "/"
    int number = 0; // the palette digit or the group number; kAnyGroup for a whole library

    static constexpr int kAnyGroup = -1;

    static ClipLocation clipboard(const QString &clipsFolder) { return {Kind::Clipboard, clipsFolder, 0}; }
    static ClipLocation palette(const QString &clipsFolder, int digit) { return {Kind::Palette, clipsFolder, digit}; }
    static ClipLocation group(const QString &libraryFolder, int group) { return {Kind::Group, libraryFolder, group}; }
    // Every group of a library: a library moved, deleted or renamed.
    static ClipLocation library(const QString &libraryFolder) { return {Kind::Group, libraryFolder, kAnyGroup}; }

    bool operator==(const ClipLocation &) const = default;
    // Whether a change reported at `changed` touches what this location shows.
    bool isTouchedBy(const ClipLocation &changed) const
    {
        return kind == changed.kind && folder == changed.folder &&
               (number == changed.number || changed.number == kAnyGroup);
    }
};

} // namespace rovan

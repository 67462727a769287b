#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Desktop entries (".desktop" files): how the desktop starts a program.
namespace rovan {

// The most of a desktop entry read; entries with every translation stay far below.
inline constexpr qint64 kDesktopEntryReadLimit = 256 * 1024;

struct DesktopEntry {
    // The Exec line split into arguments, its field codes still in place.
    QStringList exec;
    // The Path key: the folder the program runs in; empty when not given.
    QString workingFolder;
};

// The folders that hold "applications/": XDG_DATA_HOME (or ~/.local/share),
// then those of XDG_DATA_DIRS (or /usr/local/share and /usr/share).
QStringList xdgDataFolders();

// Exec and Path of the "[Desktop Entry]" group; nothing without a usable Exec.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray &content);

// The entry of a desktop file id such as "org.gnome.TextEditor.desktop",
// looked up in each data folder's "applications/" in turn (an id "a-b.desktop"
// may also stand for "a/b.desktop"). Nothing for an id that is not a plain
// file name.
std::optional<DesktopEntry> findDesktopEntry(const QString &id, const QStringList &dataFolders);

// An Exec value (its string escapes already undone) split into arguments:
// separated by spaces, double quotes group, and inside them a backslash
// escapes '"', '`', '$' and '\'. Nothing when a quote is left open.
std::optional<QStringList> splitExec(const QString &exec);

// The arguments with the field codes expanded: the file takes the place of
// the first %f, %F, %u or %U (it is appended when there is none), every
// other field code goes, and "%%" is a percent sign. An argument that was
// only field codes goes with them.
QStringList expandFieldCodes(const QStringList &exec, const QString &file);

} // namespace rovan

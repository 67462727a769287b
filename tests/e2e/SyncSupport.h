#pragma once

#include "E2eSupport.h"
#include "SecondDisplay.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the tests and the benchmark of a library shared between two machines
// use: a machine (a copy of the program on a display of its own), the group
// column's state lines, and clip pairs put into a library folder.
namespace e2e {

// A "shown <library> <group> <slots> <name>" line: a group column filled.
struct ShownGroup {
    int library = -1;
    int group = -1;
    QList<int> occupied;
    QString name;
};
std::optional<ShownGroup> parseShown(const QString &line);

// The first line since the mark that shows the group of library 0 and
// satisfies the condition; empty after the bound.
std::optional<ShownGroup> waitForShown(RunningProgram &program, int group, int since,
                                       const std::function<bool(const ShownGroup &)> &wanted, int timeoutMs);

// One machine: its program folder, its display (empty: the test's own) and
// its running program, which shows the given group of library 0 at start.
class Machine
{
public:
    explicit Machine(int group, const SecondDisplay *display = nullptr);
    QString library() const { return folder.file(QStringLiteral("Data/Lib0/")); }
    // Starts the program and waits for its window and the end of start-up.
    bool start();
    // Kills the program at once, as a power cut or a crash would.
    void kill();
    // Runs the function with this machine's display for the tools it starts.
    void onScreen(const std::function<void()> &action) const;

    ProgramFolder folder;
    std::unique_ptr<RunningProgram> program;
    quint64 window = 0;

private:
    QString m_display;
    QString m_runtimeDir;
};

// Writes a text clip pair of group g, slot s: the data file holds the text
// (padded to dataBytes), the description names it. Each file is written
// beside and renamed into the library folder, data first.
bool writeClipPair(const QString &library, int group, int slot, const QString &text, int dataBytes = 0);

// Slot -> name of the clip pairs of a group whose two files are both there.
QMap<int, QString> pairsInFolder(const QString &library, int group);

// Files of a folder whose name holds the text.
QStringList filesNamed(const QString &folder, const QString &part);

} // namespace e2e

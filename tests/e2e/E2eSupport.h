#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Helpers for end-to-end tests: a temporary program folder holding a copy of
// the real executable, and the X tools that look at the desktop.
namespace e2e {

// A fresh program folder with the executable copied in.
class ProgramFolder
{
public:
    ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    QString executable() const { return file(QStringLiteral("rovan-clipboard")); }

private:
    QTemporaryDir m_dir;
};

// The real program started from a program folder, stopped when destroyed.
class RunningProgram
{
public:
    explicit RunningProgram(const ProgramFolder &folder, const QStringList &arguments = {});
    ~RunningProgram();
    // Waits (bounded) for the main window and the end of start-up; 0 when no window came.
    quint64 waitForWindow();
    QProcess &process() { return m_process; }
    void stop();

    // The program reports what its main loop decides, one line each
    // ("target <window>", "seen <owner> <time>", "captured <slot>",
    // "paste typed", ...). A mark is a position in that report.
    int mark();
    // Waits (bounded) for a line starting with the prefix after the mark;
    // returns the line, or an empty string after the bound.
    QString waitForLine(const QString &prefix, int since, int timeoutMs = 8000);
    // Every line reported so far.
    QStringList lines();

private:
    void readLines();
    QProcess m_process;
    QStringList m_lines;
    QByteArray m_partial;
};

// The main window's caption starts with the title and ten blanks.
inline const char *const kMainTitlePattern = "^ Rovan Clipboard {10}";

// Puts data on the clipboard with xclip as the owning application.
void copyWithXclip(const QByteArray &target, const QByteArray &data);

// Our test owner (clipowner) offering the targets, or never answering.
class ClipboardOwner
{
public:
    // targets: name -> data. Returns once the owner holds the selection.
    // Requests for a muted target are never answered.
    explicit ClipboardOwner(const QList<QPair<QByteArray, QByteArray>> &targets, bool silent = false,
                            const QList<QByteArray> &muted = {}, const QStringList &extra = {});
    ~ClipboardOwner();
    // How many requests it has had so far.
    int requests();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
};

// The paste target application (a rich text field and a line field) and
// what it reports after every change.
class PasteTarget
{
public:
    explicit PasteTarget(const ProgramFolder &folder, const QString &initialText = {});
    ~PasteTarget() { close(); }
    void close();
    // A value the target reported ("field1", "field2", ...).
    QString value(const QString &key) const;
    quint64 window = 0;

private:
    QString m_state;
    QProcess m_process;
};

// A value in the state file the paste target writes.
QString targetState(const QString &stateFile, const QString &key);

// Starts the paste target and makes it the active window, and waits until the
// program has recorded it as the window the user works in; null when that
// did not happen within the bound.
std::unique_ptr<PasteTarget> startRecordedTarget(RunningProgram &program, const ProgramFolder &folder);

// Makes the window the active one; false when it did not become active.
bool activate(quint64 window);

// Clicks with the left button at a point of a window (in its pixels).
void clickAt(quint64 window, int x, int y);

// Presses a button over one point of the program's window and moves away in
// small steps, as a hand does; once the program says the drag has begun,
// moves on to the other point and lets go there. whileHeld runs once the
// drag has begun, with the button still down. True when the drag began.
bool dragWithMouse(RunningProgram &program, quint64 window, QPoint from, QPoint to, int button,
                   const std::function<void()> &whileHeld = {});

// Runs the program folder's executable once more with the arguments, as a
// second start does, and returns its exit status; -1 when it did not end
// within the bound.
int runSecondStart(const ProgramFolder &folder, const QStringList &arguments, int timeoutMs = 5000);

// Runs a command to its end (bounded) and returns what it printed.
QString run(const QString &program, const QStringList &arguments, int timeoutMs = 5000);

// Visible windows whose title matches the pattern (xdotool regex), optionally of one process.
QList<quint64> findWindows(const QString &titlePattern, qint64 pid = 0);
QString windowTitle(quint64 window);
quint64 activeWindow();
bool isMinimized(quint64 window);

// Waits until the condition holds, processing events; false after the bound.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);

// True when the tests run with an X display.
bool haveDisplay();

} // namespace e2e

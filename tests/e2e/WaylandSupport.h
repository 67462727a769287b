#pragma once

#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// What the end-to-end tests and the benchmarks need on a headless sway
// (scripts/with-sway): its windows, a pointer, the clipboard tools, and the
// paste target as a native Wayland window.
namespace e2e {

// A window sway shows: its application id, whether it has the keyboard, is
// on screen, and where its content is.
struct SwayWindow {
    QString appId;
    bool focused = false;
    bool visible = false;
    QRect content;
};

QList<SwayWindow> swayWindows();
// The application id of the window with the keyboard; empty when none has it.
QString focusedAppId();
// Where the first window of the application shows its content once the
// compositor has settled it: on screen, and the same in every read for
// longer than sway waits for a window to answer a new layout. Sway reports a
// new window's place before it applies it (a floating window moves down by
// its title bar then), so a click aimed at an earlier read lands elsewhere.
// A window is in sway's tree only once it has drawn a frame. Empty after the
// bound.
std::optional<QRect> settledWindowContent(const QString &appId, int timeoutMs = 15000);

// The virtual pointer of the compositor (a headless one has no other),
// moved and clicked as a hand does, through the waylandpointer tool.
class VirtualPointer
{
public:
    ~VirtualPointer();
    // Starts the tool; true once the seat has the pointer.
    bool start(const QString &toolExecutable);
    bool moveTo(QPoint at);
    bool moveBy(QPoint step) { return moveTo(m_at + step); }
    bool press();
    bool release();
    bool click(QPoint at) { return moveTo(at) && press() && release(); }

private:
    bool command(const QString &line);
    bool answered(const QByteArray &answer);

    QProcess m_process;
    QSize m_layout;
    QPoint m_at;
};

// Sets the clipboard (or the primary selection) with wl-copy; false when it
// did not end in time.
bool copyWithWlCopy(const QByteArray &text, bool primary = false);

// The paste target (pastetarget) as a native Wayland window.
class WaylandTarget
{
public:
    explicit WaylandTarget(const QStringList &extraArguments = {});
    ~WaylandTarget();
    QString value(const QString &key) const;
    QString stateFile() const { return m_dir.filePath(QStringLiteral("state")); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace e2e

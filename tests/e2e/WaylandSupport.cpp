/*
 * Reads sway's windows and outputs through swaymsg's JSON, drives the pointer tool over its stdin
 * and stdout with one command line and one answer line each, sets the clipboard with wl-copy, and
 * runs the paste target under Qt's Wayland platform. VirtualPointer needs start before any move,
 * because start measures the layout size that every move command carries. settledWindowContent
 * polls swayWindows until one rectangle has held still.
 */
#include "WaylandSupport.h"

#include "E2eSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace e2e {

namespace {

// Walks the tree depth first, tiled children before floating ones, and counts only nodes with a
// non-null app_id as windows. The content is window_rect shifted by the node's rect: a rect at
// (100,50) with window_rect (0,30,400x300) gives content (100,80,400x300).
void collectWindows(const QJsonObject &node, QList<SwayWindow> &windows)
{
    if (node.contains(QLatin1String("app_id")) && !node.value(QLatin1String("app_id")).isNull()) {
        const QJsonObject rect = node.value(QLatin1String("rect")).toObject();
        const QJsonObject inner = node.value(QLatin1String("window_rect")).toObject();
        windows.append({node.value(QLatin1String("app_id")).toString(), node.value(QLatin1String("focused")).toBool(),
                        node.value(QLatin1String("visible")).toBool(),
                        QRect(rect.value(QLatin1String("x")).toInt() + inner.value(QLatin1String("x")).toInt(),
                              rect.value(QLatin1String("y")).toInt() + inner.value(QLatin1String("y")).toInt(),
                              inner.value(QLatin1String("width")).toInt(), inner.value(QLatin1String("height")).toInt())});
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), windows);
    }
}

// The layout's size, for the pointer's absolute positions.
QSize layoutSize()
{
    // Uniting a null QRect with a rectangle yields that rectangle, so this ends as the bounding
    // box of all outputs, or empty when swaymsg returns none.
    QRect layout;
    const QJsonArray outputs =
        QJsonDocument::fromJson(run(QStringLiteral("swaymsg"), {"-t", "get_outputs"}).toUtf8()).array();
    for (const QJsonValue &output : outputs) {
        const QJsonObject rect = output.toObject().value(QLatin1String("rect")).toObject();
        layout |= QRect(rect.value(QLatin1String("x")).toInt(), rect.value(QLatin1String("y")).toInt(),
                        rect.value(QLatin1String("width")).toInt(), rect.value(QLatin1String("height")).toInt());
    }
    return layout.size();
}

} // namespace

QList<SwayWindow> swayWindows()
{
    QList<SwayWindow> windows;
    collectWindows(QJsonDocument::fromJson(run(QStringLiteral("swaymsg"), {"-t", "get_tree"}).toUtf8()).object(),
                   windows);
    return windows;
}

QString focusedAppId()
{
    for (const SwayWindow &window : swayWindows()) {
        if (window.focused)
            return window.appId;
    }
    return {};
}

std::optional<QRect> settledWindowContent(const QString &appId, int timeoutMs)
{
    // Sway applies a new layout once every window in it has answered, or
    // after 200 ms; the window's place is read until it has held for longer.
    constexpr int kSettleMs = 500;
    std::optional<QRect> held;
    QElapsedTimer heldFor;
    const bool settled = waitUntil(
        [&] {
            std::optional<QRect> now;
            for (const SwayWindow &window : swayWindows()) {
                if (window.appId == appId) {
                    if (window.visible && !window.content.isEmpty())
                        now = window.content;
                    break;
                }
            }
            // A missing, hidden or empty window resets the hold as well, so only a visible
            // rectangle seen unchanged for kSettleMs ends the wait.
            if (!now || now != held) {
                held = now;
                heldFor.start();
                return false;
            }
            return heldFor.elapsed() >= kSettleMs;
        },
        timeoutMs);
    return settled ? held : std::nullopt;
}

VirtualPointer::~VirtualPointer()
{
    // The tool first gets end of input; it is killed if it has not exited within 3 s.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
}

bool VirtualPointer::start(const QString &toolExecutable)
{
    m_process.start(toolExecutable, {});
    // Read after the tool starts; start fails if the tool's first line is not "ready" or no output
    // was found.
    m_layout = layoutSize();
    return answered("ready") && !m_layout.isEmpty();
}

bool VirtualPointer::moveTo(QPoint at)
{
    // Kept even when the command fails, so moveBy steps from the aimed point. A move to (10,20) on
    // a 1920x1080 layout sends "move 10 20 1920 1080".
    m_at = at;
    return command(
        QStringLiteral("move %1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(m_layout.width()).arg(m_layout.height()));
}

bool VirtualPointer::press()
{
    return command(QStringLiteral("press"));
}

bool VirtualPointer::release()
{
    return command(QStringLiteral("release"));
}

bool VirtualPointer::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    return answered("ok");
}

bool VirtualPointer::answered(const QByteArray &answer)
{
    // Each wait for more output is bounded by 5 s, so a line arriving in pieces can take longer in
    // total. The answer is compared without its newline.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(5000))
            return false;
    }
    return m_process.readLine().trimmed() == answer;
}

bool copyWithWlCopy(const QByteArray &text, bool primary)
{
    QProcess copy;
    copy.start(QStringLiteral("wl-copy"), primary ? QStringList{QStringLiteral("--primary")} : QStringList());
    copy.write(text);
    copy.closeWriteChannel();
    // wl-copy serves the text from a process of its own and returns.
    return copy.waitForFinished(5000) && copy.exitCode() == 0;
}

WaylandTarget::WaylandTarget(const QStringList &extraArguments)
{
    m_process.setProgram(QStringLiteral(PASTETARGET_EXECUTABLE));
    // The target takes the window title first and the state file path second, then any extra
    // arguments.
    m_process.setArguments(QStringList{QStringLiteral("wayland target"), stateFile()} + extraArguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    m_process.setProcessEnvironment(environment);
    m_process.start();
}

WaylandTarget::~WaylandTarget()
{
    // Asked to end first; killed if it is still running after 3 s.
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
}

QString WaylandTarget::value(const QString &key) const
{
    return targetState(stateFile(), key);
}

} // namespace e2e

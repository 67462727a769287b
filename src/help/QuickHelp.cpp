/*
 * Drives quick help for registered windows from one application-wide event filter. A Show event of
 * a registered top-level window runs that window's reset. A mouse move with no button and no
 * Shift, Ctrl or Alt held walks from the widget under the pointer up to its window to find a help
 * key. The window's routine is then asked for that key, and its answer fills the window's help
 * labels and is announced through shown.
 */
#include "QuickHelp.h"

#include "mainwindow/NamedControl.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace rovan {

QuickHelp::QuickHelp(QObject *parent) : QObject(parent)
{
    // Installed on qApp so moves over every widget arrive here; the destructor removes it before
    // m_windows is destroyed.
    qApp->installEventFilter(this);
}

QuickHelp::~QuickHelp()
{
    qApp->removeEventFilter(this);
}

void QuickHelp::addWindow(const QString &windowName, HelpWindow kind, Routine routine,
                          std::function<void()> reset)
{
    // Registering a name a second time replaces its earlier routine and reset.
    m_windows.insert(windowName, {kind, std::move(routine), std::move(reset)});
}

void QuickHelp::display(QWidget *window, const HelpText &help)
{
    // The labels' names say what they are ("Help title"); what they show is
    // their description, so a screen reader hears it and each change.
    if (auto *title = window->findChild<QLabel *>(QStringLiteral("HelpLabel(0)")))
        showDescribedText(title, help.title);
    auto *text = window->findChild<QLabel *>(QStringLiteral("HelpLabel(1)"));
    if (!text)
        text = window->findChild<QLabel *>(QStringLiteral("HelpLabel"));
    if (text)
        showDescribedText(text, help.text);
}

std::pair<QString, int> helpKeyOf(QWidget *control, HelpWindow kind)
{
    const QWidget *window = control->window();
    for (QWidget *widget = control; widget; widget = widget->parentWidget()) {
        QString key = widget->property("helpKey").toString();
        if (key.isEmpty())
            key = controlHelpKey(kind, widget->objectName());
        if (!key.isEmpty()) {
            // A "slot" property wins over "index"; with neither, toInt on the invalid variant
            // gives 0.
            QVariant index = widget->property("slot");
            if (!index.isValid())
                index = widget->property("index");
            return {key, index.toInt()};
        }
        // Stops at the control's own window, so a dialog's controls never pick up the names of a
        // parent window's widgets.
        if (widget == window)
            break;
    }
    return {};
}

bool QuickHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget->isWindow()) {
            if (const auto found = m_windows.constFind(widget->objectName()); found != m_windows.constEnd())
                found->reset();
        }
    } else if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // A move at the same time and global position as the last one is treated as the same event
        // passed on to a parent.
        const bool repeated =
            move->timestamp() == m_lastMoveTime && move->globalPosition() == m_lastMovePosition;
        m_lastMoveTime = move->timestamp();
        m_lastMovePosition = move->globalPosition();
        // A move with a button held belongs to a drag or a press; a held
        // Shift, Ctrl or Alt keeps the help still.
        if (!repeated && move->buttons() == Qt::NoButton &&
            !(move->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
            pointerMoved(static_cast<QWidget *>(watched));
    }
    // Events are always passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

void QuickHelp::pointerMoved(QWidget *widget)
{
    QWidget *window = widget->window();
    const auto found = m_windows.constFind(window->objectName());
    if (found == m_windows.constEnd())
        return;
    const auto [key, index] = helpKeyOf(widget, found->kind);
    if (key.isEmpty())
        return;
    // When the routine answers none, the labels stay as they are and nothing is emitted.
    if (const std::optional<HelpText> help = found->routine(key, index)) {
        display(window, *help);
        emit shown(window->objectName(), key, index);
    }
}

} // namespace rovan

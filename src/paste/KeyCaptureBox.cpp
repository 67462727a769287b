/*
 * Turns key events in a focusable box into keyDown and keyUp signals, with input methods switched
 * off so that keys arrive as key events.
 */
#include "KeyCaptureBox.h"

#include <QKeyEvent>

namespace rovan {

KeyCaptureBox::KeyCaptureBox(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Keystroke recorder"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool KeyCaptureBox::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QWidget::event(event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Left ignored and unhandled, so Escape goes on to the window.
    if (key->key() == Qt::Key_Escape) {
        event->ignore();
        return false;
    }
    // Taking the override keeps the window's shortcuts from the key.
    event->accept();
    // The override only claims the key, and the press itself still arrives as a KeyPress, so
    // signalling here would report it twice.
    if (type == QEvent::ShortcutOverride || key->isAutoRepeat())
        return true;
    if (type == QEvent::KeyPress)
        emit keyDown(key->key(), key->text(), key->modifiers());
    else
        emit keyUp(key->key(), key->modifiers());
    return true;
}

} // namespace rovan

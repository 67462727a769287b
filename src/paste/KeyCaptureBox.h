#pragma once

#include <QWidget>

namespace rovan {

// A box that takes every key typed into it as data, Tab and Enter included:
// they neither move the focus nor press the window's buttons. Escape is left
// to the window. Auto-repeats of a held key are not passed on, so one press
// is one key down and one key up.
class KeyCaptureBox : public QWidget
{
    Q_OBJECT
public:
    explicit KeyCaptureBox(QWidget *parent = nullptr);

signals:
    void keyDown(int key, const QString &text, Qt::KeyboardModifiers modifiers);
    void keyUp(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; }
};

} // namespace rovan

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>
#include <type_traits>

namespace rovan {

// How a control of a window is built. The object name is how code and tests
// find it; a screen reader never hears it. What the reader speaks is the
// spoken name, or the caption when the spoken name is empty (and then
// follows the caption as it changes). A control without a caption, or whose
// caption is a symbol, needs a spoken name.
struct ControlSpec {
    QString objectName = {};
    // In pixels of the parent; none when a layout places the control.
    std::optional<QRect> geometry = std::nullopt;
    // The text on a button, check box or label.
    QString caption = {};
    QString spoken = {};
};

// Names, places and captions a control that already exists (a window itself,
// or a control of a kind of its own).
template <typename Control>
Control *setUpControl(Control *control, const ControlSpec &spec)
{
    control->setObjectName(spec.objectName);
    if (!spec.spoken.isEmpty())
        control->setAccessibleName(spec.spoken);
    if (spec.geometry)
        control->setGeometry(*spec.geometry);
    // A label shows clip text, file and user names: text, never markup.
    if constexpr (std::is_base_of_v<QLabel, Control>)
        control->setTextFormat(Qt::PlainText);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_base_of_v<QLabel, Control>) {
        if (!spec.caption.isEmpty())
            control->setText(spec.caption);
    }
    return control;
}

// Builds a control on parent, named, placed and captioned.
template <typename Control = QWidget>
Control *addControl(QWidget *parent, const ControlSpec &spec)
{
    return setUpControl(new Control(parent), spec);
}

// Gives a control (a window, a panel) a background of its own colour.
inline void fillBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Shows a text on a label whose spoken name says what the label is for (a
// slot, a help line, a preview): the reader hears the name, and the text as
// its description.
inline void showDescribedText(QLabel *label, const QString &text)
{
    label->setText(text);
    if (label->accessibleDescription() != text) // each change is announced
        label->setAccessibleDescription(text);
}

} // namespace rovan

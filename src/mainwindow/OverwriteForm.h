#pragma once

#include <QDialog>

namespace rovan {

class AttentionSound;

// The red question that comes before a clipboard clip replaces the content
// of a filled slot.
class OverwriteForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr auto kQuestion = "Do you want to overwrite the existing clip ?";

    explicit OverwriteForm(QWidget *parent = nullptr);

    // Plays the attention sound and asks, centred on the screen; true for "Yes".
    static bool ask(QWidget *parent, AttentionSound &sound);
};

} // namespace rovan

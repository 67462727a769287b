#pragma once

#include <QWidget>

namespace rovan {

// The chooser's mark beside the entry that a typed number points at: an
// arrow pointing left at the name. Clicks pass through it.
class PointerMark : public QWidget
{
    Q_OBJECT
public:
    explicit PointerMark(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace rovan

#pragma once

#include <QFrame>

class QLineEdit;
class QPushButton;

namespace rovan {

// The search box "FinderFrame": the text to find, and "Cancel". It shares its
// place with the quick-help panel and is parked below the window while hidden.
class FinderFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kLeft = 8256;
    static constexpr int kTop = 30;
    static constexpr int kWidth = 3650;
    static constexpr int kHeight = 1560;

    explicit FinderFrame(QWidget *parent);

    bool isShown() const;
    // Brings the box into its place, or parks it below the window.
    void setShown(bool shown);
    QLineEdit *text() const { return m_text; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // The text was edited or clicked into: the next search starts from the beginning.
    void restartRequested();
    void cancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace rovan

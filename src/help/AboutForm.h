#pragma once

#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

namespace rovan {

// The About window: the program's title, its version and the link to the
// page with newer versions.
class AboutForm : public QDialog
{
    Q_OBJECT
public:
    AboutForm(const QIcon &icon, QWidget *parent = nullptr);

    QLabel *upgradesLink() const { return m_link; }
    QPushButton *closeButton() const { return m_close; }

signals:
    // "Upgrades Link": the upgrades page is wanted (the window then closes).
    void upgradesRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_link = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace rovan

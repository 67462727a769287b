#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

namespace rovan {

// The main window's quick-help panel, and the large "Minimize" button that
// takes its place while quick help is off. A click on either minimizes the
// window.
class QuickHelpPanel : public QObject
{
    Q_OBJECT
public:
    explicit QuickHelpPanel(QWidget *window);

    void showHelp(bool on);
    bool helpShown() const;
    // The button's face in coloured columns, or the button colour.
    void setColoured(bool coloured);

    QWidget *helpFrame() const { return m_frame; }
    QLabel *title() const { return m_title; }
    QLabel *text() const { return m_text; }
    QPushButton *minimizeButton() const { return m_minimize; }

signals:
    void minimizeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_frame;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_minimize;
};

} // namespace rovan

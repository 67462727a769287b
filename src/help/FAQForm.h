#pragma once

#include <QWidget>

class QLabel;

namespace rovan {

// The FAQ window: questions on the left that answer themselves in the help
// area on the right as the pointer moves over them, and a link to the
// manual. Not modal: it may stay open beside the main window.
class FAQForm : public QWidget
{
    Q_OBJECT
public:
    explicit FAQForm(QWidget *parent = nullptr);

    QLabel *question(int number) const;
    QLabel *manualLink() const { return m_link; }

signals:
    // "Click here": the manual's first page is wanted (the window then closes).
    void manualRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildQuestions();
    QWidget *buildHelpArea();

    QLabel *m_link = nullptr;
};

} // namespace rovan

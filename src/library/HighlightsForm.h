#pragma once

#include "store/Catalogue.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace rovan {

// The small window that edits a library or group name and its highlight:
// bold, italic and one of 15 background colours. OK (or Enter anywhere)
// takes the edit; any other way of closing cancels it.
class HighlightsForm : public QDialog
{
    Q_OBJECT
public:
    HighlightsForm(const QString &name, const HighlightRecord &record, QWidget *parent = nullptr);

    // The window's fixed size, without its frame.
    static QSize formSize();
    // Its size with a frame like that of window, for callers that place it
    // (a frame's size is known only once the window shows).
    static QSize frameSizeLike(const QWidget *window);

    // Shows the editor modally with its top-left corner at topLeft. On OK the
    // name and record take the edit (bold and italic as 1 or 0) and true is
    // returned; otherwise both stay as they were.
    static bool edit(QWidget *parent, const QPoint &topLeft, QString &name, HighlightRecord &record);

    QString name() const { return m_name; }
    HighlightRecord record() const { return m_record; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeEdit();

    QString m_name;
    HighlightRecord m_record;
    QLineEdit *m_text;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QButtonGroup *m_colours;
    QWidget *m_focusHolder;
};

} // namespace rovan

#pragma once

#include "ContentDetection.h"

#include <QWidget>

class QFrame;
class QLabel;

namespace rovan {

// The viewer over the control panel's place: the label "Label1" with the
// previewed clip's text and, over it, the picture box "Picture1" holding
// "Image1" for a thumbnail.
class ClipViewer : public QWidget
{
    Q_OBJECT
public:
    // Place and size in the main window, in twips.
    static constexpr int kLeftTwips = 8256;
    static constexpr int kTopTwips = 1656;
    static constexpr int kWidthTwips = 3648;
    static constexpr int kHeightTwips = 3684;
    // A web address wider than the label less this margin is wrapped.
    static constexpr int kWrapMarginTwips = 60;

    // The viewer at its place in the main window, showing nothing.
    explicit ClipViewer(QWidget *window);

    // Shows the preview of a description file: its thumbnail, or its text
    // with the action button the text gets (None for a picture). A web
    // address is remembered as the current web address and wrapped when it
    // is wider than the label in the main window's font.
    ViewerAction showDescription(const QString &descriptionPath, bool hideStripButtons);
    // The same for a text already read.
    ViewerAction showPreviewText(const QString &text, bool hideStripButtons);
    // Shows a JPEG thumbnail fitted into the picture box. A thumbnail that
    // does not decode shows the "missing or corrupt" text instead; false then.
    bool showPicture(const QByteArray &jpeg);
    // Picture hidden, text as given.
    void showText(const QString &text);
    // Picture hidden, text empty: the viewer of an empty slot.
    void clear();
    // The preview text in bold or regular, as the slot names are.
    void setBold(bool bold);

    // The viewer text: what the Email, Run, Open and Dial actions read.
    QString text() const;
    // The last text detected as a web address, untouched: what Go to opens.
    QString currentWebAddress() const { return m_webAddress; }

    QLabel *label() const { return m_label; }
    QFrame *pictureBox() const { return m_pictureBox; }
    QLabel *image() const { return m_image; }

signals:
    // The pointer moved over the viewer with neither Shift, Ctrl nor Alt held.
    void pointerMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool widerThanLabel(const QString &text) const;

    QLabel *m_label = nullptr;
    QFrame *m_pictureBox = nullptr;
    QLabel *m_image = nullptr;
    QString m_webAddress;
};

} // namespace rovan

/*
 * Builds the fixed-size About dialog and wires up its two ways out. The constructor lays out every
 * control in twips through addControl and twipsRect, sizes the window with px and paints a flat
 * background. The link label uses this dialog as its event filter, so a left click on it emits
 * upgradesRequested and then accepts, just as the Close button accepts. Esc reaches QDialog and
 * rejects, while F1 is swallowed.
 */
#include "AboutForm.h"

#include "ProgramVersion.h"
#include "capture/DateStamp.h"
#include "mainwindow/NamedControl.h"
#include "mainwindow/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace rovan {

namespace {

constexpr QRgb kBackground = 0xFFC0FFC0; // &H00C0FFC0
constexpr QRgb kLinkColour = 0xFF0000FF; // &H00FF0000
constexpr int kWidthTwips = 3468;
constexpr int kHeightTwips = 3072;
constexpr int kIconTwips = 480;

QLabel *centredLabel(QWidget *parent, const ControlSpec &design, double points, bool bold)
{
    auto *label = addControl<QLabel>(parent, design);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutForm::AboutForm(const QIcon &icon, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setUpControl(this, {.objectName = "AboutForm", .spoken = "About"});
    // The label shows the title trimmed, while the window's title bar gets it untrimmed.
    const QString title = QString::fromLatin1(kProgramTitle).trimmed();
    setWindowTitle(QLatin1String(kProgramTitle));
    setFixedSize(px(kWidthTwips), px(kHeightTwips));
    fillBackground(this, QColor(kBackground));
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    // The two icons mirror each other. With a width of 3468 and an icon of 480, the second left
    // edge is 3468 - 60 - 480 = 2928, which leaves 60 twips to the right edge, as the first icon
    // leaves 60 on the left.
    for (const int left : {60, kWidthTwips - 60 - kIconTwips}) {
        auto *picture = addControl<QLabel>(this, {.objectName = "Image1",
                                                  .geometry = twipsRect(left, 60, kIconTwips, kIconTwips),
                                                  .spoken = "Program icon"});
        picture->setPixmap(icon.pixmap(px(kIconTwips), px(kIconTwips)));
    }
    centredLabel(this,
                 {.objectName = "TitleLabel",
                  .geometry = twipsRect(600, 120, kWidthTwips - 1200, 700),
                  .caption = title},
                 12, true);
    centredLabel(this,
                 {.objectName = "VersionLabel",
                  .geometry = twipsRect(120, 900, kWidthTwips - 240, 300),
                  .caption = QStringLiteral("Version %1").arg(QLatin1String(kProgramVersion))},
                 7.8, true);
    centredLabel(this,
                 {.objectName = "UpgradesLabel",
                  .geometry = twipsRect(120, 1260, kWidthTwips - 240, 700),
                  .caption = "Upgrades are free. Click the link below to check you have the latest version."},
                 8, false);
    m_link = centredLabel(this,
                          {.objectName = "UpgradesLink",
                           .geometry = twipsRect(120, 2000, kWidthTwips - 240, 300),
                           .caption = "Upgrades Link"},
                          8, false);
    QPalette blue = m_link->palette();
    blue.setColor(QPalette::WindowText, QColor(kLinkColour));
    m_link->setPalette(blue);
    m_link->setCursor(Qt::PointingHandCursor);
    // Filtering here lets the dialog itself react to a click on a plain QLabel.
    m_link->installEventFilter(this);

    m_close = addControl<QPushButton>(this, {.objectName = "CloseBtn",
                                             .geometry = twipsRect((kWidthTwips - 1200) / 2, 2460, 1200, 375),
                                             .caption = "Close"});
    m_close->setCursor(Qt::PointingHandCursor);
    // A focused QDialog push button otherwise becomes the default, so Enter would close the window
    // through it.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// Returning without passing F1 on leaves the event accepted, so it goes no further, neither to
// QDialog nor to the parent window. Every other key, Esc included, gets QDialog's handling, which
// rejects on Esc.
void AboutForm::keyPressEvent(QKeyEvent *event)
{
    // F1 asks for nothing here; Esc closes.
    if (event->key() == Qt::Key_F1)
        return;
    QDialog::keyPressEvent(event);
}

bool AboutForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The signal goes out before accept ends the dialog, while the window is still shown.
        emit upgradesRequested();
        accept();
        // True consumes the release, so the label itself sees nothing of the click.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace rovan

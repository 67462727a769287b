/*
 * Unit tests for the clip viewer, the action buttons and their placement, and the phone dialling
 * form, run as Qt Test slots. Before each slot, init() builds a fresh 796 x 542 window with an
 * 8-point font and a ClipViewer child. Description files are written into one temporary directory
 * that lasts for the whole run. Helpers build in-memory JPEGs, damage their frame headers and send
 * pointer moves. The phone form runs against fake serial ports and a fake attention sound.
 */
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "viewer/ActionButtonPlacement.h"
#include "viewer/ActionButtons.h"
#include "viewer/ClipViewer.h"
#include "viewer/PhoneForm.h"
#include "platform/fake/FakePlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Lets ViewerAction travel inside a QVariant, which the released spy needs when its argument is
// read back with value<ViewerAction>().
Q_DECLARE_METATYPE(rovan::ViewerAction)

namespace {

// Encodes a solid-colour picture of the given size as JPEG bytes in memory, for use as a thumbnail
// head.
QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A JPEG whose frame header claims another size than its data holds.
QByteArray withClaimedSize(QByteArray bytes, quint16 width, quint16 height)
{
    // Finds the first baseline frame marker. After it come a two-byte length and a one-byte
    // precision, so offsets 5 to 8 hold height then width, big-endian; 60000 is written as 0xEA
    // then 0x60.
    const qsizetype frame = bytes.indexOf(QByteArrayLiteral("\xFF\xC0"));
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// Builds a buttonless move at local point (5, 5) with the given modifiers and delivers it straight
// to the widget, so the window need not be shown.
void moveOver(QWidget *widget, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestClipViewer : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Owns the window and, through Qt parenting, the viewer; the reset in init() deletes the
    // previous test's pair.
    std::unique_ptr<QWidget> m_window;
    // Points at the window's child, so it is valid only while m_window lives.
    ClipViewer *m_viewer = nullptr;

    // Always writes the same file, Clip0.tmb, so each call replaces the previous content; the run
    // aborts if the write fails.
    QString writeDescription(const QByteArray &head, const char *name = kGraphicClipName)
    {
        const QString path = m_dir.filePath(QStringLiteral("Clip0.tmb"));
        if (!replaceFileContent(path, description(head, QLatin1String(name))))
            qFatal("cannot write the description");
        return path;
    }

private slots:
    // Damaged thumbnails are the point of some tests: the decoder's
    // complaints about them are expected.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false")); }

    // Runs before every test slot, so each slot starts from a fresh viewer with no picture shown.
    void init()
    {
        // The main window's size and font.
        m_window = std::make_unique<QWidget>();
        m_window->resize(796, 542);
        QFont small = m_window->font();
        small.setPointSize(8);
        m_window->setFont(small);
        m_viewer = new ClipViewer(m_window.get());
    }

    void controls()
    {
        // At 15 twips per pixel, 8256 / 15 = 550.4 becomes 550 and 3648 / 15 = 243.2 becomes 243.
        QCOMPARE(m_viewer->geometry(), QRect(550, 110, 243, 246)); // 8256, 1656, 3648 x 3684 twips
        QCOMPARE(m_viewer->label()->geometry(), QRect(QPoint(0, 0), m_viewer->size()));
        QCOMPARE(m_viewer->pictureBox()->geometry(), QRect(QPoint(0, 0), m_viewer->size()));
        QCOMPARE(m_viewer->image()->parentWidget(), m_viewer->pictureBox());
        QVERIFY(m_viewer->label()->wordWrap());
        QCOMPARE(m_viewer->label()->textFormat(), Qt::PlainText); // a clip's text is never markup
        QCOMPARE(m_viewer->label()->palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(m_viewer->label()->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(m_viewer->label()->frameShape(), QFrame::Box);
        QVERIFY(m_viewer->pictureBox()->isHidden());
        // Each control is looked up by object name and must carry the name a screen reader speaks.
        const std::pair<const char *, const char *> spoken[] = {
            {"Label1", "Clip preview"}, {"Picture1", "Picture box"}, {"Image1", "Clip picture"}};
        for (const auto &[name, heard] : spoken) {
            auto *control = m_viewer->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(control, name);
            QCOMPARE(control->accessibleName(), QLatin1String(heard));
        }
    }

    void webAddressWrapping()
    {
        // The label's width less 60 twips (4 pixels) in the main window's font.
        const int room = m_viewer->label()->width() - 4;
        const QFontMetrics metrics(m_window->font());
        QString fits = QStringLiteral("www.");
        while (metrics.horizontalAdvance(fits + QLatin1Char('x')) <= room)
            fits += QLatin1Char('x');
        const QString tooWide = fits + QLatin1Char('x');

        QCOMPARE(m_viewer->showPreviewText(fits, false), ViewerAction::GoTo);
        QCOMPARE(m_viewer->text(), fits);
        QCOMPARE(m_viewer->currentWebAddress(), fits);

        // Only the displayed text gets break points; the stored address keeps the exact string.
        QCOMPARE(m_viewer->showPreviewText(tooWide, false), ViewerAction::GoTo);
        QCOMPARE(m_viewer->text(), wrappable(tooWide));
        QCOMPARE(m_viewer->currentWebAddress(), tooWide);

        // Other texts leave the address and are never wrapped.
        const QString longText = QString(200, QLatin1Char('y'));
        // A non-address gives Strip and leaves the last address, tooWide, in place.
        QCOMPARE(m_viewer->showPreviewText(longText, false), ViewerAction::Strip);
        QCOMPARE(m_viewer->text(), longText);
        QCOMPARE(m_viewer->currentWebAddress(), tooWide);
    }

    void pictureFit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        // The box's inside is 241 x 244 pixels, one pixel in from its border.
        QTest::newRow("wide, shrunk to the width") << QSize(600, 100) << QRect(1, 103, 241, 40);
        // The width is 100 * 244 / 600 = 40.67, kept as 41, and x = 1 + (241 - 41) / 2 = 101.
        QTest::newRow("tall, shrunk to the height") << QSize(100, 600) << QRect(101, 1, 41, 244);
        // x = 1 + (241 - 20) / 2 = 111 and y = 1 + (244 - 10) / 2 = 118.
        QTest::newRow("small, never enlarged, centred") << QSize(20, 10) << QRect(111, 118, 20, 10);
        QTest::newRow("exactly the inside") << QSize(241, 244) << QRect(1, 1, 241, 244);
    }
    void pictureFit()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        // Puts text up first, so the test can check that showing a picture clears it.
        m_viewer->showText(QStringLiteral("before"));
        QCOMPARE(m_viewer->showDescription(writeDescription(jpeg(picture)), false), ViewerAction::None);
        QVERIFY(!m_viewer->pictureBox()->isHidden());
        QCOMPARE(m_viewer->image()->geometry(), shown);
        // Scaled as it is painted, never beyond the picture's own size.
        QVERIFY(m_viewer->image()->hasScaledContents());
        // The pixmap keeps the picture's full size; only the widget's geometry shrinks it.
        QCOMPARE(m_viewer->image()->pixmap().size(), picture);
        QVERIFY(m_viewer->text().isEmpty());

        // The next text hides the picture again.
        QCOMPARE(m_viewer->showDescription(writeDescription("Hello", "Hello"), false), ViewerAction::Strip);
        QVERIFY(m_viewer->pictureBox()->isHidden());
        QCOMPARE(m_viewer->text(), QStringLiteral("Hello"));
    }

    void damagedThumbnails_data()
    {
        QTest::addColumn<QByteArray>("head");
        const QByteArray good = jpeg(QSize(16, 16));
        // The rows cover a header followed by junk, a stream cut off after the marker and its two
        // length bytes, and a frame claiming a huge or a zero size.
        QTest::newRow("garbage after the marker") << QByteArray("\xFF\xD8\xFF\xE0") + QByteArray(500, '\x13');
        QTest::newRow("cut after its header") << good.left(good.indexOf(QByteArrayLiteral("\xFF\xC0")) + 4);
        QTest::newRow("claims 60000 x 60000 pixels") << withClaimedSize(good, 60000, 60000);
        QTest::newRow("claims no size") << withClaimedSize(good, 0, 0);
    }
    // A damaged thumbnail shows a placeholder, or at most the box's worth of
    // picture; never a crash.
    void damagedThumbnails()
    {
        QFETCH(QByteArray, head);
        const ViewerAction action = m_viewer->showDescription(writeDescription(head), false);
        QCOMPARE(action, ViewerAction::None);
        // Either outcome passes: a hidden box with the missing-description text, or a picture no
        // larger than the box's inside.
        if (m_viewer->pictureBox()->isHidden()) {
            QCOMPARE(m_viewer->text(), QLatin1String(kMissingDescription));
        } else {
            const QSize inside = m_viewer->pictureBox()->contentsRect().size();
            QVERIFY(m_viewer->image()->pixmap().width() <= inside.width());
            QVERIFY(m_viewer->image()->pixmap().height() <= inside.height());
        }
    }

    void clearing()
    {
        m_viewer->showDescription(writeDescription(jpeg(QSize(30, 30))), false);
        m_viewer->clear();
        QVERIFY(m_viewer->pictureBox()->isHidden());
        QVERIFY(m_viewer->text().isEmpty());
        // A path with no file behind it gives Strip and the missing-description text.
        QCOMPARE(m_viewer->showDescription(m_dir.filePath(QStringLiteral("absent.tmb")), false),
                 ViewerAction::Strip);
        QCOMPARE(m_viewer->text(), QLatin1String(kMissingDescription));
    }

    void pointerMoves()
    {
        // A picture is shown so that the picture box and image are visible targets for the moves.
        m_viewer->showDescription(writeDescription(jpeg(QSize(30, 30))), false);
        QSignalSpy moved(m_viewer, &ClipViewer::pointerMoved);
        moveOver(m_viewer->label(), Qt::NoModifier);
        moveOver(m_viewer->pictureBox(), Qt::NoModifier);
        moveOver(m_viewer->image(), Qt::KeypadModifier);
        // Moves with no modifier, or only the keypad flag, count; the three moves give three
        // signals.
        QCOMPARE(moved.size(), 3);
        for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            moveOver(m_viewer->label(), held);
            moveOver(m_viewer->image(), held);
        }
        // Moves holding Shift, Control or Alt emit nothing, so the count stays at three.
        QCOMPARE(moved.size(), 3);
    }

    void buttonPlacement_data()
    {
        QTest::addColumn<QRect>("slot");
        QTest::addColumn<QRect>("button");
        // The numbers are in twips. The button's right edge sits 30 past the slot's, since 2022 +
        // 612 = 2604 + 30, and its top sits 30 below the slot's.
        QTest::newRow("clipboard column, top slot")
            << QRect(36, 432, 2568, 240) << QRect(2022, 462, 612, 240);
        QTest::newRow("group column, last slot")
            << QRect(5472 + 36, 432 + 29 * 252, 2568, 240) << QRect(7494, 7770, 612, 240);
        // The same rule with a slot narrower than the button puts the button's left edge at -182,
        // left of the slot.
        QTest::newRow("narrow slot") << QRect(100, 0, 300, 240) << QRect(-182, 30, 612, 240);
    }
    void buttonPlacement()
    {
        QFETCH(QRect, slot);
        QFETCH(QRect, button);
        QCOMPARE(actionButtonRect(slot), button);
    }

    void actionButtons()
    {
        // Every button is created hidden and parented to the window.
        ActionButtons buttons(m_window.get());
        const QList<QPair<ViewerAction, QString>> designs = {
            {ViewerAction::Dial, "Dial"}, {ViewerAction::GoTo, "Go to"}, {ViewerAction::Email, "Email"},
            {ViewerAction::Run, "Run"},   {ViewerAction::Open, "Open"},  {ViewerAction::Strip, "Strip"}};
        const QStringList names{"DialButton", "WebButton",  "EmailButton",
                                "RunButton",  "OpenButton", "StripButton"};
        for (int i = 0; i < designs.size(); ++i) {
            QPushButton *button = buttons.button(designs[i].first);
            QCOMPARE(button->parentWidget(), m_window.get());
            QCOMPARE(button->objectName(), names[i]);
            // The reader hears the caption, never the object name.
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name),
                     designs[i].second);
            QCOMPARE(button->text(), designs[i].second);
            QCOMPARE(button->size(), QSize(41, 16)); // 612 x 240 twips
            QVERIFY(button->isHidden());
        }
        // None has no button, so a null pointer is expected.
        QVERIFY(!buttons.button(ViewerAction::None));

        // A slot inside a column frame: placed by its rectangle in the window.
        auto *frame = new QFrame(m_window.get());
        frame->setGeometry(365, 0, 181, 540);
        auto *slot = new QLabel(frame);
        slot->setGeometry(2, 29, 171, 16);
        buttons.showOver(ViewerAction::Email, slot);
        QPushButton *email = buttons.button(ViewerAction::Email);
        QVERIFY(!email->isHidden());
        // The slot lies at (367, 29, 171, 16) in the window. Its right edge is 538, so the button
        // ends at 540 and starts at 499; its top is 2 pixels (30 twips) lower, at 31.
        QCOMPARE(email->geometry(), QRect(499, 31, 41, 16));

        buttons.showOver(ViewerAction::Dial, slot);
        // Showing one action hides the button shown before, and None hides them all.
        QVERIFY(email->isHidden() && !buttons.button(ViewerAction::Dial)->isHidden());
        buttons.showOver(ViewerAction::None, slot);
        for (const auto &design : designs)
            QVERIFY(buttons.button(design.first)->isHidden());

        QSignalSpy released(&buttons, &ActionButtons::released);
        buttons.showOver(ViewerAction::Run, slot);
        // The window is shown before the click so that the button can receive it.
        m_window->show();
        QTest::mouseClick(buttons.button(ViewerAction::Run), Qt::LeftButton);
        QCOMPARE(released.size(), 1);
        // The signal carries the action of the clicked button.
        QCOMPARE(released[0][0].value<ViewerAction>(), ViewerAction::Run);
        buttons.hideAll();
        QVERIFY(buttons.button(ViewerAction::Run)->isHidden());
    }

    // The dialling window over a modem a test plays: the status line, the
    // Continue Dialling button and its keys, the close timer and the hang-up.
    void phoneForm_data()
    {
        // Zero means the button is clicked; any other value is a key pressed on the form.
        QTest::addColumn<int>("continueKey"); // 0: the button clicked
        QTest::newRow("button") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void phoneForm()
    {
        QFETCH(int, continueKey);
        FakeSerialPorts ports;
        FakeAttentionSound sound;
        // Only port2 opens, so the form must step past port1 before it finds a line.
        ports.openable = QStringList{"port2"};
        PhoneForm form(ports, sound, 0);
        QCOMPARE(form.windowTitle(), QStringLiteral(" Rovan Clipboard"));
        QCOMPARE(form.size(), QSize(388, 55)); // 5820 x 828 twips
        auto *status = form.findChild<QLabel *>("Label1");
        auto *continueButton = form.findChild<QPushButton *>("ContBtn");
        QVERIFY(status && continueButton);
        QCOMPARE(continueButton->text(), QStringLiteral("Continue Dialling"));
        auto *closeTimer = form.findChild<QTimer *>("CloseTimer");
        QVERIFY(closeTimer);
        QCOMPARE(closeTimer->interval(), 15000);

        // The '?' splits the number: "0800" is dialled first, and "42" waits for Continue
        // Dialling.
        form.openAndDial(QStringLiteral("0800?42"));
        // Waits because the port search may finish after openAndDial returns.
        QTRY_COMPARE(ports.lines.size(), 1);
        QCOMPARE(ports.tried, (QStringList{"port1", "port2"}));
        QCOMPARE(status->text(), QStringLiteral("Dialing.....0800"));
        // Shown at once, usable once the modem has dialled.
        QVERIFY(continueButton->isVisible() && !continueButton->isEnabled());
        FakeSerialLine &line = *ports.lines.first();
        // The modem's OK is what enables the Continue Dialling button.
        line.reply("\r\nOK\r\n");
        // A reset, an attention command, then tone dialling of the first part; the trailing ';'
        // keeps the modem in command mode.
        QCOMPARE(line.sent, QByteArray("ATZ\rAT\r\nATDT0800;\r"));
        QVERIFY(continueButton->isEnabled());
        QVERIFY(!closeTimer->isActive());

        if (continueKey)
            QTest::keyClick(&form, Qt::Key(continueKey));
        else
            QTest::mouseClick(continueButton, Qt::LeftButton);
        // Continuing dials the rest, hides the button and starts the 15-second close timer.
        QCOMPARE(line.sent, QByteArray("ATZ\rAT\r\nATDT0800;\rATDT42;\r"));
        QCOMPARE(status->text(), QStringLiteral("Dialing.....42"));
        QVERIFY(!continueButton->isVisible());
        QVERIFY(closeTimer->isActive());
        // Without the button the keys do nothing more.
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(line.sent, QByteArray("ATZ\rAT\r\nATDT0800;\rATDT42;\r"));

        // Escape hides the form, hangs up with ATH and closes the line.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QVERIFY(line.closed);
        QVERIFY(line.sent.endsWith("ATDT42;\rATH\r"));
        // A call that finds a modem plays no sound.
        QCOMPARE(sound.plays, 0);
    }

    void phoneFormWithoutAModem()
    {
        FakeSerialPorts ports;
        FakeAttentionSound sound;
        // With no openable port, only port5 is tried, and the failure is reported in a modal
        // message box.
        PhoneForm form(ports, sound, 5);
        QString told;
        // The message box is modal: it is read and closed from a timer.
        QTimer closer;
        // Every 20 ms, checks for a modal message box, records its title and text, and accepts it
        // so that openAndDial's modal loop can return.
        connect(&closer, &QTimer::timeout, this, [&told] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told = box->windowTitle() + '|' + box->text();
                box->accept();
            }
        });
        closer.start(20);
        form.openAndDial(QStringLiteral("5551234567"));
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(ports.tried, QStringList{"port5"});
        QCOMPARE(sound.plays, 1);
        // The form hides itself after the message, and the sound plays once.
        QCOMPARE(told, QStringLiteral(" Rovan Clipboard| Can't find a modem! "));
    }
};

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestClipViewer)
#include "tst_clipviewer.moc"

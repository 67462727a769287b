#include "platform/x11/X11WindowSystem.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using namespace rovan;

// Needs an X server with a window manager (scripts/with-xserver); skipped
// without one.
class TestX11WindowSystem : public QObject
{
    Q_OBJECT
    Display *m_display = nullptr;

private slots:
    void initTestCase()
    {
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            m_display = x11->display();
        if (!m_display)
            QSKIP("No X server");
    }

    // The duplicate guard looks for its own caption: a window of another
    // program with that title (a web page, a crafted window) must not count.
    void onlyWindowsOfTheProgramsClassAreFound()
    {
        const QString title = QStringLiteral(" Rovan Clipboard          Sunday, December 13, 2026   2:05");
        QWindow window;
        window.setTitle(title);
        window.resize(120, 80);
        window.show();

        X11WindowSystem ownClass(m_display, QCoreApplication::applicationName());
        QTRY_VERIFY_WITH_TIMEOUT(ownClass.findTopLevelWindow(title) != 0, 10000);
        QCOMPARE(ownClass.findTopLevelWindow(title, window.winId()), WindowId(0));

        X11WindowSystem otherClass(m_display, QStringLiteral("rovan-clipboard"));
        QCOMPARE(otherClass.findTopLevelWindow(title), WindowId(0));
    }
};

int main(int argc, char **argv)
{
    // Without a display the test only skips; Qt must not abort for want of one.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rovan-window-test"));
    TestX11WindowSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11windowsystem.moc"

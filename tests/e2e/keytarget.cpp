// A target application for end-to-end tests: one window titled by its first
// argument that writes a line to the file named by its second argument for
// every key press it receives ("copy" for Ctrl+C, "F<n>" for a function
// key, else the key's text), marked "held " when the press is an
// auto-repeat (a release and a press of the key at the same server time).
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

class KeyTarget : public QWidget
{
public:
    explicit KeyTarget(const QString &logPath) : m_log(logPath)
    {
        m_log.open(QIODevice::WriteOnly | QIODevice::Append);
        setFocusPolicy(Qt::StrongFocus);
        resize(300, 120);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QByteArray held = event->isAutoRepeat() ? "held " : "";
        if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier))
            m_log.write(held + "copy\n");
        else if (!event->text().isEmpty())
            m_log.write(held + event->text().toUtf8() + "\n");
        else if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35)
            m_log.write(held + "F" + QByteArray::number(event->key() - Qt::Key_F1 + 1) + "\n");
        m_log.flush();
    }

private:
    QFile m_log;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    KeyTarget window(QString::fromLocal8Bit(argv[2]));
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    window.show();
    return app.exec();
}

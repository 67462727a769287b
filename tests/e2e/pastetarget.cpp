// A target application for paste tests: a window (titled by the first
// argument) with a rich text field and a line field. After every change it
// writes its state to the file named by the second argument: both fields,
// which has the focus, and what the last paste offered (formats, HTML, the
// picture's size, the text's length). A third argument is the first field's
// starting text, or "--count" to count pasted text without showing it (for
// timing large pastes without the cost of laying out the text).
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct PasteRecord {
    QStringList formats;
    QString html;
    QSize image;
    qsizetype textLength = 0;
    int count = 0;
    bool countOnly = false;
};

class RecordingEdit : public QTextEdit
{
public:
    explicit RecordingEdit(PasteRecord &record) : m_record(record) { setTabChangesFocus(true); }

protected:
    void insertFromMimeData(const QMimeData *source) override
    {
        m_record.formats = source->formats();
        m_record.html = source->hasHtml() ? source->html() : QString();
        m_record.image = source->hasImage() ? qvariant_cast<QImage>(source->imageData()).size() : QSize();
        m_record.textLength = source->hasText() ? source->text().size() : 0;
        ++m_record.count;
        // Plain text only, so the field's text is what the test compares.
        if (source->hasText() && !m_record.countOnly)
            insertPlainText(source->text());
        emit textChanged();
    }

private:
    PasteRecord &m_record;
};

QString escaped(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString statePath = QString::fromLocal8Bit(argv[2]);
    PasteRecord record;
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[1]));
    auto *layout = new QVBoxLayout(&window);
    auto *first = new RecordingEdit(record);
    auto *second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    record.countOnly = argc > 3 && qstrcmp(argv[3], "--count") == 0;
    if (argc > 3 && !record.countOnly)
        first->setPlainText(QString::fromLocal8Bit(argv[3]));

    auto save = [&] {
        QSaveFile file(statePath);
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QString focus = second->hasFocus()  ? QStringLiteral("field2")
                              : first->hasFocus() ? QStringLiteral("field1")
                                                  : QString();
        const QString state =
            QStringLiteral(
                "field1=%1\nfield2=%2\nfocus=%3\npastes=%4\nformats=%5\nimage=%6x%7\nhtml=%8\nlength=%9\n")
                .arg(escaped(first->toPlainText()), escaped(second->text()), focus)
                .arg(record.count)
                .arg(record.formats.join(QLatin1Char(',')))
                .arg(record.image.width())
                .arg(record.image.height())
                .arg(escaped(record.html))
                .arg(record.textLength);
        file.write(state.toUtf8());
        file.commit();
    };
    QObject::connect(first, &QTextEdit::textChanged, save);
    QObject::connect(second, &QLineEdit::textChanged, save);
    QObject::connect(&app, &QApplication::focusChanged, save);
    window.resize(400, 200);
    window.show();
    first->setFocus();
    first->moveCursor(QTextCursor::End);
    save();
    return app.exec();
}

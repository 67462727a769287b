/*
 * Tests readClipPreview against description files written into a temporary folder: each case
 * writes bytes under a name, reads the preview back and checks its kind and its text or picture.
 * The cases cover the short-file cut-off, text in several encodings, pictures, read limits, and
 * names that are missing, special or unreadable, which must all come back as the
 * missing-description text.
 */
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "viewer/PreviewReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace rovan;

namespace {

// The start of a JPEG file: start of image, then an APP0 marker.
const QByteArray kJpegStart = QByteArrayLiteral("\xFF\xD8\xFF\xE0\x00\x10JFIF");

} // namespace

class TestPreviewReader : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    // Writes content under name in the temporary folder and returns the full path; a failed write
    // stops the whole run with qFatal, so no later check reads a stale or absent file.
    QString write(const char *name, const QByteArray &content)
    {
        const QString file = path(name);
        if (!replaceFileContent(file, content))
            qFatal("cannot write %s", name);
        return file;
    }

private slots:
    void text_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        const QString missingText = QLatin1String(kMissingDescription);
        // Up to 50 bytes the file reads as the missing-description text; the 51-byte row gets back
        // only its first byte, so the last 50 bytes never reach the text.
        QTest::newRow("empty file") << QByteArray() << missingText;
        QTest::newRow("30 bytes") << QByteArray(30, 'n') << missingText;
        QTest::newRow("50 bytes") << QByteArray(50, 'n') << missingText;
        QTest::newRow("51 bytes") << QByteArray("x") + QByteArray(50, 'n') << QStringLiteral("x");
        QTest::newRow("captured text") << textDescription(QStringLiteral("Grüße\r\nsecond line"))
                                       << QStringLiteral("Grüße\r\nsecond line");
        // Bytes that are not UTF-8 still come back as text, decoded as the row names say; the 50
        // trailing spaces fill the part that is not text.
        QTest::newRow("windows-1252 head")
            << QByteArray("\xE9t\xE9 ") + QByteArray(50, ' ') << QStringLiteral("été ");
        QTest::newRow("windows-1252 head ending in a lead byte")
            << QByteArray("caf\xE9") + QByteArray(50, ' ') << QStringLiteral("café");
        // A placeholder description reads as the placeholder's own text, not as missing.
        QTest::newRow("placeholder") << description(kUnableToDisplay, QLatin1String(kProgramSpecificName))
                                     << QString::fromLatin1(kUnableToDisplay);
        // C source that other decoders take for an XBM bitmap is still text.
        const QByteArray xbm = "#define x_width 8\n#define x_height 1\nstatic char x_bits[] = {0x0f};\n";
        QTest::newRow("text that reads as a bitmap") << xbm + QByteArray(50, ' ') << QString::fromLatin1(xbm);
    }
    void text()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        // Every row uses the same name, so write replaces the file left by the row before.
        const ClipPreview preview = readClipPreview(write("Clip0.tmb", content));
        QCOMPARE(preview.kind, ClipPreview::Kind::Text);
        QCOMPARE(preview.text, text);
        QVERIFY(preview.picture.isEmpty());
    }

    void thumbnailIsThePicture()
    {
        // A JPEG start, filler and an end marker; the description built with the graphic clip name
        // must give back exactly these bytes as the picture.
        const QByteArray head = kJpegStart + QByteArray(3000, '\x55') + "\xFF\xD9";
        const ClipPreview preview =
            readClipPreview(write("Thumb1.2", description(head, QLatin1String(kGraphicClipName))));
        QCOMPARE(preview.kind, ClipPreview::Kind::Picture);
        QCOMPARE(preview.picture, head);
    }

    // A damaged or foreign description is never read whole.
    void hugeHeadsAreCut()
    {
        // One byte short of the limit, so the two-byte character straddles it and is dropped
        // whole: the text is only the kTextReadLimit - 1 letters.
        QByteArray text(kTextReadLimit - 1, 'a');
        text += "\xC3\xA9"; // é, cut in the middle by the limit
        text += QByteArray(2 * 1024 * 1024, 'b');
        const ClipPreview textPreview = readClipPreview(write("big.tmb", text + QByteArray(50, ' ')));
        QCOMPARE(textPreview.kind, ClipPreview::Kind::Text);
        QCOMPARE(textPreview.text, QString(kTextReadLimit - 1, QLatin1Char('a')));

        const QByteArray picture = kJpegStart + QByteArray(2 * 1024 * 1024, '\x55');
        const ClipPreview picturePreview =
            readClipPreview(write("bigpicture.tmb", picture + QByteArray(50, ' ')));
        QCOMPARE(picturePreview.kind, ClipPreview::Kind::Picture);
        // A picture head keeps only its first kPictureReadLimit bytes.
        QCOMPARE(picturePreview.picture, picture.left(kPictureReadLimit));
    }

    void missingFileIsNotCreated()
    {
        const QString absent = path("Clip7.tmb");
        QCOMPARE(readClipPreview(absent).text, QLatin1String(kMissingDescription));
        // Reading a name that does not exist must not leave a file behind.
        QVERIFY(!QFile::exists(absent));
    }

    // Something other than a regular file under the name reads as missing,
    // and a FIFO does not block the viewer.
    void specialFilesReadAsMissing()
    {
        const QString fifo = path("Clip8.tmb");
        // mkfifo returns 0 on success; the test would hang here if the reader waited on the FIFO
        // for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(readClipPreview(fifo).text, QLatin1String(kMissingDescription));
        // A directory is not a regular file either and reads as missing.
        QCOMPARE(readClipPreview(m_dir.path()).text, QLatin1String(kMissingDescription));
    }

    void unreadableFileReadsAsMissing()
    {
        // Permission bits do not stop the superuser, so the check would fail for the wrong reason.
        if (::geteuid() == 0)
            QSKIP("the superuser reads every file");
        const QString file = write("Clip9.tmb", textDescription(QStringLiteral("secret")));
        // Leaves only the owner's write bit, which takes away read access.
        QVERIFY(QFile::setPermissions(file, QFileDevice::WriteOwner));
        QCOMPARE(readClipPreview(file).text, QLatin1String(kMissingDescription));
    }
};

QTEST_GUILESS_MAIN(TestPreviewReader)
#include "tst_previewreader.moc"

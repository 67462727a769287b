/*
 * Unit tests for ClipEditorSession. Each test builds a clip's data file and description in its own
 * folder under a temporary directory. It opens them with load, or with the open helper, which also
 * hands the loaded text back as the text box would. It then checks what load reports or what save
 * writes to both files. Helpers build captured text clips through SnapshotWriter plus a text
 * description, and picture clips whose description head is a JPEG thumbnail. Saving tests compare
 * whole files byte for byte, using tailOf and plainTextFile to spell out the expected layout of a
 * head, a 46-byte space-padded name and a four-byte colour.
 */
#include "editor/ClipEditorSession.h"
#include "mainwindow/StoredColour.h"
#include "platform/QtImageLibrary.h"
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "platform/DibImage.h"

using namespace rovan;

namespace {

// Encodes one value with appendLong, the same encoder the store uses, so expected bytes follow
// whatever byte order the store writes.
QByteArray L(qint32 value)
{
    QByteArray bytes;
    appendLong(bytes, value);
    return bytes;
}

// A description's 50-byte tail: the name bytes padded with spaces to 46, then the colour.
QByteArray tailOf(const QByteArray &nameField, quint32 colour)
{
    // leftJustified only pads and never truncates, so callers must pass a name field already at
    // most 46 bytes long, or the tail grows past 50.
    return nameField.leftJustified(kDescriptionNameSize, ' ') + L(qint32(colour));
}

// The expected plain-text data file: two longs of -1, the text's byte length, then the bytes with
// no zero after them; for example "Some text!" gives 12 header bytes followed by 10 text bytes.
QByteArray plainTextFile(const QByteArray &text)
{
    return L(-1) + L(-1) + L(qint32(text.size())) + text;
}

} // namespace

// m_dir lives as long as the test object. init gives each test function a Data<name>/ folder
// inside it, so files made by one test never meet another's.
class TestClipEditor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_dataFolder;
    QtImageLibrary m_images;

    // The clip's two paths under Clips/: .img is the data file and .tmb the description. Nothing
    // is created here, so a pair that is never written stands for a new clip.
    ClipPair pair(const QString &name) const
    {
        return {m_dataFolder + "Clips/" + name + ".img", m_dataFolder + "Clips/" + name + ".tmb"};
    }

    // A captured text clip: a text record and others beside it, with the
    // description capture writes.
    ClipPair capturedTextClip(const QString &name, const QByteArray &textRecord, quint32 colour = kWhite)
    {
        const ClipPair files = pair(name);
        SnapshotWriter writer(files.data);
        writer.appendRecord(kFormatText, {}, textRecord);
        writer.appendRecord(0xC001, "HTML Format", "<b>bold</b>");
        writer.appendRecord(0xC002, "Rich Text Format", "{\\rtf1 bold}");
        writer.finish(3);
        appendTail(files.data, {});
        // The description text is the record up to its first zero byte, so slack after the
        // terminator never reaches the head or the name. With no zero byte, indexOf gives -1 and
        // left(-1) keeps the whole record.
        writeTextDescription(files.description, QString::fromUtf8(textRecord.left(textRecord.indexOf('\0'))));
        // writeTextDescription leaves the clip white, so only another colour needs the tail
        // rewritten, keeping the name it derived.
        if (colour != kWhite)
            writeNameAndColour(files.description, readDescriptionTail(files.description)->name, colour);
        return files;
    }

    ClipPair pictureClip(const QString &name)
    {
        const ClipPair files = pair(name);
        // A 300x120 source. A thumbnail fitted into 100x100 keeps the aspect ratio, which is why
        // pictureDescriptionOpensAsPicture expects 100x40.
        QImage picture(300, 120, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QByteArray dib = imageToDib(picture);
        SnapshotWriter writer(files.data);
        writer.appendRecord(kFormatDib, {}, dib);
        writer.finish(1);
        // The description holds the JPEG thumbnail as its head and kGraphicClipName as its name,
        // which is what load checks to report a picture.
        writeDescription(files.description, m_images.jpegThumbnail(dib, {100, 100}), kGraphicClipName);
        return files;
    }

    // Opens the clip as the editor does, the loaded text as the box gives it back.
    LoadedClip open(ClipEditorSession &session)
    {
        const LoadedClip loaded = session.load(m_images);
        // Saving the text given here unchanged leaves the data file untouched, as
        // renamedTextClipChangesOnlyTheTail checks, so the tests that save call open rather than
        // load alone.
        session.setLoadedText(loaded.text);
        return loaded;
    }

private slots:
    void init()
    {
        // Rows of a data-driven test share one function name and so one folder; the helpers write
        // the same-named files again for each row.
        m_dataFolder = m_dir.filePath(QStringLiteral("Data%1/").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(m_dataFolder + "Clips"));
    }

    // Opening

    void newClipOpensUntitledAndWhite()
    {
        // No file exists for "none", so load must report a new clip: Untitled, colour index 0
        // (white), empty text.
        ClipEditorSession session(ColumnKind::Group, 4, pair("none"));
        const LoadedClip loaded = session.load(m_images);
        QVERIFY(loaded.newClip);
        QVERIFY(!loaded.picture);
        QCOMPARE(loaded.name, QStringLiteral("Untitled"));
        QCOMPARE(loaded.colourIndex, 0);
        QVERIFY(loaded.text.isEmpty());
        QVERIFY(!QFile::exists(pair("none").description)); // opening writes nothing
    }

    void textClipOpensWithItsTextNameAndColour()
    {
        // The 30-byte record has a zero after the text and slack beyond it. Load stops at the
        // zero, the name comes back as the first line only, and kHighlightColours[9] reads back as
        // index 9.
        const ClipPair files = capturedTextClip("text", QByteArray("Hello world\nsecond line\0slack\0", 30),
                                                kHighlightColours[9]);
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        const LoadedClip loaded = session.load(m_images);
        QVERIFY(!loaded.newClip);
        QVERIFY(!loaded.picture);
        QCOMPARE(loaded.text, QStringLiteral("Hello world\nsecond line")); // up to the text's zero byte
        QCOMPARE(loaded.name, QStringLiteral("Hello world"));
        QCOMPARE(loaded.colourIndex, 9);
    }

    void pictureDescriptionOpensAsPicture()
    {
        const ClipPair files = pictureClip("picture");
        ClipEditorSession session(ColumnKind::Centre, 2, files);
        const LoadedClip loaded = session.load(m_images);
        QVERIFY(loaded.picture);
        QVERIFY(session.isPicture());
        QCOMPARE(loaded.pictureFile, readWholeFile(files.description));
        QVERIFY(loaded.text.isEmpty());
        QCOMPARE(loaded.name, QLatin1String(kGraphicClipName));
        // The 300x120 source was fitted into 100x100, so the stored picture measures 100x40.
        QCOMPARE(m_images.pictureSize(loaded.pictureFile), QSize(100, 40));
    }

    // A text that another image reader could take for a picture source stays
    // an editable text.
    void pictureSourceTextStaysText()
    {
        const QByteArray xpm =
            "/* XPM */\nstatic const char *dot[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n";
        QVERIFY(!QImage::fromData(xpm).isNull()); // Qt would read it as a picture
        const ClipPair files = capturedTextClip("xpm", xpm + '\0');
        // The description's head is that same text, so it also decodes as an image; load must
        // therefore tell text from picture by something other than whether Qt can read the bytes.
        QVERIFY(!QImage::fromData(readWholeFile(files.description)).isNull());
        ClipEditorSession session(ColumnKind::Palette4, 0, files);
        const LoadedClip loaded = session.load(m_images);
        QVERIFY(!loaded.picture);
        QCOMPARE(loaded.text.toUtf8(), xpm);
    }

    void shortDescriptionGivesNoNameAndNoColour()
    {
        const ClipPair files = pair("short");
        // A 50-byte description of 'x' bytes with a plain-text data file: load reports an empty
        // name and colour index -1, while the text still comes from the data file.
        QVERIFY(writePlainText(files.data, "words"));
        QVERIFY(replaceFileContent(files.description, QByteArray(50, 'x')));
        ClipEditorSession session(ColumnKind::Palette4, 1, files);
        const LoadedClip loaded = session.load(m_images);
        QVERIFY(!loaded.newClip);
        QVERIFY(loaded.name.isEmpty());
        QCOMPARE(loaded.colourIndex, -1);
        QCOMPARE(loaded.text, QStringLiteral("words"));
    }

    void unreadableTextShowsTheMessage()
    {
        const ClipPair files = pair("unreadable");
        QVERIFY(writeTextDescription(files.description, QStringLiteral("the text")));
        QVERIFY(QDir().mkpath(files.data)); // something that exists but is no file
        ClipEditorSession session(ColumnKind::Clipboard, 1, files);
        // A data path that cannot be read as a file makes load hand back kInsufficientMemory as
        // the text instead of failing.
        QCOMPARE(session.load(m_images).text, QLatin1String(kInsufficientMemory));
    }

    // Saving

    void renamedTextClipChangesOnlyTheTail()
    {
        const ClipPair files = capturedTextClip("rename", QByteArray("Some text\0", 10));
        const QByteArray data = readWholeFile(files.data);
        const QByteArray description = readWholeFile(files.description);
        ClipEditorSession session(ColumnKind::Clipboard, 3, files);
        const LoadedClip loaded = open(session);
        // Index 5 is stored as 0x008080FF. The text passed is the loaded one, so only the
        // description's last 50 bytes may change.
        const auto view = session.save({"Renamed", 5, loaded.text}, m_dataFolder);
        QVERIFY(view);
        QCOMPARE(readWholeFile(files.data), data); // every format still there
        // chopped(50) keeps the head written at capture; only the tail is replaced.
        QCOMPARE(readWholeFile(files.description), description.chopped(50) + tailOf("Renamed", 0x008080FF));
        QCOMPARE(*view, (SlotView{"Renamed", 0x008080FF}));
    }

    void changedTextReplacesTheClipByPlainText()
    {
        const ClipPair files = capturedTextClip("changed", QByteArray("Some text\0", 10));
        ClipEditorSession session(ColumnKind::Clipboard, 3, files);
        const LoadedClip loaded = open(session);
        QCOMPARE(loaded.name, QStringLiteral("Some text"));
        // Changing the text drops the HTML and RTF records: the data becomes plain text only and
        // the head becomes the new text. The name stays "Some text" because loaded.name was passed
        // back, and index 0 is white.
        QVERIFY(session.save({loaded.name, 0, "Some text!"}, m_dataFolder));
        QCOMPARE(readWholeFile(files.data), plainTextFile("Some text!"));
        QCOMPARE(readWholeFile(files.description), "Some text!" + tailOf("Some text", kWhite));
        QCOMPARE(QDir(m_dataFolder + "Clips").entryList(QDir::Files).size(), 2); // no staged file left
    }

    // A text emptied in the editor keeps the name and colour saved with it:
    // the description gets the placeholder head, and reads back named.
    void emptiedTextKeepsItsNameAndColour()
    {
        const ClipPair files = capturedTextClip("emptied", QByteArray("Some text\0", 10));
        ClipEditorSession session(ColumnKind::Clipboard, 3, files);
        open(session);
        // An emptied text saves with index 3, stored as 0x00C0FFC0; the head becomes "No Clip"
        // instead of an empty string.
        const auto view = session.save({"Kept", 3, QString()}, m_dataFolder);
        QVERIFY(view);
        QCOMPARE(readWholeFile(files.description), "No Clip" + tailOf("Kept", 0x00C0FFC0));
        // readSlot reads the same name and colour back from the file, as the column does at the
        // next start.
        QCOMPARE(readSlot(files.description), (SlotView{"Kept", 0x00C0FFC0}));
    }

    void newClipWithText()
    {
        const ClipPair files = pair("1Pal7");
        // No files exist for 1Pal7, so this saves a new clip. "Untitled" and index 0 come from
        // load and are passed back unchanged.
        ClipEditorSession session(ColumnKind::Centre, 7, files);
        const LoadedClip loaded = open(session);
        const auto view = session.save({loaded.name, loaded.colourIndex, "typed\nin"}, m_dataFolder);
        QVERIFY(view);
        QCOMPARE(readWholeFile(files.data), plainTextFile("typed\nin"));
        QCOMPARE(readWholeFile(files.description), "typed\nin" + tailOf("Untitled", kWhite));
        QCOMPARE(view->caption, QStringLiteral("Untitled"));
    }

    void newClipWithoutTextWritesOnlyItsDescription()
    {
        const ClipPair files = pair("4Pal8");
        ClipEditorSession session(ColumnKind::Palette4, 8, files);
        const LoadedClip loaded = open(session);
        // A new clip without text gets no data file at all, only a description with the "No Clip"
        // head.
        QVERIFY(session.save({"Reminder", 3, QString()}, m_dataFolder));
        QVERIFY(!QFile::exists(files.data));
        QCOMPARE(readWholeFile(files.description), "No Clip" + tailOf("Reminder", 0x00C0FFC0));
    }

    void pictureRenameChangesOnlyTheTail()
    {
        const ClipPair files = pictureClip("picrename");
        const QByteArray data = readWholeFile(files.data);
        const QByteArray description = readWholeFile(files.description);
        ClipEditorSession session(ColumnKind::Group, 0, files);
        open(session);
        // Whatever the text box held, a picture keeps its content.
        QVERIFY(session.save({"Logo", 14, "typed over a picture"}, m_dataFolder));
        QCOMPARE(readWholeFile(files.data), data);
        QCOMPARE(readWholeFile(files.description), description.chopped(50) + tailOf("Logo", 0x00FF0000));
        // The head is still the thumbnail and still decodes as a picture.
        QVERIFY(!m_images.pictureSize(readWholeFile(files.description)).isEmpty());
    }

    void nameAndColourFields_data()
    {
        // Each row gives the name box text and colour index, and the exact name field (before
        // padding to 46) and four-byte colour field expected in the file.
        QTest::addColumn<QString>("nameBox");
        QTest::addColumn<int>("colourIndex");
        QTest::addColumn<QByteArray>("nameField");
        QTest::addColumn<QByteArray>("colourField");
        const QString a60 = QString(60, 'a');
        // Leading and trailing blanks are dropped before storing; inner blanks stay.
        QTest::newRow("blanks trimmed") << "  Two words  " << 1 << QByteArray("Two words") << L(0x00C0C0FF);
        // A name of blanks only, or empty, is stored as "Untitled".
        QTest::newRow("only blanks") << "     " << 0 << QByteArray("Untitled") << L(0x00FFFFFF);
        QTest::newRow("empty") << "" << 0 << QByteArray("Untitled") << L(0x00FFFFFF);
        // Index -1 (nothing chosen) stores white.
        QTest::newRow("no colour chosen") << "x" << -1 << QByteArray("x") << L(0x00FFFFFF);
        QTest::newRow("red") << "x" << 9 << QByteArray("x") << QByteArray("\xFF\0\0\0", 4);
        // 60 ASCII characters are cut to 46 bytes.
        QTest::newRow("longer than 46") << a60 << 0 << QByteArray(46, 'a') << L(0x00FFFFFF);
        // Two-byte characters: 23 fill the 46 bytes.
        QTest::newRow("two-byte characters")
            << QString(30, QChar(0xE9)) << 0 << QString(23, QChar(0xE9)).toUtf8() << L(0x00FFFFFF);
        // A character never cut in half: the 46th byte stays a blank.
        QTest::newRow("cut at a character") << "a" + QString(30, QChar(0xE9)) << 0
                                            << "a" + QString(22, QChar(0xE9)).toUtf8() << L(0x00FFFFFF);
        // "ab" plus 11 four-byte characters fills 2 + 44 = 46 bytes; a twelfth would need 50, so
        // it is dropped whole.
        QTest::newRow("four-byte characters")
            << "ab" + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(12) << 0
            << "ab" + QByteArray("\xF0\x9F\x98\x80").repeated(11) << L(0x00FFFFFF);
    }

    void nameAndColourFields()
    {
        QFETCH(QString, nameBox);
        QFETCH(int, colourIndex);
        QFETCH(QByteArray, nameField);
        QFETCH(QByteArray, colourField);
        const ClipPair files = capturedTextClip("fields", QByteArray("text\0", 5));
        // The head is taken before saving; the text is passed back unchanged, so only the tail may
        // differ.
        const QByteArray head = readWholeFile(files.description).chopped(50);
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        const LoadedClip loaded = open(session);
        const auto view = session.save({nameBox, colourIndex, loaded.text}, m_dataFolder);
        QVERIFY(view);
        // Shorter fields are padded with spaces to 46 bytes, then the colour follows.
        QCOMPARE(readWholeFile(files.description), head + nameField.leftJustified(46, ' ') + colourField);
        // The slot shows what the file now holds.
        QCOMPARE(view->caption, QString::fromUtf8(nameField));
    }

    void longTextIsSavedWholeWithAThousandCharacterPreview()
    {
        // Each number is written as four digits and a space, five characters in all; 300 of them
        // reach exactly 1500 characters.
        QString text;
        for (int i = 0; text.size() < 1500; ++i)
            text += QStringLiteral("%1 ").arg(i, 4, 10, QLatin1Char('0'));
        // Cut to 1499 ASCII characters, then a three-byte character is added, so the text is 1500
        // characters but 1502 bytes.
        text.truncate(1499);
        text += QChar(0x263A); // the 1500th character takes three bytes
        const ClipPair files = capturedTextClip("long", QByteArray("short\0", 6));
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        open(session);
        QVERIFY(session.save({"Long", 0, text}, m_dataFolder));
        QCOMPARE(readWholeFile(files.data), plainTextFile(text.toUtf8()));
        // The data holds the whole text. The head is only the first 1000 characters, all ASCII
        // here, so 1000 bytes.
        QCOMPARE(readWholeFile(files.description), text.left(1000).toUtf8() + tailOf("Long", kWhite));
    }

    // Control characters and bytes that are no UTF-8 show in the box and,
    // once the text is changed, are written back in whole characters.
    void controlCharactersAndInvalidUtf8()
    {
        // 16 bytes: control characters, CR LF, two lone 0xE9 bytes that are not UTF-8, DEL, a
        // zero, then slack that must not show.
        const QByteArray stored("A\x01\tB\r\n\xE9t\xE9\x7F\0slack", 16);
        const ClipPair files = capturedTextClip("odd", stored);
        const QByteArray data = readWholeFile(files.data);
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        const LoadedClip loaded = open(session);
        // Each byte that is not UTF-8 comes back as U+00E9; control characters, CR LF and DEL pass
        // through as they are.
        const QString shown = QStringLiteral("A\x01\tB\r\n") + QChar(0xE9) + 't' + QChar(0xE9) + QChar(0x7F);
        QCOMPARE(loaded.text, shown);

        QVERIFY(session.save({"Odd", 0, loaded.text}, m_dataFolder)); // unchanged: data untouched
        QCOMPARE(readWholeFile(files.data), data);

        // A fresh session on the same files, so the changed text is compared with a fresh load.
        ClipEditorSession again(ColumnKind::Clipboard, 0, files);
        open(again);
        QVERIFY(again.save({"Odd", 0, shown + '!'}, m_dataFolder));
        // U+00E9 is now written as its two-byte UTF-8 form, C3 A9.
        const QByteArray utf8("A\x01\tB\r\n\xC3\xA9t\xC3\xA9\x7F!");
        QCOMPARE(readWholeFile(files.data), plainTextFile(utf8));
        QCOMPARE(readWholeFile(files.description), utf8 + tailOf("Odd", kWhite));
        // The rewritten data gives back the same UTF-8 bytes when read for editing.
        QCOMPARE(readTextForEditing(files.data), utf8);
        QCOMPARE(readDescriptionTail(files.description)->name, QStringLiteral("Odd"));
    }

    void boxLineBreaksBecomeTheClipsOwn_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("saved");
        // The saved text takes the stored clip's own line break: LF stays LF, CR LF stays CR LF.
        QTest::newRow("LF") << QByteArray("one\ntwo") << QStringLiteral("one\ntwo\nthree");
        QTest::newRow("CR LF") << QByteArray("one\r\ntwo") << QStringLiteral("one\r\ntwo\r\nthree");
    }

    void boxLineBreaksBecomeTheClipsOwn()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, saved);
        const ClipPair files = capturedTextClip("breaks", stored + '\0');
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        session.load(m_images);
        // How the text box hands back "one", "two" and "three" on lines of their own.
        const QString box =
            QStringLiteral("one") + QChar::ParagraphSeparator + "two" + QChar::LineSeparator + "three";
        // Both Qt separators, paragraph and line, become the stored clip's break; load is the only
        // call made before textOfBox converts the given string.
        QCOMPARE(session.textOfBox(box), saved);
    }

    void fiftyByteDescriptionGetsAName()
    {
        const ClipPair files = pair("fifty");
        // 50 blanks form a tail with no head and no data file beside it.
        QVERIFY(replaceFileContent(files.description, QByteArray(50, ' ')));
        ClipEditorSession session(ColumnKind::Palette4, 0, files);
        open(session);
        const auto view = session.save({"Named", 0, QString()}, m_dataFolder);
        QVERIFY(view);
        QCOMPARE(view->caption, QStringLiteral("Named")); // and so it reads at the next start
        // Saved with no text, the head becomes "No Clip" as in the other saves without text.
        QCOMPARE(readWholeFile(files.description), "No Clip" + tailOf("Named", kWhite));
    }

    void failedWritesLeaveTheClipAsItWas()
    {
        // A group whose library folder is gone: nothing can be written.
        const ClipPair gone{m_dataFolder + "Lib9/Group1.1", m_dataFolder + "Lib9/Thumb1.1"};
        ClipEditorSession newClip(ColumnKind::Group, 1, gone);
        open(newClip);
        QVERIFY(!newClip.save({"x", 0, "text"}, m_dataFolder));
        // The failed save must not create the missing library folder either.
        QVERIFY(!QFileInfo::exists(m_dataFolder + "Lib9"));

        // The description cannot be written beside the clip: the data file stays too.
        const ClipPair files = capturedTextClip("blocked", QByteArray("old\0", 4));
        const QByteArray data = readWholeFile(files.data);
        const QByteArray description = readWholeFile(files.description);
        // A folder at the description path plus ".edit" makes that path unwritable. The save must
        // then fail with both files as they were and no data + ".edit" left behind.
        QVERIFY(QDir().mkpath(files.description + ".edit"));
        ClipEditorSession session(ColumnKind::Clipboard, 0, files);
        open(session);
        QVERIFY(!session.save({"x", 0, "new"}, m_dataFolder));
        QCOMPARE(readWholeFile(files.data), data);
        QCOMPARE(readWholeFile(files.description), description);
        QVERIFY(!QFile::exists(files.data + ".edit"));
    }

    void savedSlotUnderThePointerIsPaintedBack()
    {
        ColumnModel model;
        // As the column reads the saved slot again: highlighted, its own
        // colour kept aside.
        model.setSlot(ColumnKind::Group, 4, {"Named", kHighlightColour});
        // hover names slot 4 of the Group column and keeps its own colour, 0x0000FFFF, while the
        // model shows the highlight colour.
        model.hover = {4, qint16(ColumnKind::Group), 0x0000FFFF};
        QList<QPair<int, int>> restored;
        connect(&model, &ColumnModel::hoverRestored, this, [&restored](int kind, int slot) {
            restored.append({kind, slot});
        });
        // Painting back restores the kept colour and emits hoverRestored once, with the Group
        // column's number (2) and the slot.
        paintBackEditedSlot(model, ColumnKind::Group, 4);
        QCOMPARE(model.slot(ColumnKind::Group, 4), (SlotView{"Named", 0x0000FFFF}));
        QCOMPARE(restored, (QList<QPair<int, int>>{{2, 4}}));

        paintBackEditedSlot(model, ColumnKind::Centre, 4);
        QCOMPARE(restored.size(), 1); // another slot's highlight stays
    }
};

// QTEST_GUILESS_MAIN runs the tests under QCoreApplication, with no widgets needed.
QTEST_GUILESS_MAIN(TestClipEditor)
#include "tst_clipeditor.moc"

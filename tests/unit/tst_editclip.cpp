/*
 * Qt Test cases for the EditClip dialog. Each test writes a clip's data and description files into
 * its own folder and opens the editor on them through Opened, which builds a ClipEditorSession and
 * shows the editor active. The test then drives the editor with simulated keys and clicks and
 * checks the widgets, the slot view it reports as saved, and the bytes left on disk. init runs
 * before every test function and gives it a fresh data folder and settings file. Snapshot compares
 * whole files, so a test can prove that discarding or a failed save changed nothing. The last test
 * goes through the static edit entry point, with driveNextShow supplying a callback that acts on
 * the shown editor before edit returns.
 */
#include "FormControls.h"
#include "editor/EditClip.h"
#include "platform/DibImage.h"
#include "platform/QtImageLibrary.h"
#include "settings/SettingsRecord.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;
using fixture::control;
using fixture::showActive;

class TestEditClip : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Per-test folder inside m_dir, set by init; it ends in a slash so file names are appended to
    // it directly.
    QString m_dataFolder;
    // Recreated by init for each test function. Tests may set record() before opening an editor
    // and read the file back through largeFontOnDisk.
    std::unique_ptr<SettingsFile> m_settings;
    // Handed to every editor; pictureClipShowsItsThumbnail also uses it to build the JPEG
    // thumbnail it writes.
    QtImageLibrary m_images;

    // Writes a text clip: a data file holding a NUL-terminated plain-text record and an HTML
    // record (finish gets 2, matching the two records appended), then a description whose name is
    // the text itself.
    ClipPair textClip(const QString &name, const QByteArray &text)
    {
        const ClipPair files{m_dataFolder + name + ".img", m_dataFolder + name + ".tmb"};
        SnapshotWriter writer(files.data);
        writer.appendRecord(kFormatText, {}, text + '\0');
        writer.appendRecord(0xC001, "HTML Format", "<p>" + text + "</p>");
        writer.finish(2);
        // The description's name is the clip text, which is why an existing clip opens with that
        // text in its name box.
        writeTextDescription(files.description, QString::fromUtf8(text));
        return files;
    }

    // The editor on a clip, shown and active.
    struct Opened {
        // Declared before editor, so the session is built before the editor that is constructed
        // from it and is destroyed after that editor.
        ClipEditorSession session;
        EditClip editor;
        Opened(TestEditClip &test, ColumnKind kind, const ClipPair &files)
            : session(kind, 0, files), editor(session, *test.m_settings, test.m_images, test.m_dataFolder)
        {
            // Focus checks through QApplication::focusWidget only reach the editor's controls
            // while its window is active.
            showActive(editor);
        }
    };

    // Paths of a clip with no files written, opened with ColumnKind::Palette4 as an empty slot;
    // editShowsTheWindowCentredAndGivesTheSavedLook checks that the data file is still absent
    // after saving.
    ClipPair newClip() const { return {m_dataFolder + "4Pal0.img", m_dataFolder + "4Pal0.tmb"}; }

    // The two files' whole contents; the defaulted == compares both fields, so one comparison
    // proves both files are byte-for-byte unchanged.
    struct Snapshot {
        QByteArray data;
        QByteArray description;
        bool operator==(const Snapshot &) const = default;
    };
    static Snapshot filesOf(const ClipPair &files)
    {
        return {readWholeFile(files.data), readWholeFile(files.description)};
    }

    // Parses the settings file as it is on disk, not the in-memory record, so a passing check
    // means the toggle was written at once.
    int largeFontOnDisk() const
    {
        return SettingsRecord::fromBytes(readWholeFile(m_settings->path())).editorLargeFont;
    }

private slots:
    void init()
    {
        // The folder is named after the current test function, so each function gets its own
        // folder; the data rows of one function share it, and textClip overwrites the same files
        // on each row.
        m_dataFolder = m_dir.filePath(QStringLiteral("Data%1/").arg(QTest::currentTestFunction()));
        QVERIFY(QDir().mkpath(m_dataFolder));
        // A new settings file per function, so a large-font choice made in one test does not carry
        // into the next.
        m_settings = std::make_unique<SettingsFile>(m_dataFolder + "ClipZet.ini");
    }

    void controlsAndTheirNames()
    {
        Opened opened(*this, ColumnKind::Clipboard, textClip("names", "text"));
        EditClip &editor = opened.editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral(" Clip Edit"));
        // The dialog is fixed: no minimise or maximise buttons, and equal minimum and maximum
        // sizes.
        QVERIFY(!(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(editor.minimumSize(), editor.maximumSize());
        QCOMPARE(control<QCheckBox>(editor, "BoldCheck")->text(), QStringLiteral("Use Large Font"));
        QCOMPARE(control<QLabel>(editor, "NameLabel")->text(), QStringLiteral("Clip Name"));
        QCOMPARE(control<QLabel>(editor, "ColorLabel")->text(), QStringLiteral("Clip Highlight Color"));
        QCOMPARE(control<QPushButton>(editor, "SaveBtn")->text(), QStringLiteral("Save"));
        QCOMPARE(control<QPushButton>(editor, "CancelBtn")->text(), QStringLiteral("Cancel"));
        QCOMPARE(control<QLineEdit>(editor, "ClipName")->maxLength(), kClipNameCharacters);
        // kHighlightColours holds 0x00BBGGRR values: the low byte is red, the next green and the
        // third blue. For example, 0x0000FF00 becomes QColor(0, 255, 0).
        for (int i = 0; i < 15; ++i)
            QCOMPARE(control<QPushButton>(editor, QStringLiteral("ColorOption(%1)").arg(i))
                         ->palette()
                         .color(QPalette::Button),
                     QColor(int(kHighlightColours[i] & 0xFF), int(kHighlightColours[i] >> 8 & 0xFF),
                            int(kHighlightColours[i] >> 16 & 0xFF)));
        // Found by their object names; a screen reader hears what they are.
        const std::pair<const char *, const char *> spoken[] = {
            {"Text1(0)", "Clip text"},     {"Text1(1)", "Clip text"},    {"Picture1", "Picture box"},
            {"Image1", "Clip picture"},    {"HelpFrame", "Help"},        {"HelpLabel(0)", "Help title"},
            {"HelpLabel(1)", "Help text"}, {"Holdfocus", "Clip editor"}, {"ClipName", "Clip name"}};
        for (const auto &[name, heard] : spoken)
            QCOMPARE(control(editor, name)->accessibleName(), QLatin1String(heard));
        // The large text box's font is larger than the normal one.
        QVERIFY(control(editor, "Text1(1)")->font().pointSizeF() >
                control(editor, "Text1(0)")->font().pointSizeF());
    }

    void existingClipOpensWithItsNameSelected()
    {
        Opened opened(*this, ColumnKind::Clipboard, textClip("existing", "Hello world"));
        EditClip &editor = opened.editor;
        auto *name = control<QLineEdit>(editor, "ClipName");
        // QTRY_ polls while processing events, because focus and selection may be set only after
        // the show has been handled.
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTRY_COMPARE(name->selectedText(), QStringLiteral("Hello world"));
        QCOMPARE(control<QPlainTextEdit>(editor, "Text1(0)")->toPlainText(), QStringLiteral("Hello world"));
        QVERIFY(control<QPushButton>(editor, "ColorOption(0)")->isChecked());
    }

    // editorLargeFont is 0 or 1, and the same value is the index of the text box that should be
    // shown, Text1(0) or Text1(1).
    void newClipOpensWithTheTextBoxReady_data()
    {
        QTest::addColumn<int>("largeFont");
        QTest::newRow("normal font") << 0;
        QTest::newRow("large font") << 1;
    }

    void newClipOpensWithTheTextBoxReady()
    {
        QFETCH(int, largeFont);
        // Set in memory before the editor is built, so the editor starts with that font and with
        // the check box to match.
        m_settings->record().editorLargeFont = qint16(largeFont);
        Opened opened(*this, ColumnKind::Palette4, newClip());
        EditClip &editor = opened.editor;
        auto *text = control<QPlainTextEdit>(editor, QStringLiteral("Text1(%1)").arg(largeFont));
        QTRY_COMPARE(QApplication::focusWidget(), text);
        QVERIFY(text->isVisible());
        // With largeFont 1 the focused box is Text1(1) and Text1(1 - 1), the normal box, must be
        // hidden; with 0 it is the other way round.
        QVERIFY(control(editor, QStringLiteral("Text1(%1)").arg(1 - largeFont))->isHidden());
        QCOMPARE(control<QCheckBox>(editor, "BoldCheck")->isChecked(), largeFont == 1);
        QCOMPARE(control<QLineEdit>(editor, "ClipName")->text(), QStringLiteral("Untitled"));
        QVERIFY(control<QPushButton>(editor, "ColorOption(0)")->isChecked());
        // After the first time the focus holder passes the focus to the name.
        QTest::mouseClick(control(editor, "ColorOption(5)"), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), control(editor, "ClipName"));
    }

    void enterInTheNameSaves()
    {
        const ClipPair files = textClip("enter", "Some text");
        Opened opened(*this, ColumnKind::Clipboard, files);
        EditClip &editor = opened.editor;
        auto *text = control<QPlainTextEdit>(editor, "Text1(0)");
        // Enter in the text box is a line break.
        text->setFocus();
        // Ctrl+End moves the cursor past the existing text, so the line break and "more" land at
        // the end; the file then holds "Some text\nmore".
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "more");
        QVERIFY(editor.isVisible());

        auto *name = control<QLineEdit>(editor, "ClipName");
        name->setFocus();
        // Focusing the name box selects its whole text.
        QTRY_COMPARE(name->selectedText(), QStringLiteral("Some text"));
        // Clicking a colour takes focus away; the checks below show that focus comes back to the
        // name with the name selected again, so "Renamed" replaces it rather than being appended
        // to "Some text".
        QTest::mouseClick(control(editor, "ColorOption(11)"), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTRY_COMPARE(name->selectedText(), QStringLiteral("Some text"));
        QTest::keyClicks(name, "Renamed");
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Colour option 11 is saved as 0x0000FF00, which is green under the 0x00BBGGRR layout.
        QCOMPARE(editor.saved(), std::optional<SlotView>(SlotView{"Renamed", 0x0000FF00}));
        QCOMPARE(readTextForEditing(files.data), QByteArray("Some text\nmore"));
        QCOMPARE(readDescriptionTail(files.description)->name, QStringLiteral("Renamed"));
    }

    // The name box holds what the name field keeps, in bytes: the name
    // saved is the name shown, in any script.
    void nameBoxTakesWhatTheFieldHolds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // The name field holds 46 bytes, counted in UTF-8 as these rows show. Latin is 1 byte per
        // letter, so 46 letters fit. Greek is 2 bytes, so 23 letters fit (46 bytes). Han is 3
        // bytes, so 15 fit (45 bytes; a 16th would need 48).
        const QString greek = QString(30, QChar(0x03B1));
        const QString han = QString(20, QChar(0x6F22));
        QString emoji;
        for (int i = 0; i < 15; ++i)
            emoji += QString::fromUcs4(U"\U0001F600", 1);
        QTest::newRow("latin") << QString() << 0 << QString(60, 'a') << QString(46, 'a');
        QTest::newRow("greek, two bytes each") << QString() << 0 << greek << greek.left(23);
        QTest::newRow("han, three bytes each") << QString() << 0 << han << han.left(15);
        QTest::newRow("emoji, never split") << QString() << 0 << emoji << emoji.left(22);
        // The box already holds 45 + 1 = 46 bytes, so inserting a 2-byte letter at position 10 is
        // refused and the text stays as it was.
        QTest::newRow("typed into a full box, refused")
            << QString(45, 'a') + "z" << 10 << QString(QChar(0x03B1)) << QString(45, 'a') + "z";
    }
    void nameBoxTakesWhatTheFieldHolds()
    {
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const ClipPair files = textClip("longname", "Some text");
        Opened opened(*this, ColumnKind::Clipboard, files);
        EditClip &editor = opened.editor;
        auto *name = control<QLineEdit>(editor, "ClipName");
        name->setFocus();
        name->setText(start);
        name->setCursorPosition(cursor);
        // Typed as a keyboard of that script would: one key event per
        // character, its text the character.
        for (qsizetype i = 0; i < typed.size();) {
            // A character outside the BMP is a surrogate pair and is sent as one event of length
            // 2, so the box never sees half a character.
            const qsizetype length = typed.at(i).isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed.mid(i, length));
            QApplication::sendEvent(name, &press);
            i += length;
        }
        QCOMPARE(name->text(), expected);
        QTest::keyClick(name, Qt::Key_Return);
        QTRY_VERIFY(!editor.isVisible());
        // The name saved in the description equals the text the box showed, for every row.
        QCOMPARE(readDescriptionTail(files.description)->name, expected);
    }

    void closingWithoutSaveDiscards_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("close box") << "close box";
    }

    void closingWithoutSaveDiscards()
    {
        QFETCH(QString, how);
        const ClipPair files = textClip("discard", "Keep me");
        const Snapshot before = filesOf(files);
        Opened opened(*this, ColumnKind::Clipboard, files);
        EditClip &editor = opened.editor;
        auto *name = control<QLineEdit>(editor, "ClipName");
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, "Other name");
        QTest::mouseClick(control(editor, "ColorOption(9)"), Qt::LeftButton);
        control<QPlainTextEdit>(editor, "Text1(0)")->setPlainText("Changed");
        // Escape is sent to whichever child has focus, so the dialog must react to it from there.
        if (how == "escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == "cancel")
            QTest::mouseClick(control(editor, "CancelBtn"), Qt::LeftButton);
        else
            QVERIFY(editor.close());
        QVERIFY(!editor.isVisible());
        QVERIFY(!editor.saved());
        // The name, the colour and the text were all changed above, yet both files match the bytes
        // read before the editor opened.
        QVERIFY(filesOf(files) == before);
    }

    void largeFontToggleKeepsTheEditedText()
    {
        const ClipPair files = textClip("toggle", "First line");
        Opened opened(*this, ColumnKind::Group, files);
        EditClip &editor = opened.editor;
        auto *normal = control<QPlainTextEdit>(editor, "Text1(0)");
        auto *large = control<QPlainTextEdit>(editor, "Text1(1)");
        normal->setFocus();
        QTest::keyClick(normal, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(normal, Qt::Key_Return);
        // The text includes a non-breaking space (UTF-8 C2 A0), which must survive both toggles
        // and the save unchanged.
        QTest::keyClicks(normal, QString::fromUtf8("second \xC2\xA0line"));

        QTest::mouseClick(control(editor, "BoldCheck"), Qt::LeftButton);
        QVERIFY(large->isVisible());
        QVERIFY(normal->isHidden());
        // toRawText is compared because QTextDocument::toPlainText turns non-breaking spaces into
        // ordinary ones.
        QCOMPARE(large->document()->toRawText(), normal->document()->toRawText());
        QTRY_COMPARE(QApplication::focusWidget(), large);
        // The setting is on disk right after the click, before any save.
        QCOMPARE(largeFontOnDisk(), 1);
        // Typed into the large box only; it appears in the saved text after switching back, so the
        // text is carried from the large box into the normal one as well.
        QTest::keyClicks(large, "!");

        QTest::mouseClick(control(editor, "BoldCheck"), Qt::LeftButton);
        QVERIFY(normal->isVisible());
        QCOMPARE(largeFontOnDisk(), 0);
        QTest::mouseClick(control(editor, "SaveBtn"), Qt::LeftButton);
        QVERIFY(editor.saved());
        QCOMPARE(readTextForEditing(files.data), QByteArray("First line\nsecond \xC2\xA0line!"));
    }

    void pictureClipShowsItsThumbnail()
    {
        const ClipPair files{m_dataFolder + "pic.img", m_dataFolder + "pic.tmb"};
        QImage picture(300, 120, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // The 300×120 picture is fitted into 150×150. The scale is 150/300 = 0.5, giving 150×60,
        // which is the size checked below.
        QVERIFY(writeDescription(files.description, m_images.jpegThumbnail(imageToDib(picture), {150, 150}),
                                 kGraphicClipName));
        Opened opened(*this, ColumnKind::Group, files);
        EditClip &editor = opened.editor;
        auto *box = control(editor, "Picture1");
        auto *image = control<QLabel>(editor, "Image1");
        QVERIFY(box->isVisible());
        // A picture clip has no text to enlarge, so the large-font check box is disabled.
        QVERIFY(!control(editor, "BoldCheck")->isEnabled());
        QCOMPARE(image->pixmap().size(), QSize(150, 60));
        QCOMPARE(image->size(), QSize(150, 60)); // never enlarged
        // Image1's geometry is compared with Picture1's own rectangle, so equal centres mean the
        // picture sits centred in its box.
        QCOMPARE(image->geometry().center(), box->rect().center());
        QCOMPARE(control<QLineEdit>(editor, "ClipName")->text(), QLatin1String(kGraphicClipName));
    }

    void failedSaveKeepsTheEditorOpen()
    {
        const ClipPair files = textClip("failing", "old");
        // A directory at the description path plus ".edit" makes the save fail, as the checks
        // below expect.
        QVERIFY(QDir().mkpath(files.description + ".edit"));
        const Snapshot before = filesOf(files);
        Opened opened(*this, ColumnKind::Clipboard, files);
        EditClip &editor = opened.editor;
        control<QPlainTextEdit>(editor, "Text1(0)")->setPlainText("new");
        QTest::mouseClick(control(editor, "SaveBtn"), Qt::LeftButton);
        QVERIFY(editor.isVisible());
        QVERIFY(!editor.saved());
        // Polled, because the failure box can be found only once it has been created and shown.
        QTRY_VERIFY(editor.findChild<QMessageBox *>("SaveFailure") &&
                    editor.findChild<QMessageBox *>("SaveFailure")->isVisible());
        // The edited text is kept, so the user can try saving again.
        QCOMPARE(control<QPlainTextEdit>(editor, "Text1(0)")->toPlainText(), QStringLiteral("new"));
        QVERIFY(filesOf(files) == before);
    }

    void editShowsTheWindowCentredAndGivesTheSavedLook()
    {
        ClipEditorSession session(ColumnKind::Palette4, 0, newClip());
        QRect frame;
        EditClip::driveNextShow([&frame](EditClip &editor) {
            frame = editor.frameGeometry();
            // Surrounding spaces are typed on purpose; the saved name comes back trimmed to
            // "Note".
            control<QLineEdit>(editor, "ClipName")->setText("  Note  ");
            QTest::mouseClick(control(editor, "SaveBtn"), Qt::LeftButton);
        });
        const auto saved = EditClip::edit(nullptr, session, *m_settings, m_images, m_dataFolder);
        QCOMPARE(saved, std::optional<SlotView>(SlotView{"Note", kWhite}));
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        // Centred before its frame is known: off by a frame's width at most.
        QVERIFY2((frame.center() - centre).manhattanLength() <= 8,
                 qPrintable(QString("%1,%2").arg(frame.x()).arg(frame.y())));
        // Saving a new clip writes only its description: the literal "No Clip", the name in a
        // 46-byte fixed field, then four trailing bytes. No data file is created.
        QCOMPARE(readWholeFile(newClip().description),
                 "No Clip" + StoreText::fixedField("Note", 46) + QByteArray("\xFF\xFF\xFF\0", 4));
        QVERIFY(!QFile::exists(newClip().data));

        EditClip::driveNextShow([](EditClip &) {}); // left open: closed without saving
        // The same session is reused; with no save clicked, edit returns an empty optional.
        QVERIFY(!EditClip::edit(nullptr, session, *m_settings, m_images, m_dataFolder));
    }
};

// QTEST_MAIN creates a QApplication, which the widget tests need.
QTEST_MAIN(TestEditClip)
#include "tst_editclip.moc"

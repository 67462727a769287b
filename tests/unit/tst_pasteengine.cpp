/*
 * Tests PasteEngine on a fake platform with real Qt images. Each case writes a clip file with
 * SnapshotWriter, asks the engine to paste it through request (with the Alt flag) or
 * pasteClipFile, and checks the results. The checks cover the formats the fake clipboard restored,
 * the keys the fake keyboard typed, the window activated, and how often the host paused, resumed
 * or minimized. Fields of the settings record choose the paste mode, the paste method, minimizing,
 * file clips and the picture counter, and More Settings chooses the terminal handling. Other cases
 * cover picture copies, attachments kept inside the temp folder, and re-entrant requests.
 */
#include "PasteRig.h"
#include "mainwindow/SlotReleaseHandler.h"
#include "paste/AttachmentRestore.h"
#include "paste/PasteEngine.h"
#include "platform/DibImage.h"
#include "platform/QtImageLibrary.h"
#include "platform/fake/FakePlatform.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using namespace rovan;

static QList<qint32> numbers(const QList<ClipboardFormat> &formats)
{
    QList<qint32> list;
    for (const ClipboardFormat &f : formats)
        list.append(f.number < 0xC000 ? f.number : -1);
    return list;
}

class TestPasteEngine : public QObject
{
    Q_OBJECT

    struct Rig : PasteRig {
        explicit Rig(const SettingsRecord &settings = {}) : PasteRig(settings)
        {
            // A real image library is needed so that bitmap clips can be turned into JPEG copies
            // in the picture tests.
            fake.platform->images = std::make_unique<QtImageLibrary>();
            // Attachments are written only inside this folder, so each rig gets its own folder in
            // its temporary directory.
            engine->tempFolder = dir.filePath("tmp");
            QDir().mkpath(engine->tempFolder);
        }
        QString clip(const QList<FormatRecord> &records, const char *name = "clip.img")
        {
            const QString path = dir.filePath(name);
            SnapshotWriter writer(path);
            for (const FormatRecord &r : records)
                writer.appendRecord(r.format, r.name, r.data);
            // The record count is written last, once every record is in. The default name means
            // that repeated calls overwrite the same file.
            writer.finish(qint32(records.size()));
            return path;
        }
    };

private slots:
    void directAndIndirect_data()
    {
        // Mode 0 is Direct and mode 1 is Indirect; Alt swaps which kind of click pastes.
        QTest::addColumn<int>("pasteMode");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Direct click pastes") << 0 << false << QStringList{"^v"};
        QTest::newRow("Direct Alt+click only loads") << 0 << true << QStringList{};
        QTest::newRow("Indirect click only loads") << 1 << false << QStringList{};
        QTest::newRow("Indirect Alt+click pastes after Alt") << 1 << true << QStringList{"^v"};
    }
    void directAndIndirect()
    {
        QFETCH(int, pasteMode);
        QFETCH(bool, alt);
        QFETCH(QStringList, keys);
        SettingsRecord settings;
        settings.pasteMode = qint16(pasteMode);
        Rig rig(settings);
        const QString path = rig.clip({{1, {}, QByteArray("hi\0", 3)}});
        rig.engine->request(path, alt);
        QCOMPARE(typed(*rig.fake.keyboard), keys);
        // Whether or not a key is typed, the target window 77 is activated, the text format is put
        // back on the clipboard, and capture is paused and resumed exactly once.
        QCOMPARE(rig.fake.windows->activated, QList<WindowId>{77});
        QCOMPARE(numbers(rig.fake.clipboard->restored), QList<qint32>{1});
        QCOMPARE(rig.host.pauses, 1);
        QCOMPARE(rig.host.resumes, 1);
    }

    void secondaryMethodUsesShiftInsertAndPrimary()
    {
        SettingsRecord settings;
        settings.pasteMethod = 1;
        Rig rig(settings);
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        QCOMPARE(typed(*rig.fake.keyboard), QStringList{"+{Insert}"});
        // Method 1 types Shift+Insert and puts the clip into the primary selection as well.
        QVERIFY(rig.fake.clipboard->restoredToPrimary);
    }

    // Terminals (the list in More Options) paste with Shift+Insert from the
    // primary selection whatever the method; other windows keep Ctrl+V, and
    // so do terminals once the user turns this off.
    void terminalsPasteWithShiftInsert_data()
    {
        QTest::addColumn<QStringList>("application");
        QTest::addColumn<bool>("switchedOn");
        QTest::addColumn<bool>("shiftInsert");
        // Each row lists the names the target window is known by. A match on any of them,
        // including a reverse-domain app id, counts as a terminal.
        QTest::newRow("xterm") << QStringList{"xterm", "XTerm"} << true << true;
        QTest::newRow("foot, by its app id") << QStringList{"foot"} << true << true;
        QTest::newRow("konsole, by a reverse-domain app id") << QStringList{"org.kde.konsole"} << true << true;
        QTest::newRow("an editor") << QStringList{"mousepad", "Mousepad"} << true << false;
        QTest::newRow("a window nothing is known of") << QStringList{} << true << false;
        QTest::newRow("xterm, switched off") << QStringList{"xterm", "XTerm"} << false << false;
    }
    void terminalsPasteWithShiftInsert()
    {
        QFETCH(QStringList, application);
        QFETCH(bool, switchedOn);
        QFETCH(bool, shiftInsert);
        Rig rig;
        rig.context.more.setPasteTerminalsWithShiftInsert(switchedOn);
        // Window 77 is the rig's target, so its names decide the key typed.
        rig.fake.windows->applications.insert(77, application);
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        QCOMPARE(typed(*rig.fake.keyboard), QStringList{shiftInsert ? "+{Insert}" : "^v"});
        QCOMPARE(rig.fake.clipboard->restoredToPrimary, shiftInsert);
    }

    void formFillClearsFieldThenTabs()
    {
        SettingsRecord settings;
        settings.pasteMode = 1;
        settings.minimizeAfterPaste = 1;
        Rig rig(settings);
        rig.engine->setFormFill(true);
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        // Home, Shift+End and BackSpace empty the field before Ctrl+V, and Tab moves on without
        // waiting. This happens on a plain click even though mode 1, Indirect, only loads on a
        // plain click.
        QCOMPARE(typed(*rig.fake.keyboard),
                 (QStringList{"{Home}", "+{End}", "{BackSpace}", "^v", "{Tab} (no wait)"}));
        QCOMPARE(rig.host.minimizes, 0); // form fill never minimizes
    }

    void minimizeAfterPaste()
    {
        SettingsRecord settings;
        settings.minimizeAfterPaste = 1;
        Rig rig(settings);
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        QCOMPARE(rig.host.minimizes, 1);
        rig.host.onTop = true;
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        // The second paste, with the host on top, does not minimize, so the count stays at 1.
        QCOMPARE(rig.host.minimizes, 1);
    }

    void closedTargetTypesNothing()
    {
        Rig rig;
        rig.fake.windows->closed.append(77);
        rig.engine->request(rig.clip({{1, {}, QByteArray("hi\0", 3)}}), false);
        QCOMPARE(rig.fake.clipboard->contentSets, 1); // the clip stays on the clipboard
        // The clip is still set on the clipboard once, but no key goes to a closed window, and the
        // engine is free again afterwards.
        QVERIFY(rig.fake.keyboard->sent.isEmpty());
        QVERIFY(!rig.engine->isBusy());
    }

    void missingClipDoesNothing()
    {
        Rig rig;
        rig.engine->pasteClipFile(rig.dir.filePath("gone.img"));
        QCOMPARE(rig.fake.clipboard->contentSets, 0);
        QVERIFY(rig.fake.windows->activated.isEmpty());
    }

    void restoreRules()
    {
        Rig rig;
        const QString path = rig.clip({{1, {}, QByteArray("t\0", 2)},
                                       {7, {}, QByteArray("o\0", 2)},
                                       {0xC005, "Link Source", "x"},
                                       {0xC006, "Embed Source", "x"},
                                       {0xC123, "Rich Text Format", "{\\rtf}"},
                                       {2, {}, "bitmap handle"}});
        rig.engine->pasteClipFile(path);
        const auto &restored = rig.fake.clipboard->restored;
        // Of the six records, Link Source and Embed Source are dropped. The text, format 7, Rich
        // Text Format and format 2 are restored in that order.
        QCOMPARE(restored.size(), 4);
        QCOMPARE(restored[2].name, QStringLiteral("Rich Text Format"));
        // Named formats are registered again under today's number.
        QCOMPARE(restored[2].number, rig.fake.clipboard->registry.registerFormat("Rich Text Format"));
        QCOMPARE(restored[3].number, 2);
    }

    void textOnly()
    {
        Rig rig;
        rig.engine->setTextOnly(true);
        rig.engine->pasteClipFile(
            rig.clip({{0xC001, "HTML Format", "<b>x</b>"}, {1, {}, QByteArray("t\0", 2)}, {8, {}, "dib"}}));
        QCOMPARE(numbers(rig.fake.clipboard->restored), QList<qint32>{1});
        rig.engine->pasteClipFile(rig.clip({{8, {}, "dib"}}));
        QVERIFY(rig.fake.clipboard->restored.isEmpty());
        // With text only, a clip with no text restores nothing, yet the paste key is still typed
        // each time.
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "^v"})); // still typed
    }

    void fileClipsDisabledPastesPathText()
    {
        Rig rig; // FileClips 0
        const QString path = rig.clip({{0xC00B, "x-special/gnome-copied-files", "copy\nfile:///tmp/a"},
                                       {15, {}, "DROPFILES"},
                                       {0xC00A, "FileName", "/tmp/a\0"},
                                       {1, {}, QByteArray("/tmp/a\0", 7)}});
        rig.engine->pasteClipFile(path);
        // With file clips off (the default), only the text holding the path is restored. The
        // copied-files list, the format 15 record and FileName are dropped; with file clips on,
        // format 15 is kept along with the text.
        QCOMPARE(numbers(rig.fake.clipboard->restored), QList<qint32>{1});
        SettingsRecord enabled;
        enabled.fileClips = 1;
        Rig withFiles(enabled);
        withFiles.engine->pasteClipFile(
            withFiles.clip({{15, {}, "DROPFILES"}, {1, {}, QByteArray("x\0", 2)}}));
        QCOMPARE(numbers(withFiles.fake.clipboard->restored), (QList<qint32>{15, 1}));
    }

    void plainTextLayout()
    {
        Rig rig;
        const QString path = rig.dir.filePath("plain.img");
        QVERIFY(writePlainText(path, "edited"));
        rig.engine->pasteClipFile(path);
        // A plain-text clip file is restored as one text format whose data gains a closing NUL:
        // "edited" becomes 7 bytes.
        QCOMPARE(rig.fake.clipboard->restored, (QList<ClipboardFormat>{{1, {}, QByteArray("edited\0", 7)}}));
    }

    void pictureGetsJpegCopyAndFragment()
    {
        SettingsRecord settings;
        settings.pictureCounter = 100;
        Rig rig(settings);
        QImage image(30, 12, QImage::Format_RGB32);
        image.fill(Qt::blue);
        rig.engine->pasteClipFile(rig.clip({{8, {}, imageToDib(image)}}));
        QCOMPARE(rig.context.settings.record().pictureCounter, qint16(1)); // 100 wraps to 1
        // The copy is named after the counter that has just been advanced, so the second picture
        // below becomes OL2.jpg.
        const QString jpeg = rig.context.folders.dataFolder + "OL1.jpg";
        QCOMPARE(QImage(jpeg).size(), QSize(30, 12));
        const auto &restored = rig.fake.clipboard->restored;
        QCOMPARE(restored.size(), 2);
        QCOMPARE(restored[1].name, QStringLiteral("HTML Format"));
        // The generated HTML fragment points at the JPEG by file URL and gives its height and
        // width, 12 and 30.
        QVERIFY(restored[1].data.contains("<IMG Height=12 src=\"" + QUrl::fromLocalFile(jpeg).toEncoded() +
                                          "\" width=30>"));
        QVERIFY(readWholeFile(rig.context.folders.dataFolder + "Temp.htm").contains("OL1.jpg"));
        // The new counter is also saved to ClipZet.ini in the rig's folder.
        QCOMPARE(SettingsRecord::fromBytes(readWholeFile(rig.dir.filePath("ClipZet.ini"))).pictureCounter, 1);

        // A clip that has its own HTML gets the copy but no fragment.
        rig.engine->pasteClipFile(rig.clip({{8, {}, imageToDib(image)}, {0xC001, "HTML Format", "<p>"}}));
        QCOMPARE(rig.fake.clipboard->restored.size(), 2);
        QCOMPARE(rig.fake.clipboard->restored[1].data, QByteArray("<p>"));
        QVERIFY(QFile::exists(rig.context.folders.dataFolder + "OL2.jpg"));
    }

    void pictureCopiesArePrivate()
    {
        Rig rig;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // With umask 022, files made with default modes would come out 0644, so a result of 0600
        // shows the engine sets the modes itself. The old umask is put back so that later cases
        // are not affected.
        const mode_t old = ::umask(022);
        rig.engine->pasteClipFile(rig.clip({{8, {}, imageToDib(image)}}));
        ::umask(old);
        for (const char *name : {"OL1.jpg", "Temp.htm"}) {
            const QString path = rig.context.folders.dataFolder + name;
            struct stat status {
            };
            QVERIFY2(::stat(QFile::encodeName(path).constData(), &status) == 0, name);
            QCOMPARE(status.st_mode & 0777, mode_t(0600));
        }
    }

    // The paste key waits for the target to ask for the clipboard as it gets
    // the focus, but only at windows not known never to ask.
    void waitsForTheTargetsQuestionUntilItNeverComes()
    {
        Rig rig;
        const QString path = rig.clip({{1, {}, QByteArray("hi\0", 3)}});
        rig.fake.clipboard->targetAsks = false;
        rig.engine->pasteClipFile(path);
        rig.engine->pasteClipFile(path);
        // Window 77 does not ask for the clipboard, so only the first paste waits and the second
        // skips the wait.
        QCOMPARE(rig.fake.clipboard->requestWaits, 1);
        rig.host.target = 78; // another window: asked about afresh
        rig.fake.clipboard->targetAsks = true;
        rig.engine->pasteClipFile(path);
        rig.engine->pasteClipFile(path);
        // Window 78 asks, so both of its pastes wait, making 1 + 2 = 3 waits in all.
        QCOMPARE(rig.fake.clipboard->requestWaits, 3);
        QCOMPARE(rig.fake.keyboard->sent.size(), 4); // every paste typed its key
    }

    void busyEngineDropsASecondRequest()
    {
        Rig rig;
        const QString path = rig.clip({{1, {}, QByteArray("hi\0", 3)}});
        // The keyboard wait lets other handlers run; one of them asks again.
        int nested = 0;
        struct ReentrantKeyboard : Keyboard {
            std::function<void()> during;
            int sends = 0;
            bool send(const QList<KeyStroke> &, bool) override
            {
                ++sends;
                if (during)
                    during();
                return true;
            }
        } *keyboard = new ReentrantKeyboard;
        rig.fake.platform->keyboard.reset(keyboard);
        // The nested call runs while the first paste is still typing its key.
        keyboard->during = [&] {
            ++nested;
            rig.engine->pasteClipFile(path);
        };
        rig.engine->pasteClipFile(path);
        QCOMPARE(nested, 1);
        QCOMPARE(keyboard->sends, 1);
        // The nested request did run, yet only one key send and one clipboard set happened, so the
        // busy engine dropped the second request.
        QCOMPARE(rig.fake.clipboard->contentSets, 1);
    }

    void stripPastesThePreviewedClipAsText()
    {
        Rig rig;
        LibraryState libraries;
        ColumnModel model;
        model.lastUsedSlot = 0;
        QDir().mkpath(rig.context.folders.clipsFolder);
        rig.clip({{0xC001, "HTML Format", "<b>x</b>"}, {1, {}, QByteArray("t\0", 2)}});
        // The clip is moved to the name the clipboard column's slot 0 reads from.
        QFile::rename(rig.dir.filePath("clip.img"), rig.context.folders.clipsFolder + "Clip0.img");
        SlotReleaseHandler handler(rig.context, libraries, model, *rig.engine);
        model.previewed = {1, 0};
        handler.stripPaste();
        QCOMPARE(numbers(rig.fake.clipboard->restored), QList<qint32>{1});
        handler.release(ColumnKind::Clipboard, 0, MouseButton::Left, false);
        // The later ordinary release restores both formats, so text only is not left switched on.
        QCOMPARE(rig.fake.clipboard->restored.size(), 2); // text only was for the Strip paste alone
    }

    void damagedRecordCountPastesNothing()
    {
        Rig rig;
        const QString path = rig.dir.filePath("damaged.img");
        // These eight bytes do not form a usable clip, and nothing is put on the clipboard.
        QVERIFY(replaceFileContent(path, QByteArray::fromHex("ffffffffffffff7f")));
        rig.engine->pasteClipFile(path);
        QVERIFY(rig.fake.clipboard->restored.isEmpty());
    }

    void attachmentsOnlyInsideTemp()
    {
        Rig rig;
        const QString temp = rig.engine->tempFolder;
        // The link inside the temp folder points back out to the rig's folder, so a path through
        // it would land outside the temp folder.
        QVERIFY(QFile::link(rig.dir.path(), temp + "/escape"));
        const QString path = rig.clip({{0xC001, "HTML Format", "<img>"}});
        QVERIFY(appendTail(path, {{temp + "/clip_files/image001.png", "PNG"},
                                  {temp + "/../outside.txt", "no"},
                                  {rig.dir.filePath("outside2.txt"), "no"},
                                  {temp + "/escape/through-link.txt", "no"},
                                  {"relative/path.txt", "no"}}));
        rig.engine->pasteClipFile(path);
        // Only the attachment below the temp folder is written. The paths that climb out with
        // "..", lie elsewhere, pass through the link or are relative are all skipped.
        QCOMPARE(readWholeFile(temp + "/clip_files/image001.png"), QByteArray("PNG"));
        QVERIFY(!QFile::exists(rig.dir.filePath("outside.txt")));
        QVERIFY(!QFile::exists(rig.dir.filePath("outside2.txt")));
        QVERIFY(!QFile::exists(rig.dir.filePath("through-link.txt")));
        QCOMPARE(typed(*rig.fake.keyboard), QStringList{"^v"}); // the paste went on
    }
};

QTEST_GUILESS_MAIN(TestPasteEngine)
#include "tst_pasteengine.moc"

/*
 * End-to-end tests of clipboard capture: each test makes a program folder, starts the program and
 * waits for its main window, puts content on the X clipboard through xclip or a ClipboardOwner
 * helper, and then checks what lands in Data/Clips. Each slot's clip is a pair of files:
 * Clip<slot>.img holds the format records and Clip<slot>.tmb the description with the clip's name.
 * Tests poll for files and for the program's report lines ("seen", "captured N", "capture on/off",
 * "excluded", "too large"). A mark is taken before each action so that only report lines printed
 * after it count.
 */
#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "settings/SettingsRecord.h"
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace e2e;
using namespace rovan;

// Centre of the capture switch in the main window, from its layout in twips.
static const QPoint kCaptureButton(px(8256 + 60 + 2700 / 2), px(1656 + 3300 + 336 / 2));

// Each slot runs its own program in a fresh folder, so clips from one test never reach another;
// the static helpers take the folder or the program they work on.
class TestE2eCapture : public QObject
{
    Q_OBJECT

    static QString clipPath(const ProgramFolder &folder, int slot, const char *type)
    {
        // For slot 3 and type "tmb" this gives Data/Clips/Clip3.tmb inside the folder.
        return folder.file(QStringLiteral("Data/Clips/Clip%1.%2").arg(slot).arg(type));
    }

    // Waits until the clip of the slot is complete (its description names it).
    static bool waitForClip(const ProgramFolder &folder, int slot, int timeoutMs = 6000)
    {
        // Polls until the clip is complete or the timeout ends; false on timeout, which the
        // callers turn into a failed QVERIFY.
        return waitUntil(
            [&] {
                // A clip counts as written only when its description can be read and its data file
                // exists, so a half-written pair is not taken for a clip.
                return readDescriptionTail(clipPath(folder, slot, "tmb")).has_value() &&
                       QFile::exists(clipPath(folder, slot, "img"));
            },
            timeoutMs);
    }

    static QString nameOf(const ProgramFolder &folder, int slot)
    {
        // An unreadable or absent description gives an empty name, so a comparison with an
        // expected name fails instead of reading a missing value.
        const auto tail = readDescriptionTail(clipPath(folder, slot, "tmb"));
        return tail ? tail->name : QString();
    }

    // Writes settings with the given clipboard order and noReminder 0, so a reminder can come up,
    // then fills slots 0 to clips-1. With clips 29, slots 0..28 hold "old 0".."old 28" and slot 29
    // is left free.
    static void prefill(const ProgramFolder &folder, int clips, int order)
    {
        SettingsRecord settings;
        settings.clipboardOrder = qint16(order);
        settings.noReminder = 0;
        QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
        QDir().mkpath(folder.file("Data/Clips"));
        for (int s = 0; s < clips; ++s) {
            SnapshotWriter writer(clipPath(folder, s, "img"));
            // One format-1 record per clip, the text ending in a NUL, as captured text is stored.
            writer.appendRecord(1, {}, QByteArray("old ") + QByteArray::number(s) + '\0');
            QVERIFY(writer.finish(1));
            QVERIFY(writeTextDescription(clipPath(folder, s, "tmb"), QStringLiteral("old %1").arg(s)));
        }
    }

    // Returns 0 when no main window appeared; every caller checks the result with QVERIFY.
    static quint64 start(RunningProgram &program) { return program.waitForWindow(); }

    static int capturedLines(RunningProgram &program)
    {
        // Counts "captured " lines over the program's whole output, not from a mark.
        return int(program.lines().filter(QRegularExpression("^captured ")).size());
    }

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void textWithControlCharacters()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // Start-of-heading and STX bytes, a tab and a CRLF line end test how control characters
        // are stored and named.
        const QByteArray text("\x01\tTab\x02 line\r\nsecond");
        copyWithXclip("UTF8_STRING", text);
        QVERIFY(waitForClip(folder, 0));
        const QList<FormatRecord> records = readAllRecords(clipPath(folder, 0, "img"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].format, 1);
        // The data record keeps every byte as copied, plus a terminating NUL.
        QCOMPARE(records[0].data, text + '\0');
        // The description holds the text with its control characters changed or dropped, then the
        // name "Tab line" padded with spaces to 50 characters.
        QCOMPARE(readWholeFile(clipPath(folder, 0, "tmb")),
                 QByteArray("      Tab line\r\nsecond") + QByteArray("Tab line").leftJustified(50, ' '));
    }

    void htmlWithTextFromOneOwner()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // One owner offers both HTML and plain text, so one clip is expected to hold both.
        ClipboardOwner owner({{"text/html", "<p>Hi <b>there</b></p>"}, {"UTF8_STRING", "Hi there"}});
        QVERIFY(waitForClip(folder, 0));
        const QByteArray content = readWholeFile(clipPath(folder, 0, "img"));
        const QList<FormatRecord> records = readAllRecords(clipPath(folder, 0, "img"));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].format, 1);
        QCOMPARE(records[1].name, QStringLiteral("HTML Format"));
        // The HTML is stored wrapped between StartFragment and EndFragment markers.
        QVERIFY(records[1].data.contains("<!--StartFragment--><p>Hi <b>there</b></p><!--EndFragment-->"));
        QVERIFY(content.endsWith(QByteArray(4, '\0'))); // no local folder: the Long 0 tail
        // The name comes from the plain-text target, not from the HTML.
        QCOMPARE(nameOf(folder, 0), QStringLiteral("Hi there"));
    }

    void pngPicture()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        QImage image(640, 200, QImage::Format_RGB32);
        image.fill(qRgb(0, 128, 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded to PNG in memory, so the stored bytes can be compared with exactly
        // what was offered.
        image.save(&buffer, "PNG");
        copyWithXclip("image/png", png);
        QVERIFY(waitForClip(folder, 0));
        // Kept as the PNG it came as, byte for byte.
        const QList<FormatRecord> records = readAllRecords(clipPath(folder, 0, "img"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].name, QStringLiteral("image/png"));
        QCOMPARE(records[0].data, png);
        QCOMPARE(nameOf(folder, 0), QStringLiteral("Graphic Clip"));
        const QImage thumbnail =
            QImage::fromData(readDescriptionPreview(clipPath(folder, 0, "tmb")).head, "JPEG");
        // The thumbnail keeps the picture's proportions: 640x200 scaled to 303 wide gives 200 *
        // 303 / 640 = 94.7, rounded to 95.
        QCOMPARE(thumbnail.size(), QSize(303, 95));
    }

    void fileList()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // Two URIs, one with a percent-encoded space, each ending in CRLF.
        copyWithXclip("text/uri-list", "file:///tmp/first%20file.txt\r\nfile:///etc/hosts\r\n");
        QVERIFY(waitForClip(folder, 0));
        const QList<FormatRecord> records = readAllRecords(clipPath(folder, 0, "img"));
        // Three records are expected: format 15, a "FileName" record, and format-1 text with the
        // paths decoded ("%20" becomes a space) and joined by "\n".
        QCOMPARE(records.size(), 3);
        QCOMPARE(records[0].format, 15);
        QCOMPARE(records[1].name, QStringLiteral("FileName"));
        QCOMPARE(records[2].format, 1);
        QCOMPARE(records[2].data, QByteArray("/tmp/first file.txt\n/etc/hosts") + '\0');
        QCOMPARE(nameOf(folder, 0), QStringLiteral("/tmp/first file.txt"));
    }

    void applicationOwnTarget()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // The length is given because the value starts with a NUL byte and ends in 0xff; without
        // it the array would be empty.
        ClipboardOwner owner({{"application/x-rovan-test", QByteArray("\0binary\xff", 8)}});
        QVERIFY(waitForClip(folder, 0));
        const QList<FormatRecord> records = readAllRecords(clipPath(folder, 0, "img"));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].name, QStringLiteral("application/x-rovan-test"));
        // A target with no standard format gets a registered format number, at 0xC000 or above.
        QVERIFY(records[0].format >= 0xC000);
        QCOMPARE(records[0].data, QByteArray("\0binary\xff", 8));
        QCOMPARE(nameOf(folder, 0), QStringLiteral("Program Specific Clip"));
    }

    void ownMarkerAndSecretsAreNeverCaptured_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("muted");
        // Rows: a target marking the program's own data, a password manager's hint, and that hint
        // from an owner that holds back its answer.
        QTest::newRow("the program's own marker") << QByteArray("rovanClipData") << QByteArray("ok") << false;
        QTest::newRow("a password manager's secret")
            << QByteArray("x-kde-passwordManagerHint") << QByteArray("secret") << false;
        QTest::newRow("a secret hint too slow to arrive")
            << QByteArray("x-kde-passwordManagerHint") << QByteArray("secret") << true;
    }
    void ownMarkerAndSecretsAreNeverCaptured()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, value);
        QFETCH(bool, muted);
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        {
            const int before = program.mark();
            // In the "muted" row the owner is given the hint target in its list of targets it is
            // slow to answer or never answers.
            ClipboardOwner owner({{"UTF8_STRING", "hunter2"}, {target, value}}, false,
                                 muted ? QList<QByteArray>{target} : QList<QByteArray>{});
            // The "seen" line shows the change was noticed before the owner goes out of scope.
            QVERIFY(!program.waitForLine("seen", before).isEmpty());
        }
        // No clip was written; the plain copy after it shows capture still works and fills slot 0.
        QVERIFY(!QFile::exists(clipPath(folder, 0, "img")));
        copyWithXclip("UTF8_STRING", "plain");
        QVERIFY(waitForClip(folder, 0));
        QCOMPARE(nameOf(folder, 0), QStringLiteral("plain"));
    }

    // Copies made in a password manager (in the excluded applications by
    // default) are never read: known by the owner window's class, or, when
    // the owner is a helper window without one, by the window in front.
    void excludedApplicationsAreNeverCaptured_data()
    {
        QTest::addColumn<bool>("ownerNamed");
        QTest::newRow("the owner's window class") << true;
        QTest::newRow("a helper owner, the password manager in front") << false;
    }
    void excludedApplicationsAreNeverCaptured()
    {
        QFETCH(bool, ownerNamed);
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // A visible window to put in front; in the helper-owner case it is given the password
        // manager's window class.
        PasteTarget front(folder);
        QVERIFY(front.window);
        if (!ownerNamed) {
            run(QStringLiteral("xdotool"), {QStringLiteral("set_window"), QStringLiteral("--classname"),
                                            QStringLiteral("keepassxc"), QStringLiteral("--class"),
                                            QStringLiteral("KeePassXC"), QString::number(front.window)});
        }
        QVERIFY(activate(front.window));
        {
            const int before = program.mark();
            // In the named case the owner's own window carries the password manager's class.
            ClipboardOwner owner({{"UTF8_STRING", "hunter2"}}, false, {},
                                 ownerNamed ? QStringList{"--class", "keepassxc"} : QStringList{});
            QVERIFY(!program.waitForLine("excluded", before).isEmpty());
            QVERIFY(!program.waitForLine("seen", before).isEmpty());
            // Not even asked what it offers.
            QCOMPARE(owner.requests(), 0);
        }
        QVERIFY(!QFile::exists(clipPath(folder, 0, "img")));
        // Other applications' copies are still taken (xclip's window has no
        // class either: the password manager must not stay in front).
        front.close();
        copyWithXclip("UTF8_STRING", "plain");
        QVERIFY(waitForClip(folder, 0));
        QCOMPARE(nameOf(folder, 0), QStringLiteral("plain"));
    }

    // With "Keep selected text" on, a line selected with the mouse in a real
    // xterm becomes one clip, though the selection grew click by click.
    void textSelectedInATerminalBecomesAClip()
    {
        ProgramFolder folder;
        // MoreOptions.ini switches on keeping text selected with the mouse.
        QVERIFY(replaceFileContent(folder.file("MoreOptions.ini"), "[Capture]\nKeepSelectedText = true\n"));
        RunningProgram program(folder);
        QVERIFY(start(program));
        QProcess xterm;
        // The shell prints one line and cat keeps the terminal open without exiting.
        xterm.start(QStringLiteral("xterm"), {"-title", "rovan selection", "-geometry", "40x5+0+0", "-e", "sh", "-c",
                                              "echo selected words here; exec cat"});
        QList<quint64> windows;
        QVERIFY(waitUntil([&] { return !(windows = findWindows("^rovan selection$")).isEmpty(); }, 10000));
        QVERIFY(activate(windows.first()));
        const int before = program.mark();
        // Three clicks on the first line: a word, then the whole line with its
        // line end, each a new selection.
        run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(windows.first()), "20", "8",
                                        "click", "--repeat", "3", "--delay", "80", "1"});
        // The selection report may come late, so 8000 ms are allowed here.
        QVERIFY(!program.waitForLine("selection kept", before, 8000).isEmpty());
        QVERIFY(waitForClip(folder, 0));
        // 21 bytes: "selected words here\n" is 20 characters, plus the terminating NUL.
        QCOMPARE(readTextForEditing(clipPath(folder, 0, "img")), QByteArray("selected words here\n\0", 21));
        // No second clip: the word selected by the first click did not become a clip of its own.
        QVERIFY(!QFile::exists(clipPath(folder, 1, "img")));
        xterm.kill();
        xterm.waitForFinished(2000);
    }

    // The same in a Qt text field: a word selected by a double click.
    void wordSelectedInATextFieldBecomesAClip()
    {
        ProgramFolder folder;
        QVERIFY(replaceFileContent(folder.file("MoreOptions.ini"), "[Capture]\nKeepSelectedText = true\n"));
        RunningProgram program(folder);
        QVERIFY(start(program));
        PasteTarget field(folder, QStringLiteral("alpha beta gamma"));
        QVERIFY(field.window);
        QVERIFY(activate(field.window));
        const int before = program.mark();
        // A double click near the field's left end selects its first word, "alpha", stored as 6
        // bytes with the NUL.
        run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(field.window), "22", "20", "click",
                                        "--repeat", "2", "--delay", "80", "1"});
        QVERIFY(!program.waitForLine("selection kept", before, 8000).isEmpty());
        QVERIFY(waitForClip(folder, 0));
        QCOMPARE(readTextForEditing(clipPath(folder, 0, "img")), QByteArray("alpha\0", 6));
    }

    void silentOwnerDoesNotHangCapture()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        const quint64 window = start(program);
        QVERIFY(window);
        {
            // The second argument makes the owner never answer a read; it stays so until the block
            // ends.
            ClipboardOwner silent({{"UTF8_STRING", "never sent"}}, true);
            // The window answers clicks while a read waits for the silent owner.
            const int before = program.mark();
            // Switching capture off and on while the read waits shows the window still handles
            // input.
            clickAt(window, kCaptureButton.x(), kCaptureButton.y());
            QVERIFY(!program.waitForLine("capture off", before).isEmpty());
            clickAt(window, kCaptureButton.x(), kCaptureButton.y());
            QVERIFY(!program.waitForLine("capture on", before).isEmpty());
            copyWithXclip("UTF8_STRING", "after the silent one");
        }
        // The longer timeout leaves time for the pending read to be given up.
        QVERIFY(waitForClip(folder, 0, 8000));
        QCOMPARE(nameOf(folder, 0), QStringLiteral("after the silent one"));
        // The silent owner's content never became a clip: only slot 0 is filled.
        QVERIFY(!QFile::exists(clipPath(folder, 1, "img")));
    }

    // An owner that copies 50 times a second: no content twice, none out of
    // order, never two contents in one clip, and the last one kept.
    void ownerChangingFiftyTimesASecond()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        // The owner changes its content 50 times at 20 ms intervals; each content has a text and a
        // sequence target.
        ClipboardOwner owner({{"UTF8_STRING", "text"}, {"application/x-rovan-seq", "seq"}}, false, {},
                             {"--cycle", "50", "--interval", "20"});
        // Contents that changed before they were read are skipped, so how
        // many clips there are depends on the machine's speed; the newest
        // content ends in the last filled slot (slot 29 once the column
        // scrolls).
        auto lastFilled = [&] {
            // Counts up from slot 0 while description files exist, stopping at 29; gives -1 when
            // slot 0 is still empty.
            int last = -1;
            while (last < 29 && QFile::exists(clipPath(folder, last + 1, "tmb")))
                ++last;
            return last;
        };
        QVERIFY(
            waitUntil([&] { return lastFilled() >= 0 && nameOf(folder, lastFilled()) == "text-49"; }, 15000));
        int previous = -1;
        for (int slot = 0; slot <= lastFilled(); ++slot) {
            const QList<FormatRecord> records = readAllRecords(clipPath(folder, slot, "img"));
            QCOMPARE(records.size(), 2);
            // chopped(1) drops the text record's terminating NUL.
            const QByteArray text = records[0].data.chopped(1);
            const QByteArray seq = records[1].data;
            // "text-17".mid(5) and "seq-17".mid(4) are both "17": the two records came from the
            // same content.
            QCOMPARE(text.mid(5), seq.mid(4)); // one content, not two
            const int index = text.mid(5).toInt();
            // Strictly rising numbers mean no content was kept twice and none out of order.
            QVERIFY2(index > previous, qPrintable(QString("slot %1 holds %2").arg(slot).arg(text)));
            previous = index;
        }
    }

    // An owner that copies anew the moment it has answered: each content
    // came whole before it was replaced, so each is kept, in order.
    void contentReplacedRightAfterItsReadIsKept()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        ClipboardOwner owner({{"UTF8_STRING", "text"}}, false, {},
                             {"--cycle", "3", "--interval", "600000", "--renew-after", "UTF8_STRING"});
        // Slot 2 filled means three clips, one per cycle.
        QVERIFY(waitForClip(folder, 2, 8000));
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(nameOf(folder, slot), QStringLiteral("text-%1").arg(slot));
    }

    // A 20 MB text is kept whole; a 150 MB one is left out with one notice,
    // and the program's memory stays well below what it would take.
    void largeCopiesAreBounded()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        QVERIFY(start(program));
        const QString status = QStringLiteral("/proc/%1/status").arg(program.process().processId());
        // Reads a kilobyte count from the status file: "VmRSS:   12345 kB" gives 12345, and -1 if
        // the field is absent.
        auto kilobytes = [&](const char *field) {
            for (const QByteArray &line : readWholeFile(status).split('\n')) {
                if (line.startsWith(field))
                    return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
            }
            return -1LL;
        };
        const qint64 idle = kilobytes("VmRSS:");
        QVERIFY(idle > 0);

        // 20 MiB of text after one header line.
        const QByteArray twenty = QByteArray("twenty megabytes\n") + QByteArray(20 * 1024 * 1024, 'x');
        copyWithXclip("UTF8_STRING", twenty);
        QVERIFY(waitForClip(folder, 0, 20000));
        // The stored record is one byte longer than the copy because of its terminating NUL.
        QCOMPARE(readAllRecords(clipPath(folder, 0, "img")).value(0).data.size(), twenty.size() + 1);

        const qint64 beforeLarge = kilobytes("VmRSS:");
        // Peak resident size from here on only.
        QFile clearRefs(QStringLiteral("/proc/%1/clear_refs").arg(program.process().processId()));
        // Writing "5" to clear_refs resets the kernel's peak resident size, so VmHWM measures only
        // the large copy.
        QVERIFY(clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1);
        clearRefs.close();
        const int before = program.mark();
        // 150 MiB, more than the program keeps.
        copyWithXclip("UTF8_STRING", QByteArray(150 * 1024 * 1024, 'y'));
        QVERIFY(!program.waitForLine("seen", before, 30000).isEmpty());
        // The refusal is reported within a second after the change is seen.
        QVERIFY(!program.waitForLine("too large", before, 1000).isEmpty());
        QVERIFY(!QFile::exists(clipPath(folder, 1, "img")));
        QVERIFY(waitUntil([&] { return !findWindows("^ Rovan Clipboard$").isEmpty(); }, 5000)); // the notice
        const qint64 peak = kilobytes("VmHWM:");
        qInfo("resident: %lld kB idle, %lld kB after 20 MB, peak %lld kB while 150 MB were offered", idle,
              beforeLarge, peak);
        // The peak may rise less than 100 MiB above the higher baseline, well under the 150 MiB
        // offered.
        QVERIFY2(peak - qMax(idle, beforeLarge) < 100 * 1024,
                 qPrintable(QString("idle %1 kB, peak %2 kB").arg(idle).arg(peak)));
    }

    void captureSwitchOffAndOn()
    {
        ProgramFolder folder;
        RunningProgram program(folder);
        const quint64 window = start(program);
        QVERIFY(window);
        int before = program.mark();
        clickAt(window, kCaptureButton.x(), kCaptureButton.y());
        QVERIFY(!program.waitForLine("capture off", before).isEmpty());
        before = program.mark();
        copyWithXclip("UTF8_STRING", "copied while off");
        // The change is seen while capture is off, but nothing is written.
        QVERIFY(!program.waitForLine("seen", before).isEmpty());
        QVERIFY(!QFile::exists(clipPath(folder, 0, "img")));
        before = program.mark();
        clickAt(window, kCaptureButton.x(), kCaptureButton.y());
        QVERIFY(!program.waitForLine("capture on", before).isEmpty());
        copyWithXclip("UTF8_STRING", "copied while on");
        QVERIFY(waitForClip(folder, 0));
        // Slot 0 holds the later copy: the one made while off was never taken.
        QCOMPARE(nameOf(folder, 0), QStringLiteral("copied while on"));
        before = program.mark();
        copyWithXclip("UTF8_STRING", "third");
        QVERIFY(waitForClip(folder, 1));
        QCOMPARE(nameOf(folder, 1), QStringLiteral("third"));
        // The files are in place a moment before the report says so.
        QVERIFY(!program.waitForLine("captured 1", before).isEmpty());
        // Two reports over the whole run: one for each of the two copies taken while on.
        QCOMPARE(capturedLines(program), 2); // each content once
    }

    void orderLastRemindsOnceThenScrolls()
    {
        ProgramFolder folder;
        // 29 old clips in "last" order, so the next copy fills slot 29, the last one, and the
        // reminder comes up.
        prefill(folder, 29, 0);
        RunningProgram program(folder);
        QVERIFY(start(program));
        // The user types in another application when the column fills.
        const QString log = folder.file("keys.log");
        QProcess typist;
        // The key target writes each key it receives to the log, one per line.
        typist.start(QStringLiteral(KEYTARGET_EXECUTABLE), {QStringLiteral("rovan typing target"), log});
        QList<quint64> typing;
        QVERIFY(waitUntil([&] { return !(typing = findWindows("^rovan typing target$")).isEmpty(); }, 10000));
        QVERIFY(activate(typing.first()));
        const int first = program.mark();
        copyWithXclip("UTF8_STRING", "thirtieth");
        // The reminder comes as the column fills, before the clip is written,
        // on top but without taking the keyboard: typing goes on where it was.
        QList<quint64> reminders;
        QVERIFY(waitUntil([&] { return !(reminders = findWindows("^ Rovan Clipboard$")).isEmpty(); }, 5000));
        // The reminder must not take the keyboard from the typing window.
        QCOMPARE(activeWindow(), typing.first());
        run("xdotool", {"type", "ok"});
        QVERIFY(waitUntil([&] { return readWholeFile(log) == "o\nk\n"; }, 5000));
        // A click on its first button, "OK", at the bottom left, closes it.
        const QString geometry =
            run("xdotool", {"getwindowgeometry", "--shell", QString::number(reminders.first())});
        // Takes the number after "HEIGHT=" from xdotool's shell-style output.
        const int height = geometry.section("HEIGHT=", 1).section('\n', 0, 0).toInt();
        QVERIFY(height > 0);
        // 20 pixels in from the left and 20 above the bottom, where the first button is expected.
        clickAt(reminders.first(), 20, height - 20);
        QVERIFY(waitUntil([&] { return findWindows("^ Rovan Clipboard$").isEmpty(); }, 5000));
        QCOMPARE(activeWindow(), typing.first()); // "OK", not "Go to Zet"
        QVERIFY(waitUntil([&] { return findWindows("^ Rovan Clipboard$").isEmpty(); }, 5000));
        // The clip is placed only after the reminder is closed.
        QVERIFY(!program.waitForLine("captured 29", first).isEmpty());
        QCOMPARE(nameOf(folder, 29), QStringLiteral("thirtieth"));

        const int before = program.mark();
        copyWithXclip("UTF8_STRING", "newest");
        QVERIFY(!program.waitForLine("captured 29", before).isEmpty());
        QCOMPARE(nameOf(folder, 29), QStringLiteral("newest"));
        // With the column full, a new copy scrolls it: "old 0" is gone, each clip moves up one
        // slot and the newest takes slot 29.
        QCOMPARE(nameOf(folder, 0), QStringLiteral("old 1"));
        QCOMPARE(nameOf(folder, 28), QStringLiteral("thirtieth"));
        QCOMPARE(readAllRecords(clipPath(folder, 0, "img")).value(0).data, QByteArray("old 1") + '\0');
        // A reminder would have come before the clip was placed.
        QVERIFY(findWindows("^ Rovan Clipboard$").isEmpty());
    }

    void orderFirstShiftsTheFullColumn()
    {
        ProgramFolder folder;
        // 30 old clips in "first" order: a new copy goes into slot 0 and the others move down one.
        prefill(folder, 30, 1);
        RunningProgram program(folder);
        QVERIFY(start(program));
        copyWithXclip("UTF8_STRING", "on top");
        QVERIFY(waitUntil(
            [&] { return nameOf(folder, 0) == "on top" && QFile::exists(clipPath(folder, 0, "img")); },
            6000));
        QCOMPARE(nameOf(folder, 1), QStringLiteral("old 0"));
        QCOMPARE(nameOf(folder, 29), QStringLiteral("old 28"));
        // The column still holds 30 clips: the last one, "old 29", is dropped.
        QCOMPARE(QDir(folder.file("Data/Clips")).entryList({"Clip*.img"}).size(), 30);
        // This order brings up no reminder.
        QVERIFY(findWindows("^ Rovan Clipboard$").isEmpty());
    }
};

// The test process itself needs no GUI; the program under test runs as its own process on the
// display.
QTEST_GUILESS_MAIN(TestE2eCapture)
#include "tst_e2e_capture.moc"

/*
 * End-to-end tests of the main window's clip viewer. Each case builds a private program folder
 * holding clip file pairs, starts the program, and drives the pointer and keys through xdotool. It
 * then waits for the program's state lines, counting only those after a mark() taken just before
 * the action, to learn what was previewed, launched or dropped. The programs the viewer starts are
 * replaced so the test can compare what they received: the browser and text editor by recording
 * scripts made the XDG defaults through environment variables, and the modem by a pseudo-terminal
 * on serial port 1. Screen positions are written in twips and turned into pixels by px.
 */
#include "E2eSupport.h"
#include "../unit/PtyModem.h"

#include "mainwindow/Twips.h"
#include "platform/HtmlEnvelope.h"
#include "settings/SettingsRecord.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace e2e;
using namespace rovan;

namespace {

// Holds ';', '&' and "$(...)", which a shell would split or expand. Go to must hand it to the
// browser unchanged as exactly one argument, because the test compares the record with "1\n" +
// kAddress + "\n".
const QByteArray kAddress = "https://example.com/search?q=a;b&c=$(id)";

// A clipboard-column slot: its middle, and the middle of the action button
// that stands over its right end.
QPoint slotMiddle(int slot)
{
    // Rows are 252 twips apart, starting from 432. For example, slot 2 gives y = 432 + 504 + 120 =
    // 1056 twips before px converts it.
    return {px(36 + 1284), px(432 + 252 * slot + 120)};
}
QPoint actionButton(int slot)
{
    // Uses the same rows as slotMiddle, 30 twips lower, so the point falls inside the button. For
    // slot 3, y = 432 + 756 + 30 + 120 = 1338 twips.
    return {px(36 + 2568 - 612 + 30 + 306), px(432 + 252 * slot + 30 + 120)};
}

QString clipFile(const ProgramFolder &folder, int slot, const char *type)
{
    // Slot 1 with type "img" gives "Data/Clips/Clip1.img". putClips writes the data to "img" and
    // the description to "tmb".
    return folder.file(QStringLiteral("Data/Clips/Clip%1.%2").arg(slot).arg(type));
}

// Slot 0 a web address, slot 1 text with HTML, slot 2 an e-mail address.
void putClips(const ProgramFolder &folder)
{
    // Every write below goes into this folder, so it is created first.
    QVERIFY(QDir().mkpath(folder.file("Data/Clips")));
    QVERIFY(writePlainText(clipFile(folder, 0, "img"), kAddress));
    QVERIFY(writeTextDescription(clipFile(folder, 0, "tmb"), QString::fromLatin1(kAddress)));
    SnapshotWriter html(clipFile(folder, 1, "img"));
    // The length 12 counts the eleven characters of "plain words" and its terminating zero, so the
    // record carries the zero byte.
    html.appendRecord(1, {}, QByteArray("plain words\0", 12));
    html.appendRecord(0xC001, "HTML Format", wrapHtml("<b>bold words</b>"));
    // The 2 passed to finish matches the two records appended above.
    QVERIFY(html.finish(2));
    QVERIFY(appendTail(clipFile(folder, 1, "img"), {}));
    QVERIFY(writeTextDescription(clipFile(folder, 1, "tmb"), QStringLiteral("plain words")));
    QVERIFY(writePlainText(clipFile(folder, 2, "img"), "someone+tag@example.org"));
    QVERIFY(writeTextDescription(clipFile(folder, 2, "tmb"), QStringLiteral("someone+tag@example.org")));
}

// A stand-in browser made the default for web addresses and web pages in a private XDG
// configuration: it writes how many arguments it got and each on a line.
void installBrowserStandIn(const ProgramFolder &folder, const QString &record)
{
    const QString script = folder.file("standin-browser");
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line of the record is the argument count, then each argument follows on its own
    // line. A single argument therefore yields "1\n<argument>\n", which is what the tests compare
    // against.
    file.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
               QFile::encodeName(record) + "'\n");
    file.close();
    // Exec in the desktop entry runs the script directly, so it must carry the owner's execute
    // bit.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir().mkpath(folder.file("xdg-data/applications")));
    QVERIFY(QDir().mkpath(folder.file("xdg-config")));
    // %u hands over one address. The MimeType list covers http, https and text/html, so the same
    // script receives both web addresses and the manual's .htm page.
    QVERIFY(replaceFileContent(folder.file("xdg-data/applications/standin-browser.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=" +
                                   QFile::encodeName(script) +
                                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;\n"));
    // A mimeapps.list under the configuration home is what makes this entry the default for those
    // three types.
    QVERIFY(replaceFileContent(folder.file("xdg-config/mimeapps.list"),
                               "[Default Applications]\nx-scheme-handler/http=standin-browser.desktop\n"
                               "x-scheme-handler/https=standin-browser.desktop\ntext/html=standin-browser.desktop\n"));
    // Both variables are set in this test process's environment. The tests call this before
    // constructing RunningProgram.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file("xdg-data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file("xdg-config")));
}

// A stand-in text editor made the default for text/plain: the paste target,
// recording into the given state file. With copyFirst it puts that text on
// the clipboard before its window comes up, as a program may while it starts.
void installEditorStandIn(const ProgramFolder &folder, const QString &state, const QByteArray &copyFirst = {})
{
    QVERIFY(QDir().mkpath(folder.file("xdg-data/applications")));
    QVERIFY(QDir().mkpath(folder.file("xdg-config")));
    // PASTETARGET_EXECUTABLE is a string literal joined at compile time. The window title, the
    // state file and the %f file reach the paste target as its arguments.
    QByteArray command = PASTETARGET_EXECUTABLE " \"rovan edit target\" " + QFile::encodeName(state) + " %f";
    if (!copyFirst.isEmpty()) {
        const QString script = folder.file("standin-editor");
        // The script puts copyFirst on the clipboard as UTF8_STRING through xclip, then execs the
        // paste target. The state path is thus on that process's command line, which the pkill -f
        // in the edit test relies on.
        QVERIFY(replaceFileContent(script, "#!/bin/sh\nprintf '%s' '" + copyFirst +
                                               "' | xclip -selection clipboard -t UTF8_STRING\nexec " PASTETARGET_EXECUTABLE
                                               " \"rovan edit target\" '" +
                                               QFile::encodeName(state) + "' \"$@\"\n"));
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        command = QFile::encodeName(script) + " %f";
    }
    QVERIFY(replaceFileContent(folder.file("xdg-data/applications/standin-editor.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Stand-in editor\nExec=" + command +
                                   "\nMimeType=text/plain;\n"));
    // This replaces the whole file, so only text/plain is mapped here.
    QVERIFY(replaceFileContent(folder.file("xdg-config/mimeapps.list"),
                               "[Default Applications]\ntext/plain=standin-editor.desktop\n"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file("xdg-data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file("xdg-config")));
}

// One value the paste target recorded in its state file.
QString recorded(const QString &state, const QString &key)
{
    // Returns the value of the first line that starts with "key=", and an empty string when no
    // line does.
    for (const QString &line : QString::fromUtf8(readWholeFile(state)).split('\n')) {
        if (line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

// A palette slot's middle.
QPoint paletteSlot(int slot)
{
    // Uses the same rows as the clipboard column, moved 2736 twips to the right.
    return {px(2736 + 36 + 1284), px(432 + 252 * slot + 120)};
}

// A text clip in a file pair of the clipboard folder ("Clip3", "0Pal5").
void putTextClip(const ProgramFolder &folder, const QString &stem, const QByteArray &text)
{
    QVERIFY(QDir().mkpath(folder.file("Data/Clips")));
    // The stem "Clip3" gives Clip3.img and Clip3.tmb, and "0Pal5" gives the palette's slot-5 pair
    // that the calling-card test drags onto.
    QVERIFY(writePlainText(folder.file("Data/Clips/" + stem + ".img"), text));
    QVERIFY(writeTextDescription(folder.file("Data/Clips/" + stem + ".tmb"), QString::fromLatin1(text)));
}

// Serial port 1 of the program is a pseudo-terminal that plays a modem, for
// as long as this lives.
class ModemOnPort1
{
public:
    // The device is linked as ttyS0 in a private folder, and ROVAN_SERIAL_DEVICES points the
    // program at that folder.
    explicit ModemOnPort1(const ProgramFolder &folder) : modem(PtyModem::Answers)
    {
        const QString devices = folder.file("devices");
        QVERIFY(modem.isOpen());
        QVERIFY(QDir().mkpath(devices));
        QVERIFY(QFile::link(modem.device(), devices + "/ttyS0"));
        qputenv("ROVAN_SERIAL_DEVICES", QFile::encodeName(devices));
    }
    // Unset here so that programs started later in this process do not look for the removed
    // devices folder.
    ~ModemOnPort1() { qunsetenv("ROVAN_SERIAL_DEVICES"); }
    PtyModem modem;
};

void pointAt(quint64 window, QPoint at)
{
    // Coordinates are relative to the given window, so the positions from slotMiddle and the like
    // need no screen offset.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                                    QString::number(at.x()), QString::number(at.y())});
}

// The program started with a modem on port 1, the pointer on the telephone
// clip in clipboard slot 3 and its Dial button shown; main is 0 when that
// did not come about.
struct DialScene {
    // port is declared before program, so it is built first. The serial-devices variable is
    // therefore set before the program starts. The preview line must name slot 3 with a Dial
    // button, otherwise main is reset to 0.
    explicit DialScene(const ProgramFolder &folder) : port(folder), program(folder)
    {
        main = program.waitForWindow();
        mark = program.mark();
        pointAt(main, slotMiddle(3));
        if (program.waitForLine(QStringLiteral("preview 1 3 Dial"), mark).isEmpty())
            main = 0;
    }
    // Whether the dialling window shows the status (bounded wait).
    bool statusShown(const QString &status)
    {
        // mark is never advanced, so any matching line since the scene was built counts. This lets
        // one scene check two statuses in turn.
        const bool shown = !program.waitForLine("phone " + status, mark).isEmpty();
        if (!shown)
            qWarning("%s", qPrintable(program.lines().join('\n')));
        return shown;
    }
    // Whether what the modem received ends with the bytes (bounded wait).
    bool modemReceived(const QByteArray &ending)
    {
        // Polls the transcript for up to 8000 ms. On failure it is logged percent-encoded so that
        // \r and \n can be seen.
        const bool received = waitUntil([&] { return port.modem.transcript.endsWith(ending); }, 8000);
        if (!received)
            qWarning("modem received: %s", port.modem.transcript.toPercentEncoding().constData());
        return received;
    }

    ModemOnPort1 port;
    RunningProgram program;
    // Stays 0 when the window did not appear or the Dial preview did not show.
    quint64 main = 0;
    int mark = 0;
};

} // namespace

class TestE2eViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    // Each slot takes a fresh mark, so an earlier slot's preview line cannot satisfy the next
    // check.
    void hoverShowsTheClipAndItsButton()
    {
        ProgramFolder folder;
        putClips(folder);
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const QList<QPair<int, QString>> expected{{0, "Go to"}, {1, "Strip"}, {2, "Email"}};
        for (const auto &[slot, button] : expected) {
            const int mark = program.mark();
            pointAt(main, slotMiddle(slot));
            QVERIFY2(!program.waitForLine(QStringLiteral("preview 1 %1 %2").arg(slot).arg(button), mark).isEmpty(),
                     qPrintable(program.lines().join('\n')));
        }
    }

    void stripPastesOnlyTheText()
    {
        ProgramFolder folder;
        putClips(folder);
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const std::unique_ptr<PasteTarget> recorded = startRecordedTarget(program, folder);
        QVERIFY(recorded);
        PasteTarget &target = *recorded;

        const int mark = program.mark();
        pointAt(main, slotMiddle(1));
        QVERIFY(!program.waitForLine(QStringLiteral("preview 1 1 Strip"), mark).isEmpty());
        clickAt(main, actionButton(1).x(), actionButton(1).y());
        // field1 is what the paste target received. An empty html value below shows the HTML
        // record was left out of the paste.
        QVERIFY2(waitUntil([&] { return target.value("field1") == "plain words"; }, 5000),
                 qPrintable(target.value("field1")));
        QVERIFY2(target.value("html").isEmpty(), qPrintable(target.value("html")));
    }

    // F1 opens the FAQ window; pointing at a question answers it; "Click
    // here" opens the manual's first page in the browser, as one argument.
    void f1OpensTheFaqWindowWhichOpensTheManual()
    {
        ProgramFolder folder;
        const QString record = folder.file("browser.args");
        installBrowserStandIn(folder, record);
        QVERIFY(QDir().mkpath(folder.file("Help")));
        QVERIFY(replaceFileContent(folder.file("Help/1.htm"), "<!DOCTYPE html><title>manual</title>\n"));
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        QVERIFY(activate(main));
        int mark = program.mark();
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F1")});
        QVERIFY(!program.waitForLine(QStringLiteral("faq open"), mark).isEmpty());
        quint64 faq = 0;
        QVERIFY(waitUntil([&] {
            // Finds the window by title and by the program's process id.
            const QList<quint64> windows = findWindows(QStringLiteral("^ Rovan Clipboard$"), program.process().processId());
            faq = windows.isEmpty() ? 0 : windows.first();
            return faq != 0;
        }, 5000));

        // Down the questions until one answers.
        mark = program.mark();
        QString answered;
        // Steps down 120 twips at a time from 200 to below 3000, about 24 points, giving each
        // point 300 ms. The loop stops at the first help line.
        for (int y = px(200); y < px(3000) && answered.isEmpty(); y += px(120)) {
            pointAt(faq, {px(600), y});
            answered = program.waitForLine(QStringLiteral("help FAQForm "), mark, 300);
        }
        QVERIFY2(QRegularExpression(QStringLiteral("^help FAQForm \\d+ 0$")).match(answered).hasMatch(),
                 qPrintable(answered));

        // "Click here" stands at the foot of the questions.
        mark = program.mark();
        clickAt(faq, px(90) + 12, px(4296 - 42) - 8);
        QVERIFY(!program.waitForLine(QStringLiteral("faq closed"), mark).isEmpty());
        QVERIFY2(waitUntil([&] { return QFile::exists(record); }, 8000), "the browser stand-in did not start");
        QByteArray arguments;
        // The script writes the count before the arguments, so the file may be read half-written.
        // The wait is for a trailing newline and at least two lines.
        QVERIFY(waitUntil([&] { return (arguments = readWholeFile(record)).endsWith('\n') && arguments.count('\n') >= 2; },
                          3000));
        // The manual's first page arrives as one argument, its full path.
        QCOMPARE(arguments, "1\n" + QFile::encodeName(folder.file("Help/1.htm")) + "\n");
    }

    void goToStartsTheDefaultBrowserWithTheAddressAsOneArgument()
    {
        ProgramFolder folder;
        putClips(folder);
        const QString record = folder.file("browser.args");
        installBrowserStandIn(folder, record);
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const int mark = program.mark();
        pointAt(main, slotMiddle(0));
        QVERIFY(!program.waitForLine(QStringLiteral("preview 1 0 Go to"), mark).isEmpty());
        clickAt(main, actionButton(0).x(), actionButton(0).y());
        // The check on the record file follows this, because the browser only starts after the
        // launch.
        QVERIFY(!program.waitForLine(QStringLiteral("launched"), mark).isEmpty());
        QVERIFY2(waitUntil([&] { return QFile::exists(record); }, 8000), "the browser stand-in did not start");
        QByteArray arguments;
        QVERIFY(waitUntil([&] { return (arguments = readWholeFile(record)).endsWith('\n') && arguments.count('\n') >= 2; },
                          3000));
        QCOMPARE(arguments, "1\n" + kAddress + "\n");
    }

    void dialSendsTheNumberToTheModem()
    {
        ProgramFolder folder;
        putClips(folder);
        putTextClip(folder, "Clip3", "(555) 123-4567");
        DialScene scene(folder);
        QVERIFY(scene.main);
        clickAt(scene.main, actionButton(3).x(), actionButton(3).y());
        // The status shows only the digits: "(555) 123-4567" becomes "5551234567".
        QVERIFY(scene.statusShown("Dialing.....5551234567"));
        QVERIFY(scene.modemReceived("ATDT5551234567;\r"));
        // This is an exact comparison, so no other bytes may precede the dial command: ATZ\r, then
        // AT\r\n, then ATDT with the number, ';' and \r.
        QCOMPARE(scene.port.modem.transcript, QByteArray("ATZ\rAT\r\nATDT5551234567;\r"));
        // Esc closes the dialling window, which hangs up.
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        // Closing the dialling window must send ATH\r to the modem.
        QVERIFY(scene.modemReceived("ATH\r"));
    }

    // The Dial button dragged onto a calling-card clip dials the card's
    // number, and the dragged one after Continue Dialling (Enter).
    void dialDraggedOntoACallingCardDialsBothNumbers()
    {
        ProgramFolder folder;
        putClips(folder);
        putTextClip(folder, "Clip3", "555 123 4567");
        putTextClip(folder, "0Pal5", "1-800-555-0100?");
        DialScene scene(folder);
        QVERIFY(scene.main);
        // Drags from slot 3's Dial button onto palette slot 5, the "0Pal5" pair. The card's number
        // is shown with its hyphens, while the ATDT line ends at the '?'.
        QVERIFY(dragWithMouse(scene.program, scene.main, actionButton(3), paletteSlot(5), 1));
        QVERIFY(scene.statusShown("Dialing.....1-800-555-0100"));
        QVERIFY(scene.modemReceived("ATDT1-800-555-0100;\r"));
        // Enter is Continue Dialling. The dragged clip's spaces are dropped: "555 123 4567"
        // becomes "5551234567".
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        QVERIFY(scene.statusShown("Dialing.....5551234567"));
        QVERIFY(scene.modemReceived("ATDT5551234567;\r"));
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(scene.modemReceived("ATH\r"));
    }

    void editInStartsTheProgramAndPastesTheClipIntoIt_data()
    {
        QTest::addColumn<bool>("copyWhileStarting");
        // Each row runs the test once, with copyWhileStarting off or on.
        QTest::newRow("plain") << false;
        // A full column would scroll with a new clip: the dragged one is pasted all the same.
        QTest::newRow("a copy while it starts, full column") << true;
    }
    void editInStartsTheProgramAndPastesTheClipIntoIt()
    {
        QFETCH(bool, copyWhileStarting);
        ProgramFolder folder;
        putClips(folder);
        if (copyWhileStarting) {
            // putClips filled slots 0 to 2. These fill the remaining slots so the column is full.
            for (int s = 3; s < kSlotsPerColumn; ++s) {
                const QByteArray text = "filler " + QByteArray::number(s);
                QVERIFY(writePlainText(clipFile(folder, s, "img"), text));
                QVERIFY(writeTextDescription(clipFile(folder, s, "tmb"), QString::fromLatin1(text)));
            }
        }
        const QString state = folder.file("editor.state");
        // An empty copyFirst makes the plain Exec line run the paste target directly.
        installEditorStandIn(folder, state, copyWhileStarting ? "copied meanwhile" : "");
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        const int mark = program.mark();
        // Onto "Edit in" for favourite program 1, whose type is "txt".
        const QPoint editIn(px(8220 + 120 + 816), px(1650 + 540 + 696));
        // The e-mail clip of slot 2 is the one that must arrive in field1.
        QVERIFY(dragWithMouse(program, main, slotMiddle(2), editIn, 1));
        QVERIFY(!program.waitForLine(QStringLiteral("dropped"), mark).isEmpty());
        // Allows 15 s, since the editor has to be started before it can be pasted into.
        const bool pasted =
            waitUntil([&] { return recorded(state, QStringLiteral("field1")) == "someone+tag@example.org"; }, 15000);
        // Runs before the QVERIFY2 below, because a failing QVERIFY2 returns at once and would
        // leave the paste target running.
        run(QStringLiteral("pkill"), {QStringLiteral("-f"), state});
        QVERIFY2(pasted, qPrintable(QString::fromUtf8(readWholeFile(state)) + program.lines().join('\n')));
        if (copyWhileStarting) {
            // The copy was kept back, and stored once the paste was done.
            QVERIFY(!program.waitForLine(QStringLiteral("held back"), mark).isEmpty());
            QVERIFY(!program.waitForLine(QStringLiteral("captured"), mark).isEmpty());
            // With the column full, the clip copied while the editor started is expected in the
            // last slot, kSlotsPerColumn - 1.
            QCOMPARE(readDescriptionTail(clipFile(folder, kSlotsPerColumn - 1, "tmb"))->name,
                     QStringLiteral("copied meanwhile"));
        }
    }
};

QTEST_MAIN(TestE2eViewer)
#include "tst_e2e_viewer.moc"

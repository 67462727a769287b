#include "E2eSupport.h"

#include "mainwindow/Twips.h"
#include "platform/DibImage.h"
#include "platform/HtmlEnvelope.h"
#include "settings/SettingsRecord.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <tuple>

using namespace e2e;
using namespace rovan;

namespace {

// The clips every test starts with, in the clipboard column.
enum Clip { TextClip, HtmlClip, PictureClip, PlainTextClip, LargeClip, PictureFileClip, ClipCount };

// The picture of the picture clips: a bitmap in one, its PNG file in the other.
QImage testPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The large clip: more than one X request holds, so it goes out in pieces.
const QByteArray kLargeText = "large\n" + QByteArray(10 * 1024 * 1024, 'L');

const QPoint kFormFillButton(px(8256 + 2820 + 390 + 180), px(1656 + 3318 + 150));

// Centre of a clipboard-column slot, right of its pasting key.
QPoint slotCentre(int slot)
{
    return {px(36 + 252 + 1158), px(432 + 252 * slot + 120)};
}

QString clipPath(const ProgramFolder &folder, int slot, const char *type)
{
    return folder.file(QStringLiteral("Data/Clips/Clip%1.%2").arg(slot).arg(type));
}

void prefill(const ProgramFolder &folder, const SettingsRecord &settings)
{
    QVERIFY(replaceFileContent(folder.file("ClipZet.ini"), settings.toBytes()));
    QDir().mkpath(folder.file("Data/Clips"));
    auto snapshot = [&](int slot, const QList<FormatRecord> &records) {
        SnapshotWriter writer(clipPath(folder, slot, "img"));
        for (const FormatRecord &r : records)
            writer.appendRecord(r.format, r.name, r.data);
        QVERIFY(writer.finish(qint32(records.size())));
    };
    snapshot(TextClip, {{1, {}, QByteArray("Hello paste\0", 12)}});
    snapshot(HtmlClip, {{1, {}, QByteArray("plain words\0", 12)},
                        {0xC001, "HTML Format", wrapHtml("<b>bold words</b>")}});
    QVERIFY(appendTail(clipPath(folder, HtmlClip, "img"), {}));
    snapshot(PictureClip, {{8, {}, imageToDib(testPicture())}});
    snapshot(PictureFileClip, {{0xC004, "image/png", pngOf(testPicture())}});
    QVERIFY(writePlainText(clipPath(folder, PlainTextClip, "img"), "Edited text"));
    snapshot(LargeClip, {{1, {}, kLargeText + '\0'}});
    for (int s = 0; s < ClipCount; ++s)
        QVERIFY(writeTextDescription(clipPath(folder, s, "tmb"), QStringLiteral("clip %1").arg(s)));
    // One clip in palette 1 and one in group 0 of library 0.
    const QString palette = folder.file("Data/Clips/0Pal0");
    const QString group = folder.file("Data/Lib0/Group0.0");
    QDir().mkpath(folder.file("Data/Lib0"));
    for (const auto &[path, description, text] :
         {std::tuple{palette + ".img", palette + ".tmb", QByteArray("from the palette")},
          std::tuple{group, folder.file("Data/Lib0/Thumb0.0"), QByteArray("from the group")}}) {
        SnapshotWriter writer(path);
        writer.appendRecord(1, {}, text + '\0');
        QVERIFY(writer.finish(1));
        QVERIFY(writeTextDescription(description, QString::fromLatin1(text)));
    }
}

int clipCount(const ProgramFolder &folder)
{
    return int(QDir(folder.file("Data/Clips")).entryList({"Clip*.img"}).size());
}

QString clipboardText()
{
    return run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
}

} // namespace

class TestE2ePaste : public QObject
{
    Q_OBJECT

    // Starts the program and the target, and lets a tick note the target as
    // the window the user works in.
    struct Scene {
        ProgramFolder folder;
        std::unique_ptr<RunningProgram> program;
        std::unique_ptr<PasteTarget> target;
        quint64 main = 0;
        int clicked = 0; // the report's mark at the last click

        explicit Scene(const SettingsRecord &settings = {}, const QString &initialText = {})
        {
            prefill(folder, settings);
            program = std::make_unique<RunningProgram>(folder);
            main = program->waitForWindow();
            const int before = program->mark();
            target = std::make_unique<PasteTarget>(folder, initialText);
            // The program notes the target as the window the user works in.
            if (activate(target->window))
                program->waitForLine("target " + QString::number(target->window), before);
        }
        void click(int slot, bool alt = false, int columnLeft = 0)
        {
            clicked = program->mark();
            QPoint at = slotCentre(slot);
            if (columnLeft)
                at.setX(px(columnLeft + 36 + 1284));
            QStringList arguments{"mousemove", "--window", QString::number(main), QString::number(at.x()),
                                  QString::number(at.y())};
            if (alt)
                arguments << "keydown"
                          << "alt";
            arguments << "click"
                      << "1";
            if (alt)
                arguments << "keyup"
                          << "alt";
            run(QStringLiteral("xdotool"), arguments);
        }
        bool field1Becomes(const QString &text)
        {
            if (waitUntil([&] { return target->value("field1") == text; }, 5000))
                return true;
            qWarning() << "the program reported:" << program->lines();
            return false;
        }
        // The paste of the last click ended; "typed" or "not-typed".
        QString pasteOutcome() { return program->waitForLine("paste ", clicked).mid(6); }
        void expectNoCapture()
        {
            // The restored content is looked at once the paste is over, and
            // recognised as our own.
            QVERIFY(!program->waitForLine("seen", clicked).isEmpty());
            QCOMPARE(clipCount(folder), int(ClipCount));
            QVERIFY(program->lines().filter(QRegularExpression("^captured")).isEmpty());
        }
    };

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void directPasteOfText()
    {
        Scene scene;
        QVERIFY(scene.target->window);
        scene.click(TextClip);
        QVERIFY2(scene.field1Becomes("Hello paste"), qPrintable(scene.target->value("field1")));
        QCOMPARE(activeWindow(), scene.target->window);
        scene.expectNoCapture();
    }

    void palettesAndGroupsPasteToo()
    {
        Scene scene;
        scene.click(0, false, 2736); // palette column
        QVERIFY2(scene.field1Becomes("from the palette"), qPrintable(scene.target->value("field1")));
        QCOMPARE(scene.pasteOutcome(), QStringLiteral("typed"));
        QVERIFY(activate(scene.target->window));
        scene.click(0, false, 5472); // group column
        QVERIFY2(scene.field1Becomes("from the palettefrom the group"),
                 qPrintable(scene.target->value("field1")));
        scene.expectNoCapture();
    }

    void altClickInDirectModeOnlyLoads()
    {
        Scene scene;
        scene.click(TextClip, true);
        QVERIFY(waitUntil([&] { return activeWindow() == scene.target->window; }, 5000));
        QVERIFY(waitUntil([&] { return clipboardText() == "Hello paste"; }, 5000));
        QCOMPARE(scene.pasteOutcome(), QStringLiteral("not-typed"));
        QCOMPARE(scene.target->value("pastes"), QStringLiteral("0"));
        scene.expectNoCapture();
    }

    void indirectModeAndAltInIndirect()
    {
        SettingsRecord settings;
        settings.pasteMode = 1;
        Scene scene(settings);
        scene.click(PlainTextClip);
        QVERIFY(waitUntil([&] { return clipboardText() == "Edited text"; }, 5000));
        QVERIFY(waitUntil([&] { return activeWindow() == scene.target->window; }, 5000));
        QCOMPARE(scene.pasteOutcome(), QStringLiteral("not-typed"));
        QCOMPARE(scene.target->value("pastes"), QStringLiteral("0"));

        scene.click(TextClip, true); // Alt inverts: a direct paste once Alt is up
        QVERIFY2(scene.field1Becomes("Hello paste"), qPrintable(scene.target->value("field1")));
        scene.expectNoCapture();
    }

    void secondaryMethodPastesWithShiftInsert()
    {
        SettingsRecord settings;
        settings.pasteMethod = 1;
        Scene scene(settings);
        scene.click(TextClip);
        QVERIFY2(scene.field1Becomes("Hello paste"), qPrintable(scene.target->value("field1")));
        const QString primary = run(QStringLiteral("xclip"), {"-selection", "primary", "-o"});
        QCOMPARE(primary, QStringLiteral("Hello paste"));
    }

    // A terminal takes the clip without a setting: Shift+Insert from the
    // primary selection, where Ctrl+V would type a control character.
    void terminalGetsTheClipWithoutASetting()
    {
        ProgramFolder folder;
        prefill(folder, {});
        RunningProgram program(folder);
        const quint64 main = program.waitForWindow();
        QVERIFY(main);
        // What the terminal is given goes to a file, byte by byte.
        const QString typed = folder.file(QStringLiteral("typed.txt"));
        // The window manager may give the new window the focus at once.
        int before = program.mark();
        QProcess xterm;
        xterm.start(QStringLiteral("xterm"),
                    {"-title", "rovan terminal", "-e", "sh", "-c", "stty -icanon -echo; exec cat > \"$1\"", "sh",
                     typed});
        QList<quint64> windows;
        QVERIFY(waitUntil([&] { return !(windows = findWindows("^rovan terminal$")).isEmpty(); }, 10000));
        QVERIFY(activate(windows.first()));
        QVERIFY(!program.waitForLine("target " + QString::number(windows.first()), before).isEmpty());
        before = program.mark();
        const QPoint at = slotCentre(TextClip);
        run(QStringLiteral("xdotool"), {"mousemove", "--window", QString::number(main), QString::number(at.x()),
                                        QString::number(at.y()), "click", "1"});
        QCOMPARE(program.waitForLine("paste ", before), QStringLiteral("paste typed"));
        auto arrived = [&] {
            QFile file(typed);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY2(waitUntil([&] { return arrived() == "Hello paste"; }, 5000), arrived().constData());
        xterm.kill();
        xterm.waitForFinished(2000);
    }

    void formFillReplacesTheFieldAndTabs()
    {
        Scene scene({}, QStringLiteral("old value"));
        clickAt(scene.main, kFormFillButton.x(), kFormFillButton.y());
        QVERIFY(activate(scene.target->window));
        scene.click(TextClip);
        QVERIFY2(scene.field1Becomes("Hello paste"), qPrintable(scene.target->value("field1")));
        QVERIFY(waitUntil([&] { return scene.target->value("focus") == "field2"; }, 5000));
    }

    // A picture pastes as a picture with an HTML fragment naming its JPEG
    // copy, whether the clip holds a bitmap or the PNG file it was copied as
    // (which then goes out byte for byte).
    void pictureWithHtmlFragment_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("bitmap") << int(PictureClip);
        QTest::newRow("PNG file") << int(PictureFileClip);
    }
    void pictureWithHtmlFragment()
    {
        QFETCH(int, slot);
        Scene scene;
        scene.click(slot);
        QVERIFY(waitUntil([&] { return scene.target->value("pastes") == "1"; }, 5000));
        QCOMPARE(scene.target->value("image"), QStringLiteral("40x20"));
        const QString jpeg = scene.folder.file("Data/OL1.jpg");
        QVERIFY2(scene.target->value("html").contains("src=\"" + QUrl::fromLocalFile(jpeg).toString() + "\""),
                 qPrintable(scene.target->value("html")));
        QCOMPARE(QImage(jpeg).size(), QSize(40, 20));
        QVERIFY(QFile::exists(scene.folder.file("Data/Temp.htm")));
        if (slot == PictureFileClip) {
            QProcess xclip;
            xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "image/png"});
            QVERIFY(xclip.waitForFinished(10000));
            QCOMPARE(xclip.readAllStandardOutput(), pngOf(testPicture()));
        }
        scene.expectNoCapture();
    }

    void htmlClipKeepsItsHtml()
    {
        Scene scene;
        scene.click(HtmlClip);
        QVERIFY2(scene.field1Becomes("plain words"), qPrintable(scene.target->value("field1")));
        QVERIFY(scene.target->value("html").contains("<b>bold words</b>"));
        QVERIFY(!QFile::exists(scene.folder.file("Data/OL1.jpg")));
        // A target the clip lacks is refused at once, not left hanging.
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", "application/x-not-there"});
        QVERIFY(xclip.waitForFinished(3000));
        QVERIFY(xclip.exitCode() != 0 || xclip.readAllStandardOutput().isEmpty());
    }

    // A 10 MB clip is served in pieces (INCR) by our own owner, whole, to
    // any application that asks; the window meanwhile answers.
    void largeClipIsServedWhole()
    {
        Scene scene;
        scene.click(LargeClip, true); // Alt: load only
        QCOMPARE(scene.pasteOutcome(), QStringLiteral("not-typed"));
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
        QVERIFY(xclip.waitForFinished(20000));
        QCOMPARE(xclip.readAllStandardOutput(), kLargeText);
        scene.expectNoCapture();
    }

    void plainTextLayoutClip()
    {
        Scene scene;
        scene.click(PlainTextClip);
        QVERIFY2(scene.field1Becomes("Edited text"), qPrintable(scene.target->value("field1")));
        QVERIFY(!scene.target->value("formats").contains("text/html"));
    }

    void closedTargetGetsTheClipboardOnly()
    {
        Scene scene;
        scene.target->close();
        QVERIFY(waitUntil([&] { return findWindows("^rovan paste target$").isEmpty(); }, 5000));
        scene.click(TextClip);
        QVERIFY(waitUntil([&] { return clipboardText() == "Hello paste"; }, 5000));
        QVERIFY(
            !findWindows(QLatin1String(kMainTitlePattern), scene.program->process().processId()).isEmpty());
        scene.expectNoCapture();
    }
};

QTEST_GUILESS_MAIN(TestE2ePaste)
#include "tst_e2e_paste.moc"

#include "PasteRig.h"
#include "paste/BulkPaste.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

namespace {

constexpr WindowId kTarget = 77;

// A started store and paste engine, with a log of each paste: the text put on the clipboard and whether
// capture was paused at that moment.
struct Rig : PasteRig {
    QStringList pastedTexts;
    QList<bool> pausedDuringPaste;

    explicit Rig(const SettingsRecord &settings = {}) : PasteRig(settings)
    {
        fake.windows->foreground = kTarget;
        host.target = kTarget;
        QObject::connect(engine.get(), &PasteEngine::pasteFinished, [this] {
            QString text;
            for (const ClipboardFormat &format : fake.clipboard->restored) {
                if (format.number == 1)
                    text = QString::fromUtf8(format.data).chopped(1);
            }
            pastedTexts.append(text);
            pausedDuringPaste.append(host.pauses > host.resumes);
        });
    }
    // Clipboard column slot s holds a clip with the text "clip s" and, when
    // asked, an HTML record as well.
    void addClip(int slot, bool withHtml = false)
    {
        SnapshotWriter writer(context.folders.clipsFolder + ClipFiles::clipboardData(slot));
        const QByteArray text = "clip " + QByteArray::number(slot);
        writer.appendRecord(1, {}, text + '\0');
        if (withHtml)
            writer.appendRecord(0xC001, QStringLiteral("HTML Format"), "<b>" + text + "</b>");
        writer.finish(withHtml ? 2 : 1);
    }
    QStringList clipboardColumn() const
    {
        return columnClipPaths(ColumnKind::Clipboard, context.folders, LibraryState(), 0);
    }
    BulkPaste::Outcome run(const BulkSettings &settings = {})
    {
        BulkPaste bulk(*engine, host, *fake.platform);
        const BulkPaste::Outcome outcome = bulk.run(clipboardColumn(), settings);
        pastedCount = bulk.pastedCount();
        return outcome;
    }
    int pastedCount = 0;
};

BulkSettings spacing(const QString &keys, qint16 strip = 0)
{
    BulkSettings settings;
    settings.keys = keys;
    settings.strip = strip;
    return settings;
}

} // namespace

class TestBulkPaste : public QObject
{
    Q_OBJECT
private slots:
    void eachClipThenTheSpacingKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("spacing");
        QTest::newRow("default: two carriage returns") << "\r\r"
                                                       << "{Return}{Return} (no wait)";
        QTest::newRow("recorded Tab") << "{TAB}"
                                      << "{Tab} (no wait)";
        QTest::newRow("Shift+Ctrl+Alt+F9") << "+%^{F9}"
                                           << "+^%{F9} (no wait)";
        QTest::newRow("typed plus sign") << "{+}"
                                         << "+ (no wait)";
    }
    void eachClipThenTheSpacingKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, spacing);
        Rig rig;
        for (int slot : {0, 1, 5})
            rig.addClip(slot);
        QList<qsizetype> keysSentAtWaits;
        rig.fake.clipboard->duringDataRequestWait = [&] { keysSentAtWaits << rig.fake.keyboard->sent.size(); };
        QCOMPARE(rig.run(::spacing(keys)), BulkPaste::Outcome::Finished);
        // Empty slots in between produce nothing at all.
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", spacing, "^v", spacing, "^v", spacing}));
        QCOMPARE(rig.pastedTexts, (QStringList{"clip 0", "clip 1", "clip 5"}));
        QCOMPARE(rig.pastedCount, 3);
        QCOMPARE(rig.fake.windows->activated, (QList<WindowId>{kTarget, kTarget, kTarget}));
        // The spacing keys wait until the target has taken its clip (a
        // target that reads the clipboard after the paste key would get them
        // first), and so does the next clip.
        QCOMPARE(keysSentAtWaits, (QList<qsizetype>{1, 3, 5}));
    }

    void noSpacingKeysRecordedPastesClipsOnly()
    {
        Rig rig;
        rig.addClip(2);
        rig.addClip(29);
        QCOMPARE(rig.run(spacing(QString())), BulkPaste::Outcome::Finished);
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "^v"}));
    }

    void captureIsPausedForTheWholeRun()
    {
        Rig rig;
        for (int slot : {0, 3})
            rig.addClip(slot);
        rig.run();
        QCOMPARE(rig.pausedDuringPaste, (QList<bool>{true, true}));
        QCOMPARE(rig.host.pauses, 1);
        QCOMPARE(rig.host.resumes, 1);
    }

    // Bulk paste always types the paste keystroke, never the form-fill keys,
    // whatever the paste mode; the engine's own modes come back afterwards.
    void directWithoutFormFillThenModesComeBack()
    {
        SettingsRecord settings;
        settings.pasteMode = 1; // Indirect
        Rig rig(settings);
        rig.addClip(0);
        rig.engine->setFormFill(true);
        rig.run();
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "{Return}{Return} (no wait)"}));
        QVERIFY(rig.engine->formFill());
    }

    void strippingRestoresPlainTextOnlyAndOnlyDuringTheRun()
    {
        Rig rig;
        rig.addClip(0, true);
        rig.run(spacing("\r", 1));
        QCOMPARE(rig.fake.clipboard->restored.size(), 1);
        QCOMPARE(rig.fake.clipboard->restored.at(0).number, 1);
        // A paste after the run restores every format again.
        rig.engine->pasteClipFile(rig.clipboardColumn().at(0));
        QCOMPARE(rig.fake.clipboard->restored.size(), 2);
    }

    void withoutStrippingEveryFormatIsRestored()
    {
        Rig rig;
        rig.addClip(0, true);
        rig.run(spacing("\r", 0));
        QCOMPARE(rig.fake.clipboard->restored.size(), 2);
    }

    // The target window was closed before the drop: nothing may be typed,
    // neither a paste key nor spacing keys into whatever window is in front.
    void closedTargetTypesNothing()
    {
        Rig rig;
        for (int slot : {0, 1, 2})
            rig.addClip(slot);
        rig.fake.windows->closed.append(kTarget);
        rig.fake.windows->foreground = 5;
        QCOMPARE(rig.run(), BulkPaste::Outcome::TargetLost);
        QVERIFY(rig.fake.keyboard->sent.isEmpty());
        QCOMPARE(rig.fake.windows->activated, QList<WindowId>{kTarget});
        QCOMPARE(rig.pastedCount, 0);
        QCOMPARE(rig.host.resumes, 1);
        QVERIFY(!rig.engine->formFill());
    }

    // The target goes away in the middle: the clip just pasted gets no
    // spacing keys (they would land in another window) and the run stops.
    void targetGoneMidwayStopsBeforeItsSpacing_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("another window came to the front") << false;
        QTest::newRow("target closed") << true;
    }
    void targetGoneMidwayStopsBeforeItsSpacing()
    {
        QFETCH(bool, closed);
        Rig rig;
        for (int slot : {0, 1, 2, 3})
            rig.addClip(slot);
        QObject::connect(rig.engine.get(), &PasteEngine::pasteFinished, [&] {
            if (rig.pastedTexts.size() == 2) {
                rig.fake.windows->foreground = 5;
                if (closed)
                    rig.fake.windows->closed.append(kTarget);
            }
        });
        QCOMPARE(rig.run(), BulkPaste::Outcome::TargetLost);
        QCOMPARE(typed(*rig.fake.keyboard), (QStringList{"^v", "{Return}{Return} (no wait)", "^v"}));
        QCOMPARE(rig.pastedCount, 2);
        QCOMPARE(rig.host.resumes, 1);
    }

    void keysThatCannotBeSentStopTheRun()
    {
        Rig rig;
        for (int slot : {0, 1})
            rig.addClip(slot);
        rig.fake.keyboard->works = false;
        QCOMPARE(rig.run(), BulkPaste::Outcome::TargetLost);
        QCOMPARE(rig.pastedTexts, QStringList{"clip 0"});
    }

    // A second drop delivered while the first run processes events is
    // refused, and so is a run while a single paste is under way.
    void secondRunMeanwhileIsRefused()
    {
        Rig rig;
        for (int slot : {0, 1})
            rig.addClip(slot);
        QList<BulkPaste::Outcome> nested;
        QObject::connect(rig.engine.get(), &PasteEngine::pasteFinished, [&] {
            BulkPaste second(*rig.engine, rig.host, *rig.fake.platform);
            nested.append(second.run(rig.clipboardColumn(), BulkSettings()));
        });
        QCOMPARE(rig.run(), BulkPaste::Outcome::Finished);
        QCOMPARE(nested,
                 (QList<BulkPaste::Outcome>{BulkPaste::Outcome::NotStarted, BulkPaste::Outcome::NotStarted}));
        QCOMPARE(rig.pastedTexts, (QStringList{"clip 0", "clip 1"}));
        QCOMPARE(rig.host.pauses, 1);
    }

    void columnFilesFollowTheShownGroupOrPalette_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("twoGroups");
        QTest::addColumn<QString>("slot7");
        QTest::newRow("clipboard") << int(ColumnKind::Clipboard) << false << "C/Clip7.img";
        QTest::newRow("palette 4") << int(ColumnKind::Palette4) << false
                                   << "C/" + ClipFiles::paletteData(kPalette4Digit, 7);
        QTest::newRow("palette column")
            << int(ColumnKind::Centre) << false << "C/" + ClipFiles::paletteData(2, 7);
        QTest::newRow("second group")
            << int(ColumnKind::Centre) << true << "L4/" + ClipFiles::groupData(9, 7);
        QTest::newRow("group column")
            << int(ColumnKind::Group) << true << "L3/" + ClipFiles::groupData(12, 7);
    }
    void columnFilesFollowTheShownGroupOrPalette()
    {
        QFETCH(int, kind);
        QFETCH(bool, twoGroups);
        QFETCH(QString, slot7);
        StoreFolders folders;
        folders.clipsFolder = "C/";
        LibraryState libraries;
        libraries.twoGroups = twoGroups;
        libraries.right.libraryFolder = "L3/";
        libraries.right.group = 12;
        libraries.centre.libraryFolder = "L4/";
        libraries.centre.group = 9;
        const QStringList paths = columnClipPaths(ColumnKind(kind), folders, libraries, 2);
        QCOMPARE(paths.size(), kSlotsPerColumn);
        QCOMPARE(paths.at(7), slot7);
    }
};

QTEST_GUILESS_MAIN(TestBulkPaste)
#include "tst_bulkpaste.moc"

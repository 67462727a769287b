#include "FakeCaptureHost.h"
#include "capture/CapturePoller.h"
#include "capture/SelectionHistory.h"
#include "mainwindow/ColumnState.h"
#include "platform/QtImageLibrary.h"
#include "platform/fake/FakePlatform.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace rovan;

class TestSelectionHistory : public QObject
{
    Q_OBJECT

    struct Rig {
        QTemporaryDir dir;
        FakePlatform fake;
        AppContext context;
        LibraryState libraries;
        ColumnModel model;
        FakeHost host;
        std::unique_ptr<ColumnState> columns;
        std::unique_ptr<CapturePoller> poller;
        std::unique_ptr<SelectionHistory> history;

        explicit Rig(bool keep = true)
        {
            fake.platform->images = std::make_unique<QtImageLibrary>();
            fake.system->folder = dir.path() + "/";
            replaceFileContent(dir.filePath("ClipZet.ini"), SettingsRecord().toBytes());
            QDir().mkpath(dir.filePath("Data/Clips"));
            prepareStore(context, *fake.system, fake.screen->sizeTwips);
            context.more.setKeepSelectedText(keep);
            columns = std::make_unique<ColumnState>(context, libraries, model);
            columns->loadAllColumns();
            poller = std::make_unique<CapturePoller>(context, model, *fake.platform, host);
            poller->start();
            history = std::make_unique<SelectionHistory>(*fake.primary, context.more, *poller);
        }
        QByteArray textOf(int slot)
        {
            return readTextForEditing(dir.filePath(QStringLiteral("Data/Clips/Clip%1.img").arg(slot)));
        }
        int clips() { return model.lastUsedSlot + 1; }
    };

private slots:
    // A drag across a text changes the selection many times: one clip, once
    // it has stayed the same for a moment and the button is up.
    void aSettledSelectionBecomesOneClip()
    {
        Rig rig;
        QSignalSpy kept(rig.history.get(), &SelectionHistory::selectionKept);
        rig.fake.primary->held = true;
        for (const char *text : {"T", "Th", "The", "The quick", "The quick brown fox"})
            rig.fake.primary->select(text);
        // Still held after it settled: not yet.
        QTest::qWait(SelectionHistory::kSettleMs + 300);
        QCOMPARE(rig.clips(), 0);
        rig.fake.primary->held = false;
        QTRY_COMPARE_WITH_TIMEOUT(rig.clips(), 1, 5000);
        QCOMPARE(rig.textOf(0), QByteArray("The quick brown fox\0", 20));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(rig.fake.primary->reads, 1);
    }

    // Grown or shrunk at either end, in the same application soon after:
    // the clip is replaced. Elsewhere, or another text: a clip of its own.
    void grownSelectionReplacesItsClip_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<quint64>("secondOwner");
        QTest::addColumn<bool>("replaces");
        QTest::newRow("grown at the end") << QByteArray("quick brown fox") << quint64(7) << true;
        QTest::newRow("grown at the start") << QByteArray("the quick brown") << quint64(7) << true;
        QTest::newRow("shrunk") << QByteArray("quick") << quint64(7) << true;
        QTest::newRow("another application") << QByteArray("quick brown fox") << quint64(8) << false;
        QTest::newRow("another text") << QByteArray("lazy dog") << quint64(7) << false;
    }
    void grownSelectionReplacesItsClip()
    {
        QFETCH(QByteArray, second);
        QFETCH(quint64, secondOwner);
        QFETCH(bool, replaces);
        Rig rig;
        QSignalSpy kept(rig.history.get(), &SelectionHistory::selectionKept);
        rig.fake.primary->select("quick brown");
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 1, 5000);
        rig.fake.primary->select(second, secondOwner);
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 2, 5000);
        QCOMPARE(kept.at(1).at(0).toBool(), replaces);
        QCOMPARE(rig.clips(), replaces ? 1 : 2);
        QCOMPARE(rig.textOf(rig.clips() - 1), second + '\0');
    }

    // A copy stored between a selection's clip and its growth is the newest
    // clip now: it stays, in either column order and in a full column.
    void aCopyInBetweenIsNeverReplaced_data()
    {
        QTest::addColumn<qint16>("order");
        QTest::addColumn<int>("before");
        QTest::newRow("latest last") << qint16(0) << 0;
        QTest::newRow("latest first") << qint16(1) << 0;
        QTest::newRow("latest last, full column") << qint16(0) << kSlotsPerColumn;
    }
    void aCopyInBetweenIsNeverReplaced()
    {
        QFETCH(qint16, order);
        QFETCH(int, before);
        Rig rig;
        rig.context.settings.record().clipboardOrder = order;
        for (int n = 0; n < before; ++n) {
            rig.fake.clipboard->copy({{kFormatText, {}, QByteArray::number(n) + '\0'}});
            rig.poller->tick();
        }
        QSignalSpy kept(rig.history.get(), &SelectionHistory::selectionKept);
        rig.fake.primary->select("quick brown");
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 1, 5000);
        rig.fake.clipboard->copy({{kFormatText, {}, QByteArray("copied words\0", 13)}});
        rig.poller->tick();
        rig.fake.primary->select("quick brown fox");
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 2, 5000);
        QByteArrayList texts;
        for (int slot = 0; slot < rig.clips(); ++slot)
            texts.append(rig.textOf(slot));
        QVERIFY2(texts.contains(QByteArray("copied words\0", 13)),
                 texts.join('|').replace('\0', ' ').constData());
    }

    // A copy that comes while a selection's clip is being written waits for
    // it: it is stored after it, and is the newest clip.
    void aCopyDuringASelectionStoreComesAfterIt()
    {
        Rig rig;
        QSignalSpy kept(rig.history.get(), &SelectionHistory::selectionKept);
        rig.fake.primary->select("quick brown");
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 1, 5000);
        bool sent = false;
        // Told when the grown selection's old clip goes, before the new one
        // is written: the copy arrives while it is.
        connect(&rig.context.changes, &StoreChanges::changed, this, [&] {
            if (std::exchange(sent, true))
                return;
            QTimer::singleShot(0, this, [&] {
                rig.fake.clipboard->copy({{kFormatText, {}, QByteArray("copied words\0", 13)}});
                rig.poller->request(CapturePoller::Capture);
            });
        });
        rig.fake.primary->select("quick brown fox");
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.clips(), 2, 5000);
        QCOMPARE(rig.textOf(1), QByteArray("copied words\0", 13));
        QCOMPARE(rig.textOf(0), QByteArray("quick brown fox\0", 16));
    }

    // The newest clip already holds the text (it was copied too): not twice.
    void selectionOfTheNewestClipIsNotKeptTwice()
    {
        Rig rig;
        QSignalSpy skipped(rig.history.get(), &SelectionHistory::selectionSkipped);
        rig.fake.clipboard->copy({{kFormatText, {}, QByteArray("copied words\0", 13)}});
        rig.poller->tick();
        QCOMPARE(rig.clips(), 1);
        rig.fake.primary->select("copied words");
        QTRY_COMPARE_WITH_TIMEOUT(skipped.size(), 1, 5000);
        QCOMPARE(rig.clips(), 1);
    }

    // Off (the default), or capture switched off: selections are left alone.
    void nothingIsKeptWhileOff()
    {
        Rig rig(false);
        rig.fake.primary->select("not kept");
        QTest::qWait(SelectionHistory::kSettleMs + 300);
        QCOMPARE(rig.fake.primary->reads, 0);
        QCOMPARE(rig.clips(), 0);
        rig.context.more.setKeepSelectedText(true);
        rig.poller->toggleCapture();
        rig.fake.primary->select("capture off");
        QTest::qWait(SelectionHistory::kSettleMs + 300);
        QCOMPARE(rig.clips(), 0);
        rig.poller->toggleCapture();
        rig.fake.primary->select("kept now");
        QTRY_COMPARE_WITH_TIMEOUT(rig.clips(), 1, 5000);
        QCOMPARE(rig.fake.primary->excluded, rig.context.more.excludedApplications());
    }

    // What a selection may not become: secret, excluded, our own, no text.
    void selectionsNeverKept_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("secret") << "secret";
        QTest::newRow("excluded application") << "excluded";
        QTest::newRow("our own") << "marked";
        QTest::newRow("no text") << "no text";
    }
    void selectionsNeverKept()
    {
        QFETCH(QString, why);
        Rig rig;
        QSignalSpy kept(rig.history.get(), &SelectionHistory::selectionKept);
        FakePrimarySelection &primary = *rig.fake.primary;
        primary.select("hunter2");
        primary.content.secret = why == "secret";
        primary.content.excluded = why == "excluded";
        primary.content.marked = why == "marked";
        if (why == "no text")
            primary.content.formats.clear();
        QTRY_COMPARE_WITH_TIMEOUT(primary.reads, 1, 5000);
        QTest::qWait(100);
        QCOMPARE(kept.size(), 0);
        QCOMPARE(rig.clips(), 0);
    }
};

QTEST_MAIN(TestSelectionHistory)
#include "tst_selectionhistory.moc"

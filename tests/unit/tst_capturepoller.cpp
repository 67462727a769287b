#include "FakeCaptureHost.h"
#include "capture/CopyKeyCounter.h"
#include "capture/DateStamp.h"
#include "mainwindow/ColumnState.h"
#include "platform/QtImageLibrary.h"
#include "platform/fake/FakePlatform.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include "platform/DibImage.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace rovan;

static ClipboardFormat text(const QByteArray &value)
{
    return {1, {}, value + '\0'};
}

// Holds the writing of a picture's thumbnail until the test lets it go, so
// that something can happen while a clip is being written.
class HeldImages : public QtImageLibrary
{
public:
    std::atomic<bool> go{false};
    QByteArray jpegThumbnail(const QByteArray &dib, QSize bound) override
    {
        const QDeadlineTimer deadline(10000);
        while (!go && !deadline.hasExpired())
            QThread::msleep(1);
        return QtImageLibrary::jpegThumbnail(dib, bound);
    }
};

class TestCapturePoller : public QObject
{
    Q_OBJECT

    struct Rig {
        QTemporaryDir dir;
        FakePlatform fake;
        AppContext context;
        LibraryState libraries;
        ColumnModel model;
        FakeHost host;
        // Follows the store's change reports, as in the program.
        std::unique_ptr<ColumnState> columns;
        std::unique_ptr<CapturePoller> poller;

        explicit Rig(int clipboardOrder = 0, int noReminder = 0, int existingClips = 0)
        {
            fake.platform->images = std::make_unique<QtImageLibrary>();
            fake.system->folder = dir.path() + "/";
            SettingsRecord settings;
            settings.clipboardOrder = qint16(clipboardOrder);
            settings.noReminder = qint16(noReminder);
            replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes());
            QDir().mkpath(dir.filePath("Data/Clips"));
            for (int s = 0; s < existingClips; ++s) {
                replaceFileContent(clip(s, "img"), QByteArray::number(s));
                writeTextDescription(clip(s, "tmb"), QStringLiteral("old %1").arg(s));
            }
            prepareStore(context, *fake.system, fake.screen->sizeTwips);
            columns = std::make_unique<ColumnState>(context, libraries, model);
            columns->loadAllColumns();
            poller = std::make_unique<CapturePoller>(context, model, *fake.platform, host);
            poller->now = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 41)); };
            poller->start();
        }
        QString clip(int slot, const char *type)
        {
            return dir.filePath(QStringLiteral("Data/Clips/Clip%1.%2").arg(slot).arg(type));
        }
        QString captionOf(int slot) { return model.slot(ColumnKind::Clipboard, slot).caption; }
        void copyAndTick(const QByteArray &value)
        {
            fake.clipboard->copy({text(value)});
            poller->tick();
        }
    };

private slots:
    void newTextBecomesAClipOnce()
    {
        Rig rig;
        rig.copyAndTick("Hello world\r\nmore");
        QCOMPARE(rig.model.lastUsedSlot, 0);
        QCOMPARE(rig.captionOf(0), QStringLiteral("Hello world"));
        QCOMPARE(readAllRecords(rig.clip(0, "img")).value(0).data, QByteArray("Hello world\r\nmore\0", 18));
        rig.poller->tick();
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, 0);
        QCOMPARE(rig.fake.clipboard->reads, 1);
        QVERIFY(rig.poller->isRunning());
    }

    void contentNeverStored_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("own marker") << "marked";
        QTest::newRow("password manager secret") << "secret";
        QTest::newRow("an excluded application") << "excluded";
        QTest::newRow("owner does not answer") << "unreadable";
        QTest::newRow("its text never came") << "no format";
        QTest::newRow("an empty text") << "empty text";
        QTest::newRow("empty formats") << "empty formats";
    }
    void contentNeverStored()
    {
        QFETCH(QString, why);
        Rig rig;
        rig.fake.clipboard->copy({text("x")});
        rig.fake.clipboard->content.marked = why == "marked";
        rig.fake.clipboard->content.secret = why == "secret";
        rig.fake.clipboard->content.excluded = why == "excluded";
        rig.fake.clipboard->content.unreadable = why == "unreadable";
        QSignalSpy excluded(rig.poller.get(), &CapturePoller::contentExcluded);
        if (why == "no format")
            rig.fake.clipboard->content.formats.clear();
        else if (why == "empty text")
            rig.fake.clipboard->content.formats = {text("")};
        else if (why == "empty formats")
            rig.fake.clipboard->content.formats = {{kFormatText, {}, {}}, {0xC001, "text/html", {}}};
        rig.poller->tick();
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, -1);
        QVERIFY(!QFile::exists(rig.clip(0, "img")));
        QCOMPARE(rig.fake.clipboard->reads, 1); // remembered as seen
        QCOMPARE(excluded.size(), why == "excluded" ? 1 : 0);
        rig.copyAndTick("next");
        QCOMPARE(rig.captionOf(0), QStringLiteral("next"));
    }

    // The clipboard knows the excluded applications from the start, and
    // follows each change of the list.
    void clipboardFollowsTheExcludedApplications()
    {
        Rig rig;
        QCOMPARE(rig.fake.clipboard->excluded, MoreSettings::defaultExcludedApplications());
        QVERIFY(rig.fake.clipboard->excluded.contains(QStringLiteral("keepassxc")));
        rig.context.more.setExcludedApplications({QStringLiteral("secretapp")});
        QCOMPARE(rig.fake.clipboard->excluded, QStringList{QStringLiteral("secretapp")});
    }

    // A copy too large to keep: nothing of it is stored when every format
    // was too large, what fitted is stored otherwise; each one is reported,
    // the user is told once a run.
    void tooLargeCopiesAreReportedAndToldOnce()
    {
        Rig rig;
        QSignalSpy tooLarge(rig.poller.get(), &CapturePoller::clipTooLarge);
        rig.fake.clipboard->copy({});
        rig.fake.clipboard->content.cutOff = true;
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, -1);
        QCOMPARE(tooLarge.size(), 1);
        QCOMPARE(rig.host.failures.size(), 1);
        QVERIFY(rig.host.failures.value(0).contains(QLatin1String("64")));

        rig.fake.clipboard->copy({text("the text that fitted")});
        rig.fake.clipboard->content.cutOff = true;
        rig.poller->tick();
        QCOMPARE(rig.captionOf(0), QStringLiteral("the text that fitted"));
        QCOMPARE(tooLarge.size(), 2);
        QCOMPARE(rig.host.failures.size(), 1);

        rig.copyAndTick("small");
        QCOMPARE(tooLarge.size(), 2);
    }

    void captureOffMarksAndNeverCaptures()
    {
        Rig rig;
        rig.poller->toggleCapture();
        QVERIFY(rig.host.captureOffShown);
        rig.copyAndTick("while off");
        QCOMPARE(rig.fake.clipboard->reads, 0);
        rig.poller->toggleCapture();
        QVERIFY(!rig.host.captureOffShown);
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, -1);
        rig.copyAndTick("after");
        QCOMPARE(rig.captionOf(0), QStringLiteral("after"));
    }

    void orderLastFillsThenScrolls()
    {
        Rig rig(0, 0, 29);
        QCOMPARE(rig.model.lastUsedSlot, 28);
        rig.copyAndTick("thirtieth");
        QCOMPARE(rig.model.lastUsedSlot, 29);
        QCOMPARE(rig.captionOf(29), QStringLiteral("thirtieth"));
        QCOMPARE(rig.host.reminders, 1);
        QCOMPARE(rig.fake.sound->plays, 1);

        rig.copyAndTick("newest");
        QCOMPARE(rig.host.reminders, 1);
        QCOMPARE(rig.model.lastUsedSlot, 29);
        QCOMPARE(readWholeFile(rig.clip(0, "img")), QByteArray("1")); // old slot 0 gone
        QCOMPARE(readDescriptionTail(rig.clip(0, "tmb"))->name, QStringLiteral("old 1"));
        QCOMPARE(rig.captionOf(0), QStringLiteral("old 1"));
        QCOMPARE(rig.captionOf(28), QStringLiteral("thirtieth"));
        QCOMPARE(rig.captionOf(29), QStringLiteral("newest"));
        QCOMPARE(readDescriptionTail(rig.clip(29, "tmb"))->name, QStringLiteral("newest"));
    }

    // The data folder is switched while a picture is being written: the clip
    // lands whole in the new folder, and the old folder keeps its clips as
    // they were.
    void aFolderSwitchedWhileAClipIsWrittenGetsItInTheNewFolder()
    {
        Rig rig(0, 0, 3);
        auto held = std::make_unique<HeldImages>();
        HeldImages *images = held.get();
        rig.fake.platform->images = std::move(held);
        QTemporaryDir other;
        const QString newFolder = other.filePath("Clip_Data");
        const QString oldClips = rig.context.folders.clipsFolder;
        bool switched = false;
        QTimer::singleShot(0, rig.poller.get(), [&] {
            rig.context.settings.record().dataFolder = newFolder;
            resolveDataFolders(rig.context.folders, newFolder);
            rig.columns->loadAllColumns();
            switched = true;
            images->go = true;
        });
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        rig.fake.clipboard->copy({{kFormatDib, {}, imageToDib(picture)}});
        rig.poller->tick();
        QVERIFY(switched);

        QStringList oldNames = QDir(oldClips).entryList(QDir::Files);
        QCOMPARE(oldNames.size(), 6);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(readWholeFile(rig.clip(s, "img")), QByteArray::number(s));
            QCOMPARE(readDescriptionTail(rig.clip(s, "tmb"))->name, QStringLiteral("old %1").arg(s));
        }
        const QString newClips = newFolder + "/Clips/";
        QCOMPARE(QDir(newClips).entryList(QDir::Files), (QStringList{"Clip0.img", "Clip0.tmb"}));
        QCOMPARE(rig.model.lastUsedSlot, 0);
        QCOMPARE(rig.captionOf(0), QLatin1String(kGraphicClipName));
        QCOMPARE(readAllRecords(newClips + "Clip0.img").size(), 1);
    }

    // A folder under a clip file's name would stop every capture: it is
    // moved aside as it was, told, and capture goes on.
    void aFolderNamedLikeAClipFileIsSetAside_data()
    {
        QTest::addColumn<int>("clips");
        QTest::addColumn<int>("folderSlot");
        QTest::addColumn<int>("newSlot");
        QTest::newRow("in the next free slot") << 9 << 9 << 9;
        QTest::newRow("in a full column, instead of a clip's data") << 30 << 12 << 28;
        QTest::newRow("in a full column, at the slot that scrolls out") << 30 << 0 << 28;
    }
    void aFolderNamedLikeAClipFileIsSetAside()
    {
        QFETCH(int, clips);
        QFETCH(int, folderSlot);
        QFETCH(int, newSlot);
        Rig rig(0, 1, clips);
        QStringList told;
        setDamagedStoreFileHandler([&told](const QString &path, const QString &) { told << path; });
        QFile::remove(rig.clip(folderSlot, "img"));
        QVERIFY(QDir().mkdir(rig.clip(folderSlot, "img")));
        QVERIFY(replaceFileContent(rig.clip(folderSlot, "img") + "/inside", "kept"));
        rig.copyAndTick("new");
        rig.copyAndTick("newer");
        setDamagedStoreFileHandler({});
        QCOMPARE(rig.captionOf(newSlot), QStringLiteral("new"));
        QCOMPARE(rig.captionOf(newSlot + 1), QStringLiteral("newer"));
        QCOMPARE(told, QStringList{rig.clip(folderSlot, "img")});
        QCOMPARE(readWholeFile(rig.clip(folderSlot, "img") + ".damaged/inside"), QByteArray("kept"));
    }

    void orderFirstShiftsDown()
    {
        Rig rig(1, 0, 30);
        rig.copyAndTick("top");
        QCOMPARE(rig.model.lastUsedSlot, 29);
        QCOMPARE(rig.host.reminders, 0);
        QCOMPARE(rig.captionOf(0), QStringLiteral("top"));
        QCOMPARE(rig.captionOf(1), QStringLiteral("old 0"));
        QCOMPARE(readWholeFile(rig.clip(1, "img")), QByteArray("0"));
        QCOMPARE(readWholeFile(rig.clip(29, "img")), QByteArray("28")); // old 29 deleted
        QCOMPARE(QDir(rig.dir.filePath("Data/Clips")).entryList({"*.img"}).size(), 30);
    }

    void orderFirstRemindsWhenTheThirtiethArrives()
    {
        Rig rig(1, 0, 29);
        rig.host.answer = ReminderChoice::TurnOff;
        rig.copyAndTick("30th");
        QCOMPARE(rig.host.reminders, 1);
        QCOMPARE(rig.model.lastUsedSlot, 29);
        QCOMPARE(rig.context.settings.record().noReminder, qint16(1));
        QCOMPARE(SettingsRecord::fromBytes(readWholeFile(rig.dir.filePath("ClipZet.ini"))).noReminder, 1);
    }

    void noReminderWhenSwitchedOff()
    {
        Rig rig(0, 1, 29);
        rig.copyAndTick("30th");
        QCOMPARE(rig.host.reminders, 0);
        QCOMPARE(rig.fake.sound->plays, 0);
    }

    void windowPositionSavedWhenMoved()
    {
        Rig rig;
        rig.host.position = QPoint(1500, 300);
        rig.poller->tick();
        const auto saved = SettingsRecord::fromBytes(readWholeFile(rig.dir.filePath("ClipZet.ini")));
        QCOMPARE(saved.windowLeft, 1500);
        QCOMPARE(saved.windowTop, 300);
        rig.host.minimized = true;
        rig.host.position = QPoint(-32000, -32000);
        rig.poller->tick();
        QCOMPARE(rig.context.settings.record().windowLeft, 1500);
    }

    void captionRefreshedEverySixthTick()
    {
        Rig rig;
        for (int i = 0; i < 5; ++i)
            rig.poller->tick();
        QCOMPARE(rig.host.caption, QString());
        rig.poller->tick();
        QCOMPARE(rig.host.caption, mainCaption(QDateTime(QDate(2026, 12, 13), QTime(9, 41))));
    }

    void secondWindowWithOurCaptionEndsTheProgram()
    {
        Rig rig;
        const QString caption = mainCaption(QDateTime::currentDateTime());
        rig.poller->setCaption(caption);
        rig.fake.windows->windowsByTitle.insert(caption, 500); // our own window
        rig.poller->tick();
        QCOMPARE(rig.host.ends, 0);
        rig.fake.windows->windowsByTitle.insert(caption, 777);
        rig.poller->tick();
        QCOMPARE(rig.host.ends, 1);
        QVERIFY(!rig.poller->isRunning());
    }

    void targetWindowIsTheLastForeignForeground()
    {
        Rig rig;
        rig.fake.windows->foreground = 42;
        rig.poller->tick();
        QCOMPARE(rig.poller->targetWindow(), WindowId(42));
        // Switched on once, never off on the way: each switch rebuilds the
        // desktop's edge watch.
        QCOMPARE(rig.host.edgeTimerSwitches, QList<bool>{true});
        rig.fake.windows->foreground = 501; // one of ours
        rig.poller->tick();
        QCOMPARE(rig.poller->targetWindow(), WindowId(42));
        QCOMPARE(rig.poller->lastForegroundWindow(), WindowId(501));
        QVERIFY(!rig.host.edgeTimer);
        rig.poller->setTrayClickWindow(43);
        rig.fake.windows->foreground = 43;
        rig.poller->tick();
        QCOMPARE(rig.poller->targetWindow(), WindowId(42));
    }

    void copyKeyRepeatFilter()
    {
        CopyKeyCounter counter;
        QVERIFY(!counter.press()); // the press reaches the application
        QVERIFY(counter.press());  // held down: repeats are swallowed
        QVERIFY(counter.press());
        counter.tick(); // at most once per tick
        QVERIFY(!counter.press());
        QVERIFY(counter.press());
        counter.release();
        QVERIFY(!counter.press());
    }

    // A paste started from an event handled while a read waits for a slow
    // owner pauses and resumes capture; no second capture may run inside the
    // first, and the paste's own content is looked at once it is over.
    void noCaptureRunsInsideAnother()
    {
        Rig rig;
        rig.fake.clipboard->copy({text("first")});
        int nested = 0;
        rig.fake.clipboard->duringRead = [&] {
            rig.fake.clipboard->duringRead = nullptr;
            ++nested;
            rig.poller->pause();
            rig.poller->tick(); // the timer or a change notification
            rig.poller->resume();
            rig.poller->tick();
        };
        rig.poller->tick();
        QCOMPARE(nested, 1);
        QCOMPARE(rig.fake.clipboard->reads, 1);
        QCOMPARE(rig.model.lastUsedSlot, 0);
        QCOMPARE(rig.captionOf(0), QStringLiteral("first"));
        QVERIFY(!QFile::exists(rig.clip(1, "img")));
    }

    // Copies made while capture is held wait; none is lost, and they are
    // stored in the order they came once the last hold ends.
    void copiesDuringAHoldAreStoredInOrderAfterIt()
    {
        Rig rig;
        rig.copyAndTick("before");
        {
            auto outer = std::make_unique<CaptureHold>(*rig.poller);
            {
                const CaptureHold inner(*rig.poller);
                rig.copyAndTick("first while held");
            }
            rig.copyAndTick("second while held");
            QCoreApplication::processEvents();
            QCOMPARE(rig.model.lastUsedSlot, 0);
            QVERIFY(!QFile::exists(rig.clip(1, "img")));
            QVERIFY(rig.poller->captureHeld());
        }
        QVERIFY(!rig.poller->captureHeld());
        QVERIFY(QTest::qWaitFor([&] { return rig.model.lastUsedSlot == 2; }, 2000));
        QCOMPARE(rig.captionOf(1), QStringLiteral("first while held"));
        QCOMPARE(rig.captionOf(2), QStringLiteral("second while held"));
        rig.poller->tick(); // the last one is on the clipboard still: never stored twice
        QCOMPARE(rig.model.lastUsedSlot, 2);
    }

    // Copies held back past the memory bound go to disk and come back in
    // order; none is dropped in silence, and nothing is left on disk.
    void heldCopiesPastTheMemoryBoundAreKeptOnDisk()
    {
        Rig rig;
        rig.poller->setHeldMemoryBound(3000);
        {
            const CaptureHold hold(*rig.poller);
            for (int i = 0; i < 5; ++i)
                rig.copyAndTick(QByteArray(1000, char('a' + i)));
            QCOMPARE(QDir(rig.context.folders.clipsFolder).entryList({"Held*.cap"}).size(), 3);
        }
        QVERIFY(QTest::qWaitFor([&] { return rig.model.lastUsedSlot == 4; }, 5000));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rig.captionOf(i).left(3), QString(3, QChar('a' + i)));
        QVERIFY(QDir(rig.context.folders.clipsFolder).entryList({"Held*"}).isEmpty());
        QVERIFY(rig.host.failures.isEmpty());
    }

    // A held copy that fits neither memory nor disk is told, once.
    void aHeldCopyThatCannotBeKeptIsTold()
    {
        Rig rig;
        rig.poller->setHeldMemoryBound(1500);
        QSignalSpy dropped(rig.poller.get(), &CapturePoller::heldCopyDropped);
        for (int n = 1; n <= 4; ++n)
            QVERIFY(QDir().mkdir(rig.context.folders.clipsFolder + QStringLiteral("Held%1.cap").arg(n)));
        {
            const CaptureHold hold(*rig.poller);
            for (int i = 0; i < 3; ++i)
                rig.copyAndTick(QByteArray(1000, char('a' + i)));
        }
        QCOMPARE(dropped.size(), 2);
        QCOMPARE(rig.host.failures.size(), 1);
        QVERIFY(rig.host.failures.first().contains("could not be kept"));
        QVERIFY(QTest::qWaitFor([&] { return rig.model.lastUsedSlot == 0; }, 5000));
        QCOMPARE(rig.captionOf(0).left(3), QStringLiteral("aaa"));
    }

    void pausesNest()
    {
        Rig rig;
        rig.poller->pause();
        rig.poller->pause();
        rig.poller->resume();
        QVERIFY(!rig.poller->isRunning());
        rig.copyAndTick("while paused");
        QCOMPARE(rig.fake.clipboard->reads, 0);
        rig.poller->resume();
        QVERIFY(rig.poller->isRunning());
        QVERIFY(QTest::qWaitFor([&] { return rig.fake.clipboard->reads == 1; }, 2000));
        QCOMPARE(rig.captionOf(0), QStringLiteral("while paused"));
    }

    // The owner changed while its content was read: what came is thrown
    // away and the newest content read and kept, once.
    void contentThatChangedWhileReadIsReadAgain()
    {
        Rig rig;
        rig.fake.clipboard->copy({text("old owner")});
        rig.fake.clipboard->duringRead = [&] {
            rig.fake.clipboard->duringRead = nullptr;
            rig.fake.clipboard->copy({text("new owner")});
        };
        rig.poller->tick();
        QCOMPARE(rig.fake.clipboard->reads, 2);
        QCOMPARE(rig.model.lastUsedSlot, 0);
        QCOMPARE(rig.captionOf(0), QStringLiteral("new owner"));
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, 0);
    }

    // Clips folder gone (a data folder on a drive that went away): no slot
    // is taken, the content is tried once more, and the user told once.
    void unwritableFolderTakesNoSlot()
    {
        Rig rig(0, 0, 28);
        QFile blocker(rig.dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        rig.context.folders.clipsFolder = rig.dir.filePath("blocker/Clips/");
        rig.copyAndTick("lost?");
        QCOMPARE(rig.model.lastUsedSlot, 27);
        QCOMPARE(rig.host.failures.size(), 1);
        QVERIFY(rig.host.failures[0].contains(rig.dir.filePath("blocker/Clips/")));
        QSignalSpy failed(rig.poller.get(), &CapturePoller::captureFailed);
        rig.poller->tick();
        QCOMPARE(failed.size(), 1); // tried once more, then left
        rig.poller->tick();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(rig.fake.clipboard->reads, 1);
        for (int i = 0; i < 5; ++i)
            rig.copyAndTick("more");
        QCOMPARE(rig.model.lastUsedSlot, 27);
        QCOMPARE(rig.host.reminders, 0);
        QCOMPARE(rig.host.failures.size(), 1);
    }

    void changeNotificationsDriveTheDuties()
    {
        Rig rig;
        rig.poller.reset();
        rig.fake.clipboard->notifies = true;
        rig.fake.windows->notifies = true;
        rig.poller = std::make_unique<CapturePoller>(rig.context, rig.model, *rig.fake.platform, rig.host);
        QSignalSpy captured(rig.poller.get(), &CapturePoller::clipCaptured);
        QSignalSpy targets(rig.poller.get(), &CapturePoller::targetRecorded);
        rig.poller->start();
        rig.fake.windows->foreground = 42;
        rig.fake.windows->onActiveChanged();
        QCOMPARE(targets.size(), 1);
        QCOMPARE(rig.poller->targetWindow(), WindowId(42));
        rig.fake.clipboard->copy({text("at once")});
        rig.fake.clipboard->onChange();
        QCOMPARE(captured.size(), 1);
        QCOMPARE(rig.captionOf(0), QStringLiteral("at once"));
        // While a paste runs, a change waits for its end.
        rig.poller->pause();
        rig.fake.clipboard->copy({text("during paste")});
        rig.fake.clipboard->onChange();
        QCOMPARE(captured.size(), 1);
        rig.poller->resume();
        QVERIFY(captured.wait(2000));
        QCOMPARE(rig.captionOf(1), QStringLiteral("during paste"));
    }

    // Contents read ahead faster than they are stored are all kept, in
    // order, though their change notifications came together.
    void contentsReadAheadAreAllStoredInOrder()
    {
        Rig rig;
        rig.poller.reset();
        rig.fake.clipboard->notifies = true;
        rig.fake.windows->notifies = true;
        rig.poller = std::make_unique<CapturePoller>(rig.context, rig.model, *rig.fake.platform, rig.host);
        rig.poller->start();
        QVERIFY(rig.fake.clipboard->readAhead);
        QSignalSpy captured(rig.poller.get(), &CapturePoller::clipCaptured);
        for (const char *value : {"first", "second", "third"})
            rig.fake.clipboard->copyReadAhead({text(value)});
        rig.fake.clipboard->onChange();
        QCOMPARE(captured.size(), 3);
        QCOMPARE(rig.captionOf(0), QStringLiteral("first"));
        QCOMPARE(rig.captionOf(2), QStringLiteral("third"));
        // A paste that begins while contents wait leaves them for its end.
        rig.poller->pause();
        rig.fake.clipboard->copyReadAhead({text("during paste")});
        rig.fake.clipboard->copyReadAhead({text("after it")});
        rig.fake.clipboard->onChange();
        QCOMPARE(captured.size(), 3);
        rig.poller->resume();
        QTRY_COMPARE_WITH_TIMEOUT(captured.size(), 5, 5000);
        QCOMPARE(rig.captionOf(4), QStringLiteral("after it"));
        // Capture switched off stops reading ahead and drops what waits.
        rig.poller->toggleCapture();
        QVERIFY(!rig.fake.clipboard->readAhead);
        rig.fake.clipboard->copyReadAhead({text("while off")});
        rig.fake.clipboard->onChange();
        QCOMPARE(captured.size(), 5);
        rig.poller->toggleCapture();
        QVERIFY(rig.fake.clipboard->readAhead);
    }

    // A content that could not be written is tried once more as it was
    // read: with reading ahead, the clipboard no longer holds it.
    void failedWriteIsRetriedFromTheContentRead()
    {
        Rig rig(0, 0, 2);
        const QString clips = rig.context.folders.clipsFolder;
        rig.context.folders.clipsFolder = rig.dir.filePath("missing/Clips/");
        QFile blocker(rig.dir.filePath("missing"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        rig.fake.clipboard->copyReadAhead({text("kept for later")});
        rig.fake.clipboard->copyReadAhead({text("newer")});
        rig.poller->tick();
        QCOMPARE(rig.host.failures.size(), 1);
        QCOMPARE(rig.model.lastUsedSlot, 1);
        rig.context.folders.clipsFolder = clips;
        rig.poller->tick();
        QCOMPARE(rig.model.lastUsedSlot, 3);
        QCOMPARE(rig.captionOf(2), QStringLiteral("kept for later"));
        QCOMPARE(rig.captionOf(3), QStringLiteral("newer"));
    }

    void endRequestEndsAtNextTick()
    {
        Rig rig;
        rig.poller->requestEnd();
        rig.poller->tick();
        QCOMPARE(rig.host.ends, 1);
    }
};

QTEST_GUILESS_MAIN(TestCapturePoller)
#include "tst_capturepoller.moc"

/*
 * Tests program start-up through StartedStore, which builds the store under a scratch folder and
 * exposes its column model, libraries and context. Start-up cases cover the files a first start
 * creates, with their sizes, and how clip, palette and group columns fill from files on disk.
 * Others cover the fallback when the chosen data folder cannot be made, FIFOs and links to endless
 * sources counting as missing, and files and folders staying private under any umask. The rest
 * test ColumnModel bounds, osCodeFor, calibrateLaunchWait over faked ticks and parseCommandLine.
 * The helpers tree, description and EndlessFifo prepare and inspect the folders.
 */
#include "StartedStore.h"
#include "settings/CommandLine.h"
#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace rovan;

// Needed to put CommandLine::Action in a test data column and read it with QFETCH.
Q_DECLARE_METATYPE(rovan::CommandLine::Action)

// Every file and folder under a folder, with the size of each file.
static QMap<QString, qint64> tree(const QString &root)
{
    // Keys are paths relative to root, so the map compares directly with a literal; folders map to
    // -1 to tell them apart from empty files.
    QMap<QString, qint64> entries;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        entries.insert(relative, it.fileInfo().isDir() ? -1 : it.fileInfo().size());
    }
    return entries;
}

static QByteArray description(const QByteArray &name, quint32 colour, const QByteArray &head = "preview")
{
    // The bytes are head, then the name padded with blanks to 46 bytes, then the colour through
    // appendLong. leftJustified does not cut a longer name, so the names here stay under 46; for
    // example, "First" becomes its 5 letters and 41 blanks after the seven bytes of "preview".
    QByteArray bytes = head + name.leftJustified(46, ' ');
    appendLong(bytes, qint32(colour));
    return bytes;
}

// A FIFO that yields zeros to whoever reads it, for as long as it lives.
class EndlessFifo
{
public:
    explicit EndlessFifo(const QString &path) : m_path(QFile::encodeName(path))
    {
        // Ignoring SIGPIPE makes a write after the reader closes fail with EPIPE, which ends the
        // inner loop, instead of killing the test process.
        std::signal(SIGPIPE, SIG_IGN);
        ::mkfifo(m_path.constData(), 0600);
        // Never blocks: it waits for readers and room in short polls, so
        // stopping it can never hang on a reader that reads nothing.
        m_writer = std::thread([this] {
            const QByteArray zeros(4096, '\0');
            while (!m_stop) {
                // A non-blocking open for writing fails while no reader has the FIFO open, so the
                // loop retries every millisecond until one does or stop is set.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) { // no reader yet
                    ::usleep(1000);
                    continue;
                }
                while (!m_stop) {
                    // Keeps writing while the reader takes data; a full pipe gives EAGAIN, and any
                    // other failure means the reader is gone.
                    if (::write(fd, zeros.constData(), zeros.size()) > 0)
                        continue;
                    if (errno != EAGAIN)
                        break; // the reader went away
                    // Waits at most 10 ms for room, so m_stop is checked again soon even if the
                    // reader never reads.
                    pollfd room{fd, POLLOUT, 0};
                    ::poll(&room, 1, 10);
                }
                ::close(fd);
            }
        });
    }
    ~EndlessFifo()
    {
        // Setting the flag first lets both loops end within one poll or sleep interval; the thread
        // uses this object, so it must be joined before the members are destroyed.
        m_stop = true;
        m_writer.join();
    }

private:
    QByteArray m_path;
    // Read by the writer thread and set by the destructor, hence atomic.
    std::atomic<bool> m_stop = false;
    std::thread m_writer;
};

using Started = StartedStore;

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void firstStartFileSet()
    {
        QTemporaryDir dir;
        Started started(dir.path());
        // Exactly these entries, no more, must exist after a first start in an empty folder; -1
        // marks a folder.
        const QMap<QString, qint64> expected = {
            {"ClipZet.ini", 396},
            {"Clips.dat", 2},
            {"Bulk.dat", 19},
            {"Data", -1},
            {"Data/Clips", -1},
            {"Data/LibNames.dat", 6600},
            {"Data/LastLib.dat", 2},
            {"Data/LastLib2.dat", 2},
            {"Data/Lib0", -1},
            {"Data/Lib0/GroupNames.dat", 6600},
            {"Data/Lib0/LastGroup.dat", 2},
        };
        QCOMPARE(tree(dir.path()), expected);
        // Clips.dat must hold exactly these two bytes.
        QCOMPARE(readWholeFile(dir.filePath("Clips.dat")), QByteArray("\x02\x00", 2));
        // Every slot of the four column kinds starts empty.
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            for (ColumnKind kind :
                 {ColumnKind::Clipboard, ColumnKind::Centre, ColumnKind::Group, ColumnKind::Palette4})
                QCOMPARE(started.model.slot(kind, s), SlotView());
        }
        // -1 means no clipboard slot is in use.
        QCOMPARE(started.model.lastUsedSlot, -1);
        QCOMPARE(started.model.header(ColumnKind::Centre).caption, QStringLiteral("Palette 1"));
        QCOMPARE(started.model.header(ColumnKind::Group).caption, QStringLiteral("Untitled"));
        QCOMPARE(started.model.shownLibraryName().caption, QStringLiteral("Untitled"));
        // The shown folder is relative to the store's root and starts with a slash.
        QCOMPARE(started.model.shownFolder(), QStringLiteral("/Data/Lib0"));
    }

    void clipsDatIsNeverRewritten()
    {
        QTemporaryDir dir;
        // Content other than what a first start writes must survive start-up unchanged.
        QVERIFY(replaceFileContent(dir.filePath("Clips.dat"), QByteArray("\x07\x00", 2)));
        Started started(dir.path());
        QCOMPARE(readWholeFile(dir.filePath("Clips.dat")), QByteArray("\x07\x00", 2));
    }

    void columnsFilledFromDisk()
    {
        QTemporaryDir dir;
        const QString clips = dir.filePath("Data/Clips/");
        const QString lib2 = dir.filePath("Data/Lib2/");
        QDir().mkpath(clips);
        QDir().mkpath(lib2);
        QVERIFY(replaceFileContent(clips + "Clip0.img", "x"));
        QVERIFY(replaceFileContent(clips + "Clip0.tmb", description("First", 0x000000FF)));
        // Slot 1 of the clipboard is left out, leaving a gap between Clip0 and Clip2.
        QVERIFY(replaceFileContent(clips + "Clip2.img", "x"));
        QVERIFY(replaceFileContent(clips + "Clip2.tmb", description("Third", 0x00123456)));
        // Palette files carry a palette index before Pal. 0Pal files fill the Centre column for
        // the default palette and 4Pal files fill Palette4, while 1Pal4 belongs to a palette that
        // is not shown.
        QVERIFY(replaceFileContent(clips + "1Pal4.tmb", description("Second palette", kWhite)));
        // A name made of blanks only.
        QVERIFY(replaceFileContent(clips + "0Pal1.tmb", description("     ", 0x0000FF00)));
        QVERIFY(replaceFileContent(clips + "0Pal2.tmb", description("Palette clip", 0x0000FF00)));
        QVERIFY(replaceFileContent(clips + "4Pal29.tmb", description("Bottom", 0x00FF0000)));
        QVERIFY(replaceFileContent(lib2 + "Group7.3", "clip data"));
        QVERIFY(replaceFileContent(lib2 + "Thumb7.3", description("Grouped", 0x00808080)));
        // These two files select library 2 and group 7, as the assertions below expect; group 7's
        // slot 3 then comes from Thumb7.3 in Lib2.
        QVERIFY(replaceFileContent(dir.filePath("Data/LastLib.dat"), QByteArray("\x02\x00", 2)));
        QVERIFY(replaceFileContent(lib2 + "LastGroup.dat", QByteArray("\x07\x00", 2)));
        SettingsRecord settings;
        // Turns on coloured columns, which the colour checks at the end depend on.
        settings.colouredColumns = 1;
        QVERIFY(replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes()));

        Started started(dir.path());
        const ColumnModel &model = started.model;
        // The gap at slot 1 (what a crash amid a scroll leaves) is closed.
        QCOMPARE(model.lastUsedSlot, 1);
        QCOMPARE(model.slot(ColumnKind::Clipboard, 0), (SlotView{"First", 0x000000FF}));
        // The clip moved from slot 2 into the gap is expected with kWhite, not the colour its
        // description stored.
        QCOMPARE(model.slot(ColumnKind::Clipboard, 1), (SlotView{"Third", kWhite}));
        QCOMPARE(model.slot(ColumnKind::Clipboard, 2), SlotView());
        QVERIFY(model.slotHoldsClip(ColumnKind::Clipboard, 1));
        QVERIFY(!model.slotHoldsClip(ColumnKind::Clipboard, 2));
        // The gap is closed on disk as well: Clip2's data now sits under Clip1's name.
        QVERIFY(QFile::exists(clips + "Clip1.img") && !QFile::exists(clips + "Clip2.img"));
        // A name of spaces only: an empty slot, also for clicks.
        QCOMPARE(model.slot(ColumnKind::Centre, 1).caption, QString());
        QVERIFY(!model.slotHoldsClip(ColumnKind::Centre, 1));
        QCOMPARE(model.slot(ColumnKind::Centre, 2), (SlotView{"Palette clip", 0x0000FF00}));
        QCOMPARE(model.slot(ColumnKind::Centre, 4), SlotView()); // palette 2 is not shown
        QCOMPARE(model.slot(ColumnKind::Palette4, 29), (SlotView{"Bottom", 0x00FF0000}));
        QCOMPARE(started.libraries.right.library, 2);
        QCOMPARE(started.libraries.right.group, 7);
        QCOMPARE(model.slot(ColumnKind::Group, 3), (SlotView{"Grouped", 0x00808080}));
        QCOMPARE(model.shownFolder(), QStringLiteral("/Data/Lib2"));
        // Coloured columns: palette 1 colours, grey clipboard frame, red pasting keys.
        QCOMPARE(model.frameColour(ColumnKind::Centre), 0x008080FFu);
        QCOMPARE(model.header(ColumnKind::Centre).backColour, 0x00C0C0FFu);
        QCOMPARE(model.frameColour(ColumnKind::Clipboard), 0x00C0C0C0u);
        QCOMPARE(model.frameColour(ColumnKind::Group), 0x00FF8080u);
        QCOMPARE(model.pastingKeyColour(), 0x008080FFu);
    }

    void manyCopiesOfClipNamesDoNotOverrunTheColumn()
    {
        QTemporaryDir dir;
        const QString clips = dir.filePath("Data/Clips/");
        QDir().mkpath(clips);
        QVERIFY(replaceFileContent(clips + "Clip0.img", "x"));
        QVERIFY(replaceFileContent(clips + "Clip0.tmb", description("Real", kWhite)));
        // 121 names that read as numbers between "Clip" and the first ".".
        for (int i = 0; i < 121; ++i)
            QVERIFY(replaceFileContent(clips + QStringLiteral("Clip0%1.img").arg(i), "x"));
        Started started(dir.path());
        // Only the real clip counts: the column still ends at slot 0.
        QCOMPARE(started.model.lastUsedSlot, 0);
        QCOMPARE(started.model.slot(ColumnKind::Clipboard, 0).caption, QStringLiteral("Real"));
    }

    void slotsOutsideTheColumnsAreNeverWritten_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot");
        // The rows give slots past the end or below zero, and the kinds 0 and 5.
        QTest::newRow("slot 30") << int(ColumnKind::Clipboard) << 30;
        QTest::newRow("slot 120") << int(ColumnKind::Clipboard) << 120;
        QTest::newRow("slot -1") << int(ColumnKind::Group) << -1;
        QTest::newRow("kind 0") << 0 << 3;
        QTest::newRow("kind 5") << 5 << 3;
    }
    void slotsOutsideTheColumnsAreNeverWritten()
    {
        QFETCH(int, kind);
        QFETCH(int, slot);
        ColumnModel model;
        QSignalSpy changed(&model, &ColumnModel::slotChanged);
        model.setSlot(ColumnKind(kind), slot, SlotView{"Name", 0x000000FF});
        // No signal, no stored value and no clip are expected; the loop below checks that every
        // valid slot stays empty, so nothing was written elsewhere either.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.slot(ColumnKind(kind), slot), SlotView());
        QVERIFY(!model.slotHoldsClip(ColumnKind(kind), slot));
        for (int k = 1; k <= kColumnKinds; ++k) {
            for (int s = 0; s < kSlotsPerColumn; ++s)
                QCOMPARE(model.slot(ColumnKind(k), s), SlotView());
        }
    }

    void paletteTwoWithPlainColumns()
    {
        QTemporaryDir dir;
        SettingsRecord settings;
        // currentPalette counts from 0, so 1 shows the caption Palette 2; without coloured
        // columns, the header is white and the frame is kButtonFace.
        settings.currentPalette = 1;
        QVERIFY(replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes()));
        Started started(dir.path());
        QCOMPARE(started.model.header(ColumnKind::Centre), (HeaderView{"Palette 2", kWhite}));
        QCOMPARE(started.model.frameColour(ColumnKind::Centre), kButtonFace);
    }

    void unreachableDataFolderDoesNotStopStartup()
    {
        QTemporaryDir dir;
        // A regular file named blocker makes blocker/Clip_Data impossible to create.
        QVERIFY(replaceFileContent(dir.filePath("blocker"), "file"));
        SettingsRecord settings;
        settings.dataFolder = dir.filePath("blocker/Clip_Data");
        QVERIFY(replaceFileContent(dir.filePath("ClipZet.ini"), settings.toBytes()));
        Started started(dir.path());
        // Start-up falls back to Data/ under the root and builds a working library there.
        QCOMPARE(started.context.folders.dataFolder, dir.path() + "/Data/");
        QCOMPARE(started.libraries.right.libraryFolder, dir.path() + "/Data/Lib0/");
        QCOMPARE(fileSize(dir.filePath("Data/Lib0/GroupNames.dat")), 6600);
        // The user's choice is kept for the next start.
        QCOMPARE(started.context.settings.record().dataFolder, settings.dataFolder);
        QCOMPARE(SettingsRecord::fromBytes(readWholeFile(dir.filePath("ClipZet.ini"))).dataFolder,
                 settings.dataFolder);
    }

    // A FIFO without a writer blocks an ordinary open for ever; a link to an
    // endless source (a FIFO fed with zeros stands in for /dev/zero, so a
    // fault can never replace a real device) floods an ordinary read.
    void specialFilesCountAsMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("endless");
        for (const char *name :
             {"ClipZet.ini", "Bulk.dat", "Data/LibNames.dat", "Data/LastLib.dat", "Data/LastLib2.dat",
              "Data/Lib0/LastGroup.dat", "Data/Lib0/GroupNames.dat", "Data/Clips/Clip0.tmb"}) {
            QTest::newRow(qPrintable(QStringLiteral("FIFO as %1").arg(name))) << name << false;
            QTest::newRow(qPrintable(QStringLiteral("link to endless zeros as %1").arg(name)))
                << name << true;
        }
    }
    // Each row replaces one store file with a FIFO or with a link to an endless FIFO; start-up
    // must finish and act as if that file were absent.
    void specialFilesCountAsMissing()
    {
        QFETCH(QString, name);
        QFETCH(bool, endless);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QDir().mkpath(dir.filePath("Data/Clips"));
        // Held in an optional so that the feeding thread lives until the test ends, well after
        // start-up has finished reading.
        std::optional<EndlessFifo> zeros;
        if (endless) {
            zeros.emplace(dir.filePath("zeros"));
            QVERIFY(QFile::link(dir.filePath("zeros"), path));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        // Clip0's data is always present, and so is its description unless the description is the
        // special file.
        QVERIFY(replaceFileContent(dir.filePath("Data/Clips/Clip0.img"), "x"));
        const bool descriptionIsSpecial = name.endsWith(".tmb");
        if (!descriptionIsSpecial)
            QVERIFY(writeDescription(dir.filePath("Data/Clips/Clip0.tmb"), "x", "Real"));

        Started started(dir.path());
        // No row writes settings, so the default activation key must hold, even when ClipZet.ini
        // is the special file.
        QCOMPARE(started.context.settings.record().activationKey, kActivationKeyNone);
        // A FIFO under a clip file's name is moved aside, and the clip's data
        // gets a description of its own; a link there reads as nothing.
        const bool setAside = descriptionIsSpecial && !endless;
        QCOMPARE(started.model.slot(ColumnKind::Clipboard, 0).caption,
                 setAside               ? QLatin1String(kProgramSpecificName)
                 : descriptionIsSpecial ? QString()
                                        : QStringLiteral("Real"));
        // Library 0 must be shown even when a library file is the special one.
        QCOMPARE(started.libraries.right.library, 0);
        // The special file is left as it was.
        const QFileInfo fifo(endless ? dir.filePath("zeros") : setAside ? path + ".damaged" : path);
        // Neither a regular file nor a link: nothing replaced it or was created through it.
        QVERIFY(fifo.exists() && !fifo.isFile() && !fifo.isSymLink());
        if (endless)
            QCOMPARE(QFileInfo(path).symLinkTarget(), dir.filePath("zeros"));
    }

    void storeIsPrivateWhateverTheUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 277") << 0277;
    }
    void storeIsPrivateWhateverTheUmask()
    {
        QFETCH(int, mask);
        QTemporaryDir dir;
        // umask applies to the whole process; the inner scope ends the store before the mask is
        // restored, so every write below happens under the row's mask.
        const mode_t old = ::umask(mode_t(mask));
        {
            Started started(dir.path());
            const QString clips = started.context.folders.clipsFolder;
            SnapshotWriter writer(clips + ClipFiles::clipboardData(0));
            // Writes a clip's data, its description, an extra number file and the settings, so
            // that files written after start-up are covered too.
            writer.appendRecord(kFormatText, QString(), "secret");
            writer.finish(1);
            writeTextDescription(clips + ClipFiles::clipboardDescription(0), "secret");
            writeOneNumber(started.libraries.right.libraryFolder + "LastGroup2.dat", 3);
            started.context.settings.save();
        }
        ::umask(old);
        int checked = 0;
        QDirIterator it(dir.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            struct stat status {
            };
            QCOMPARE(::stat(QFile::encodeName(it.filePath()).constData(), &status), 0);
            // Folders must be exactly 0700 and files exactly 0600; the 07777 mask also catches
            // setuid, setgid and sticky bits.
            const mode_t expected = it.fileInfo().isDir() ? 0700 : 0600;
            QVERIFY2(
                (status.st_mode & 07777) == expected,
                qPrintable(QStringLiteral("%1 is %2").arg(it.filePath()).arg(status.st_mode & 07777, 0, 8)));
            ++checked;
        }
        // Guards against a walk that found almost nothing and so proved nothing.
        QVERIFY(checked > 10);
    }

    void osCode_data()
    {
        QTest::addColumn<int>("platformId");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("code");
        // platformId, major and minor map to a two-letter code; 4.90 still gives 98, while NT 6
        // and the id -1 give an empty code.
        QTest::newRow("Win32s") << 0 << 3 << 1 << "SS";
        QTest::newRow("95") << 1 << 4 << 0 << "95";
        QTest::newRow("98") << 1 << 4 << 10 << "98";
        QTest::newRow("Me as 4.90") << 1 << 4 << 90 << "98";
        QTest::newRow("platform 1 major 5") << 1 << 5 << 0 << "ME";
        QTest::newRow("NT 4") << 2 << 4 << 0 << "NT";
        QTest::newRow("2000") << 2 << 5 << 0 << "20";
        QTest::newRow("XP") << 2 << 5 << 1 << "XP";
        QTest::newRow("later NT") << 2 << 6 << 0 << "";
        QTest::newRow("this platform") << -1 << 0 << 0 << "";
    }
    void osCode()
    {
        QFETCH(int, platformId);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, code);
        QCOMPARE(osCodeFor({platformId, major, minor}), code);
    }

    void launchWait_data()
    {
        QTest::addColumn<QList<quint32>>("ticks");
        QTest::addColumn<int>("wait");
        // Two ticks are read, and their difference decides the wait: 69 gives 1000, 70 gives 1600
        // and 140 gives 3200, so 70 is the first medium difference.
        QTest::newRow("fast") << QList<quint32>{1000, 1069} << 1000;
        QTest::newRow("medium") << QList<quint32>{1000, 1070} << 1600;
        QTest::newRow("slow") << QList<quint32>{1000, 1140} << 3200;
        // The first pair straddles the counter's wrap. The row supplies a second pair, 500 to 530,
        // and expects 1000; its difference of 30 falls in the fast band.
        QTest::newRow("counter wrapped, measured again") << QList<quint32>{0xFFFFFFF0u, 20, 500, 530} << 1000;
    }
    void launchWait()
    {
        QFETCH(QList<quint32>, ticks);
        QFETCH(int, wait);
        FakeSystemInfo system;
        system.ticks = ticks;
        QCOMPARE(calibrateLaunchWait(system), wait);
    }

    // The command line: every argument must be an option; --help, then
    // --version, win over the rest; a wrong one is named in the error.
    void commandLine_data()
    {
        using Action = CommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("named"); // what the error line names
        QTest::newRow("none") << QStringList() << Action::Run << QString();
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << QString();
        QTest::newRow("short help") << QStringList{"-h"} << Action::Help << QString();
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << QString();
        QTest::newRow("toggle") << QStringList{"--toggle"} << Action::Toggle << QString();
        QTest::newRow("show") << QStringList{"--show"} << Action::Show << QString();
        QTest::newRow("toggle twice") << QStringList{"--toggle", "--toggle"} << Action::Toggle << QString();
        // Options with values, Qt's own platform option and plain arguments are all errors that
        // name the offending word.
        QTest::newRow("unknown option") << QStringList{"--hide"} << Action::Error << QStringLiteral("--hide");
        QTest::newRow("unknown short option") << QStringList{"-t"} << Action::Error << QStringLiteral("-t");
        QTest::newRow("option with a value") << QStringList{"--toggle=1"} << Action::Error
                                             << QStringLiteral("--toggle=1");
        QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << Action::Error
                                         << QStringLiteral("-platform");
        QTest::newRow("argument") << QStringList{"notes.txt"} << Action::Error << QStringLiteral("notes.txt");
        // An unknown option makes the whole line an error, even beside --help.
        QTest::newRow("unknown beside help") << QStringList{"--help", "--hide"} << Action::Error
                                             << QStringLiteral("--hide");
        QTest::newRow("help wins") << QStringList{"--toggle", "--version", "--help"} << Action::Help << QString();
        QTest::newRow("version wins over toggle") << QStringList{"--toggle", "--version"} << Action::Version
                                                  << QString();
        // --show and --toggle together are an error that names both.
        QTest::newRow("toggle and show") << QStringList{"--show", "--toggle"} << Action::Error
                                         << QStringLiteral("--toggle and --show");
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, named);
        const CommandLine command = parseCommandLine(arguments);
        QCOMPARE(command.action, action);
        // Any error contains an empty string, so this check only bites when an error is expected;
        // the next line then requires an empty error for the rows without one.
        QVERIFY2(command.error.contains(named), qPrintable(command.error));
        QCOMPARE(command.error.isEmpty(), named.isEmpty());
        // The error must fit on a single line.
        QVERIFY(!command.error.contains(QLatin1Char('\n')));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

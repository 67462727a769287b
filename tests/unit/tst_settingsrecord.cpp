/*
 * Checks the fixed-size settings record and the file that loads and saves it: where each field
 * sits in the 396-byte record, round trips through toBytes and fromBytes, the corrections load
 * makes to out-of-range values, the data folder and window position rules, and how short, huge,
 * linked or unreadable files are handled. Tests build bytes with SettingsRecord and putInt16,
 * write them as ClipZet.ini in a temporary folder, call load with a fixed screen size and compare
 * the record in memory with what the file holds afterwards. load writes the record back in some
 * cases and not in others, and several tests pin down which.
 */
#include "settings/SettingsRecord.h"
#include "store/BinaryIo.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace rovan;

// One fixed screen size for every load, so the window-position rules do not depend on the display
// running the tests.
static const QSize kScreen(1920 * 15, 1080 * 15);

class TestSettingsRecord : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Gives a fresh ClipZet.ini path: any old file is removed, a null content leaves no file (a
    // first start), while an empty but non-null content writes an empty file.
    QString fileWith(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("ClipZet.ini"));
        QFile::remove(path);
        if (!content.isNull())
            replaceFileContent(path, content);
        return path;
    }

private slots:
    void firstStartDefaults()
    {
        // No file at all: load writes the defaults.
        SettingsFile settings(fileWith(QByteArray()));
        settings.load(kScreen);
        const QByteArray bytes = readWholeFile(settings.path());
        QCOMPARE(bytes.size(), 396);
        // Bytes 14 to 269 hold the data folder, padded with spaces to 256.
        QCOMPARE(bytes.mid(14, 256), QByteArray("Default Folder") + QByteArray(242, ' '));
        QCOMPARE(bytes.mid(298, 15), QByteArray("NotePad        "));
        QCOMPARE(bytes.mid(313, 15), QByteArray("WordPad/Word   "));
        QCOMPARE(bytes.mid(328, 15), QByteArray("Unallocated    "));
        QCOMPARE(bytes.mid(358, 12), QByteArray("txtdoc      "));
        QCOMPARE(int16At(bytes, 284), qint16(1));
        QCOMPARE(int16At(bytes, 374), qint16(1));
        QCOMPARE(int16At(bytes, 12), qint16(1));
        QCOMPARE(int16At(bytes, 290), qint16(5));
        // Text fields are padded with spaces, while unused number areas stay zero.
        QCOMPARE(bytes.left(12), QByteArray(12, '\0'));
        QCOMPARE(bytes.mid(370, 4), QByteArray(4, '\0'));
        QCOMPARE(bytes.mid(376, 20), QByteArray(20, '\0'));
    }

    void roundTrip()
    {
        SettingsRecord record;
        // A value past 16 bits shows windowTop takes four bytes at offset 4, and the negative left
        // survives too.
        record.windowTop = 1234567;
        record.windowLeft = -5;
        record.modemPort = 7;
        record.progType3 = QStringLiteral("pdf");
        record.dataFolder = QStringLiteral("/home/user/Clip_Data");
        const QByteArray bytes = record.toBytes();
        QCOMPARE(bytes.size(), 396);
        QCOMPARE(longAt(bytes, 4), 1234567);
        // modemPort is the last field, the two bytes at 394.
        QCOMPARE(int16At(bytes, 394), qint16(7));
        QCOMPARE(SettingsRecord::fromBytes(bytes), record);
    }

    // Text fields written by other programs or damaged: bytes that are not
    // UTF-8 are read as windows-1252 and grow when written back as UTF-8.
    void textFieldsReadBackAsWritten_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("field");
        // Each row overwrites one field's bytes inside a default record, keeping the record's
        // size.
        QTest::newRow("program name, full width") << 298 << QByteArray("Caf\xe9 au lait 12");
        QTest::newRow("program name, all accents") << 313 << QByteArray(15, '\xe9');
        QTest::newRow("file type") << 358 << QByteArray("\xe9\xe8\xe0");
        QTest::newRow("data folder") << 14 << QByteArray("/home/\xe9") + QByteArray(250, '\xe8');
        QTest::newRow("lone continuation bytes") << 328 << QByteArray("\x80\x81\x82 abcdefghijk");
        QTest::newRow("cut inside a character") << 343 << QByteArray("abcdefghijklmn\xc3");
        // A zero byte inside a field.
        QTest::newRow("zero inside") << 361 << QByteArray("a\0b", 3);
        // The explicit length 15 keeps the zero and the byte after it in the array.
        QTest::newRow("cut ends the field with a zero") << 298
                                                        << QByteArray("\x8a"
                                                                      "abcdefghijkl"
                                                                      "\0"
                                                                      "\xe9",
                                                                      15);
    }
    void textFieldsReadBackAsWritten()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, field);
        QByteArray bytes = SettingsRecord().toBytes();
        bytes.replace(offset, field.size(), field);
        const SettingsRecord loaded = SettingsRecord::fromBytes(bytes);
        // Loading then writing may change the bytes, but a second round must be stable: the
        // written form reads back equal and writes the same bytes.
        const QByteArray written = loaded.toBytes();
        QCOMPARE(SettingsRecord::fromBytes(written), loaded);
        QCOMPARE(SettingsRecord::fromBytes(written).toBytes(), written);

        // A start loads and writes back: the next start finds the same record.
        SettingsFile first(fileWith(bytes));
        first.load(kScreen);
        const QByteArray afterFirst = readWholeFile(first.path());
        SettingsFile second(first.path());
        second.load(kScreen);
        QCOMPARE(second.record(), first.record());
        QCOMPARE(readWholeFile(first.path()), afterFirst);
    }

    void loadChecks_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("loaded");
        // Each row stores one 16-bit value at an offset; loaded is what the record holds after
        // load. For example ActivationKey 13 becomes 1 while 12 is kept.
        QTest::newRow("BrowseSpeed 3") << 12 << 3 << 1;
        QTest::newRow("BrowseSpeed 2") << 12 << 2 << 2;
        QTest::newRow("MinimizeAfterPaste -1") << 270 << -1 << 0;
        QTest::newRow("PasteMethod 2") << 272 << 2 << 0;
        QTest::newRow("EdgeRight 1") << 280 << 1 << 1;
        QTest::newRow("NoReminder 2") << 284 << 2 << 0;
        // Unchecked fields keep any value.
        QTest::newRow("StartMinimizedSet unchecked") << 286 << 9 << 9;
        // Offset 290 below 3 becomes 5, the default seen in firstStartDefaults.
        QTest::newRow("reserved 290 below 3") << 290 << 2 << 5;
        QTest::newRow("reserved 290 at 9") << 290 << 9 << 9;
        QTest::newRow("PictureCounter 100") << 372 << 100 << 100;
        QTest::newRow("PictureCounter 101") << 372 << 101 << 0;
        QTest::newRow("ActivationKey 0") << 374 << 0 << 1;
        QTest::newRow("ActivationKey 13") << 374 << 13 << 1;
        QTest::newRow("ActivationKey 12") << 374 << 12 << 12;
        QTest::newRow("CurrentPalette 5") << 382 << 5 << 0;
        QTest::newRow("MinimizeToTray unchecked") << 384 << 4 << 4;
        QTest::newRow("ClipboardOrder 1") << 390 << 1 << 1;
        QTest::newRow("ModemPort 8") << 394 << 8 << 0;
        QTest::newRow("CurrentLibrary unchecked here") << 0 << 150 << 150;
    }
    void loadChecks()
    {
        QFETCH(int, offset);
        QFETCH(int, stored);
        QFETCH(int, loaded);
        QByteArray bytes = SettingsRecord().toBytes();
        putInt16(bytes, offset, qint16(stored));
        SettingsFile settings(fileWith(bytes));
        settings.load(kScreen);
        // Read through toBytes, so the check is by the same offset the row wrote.
        QCOMPARE(int(int16At(settings.record().toBytes(), offset)), loaded);
        // The correction stays in memory: the file keeps the stored value.
        QCOMPARE(int(int16At(readWholeFile(settings.path()), offset)), stored);
    }

    void shortFileReadsAsFarAsItGoes()
    {
        // A 300-byte file ends two bytes into the first program name at 298.
        QByteArray bytes = SettingsRecord().toBytes().left(300);
        // A value at offset 0 shows the part that is present is read.
        putInt16(bytes, 0, 42);
        SettingsFile settings(fileWith(bytes));
        settings.load(kScreen);
        QCOMPARE(settings.record().currentLibrary, qint16(42));
        QCOMPARE(settings.record().progName1, QStringLiteral("No")); // cut after byte 299
        QCOMPARE(settings.record().activationKey, qint16(1));        // zero, then checked
        QCOMPARE(readWholeFile(settings.path()).size(), 396);        // written back whole
    }

    void dataFolderRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        // Only an absolute path is kept; blank, bare or relative values, including ./ and ~/, load
        // as Default Folder.
        QTest::newRow("bare word") << "MyClips"
                                   << "Default Folder";
        QTest::newRow("path") << "/home/u/Clip_Data"
                              << "/home/u/Clip_Data";
        QTest::newRow("default") << "Default Folder"
                                 << "Default Folder";
        QTest::newRow("blank") << ""
                               << "Default Folder";
        QTest::newRow("relative path") << "a/b"
                                       << "Default Folder";
        QTest::newRow("dot path") << "./Clip_Data"
                                  << "Default Folder";
        QTest::newRow("home shorthand") << "~/Clip_Data"
                                        << "Default Folder";
    }
    void dataFolderRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        SettingsRecord record;
        record.dataFolder = stored;
        SettingsFile settings(fileWith(record.toBytes()));
        settings.load(kScreen);
        QCOMPARE(settings.record().dataFolder, loaded);
    }

    void windowPositionFromWiderScreenResetsAndSaves()
    {
        SettingsRecord record;
        record.windowTop = 600;
        // A left this close to the screen's width is reset; here the reset is also saved.
        record.windowLeft = kScreen.width() - 999;
        SettingsFile settings(fileWith(record.toBytes()));
        settings.load(kScreen);
        QCOMPARE(settings.record().windowTop, 0);
        QCOMPARE(settings.record().windowLeft, 0);
        const QByteArray saved = readWholeFile(settings.path());
        QCOMPARE(longAt(saved, 4), 0);
        QCOMPARE(longAt(saved, 8), 0);
    }

    void negativeWindowTopBecomesZeroWithoutSaving()
    {
        SettingsRecord record;
        record.windowTop = -300;
        record.windowLeft = 450;
        SettingsFile settings(fileWith(record.toBytes()));
        settings.load(kScreen);
        QCOMPARE(settings.record().windowTop, 0);
        QCOMPARE(settings.record().windowLeft, 450);
        // The file still holds -300: this correction stays in memory.
        QCOMPARE(longAt(readWholeFile(settings.path()), 4), -300);
    }

    // Loading saves the record back; unchanged and private, the file is left
    // as it is (same inode: not replaced). Readable by others, it is
    // rewritten private.
    void unchangedSettingsAreNotRewritten()
    {
        SettingsFile settings(fileWith(SettingsRecord().toBytes()));
        settings.load(kScreen);
        // The inode tells whether save replaced the file or left it in place.
        const auto inode = [&] {
            struct stat info {
            };
            ::stat(QFile::encodeName(settings.path()).constData(), &info);
            return info.st_ino;
        };
        const auto before = inode();
        // save reports success even when it writes nothing.
        QVERIFY(settings.save());
        settings.load(kScreen);
        QCOMPARE(inode(), before);

        // Readable by others, the same record is written to a new file and others lose read
        // access.
        QVERIFY(QFile::setPermissions(settings.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadOther));
        QVERIFY(settings.save());
        QVERIFY(inode() != before);
        QVERIFY(!(QFileInfo(settings.path()).permissions() & QFileDevice::ReadOther));
    }
    // Only the record is read and written: a file grown far past it (here a
    // sparse gigabyte) loads at once and is saved back as the record alone.
    void onlyTheRecordIsReadAndWritten()
    {
        SettingsRecord record;
        record.browseSpeed = 2;
        const QString path = fileWith(record.toBytes());
        QFile grown(path);
        QVERIFY(grown.open(QIODevice::ReadWrite));
        // resize makes the file a gigabyte long without writing data.
        QVERIFY(grown.resize(qint64(1) << 30));
        grown.close();

        SettingsFile settings(path);
        settings.load(kScreen);
        QCOMPARE(settings.record().browseSpeed, qint16(2));
        QVERIFY(settings.problem().isEmpty());
        // save cut the file back to the record's size.
        QCOMPARE(QFileInfo(path).size(), qint64(kSettingsSize));
    }

    // A settings file that cannot be read is left as it is and the program
    // runs on the defaults; one that is a link is read but never written
    // through. Either way the user is told why changes are not saved.
    void unreadableOrLinkedFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint16>("expectedSpeed");
        // Only the link to a real record yields its speed 2; the others fall back to the default
        // 1.
        QTest::newRow("folder under the name") << "folder" << qint16(1);
        QTest::newRow("FIFO under the name") << "fifo" << qint16(1);
        QTest::newRow("link to a record") << "link" << qint16(2);
        QTest::newRow("dangling link") << "dangling" << qint16(1);
    }
    void unreadableOrLinkedFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(qint16, expectedSpeed);
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString path = dir.filePath(QStringLiteral("ClipZet.ini"));
        const QString decoy = outside.filePath(QStringLiteral("decoy"));
        SettingsRecord record;
        record.browseSpeed = 2;
        // The decoy holds a valid record plus extra bytes, so any write through the link would
        // show.
        const QByteArray decoyBytes = record.toBytes() + "user's own bytes";
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            if (kind == "link")
                QVERIFY(replaceFileContent(decoy, decoyBytes));
            QVERIFY(QFile::link(decoy, path));
        }

        SettingsFile settings(path);
        settings.load(kScreen);
        QCOMPARE(settings.record().browseSpeed, expectedSpeed);
        QVERIFY(!settings.problem().isEmpty());
        // The problem text names the path, so the user sees which file is not saved.
        QVERIFY(settings.problem().contains(path));
        settings.record().browseSpeed = 0;
        // Even after a change, save refuses to write.
        QVERIFY(!settings.save());

        const QFileInfo after(path);
        // Afterwards a folder is still a folder and links are still links, the decoy's bytes are
        // intact and a dangling link's target is not created.
        QCOMPARE(after.isDir(), kind == "folder");
        QCOMPARE(after.isSymLink(), kind == "link" || kind == "dangling");
        if (kind == "link")
            QCOMPARE(readWholeFile(decoy), decoyBytes);
        if (kind == "dangling")
            QVERIFY(!QFileInfo::exists(decoy));
    }
};

QTEST_GUILESS_MAIN(TestSettingsRecord)
#include "tst_settingsrecord.moc"

/*
 * Checks that restoreAttachments writes an attachment out of a clip file only where its target
 * path is empty or is this user's own regular file. Each row uses make to plant one kind of object
 * at the path and records lstat. It then builds a clip with SnapshotWriter plus a tail pairing the
 * path with the bytes PNG. The test expects either a count of 1 and the new bytes, or a count of 0
 * and the same inode, mode and owner. A symbolic link's target must also keep its content.
 */
#include "paste/AttachmentRestore.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace rovan;

namespace {

// The kinds of object a row can leave at the attachment path before restoring.
enum class Existing { Nothing, OwnFile, Socket, Fifo, LinkToFile, OtherUsersFile };
constexpr uid_t kNobody = 65534;

// Puts what the row asks for at path; false when this user cannot make it.
bool make(Existing existing, const QString &path, const QString &linkTarget, int &socketFd)
{
    const QByteArray native = QFile::encodeName(path);
    switch (existing) {
    case Existing::Nothing: return true;
    case Existing::OwnFile: return replaceFileContent(path, "old");
    case Existing::Socket: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must hold the path and its terminating null, so a path as long as the field or
        // longer is refused before qstrcpy.
        if (native.size() >= qsizetype(sizeof(address.sun_path)))
            return false;
        qstrcpy(address.sun_path, native.constData());
        return ::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    }
    case Existing::Fifo: return ::mkfifo(native.constData(), 0600) == 0;
    case Existing::LinkToFile:
        return replaceFileContent(linkTarget, "target") && QFile::link(linkTarget, path);
    case Existing::OtherUsersFile:
        return replaceFileContent(path, "theirs") && ::chown(native.constData(), kNobody, kNobody) == 0;
    }
    return false;
}

} // namespace

class TestAttachmentRestore : public QObject
{
    Q_OBJECT
private slots:
    void existingPathsReplacedOnlyWhenOwnRegularFiles_data()
    {
        QTest::addColumn<Existing>("existing");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("nothing there") << Existing::Nothing << true;
        QTest::newRow("own regular file") << Existing::OwnFile << true;
        QTest::newRow("live socket") << Existing::Socket << false;
        QTest::newRow("FIFO") << Existing::Fifo << false;
        QTest::newRow("link to a file") << Existing::LinkToFile << false;
        QTest::newRow("other user's file") << Existing::OtherUsersFile << false;
    }
    void existingPathsReplacedOnlyWhenOwnRegularFiles()
    {
        QFETCH(Existing, existing);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString temp = dir.filePath("tmp");
        QDir().mkpath(temp);
        const QString path = temp + "/page_files/image001.png";
        QDir().mkpath(QFileInfo(path).path());
        const QString linkTarget = temp + "/target.txt";
        int socketFd = -1;
        if (!make(existing, path, linkTarget, socketFd))
            QSKIP("This user cannot make the file for this row");
        // lstat is used rather than stat so that the link row records the link itself, not the
        // file it points to.
        struct stat before {
        };
        ::lstat(QFile::encodeName(path).constData(), &before);

        const QString clip = dir.filePath("clip.img");
        SnapshotWriter writer(clip);
        // The clip needs one finished record before appendTail can add the attachment list naming
        // path with content PNG.
        writer.appendRecord(0xC001, "HTML Format", "<img>");
        QVERIFY(writer.finish(1));
        QVERIFY(appendTail(clip, {{path, "PNG"}}));
        // restoreAttachments returns how many attachments it wrote, here 1 or 0 depending on what
        // sat at the path.
        QCOMPARE(restoreAttachments(clip, temp), replaced ? 1 : 0);

        if (replaced) {
            QCOMPARE(readWholeFile(path), QByteArray("PNG"));
        } else {
            struct stat after {
            };
            QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
            // The same inode, mode and owner show that the object was neither overwritten nor
            // deleted and re-created.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_uid, before.st_uid);
        }
        // The link's target still reads target, so the write did not follow the link.
        if (existing == Existing::LinkToFile)
            QCOMPARE(readWholeFile(linkTarget), QByteArray("target"));
        // Only the descriptor is closed here; the socket's file stays under the temporary folder,
        // which QTemporaryDir removes.
        if (socketFd >= 0)
            ::close(socketFd);
    }
};

QTEST_GUILESS_MAIN(TestAttachmentRestore)
#include "tst_attachmentrestore.moc"

/*
 * Searches clip description files for a text. SearchText lower-cases the text once and keeps ASCII
 * bytes for a byte-level compare. findNextClip walks libraries, groups in use and slots from a
 * starting position, opening each library folder once and reading each slot's description relative
 * to it. positionAfter turns a hit into the place where the following search resumes.
 */
#include "SearchScan.h"

#include "store/DescriptionFile.h"
#include "store/StoreFolders.h"
#include "store/StoreText.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rovan {

namespace {

// Description files hold a preview of at most 1000 characters or a small
// thumbnail; a larger one is damaged and only its start and tail are read.
constexpr qint64 kMaxRead = 256 * 1024;

bool isJpeg(const QByteArray &bytes)
{
    // The JPEG start-of-image marker followed by another marker byte. Such a description is a
    // thumbnail, searched by name only.
    return bytes.size() >= 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 && quint8(bytes[2]) == 0xFF;
}

char asciiLower(char c)
{
    // Only A-Z is lowered. Bytes above 0x7F stay as they are, so a multi-byte sequence never turns
    // into an ASCII letter.
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Reads a description file relative to an open folder; empty when it is
// missing, unreadable, not a regular file or 50 bytes or shorter.
QByteArray readDescription(int folder, const char *name)
{
    // O_NOFOLLOW refuses a link at the name. O_NONBLOCK keeps the open from hanging on a FIFO,
    // which fstat then rejects as not regular.
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kDescriptionTailSize) {
        // Only the first kMaxRead bytes are read. A 300 KiB file yields its first 256 KiB plus its
        // last tail-sized bytes, so its name still ends the content.
        const qint64 head = qMin<qint64>(info.st_size, kMaxRead);
        content.resize(head);
        qint64 got = 0;
        while (got < head) {
            // Short reads are retried. End of file or an error stops the loop, and only what was
            // read is kept.
            const ssize_t n = ::read(fd, content.data() + got, size_t(head - got));
            if (n <= 0)
                break;
            got += n;
        }
        content.truncate(got);
        if (info.st_size > head) {
            QByteArray tail(kDescriptionTailSize, '\0');
            if (::pread(fd, tail.data(), kDescriptionTailSize, info.st_size - kDescriptionTailSize) ==
                kDescriptionTailSize)
                content += tail;
        }
        // Content no longer than the tail holds nothing but a name, and matches would reject it
        // anyway.
        if (content.size() <= kDescriptionTailSize)
            content.clear();
    }
    ::close(fd);
    return content;
}

} // namespace

SearchPosition positionAfter(const SearchPosition &hit)
{
    SearchPosition next = hit;
    // With 30 slots and 100 groups, {3, 99, 29} becomes slot 0, then group 0, then library 4. The
    // library is not bounded here; findNextClip's loop simply does not run past the last one.
    if (++next.slot < kSlotsPerColumn)
        return next;
    next.slot = 0;
    if (++next.group < kGroupsPerLibrary)
        return next;
    next.group = 0;
    ++next.library;
    return next;
}

// Text that is only spaces becomes empty and matches nothing. Other text keeps its own spaces,
// only lowered.
SearchText::SearchText(const QString &text) : m_lower(text.trimmed().isEmpty() ? QString() : text.toLower())
{
    bool ascii = true;
    for (QChar c : m_lower)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        m_ascii = m_lower.toLatin1();
}

bool SearchText::containsIn(const QByteArray &bytes) const
{
    if (m_lower.isEmpty())
        return false;
    // Text that is not ASCII needs the whole content decoded and lowered before comparing.
    if (m_ascii.isEmpty())
        return StoreText::decode(bytes).toLower().contains(m_lower);
    // Bytes of other characters (UTF-8 sequences, windows-1252 letters) are
    // all above 0x7F and never match an ASCII byte, so no decoding is needed.
    const qsizetype n = m_ascii.size();
    const char first = m_ascii[0];
    // A plain scan. For "ab" in bytes "xAB", i = 1 matches 'a', k reaches 2 on 'b', and the text
    // is found.
    for (qsizetype i = 0; i + n <= bytes.size(); ++i) {
        if (asciiLower(bytes[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && asciiLower(bytes[i + k]) == m_ascii[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

bool SearchText::matches(const QByteArray &description) const
{
    if (description.size() <= kDescriptionTailSize)
        return false;
    // The last tail-sized bytes hold the clip's name, padded with trailing spaces that are removed
    // before comparing.
    const QByteArray tail = description.right(kDescriptionTailSize);
    const QString name = StoreText::trimTrailingSpaces(StoreText::decode(tail)).toLower();
    const bool nameOnly = name == QString::fromLatin1(kGraphicClipName).toLower() ||
                          name == QString::fromLatin1(kProgramSpecificName).toLower() || isJpeg(description);
    return containsIn(nameOnly ? tail : description);
}

std::optional<SearchPosition> findNextClip(const QString &dataFolder, const SearchText &text, SearchPosition from,
                                           const std::atomic_bool *cancel)
{
    if (text.isEmpty())
        return std::nullopt;
    StoreFolders folders;
    folders.dataFolder = dataFolder;
    for (int library = from.library; library < kLibraries; ++library) {
        const bool firstLibrary = library == from.library;
        const QString folderPath = folders.libraryFolder(library);
        const int folder = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            continue;
        const GroupsInUse used = groupsInUse(folderPath);
        for (int group = firstLibrary ? from.group : 0; group < kGroupsPerLibrary; ++group) {
            // Cancellation is checked once per group, not per slot, and the folder descriptor is
            // closed before returning.
            if (cancel && cancel->load()) {
                ::close(folder);
                return std::nullopt;
            }
            if (!used.test(size_t(group)))
                continue;
            const bool firstGroup = firstLibrary && group == from.group;
            // Only the starting group of the starting library begins at from.slot. Every later
            // group begins at slot 0.
            for (int slot = firstGroup ? from.slot : 0; slot < kSlotsPerColumn; ++slot) {
                const QByteArray name = QFile::encodeName(ClipFiles::groupDescription(group, slot));
                if (text.matches(readDescription(folder, name.constData()))) {
                    ::close(folder);
                    return SearchPosition{library, group, slot};
                }
            }
        }
        ::close(folder);
    }
    return std::nullopt;
}

} // namespace rovan

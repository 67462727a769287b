/*
 * Turns a file-list record into path text, with the layout chosen by the system code. stripXp and
 * strip98 read the older layouts, and readDropFiles reads the DROPFILES layout. Only readDropFiles
 * reports a record it cannot read, as "x".
 */
#include "StripFormat15.h"

#include "store/BinaryIo.h"

#include <QStringList>

namespace rovan {

namespace {

constexpr int kDropFilesHeaderSize = 20;
constexpr int kWideFlagOffset = 16;
const QByteArray kUnreadable = "x";

QByteArray stripXp(const QByteArray &data)
{
    QByteArray text;
    // Control bytes below 32, zero separators among them, are dropped, so the paths run together.
    // Each later copy of the first two bytes (the drive, say "C:") is then taken as a new path and
    // gets CR LF before it. For example, "C:\a", zero, "C:\b" becomes "C:\a\r\nC:\b".
    for (char c : data) {
        if (static_cast<unsigned char>(c) >= 32)
            text.append(c);
    }
    const QByteArray drive = text.left(2);
    if (drive.size() < 2)
        return text;
    qsizetype from = 2;
    while (true) {
        const qsizetype found = text.indexOf(drive, from);
        if (found < 0)
            break;
        text.insert(found, "\r\n");
        // After the insert the drive sits at found + 2, so the search restarts one byte past it
        // and does not find it again.
        from = found + 3;
    }
    return text;
}

QByteArray strip98(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    // The first byte gives the offset where the list starts. The list ends at the first double
    // zero, or at the end of the data, and each zero inside it becomes CR LF.
    const qsizetype start = static_cast<unsigned char>(data.at(0));
    qsizetype end = data.indexOf(QByteArray("\0\0", 2), start);
    if (end < 0)
        end = data.size();
    QByteArray list = data.mid(start, end - start);
    list.replace('\0', "\r\n");
    return list;
}

QByteArray readDropFiles(const QByteArray &data)
{
    if (data.size() < kDropFilesHeaderSize)
        return kUnreadable;
    // The offset is read unsigned, so a set high bit gives a large value that the range check
    // rejects. It must lie past the 20-byte header and within the data.
    const qint64 offset = quint32(longAt(data, 0));
    const bool wide = longAt(data, kWideFlagOffset) != 0;
    if (offset < kDropFilesHeaderSize || offset > data.size())
        return kUnreadable;
    QStringList paths;
    qsizetype at = offset;
    while (true) {
        QString path;
        bool terminated = false;
        if (wide) {
            // Wide paths are little-endian UTF-16. A path that reaches the end of the data without
            // its zero makes the whole record unreadable.
            for (; at + 1 < data.size(); at += 2) {
                const char16_t unit = char16_t(quint8(data.at(at)) | (quint8(data.at(at + 1)) << 8));
                if (unit == 0) {
                    terminated = true;
                    at += 2;
                    break;
                }
                path.append(QChar(unit));
            }
        } else {
            const qsizetype zero = data.indexOf('\0', at);
            if (zero >= 0) {
                path = QString::fromUtf8(data.mid(at, zero - at));
                at = zero + 1;
                terminated = true;
            }
        }
        if (!terminated)
            return kUnreadable;
        // The empty path after the last one ends the list.
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    // One path a line, with this platform's line break: the list is also the
    // clip's text, pasted as it stands into editors and terminals.
    return paths.join(QLatin1Char('\n')).toUtf8();
}

} // namespace

QByteArray StripFormat15(const QByteArray &data, const QString &osCode)
{
    if (osCode == QLatin1String("XP"))
        return stripXp(data);
    if (osCode == QLatin1String("98"))
        return strip98(data);
    return readDropFiles(data);
}

} // namespace rovan

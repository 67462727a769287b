/*
 * Writes and reads the clip data file in its snapshot and plain-text layouts, and reads the
 * earlier layout. SnapshotWriter writes the head with a zero count, takes records through
 * appendRecord, and finish() patches the real count at offset 4. appendTail then reopens the
 * finished file to add a picture record and the attachment list. ClipDataReader and
 * readTextForEditing walk the records in order, clamping every length to the bytes left, while
 * readAttachmentList finds its list through the trailer at the file's end.
 */
#include "ClipDataFile.h"

#include "BinaryIo.h"
#include "StoreFile.h"
#include "StoreText.h"

namespace rovan {

// Format number, name length and data length.
constexpr qint64 kRecordHeadSize = 12;

static QByteArray encodeRecord(qint32 format, const QString &name, const QByteArray &data)
{
    // The name is cut to 253 encoded bytes before its length is taken, so the length Long always
    // matches the bytes that follow it.
    const QByteArray nameBytes = StoreText::encode(name).left(kMaxFormatNameBytes);
    QByteArray out;
    out.reserve(kRecordHeadSize + nameBytes.size() + data.size());
    appendLong(out, format);
    appendLong(out, qint32(nameBytes.size()));
    out.append(nameBytes);
    appendLong(out, qint32(data.size()));
    out.append(data);
    return out;
}

// A staged write empties an ordinary file and writes into it directly; an in-place write goes
// through QSaveFile, which reaches its final name only on commit. Any failure to open sets
// m_failed, so every later call gives false.
SnapshotWriter::SnapshotWriter(const QString &path, SnapshotWrite how) : m_staged(how == SnapshotWrite::Staged)
{
    bool opened = false;
    if (m_staged) {
        auto file = std::make_unique<QFile>(path);
        opened = openStoreFile(*file) && file->resize(0);
        m_file = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(path);
        opened = openSaveFile(*file);
        m_file = std::move(file);
    }
    if (!opened) {
        m_failed = true;
        return;
    }
    QByteArray head;
    appendLong(head, kSnapshotMarker);
    // Placeholder count, patched by finish() once the caller knows how many records it appended.
    appendLong(head, 0);
    m_failed = m_file->write(head) != head.size();
}

SnapshotWriter::~SnapshotWriter()
{
    // An unfinished in-place write is cancelled, so a partial snapshot never replaces the file at
    // its final name; a staged file is left as it stands.
    if (!m_staged && m_file->isOpen())
        static_cast<QSaveFile &>(*m_file).cancelWriting();
}

bool SnapshotWriter::isOpen() const
{
    return !m_failed && m_file->isOpen();
}

bool SnapshotWriter::appendRecord(qint32 format, const QString &name, const QByteArray &data)
{
    // After any failed write this gives false without writing, so one failure ends the whole
    // snapshot.
    if (!isOpen())
        return false;
    const QByteArray record = encodeRecord(format, name, data);
    m_failed = m_file->write(record) != record.size();
    return !m_failed;
}

bool SnapshotWriter::finish(qint32 count)
{
    if (!isOpen())
        return false;
    if (m_staged) {
        // A staged file is only flushed and closed here, with no sync and no rename.
        const bool written = m_file->seek(4) && writeLong(*m_file, count) && m_file->flush();
        m_file->close();
        return written;
    }
    auto &file = static_cast<QSaveFile &>(*m_file);
    if (!file.seek(4) || !writeLong(file, count)) {
        // Cancelling leaves the file at the final name as it was before the write began.
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file);
}

bool appendTail(const QString &path, const QList<Attachment> &attachments,
                const std::optional<QByteArray> &extraDib)
{
    QFile file(path);
    if (!openStoreFile(file))
        return false;
    const qint64 originalSize = file.size();
    // The count is the second Long of the head, read before anything is appended so that a failure
    // can restore it.
    const qint32 count = longAt(file.read(8), 4);

    QByteArray tail;
    if (extraDib)
        tail.append(encodeRecord(kFormatDib, QString(), *extraDib));
    if (attachments.isEmpty()) {
        appendLong(tail, 0);
    } else {
        // The stored position is one past the offset of the list's first byte, and
        // readAttachmentList seeks to position - 1. With a 100-byte file and no picture record,
        // the list starts at byte 100 and 101 is stored.
        const qint64 listPosition = originalSize + tail.size() + 1;
        for (const Attachment &attachment : attachments) {
            const QByteArray pathBytes = StoreText::encode(attachment.path);
            appendLong(tail, qint32(pathBytes.size()));
            tail.append(pathBytes);
            appendLong(tail, qint32(attachment.content.size()));
            tail.append(attachment.content);
        }
        // The Long 0 ends the entries, then come the Long position and the 16-byte signature that
        // readAttachmentList looks for at the end.
        appendLong(tail, 0);
        appendLong(tail, qint32(listPosition));
        tail.append(kAttachmentSignature, kAttachmentSignatureSize);
    }

    bool ok = file.seek(originalSize) && file.write(tail) == tail.size() && file.flush();
    if (ok && extraDib)
        ok = file.seek(4) && writeLong(file, count + 1) && file.flush();
    if (!ok) {
        // Leave the snapshot readable: no tail but the Long 0, original count.
        file.resize(originalSize);
        file.seek(originalSize);
        writeLong(file, 0);
        file.seek(4);
        writeLong(file, count);
        file.flush();
    }
    return ok;
}

bool writePlainText(const QString &path, const QByteArray &text)
{
    QByteArray content;
    appendLong(content, kSnapshotMarker);
    appendLong(content, kPlainTextMarker);
    appendLong(content, qint32(text.size()));
    content.append(text);
    // The plain-text layout is marker, marker, text length and text, so its second Long tells it
    // from a snapshot's count.
    return replaceFileContent(path, content);
}

ClipDataReader::ClipDataReader(const QString &path) : m_file(path)
{
    if (!openStoreFileForReading(m_file))
        return;
    readLong(m_file); // the layout marker; the second Long decides
    const qint32 second = readLong(m_file);
    m_plainText = second == kPlainTextMarker;
    // Every record takes at least its three Longs: a count beyond what the
    // rest of the file can hold is damage, and reading stops at the end.
    const qint64 room = (m_file.size() - m_file.pos()) / kRecordHeadSize;
    // A file that failed to open keeps a count of 0. For a 1000-byte file, room is (1000 - 8) / 12
    // = 82, so a stored count of 5000 reads as 82 and a negative one as 0.
    m_count = m_plainText ? 0 : qint32(qBound(qint64(0), qint64(second), room));
}

// Never asks for more than the file still holds: a damaged length cannot make
// the reader allocate beyond the file's size.
static qint64 boundedSize(const QFile &file, qint64 size)
{
    return qBound<qint64>(0, size, file.size() - file.pos());
}

QByteArray ClipDataReader::plainText()
{
    // Called right after construction, when the position is at the third Long.
    const qint32 size = readLong(m_file);
    return m_file.read(boundedSize(m_file, size));
}

ClipDataReader::Header ClipDataReader::nextHeader()
{
    // The file position carries from one call to the next, so each nextHeader must be followed by
    // exactly one readData or skipData before the next header.
    Header header;
    header.format = readLong(m_file);
    const qint32 nameLength = readLong(m_file);
    header.name = StoreText::decode(m_file.read(boundedSize(m_file, nameLength)));
    header.size = readLong(m_file);
    return header;
}

QByteArray ClipDataReader::readData(const Header &header)
{
    return m_file.read(boundedSize(m_file, header.size));
}

void ClipDataReader::skipData(const Header &header)
{
    m_file.seek(m_file.pos() + boundedSize(m_file, header.size));
}

QList<FormatRecord> readAllRecords(const QString &path)
{
    ClipDataReader reader(path);
    QList<FormatRecord> records;
    // A plain-text file gives no records.
    for (qint32 i = 0; i < reader.recordCount() && !reader.isPlainText(); ++i) {
        const auto header = reader.nextHeader();
        records.append({header.format, header.name, reader.readData(header)});
    }
    return records;
}

QByteArray readTextForEditing(const QString &path)
{
    QFile file(path);
    if (!openStoreFileForReading(file))
        return {};
    // The first Long chooses the layout: -1 is a snapshot, any other value is the record count of
    // the earlier layout.
    const qint32 first = readLong(file);
    if (first == kSnapshotMarker) {
        const qint32 second = readLong(file);
        if (second == kPlainTextMarker)
            return file.read(boundedSize(file, readLong(file)));
        for (qint32 i = 0; i < second && !file.atEnd(); ++i) {
            const qint32 format = readLong(file);
            const qint32 nameLength = readLong(file);
            // Snapshot names are skipped unread; only the format number decides.
            file.seek(file.pos() + boundedSize(file, nameLength));
            const qint64 size = boundedSize(file, readLong(file));
            if (format == kFormatText)
                return file.read(size);
            file.seek(file.pos() + size);
        }
        return {};
    }
    // Earlier layout: no name fields.
    for (qint32 i = 0; i < first && !file.atEnd(); ++i) {
        const qint32 format = readLong(file);
        const qint64 size = boundedSize(file, readLong(file));
        if (format == kFormatText)
            return file.read(size);
        file.seek(file.pos() + size);
    }
    return {};
}

QList<Attachment> readAttachmentList(const QString &path)
{
    QFile file(path);
    QList<Attachment> list;
    // The trailer is the Long list position followed by the 16-byte signature. A tail holding only
    // the Long 0 has no signature, so it gives an empty list.
    const qint64 trailer = 4 + kAttachmentSignatureSize;
    if (!openStoreFileForReading(file) || file.size() < trailer)
        return list;
    file.seek(file.size() - trailer);
    const qint32 position = readLong(file);
    if (file.read(kAttachmentSignatureSize) != kAttachmentSignature)
        return list;
    // Rejects a position outside 1 to the trailer's offset, so the seek below always lands inside
    // the file.
    if (position <= 0 || position > file.size() - trailer)
        return list;
    file.seek(position - 1);
    const qint64 listEnd = file.size() - trailer;
    while (file.pos() < listEnd) {
        const qint32 pathLength = readLong(file);
        // The Long 0 that ends the entries stops the loop here. A length reaching past the trailer
        // also ends the list, keeping every entry already read.
        if (pathLength <= 0 || pathLength > listEnd - file.pos())
            break;
        Attachment attachment;
        attachment.path = StoreText::decode(file.read(pathLength));
        const qint32 size = readLong(file);
        if (size < 0 || size > listEnd - file.pos())
            break;
        attachment.content = file.read(size);
        list.append(attachment);
    }
    return list;
}

} // namespace rovan

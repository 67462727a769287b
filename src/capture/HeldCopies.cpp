/*
 * Holds copies in a first-in, first-out list and keeps a running total of the bytes held in
 * memory. hold appends a copy and writes its formats to a numbered file when the total would pass
 * memoryBound. takeOldest hands copies back in order, reading each spilled file and then removing
 * it. dropOldest takes from the front and settles either the byte total or the file; the
 * destructor drains the list through it.
 */
#include "HeldCopies.h"

#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDataStream>
#include <QFile>

namespace rovan {

namespace {

// Only the format data is counted, not the format names or numbers.
qint64 bytesOf(const ClipboardContent &content)
{
    qint64 bytes = 0;
    for (const ClipboardFormat &record : content.formats)
        bytes += record.data.size();
    return bytes;
}

// Written straight under its name, unsynced: it only has to outlast the
// hold, and a file a kill leaves is swept whole at the next start.
bool writeFormats(const QString &path, const QList<ClipboardFormat> &formats)
{
    QFile file(path);
    if (!openStoreFile(file) || !file.resize(0))
        return false;
    QDataStream out(&file);
    // The layout is a count and then number, name and data for each record; readFormats reads them
    // back in the same order.
    out << qint32(formats.size());
    for (const ClipboardFormat &record : formats)
        out << record.number << record.name << record.data;
    return out.status() == QDataStream::Ok && file.flush();
}

std::optional<QList<ClipboardFormat>> readFormats(const QString &path)
{
    QFile file(path);
    if (!openStoreFileForReading(file))
        return std::nullopt;
    QDataStream in(&file);
    qint32 count = 0;
    in >> count;
    QList<ClipboardFormat> formats;
    // The loop stops at the first stream error, and a negative count skips it; both cases are
    // rejected below.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        ClipboardFormat record;
        in >> record.number >> record.name >> record.data;
        formats.append(record);
    }
    if (in.status() != QDataStream::Ok || count < 0)
        return std::nullopt;
    return formats;
}

} // namespace

HeldCopies::~HeldCopies()
{
    while (!m_copies.isEmpty())
        dropOldest();
}

void HeldCopies::dropOldest()
{
    const Copy oldest = m_copies.takeFirst();
    if (oldest.spilledTo.isEmpty())
        m_bytesInMemory -= oldest.bytes;
    else
        removeStoreFile(oldest.spilledTo);
}

HeldCopies::Kept HeldCopies::hold(const ClipboardContent &content, const QString &clipsFolder)
{
    // Room is made before appending, so at most kSlotsPerColumn copies are held at once.
    while (m_copies.size() >= kSlotsPerColumn)
        dropOldest();
    Copy copy{content, {}, bytesOf(content)};
    Kept kept = Kept::InMemory;
    // A copy spills only when adding it would pass the bound: with a bound of 100 and 80 bytes
    // held, a 30-byte copy goes to disk and a 20-byte copy stays. An empty copy always stays in
    // memory.
    if (m_bytesInMemory + copy.bytes > memoryBound && copy.bytes > 0) {
        // The counter advances even when the write fails, so no file name is used twice by one
        // object.
        copy.spilledTo = clipsFolder + QStringLiteral("Held%1.cap").arg(m_nextFile++);
        if (!writeFormats(copy.spilledTo, content.formats)) {
            removeStoreFile(copy.spilledTo);
            return Kept::Dropped;
        }
        // A spilled copy keeps the rest of its content but not its formats, and it is left out of
        // the memory total.
        copy.content.formats.clear();
        kept = Kept::OnDisk;
    } else {
        m_bytesInMemory += copy.bytes;
    }
    m_copies.append(copy);
    return kept;
}

std::optional<ClipboardContent> HeldCopies::takeOldest(bool *lost)
{
    if (lost)
        *lost = false;
    if (m_copies.isEmpty())
        return std::nullopt;
    Copy copy = m_copies.takeFirst();
    if (copy.spilledTo.isEmpty()) {
        m_bytesInMemory -= copy.bytes;
        return copy.content;
    }
    const std::optional<QList<ClipboardFormat>> formats = readFormats(copy.spilledTo);
    // The file goes whether or not it could be read.
    removeStoreFile(copy.spilledTo);
    if (!formats) {
        if (lost)
            *lost = true;
        return std::nullopt;
    }
    copy.content.formats = *formats;
    return copy.content;
}

} // namespace rovan

#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

// The clip data file: every clipboard format of one clip with its bytes.
//
// Snapshot layout: Long -1, Long N, N format records (Long format, Long L,
// L name bytes, Long D, D data bytes), then an optional tail. Plain-text
// layout: Long -1, Long -1, Long T, T text bytes. Earlier layout (read only):
// Long N, N records of Long format, Long D, D data bytes.
namespace rovan {

inline constexpr qint32 kSnapshotMarker = -1;
inline constexpr qint32 kPlainTextMarker = -1;
inline constexpr qint32 kFormatText = 1;    // CF_TEXT
inline constexpr qint32 kFormatOemText = 7; // CF_OEMTEXT
inline constexpr qint32 kFormatDib = 8;     // CF_DIB
inline constexpr qint32 kFormatHDrop = 15;  // CF_HDROP
inline constexpr int kMaxFormatNameBytes = 253;
inline constexpr auto kAttachmentSignature = "Word Format Clip";
inline constexpr int kAttachmentSignatureSize = 16;

// A picture kept as the file it was copied as ("image/png", "image/jpeg",
// ...): a named record whose name is the picture's MIME type. Older clips and
// the picture of an HTML clip hold a bitmap (format 8) instead.
inline bool isPictureFileName(const QString &name)
{
    return name.startsWith(QLatin1String("image/"), Qt::CaseInsensitive);
}

struct FormatRecord {
    qint32 format = 0;
    QString name;
    QByteArray data;
};

struct Attachment {
    QString path;
    QByteArray content;
};

// How a snapshot is written: beside its final name, synced and renamed into
// place, so that a clip data file is never seen half written; or straight
// under a staging name that nothing reads until it is renamed into a slot,
// unsynced, for a caller that syncs all its staged files at once.
enum class SnapshotWrite { InPlace, Staged };

// Writes a snapshot; finish() completes it.
class SnapshotWriter
{
public:
    explicit SnapshotWriter(const QString &path, SnapshotWrite how = SnapshotWrite::InPlace);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter &) = delete;
    SnapshotWriter &operator=(const SnapshotWriter &) = delete;

    bool isOpen() const;
    bool appendRecord(qint32 format, const QString &name, const QByteArray &data);
    // Writes the record count at offset 4 and puts the file in place.
    bool finish(qint32 count);

private:
    std::unique_ptr<QFileDevice> m_file;
    bool m_staged = false;
    bool m_failed = false;
};

// Appends the tail of an HTML snapshot: an optional picture record (raising
// the record count by one), then the attachment list, or a single Long 0 when
// there are no attachments. On failure the file is left readable: a Long 0 at
// its end and the original count at offset 4.
bool appendTail(const QString &path, const QList<Attachment> &attachments,
                const std::optional<QByteArray> &extraDib = std::nullopt);

// Rewrites the file in the plain-text layout.
bool writePlainText(const QString &path, const QByteArray &text);

// Reads a clip data file record by record for pasting. Reads past the end of
// a truncated file give zeros, so the remaining records come out empty. The
// record count never exceeds what the file's size can hold.
class ClipDataReader
{
public:
    explicit ClipDataReader(const QString &path);

    bool isOpen() const { return m_file.isOpen(); }
    bool isPlainText() const { return m_plainText; }
    // The text of a plain-text clip.
    QByteArray plainText();
    qint32 recordCount() const { return m_count; }

    struct Header {
        qint32 format = 0;
        QString name;
        qint32 size = 0;
    };
    // Reads the next record's header; the caller then reads or skips its data.
    Header nextHeader();
    QByteArray readData(const Header &header);
    void skipData(const Header &header);

private:
    QFile m_file;
    bool m_plainText = false;
    qint32 m_count = 0;
};

// Reads all records of a snapshot, for tests and tools.
QList<FormatRecord> readAllRecords(const QString &path);

// The clip's text for editing: the plain-text layout's text, or the data of
// the first format-1 record of a snapshot or of the earlier layout.
QByteArray readTextForEditing(const QString &path);

// The attachment list of the tail, found from the end of the file.
QList<Attachment> readAttachmentList(const QString &path);

} // namespace rovan

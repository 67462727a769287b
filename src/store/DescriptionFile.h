#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The clip description file: a head (text preview, JPEG thumbnail or a
// placeholder) followed by a fixed 50-byte tail of 46 bytes of name and a
// 4-byte highlight colour.
namespace rovan {

inline constexpr int kDescriptionTailSize = 50;
inline constexpr int kDescriptionNameSize = 46;
inline constexpr int kDefaultNameSize = 50;
inline constexpr int kPreviewCharacters = 1000;
inline constexpr quint32 kWhite = 0x00FFFFFF;
// A head this program writes is at most a thumbnail or 1000 characters of
// preview; a larger file did not come from it and is read only this far.
inline constexpr qint64 kDescriptionHeadReadLimit = 1024 * 1024;

inline constexpr auto kGraphicClipName = "Graphic Clip";
inline constexpr auto kProgramSpecificName = "Program Specific Clip";
inline constexpr auto kFileOrFolderName = "File or Folder Clip";
inline constexpr auto kUnableToDisplay = "Unable to display this format.";
inline constexpr auto kNoClipPlaceholder = "No Clip";
inline constexpr auto kUntitled = "Untitled";
inline constexpr auto kMissingDescription = "The clip description file is missing or corrupt";

// The 15 highlight colours a clip name can have, &H00BBGGRR, in the order of
// the clip editor's colour buttons.
inline constexpr std::array<quint32, 15> kHighlightColours = {
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFC0, 0x00C0C0C0, 0x008080FF, 0x0080FFFF, 0x0080FF80,
    0x00808080, 0x000000FF, 0x0000FFFF, 0x0000FF00, 0x00FFFFC0, 0x00FF8080, 0x00FF0000};

bool isHighlightColour(qint32 value);

struct DescriptionTail {
    QString name;            // trailing spaces removed
    quint32 colour = kWhite; // white unless the stored value is a highlight colour
};

// Name and colour of a description file; nothing when the file is missing or
// 50 bytes or shorter.
std::optional<DescriptionTail> readDescriptionTail(const QString &path);

// A description file's bytes, its head read as far as the read limit and its
// tail whole, so that a huge file costs no more than a thumbnail; empty when
// missing or unreadable.
QByteArray readDescription(const QString &path);

// The head of a description file: a JPEG thumbnail or preview text. Missing
// is set when the file is missing or 50 bytes or shorter.
struct DescriptionPreview {
    bool missing = true;
    QByteArray head;
};
DescriptionPreview readDescriptionPreview(const QString &path);

// The 50-character default name of a text: its first line without leading
// blanks and control characters, or "Program Specific Clip".
QString defaultClipName(const QString &text);

// The preview of a captured text: cut at its first zero and to 1000
// characters, tabs as 6 spaces, other control characters except CR and LF removed.
QString capturePreviewText(const QString &text);

// The description of a captured text clip: its preview and its default name,
// or the placeholder head when the text gives no name.
QByteArray textDescription(const QString &text);
bool writeTextDescription(const QString &path, const QString &text);

// A description of a given head and a fixed name padded to 50 characters.
QByteArray description(const QByteArray &head, const QString &name);

// Writes the description of a picture or other clip: the given head (a JPEG
// thumbnail or the placeholder) and a fixed name.
bool writeDescription(const QString &path, const QByteArray &head, const QString &name);

// The clip editor's writes. The name is padded to 46 bytes and followed by the colour.
QByteArray nameAndColourTail(const QString &name, quint32 colour);
// Overwrites the last 50 bytes; a file of 50 bytes or less (which shows no
// name) gets the "No Clip" placeholder in front of the tail.
bool writeNameAndColour(const QString &path, const QString &name, quint32 colour);
// Rewrites the whole file with a new text head (cut to 1000 characters); an
// empty text gets the "No Clip" placeholder as its head.
bool writeEditedText(const QString &path, const QString &text, const QString &name, quint32 colour);

} // namespace rovan

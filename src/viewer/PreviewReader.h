#pragma once

#include <QByteArray>
#include <QString>

namespace rovan {

// The most of a description file's head read as a picture. Capture writes
// thumbnails of at most 304 x 309 pixels at JPEG quality 70, well under
// 300 KB even for noise; a larger head is damaged or foreign and is cut here.
inline constexpr qint64 kPictureReadLimit = 1024 * 1024;
// The most of a head read as text. Capture keeps 1000 characters (6000 bytes
// when every one is a tab widened to six spaces, 3000 of UTF-8 otherwise),
// the editor 1000; a longer head is damaged, and laying out megabytes in a
// word-wrapping label would stall the window.
inline constexpr qint64 kTextReadLimit = 16 * 1024;

// What the viewer shows for a clip: its thumbnail or its preview text.
struct ClipPreview {
    enum class Kind { Text, Picture };
    Kind kind = Kind::Text;
    // Text: the preview, or the "missing or corrupt" message.
    QString text;
    // Picture: the thumbnail's JPEG bytes (the head without the name tail).
    QByteArray picture;
};

// Reads the preview of a description file, never more than the limits above.
// A head that starts as a JPEG does is the thumbnail (capture writes no other
// picture there); anything else is text, decoded as the store decodes text.
// A missing, unreadable or not regular file, or one of 50 bytes or less,
// gives the "missing or corrupt" message. The file is only read: a missing
// one is not created.
ClipPreview readClipPreview(const QString &path);

} // namespace rovan

#pragma once

#include "platform/Clipboard.h"
#include "platform/ImageLibrary.h"
#include "store/ClipDataFile.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace rovan {

// The largest thumbnail, in pixels (4556 x 4631 twips at 15 twips per pixel).
QSize thumbnailBound(int twipsPerPixel);

// A format that a clip never keeps, by its name: "EMBED SOURCE", "NATIVE",
// or names containing "LINK", "OBJECT" or "OLE " (compared upper-cased).
bool isLeftOutFormatName(const QString &name);

struct SnapshotResult {
    bool written = false;
    qint32 count = 0;
    bool pictureSeen = false;
    bool htmlWritten = false;
    QByteArray html;
};

// Writes one clipboard content as a clip: its description file and its clip
// data file, each put in place whole (description first, so a clip counts
// only once both are there). Text clips are named by their first line;
// pictures get a JPEG thumbnail and the name "Graphic Clip"; file lists
// become their path text (through StripFormat15); everything else is named
// "Program Specific Clip" or "File or Folder Clip".
// Staged: both files are written straight under staging names and left
// unsynced (see SnapshotWrite).
SnapshotResult captureSnapshot(const ClipboardContent &content, const QString &dataPath,
                               const QString &descriptionPath, const QString &osCode, ImageLibrary &images,
                               QSize thumbnailBound, SnapshotWrite how = SnapshotWrite::InPlace);

} // namespace rovan

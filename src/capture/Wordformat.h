#pragma once

#include "platform/ImageLibrary.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace rovan {

// Completes an HTML clip: appends its tail to the clip data file. HTML from a
// web page, or HTML that names no local folder, gets the Long 0. HTML that
// links a file of a local folder gets every plain file of that folder
// attached, and, when the clip has a picture, a better picture taken from the
// folder (a new thumbnail and one more picture record).
//
// Attached files are written back to their paths when the clip is pasted, and
// clips can come from another machine: only folders inside tempFolder (the
// system's temporary folder, links resolved) are attached.
void Wordformat(const QString &dataPath, const QByteArray &html, bool pictureSeen, qint32 count,
                const QString &descriptionPath, ImageLibrary &images, QSize thumbnailBound,
                const QString &tempFolder);

// The folder named by the first href="file:/// link of the HTML, or empty.
QString attachmentFolderOf(const QByteArray &html);

// True when the path lies inside the folder once links are resolved.
bool liesInside(const QString &path, const QString &folder);

} // namespace rovan

#pragma once

#include <QByteArray>
#include <QString>

namespace rovan {

// The "HTML Format" fragment offered with a pasted picture: an envelope of
// 9-digit byte offsets and an IMG element pointing at the JPEG copy.
QByteArray htmlPictureFragment(const QString &dataFolder, const QString &jpegPath, int width, int height);

// The page "Temp.htm" written beside it: the body, the IMG element and the end.
QByteArray tempHtmlPage(const QString &jpegPath, int width, int height);

// The name of the n-th picture copy, "OL" + n + ".jpg".
QString pictureCopyName(int counter);

} // namespace rovan

/*
 * Maps a picture conversion result to its user message, and converts a file to JPEG through the
 * image library, showing a warning titled kConversionErrorTitle whenever the message is not empty.
 */
#include "PictureConversionMessages.h"

#include <QMessageBox>

namespace rovan {

QString pictureConversionMessage(PictureConversion result)
{
    switch (result) {
    case PictureConversion::Ok: return {};
    case PictureConversion::CannotFindFile: return QStringLiteral("Cannot find file");
    case PictureConversion::NotEnoughMemory: return QStringLiteral("Not enough memory");
    case PictureConversion::CannotLoadFile: return QStringLiteral("Cannot load file");
    }
    // Reached only for a value outside the enumerators; the empty message makes convertPictureFile
    // report success.
    return {};
}

bool convertPictureFile(ImageLibrary &images, const QString &source, const QString &target,
                        QWidget *parent)
{
    const QString message = pictureConversionMessage(images.convertToJpeg(source, target));
    if (message.isEmpty())
        return true;
    QMessageBox::warning(parent, QLatin1String(kConversionErrorTitle), message);
    return false;
}

} // namespace rovan

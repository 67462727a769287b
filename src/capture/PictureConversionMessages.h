#pragma once

#include "platform/ImageLibrary.h"

#include <QString>

class QWidget;

namespace rovan {

inline constexpr auto kConversionErrorTitle = "Error encountered!";

// The message a failed picture conversion shows; empty on success.
QString pictureConversionMessage(PictureConversion result);

// Converts a picture file to JPEG, showing the message box of a failure.
bool convertPictureFile(ImageLibrary &images, const QString &source, const QString &target,
                        QWidget *parent);

} // namespace rovan

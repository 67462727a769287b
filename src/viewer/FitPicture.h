#pragma once

#include <QRect>
#include <QSize>

namespace rovan {

// Fits a picture into a box keeping its proportions and never enlarging it:
// too wide, the width becomes the box's and the height follows; then, still
// too high, the height becomes the box's and the width follows.
inline QSize fitPicture(QSize picture, QSize box)
{
    double width = picture.width();
    double height = picture.height();
    if (width > box.width()) {
        height = height * box.width() / width;
        width = box.width();
    }
    if (height > box.height()) {
        width = width * box.height() / height;
        height = box.height();
    }
    return QSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
}

// The fitted picture centred in the box.
inline QRect fitPictureRect(QSize picture, QSize box)
{
    const QSize size = fitPicture(picture, box);
    return QRect(QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size);
}

} // namespace rovan

/*
 * Turns a data folder that cannot be written into text for the user. storeFailureReason checks in
 * turn that the folder exists, is a folder, is writable and has room, and the first check that
 * fails gives the reason. storeFailureMessage puts that reason after the folder's native path.
 */
#include "StoreFailure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace rovan {

namespace {
// Below this much free room a write failure is taken for a full disk.
constexpr qint64 kNearlyFullBytes = 1024 * 1024;
} // namespace

QString storeFailureReason(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("the folder does not exist or cannot be reached");
    if (!info.isDir())
        return QStringLiteral("it is not a folder");
    if (!info.isWritable())
        return QStringLiteral("you may not write in it");
    const QStorageInfo storage(folder);
    // A storage that cannot be queried skips the full-disk guess and falls through to the general
    // reason.
    if (storage.isValid() && storage.bytesAvailable() < kNearlyFullBytes)
        return QStringLiteral("the disk is full");
    return QStringLiteral("its files could not be written");
}

QString storeFailureMessage(const QString &folder)
{
    return QStringLiteral("New clips cannot be saved in %1: %2.\n\nClips copied meanwhile are not kept. "
                          "Free some room or choose another data folder.")
        .arg(QDir::toNativeSeparators(folder), storeFailureReason(folder));
}

QString clipTooLargeMessage(qint64 boundBytes)
{
    // Integer division: a bound of 1572864 bytes (1.5 MB) reads as "1 MB".
    return QStringLiteral("A copy larger than %1 MB was not kept whole: the formats that did not fit "
                          "were left out, and a clip with none left was not saved.")
        .arg(boundBytes / (1024 * 1024));
}

} // namespace rovan

#pragma once

#include <QString>

namespace rovan {

// Why files cannot be written in the folder, as far as the file system tells.
QString storeFailureReason(const QString &folder);

// The message that tells the user that clips cannot be saved in the folder.
QString storeFailureMessage(const QString &folder);

// The message that tells the user that a copy was too large to keep whole.
QString clipTooLargeMessage(qint64 boundBytes);

} // namespace rovan

#pragma once

#include <QString>

namespace rovan {

// Renames a file or folder within one file system without ever replacing
// what stands under the new name: refused when the new name exists. A crash
// at any instant leaves the entry under the old name, the new one, or (on
// file systems without an atomic no-replace rename) briefly both.
bool renameWithoutReplacing(const QString &from, const QString &to);

} // namespace rovan

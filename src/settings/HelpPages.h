#pragma once

#include <QString>

namespace rovan {

// The manual's folder in the program folder; the program opens its first page.
inline constexpr auto kHelpFolderName = "Help";

// Where the manual ships with the executable: "Help" beside it (a portable
// folder, also one that cannot be written), otherwise the installed copy's
// share folder (<prefix>/share/rovan-clipboard/Help beside <prefix>/bin).
// Empty when neither holds it.
QString shippedHelpFolder(const QString &executableFolder);

// Copies into target every page, picture and sub-folder of source that target
// lacks, so that an installed copy's program folder holds the manual. A file
// already there is never replaced (the user may have changed it), and no link
// is followed: a link in the source is not copied, and a link in the target,
// or a target folder that is a link, is never written through.
void copyMissingHelpPages(const QString &source, const QString &target);

} // namespace rovan

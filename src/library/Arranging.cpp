#include "Arranging.h"

#include "library/SafeRename.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace rovan {

bool moveLibraryFolder(const QString &dataFolder, int source, int target)
{
    if (source == target)
        return false;
    const QString from = dataFolder + QStringLiteral("Lib%1").arg(source);
    const QString to = dataFolder + QStringLiteral("Lib%1").arg(target);
    if (!QFileInfo(from).isDir())
        return false;
    return renameWithoutReplacing(from, to);
}

namespace {

struct ClipFileName {
    bool description = false; // "Thumb" rather than "Group"
    int group = -1;
    int slot = -1;
};

// A number as the program writes it: no sign, no leading zero.
int plainNumber(const QString &text)
{
    if (text.size() > 1 && text.startsWith(u'0'))
        return -1;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

std::optional<ClipFileName> parseClipFileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^(Group|Thumb)([0-9]{1,2})\\.([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    ClipFileName parsed;
    parsed.description = match.captured(1) == QLatin1String("Thumb");
    parsed.group = plainNumber(match.captured(2));
    parsed.slot = plainNumber(match.captured(3));
    if (parsed.group < 0 || parsed.group >= kGroupsPerLibrary || parsed.slot < 0 ||
        parsed.slot >= kSlotsPerColumn)
        return std::nullopt;
    return parsed;
}

QString clipFileName(const ClipFileName &name)
{
    return name.description ? ClipFiles::groupDescription(name.group, name.slot)
                            : ClipFiles::groupData(name.group, name.slot);
}

} // namespace

QStringList groupClipFiles(const QString &libraryFolder, int group)
{
    QList<ClipFileName> found;
    const QStringList candidates =
        QDir(libraryFolder).entryList({QStringLiteral("?????%1.*").arg(group)}, QDir::Files);
    for (const QString &name : candidates) {
        const auto parsed = parseClipFileName(name);
        if (parsed && parsed->group == group)
            found.append(*parsed);
    }
    std::sort(found.begin(), found.end(), [](const ClipFileName &a, const ClipFileName &b) {
        return std::pair(a.slot, a.description) < std::pair(b.slot, b.description);
    });
    QStringList names;
    for (const ClipFileName &name : found)
        names.append(clipFileName(name));
    return names;
}

bool moveGroupFiles(const QString &libraryFolder, int source, int target)
{
    if (source == target || !groupClipFiles(libraryFolder, target).isEmpty())
        return false;
    const QDir dir(libraryFolder);
    const auto targetName = [target](const QString &name) {
        ClipFileName parsed = *parseClipFileName(name);
        parsed.group = target;
        return clipFileName(parsed);
    };
    // Data file first, then description: a slot shows in the target group
    // only once its data is there.
    const QStringList names = groupClipFiles(libraryFolder, source);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (renameWithoutReplacing(dir.filePath(names.at(i)), dir.filePath(targetName(names.at(i)))))
            continue;
        // Put the group back together under its old number.
        for (qsizetype j = i - 1; j >= 0; --j)
            renameWithoutReplacing(dir.filePath(targetName(names.at(j))), dir.filePath(names.at(j)));
        return false;
    }
    return true;
}

} // namespace rovan

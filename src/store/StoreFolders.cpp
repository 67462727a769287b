/*
 * Builds the store's folder paths and the names of its clip files, and reads those names back from
 * listings. resolveDataFolders fixes the data and clips folders, registers the data folder as the
 * store root and creates both. The ClipFiles builders and parseClipFileName are inverses for group
 * files, and the group files go through the same two-digit, no-leading-zero number check as
 * groupsInUse. Renames go through renameStoreFile, so an existing name is never overwritten.
 */
#include "StoreFolders.h"

#include "StoreFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <string_view>

namespace rovan {

QString withTrailingSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString dataFolderFor(const QString &programFolder, const QString &dataFolderText)
{
    // The default text means a "Data/" folder inside the program folder; any other text is used as
    // written, with a slash added.
    if (dataFolderText == QLatin1String(kDefaultFolderText))
        return programFolder + QStringLiteral("Data/");
    return withTrailingSlash(dataFolderText);
}

void resolveDataFolders(StoreFolders &folders, const QString &dataFolderText)
{
    folders.dataFolder = dataFolderFor(folders.programFolder, dataFolderText);
    folders.clipsFolder = folders.dataFolder + QStringLiteral("Clips/");
    // The root is set before any store file below it is opened, so later opens refuse linked
    // folders below it.
    setStoreRoot(folders.dataFolder);
    makeFolder(folders.dataFolder);
    makeFolder(folders.clipsFolder);
}

namespace ClipFiles {
QString clipboardData(int slot)
{
    return QStringLiteral("Clip%1.img").arg(slot);
}
QString clipboardDescription(int slot)
{
    return QStringLiteral("Clip%1.tmb").arg(slot);
}
QString paletteData(int digit, int slot)
{
    return QStringLiteral("%1Pal%2.img").arg(digit).arg(slot);
}
QString paletteDescription(int digit, int slot)
{
    return QStringLiteral("%1Pal%2.tmb").arg(digit).arg(slot);
}
QString groupData(int group, int slot)
{
    return QStringLiteral("Group%1.%2").arg(group).arg(slot);
}
QString groupDescription(int group, int slot)
{
    return QStringLiteral("Thumb%1.%2").arg(group).arg(slot);
}
} // namespace ClipFiles

// A number as the program writes it: no sign, no leading zero.
static int plainNumber(const QString &text)
{
    // Only the program's own spelling parses: "07" gives -1, while "0" and "7" give their values.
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
    // The regex already limits each number to two digits, and this check limits them to the
    // library's ranges; "Group05.3" fails here, not in the regex.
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

static void renameMatching(const QDir &dir, const QString &pattern, int dropChars, const QString &prefix)
{
    // Each renamed name loses dropChars leading characters and gets the prefix instead: "Key3.img"
    // becomes "1Pal3.img" and "Pal3.img" becomes "0Pal3.img". A name whose target already exists
    // keeps its old name, because renameStoreFile never replaces.
    const QStringList names = dir.entryList({pattern}, QDir::Files);
    for (const QString &name : names)
        renameStoreFile(dir.filePath(name), dir.filePath(prefix + name.mid(dropChars)));
}

void convertOldClipNames(const QString &clipsFolder)
{
    const QDir dir(clipsFolder);
    renameMatching(dir, QStringLiteral("Key*.*"), 3, QStringLiteral("1Pal"));
    renameMatching(dir, QStringLiteral("Pal*.*"), 0, QStringLiteral("0"));
}

// The slot of a clipboard-column data file name, or -1 when the name is not
// one this program writes ("Clip" + 0..29 + ".img", no leading zeros): copies
// such as "Clip00.img" or "Clip3.sync-conflict-….img" are not clips.
static int clipboardSlotOf(const QString &name)
{
    // Matching against every generated name, rather than parsing the digits, rejects padded
    // numbers and any extra text.
    for (int slot = 0; slot < kSlotsPerColumn; ++slot) {
        if (name == ClipFiles::clipboardData(slot))
            return slot;
    }
    return -1;
}

int findLastUsedSlot(const QString &clipsFolder)
{
    const QStringList names = QDir(clipsFolder).entryList({QStringLiteral("Clip*.img")}, QDir::Files);
    int count = 0;
    int largest = -1;
    for (const QString &name : names) {
        const int slot = clipboardSlotOf(name);
        if (slot < 0)
            continue;
        ++count;
        largest = qMax(largest, slot);
    }
    // Returns the highest slot in use: Clip0, Clip1 and Clip4 give 4. With no valid names it gives
    // -1.
    return qMin(qMax(count - 1, largest), kSlotsPerColumn - 1);
}

// The number a name part holds when it is a decimal number this program
// writes (no sign, no leading zero, at most two digits); -1 otherwise.
static int smallNumber(std::string_view digits)
{
    // "" gives -1, "05" gives -1, "0" gives 0 and "42" gives 42. Anything longer than two
    // characters, or with a non-digit, gives -1.
    if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits.front() == '0'))
        return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

GroupsInUse groupsInUse(const QString &libraryFolder)
{
    GroupsInUse used;
    // One listing for all 100 groups: browsing asks for many at once. Names
    // are read as bytes and a name that is no clip costs no stat.
    std::error_code error;
    for (const auto &entry :
         std::filesystem::directory_iterator(QFile::encodeName(libraryFolder).toStdString(), error)) {
        const std::string name = entry.path().filename().native();
        if (!std::string_view(name).starts_with("Group"))
            continue;
        const std::string_view rest = std::string_view(name).substr(5);
        // The name is split at the first dot, so "Group5.sync-conflict-…" has a slot part that
        // smallNumber rejects. The type is checked last, so only clip-like names pay for a stat.
        // is_regular_file follows a link, so a link to a regular file also counts.
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos)
            continue;
        const int group = smallNumber(rest.substr(0, dot));
        const int slot = smallNumber(rest.substr(dot + 1));
        std::error_code typeError;
        if (group >= 0 && slot >= 0 && slot < kSlotsPerColumn && entry.is_regular_file(typeError))
            used.set(size_t(group));
    }
    return used;
}

bool groupInUse(const QString &libraryFolder, int group)
{
    // Each call lists the whole folder, so callers asking about many groups should call
    // groupsInUse once instead.
    return groupsInUse(libraryFolder).test(group);
}

} // namespace rovan

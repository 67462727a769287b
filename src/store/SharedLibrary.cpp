/*
 * Handles a library folder that Syncthing shares between machines. keepSyncIgnore keeps a marked
 * block of machine-only patterns in the folder's ignore file, and statGroupFiles fingerprints a
 * group's files so a caller can notice changes. settleConflicts gathers the sync-conflict copies
 * and merges losing group catalogues into the library's own. It then pairs each slot's losing data
 * and description halves, finds each pair a free place and copies all placed pairs in one
 * copyClipPairs call. A shared taken list keeps two losing clips of one run from getting the same
 * slot.
 */
#include "SharedLibrary.h"

#include "Catalogue.h"
#include "ClipOperations.h"
#include "StoreFile.h"
#include "StoreFolders.h"
#include "StoreStep.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace rovan {

namespace {

constexpr auto kFolderMarker = ".stfolder";
constexpr auto kIgnoreFile = ".stignore";
// These two lines bracket the block that withOwnIgnoreLines owns. They are matched after trimming,
// and everything between them is replaced on each run.
constexpr auto kBlockStart = "// Rovan Clipboard: files kept by this machine only";
constexpr auto kBlockEnd = "// Rovan Clipboard: end";

// Syncthing patterns for the files of a library folder that only this machine
// uses. "(?d)" lets Syncthing remove them when the folder is removed elsewhere.
constexpr const char *kOwnPatterns[] = {
    "(?d)LastGroup.dat",       "(?d)LastGroup2.dat",      "(?d)Arrange.dat",
    "(?d)Group*.new",          "(?d)Thumb*.new",          "(?d)Group*.edit",
    "(?d)Thumb*.edit",         "(?d)GroupNames.*.new",    "(?d)Group*.*.??????",
    "(?d)Thumb*.*.??????",     "(?d)GroupNames.*.??????", "(?d)LastGroup*.dat.??????",
    "(?d)Arrange.dat.??????",
};

// lstat does not follow links, so a dangling link still counts as an existing entry.
bool entryExists(const QString &path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isRegularFile(const QString &path)
{
    struct stat status {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

QByteArray ownBlock()
{
    QByteArray block = QByteArray(kBlockStart) + '\n';
    for (const char *pattern : kOwnPatterns)
        block += QByteArray(pattern) + '\n';
    return block + kBlockEnd + '\n';
}

ClipPair groupPair(const QString &libraryFolder, int group, int slot)
{
    return {libraryFolder + ClipFiles::groupData(group, slot), libraryFolder + ClipFiles::groupDescription(group, slot)};
}

// A slot is free only when neither name has any entry at all, so a folder or link under a clip
// name also occupies the slot.
bool slotFree(const QString &libraryFolder, int group, int slot)
{
    const ClipPair pair = groupPair(libraryFolder, group, slot);
    return !entryExists(pair.data) && !entryExists(pair.description);
}

// A losing clip: its two conflict files.
struct LosingPair {
    int group = 0;
    int slot = 0;
    QString data;
    QString description;
};

qint64 stampSeconds(const QString &stamp)
{
    const QDateTime at = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd-HHmmss"));
    // An unparsable stamp reads as 0 seconds, so two such stamps from one device are 0 apart and
    // can pair in the second pass.
    return at.isValid() ? at.toSecsSinceEpoch() : 0;
}

// Pairs the conflict halves of one slot: the same stamp and device first;
// then halves of one device made within a minute of each other (the two
// files of a clip may lose a second apart).
QList<LosingPair> pairHalves(QList<std::pair<ConflictName, QString>> data,
                             QList<std::pair<ConflictName, QString>> descriptions)
{
    QList<LosingPair> pairs;
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype d = 0; d < data.size();) {
            const ConflictName &half = data[d].first;
            qsizetype best = -1;
            // A start of 61 admits gaps up to 60 seconds, and the strict less-than keeps the
            // earliest description among equal gaps. For data at 12:00:00 with descriptions at
            // 12:00:30 and 12:01:00, both qualify and the 30-second one wins.
            qint64 bestGap = 61;
            for (qsizetype t = 0; t < descriptions.size(); ++t) {
                const ConflictName &other = descriptions[t].first;
                if (other.device != half.device)
                    continue;
                const qint64 gap = qAbs(stampSeconds(other.stamp) - stampSeconds(half.stamp));
                if ((pass == 0 && other.stamp == half.stamp) || (pass == 1 && gap < bestGap)) {
                    best = t;
                    bestGap = gap;
                    if (pass == 0)
                        break;
                }
            }
            // A data half with no partner is skipped in this pass and retried in the next. After
            // both passes it is dropped, as is any description left over.
            if (best < 0) {
                ++d;
                continue;
            }
            pairs.append({half.group, half.slot, data[d].second, descriptions[best].second});
            // d is not advanced because the removal moves the next data half into index d.
            data.removeAt(d);
            descriptions.removeAt(best);
        }
    }
    return pairs;
}

bool groupEmpty(const QString &libraryFolder, int group)
{
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        if (!slotFree(libraryFolder, group, s))
            return false;
    }
    return true;
}

// Where a losing clip goes: the next free slot of its group after its own,
// else its slot number in the next empty group. Slots already given to other
// clips of this step are taken.
std::optional<std::pair<int, int>> placeFor(const QString &libraryFolder, const LosingPair &pair,
                                            const QList<std::pair<int, int>> &taken)
{
    const auto free = [&](int g, int s) { return !taken.contains(std::pair{g, s}) && slotFree(libraryFolder, g, s); };
    // i runs up to kSlotsPerColumn inclusive, so the other slots are tried in wrapping order from
    // the next one, and the clip's own slot is tried last.
    for (int i = 1; i <= kSlotsPerColumn; ++i) {
        const int s = (pair.slot + i) % kSlotsPerColumn;
        if (free(pair.group, s))
            return std::pair{pair.group, s};
    }
    // Other groups are tried in wrapping order starting after the clip's own group, which is never
    // chosen here.
    for (int i = 1; i < kGroupsPerLibrary; ++i) {
        const int g = (pair.group + i) % kGroupsPerLibrary;
        bool anyTaken = false;
        for (const auto &[tg, ts] : taken)
            anyTaken = anyTaken || tg == g;
        // A group with any slot already given out in this run is skipped, even if the disk still
        // shows it empty. In a chosen group the clip keeps its slot number.
        if (!anyTaken && groupEmpty(libraryFolder, g))
            return std::pair{g, pair.slot};
    }
    return std::nullopt;
}

// A record the user never named: blank, or one of the placeholders the
// chooser writes for unnamed groups.
bool unnamed(const CatalogueEntry &entry)
{
    return entry.name.isEmpty() || entry.name == QLatin1String(kUntitled) ||
           entry.name.startsWith(QLatin1String("z - Group"));
}

// Merges losing group catalogues into the library's one. Gives whether any
// was merged; groups named differently are added to the outcome.
bool mergeCatalogues(const QString &libraryFolder, const QStringList &losing, ConflictOutcome &outcome)
{
    if (losing.isEmpty())
        return false;
    const auto opened = openCatalogue(libraryFolder + QLatin1String(kGroupCatalogueName));
    if (!opened)
        return false;
    QList<CatalogueEntry> entries;
    for (int n = 0; n < kCatalogueEntries; ++n)
        entries.append(catalogueEntryAt(opened->bytes, n));
    QList<CatalogueEntry> merged = entries;
    QStringList used;
    for (const QString &path : losing) {
        // Reading one byte past the catalogue size lets an oversized file be told apart from one
        // of exactly the right size.
        const QByteArray other = readWholeFile(path, kCatalogueSize + 1);
        if (other.size() != kCatalogueSize)
            continue; // not a catalogue this program wrote: left alone
        for (int n = 0; n < kCatalogueEntries; ++n) {
            const CatalogueEntry theirs = catalogueEntryAt(other, n);
            if (unnamed(theirs))
                continue;
            // The library's own named entry wins. An unnamed one takes the first losing
            // catalogue's name for that index, and any later losing catalogue whose name differs
            // is then recorded as differing.
            if (unnamed(merged[n]))
                merged[n] = theirs;
            else if (merged[n].name != theirs.name && !outcome.namesDiffering.contains(n))
                outcome.namesDiffering.append(n);
        }
        used.append(path);
    }
    // Nothing is saved when no losing entry changed anything, yet the used losing files are still
    // removed. If saving fails, they all stay for the next run.
    if (used.isEmpty() || (merged != entries && !saveGroupCatalogue(libraryFolder, merged)))
        return false;
    for (const QString &path : std::as_const(used))
        removeStoreFile(path);
    return true;
}

} // namespace

GroupFiles statGroupFiles(const QString &libraryFolder, int group)
{
    GroupFiles files;
    const auto add = [&files](const QString &path) {
        struct stat status {
        };
        const bool found = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
        // A missing file records -1 for inode and size and a zero time, so its appearing or
        // vanishing changes the fingerprint.
        const qint64 fields[] = {found ? qint64(status.st_ino) : -1, found ? qint64(status.st_size) : -1,
                                 found ? qint64(status.st_mtim.tv_sec) : 0, found ? qint64(status.st_mtim.tv_nsec) : 0};
        files.fingerprint.append(reinterpret_cast<const char *>(fields), sizeof fields);
        // Only a data entry that lstat sees as a regular file counts as present; links and folders
        // do not.
        return found && S_ISREG(status.st_mode);
    };
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        files.dataPresent[size_t(s)] = add(libraryFolder + ClipFiles::groupData(group, s));
        add(libraryFolder + ClipFiles::groupDescription(group, s));
    }
    add(libraryFolder + QLatin1String(kGroupCatalogueName));
    return files;
}

bool isSharedLibrary(const QString &libraryFolder)
{
    return entryExists(libraryFolder + QLatin1String(kFolderMarker));
}

bool isSyncthingFile(const QString &name)
{
    return name == QLatin1String(kFolderMarker) || name == QLatin1String(kIgnoreFile) ||
           name == QLatin1String(".stversions") ||
           (name.startsWith(QLatin1String(".syncthing.")) && name.endsWith(QLatin1String(".tmp")));
}

QByteArray withOwnIgnoreLines(const QByteArray &ignoreFile)
{
    QByteArray kept;
    bool inBlock = false;
    bool blockSeen = false;
    QByteArray result;
    const QList<QByteArray> lines = ignoreFile.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // split leaves an empty last piece after a final newline. Dropping it keeps each run from
        // adding a blank line.
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the end of the last line
        const QByteArray bare = line.trimmed();
        // Only the first start marker opens a block; a later one is copied through as an ordinary
        // line. A block with no end marker drops every line after its start.
        if (!inBlock && bare == kBlockStart && !blockSeen) {
            inBlock = true;
            blockSeen = true;
            result += ownBlock();
            continue;
        }
        if (inBlock) {
            inBlock = bare != kBlockEnd;
            continue;
        }
        // Every kept line is written back with a newline, so a last line without one gains it. The
        // result therefore equals the input only when the block is current and the file ends in a
        // newline.
        result += line + '\n';
    }
    if (!blockSeen)
        result += ownBlock();
    return result;
}

bool keepSyncIgnore(const QString &libraryFolder)
{
    if (!isSharedLibrary(libraryFolder))
        return false;
    const QString path = libraryFolder + QLatin1String(kIgnoreFile);
    // An ignore entry that is a link or a folder is left alone rather than replaced.
    if (entryExists(path) && !isRegularFile(path))
        return false;
    const QByteArray current = readWholeFile(path, 1 << 20);
    const QByteArray wanted = withOwnIgnoreLines(current);
    // Nothing is written when the block is already current, so repeated calls leave the file
    // untouched. The result is true only when a write was made and succeeded.
    if (wanted == current)
        return false;
    const StoreStep step;
    return replaceFileContent(path, wanted);
}

std::optional<ConflictName> parseConflictName(const QString &name)
{
    static const QRegularExpression clipFile(
        QStringLiteral(R"(^(Group|Thumb)(\d{1,2})\.sync-conflict-(\d{8}-\d{6})-([A-Za-z0-9]+)\.(\d{1,2})$)"));
    static const QRegularExpression catalogue(
        QStringLiteral(R"(^GroupNames\.sync-conflict-(\d{8}-\d{6})-([A-Za-z0-9]+)\.dat$)"));
    if (const auto match = clipFile.match(name); match.hasMatch()) {
        ConflictName parsed;
        parsed.kind = match.captured(1) == QLatin1String("Group") ? ConflictName::Kind::Data
                                                                 : ConflictName::Kind::Description;
        parsed.group = match.captured(2).toInt();
        parsed.slot = match.captured(5).toInt();
        parsed.stamp = match.captured(3);
        parsed.device = match.captured(4);
        // Two-digit numbers starting with 0 are rejected, so only one spelling of each number
        // matches: group 5 is accepted as 5 but not as 05.
        const bool plainNumbers = !(match.captured(2).size() == 2 && match.captured(2).startsWith(QLatin1Char('0'))) &&
                                  !(match.captured(5).size() == 2 && match.captured(5).startsWith(QLatin1Char('0')));
        if (!plainNumbers || parsed.group >= kGroupsPerLibrary || parsed.slot >= kSlotsPerColumn)
            return std::nullopt;
        return parsed;
    }
    if (const auto match = catalogue.match(name); match.hasMatch()) {
        ConflictName parsed;
        parsed.kind = ConflictName::Kind::Catalogue;
        parsed.stamp = match.captured(1);
        parsed.device = match.captured(2);
        return parsed;
    }
    return std::nullopt;
}

ConflictOutcome settleConflicts(const QString &dataFolder, const QString &libraryFolder)
{
    const StoreStep step;
    ConflictOutcome outcome;
    QMap<std::pair<int, int>, QList<std::pair<ConflictName, QString>>> data, descriptions;
    QStringList catalogues;
    const QDir dir(libraryFolder);
    const QStringList names = dir.entryList({QStringLiteral("*.sync-conflict-*")}, QDir::Files | QDir::NoSymLinks);
    for (const QString &name : names) {
        const auto parsed = parseConflictName(name);
        if (!parsed)
            continue;
        const QString path = dir.filePath(name);
        if (parsed->kind == ConflictName::Kind::Catalogue)
            catalogues.append(path);
        else
            (parsed->kind == ConflictName::Kind::Data ? data : descriptions)[{parsed->group, parsed->slot}].append(
                {*parsed, path});
    }
    outcome.catalogueMerged = mergeCatalogues(libraryFolder, catalogues, outcome);

    QList<PairCopy> moves;
    QList<std::pair<int, int>> taken;
    // data is a QMap, so slots are settled in ascending group and then slot order, and earlier
    // clips claim free places first. Descriptions of a slot with no losing data file are never
    // looked at.
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        for (const LosingPair &pair : pairHalves(it.value(), descriptions.value(it.key()))) {
            const auto place = placeFor(libraryFolder, pair, taken);
            if (!place) {
                // A pair with no free place is not copied and is counted as waiting.
                ++outcome.waiting;
                continue;
            }
            taken.append(*place);
            moves.append({{pair.data, pair.description}, groupPair(libraryFolder, place->first, place->second)});
            outcome.placed.append({pair.group, pair.slot, place->first, place->second});
        }
    }
    // All moves go in one copyClipPairs call. If that call fails, every placed pair is reported as
    // waiting instead.
    if (!moves.isEmpty() && !copyClipPairs(dataFolder, moves, true)) {
        outcome.waiting += int(outcome.placed.size());
        outcome.placed.clear();
    }
    return outcome;
}

} // namespace rovan

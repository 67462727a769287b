#include "Arranging.h"

#include "store/BinaryIo.h"
#include "store/Catalogue.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"
#include "store/StoreStep.h"

#include <QDir>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace rovan {

bool moveLibraryFolder(const QString &dataFolder, int source, int target)
{
    const StoreStep step;
    if (source == target)
        return false;
    const QString from = dataFolder + QStringLiteral("Lib%1").arg(source);
    const QString to = dataFolder + QStringLiteral("Lib%1").arg(target);
    if (!QFileInfo(from).isDir())
        return false;
    return renameStoreFile(from, to);
}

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

namespace {

constexpr auto kMoveJournalName = "Arrange.dat";
constexpr int kMoveRecordSize = 4;
constexpr int kMachineTagSize = 8;

// Who wrote a move journal: this machine's id and the library folder's path.
// A library folder kept in step with other machines may bring in another
// machine's journal, which names a move of that machine's files and is never
// replayed here.
QByteArray machineTag(const QString &libraryFolder)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QByteArray machine = QSysInfo::machineUniqueId();
    hash.addData(machine.isEmpty() ? QSysInfo::machineHostName().toUtf8() : machine);
    hash.addData(QFile::encodeName(QDir::cleanPath(libraryFolder)));
    return hash.result().left(kMachineTagSize);
}

QString renamedTo(const QString &name, int target)
{
    ClipFileName parsed = *parseClipFileName(name);
    parsed.group = target;
    return clipFileName(parsed);
}

// The record of the source group goes to the target; each step is written
// whole, and repeating the two steps after a crash gives the same result.
void moveGroupRecord(const QString &libraryFolder, int source, int target)
{
    const QString catalogue = libraryFolder + QLatin1String(kGroupCatalogueName);
    const auto opened = openCatalogue(catalogue);
    if (!opened)
        return;
    const CatalogueEntry moving = catalogueEntryAt(opened->bytes, source);
    if (moving == CatalogueEntry{})
        return;
    if (writeCatalogueEntry(catalogue, target, moving))
        writeCatalogueEntry(catalogue, source, CatalogueEntry{});
}

// The files of the source group that are still to move, under the target's
// names; the data files first.
bool renameRemaining(const QDir &dir, const QStringList &names, int target)
{
    for (const QString &name : names) {
        if (!renameStoreFile(dir.filePath(name), dir.filePath(renamedTo(name, target))))
            return false;
    }
    return true;
}

} // namespace

bool moveGroupFiles(const QString &libraryFolder, int source, int target)
{
    const StoreStep step;
    if (source == target || !groupClipFiles(libraryFolder, target).isEmpty())
        return false;
    const QDir dir(libraryFolder);
    const QString journal = dir.filePath(QLatin1String(kMoveJournalName));
    QByteArray move;
    appendInt16(move, qint16(source));
    appendInt16(move, qint16(target));
    move += machineTag(libraryFolder);
    if (!replaceFileContent(journal, move))
        return false;
    // Data file first, then description: a slot shows in the target group
    // only once its data is there.
    const QStringList names = groupClipFiles(libraryFolder, source);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (renameStoreFile(dir.filePath(names.at(i)), dir.filePath(renamedTo(names.at(i), target))))
            continue;
        // Put the group back together under its old number.
        for (qsizetype j = i - 1; j >= 0; --j)
            renameStoreFile(dir.filePath(renamedTo(names.at(j), target)), dir.filePath(names.at(j)));
        removeStoreFile(journal);
        return false;
    }
    moveGroupRecord(libraryFolder, source, target);
    removeStoreFile(journal);
    return true;
}

void finishInterruptedGroupMove(const QString &libraryFolder)
{
    const StoreStep step;
    const QDir dir(libraryFolder);
    const QString journal = dir.filePath(QLatin1String(kMoveJournalName));
    const QByteArray move = readWholeFile(journal, kMoveRecordSize + kMachineTagSize + 1);
    if (move.isEmpty() && !QFileInfo::exists(journal))
        return;
    // Journals written before they carried their machine are this machine's.
    const bool tagged = move.size() == kMoveRecordSize + kMachineTagSize;
    if (tagged && move.mid(kMoveRecordSize) != machineTag(libraryFolder))
        return; // another machine's: left for it, never replayed here
    const QByteArray record = move.size() == kMoveRecordSize || tagged ? move.left(kMoveRecordSize) : QByteArray(4, '\xff');
    const int source = int16At(record, 0);
    const int target = int16At(record, 2);
    const auto valid = [](int g) { return g >= 0 && g < kGroupsPerLibrary; };
    // The move was written down before its first rename: whatever of the
    // source group is left goes on to the target, which was free then.
    if (valid(source) && valid(target) && source != target &&
        renameRemaining(dir, groupClipFiles(libraryFolder, source), target))
        moveGroupRecord(libraryFolder, source, target);
    removeStoreFile(journal);
}

} // namespace rovan

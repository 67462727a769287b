/*
 * Repairs one clipboard column of numbered slots, each meant to hold a data file and a description
 * file. repairClipboardColumn first sets aside damaged entries through setAsideDamagedFile. It
 * then takes a ColumnFiles snapshot of which halves each slot has, and updates that snapshot after
 * every rename, removal or write, so each later step reads the snapshot rather than the disk.
 */
#include "ClipboardColumnRepair.h"

#include "ClipDataFile.h"
#include "DescriptionFile.h"
#include "StoreFile.h"
#include "StoreFolders.h"
#include "StoreText.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#include <sys/stat.h>

namespace rovan {

namespace {

struct SlotFiles {
    bool data = false;
    bool description = false;
};

class ColumnFiles
{
public:
    explicit ColumnFiles(const QString &folder) : m_folder(folder)
    {
        for (int s = 0; s < kSlotsPerColumn; ++s)
            m_slots[s] = {QFileInfo(dataPath(s)).isFile(), QFileInfo(descriptionPath(s)).isFile()};
    }

    QString dataPath(int slot) const { return m_folder + ClipFiles::clipboardData(slot); }
    QString descriptionPath(int slot) const { return m_folder + ClipFiles::clipboardDescription(slot); }
    SlotFiles &at(int slot) { return m_slots[slot]; }

    QList<int> slotsWith(bool data, bool description) const
    {
        QList<int> found;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            if (m_slots[s].data == data && m_slots[s].description == description)
                found.append(s);
        }
        return found;
    }

private:
    QString m_folder;
    std::array<SlotFiles, kSlotsPerColumn> m_slots;
};

// An empty result from readTextForEditing gets the placeholder head and the Program Specific Clip
// name instead of a text preview.
void writeDescriptionFromData(const QString &dataPath, const QString &descriptionPath)
{
    const QByteArray text = readTextForEditing(dataPath);
    if (!text.isEmpty())
        writeTextDescription(descriptionPath, StoreText::decode(text));
    else
        writeDescription(descriptionPath, kUnableToDisplay, QLatin1String(kProgramSpecificName));
}

} // namespace

bool setAsideDamagedFile(const QString &path)
{
    struct stat status {
    };
    // lstat does not follow links, so a link is left in place even when it points at a folder. A
    // failed lstat, a regular file or a link all return false.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode) ||
        S_ISLNK(status.st_mode))
        return false;
    QString aside = path + QLatin1String(".damaged");
    // Tries name.damaged, then name.damaged2, name.damaged3 and so on. The isSymLink test also
    // counts a dangling link, which exists() reports as absent.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".damaged%1").arg(n);
    if (!renameStoreFile(path, aside))
        return false;
    noteDamagedStoreFile(path, aside);
    return true;
}

int setAsideDamagedClipFiles(const QString &clipsFolder)
{
    int moved = 0;
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        for (const QString &name : {ClipFiles::clipboardData(s), ClipFiles::clipboardDescription(s)})
            moved += setAsideDamagedFile(clipsFolder + name) ? 1 : 0;
    }
    return moved;
}

void repairClipboardColumn(const QString &clipsFolder)
{
    setAsideDamagedClipFiles(clipsFolder);
    ColumnFiles column(clipsFolder);

    const QList<int> dataOnly = column.slotsWith(true, false);
    const QList<int> descriptionOnly = column.slotsWith(false, true);
    // The two halves are joined only when the column has exactly one of each kind. For example,
    // data alone in slot 3 and a description alone in slot 5 become a full pair in slot 3.
    if (dataOnly.size() == 1 && descriptionOnly.size() == 1) {
        const int to = dataOnly.first();
        const int from = descriptionOnly.first();
        if (renameStoreFile(column.descriptionPath(from), column.descriptionPath(to))) {
            column.at(from).description = false;
            column.at(to).description = true;
        }
    }
    for (int s : column.slotsWith(false, true)) {
        if (removeStoreFile(column.descriptionPath(s)))
            column.at(s).description = false;
    }
    for (int s : column.slotsWith(true, false)) {
        writeDescriptionFromData(column.dataPath(s), column.descriptionPath(s));
        // The file is re-checked because the write may fail. A slot still without a description is
        // then skipped by the gap-closing loop.
        column.at(s).description = QFileInfo(column.descriptionPath(s)).isFile();
    }

    // Close the gaps. Each target slot is free, so a crash between the two
    // renames leaves a single pair of halves, joined by the next start.
    int next = 0;
    for (int s = 0; s < kSlotsPerColumn; ++s) {
        if (!column.at(s).data || !column.at(s).description)
            continue;
        // next counts the whole pairs seen so far. With full slots 0, 2 and 3, slot 2 moves to 1
        // and slot 3 moves to 2.
        if (s != next) {
            // A failed rename returns at once, leaving this slot and every later one where it is.
            if (!renameStoreFile(column.dataPath(s), column.dataPath(next)))
                return;
            if (!renameStoreFile(column.descriptionPath(s), column.descriptionPath(next)))
                return;
            column.at(next) = {true, true};
            column.at(s) = {};
        }
        ++next;
    }
}

} // namespace rovan

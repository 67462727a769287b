#pragma once

#include "StoreFolders.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <bitset>
#include <optional>

// A library folder that another program keeps in step with other machines
// (Syncthing): the files it adds, the files this machine keeps to itself,
// and the losing sides of changes made on two machines at once.
namespace rovan {

// The files of a group as they stand: which slots hold a data file, and a
// fingerprint of every clip file and of the group catalogue (inode, size and
// time of each) that changes whenever any of them is written, replaced or
// removed, by this program or another.
struct GroupFiles {
    std::bitset<kSlotsPerColumn> dataPresent;
    QByteArray fingerprint;
};
GroupFiles statGroupFiles(const QString &libraryFolder, int group);

// Whether a library folder is kept in step by Syncthing (it holds ".stfolder").
bool isSharedLibrary(const QString &libraryFolder);

// Whether a name in a library folder belongs to Syncthing: its folder marker,
// ignore file, version store and the temporaries it writes before a rename.
bool isSyncthingFile(const QString &name);

// The ignore file's content with this program's lines (the files only this
// machine uses: the remembered groups, journals, staged copies and
// temporaries) between its two marker lines, put in place of an earlier
// block of its own or added at the end; every other line kept as it was.
QByteArray withOwnIgnoreLines(const QByteArray &ignoreFile);

// Keeps ".stignore" of a shared library folder holding this program's lines.
// Writes only when they are missing or out of date; an ignore file that is a
// link or not a regular file is left alone. False when nothing was written.
bool keepSyncIgnore(const QString &libraryFolder);

// The losing side of a change made on two machines at once, as Syncthing
// names it: "Group5.sync-conflict-20261214-195647-PB7Z5X7.3" for "Group5.3"
// (the part after the last dot kept at the end).
struct ConflictName {
    enum class Kind { Data, Description, Catalogue };
    Kind kind = Kind::Data;
    int group = -1; // clip files only
    int slot = -1;
    QString stamp;  // "20261214-195647"
    QString device; // the device that made the losing change
};
std::optional<ConflictName> parseConflictName(const QString &name);

// What settling the conflicts of a library folder did.
struct ConflictOutcome {
    struct Placed {
        int fromGroup = 0;
        int fromSlot = 0;
        int group = 0;
        int slot = 0;
    };
    QList<Placed> placed;      // losing clips now in free slots
    QList<int> namesDiffering; // groups named differently on two machines: this one's name kept
    bool catalogueMerged = false;
    int waiting = 0;           // losing pairs with no room left in the library
    bool anything() const { return !placed.isEmpty() || catalogueMerged || waiting > 0; }
};

// One store step: every losing clip whose two files are both there goes into
// the next free slot of its group (else the same slot of the next empty
// group), as a journaled move out of its conflict files; a losing group
// catalogue is merged into the library's record by record (a named record
// beats a blank one; of two different names this machine's stays) and
// removed. A lone half waits for its partner.
ConflictOutcome settleConflicts(const QString &dataFolder, const QString &libraryFolder);

} // namespace rovan

#pragma once

#include "DescriptionFile.h"
#include "StoreFolders.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Library and group catalogues: 100 records of a 58-byte name and an 8-byte
// highlight, plus the one-number files that remember the last library and
// group of each group column.
namespace rovan {

inline constexpr int kCatalogueNameSize = 58;
inline constexpr int kHighlightRecordSize = 8;
inline constexpr int kCatalogueRecordSize = kCatalogueNameSize + kHighlightRecordSize;
inline constexpr int kCatalogueEntries = 100;
inline constexpr int kCatalogueSize = kCatalogueEntries * kCatalogueRecordSize;
inline constexpr int kOldCatalogueRecordSize = 60;
inline constexpr int kOldCatalogueSize = kCatalogueEntries * kOldCatalogueRecordSize;
inline constexpr int kOldHighlightFileSize = kCatalogueEntries * kHighlightRecordSize;
inline constexpr int kOneNumberSize = 2;
inline constexpr int kOldOneNumberSize = 4;

inline constexpr auto kLibraryCatalogueName = "LibNames.dat";
inline constexpr auto kGroupCatalogueName = "GroupNames.dat";
inline constexpr auto kLastLibraryName = "LastLib.dat";
inline constexpr auto kLastLibrary2Name = "LastLib2.dat";
inline constexpr auto kLastGroupName = "LastGroup.dat";
inline constexpr auto kLastGroup2Name = "LastGroup2.dat";

struct HighlightRecord {
    qint16 bold = 0;
    qint16 italic = 0;
    quint32 backColour = kWhite;
    bool operator==(const HighlightRecord &) const = default;
};

struct CatalogueEntry {
    QString name; // trailing spaces removed
    HighlightRecord highlight;
    bool operator==(const CatalogueEntry &) const = default;
};

// A name label of the main window: caption and highlight.
struct NameLabel {
    QString caption;
    HighlightRecord highlight;
    bool operator==(const NameLabel &) const = default;
};

// Which group column a one-number file or label belongs to.
enum class GroupColumn { Right = 1, Centre = 2 };

QByteArray blankCatalogue();
QByteArray encodeCatalogueEntry(const CatalogueEntry &entry);
// Entry n of catalogue bytes; a record cut short reads with the blank highlight.
CatalogueEntry catalogueEntryAt(const QByteArray &catalogue, int n);

// Opens a catalogue file, writing 100 blank records into it when it is empty.
// Nothing when the file cannot be opened. created tells that it was empty.
struct OpenedCatalogue {
    QByteArray bytes;
    bool created = false;
};
std::optional<OpenedCatalogue> openCatalogue(const QString &path);

// The one-number files. readOneNumber converts the old 4-byte layout and
// gives nothing for an empty file.
std::optional<qint16> readOneNumber(const QString &path);
bool writeOneNumber(const QString &path, qint16 value);

// Opens the library catalogue of the data folder; when it cannot be opened
// there, the data folder reverts to the default one for the rest of the run.
std::optional<OpenedCatalogue> openLibraryCatalogue(StoreFolders &folders);

struct LastLibraries {
    int current = 0;
    int second = 0;
};
LastLibraries readLastLibraries(const StoreFolders &folders);
void writeLastLibrary(const StoreFolders &folders, GroupColumn column, int library);

// The group a library last showed in a column (0 when none was stored).
int readLastGroup(const QString &libraryFolder, GroupColumn column);
void writeLastGroup(const QString &libraryFolder, GroupColumn column, int group);

// Name and highlight of a library for the library label. A new catalogue gives
// "Untitled" and leaves the highlight untouched (highlightSet false).
struct LibraryNameLookup {
    NameLabel label;
    bool highlightSet = false;
};
LibraryNameLookup lookUpLibraryName(StoreFolders &folders, int library);
// Name and highlight of a group for the group label.
NameLabel lookUpGroupName(const QString &libraryFolder, int group);

// The chooser's 100 entries.
QList<CatalogueEntry> loadLibraryList(StoreFolders &folders, int currentLibrary);
QList<CatalogueEntry> loadGroupList(const QString &libraryFolder, int currentGroup);
// Rewrites one record of a catalogue file, leaving the others byte for byte.
bool writeCatalogueEntry(const QString &cataloguePath, int n, const CatalogueEntry &entry);
bool saveLibraryCatalogue(StoreFolders &folders, const QList<CatalogueEntry> &entries);
bool saveGroupCatalogue(const QString &libraryFolder, const QList<CatalogueEntry> &entries);

// Converts catalogues of the older 6000-byte layout (and their ".hlt"
// highlight files) of a data folder.
void convertOldCatalogues(const QString &dataFolder);

} // namespace rovan

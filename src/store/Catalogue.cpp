/*
 * Manages the catalogue files, which hold a fixed number of records, each a fixed-width name
 * followed by a highlight of bold, italic and back colour. Callers open a catalogue as raw bytes,
 * which also creates a blank one in an empty file, and read entries from it by number; writes
 * rebuild and replace the whole file. Small one-number files keep the last library and last group
 * shown in each column. At start-up, catalogues and their separate highlight files in the old
 * layout are converted into the current one.
 */
#include "Catalogue.h"

#include "BinaryIo.h"
#include "StoreFile.h"
#include "StoreStep.h"
#include "StoreText.h"

#include <QFileInfo>


namespace rovan {

static const HighlightRecord kBlankHighlight;

// Writes 8 bytes: bold and italic as 16-bit values, then the back colour as a 32-bit value.
static void appendHighlight(QByteArray &out, const HighlightRecord &highlight)
{
    appendInt16(out, highlight.bold);
    appendInt16(out, highlight.italic);
    appendLong(out, qint32(highlight.backColour));
}

QByteArray encodeCatalogueEntry(const CatalogueEntry &entry)
{
    QByteArray out = StoreText::fixedField(entry.name, kCatalogueNameSize);
    appendHighlight(out, entry.highlight);
    return out;
}

// Repeats the default entry once per record, so every entry has an empty name and the default
// highlight; it is used to fill short catalogues and as the fallback when a catalogue cannot be
// opened.
QByteArray blankCatalogue()
{
    return encodeCatalogueEntry({}).repeated(kCatalogueEntries);
}

// A number outside the catalogue returns the default entry. In a catalogue cut short, the name is
// whatever bytes are left, and the highlight is read only when all of its bytes are present;
// otherwise it keeps its default.
CatalogueEntry catalogueEntryAt(const QByteArray &catalogue, int n)
{
    CatalogueEntry entry;
    if (n < 0 || n >= kCatalogueEntries)
        return entry;
    const qsizetype offset = qsizetype(n) * kCatalogueRecordSize;
    entry.name = StoreText::trimTrailingSpaces(StoreText::decode(catalogue.mid(offset, kCatalogueNameSize)));
    const qsizetype highlightAt = offset + kCatalogueNameSize;
    if (highlightAt + kHighlightRecordSize <= catalogue.size()) {
        entry.highlight.bold = int16At(catalogue, highlightAt);
        entry.highlight.italic = int16At(catalogue, highlightAt + 2);
        entry.highlight.backColour = quint32(longAt(catalogue, highlightAt + 4));
    }
    return entry;
}

// Returns nullopt only when the file cannot be opened. A file longer than the catalogue is read
// only up to kCatalogueSize, and a shorter one is returned as it is, with created false.
std::optional<OpenedCatalogue> openCatalogue(const QString &path)
{
    QFile file(path);
    if (!openStoreFile(file))
        return std::nullopt;
    if (file.size() == 0) {
        // A failed write leaves the file empty, so the next open tries again.
        file.close();
        const QByteArray blank = blankCatalogue();
        replaceFileContent(path, blank);
        return OpenedCatalogue{blank, true};
    }
    return OpenedCatalogue{file.read(kCatalogueSize), false};
}

// Reads a one-number file, which holds a single 16-bit value at offset 0. A file of exactly the
// old size keeps the value at offset 2 and is rewritten in the new 2-byte layout at once. An empty
// file gives nullopt, and a 1-byte file reads as 0.
std::optional<qint16> readOneNumber(const QString &path)
{
    QFile file(path);
    if (!openStoreFile(file))
        return std::nullopt;
    // One byte more than the old layout tells a 4-byte file from a longer one.
    const QByteArray bytes = file.read(kOldOneNumberSize + 1);
    file.close();
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.size() == kOldOneNumberSize) {
        const qint16 value = int16At(bytes, 2);
        writeOneNumber(path, value);
        return value;
    }
    return int16At(bytes, 0);
}

bool writeOneNumber(const QString &path, qint16 value)
{
    QByteArray bytes;
    appendInt16(bytes, value);
    return replaceMemoContent(path, bytes);
}

// The folder is made first, so a data folder that does not exist yet gets its catalogue on this
// call.
std::optional<OpenedCatalogue> openLibraryCatalogue(StoreFolders &folders)
{
    makeFolder(folders.dataFolder);
    if (auto opened = openCatalogue(folders.dataFolder + QLatin1String(kLibraryCatalogueName)))
        return opened;
    // The chosen data folder is out of reach: use the default one until the
    // program ends; the settings keep the user's choice for the next start.
    // The clipboard column moves along, or every capture would be lost.
    folders.dataFolder = folders.defaultDataFolder();
    folders.clipsFolder = folders.dataFolder + QStringLiteral("Clips/");
    makeFolder(folders.dataFolder);
    makeFolder(folders.clipsFolder);
    // This second attempt may fail too, and its nullopt then reaches the caller.
    return openCatalogue(folders.dataFolder + QLatin1String(kLibraryCatalogueName));
}

static bool validLibrary(int library)
{
    return library >= 0 && library < kLibraries;
}

// A missing or empty current-library file is written as 0. Any value outside 0 to kLibraries - 1
// is replaced by 0, and the file is rewritten with it.
LastLibraries readLastLibraries(const StoreFolders &folders)
{
    const QString lastLib = folders.dataFolder + QLatin1String(kLastLibraryName);
    const QString lastLib2 = folders.dataFolder + QLatin1String(kLastLibrary2Name);
    LastLibraries result;

    if (const auto stored = readOneNumber(lastLib))
        result.current = *stored;
    else
        writeOneNumber(lastLib, 0);
    if (!validLibrary(result.current)) {
        result.current = 0;
        writeOneNumber(lastLib, 0);
    }

    auto second = readOneNumber(lastLib2);
    if (!second) {
        // A missing second-column file starts on the first column's library.
        replaceFileContent(lastLib2, readWholeFile(lastLib, kOldOneNumberSize));
        second = readOneNumber(lastLib2);
    }
    // When even the copy cannot be read, the second column starts on library 0.
    result.second = second.value_or(0);
    if (!validLibrary(result.second)) {
        result.second = 0;
        writeOneNumber(lastLib2, 0);
    }
    return result;
}

void writeLastLibrary(const StoreFolders &folders, GroupColumn column, int library)
{
    // The right column uses the same file that readLastLibraries reads as the current library. The
    // number is narrowed to 16 bits without a range check.
    const char *name = column == GroupColumn::Right ? kLastLibraryName : kLastLibrary2Name;
    writeOneNumber(folders.dataFolder + QLatin1String(name), qint16(library));
}

static QString lastGroupPath(const QString &libraryFolder, GroupColumn column)
{
    return libraryFolder + QLatin1String(column == GroupColumn::Right ? kLastGroupName : kLastGroup2Name);
}

// Both a missing file and an out-of-range number are rewritten as group 0.
int readLastGroup(const QString &libraryFolder, GroupColumn column)
{
    const QString path = lastGroupPath(libraryFolder, column);
    // A number outside the groups (a damaged or hand-made file) shows group 0.
    if (const auto stored = readOneNumber(path); stored && *stored >= 0 && *stored < kGroupsPerLibrary)
        return *stored;
    writeOneNumber(path, 0);
    return 0;
}

void writeLastGroup(const QString &libraryFolder, GroupColumn column, int group)
{
    writeOneNumber(lastGroupPath(libraryFolder, column), qint16(group));
}

// A catalogue that could not be opened, or was just created blank, keeps the kUntitled caption
// with highlightSet false. Otherwise the highlight is taken even when the name is empty. Opening
// may switch folders to the default data folder.
LibraryNameLookup lookUpLibraryName(StoreFolders &folders, int library)
{
    LibraryNameLookup result;
    result.label.caption = QLatin1String(kUntitled);
    const auto opened = openLibraryCatalogue(folders);
    if (!opened || opened->created)
        return result;
    const CatalogueEntry entry = catalogueEntryAt(opened->bytes, library);
    if (!entry.name.isEmpty())
        result.label.caption = entry.name;
    result.label.highlight = entry.highlight;
    result.highlightSet = true;
    return result;
}

NameLabel lookUpGroupName(const QString &libraryFolder, int group)
{
    makeFolder(libraryFolder);
    NameLabel label;
    if (const auto opened = openCatalogue(libraryFolder + QLatin1String(kGroupCatalogueName))) {
        const CatalogueEntry entry = catalogueEntryAt(opened->bytes, group);
        label.caption = entry.name;
        label.highlight = entry.highlight;
    }
    // Names starting with "z - Group" are placeholders and show as kUntitled, like empty names.
    if (label.caption.isEmpty() || label.caption.startsWith(QLatin1String("z - Group")))
        label.caption = QLatin1String(kUntitled);
    return label;
}

// Placeholder "z - Library" names are shown as empty, and only the current library shows kUntitled
// in place of an empty name. A catalogue that cannot be opened lists blank entries.
QList<CatalogueEntry> loadLibraryList(StoreFolders &folders, int currentLibrary)
{
    const auto opened = openLibraryCatalogue(folders);
    const QByteArray bytes = opened ? opened->bytes : blankCatalogue();
    QList<CatalogueEntry> entries;
    for (int n = 0; n < kCatalogueEntries; ++n) {
        CatalogueEntry entry = catalogueEntryAt(bytes, n);
        if (entry.name.startsWith(QLatin1String("z - Library")))
            entry.name.clear();
        if (n == currentLibrary && entry.name.isEmpty())
            entry.name = QLatin1String(kUntitled);
        entries.append(entry);
    }
    return entries;
}

QList<CatalogueEntry> loadGroupList(const QString &libraryFolder, int currentGroup)
{
    makeFolder(libraryFolder);
    const auto opened = openCatalogue(libraryFolder + QLatin1String(kGroupCatalogueName));
    const QByteArray bytes = opened ? opened->bytes : blankCatalogue();
    QList<CatalogueEntry> entries;
    for (int n = 0; n < kCatalogueEntries; ++n) {
        CatalogueEntry entry = catalogueEntryAt(bytes, n);
        // Unlike the library list, a group stored under the literal kUntitled name is also shown
        // as empty, so only the current group carries that caption.
        if (entry.name == QLatin1String(kUntitled) || entry.name.startsWith(QLatin1String("z - Group")))
            entry.name.clear();
        if (n == currentGroup && entry.name.isEmpty())
            entry.name = QLatin1String(kUntitled);
        entries.append(entry);
    }
    return entries;
}

// Always gives exactly kCatalogueEntries records: entries beyond that count are dropped, and
// missing ones are written as defaults.
static QByteArray encodeCatalogue(const QList<CatalogueEntry> &entries)
{
    QByteArray bytes;
    bytes.reserve(kCatalogueSize);
    for (int n = 0; n < kCatalogueEntries; ++n)
        bytes.append(encodeCatalogueEntry(n < entries.size() ? entries.at(n) : CatalogueEntry{}));
    return bytes;
}

bool writeCatalogueEntry(const QString &cataloguePath, int n, const CatalogueEntry &entry)
{
    const StoreStep step;
    const auto opened = openCatalogue(cataloguePath);
    // The number is checked only after the open, so an empty catalogue file is filled with blanks
    // even when n is out of range.
    if (!opened || n < 0 || n >= kCatalogueEntries)
        return false;
    QByteArray bytes = opened->bytes;
    // A catalogue cut short is completed with blank records first.
    if (bytes.size() < kCatalogueSize)
        bytes.append(blankCatalogue().mid(bytes.size()));
    // The record offset is n * kCatalogueRecordSize; for example, entry 3 starts at 3 *
    // kCatalogueRecordSize, and only that record's bytes change before the whole file is replaced.
    bytes.replace(n * kCatalogueRecordSize, kCatalogueRecordSize, encodeCatalogueEntry(entry));
    return replaceFileContent(cataloguePath, bytes);
}

bool saveLibraryCatalogue(StoreFolders &folders, const QList<CatalogueEntry> &entries)
{
    const StoreStep step;
    // Opening first settles which data folder is reachable, because it may switch folders to the
    // default. The write then goes to that folder's catalogue.
    if (!openLibraryCatalogue(folders))
        return false;
    return replaceFileContent(folders.dataFolder + QLatin1String(kLibraryCatalogueName),
                              encodeCatalogue(entries));
}

bool saveGroupCatalogue(const QString &libraryFolder, const QList<CatalogueEntry> &entries)
{
    const StoreStep step;
    makeFolder(libraryFolder);
    return replaceFileContent(libraryFolder + QLatin1String(kGroupCatalogueName), encodeCatalogue(entries));
}

// The entry number of an old record: its two characters read as a decimal
// number after leading blanks, as the old program wrote them (" 5" is 5).
static int oldEntryNumber(const QByteArray &chars)
{
    int value = 0;
    // Parsing stops at the first non-digit, so "7x" gives 7 and "x5" gives 0.
    for (char c : chars.trimmed()) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Old records carry their entry number after the name, so each record is placed by that number,
// not by its position. Numbers of kCatalogueEntries or more are skipped. When two records give the
// same number, the later one wins.
static void convertCatalogue(const QString &folder, const QString &catalogueName,
                             const QString &highlightName)
{
    const QString cataloguePath = folder + catalogueName;
    const QByteArray old = readWholeFile(cataloguePath, kOldCatalogueSize);
    // Entries that no old record names stay blank (zeros would read as a
    // black highlight).
    QByteArray work = blankCatalogue();
    for (int i = 0; i < kCatalogueEntries; ++i) {
        const QByteArray record = old.mid(i * kOldCatalogueRecordSize, kOldCatalogueRecordSize);
        const int number = oldEntryNumber(record.mid(kCatalogueNameSize, 2));
        if (number >= kCatalogueEntries)
            continue;
        QByteArray converted = record.left(kCatalogueNameSize);
        appendHighlight(converted, kBlankHighlight);
        work.replace(number * kCatalogueRecordSize, kCatalogueRecordSize, converted);
    }
    const QString highlightPath = folder + highlightName;
    const QByteArray highlights = readWholeFile(highlightPath, kOldHighlightFileSize + 1);
    // The old highlights replace the blank ones only when the highlight file has exactly the old
    // size; one byte more is read so that a longer file fails this test.
    if (highlights.size() == kOldHighlightFileSize) {
        for (int n = 0; n < kCatalogueEntries; ++n)
            work.replace(n * kCatalogueRecordSize + kCatalogueNameSize, kHighlightRecordSize,
                         highlights.mid(n * kHighlightRecordSize, kHighlightRecordSize));
    }
    removeStoreFile(highlightPath);
    // The converted catalogue is written under a work name first and then replaces the catalogue,
    // so a failed write leaves the old-size catalogue in place.
    const QString workPath = folder + QStringLiteral("libnames.spr");
    if (!replaceFileContent(workPath, work))
        return;
    replaceStoreFile(workPath, cataloguePath);
}

void convertOldCatalogues(const QString &dataFolder)
{
    // Conversion starts only when the library catalogue has the old size. Each group catalogue in
    // Lib0/, Lib1/ and so on is then converted on its own when it also has the old size.
    if (fileSize(dataFolder + QLatin1String(kLibraryCatalogueName)) != kOldCatalogueSize)
        return;
    convertCatalogue(dataFolder, QLatin1String(kLibraryCatalogueName), QStringLiteral("LibNames.hlt"));
    for (int n = 0; n < kLibraries; ++n) {
        const QString folder = dataFolder + QStringLiteral("Lib%1/").arg(n);
        if (fileSize(folder + QLatin1String(kGroupCatalogueName)) == kOldCatalogueSize)
            convertCatalogue(folder, QLatin1String(kGroupCatalogueName), QStringLiteral("GroupNames.hlt"));
    }
}

} // namespace rovan

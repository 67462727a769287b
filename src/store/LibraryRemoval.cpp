#include "LibraryRemoval.h"

#include "Catalogue.h"
#include "StoreFile.h"
#include "StoreFolders.h"
#include "StoreStep.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace rovan {

namespace {

constexpr auto kRemovalJournal = "Delete.dat";

// Whether a name is one the store writes in a library folder: clip pairs,
// the group catalogue and its older highlights, the remembered groups, the
// group-move journal, staged copies of any of these, and the temporaries a
// replaced file is written to first.
bool isLibraryStoreFile(const QString &name)
{
    static const QRegularExpression own(
        QStringLiteral(R"(^((Group|Thumb)\d+\.\d+|GroupNames\.(dat|hlt)|LastGroup2?\.dat|Arrange\.dat)(\.new|\.edit|%1)?$)")
            .arg(QLatin1String(kStoreTemporarySuffix)));
    return own.match(name).hasMatch();
}

void removeLibraryFolder(const QString &folder)
{
    QString path = folder;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QFileInfo(path).isSymLink()) {
        removeStoreFile(path);
        return;
    }
    const QDir dir(path);
    const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList descriptions, others;
    for (const QString &name : names) {
        if (!isLibraryStoreFile(name))
            continue;
        (name.startsWith(QLatin1String("Thumb")) ? descriptions : others).append(name);
    }
    for (const QString &name : descriptions + others)
        removeStoreFile(dir.filePath(name)); // a link itself, never what it points to
    QDir().rmdir(path);
}

void removeLibraryFiles(const QString &dataFolder, int library)
{
    StoreFolders folders;
    folders.dataFolder = dataFolder;
    removeLibraryFolder(folders.libraryFolder(library));
    makeFolder(dataFolder);
    writeCatalogueEntry(dataFolder + QLatin1String(kLibraryCatalogueName), library, CatalogueEntry{});
}

} // namespace

void removeLibrary(const QString &dataFolder, int library)
{
    const StoreStep step;
    const QString journal = dataFolder + QLatin1String(kRemovalJournal);
    // Not synced: it guards against a kill, and the removals are not synced either.
    replaceMemoContent(journal, QByteArray::number(library) + '\n');
    removeLibraryFiles(dataFolder, library);
    removeStoreFile(journal);
}

void finishInterruptedLibraryRemoval(const QString &dataFolder)
{
    const StoreStep step;
    const QString journal = dataFolder + QLatin1String(kRemovalJournal);
    const QFileInfo info(journal);
    if (!info.isFile() || info.isSymLink())
        return;
    bool valid = false;
    const int library = readWholeFile(journal, 8).trimmed().toInt(&valid);
    if (valid && library >= 0 && library < kLibraries)
        removeLibraryFiles(dataFolder, library);
    removeStoreFile(journal);
}

} // namespace rovan

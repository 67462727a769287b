#pragma once

// A small data folder for the chooser's tests: named and highlighted
// libraries and groups, clip pairs in two groups of library 0, and names
// that only look like clips.

#include "library/LibraryState.h"
#include "mainwindow/ColumnState.h"
#include "settings/Startup.h"
#include "store/Catalogue.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

namespace rovan::fixture {

inline const CatalogueEntry kWork{QStringLiteral("Work"), {-1, 0, 0x00FFFFFF}};
inline const CatalogueEntry kLetters{QStringLiteral("Letters"), {0, -1, 0x00C0FFC0}};
inline const CatalogueEntry kDrafts{QStringLiteral("Drafts"), {-1, -1, 0x0080FFFF}};
inline const CatalogueEntry kTen{QStringLiteral("Ten"), {0, 0, 0x00FF8080}};

// Clips of library 0: group 1 in slots 0 and 3, group 10 in slot 2.
inline const QList<std::pair<int, int>> kClips = {{1, 0}, {1, 3}, {10, 2}};
// Not clips: out-of-range numbers, a group 1 look-alike and files of group 7
// that hold no clip.
inline const QStringList kLookAlikes = {QStringLiteral("Group150.3"), QStringLiteral("Thumb1.abc"),
                                        QStringLiteral("Group01.2"), QStringLiteral("Thumb7.abc"),
                                        QStringLiteral("Group7.30")};

inline QString clipName(int group, int slot)
{
    return QStringLiteral("clip %1.%2").arg(group).arg(slot);
}

inline QByteArray catalogueWith(const QMap<int, CatalogueEntry> &entries)
{
    QByteArray bytes = blankCatalogue();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        bytes.replace(it.key() * kCatalogueRecordSize, kCatalogueRecordSize,
                      encodeCatalogueEntry(it.value()));
    return bytes;
}

inline QByteArray catalogueRecord(const QByteArray &catalogue, int n)
{
    return catalogue.mid(n * kCatalogueRecordSize, kCatalogueRecordSize);
}

inline QByteArray oneNumber(qint16 value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), 2);
}

struct ChooserFixture {
    AppContext context;
    LibraryState libraries;
    ColumnModel model;
    ColumnState columns{context, libraries, model};

    QString dataFolder() const { return context.folders.dataFolder; }
    QString lib(int n) const { return context.folders.libraryFolder(n); }

    // Lays the folder out under root and points the state at it: both group
    // columns on library 0, group 1, Two Groups mode.
    bool setUp(const QString &root)
    {
        context.folders.programFolder = root + QLatin1Char('/');
        context.folders.dataFolder = context.folders.defaultDataFolder();
        context.folders.clipsFolder = context.folders.dataFolder + QStringLiteral("Clips/");
        context.settings.setPath(context.folders.programFolder + QStringLiteral("ClipZet.ini"));
        bool ok =
            QDir().mkpath(context.folders.clipsFolder) && QDir().mkpath(lib(0)) && QDir().mkpath(lib(2));
        ok = ok && replaceFileContent(dataFolder() + kLibraryCatalogueName,
                                      catalogueWith({{0, kWork}, {2, kLetters}}));
        ok =
            ok && replaceFileContent(lib(0) + kGroupCatalogueName, catalogueWith({{1, kDrafts}, {10, kTen}}));
        for (const auto &[group, slot] : kClips) {
            ok = ok && replaceFileContent(lib(0) + ClipFiles::groupData(group, slot),
                                          clipName(group, slot).toUtf8());
            ok = ok && writeDescription(lib(0) + ClipFiles::groupDescription(group, slot), "head",
                                        clipName(group, slot));
        }
        for (const QString &name : kLookAlikes)
            ok = ok && replaceFileContent(lib(0) + name, name.toUtf8());
        ok = ok && replaceFileContent(lib(2) + ClipFiles::groupData(0, 0), "lib 2");
        for (const char *name : {kLastLibraryName, kLastLibrary2Name})
            ok = ok && replaceFileContent(dataFolder() + name, oneNumber(0));
        for (const char *name : {kLastGroupName, kLastGroup2Name})
            ok = ok && replaceFileContent(lib(0) + name, oneNumber(1));
        for (GroupColumnState *column : {&libraries.right, &libraries.centre}) {
            column->library = 0;
            column->group = 1;
            column->libraryFolder = lib(0);
            column->libName = {kWork.name, kWork.highlight};
            column->groupName = {kDrafts.name, kDrafts.highlight};
        }
        libraries.twoGroups = true;
        return ok && context.settings.save();
    }
};

// Every file under a folder by its relative path, with its bytes; folders
// are listed with a trailing "/".
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        if (it.fileInfo().isDir())
            files.insert(relative + QLatin1Char('/'), {});
        else
            files.insert(relative, readWholeFile(path));
    }
    return files;
}

} // namespace rovan::fixture

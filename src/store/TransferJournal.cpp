#include "TransferJournal.h"

#include "StoreFile.h"
#include "StoreFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <string_view>

#include <dirent.h>
#include <sys/stat.h>


namespace rovan {

namespace {

constexpr auto kJournalName = "Transfer.dat";

// True when no folder between the root and the file is a symbolic link: the
// file lies in the store's own folders, not where a link leads.
bool reachedWithoutLinks(const QString &root, const QString &path)
{
    for (QString folder = QFileInfo(path).path(); folder.size() > root.size(); folder = QFileInfo(folder).path()) {
        if (QFileInfo(folder).isSymLink())
            return false;
    }
    return true;
}

// A path of the note, relative to the data folder, as a full path; empty when
// it would lead outside the data folder, by its text or through a link (a
// note may have been written by someone else).
QString insideDataFolder(const QString &dataFolder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative))
        return {};
    const QString root = QDir::cleanPath(dataFolder);
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + relative);
    if (!path.startsWith(root + QLatin1Char('/')) || !reachedWithoutLinks(root, path))
        return {};
    return path;
}

QByteArray encode(const QString &dataFolder, const QList<FileStep> &steps)
{
    const QDir root(dataFolder);
    QByteArray note;
    for (const FileStep &step : steps) {
        note += step.kind == FileStep::Rename ? "R\t" : "D\t";
        note += root.relativeFilePath(step.from).toUtf8();
        if (step.kind == FileStep::Rename) {
            note += '\t' + root.relativeFilePath(step.to).toUtf8();
            // A copy not yet synced may come back from a power cut shorter
            // than it was written, often empty: its size tells.
            const QFileInfo source(step.from);
            if (source.exists())
                note += '\t' + QByteArray::number(source.size());
        }
        note += '\n';
    }
    return note;
}

void removeIfThere(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        removeStoreFile(path); // a link itself; removing needs no write right on the file
}

// True when a file to be renamed is not the size the note gave it: written
// out only in part before a power cut.
bool anyCutShort(const QList<FileStep> &steps)
{
    for (const FileStep &step : steps) {
        if (step.kind == FileStep::Rename && step.size >= 0 && QFileInfo::exists(step.from) &&
            QFileInfo(step.from).size() != step.size)
            return true;
    }
    return false;
}

bool makeSteps(const QList<FileStep> &steps)
{
    for (const FileStep &step : steps) {
        if (step.kind == FileStep::Rename && QFileInfo::exists(step.from) &&
            !replaceStoreFile(step.from, step.to))
            return false;
    }
    for (const FileStep &step : steps) {
        if (step.kind == FileStep::Remove)
            removeIfThere(step.from);
    }
    return true;
}

} // namespace

bool runFileSteps(const QString &dataFolder, const QList<FileStep> &steps)
{
    const QString journal = dataFolder + QLatin1String(kJournalName);
    if (!replaceFileContent(journal, encode(dataFolder, steps)))
        return false;
    const bool made = makeSteps(steps);
    removeStoreFile(journal);
    return made;
}

void finishInterruptedFileSteps(const QString &dataFolder)
{
    const QString journal = dataFolder + QLatin1String(kJournalName);
    if (!QFileInfo(journal).isFile())
        return;
    QList<FileStep> steps;
    for (const QByteArray &line : readWholeFile(journal, 1 << 20).split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        FileStep step;
        step.from = insideDataFolder(dataFolder, QString::fromUtf8(fields.value(1)));
        if (fields.value(0) == "R" && (fields.size() == 3 || fields.size() == 4)) {
            step.to = insideDataFolder(dataFolder, QString::fromUtf8(fields.value(2)));
            bool known = false;
            const qint64 size = fields.value(3).toLongLong(&known);
            step.size = known && size >= 0 ? size : -1;
            if (!step.from.isEmpty() && !step.to.isEmpty())
                steps.append(step);
        } else if (fields.value(0) == "D" && fields.size() == 2 && !step.from.isEmpty()) {
            step.kind = FileStep::Remove;
            steps.append(step);
        }
    }
    if (anyCutShort(steps)) {
        // The transfer is given up whole: what was staged goes, no source is
        // removed, and no clip is left with half of its files.
        for (const FileStep &step : std::as_const(steps)) {
            if (step.kind == FileStep::Rename && QFileInfo(step.from).isFile())
                removeStoreFile(step.from);
        }
    } else {
        makeSteps(steps);
    }
    removeStoreFile(journal);
}

// Whether a name can be one of the leftovers below: it ends in ".new" or
// ".edit", or in a dot and six letters and digits, or it is one of capture's
// staging files. Clip files ("Group5.3", "Thumb5.3") never can.
static bool mayBeLeftover(std::string_view name)
{
    if (name.ends_with(".new") || name.ends_with(".edit") || name.starts_with("Capture.") || name.starts_with("Held"))
        return true;
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.size() - dot - 1 == 6;
}

void removeStagedLeftovers(const QString &programFolder, const QString &dataFolder, const QString &clipsFolder)
{
    const QString temporary = QString::fromLatin1(kStoreTemporarySuffix);
    const auto pattern = [&temporary](const QString &names, const QString &staged, const QString &whole = {}) {
        return QRegularExpression(QStringLiteral("^((%1)(%2|%3)%4)$").arg(names, staged, temporary, whole));
    };
    static const QString clipNames = QStringLiteral(R"((Clip\d+|\dPal\d+)\.(img|tmb)|Capture\.(img|tmb|dat))");
    const QRegularExpression clipsLeftovers =
        pattern(clipNames, QStringLiteral(R"(\.(new|edit))"), QStringLiteral(R"(|Capture\.(img|tmb)|Held\d+\.cap)"));
    const QRegularExpression groupLeftovers =
        pattern(QStringLiteral(R"((Group|Thumb)\d+\.\d+|GroupNames\.(dat|hlt)|LastGroup2?\.dat|Arrange\.dat)"),
                QStringLiteral(R"(\.(new|edit))"));
    const QRegularExpression dataLeftovers = pattern(
        QStringLiteral(R"(LibNames\.(dat|hlt)|LastLib2?\.dat|Transfer\.dat|Delete\.dat)"), QStringLiteral("(?!)"));
    const QRegularExpression programLeftovers =
        pattern(QStringLiteral(R"(ClipZet\.ini|Bulk\.dat|Clips\.dat|lnch\.dat)"), QStringLiteral("(?!)"));
    // Only regular files go: a link or anything else under such a name is
    // left as it is. A full library holds thousands of clip files: names are
    // listed without a look at each file, and only a name that can be a
    // leftover is matched and looked at.
    const auto removeMatching = [](const QString &folder, const QRegularExpression &leftovers) {
        const QString base = withTrailingSlash(folder);
        DIR *dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir)
            return;
        QStringList found;
        while (const dirent *entry = ::readdir(dir)) {
            if (!mayBeLeftover(entry->d_name))
                continue;
            const QString name = QFile::decodeName(entry->d_name);
            if (!leftovers.match(name).hasMatch())
                continue;
            struct stat status {
            };
            const bool regular = entry->d_type == DT_REG ||
                                 (entry->d_type == DT_UNKNOWN &&
                                  ::lstat(QFile::encodeName(base + name).constData(), &status) == 0 &&
                                  S_ISREG(status.st_mode));
            if (regular)
                found.append(name);
        }
        ::closedir(dir);
        for (const QString &name : std::as_const(found))
            removeStoreFile(base + name);
    };
    removeMatching(programFolder, programLeftovers);
    removeMatching(dataFolder, dataLeftovers);
    removeMatching(clipsFolder, clipsLeftovers);
    static const QRegularExpression libraryFolder(QStringLiteral(R"(^Lib\d+$)"));
    const auto libraries = QDir(dataFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &library : libraries) {
        // A group move still to finish renames its own files: left for it.
        if (libraryFolder.match(library.fileName()).hasMatch() &&
            !QFileInfo::exists(library.filePath() + QLatin1String("/Arrange.dat")))
            removeMatching(library.filePath(), groupLeftovers);
    }
}

} // namespace rovan

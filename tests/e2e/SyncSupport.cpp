/*
 * Helpers for tests where two copies of the program share one library. parseShown and waitForShown
 * read the program's "shown" report lines for a group column. A Machine prepares a library folder
 * before its program runs, then starts that program on its own display. writeClipPair and
 * pairsInFolder write clip files into a library folder and read them back.
 */
#include "SyncSupport.h"

#include "store/BinaryIo.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace e2e {

std::optional<ShownGroup> parseShown(const QString &line)
{
    // For "shown 0 3 1,4,7 Notes" this gives library 0, group 3, occupied [1, 4, 7] and name
    // "Notes"; the space and name are optional, so "shown 0 3 -" gives no slots and an empty name.
    static const QRegularExpression pattern(QStringLiteral("^shown (\\d+) (\\d+) (\\S+) ?(.*)$"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    ShownGroup shown;
    shown.library = match.captured(1).toInt();
    shown.group = match.captured(2).toInt();
    // A "-" in the slot field means that no slot is occupied.
    if (match.captured(3) != QStringLiteral("-")) {
        for (const QString &slot : match.captured(3).split(QLatin1Char(',')))
            shown.occupied.append(slot.toInt());
    }
    shown.name = match.captured(4);
    return shown;
}

// Each poll scans every line from the mark onward again and keeps the first line that matches;
// only library 0 is considered, and the result stays empty when the bound passes.
std::optional<ShownGroup> waitForShown(RunningProgram &program, int group, int since,
                                       const std::function<bool(const ShownGroup &)> &wanted, int timeoutMs)
{
    std::optional<ShownGroup> found;
    waitUntil(
        [&] {
            const QStringList lines = program.lines();
            for (int i = since; i < lines.size(); ++i) {
                const std::optional<ShownGroup> shown = parseShown(lines[i]);
                if (shown && shown->library == 0 && shown->group == group && wanted(*shown)) {
                    found = shown;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

Machine::Machine(int group, const SecondDisplay *display)
{
    // Without a display, m_display stays empty, and OnDisplay then leaves the test's own display
    // in use.
    if (display) {
        m_display = display->name();
        m_runtimeDir = display->runtimeDir();
    }
    // The library folder is a synced folder already (its marker is there)
    // and remembers the group to show.
    QDir().mkpath(library() + QStringLiteral(".stfolder"));
    // The group is stored as a 16-bit value in the layout BinaryIo writes.
    QByteArray lastGroup;
    rovan::appendInt16(lastGroup, qint16(group));
    rovan::replaceFileContent(library() + QStringLiteral("LastGroup.dat"), lastGroup);
}

bool Machine::start()
{
    bool started = false;
    // The RunningProgram is created inside onScreen, so the process it starts inherits this
    // machine's DISPLAY and runtime folder, and waiting for the window looks on that display too.
    onScreen([&] {
        program = std::make_unique<RunningProgram>(folder);
        window = program->waitForWindow();
        started = window != 0;
    });
    return started;
}

// Needs a successful start() first, since program is dereferenced.
void Machine::kill()
{
    program->process().kill();
    program->process().waitForFinished(5000);
}

void Machine::onScreen(const std::function<void()> &action) const
{
    OnDisplay on(m_display, m_runtimeDir);
    action();
}

bool writeClipPair(const QString &library, int group, int slot, const QString &text, int dataBytes)
{
    // The scratch folder sits beside the library folder, not inside it, so half-written files
    // never appear in the library.
    const QString scratch = library + QStringLiteral("../pair-scratch/");
    QDir().mkpath(scratch);
    const QString data = QStringLiteral("Group%1.%2").arg(group).arg(slot);
    const QString description = QStringLiteral("Thumb%1.%2").arg(group).arg(slot);
    rovan::SnapshotWriter writer(scratch + data);
    QByteArray content = text.toUtf8();
    // For text "abc" and dataBytes 10, the content becomes "abc......." (seven dots), and a
    // terminating NUL is added when the record is written.
    if (content.size() < dataBytes)
        content += QByteArray(dataBytes - content.size(), '.');
    if (!writer.appendRecord(rovan::kFormatText, QString(), content + '\0') || !writer.finish(1))
        return false;
    if (!rovan::replaceFileContent(scratch + description, rovan::textDescription(text)))
        return false;
    // Renaming the data file first means that whenever the description exists in the library, its
    // data file is already there; if the data rename fails, the description is not moved.
    return std::rename(QFile::encodeName(scratch + data).constData(),
                       QFile::encodeName(library + data).constData()) == 0 &&
           std::rename(QFile::encodeName(scratch + description).constData(),
                       QFile::encodeName(library + description).constData()) == 0;
}

QMap<int, QString> pairsInFolder(const QString &library, int group)
{
    QMap<int, QString> pairs;
    // Slots 0 to 29 are checked.
    for (int slot = 0; slot < 30; ++slot) {
        const QString description = library + QStringLiteral("Thumb%1.%2").arg(group).arg(slot);
        if (!QFile::exists(library + QStringLiteral("Group%1.%2").arg(group).arg(slot)))
            continue;
        // A slot counts only when its data file exists and its description tail can be read; the
        // name comes from that tail.
        if (const auto tail = rovan::readDescriptionTail(description))
            pairs.insert(slot, tail->name);
    }
    return pairs;
}

QStringList filesNamed(const QString &folder, const QString &part)
{
    // A case-sensitive substring match on file names, hidden files included.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(part);
}

} // namespace e2e

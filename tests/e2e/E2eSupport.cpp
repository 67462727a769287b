/*
 * Helpers for end-to-end tests that run the program as a separate process on an X display and
 * drive it with xdotool, xprop and xclip. RunningProgram starts the copied executable, collects
 * its standard output as whole lines, and lets a test take a mark and wait for a line after it;
 * waitForWindow, dragWithMouse and the paste-target checks build on those lines. ClipboardOwner
 * and PasteTarget run helper programs, and targetState reads a target's state file. waitUntil
 * polls through QTest::qWaitFor, so events keep being processed while a test waits.
 */
#include "E2eSupport.h"

#include <QDebug>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace e2e {

ProgramFolder::ProgramFolder()
{
    QFile::copy(QStringLiteral(ROVAN_EXECUTABLE), executable());
    // The copy-key helper goes beside it, as in a portable folder.
    const QString helper = QFileInfo(QStringLiteral(ROVAN_EXECUTABLE)).absolutePath() + QStringLiteral("/rovan-copy-key");
    // The helper is copied only when it exists beside the built executable.
    if (QFileInfo::exists(helper))
        QFile::copy(helper, file(QStringLiteral("rovan-copy-key")));
}

RunningProgram::RunningProgram(const ProgramFolder &folder, const QStringList &arguments)
{
    m_process.setProgram(folder.executable());
    m_process.setArguments(arguments);
    m_process.setWorkingDirectory(folder.path());
    // Standard error goes to the test's own output, so the captured standard output holds only the
    // lines that readLines collects.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ROVAN_STATE_REPORT"), QStringLiteral("1"));
    // A change of the store that enters an event loop aborts the program.
    environment.insert(QStringLiteral("ROVAN_STORE_STEP_GUARD"), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.start();
    m_process.waitForStarted(5000);
}

RunningProgram::~RunningProgram()
{
    stop();
}

quint64 RunningProgram::waitForWindow()
{
    QList<quint64> windows;
    waitUntil(
        [&] {
            // The list is refilled on every try, so after the wait it holds the last search; if no
            // window ever appeared, value(0) below gives 0.
            return !(windows = findWindows(QLatin1String(kMainTitlePattern), m_process.processId()))
                        .isEmpty();
        },
        15000);
    // Start-up is over once the main loop runs and has looked at what was
    // there before it.
    if (waitForLine(QStringLiteral("ready"), 0, 10000).isEmpty())
        return 0;
    return windows.value(0);
}

void RunningProgram::readLines()
{
    // Output arrives in arbitrary pieces. An unfinished tail stays in m_partial until its newline
    // comes, so each entry of m_lines is one whole line without its "\n".
    m_partial += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_lines.append(QString::fromUtf8(m_partial.left(end)));
        m_partial.remove(0, end + 1);
    }
}

// The count returned is the number of whole lines read so far; passing it as since to waitForLine
// skips everything printed before the action a test is about to take.
int RunningProgram::mark()
{
    readLines();
    return int(m_lines.size());
}

QStringList RunningProgram::lines()
{
    readLines();
    return m_lines;
}

QString RunningProgram::waitForLine(const QString &prefix, int since, int timeoutMs)
{
    QString found;
    waitUntil(
        [&] {
            readLines();
            // Every poll rescans all lines from since and takes the first match; an empty result
            // means that no matching line came in time.
            for (int i = since; i < m_lines.size(); ++i) {
                if (m_lines[i].startsWith(prefix)) {
                    found = m_lines[i];
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void RunningProgram::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate asks the program to quit first; kill follows only if it has not finished within
    // five seconds.
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(2000);
}

int runSecondStart(const ProgramFolder &folder, const QStringList &arguments, int timeoutMs)
{
    QProcess second;
    // Both channels go straight to the test's output, because nothing is read from them here.
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(folder.executable(), arguments);
    // A second start that is still running at the timeout is killed and gives -1; a crash gives -1
    // as well, through the exit-status check below.
    if (!second.waitForFinished(timeoutMs)) {
        second.kill();
        second.waitForFinished(2000);
        return -1;
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

void copyWithXclip(const QByteArray &target, const QByteArray &data)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), QString::fromLatin1(target)});
    xclip.waitForStarted(5000);
    xclip.write(data);
    // Closing the write channel gives xclip the end of its input, so it can finish reading the
    // data.
    xclip.closeWriteChannel();
    // xclip reads its input, takes the selection and leaves a child to serve it.
    xclip.waitForFinished(5000);
}

ClipboardOwner::ClipboardOwner(const QList<QPair<QByteArray, QByteArray>> &targets, bool silent,
                               const QList<QByteArray> &muted, const QStringList &extra)
{
    // Options come first, then one "target=file" argument for each target, with each target's data
    // in its own file in m_dir.
    QStringList arguments = extra;
    if (silent)
        arguments << QStringLiteral("--silent");
    for (const QByteArray &target : muted)
        arguments << QStringLiteral("--mute") << QString::fromLatin1(target);
    int n = 0;
    for (const auto &[target, data] : targets) {
        // The files are named 0, 1, 2 and so on, in the order of the targets.
        const QString file = m_dir.filePath(QString::number(n++));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.close();
        arguments << QString::fromLatin1(target) + QLatin1Char('=') + file;
    }
    m_process.start(QStringLiteral(CLIPOWNER_EXECUTABLE), arguments);
    m_process.waitForStarted(5000);
    // The owner counts as ready once it prints a first line, or as gone if it exits; either way
    // the wait ends within five seconds.
    waitUntil([&] { return m_process.canReadLine() || m_process.state() == QProcess::NotRunning; }, 5000);
}

int ClipboardOwner::requests()
{
    m_output += m_process.readAllStandardOutput();
    // The output is kept whole, so the count covers every "asked" line since the owner started,
    // not just those since the last call.
    return int(m_output.count("asked\n"));
}

ClipboardOwner::~ClipboardOwner()
{
    m_process.kill();
    m_process.waitForFinished(2000);
}

bool activate(quint64 window)
{
    // Asked again until the window manager has mapped the window and focused it.
    return waitUntil(
        [&] {
            run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QString::number(window)});
            return activeWindow() == window;
        },
        5000);
}

#ifdef PASTETARGET_EXECUTABLE
PasteTarget::PasteTarget(const ProgramFolder &folder, const QString &initialText)
    : m_state(folder.file(QStringLiteral("target.state")))
{
    // The first argument is the same text that the exact title pattern below searches for.
    QStringList arguments{QStringLiteral("rovan paste target"), m_state};
    if (!initialText.isEmpty())
        arguments << initialText;
    m_process.start(QStringLiteral(PASTETARGET_EXECUTABLE), arguments);
    m_process.waitForStarted(5000);
    // This process's window: an earlier test's target may not be gone yet.
    QList<quint64> windows;
    waitUntil(
        [&] { return !(windows = findWindows("^rovan paste target$", m_process.processId())).isEmpty(); },
        10000);
    // This stays 0 when no window appeared within ten seconds; startRecordedTarget checks for
    // that.
    window = windows.value(0);
}

// Whether the last target the program reported is the window. X hands a
// closed program's window ids to the next program that connects: an earlier
// test's target, still named as the active window when this program started,
// may have had the very id of the new one, which then brings no new report.
static bool lastTargetIs(RunningProgram &program, quint64 window)
{
    return waitUntil(
        [&] {
            // Only the most recent "target " line counts, so an earlier report of this window
            // followed by another target does not match.
            const QStringList targets = program.lines().filter(QRegularExpression(QStringLiteral("^target ")));
            return !targets.isEmpty() && targets.last() == QStringLiteral("target ") + QString::number(window);
        },
        8000);
}

std::unique_ptr<PasteTarget> startRecordedTarget(RunningProgram &program, const ProgramFolder &folder)
{
    // The mark taken before the target starts limits the warning to what the program printed since
    // then.
    const int mark = program.mark();
    auto target = std::make_unique<PasteTarget>(folder);
    // The checks run in order and the first one that fails picks the message; nullptr means all
    // three passed.
    const char *failed = !target->window                       ? "the target's window did not appear"
                         : !activate(target->window)           ? "the target did not become active"
                         : !lastTargetIs(program, target->window) ? "the program did not record the target"
                                                                  : nullptr;
    if (!failed)
        return target;
    qWarning() << failed << "- window" << target->window << "active" << activeWindow() << "- the program reported:"
               << program.lines().mid(mark) << "- earlier targets:" << program.lines().filter(QStringLiteral("target "));
    return nullptr;
}

void PasteTarget::close()
{
    m_process.kill();
    m_process.waitForFinished(3000);
}

QString PasteTarget::value(const QString &key) const
{
    return targetState(m_state, key);
}

#endif

QString targetState(const QString &stateFile, const QString &key)
{
    QFile file(stateFile);
    // A missing or unreadable state file gives an empty value, the same as a missing key.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The file holds key=value lines, and the first line for the key wins; a literal backslash-n
    // in the value becomes a line break.
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1))
                .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
    return {};
}

void clickAt(quint64 window, int x, int y)
{
    // The coordinates are relative to the window; the pointer moves there first, then clicks
    // button 1.
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window), QString::number(x),
         QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
}

bool dragWithMouse(RunningProgram &program, quint64 window, QPoint from, QPoint to, int button,
                   const std::function<void()> &whileHeld)
{
    const QString id = QString::number(window);
    const QString b = QString::number(button);
    const auto moveTo = [&id](QPoint at) {
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), id,
                                        QString::number(at.x()), QString::number(at.y())});
    };
    const int mark = program.mark();
    moveTo(from);
    run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), b});
    // Three steps of (4, 4) move the pointer to from + (12, 12) with the button held, which the
    // program should take as the start of a drag.
    for (int step = 1; step <= 3; ++step)
        moveTo(from + QPoint(4, 4) * step);
    const bool begun = !program.waitForLine(QStringLiteral("drag "), mark).isEmpty();
    // whileHeld runs only once the drag has begun, while the button is still down.
    if (begun && whileHeld)
        whileHeld();
    // Eight steps then carry the pointer to the end, with each point rounded: from (0, 0) to (100,
    // 50), the third step lands at (38, 19).
    for (int step = 1; step <= 8; ++step)
        moveTo(from + (to - from) * step / 8);
    moveTo(to);
    run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), b});
    // The result tells whether the drag began; the button is released either way.
    return begun;
}

QString run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // On timeout the process is killed and the result is empty, the same as a tool that printed
    // nothing.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QList<quint64> findWindows(const QString &titlePattern, qint64 pid)
{
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible")};
    // A pid of 0 searches the visible windows of every process.
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << titlePattern;
    QList<quint64> windows;
    const QStringList lines = run(QStringLiteral("xdotool"), arguments).split('\n', Qt::SkipEmptyParts);
    // Each line of xdotool's output is read as one decimal window id.
    for (const QString &line : lines)
        windows.append(line.trimmed().toULongLong());
    return windows;
}

QString windowTitle(quint64 window)
{
    QString title =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::number(window)});
    // Only the one trailing newline is cut, so any trailing spaces in the title itself stay.
    if (title.endsWith('\n'))
        title.chop(1);
    return title;
}

quint64 activeWindow()
{
    const QString line =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    // The id follows "# " in hexadecimal: "window id # 0x3a00007" gives 0x3a00007, and a line
    // without "# " gives 0.
    const int hash = line.indexOf(QStringLiteral("# "));
    return hash < 0 ? 0 : line.mid(hash + 2).trimmed().toULongLong(nullptr, 16);
}

bool isMinimized(quint64 window)
{
    // A window counts as minimized when its _NET_WM_STATE contains the hidden state.
    return run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_STATE")})
        .contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool haveDisplay()
{
    // Without DISPLAY no X server can be reached, so xdpyinfo is not run at all.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // The server's description would only fill the test log.
    QProcess probe;
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(QStringLiteral("xdpyinfo"), {});
    // A display counts only when xdpyinfo exits normally with code 0 within ten seconds.
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

} // namespace e2e

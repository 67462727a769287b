#include "X11KeyHook.h"

#include "CopyKeyHelper.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace rovan {

namespace {
// A helper that dies is started again after a moment, at most this often
// within the window; a helper that keeps dying is left off.
constexpr int kMaxRestarts = 3;
constexpr int kRestartWindowMs = 60000;
constexpr int kRestartDelayMs = 500;
} // namespace

X11KeyHook::~X11KeyHook()
{
    m_ending = true;
    m_helper.disconnect();
    if (m_helper.state() == QProcess::NotRunning)
        return;
    m_helper.closeWriteChannel(); // the helper ends at the end of its input
    if (!m_helper.waitForFinished(1000))
        m_helper.kill();
    m_helper.waitForFinished(1000);
}

bool X11KeyHook::startCopyKeyFilter()
{
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_helper, &QProcess::readyReadStandardOutput, &m_helper, [this] { readHelper(); });
    QObject::connect(&m_helper, &QProcess::finished, &m_helper, [this] { helperEnded(); });
    QObject::connect(&m_helper, &QProcess::errorOccurred, &m_helper, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            helperEnded();
    });
    launch();
    return true;
}

KeyHook::ActivationWatch X11KeyHook::watchActivationKey(int functionKey)
{
    m_activationKey.onRelease = [this] {
        if (onActivationKeyUp)
            onActivationKeyUp();
    };
    switch (m_activationKey.grab(functionKey)) {
    case ActivationKeyGrab::Result::Off: return ActivationWatch::Off;
    case ActivationKeyGrab::Result::Grabbed: return ActivationWatch::Watching;
    case ActivationKeyGrab::Result::Taken: return ActivationWatch::Taken;
    case ActivationKeyGrab::Result::Unavailable: break;
    }
    return ActivationWatch::Unavailable;
}

void X11KeyHook::launch()
{
    // The small helper executable beside the program (a portable folder, the
    // build) or in its library folder (an installed copy); without one the
    // program runs the helper itself, at the cost of a second Qt process.
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString &helper : {folder + QLatin1String("/") + QLatin1String(kCopyKeyHelperName),
                                  folder + QLatin1String("/../libexec/rovan-clipboard/") +
                                      QLatin1String(kCopyKeyHelperName)}) {
        const QFileInfo file(helper);
        if (file.isFile() && file.isExecutable()) {
            m_helper.start(file.absoluteFilePath(), {});
            return;
        }
    }
    m_helper.start(QCoreApplication::applicationFilePath(), {QLatin1String(kCopyKeyHelperSwitch)});
}

void X11KeyHook::readHelper()
{
    while (m_helper.canReadLine()) {
        const QByteArray line = m_helper.readLine();
        if (line.startsWith("ready") && onFilterChanged)
            onFilterChanged(true);
        if (line.startsWith("unavailable")) {
            m_unavailable = true;
            std::fprintf(stderr, "rovan-clipboard: Ctrl+C is held by another program; "
                                 "the copy-key repeat filter is off.\n");
        }
    }
}

void X11KeyHook::helperEnded()
{
    if (m_ending)
        return;
    if (onFilterChanged)
        onFilterChanged(false);
    if (m_unavailable)
        return;
    if (m_restartWindow.hasExpired()) {
        m_restarts = 0;
        m_restartWindow.setRemainingTime(kRestartWindowMs);
    }
    if (++m_restarts > kMaxRestarts) {
        std::fprintf(stderr, "rovan-clipboard: the copy-key filter keeps ending; it stays off.\n");
        return;
    }
    QTimer::singleShot(kRestartDelayMs, &m_helper, [this] { launch(); });
}

} // namespace rovan

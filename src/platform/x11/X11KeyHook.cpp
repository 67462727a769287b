#include "X11KeyHook.h"

#include "CopyKeyHelper.h"

#include <QCoreApplication>

#include <cstdio>

namespace rovan {

namespace {
constexpr int kHelperStartMs = 3000;
}

X11KeyHook::~X11KeyHook()
{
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
    m_helper.start(QCoreApplication::applicationFilePath(), {QLatin1String(kCopyKeyHelperSwitch)});
    if (!m_helper.waitForStarted(kHelperStartMs) || !m_helper.waitForReadyRead(kHelperStartMs) ||
        !m_helper.readLine().startsWith("ready")) {
        std::fprintf(stderr, "rovan-clipboard: Ctrl+C is held by another program; "
                             "the copy-key repeat filter is off.\n");
        m_helper.kill();
        return false;
    }
    return true;
}

} // namespace rovan

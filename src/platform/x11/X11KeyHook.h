#pragma once

#include "ActivationKeyGrab.h"
#include "platform/KeyHook.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace rovan {

// The key hook through the helper process (CopyKeyHelper), started from the
// program's own executable. Started without waiting for it; a helper that
// dies is started again, a few times at most.
class X11KeyHook : public KeyHook
{
public:
    ~X11KeyHook() override;
    bool startCopyKeyFilter() override;
    ActivationWatch watchActivationKey(int functionKey) override;

private:
    void launch();
    void readHelper();
    void helperEnded();

    QProcess m_helper;
    ActivationKeyGrab m_activationKey;
    bool m_unavailable = false;
    bool m_ending = false;
    int m_restarts = 0;
    QDeadlineTimer m_restartWindow;
};

} // namespace rovan

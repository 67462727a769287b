#pragma once

#include "platform/KeyHook.h"

#include <QProcess>

namespace rovan {

// The key hook through the helper process (CopyKeyHelper), started from the
// program's own executable.
class X11KeyHook : public KeyHook
{
public:
    ~X11KeyHook() override;
    bool startCopyKeyFilter() override;

private:
    QProcess m_helper;
};

} // namespace rovan

#pragma once

#include "platform/ScreenInfo.h"
#include "platform/SystemInfo.h"

namespace rovan {

// System facts of a Linux machine.
class LinuxSystemInfo : public SystemInfo
{
public:
    QString executableFolder() const override;
    // Linux is none of the systems the OS code names.
    OsVersion osVersion() const override { return {}; }
    quint32 tickCount() const override;
};

// The primary screen as Qt reports it.
class QtScreenInfo : public ScreenInfo
{
public:
    QSize screenSizeTwips() const override;
    int twipsPerPixel() const override { return kTwipsPerPixel; }
};

} // namespace rovan

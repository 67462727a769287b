#pragma once

#include "platform/AttentionSound.h"
#include "platform/ScreenInfo.h"
#include "platform/SystemInfo.h"

typedef struct _XDisplay Display;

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

// The sound theme's "dialog-information" through canberra-gtk-play when it is
// installed, else the X bell.
class X11AttentionSound : public AttentionSound
{
public:
    explicit X11AttentionSound(Display *display) : m_display(display) {}
    void play() override;

private:
    Display *m_display;
};

} // namespace rovan

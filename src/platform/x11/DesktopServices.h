#pragma once

#include "platform/AttentionSound.h"

typedef struct _XDisplay Display;

namespace rovan {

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

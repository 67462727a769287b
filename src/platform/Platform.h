#pragma once

#include "AttentionSound.h"
#include "BackendChoice.h"
#include "Clipboard.h"
#include "ImageLibrary.h"
#include "KeyHook.h"
#include "Keyboard.h"
#include "PrimarySelection.h"
#include "ProcessStarter.h"
#include "ScreenEdges.h"
#include "ScreenInfo.h"
#include "SerialPorts.h"
#include "SystemInfo.h"
#include "WindowSystem.h"

#include <memory>

namespace rovan {

// The platform services the program uses, one interface each.
struct Platform {
    std::unique_ptr<SystemInfo> system;
    std::unique_ptr<ScreenInfo> screen;
    std::unique_ptr<ScreenEdges> edges;
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<AttentionSound> sound;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<PrimarySelection> primary; // none where the desktop has no such selection
    std::unique_ptr<ImageLibrary> images;
    std::unique_ptr<KeyHook> keys;
    std::unique_ptr<Keyboard> keyboard;
    std::unique_ptr<ProcessStarter> processes;
    std::unique_ptr<SerialPorts> serialPorts;
};

// The services of the chosen backend: the X11 implementation under an X
// server; on Wayland the data-control clipboard with stand-ins that do
// nothing for the rest; otherwise stand-ins only (with one message saying
// so). Needs a QGuiApplication.
std::unique_ptr<Platform> createPlatform(const BackendChoice &backend);
// The same for the backend this session offers.
std::unique_ptr<Platform> createPlatform();

} // namespace rovan

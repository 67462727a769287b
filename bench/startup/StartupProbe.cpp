// The real program's start-up, reporting when its window is on screen with
// every column filled.
#include "ReadyWhenExposed.h"

#include "app/Application.h"
#include "mainwindow/EditWindow.h"
#if ROVAN_X11
#include "platform/x11/CopyKeyHelper.h"
#endif

#include <cstring>

int main(int argc, char **argv)
{
#if ROVAN_X11
    // Started again as the copy-key helper, as the program is.
    if (argc == 2 && std::strcmp(argv[1], rovan::kCopyKeyHelperSwitch) == 0)
        return rovan::runCopyKeyHelper();
#endif
    rovan::StartupHooks hooks;
    hooks.onReady = [](rovan::EditWindow &edit) { reportReadyWhenExposed(edit); };
    return rovan::runApplication(argc, argv, {}, hooks);
}

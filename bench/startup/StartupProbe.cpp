// The real program's start-up, reporting when its window is on screen with
// every column filled.
#include "ReadyWhenExposed.h"

#include "app/Application.h"
#include "mainwindow/EditWindow.h"

int main(int argc, char **argv)
{
    rovan::StartupHooks hooks;
    hooks.onReady = [](rovan::EditWindow &edit) { reportReadyWhenExposed(edit); };
    return rovan::runApplication(argc, argv, hooks);
}

/*
 * Entry point: it parses the command line and answers help, version and usage errors directly. For
 * --toggle and --show it first tries to hand the request to a running copy through the instance
 * socket, and exits with that outcome. When no copy answers that way, it checks that a display is
 * set and starts the application. On X11 the same binary can instead run as the copy-key helper
 * process, chosen by a single switch argument.
 */
#include "app/Application.h"
#include "activation/InstanceClient.h"
#include "activation/InstanceSocketPlace.h"
#include "settings/CommandLine.h"
#if ROVAN_X11
#include "platform/x11/CopyKeyHelper.h"
#endif

#include <cstdio>
#include <cstring>

namespace {

// Starts at 1 to skip the program name; each argument is decoded with the local 8-bit encoding.
QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Without any display Qt would end in an abort naming its plugins.
bool displayGiven()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// --toggle and --show go to the running copy. Returns the exit status when
// this process is done, or -1 when no copy runs and this one should start.
int handOver(rovan::InstanceRequest request)
{
    const rovan::InstanceSocketPlace place = rovan::instanceSocketPlace();
    // An empty path means the socket place could not be worked out; -1 lets this process start on
    // its own rather than fail.
    if (place.path.isEmpty()) {
        std::fprintf(stderr, "rovan-clipboard: cannot reach a running copy: %s\n", qPrintable(place.problem));
        return -1;
    }
    switch (rovan::handOverRequest(place.path, request)) {
    case rovan::HandOver::Taken:
        return 0;
    case rovan::HandOver::NoCopyRunning:
        return -1;
    case rovan::HandOver::NotTaken:
        // NotTaken breaks out to the timeout message and exit status 1, so a copy that hangs is
        // not joined by a second one.
        break;
    }
    std::fprintf(stderr,
                 "rovan-clipboard: the running copy did not answer on %s within %d s; nothing was done\n",
                 qPrintable(place.path), rovan::kHandOverBoundMs / 1000);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
#if ROVAN_X11
    // The program starts itself as the copy-key filter's helper process.
    if (argc == 2 && std::strcmp(argv[1], rovan::kCopyKeyHelperSwitch) == 0)
        return rovan::runCopyKeyHelper();
#endif
    using Action = rovan::CommandLine::Action;
    const rovan::CommandLine command = rovan::parseCommandLine(argumentsOf(argc, argv));
    switch (command.action) {
    case Action::Help:
        std::fputs(qPrintable(rovan::usageText()), stdout);
        return 0;
    case Action::Version:
        std::fputs(qPrintable(rovan::versionText()), stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "rovan-clipboard: %s\n%s", qPrintable(command.error), qPrintable(rovan::usageText()));
        return rovan::kUsageExitCode;
    case Action::Toggle:
    case Action::Show:
        // A status of 0 or 1 ends the process; -1 falls through to start this process as the
        // running copy.
        if (const int status = handOver(command.action == Action::Toggle ? rovan::InstanceRequest::Toggle
                                                                         : rovan::InstanceRequest::Show);
            status >= 0)
            return status;
        break;
    case Action::Run:
        break;
    }
    if (!displayGiven()) {
        std::fputs("rovan-clipboard: needs an X11 or Wayland display, but neither DISPLAY nor WAYLAND_DISPLAY "
                   "is set; start it inside a desktop session\n",
                   stderr);
        return 1;
    }
    // The window opens at once only when --toggle or --show found no copy to take the request.
    return rovan::runApplication(argc, argv, {.showWindow = command.action != Action::Run});
}

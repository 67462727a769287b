/*
 * Sorts the command-line arguments into one action. Every argument is checked first, and anything
 * that is not a known option ends parsing at once with an Error. Then --help wins over --version,
 * which wins over --toggle and --show. Those last two together are an Error. No arguments gives
 * the default Run. usageText and versionText hold the texts printed for Help, Version and Error.
 */
#include "CommandLine.h"

#include "ProgramVersion.h"

namespace rovan {

namespace {
bool isHelp(const QString &argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}
} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    using Action = CommandLine::Action;
    bool help = false;
    bool version = false;
    bool toggle = false;
    bool show = false;
    // Flags are only collected here. "--show --help" gives Help, but "--help x" gives Error
    // because the stray argument returns before precedence is applied.
    for (const QString &argument : arguments) {
        if (isHelp(argument))
            help = true;
        else if (argument == QLatin1String("--version"))
            version = true;
        else if (argument == QLatin1String("--toggle"))
            toggle = true;
        else if (argument == QLatin1String("--show"))
            show = true;
        else if (argument.startsWith(QLatin1Char('-')))
            return {Action::Error, QStringLiteral("unknown option %1").arg(argument)};
        else
            return {Action::Error, QStringLiteral("unexpected argument %1").arg(argument)};
    }
    if (help)
        return {Action::Help, {}};
    if (version)
        return {Action::Version, {}};
    if (toggle && show)
        return {Action::Error, QStringLiteral("--toggle and --show cannot be given together")};
    if (toggle)
        return {Action::Toggle, {}};
    if (show)
        return {Action::Show, {}};
    // A default CommandLine is Run with an empty error.
    return {};
}

QString usageText()
{
    return QStringLiteral(
        "Usage: rovan-clipboard [--toggle | --show | --help | --version]\n"
        "\n"
        "Keeps every clip you copy; a click or a pasting key pastes one back.\n"
        "\n"
        "  --toggle   bring the running program's window up, or minimize it when it\n"
        "             is in front already, as the activation key does (bind this to a\n"
        "             key in the desktop's shortcut settings)\n"
        "  --show     bring the running program's window up\n"
        "  -h, --help print this help and exit\n"
        "  --version  print the version and exit\n"
        "\n"
        "With --toggle or --show and no copy running, the program starts and shows\n"
        "its window.\n");
}

QString versionText()
{
    // The version string is taken as Latin-1.
    return QStringLiteral("rovan-clipboard %1\n").arg(QLatin1String(kProgramVersion));
}

} // namespace rovan

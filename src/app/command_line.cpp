/*
 * Decides from the argument list whether to run, print help or refuse, and builds the usage and
 * refusal texts. Decide looks for --help first, then refuses the first argument of any other list.
 * RefusalText puts the usage after the refusal.
 */
#include "app/command_line.h"

namespace cmdline {

Decision Decide(const QStringList& arguments) {
    // --help wins wherever it stands, as it does in the usual command-line programs: whoever
    // typed it wants the usage, not a refusal.
    if (arguments.contains(QLatin1String("--help")))
        return {Action::Help, {}};
    // Only the first argument is named; the rest are not examined.
    if (!arguments.isEmpty())
        return {Action::Refuse, arguments.first()};
    // The default Decision is Action::Run with no refused text.
    return {};
}

QString Usage() {
    return QStringLiteral(
        "Usage: tavo-ruroderu [--help]\n"
        "\n"
        "Tavo Ruroderu: soldering-oven profiling with the checker. The program is worked from\n"
        "its windows and takes no arguments. It needs a graphical session (DISPLAY or\n"
        "WAYLAND_DISPLAY). It keeps options.cfg, specs.cfg and the serial-port links ports/COMn\n"
        "in its program folder: the folder of the tavo-ruroderu executable when that folder is\n"
        "writable, otherwise ~/.local/share/Tavo Ruroderu/tavo-ruroderu.\n"
        "\n"
        "  --help   print this help and end\n");
}

QString RefusalText(const QString& refused) {
    // A leading '-' marks an option, so "-x" is an unknown option and "x" an unexpected argument.
    const QString what = refused.startsWith(u'-')
                             ? QStringLiteral("unknown option '%1'").arg(refused)
                             : QStringLiteral("unexpected argument '%1'").arg(refused);
    return QStringLiteral("tavo-ruroderu: ") + what + QStringLiteral("\n\n") + Usage();
}

} // namespace cmdline

/*
 * Turns the viewer's arguments into a single CommandLine result, and builds the help and version
 * texts that ShowHelp and ShowVersion stand for. Parsing stops at the first argument that decides
 * the outcome: help, version, an unknown option, or the file name.
 */
#include "app/CommandLine.h"

namespace vellumo {

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    CommandLine result;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Empty arguments are skipped, so ["", "a.nfo"] yields firstArgument "a.nfo".
        if (argument.empty()) {
            continue;
        }
        // A lone "-" counts as a file name, not an option; once "--" is seen, every later argument
        // does too.
        if (!optionsEnded && argument.starts_with('-') && argument != "-") {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                result.action = CommandLine::Action::ShowHelp;
                return result;
            } else if (argument == "--version") {
                result.action = CommandLine::Action::ShowVersion;
                return result;
            } else {
                result.action = CommandLine::Action::Error;
                result.error = "Unknown option \"" + argument + "\"";
                return result;
            }
            continue;
        }
        // The viewer shows one file; whatever follows it is not looked at.
        result.firstArgument = argument;
        return result;
    }
    // Reached with action Run and an empty firstArgument, e.g. for no arguments or only "--".
    return result;
}

std::string viewerHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name + " [OPTION]... [FILE]\n" +
           "Show a DOS-era text-art file (.nfo, .diz, .asc) as it was drawn.\n"
           "\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --         take the next argument as the file, even if it starts with \"-\"\n"
           "\n"
           "Arguments after FILE are ignored.\n";
}

std::string versionText(std::string_view programName) {
    // VELLUMO_VERSION is joined to its neighbours as an adjacent string literal, so it must expand
    // to one.
    return std::string(programName) + " " VELLUMO_VERSION "\n";
}

} // namespace vellumo

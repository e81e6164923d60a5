/*
 * Reads the viewer's arguments into a CommandLine and builds its help and version texts.
 * parseCommandLine scans left to right and stops at the first argument that decides the result, so
 * nothing after that argument is looked at.
 */
#include "core/options/CommandLine.h"

namespace vellumo {

namespace {

constexpr std::string_view kEndOfRequests = "--";

} // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    CommandLine result;
    bool requestsEnded = false;
    for (const std::string& argument : arguments) {
        // Empty arguments are passed over both before and after "--", so they never become the
        // file.
        if (argument.empty()) {
            continue;
        }
        // Once "--" is seen, these names are file names, and a second "--" becomes the file
        // itself.
        if (!requestsEnded) {
            if (argument == kEndOfRequests) {
                requestsEnded = true;
                continue;
            }
            if (argument == "--help") {
                result.action = CommandLine::Action::ShowHelp;
                return result;
            }
            if (argument == "--version") {
                result.action = CommandLine::Action::ShowVersion;
                return result;
            }
            if (argument == "--unregister") {
                result.action = CommandLine::Action::Unregister;
                return result;
            }
        }
        // The viewer shows one file; whatever follows it is not looked at.
        result.firstArgument = argument;
        // For example, ["a.nfo", "--help"] opens a.nfo and never reaches --help.
        return result;
    }
    return result;
}

std::string viewerHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name + " [--] [FILE]\n" + "       " + name +
           " --help | --version | --unregister\n" +
           "Show a DOS-era text-art file (.nfo, .diz, .asc) as it was drawn.\n"
           "\n"
           "      --help        show this help and exit\n"
           "      --version     show the version and exit\n"
           "      --unregister  remove what File > Associations wrote into your desktop\n"
           "                    folders, so that .nfo, .diz and .asc files go back to the\n"
           "                    programs that had them; run it before removing the program\n"
           "      --            take what follows as the file, even if it is named like one\n"
           "                    of the requests above\n"
           "\n"
           "Any other argument names the file, whatever it starts with (Qt takes its options\n"
           "from the environment only, such as QT_QPA_PLATFORM); arguments after FILE are\n"
           "ignored.\n";
}

std::string versionText(std::string_view programName) {
    // VELLUMO_VERSION has to expand to a string literal, because it is joined to " " by literal
    // concatenation.
    return std::string(programName) + " " VELLUMO_VERSION "\n";
}

} // namespace vellumo

#include "core/options/CommandLine.h"

#include <algorithm>

namespace vellumo {

namespace {

constexpr std::string_view kEndOfRequests = "--";

} // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    CommandLine result;
    bool requestsEnded = false;
    for (const std::string& argument : arguments) {
        if (argument.empty()) {
            continue;
        }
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
        }
        // The viewer shows one file; whatever follows it is not looked at.
        result.firstArgument = argument;
        return result;
    }
    return result;
}

std::size_t toolkitArgumentCount(std::span<const std::string> arguments) {
    return static_cast<std::size_t>(std::find(arguments.begin(), arguments.end(), kEndOfRequests) -
                                    arguments.begin());
}

std::string viewerHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name + " [--] [FILE]\n" + "       " + name + " --help | --version\n" +
           "Show a DOS-era text-art file (.nfo, .diz, .asc) as it was drawn.\n"
           "\n"
           "      --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "      --         take what follows as the file, even if it is named like an option\n"
           "                 (of this program's or of Qt's, such as -style or -reverse)\n"
           "\n"
           "Any other argument names the file; arguments after FILE are ignored.\n";
}

std::string versionText(std::string_view programName) {
    return std::string(programName) + " " VELLUMO_VERSION "\n";
}

} // namespace vellumo

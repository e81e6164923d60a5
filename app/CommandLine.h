#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vellumo {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Error };
    Action action = Action::Run;
    // The first non-empty argument after the program name; empty when there is none.
    std::string firstArgument;
    // For Action::Error: what was wrong, for the user.
    std::string error;
};

// Reads the viewer's arguments (without the program name). "--help"/"-h" and "--version" ask
// for text and an exit; "--" ends options, so a file named "--help" can still be opened; an
// unknown option is an error. Empty arguments are passed over.
CommandLine parseCommandLine(std::span<const std::string> arguments);

std::string viewerHelpText(std::string_view programName);
std::string versionText(std::string_view programName);

} // namespace vellumo

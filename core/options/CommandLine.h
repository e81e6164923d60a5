#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vellumo {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Unregister };
    Action action = Action::Run;
    // The first non-empty argument that is not a request; empty when there is none.
    std::string firstArgument;
};

// Reads the viewer's arguments (without the program name). Until "--", the arguments "--help",
// "--version" and "--unregister" ask for something other than a window and an exit; "--" ends
// those requests, so a file named "--help" can still be opened. Every other argument names a
// file, whatever it starts with: the first non-empty one is the file to show, and the rest are
// not looked at.
CommandLine parseCommandLine(std::span<const std::string> arguments);

std::string viewerHelpText(std::string_view programName);
std::string versionText(std::string_view programName);

} // namespace vellumo

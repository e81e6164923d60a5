#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// True when an argument must stand in double quotes on a desktop entry's Exec line: when it is
// empty or holds a character the desktop entry format reserves (blank, tab, line break, carriage
// return, '"', '\'', '\\', '>', '<', '~', '|', '&', ';', '$', '*', '?', '#', '`', '(' or ')').
bool needsExecQuoting(std::string_view argument);

// One argument of a desktop entry's Exec line exactly as it must stand in the file: as it is when
// needsExecQuoting says it may, else in double quotes with '"', '`', '$' and '\' escaped; then
// escaped again as a string value (so a backslash becomes four), '%' doubled so that it is not
// taken for a field code, and line breaks and tabs written as \n, \r, \t. Nullopt when the
// argument is not valid UTF-8 or holds another control character: a desktop entry cannot hold
// those.
std::optional<std::string> quoteExecArgument(std::string_view argument);

// The Exec value of a desktop entry that runs an association command (a program and its
// arguments as splitCommandLine reads them), its "%1" becoming the file opened.
struct DesktopExec {
    std::string line;    // the value as it must stand in the file; empty when there is a problem
    std::string problem; // why the desktop could not run the command from a desktop entry
};
DesktopExec desktopExecFor(std::string_view command);

// A desktop entry string value as it must stand in the file: '\' doubled, and line breaks and
// tabs written as \n, \r, \t so that the value stays on its one line.
std::string escapedDesktopString(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view text);

} // namespace vellumo

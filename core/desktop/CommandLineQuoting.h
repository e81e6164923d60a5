#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// Command lines as association commands hold them: arguments separated by blanks or tabs, each
// optionally in double quotes; a run of backslashes is literal unless a double quote follows it,
// when each pair stands for one backslash and an odd one left over makes the quote literal.

// The argument between double quotes, escaped so that splitCommandLine gives it back unchanged
// whatever it holds.
std::string quoteCommandLineArgument(std::string_view argument);

std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace vellumo

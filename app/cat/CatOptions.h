#pragma once

#include "document/Charset.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {

// What vellumo-cat was asked to do.
struct CatOptions {
    enum class Action { Print, ShowHelp, ShowVersion, ListCharsets, Error };
    Action action = Action::Print;
    CharsetCode charset = kOemCharset;
    // In the order given; never empty for Action::Print.
    std::vector<std::string> files;
    // For Action::Error: what was wrong, for the user.
    std::string error;
};

// Reads vellumo-cat's arguments (without the program name):
//   -c CODE, -cCODE, --charset CODE, --charset=CODE   charset by code, code page or name
//   -l, --list      list the charsets
//   -h, --help      --version
//   --              ends options, so files named like options can be printed
// Anything else starting with "-" (other than "-" itself) is an unknown option.
CatOptions parseCatOptions(std::span<const std::string> arguments);

std::string catHelpText(std::string_view programName);
std::string catVersionText(std::string_view programName);
// One line per charset of the menu: code, code page and caption.
std::string catCharsetList();

} // namespace vellumo

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vellumo {

// What vellumo-thumbnailer was asked to do.
struct ThumbnailerOptions {
    enum class Action { Make, ShowHelp, ShowVersion, Error };
    Action action = Action::Make;
    // The longer side of the thumbnail, in pixels.
    int size = 128;
    std::string input;
    std::string output;
    // For Action::Error: what was wrong, for the user.
    std::string error;
};

inline constexpr int kMinThumbnailSize = 1;
inline constexpr int kMaxThumbnailSize = 4096;

// Reads vellumo-thumbnailer's arguments (without the program name), as a file manager passes
// them: [-s SIZE] INPUT OUTPUT, where SIZE may also be given as -sSIZE, --size SIZE or
// --size=SIZE; -h, --help and --version; "--" ends the options.
ThumbnailerOptions parseThumbnailerOptions(std::span<const std::string> arguments);

std::string thumbnailerHelpText(std::string_view programName);

} // namespace vellumo

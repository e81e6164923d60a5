/*
 * Parses vellumo-thumbnailer's arguments in one pass. Every non-option is collected, and the size
 * option may appear in four forms. After the loop, exactly two collected names must remain, and
 * they become input and output in their given order. Help and version return before that count is
 * checked.
 */
#include "core/options/ThumbnailerOptions.h"

#include <charconv>
#include <vector>

namespace vellumo {

namespace {

ThumbnailerOptions failure(std::string message) {
    ThumbnailerOptions options;
    options.action = ThumbnailerOptions::Action::Error;
    options.error = std::move(message);
    return options;
}

// from_chars may write size even when the range test then refuses it. Every refusal becomes a
// fresh Error result, though, so that value is never used. For example, "256" passes, while "0",
// "256px" and "" fail.
bool readSize(const std::string& text, int& size) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, size);
    return !text.empty() && error == std::errc() && stop == end && size >= kMinThumbnailSize &&
           size <= kMaxThumbnailSize;
}

} // namespace

ThumbnailerOptions parseThumbnailerOptions(std::span<const std::string> arguments) {
    ThumbnailerOptions options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Empty arguments and "-" alone count as files here, and so count toward the two needed.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            options.action = ThumbnailerOptions::Action::ShowHelp;
            return options;
        }
        if (argument == "--version") {
            options.action = ThumbnailerOptions::Action::ShowVersion;
            return options;
        }
        std::string value;
        if (argument == "-s" || argument == "--size") {
            // The bare form takes the next argument whatever it is, so "-s -5" reads -5, which
            // then fails the range test.
            if (i + 1 == arguments.size()) {
                return failure("option '" + argument + "' needs a size in pixels");
            }
            value = arguments[++i];
        } else if (argument.starts_with("--size=")) {
            value = argument.substr(7);
        } else if (argument.starts_with("-s")) {
            value = argument.substr(2);
        } else {
            return failure("unknown option '" + argument + "'");
        }
        // A size given twice keeps the last value.
        if (!readSize(value, options.size)) {
            return failure("the size needs a whole number of pixels from " +
                           std::to_string(kMinThumbnailSize) + " to " +
                           std::to_string(kMaxThumbnailSize) + ", not '" + value + "'");
        }
    }
    // Three names, or only one, fail here even when every option was good.
    if (files.size() != 2) {
        return failure("needs an input file and an output file");
    }
    options.input = files[0];
    options.output = files[1];
    return options;
}

std::string thumbnailerHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name +
           " [-s SIZE] INPUT OUTPUT\n"
           "Writes a PNG preview of a text-art file (.nfo, .diz, .asc) for file managers: the\n"
           "top of the art as Vellumo shows it, its longer side SIZE pixels (default 128).\n"
           "Only the start of the file is read, whatever its size.\n"
           "\n"
           "  -s, --size SIZE  the thumbnail's longer side in pixels, 1 to 4096\n"
           "  -h, --help       show this help\n"
           "      --version    show the version\n";
}

} // namespace vellumo

/*
 * Turns command-line arguments into a CatOptions and builds the help, version and charset-list
 * texts. Help, version and list return at once when seen, before any file check. A charset option,
 * in any of its three spellings, sets the charset, and a later one replaces an earlier one. Any
 * problem returns an options value with action Error and a message.
 */
#include "app/cat/CatOptions.h"

#include <cstdio>

namespace vellumo {

namespace {

CatOptions failure(std::string message) {
    CatOptions options;
    options.action = CatOptions::Action::Error;
    options.error = std::move(message);
    return options;
}

} // namespace

CatOptions parseCatOptions(std::span<const std::string> arguments) {
    CatOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "-" alone, words not starting with '-', and everything after "--" are files.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            options.action = CatOptions::Action::ShowHelp;
            return options;
        }
        if (argument == "--version") {
            options.action = CatOptions::Action::ShowVersion;
            return options;
        }
        if (argument == "-l" || argument == "--list") {
            options.action = CatOptions::Action::ListCharsets;
            return options;
        }

        std::string value;
        // Accepted forms are "-c X", "--charset=X" and "-cX"; "-cp437" gives the value "p437".
        if (argument == "-c" || argument == "--charset") {
            if (i + 1 == arguments.size()) {
                return failure("option '" + argument + "' needs a charset");
            }
            value = arguments[++i];
        } else if (argument.starts_with("--charset=")) {
            value = argument.substr(10);
        } else if (argument.starts_with("-c")) {
            value = argument.substr(2);
        } else {
            return failure("unknown option '" + argument + "'");
        }
        const auto code = parseCharsetName(value);
        if (!code) {
            return failure("unknown charset '" + value + "' (see --list)");
        }
        options.charset = *code;
    }
    // Checked only after all arguments, so a charset given without files is still an error.
    if (options.files.empty()) {
        return failure("no file given");
    }
    return options;
}

std::string catHelpText(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name +
           " [-c CHARSET] FILE...\n"
           "Prints text-art files (.nfo, .diz, .asc) as UTF-8, decoded with a Windows charset.\n"
           "Lines end at CR, LF or CR LF and are printed with LF; the text ends at the first\n"
           "NUL byte.\n"
           "\n"
           "  -c, --charset CHARSET  charset code (255), code page (437, cp1251) or name\n"
           "                         (oem, russian); the default is OEM (DOS), code page 437\n"
           "  -l, --list             list the charsets\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n"
           "  --                     end of options\n";
}

std::string catVersionText(std::string_view programName) {
    // VELLUMO_VERSION is joined to the literal at compile time, so it must expand to a string
    // literal.
    return std::string(programName) + " " VELLUMO_VERSION "\n";
}

std::string catCharsetList() {
    std::string list = "code  code page  name\n";
    for (const Charset& charset : charsets()) {
        char line[64];
        // "%.*s" with the caption's size prints exactly its characters without needing a
        // terminating NUL. Output longer than the 64-byte buffer is cut off.
        std::snprintf(line, sizeof line, "%4d  %9d  %.*s\n", charset.code, charset.codePage,
                      static_cast<int>(charset.caption.size()), charset.caption.data());
        list += line;
    }
    return list;
}

} // namespace vellumo

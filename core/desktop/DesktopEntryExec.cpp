#include "core/desktop/DesktopEntryExec.h"

#include "core/desktop/CommandLineQuoting.h"

#include <vector>

namespace vellumo {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        if (codePoint < smallest || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string escapedDesktopString(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            result += c;
        }
    }
    return result;
}

namespace {

// Why a desktop entry cannot hold the text; empty when it can. Line breaks and tabs have escapes;
// the other control characters have none.
std::string_view unstorable(std::string_view text) {
    if (!isValidUtf8(text)) {
        return "is not valid UTF-8";
    }
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F) {
            return "holds a control character";
        }
    }
    return {};
}

} // namespace

bool needsExecQuoting(std::string_view argument) {
    // The characters a desktop entry reserves, and a carriage return, which is no better.
    constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#`()";
    return argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
}

std::optional<std::string> quoteExecArgument(std::string_view argument) {
    if (!unstorable(argument).empty()) {
        return std::nullopt;
    }
    // Quoted only when it must be: xdg-open, on a desktop it does not know, takes the program
    // from the line's first word as the shell's `read` splits it, quotes and all.
    std::string quoted;
    if (needsExecQuoting(argument)) {
        // Two levels, the inner one first: the quoting of the argument itself...
        quoted = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    // ...then the escapes of a string value and of field codes, which readers undo first.
    const std::string escaped = escapedDesktopString(quoted);
    std::string result;
    result.reserve(escaped.size() + 4);
    for (char c : escaped) {
        result += c;
        if (c == '%') {
            result += '%';
        }
    }
    return result;
}

DesktopExec desktopExecFor(std::string_view command) {
    const std::vector<std::string> arguments = splitCommandLine(command);
    if (arguments.empty() || arguments.front().empty()) {
        return {{}, "the command names no program"};
    }
    const std::string& program = arguments.front();
    if (const std::string_view why = unstorable(program); !why.empty()) {
        return {{}, "the desktop cannot start a program whose path " + std::string(why)};
    }
    // GLib finds the program by the first word of the line as it stands, before "%%" is read
    // as "%", and xdg-open never reads it so: no way of writing "%" there reaches both.
    if (program.find('%') != std::string::npos) {
        return {{}, "the desktop cannot start a program whose path holds \"%\": " + program};
    }
    DesktopExec exec;
    for (const std::string& argument : arguments) {
        if (!exec.line.empty()) {
            exec.line += ' ';
        }
        if (argument == "%1" || argument == "%L" || argument == "%l") {
            exec.line += "%f";
            continue;
        }
        const std::optional<std::string> quoted = quoteExecArgument(argument);
        if (!quoted) {
            return {{}, "an argument of the command " + std::string(unstorable(argument))};
        }
        exec.line += *quoted;
    }
    return exec;
}

} // namespace vellumo

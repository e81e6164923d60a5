#include "DesktopEntryReading.h"

namespace vellumo::test {

std::optional<std::string> desktopEntryValue(std::string_view entry, std::string_view key) {
    bool inGroup = false;
    while (!entry.empty()) {
        const std::size_t newline = entry.find('\n');
        const std::string_view line = entry.substr(0, newline);
        entry = newline == std::string_view::npos ? std::string_view() : entry.substr(newline + 1);
        if (line.starts_with('[')) {
            inGroup = line == "[Desktop Entry]";
        } else if (inGroup && line.starts_with(key) && line.substr(key.size()).starts_with('=')) {
            return std::string(line.substr(key.size() + 1));
        }
    }
    return std::nullopt;
}

namespace {

std::string undoStringEscapes(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            result += ' ';
            break;
        case 'n':
            result += '\n';
            break;
        case 't':
            result += '\t';
            break;
        case 'r':
            result += '\r';
            break;
        case '\\':
            result += '\\';
            break;
        default:
            result += '\\';
            result += value[i];
        }
    }
    return result;
}

// A field code may only stand alone as an unquoted argument; anywhere else a percent sign must
// be doubled.
std::optional<std::string> undoFieldEscapes(std::string_view argument, bool quoted) {
    constexpr std::string_view kFieldCodes = "fFuUick";
    if (!quoted && argument.size() == 2 && argument[0] == '%' &&
        kFieldCodes.find(argument[1]) != std::string_view::npos) {
        return std::string(argument);
    }
    std::string result;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] == '%' && (i + 1 == argument.size() || argument[++i] != '%')) {
            return std::nullopt;
        }
        result += argument[i];
    }
    return result;
}

} // namespace

std::optional<std::vector<std::string>> execArguments(std::string_view exec) {
    const std::string line = undoStringEscapes(exec);
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        const bool quoted = line[i] == '"';
        if (quoted) {
            for (++i;; ++i) {
                if (i == line.size()) {
                    return std::nullopt;
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                if (line[i] == '\\') {
                    if (i + 1 == line.size()) {
                        return std::nullopt;
                    }
                    const char next = line[i + 1];
                    if (next != '"' && next != '`' && next != '$' && next != '\\') {
                        return std::nullopt;
                    }
                    ++i;
                }
                argument += line[i];
            }
            if (i < line.size() && line[i] != ' ') {
                return std::nullopt;
            }
        } else {
            // Unquoted arguments may not hold the characters that need quoting.
            constexpr std::string_view kReserved = "\t\n\"'\\><~|&;$*?#()`";
            for (; i < line.size() && line[i] != ' '; ++i) {
                if (kReserved.find(line[i]) != std::string_view::npos) {
                    return std::nullopt;
                }
                argument += line[i];
            }
        }
        const std::optional<std::string> unescaped = undoFieldEscapes(argument, quoted);
        if (!unescaped) {
            return std::nullopt;
        }
        arguments.push_back(*unescaped);
    }
    return arguments;
}

} // namespace vellumo::test

#include "core/desktop/MimeAppsList.h"

#include <optional>
#include <vector>

namespace vellumo {

namespace {

constexpr std::string_view kGroup = "[Default Applications]";

struct Line {
    std::string_view text;   // without its line end
    std::string_view ending; // "\n", "\r\n", "\r", or "" for a last line without one
};

// The line end the file is written with: that of its first line feed, with or without a carriage
// return before it, or a carriage return alone in a file that has no line feed at all.
std::string_view lineEndOf(std::string_view text) {
    if (const std::size_t feed = text.find('\n'); feed != std::string_view::npos) {
        return feed > 0 && text[feed - 1] == '\r' ? "\r\n" : "\n";
    }
    return text.find('\r') != std::string_view::npos ? "\r" : "\n";
}

// Lines as the file's own line end makes them. In a file of line feeds a carriage return
// elsewhere stays in the line's text, as the desktop's key-file reader leaves it there too.
std::vector<Line> splitLines(std::string_view text, std::string_view lineEnd) {
    const char lineBreak = lineEnd == "\r" ? '\r' : '\n';
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t at = text.find(lineBreak);
        if (at == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        std::string_view line = text.substr(0, at);
        std::string_view ending = text.substr(at, 1);
        if (lineBreak == '\n' && line.ends_with('\r')) {
            line.remove_suffix(1);
            ending = text.substr(at - 1, 2);
        }
        lines.push_back({line, ending});
        text.remove_prefix(at + 1);
    }
    return lines;
}

// What a line says, without the blanks around it. A carriage return at its end goes too: it is
// what is left of a CR LF line end whose line feed is missing at the end of the file.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool isGroupHeader(std::string_view line) {
    return trimmed(line).starts_with('[');
}

bool namesKey(std::string_view line, std::string_view key) {
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos && trimmed(line.substr(0, equals)) == key;
}

// The line end a line keeps, or, for a last line without one that something now follows, the
// file's line end; a carriage return already there needs only its line feed.
std::string_view endingBeforeMore(const Line& line, std::string_view lineEnd) {
    if (!line.ending.empty()) {
        return line.ending;
    }
    return line.text.ends_with('\r') ? "\n" : lineEnd;
}

// The value of a key line, without the blanks around it; nullopt for a line that is no key.
std::optional<std::string_view> valueOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || trimmed(line.substr(0, equals)).empty() ||
        trimmed(line).starts_with('#')) {
        return std::nullopt;
    }
    return trimmed(line.substr(equals + 1));
}

// A value that names the desktop entry alone, as a list of one or as a plain value.
bool namesOnly(std::string_view value, std::string_view desktopId) {
    if (value.ends_with(';')) {
        value.remove_suffix(1);
    }
    return value == desktopId;
}

} // namespace

std::string withDefaultApplication(std::string_view text, std::string_view mimeType,
                                   std::string_view desktopId) {
    const std::string_view lineEnd = lineEndOf(text);
    const std::vector<Line> lines = splitLines(text, lineEnd);
    std::string entry = std::string(mimeType) + "=" + std::string(desktopId);

    std::optional<std::size_t> groupStart;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trimmed(lines[i].text) == kGroup) {
            groupStart = i;
            break;
        }
    }

    std::string result;
    result.reserve(text.size() + entry.size() + kGroup.size() + 8);
    const auto appendLine = [&result](std::string_view line, std::string_view ending) {
        result += line;
        result += ending;
    };

    if (!groupStart) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            appendLine(lines[i].text, last ? endingBeforeMore(lines[i], lineEnd) : lines[i].ending);
        }
        if (!result.empty()) {
            result += lineEnd;
        }
        appendLine(kGroup, lineEnd);
        appendLine(entry, lineEnd);
        return result;
    }

    std::size_t groupEnd = *groupStart + 1;
    while (groupEnd < lines.size() && !isGroupHeader(lines[groupEnd].text)) {
        ++groupEnd;
    }
    bool replaced = false;
    for (std::size_t i = *groupStart + 1; i < groupEnd; ++i) {
        if (namesKey(lines[i].text, mimeType)) {
            replaced = true;
        }
    }
    // A new line goes after the group's last non-blank line, before any blank lines that
    // separate it from the next group.
    std::size_t insertAfter = *groupStart;
    for (std::size_t i = *groupStart + 1; i < groupEnd; ++i) {
        if (!trimmed(lines[i].text).empty()) {
            insertAfter = i;
        }
    }

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const bool inGroup = i > *groupStart && i < groupEnd;
        if (inGroup && namesKey(line.text, mimeType)) {
            appendLine(entry, line.ending.empty() ? lineEnd : line.ending);
        } else if (i == insertAfter && !replaced) {
            appendLine(line.text, endingBeforeMore(line, lineEnd));
            appendLine(entry, lineEnd);
        } else {
            appendLine(line.text, line.ending);
        }
    }
    return result;
}

std::string withoutDefaultApplication(std::string_view text, std::string_view desktopId) {
    const std::vector<Line> lines = splitLines(text, lineEndOf(text));
    std::vector<bool> dropped(lines.size(), false);
    for (std::size_t start = 0; start < lines.size(); ++start) {
        if (trimmed(lines[start].text) != kGroup) {
            continue;
        }
        std::size_t end = start + 1;
        while (end < lines.size() && !isGroupHeader(lines[end].text)) {
            ++end;
        }
        bool removedAny = false;
        bool othersLeft = false;
        for (std::size_t i = start + 1; i < end; ++i) {
            const std::optional<std::string_view> value = valueOf(lines[i].text);
            if (value && namesOnly(*value, desktopId)) {
                dropped[i] = true;
                removedAny = true;
            } else if (!trimmed(lines[i].text).empty()) {
                othersLeft = true;
            }
        }
        // A group that held only this program's defaults was most likely made for them, and
        // when it ends the file, so was the blank line that set it off from the one before.
        if (removedAny && !othersLeft) {
            for (std::size_t i = start; i < end; ++i) {
                dropped[i] = true;
            }
            if (end == lines.size() && start > 0 && trimmed(lines[start - 1].text).empty() &&
                !dropped[start - 1]) {
                dropped[start - 1] = true;
            }
        }
        start = end - 1;
    }

    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!dropped[i]) {
            result += lines[i].text;
            result += lines[i].ending;
        }
    }
    return result;
}

} // namespace vellumo

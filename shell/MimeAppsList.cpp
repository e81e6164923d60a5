/*
 * Sets one MIME type's default application in the text of a default-applications list and returns
 * the new text. Every other line keeps its place and its line end. The text is split into lines
 * that are views into the input, and the first header that reads [Default Applications] after
 * trimming is searched. The entry either replaces each line in that group that names the type, or
 * is added after the group's last non-blank line. If there is no such group, one is appended at
 * the end.
 */
#include "shell/MimeAppsList.h"

#include <optional>
#include <vector>

namespace vellumo {

namespace {

constexpr std::string_view kGroup = "[Default Applications]";

struct Line {
    std::string_view text;   // without its line end
    std::string_view ending; // "\n", "\r\n" or "" for a last line without one
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        // A final '\n' yields no empty last line. For example, "a\r\nb" splits into ("a", "\r\n")
        // and ("b", "").
        std::string_view line = text.substr(0, newline);
        std::string_view ending;
        if (newline == std::string_view::npos) {
            text = {};
        } else {
            ending = text.substr(newline, 1);
            text.remove_prefix(newline + 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
                ending = "\r\n";
            }
        }
        lines.push_back({line, ending});
    }
    return lines;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isGroupHeader(std::string_view line) {
    // Any line that starts with '[' after blanks ends the group, whatever else it contains.
    return trimmed(line).starts_with('[');
}

bool namesKey(std::string_view line, std::string_view key) {
    const std::size_t equals = line.find('=');
    // The key is compared exactly, case included, ignoring blanks and tabs around it, so "
    // text/plain =x" names text/plain.
    return equals != std::string_view::npos && trimmed(line.substr(0, equals)) == key;
}

} // namespace

std::string withDefaultApplication(std::string_view text, std::string_view mimeType,
                                   std::string_view desktopId) {
    const std::vector<Line> lines = splitLines(text);
    std::string entry = std::string(mimeType) + "=" + std::string(desktopId);
    // New lines follow the file's own line ends.
    const std::string_view newline =
        !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";

    std::optional<std::size_t> groupStart;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trimmed(lines[i].text) == kGroup) {
            groupStart = i;
            break;
        }
    }

    std::string result;
    result.reserve(text.size() + entry.size() + kGroup.size() + 4);
    const auto appendLine = [&result](std::string_view line, std::string_view ending) {
        result += line;
        result += ending;
    };

    if (!groupStart) {
        for (const Line& line : lines) {
            appendLine(line.text, line.ending);
        }
        // For the text "x", this yields "x\n\n[Default Applications]\n" followed by the entry. An
        // empty text gets just the header and the entry.
        if (!result.empty() && result.back() != '\n') {
            result += newline;
        }
        if (!result.empty()) {
            result += newline;
        }
        appendLine(kGroup, newline);
        appendLine(entry, newline);
        return result;
    }

    std::size_t groupEnd = *groupStart + 1;
    while (groupEnd < lines.size() && !isGroupHeader(lines[groupEnd].text)) {
        ++groupEnd;
    }
    bool replaced = false;
    // Every matching line in the group is rewritten below, so duplicates all become the new entry.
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
            appendLine(entry, line.ending.empty() ? newline : line.ending);
        } else if (i == insertAfter && !replaced) {
            // A last line without a line end gets one here, so the entry never runs onto it.
            appendLine(line.text, line.ending.empty() ? newline : line.ending);
            appendLine(entry, newline);
        } else {
            appendLine(line.text, line.ending);
        }
    }
    return result;
}

} // namespace vellumo

#include "core/desktop/CommandLineQuoting.h"

namespace vellumo {

std::string quoteCommandLineArgument(std::string_view argument) {
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only in front of a quote: there they are doubled, and
        // one more escapes the quote itself.
        const std::size_t count = c == '"' ? backslashes * 2 + 1 : backslashes;
        result.append(count, '\\');
        result += c;
        backslashes = 0;
    }
    // The closing quote follows: trailing backslashes must not escape it.
    result.append(backslashes * 2, '\\');
    result += '"';
    return result;
}

std::vector<std::string> splitCommandLine(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool inQuotes = false;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        const char c = commandLine[i];
        if (!inQuotes && (c == ' ' || c == '\t')) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            std::size_t run = 0;
            while (i < commandLine.size() && commandLine[i] == '\\') {
                ++run;
                ++i;
            }
            if (i < commandLine.size() && commandLine[i] == '"') {
                current.append(run / 2, '\\');
                if (run % 2 == 1) {
                    current += '"';
                    ++i;
                }
                // An even run leaves the quote to toggle quoting below.
            } else {
                current.append(run, '\\');
            }
            continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            current += c;
        }
        ++i;
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

} // namespace vellumo

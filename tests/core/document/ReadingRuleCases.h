#pragma once

// Texts and the lines the reading rule makes of them, shared by every reader of the rule.

#include <string>
#include <vector>

namespace vellumo::testing_cases {

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

inline std::string highBytes() {
    std::string bytes;
    for (int b = 128; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

// Every byte except NUL, LF and CR, which the reading rule gives a meaning of their own.
inline std::string plainBytes() {
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\n' && b != '\r') {
            bytes.push_back(static_cast<char>(b));
        }
    }
    return bytes;
}

inline std::vector<LineCase> readingRuleCases() {
    using namespace std::string_literals;
    return {
        {"MixedBreaks", "A\r\nB\nC\rD", {"A", "B", "C", "D"}},
        {"LfCrIsTwoBreaks", "A\n\rB", {"A", "", "B"}},
        {"TextEndsAtNul", "A\0B\r\nC"s, {"A"}},
        {"FinalCrLfAddsNoLine", "A\r\nB\r\n", {"A", "B"}},
        {"FinalCrAddsNoLine", "A\r", {"A"}},
        {"FinalLfAddsNoLine", "A\n", {"A"}},
        {"LastLineWithoutBreak", "A\nB", {"A", "B"}},
        {"EmptyText", "", {}},
        {"LeadingNul", "\0A\r\n"s, {}},
        {"NulRightAfterBreak", "A\n\0B"s, {"A"}},
        {"NulBetweenCrAndLf", "A\r\0\nB"s, {"A"}},
        {"OnlyABreak", "\n", {""}},
        {"EmptyLines", "\r\n\r\n\n\r\r", {"", "", "", "", ""}},
        {"LeadingBreaks", "\n\nA", {"", "", "A"}},
        {"CrCrLf", "A\r\r\nB", {"A", "", "B"}},
        {"HighBytesUnchanged", highBytes() + "\r\n" + highBytes(), {highBytes(), highBytes()}},
        {"EveryOtherByteUnchanged", plainBytes(), {plainBytes()}},
    };
}

} // namespace vellumo::testing_cases

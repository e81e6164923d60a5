#include "core/window/Mnemonics.h"

#include <algorithm>
#include <optional>

namespace vellumo {

namespace {

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char folded(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where the "&" that marks the mnemonic stands, if any.
std::optional<std::size_t> markPosition(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            ++i; // a literal ampersand
            continue;
        }
        return i;
    }
    return std::nullopt;
}

// The index of the character to mark: first a word start, then any letter or digit.
std::optional<std::size_t> choose(std::string_view caption, const std::vector<char>& used) {
    const auto free = [&](char c) {
        return isAsciiAlnum(c) && std::find(used.begin(), used.end(), folded(c)) == used.end();
    };
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const bool wordStart = i == 0 || !isAsciiAlnum(caption[i - 1]);
        if (wordStart && free(caption[i])) {
            return i;
        }
    }
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (free(caption[i])) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

char markedMnemonic(std::string_view caption) {
    const auto mark = markPosition(caption);
    return mark ? folded(caption[*mark + 1]) : '\0';
}

std::vector<std::string> withMnemonics(std::span<const std::string> captions) {
    std::vector<std::string> result(captions.begin(), captions.end());
    std::vector<char> used;
    for (const auto& caption : captions) {
        if (const char c = markedMnemonic(caption)) {
            used.push_back(c);
        }
    }
    for (auto& caption : result) {
        if (markPosition(caption)) {
            continue;
        }
        if (const auto at = choose(caption, used)) {
            used.push_back(folded(caption[*at]));
            caption.insert(*at, 1, '&');
        }
    }
    return result;
}

} // namespace vellumo

#include "core/ansi/AnsiFileKind.h"

#include <algorithm>
#include <array>

namespace vellumo {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view lowerEnd) {
    return text.size() >= lowerEnd.size() &&
           std::equal(lowerEnd.begin(), lowerEnd.end(), text.end() - lowerEnd.size(),
                      [](char want, char got) { return asciiLower(got) == want; });
}

} // namespace

bool hasAnsiFileName(std::string_view fileName) noexcept {
    constexpr std::array<std::string_view, 3> kEndings = {".ans", ".ice", ".ansi"};
    return std::any_of(kEndings.begin(), kEndings.end(), [&](std::string_view ending) {
        return endsWithIgnoringCase(fileName, ending);
    });
}

bool isAnsiFile(std::string_view fileName, unsigned sauceDataType,
                unsigned sauceFileType) noexcept {
    return hasAnsiFileName(fileName) ||
           (sauceDataType == kSauceCharacterDataType && sauceFileType == kSauceAnsiFileType);
}

} // namespace vellumo

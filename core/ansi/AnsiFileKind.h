#pragma once

#include <string_view>

namespace vellumo {

// What a SAUCE record says ANSi art is: data type 1 (character) and, within it, file type 1.
inline constexpr unsigned kSauceCharacterDataType = 1;
inline constexpr unsigned kSauceAnsiFileType = 1;

// A name ending in ".ans", ".ice" or ".ansi", in any case.
bool hasAnsiFileName(std::string_view fileName) noexcept;

// A file is ANSI art when its name says so or its SAUCE record does (give 0, 0 when it has
// none). Any other file is text, whatever bytes it holds.
bool isAnsiFile(std::string_view fileName, unsigned sauceDataType, unsigned sauceFileType) noexcept;

} // namespace vellumo

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellumo {

using CharsetCode = std::uint8_t;

inline constexpr CharsetCode kOemCharset = 255;

// One entry of the Charset menu: a Windows font charset and the code page it selects.
struct Charset {
    std::string_view caption;         // menu text, e.g. "OEM (DOS)"
    std::string_view component;       // menu entry's object name, e.g. "mnuOEM"
    std::string_view commandLineName; // what the command lines call it, e.g. "oem"
    CharsetCode code;                 // Windows font charset number, e.g. 255
    int codePage;                     // e.g. 437
};

// The sixteen entries in menu order ("OEM (DOS)" first).
std::span<const Charset> charsets() noexcept;

// The entry with this code, or nullptr when no entry has it.
const Charset* findCharset(CharsetCode code) noexcept;

// Resolves a user's charset choice on a command line: a charset code ("204"), a code page
// ("cp1251", "1251"), or a command-line name or caption ("oem", "OEM (DOS)", "russian"), where
// case and everything but letters and digits are ignored ("Shift-JIS", "east europe").
// Only the sixteen entries' codes and code pages are accepted; anything else gives nullopt.
std::optional<CharsetCode> parseCharsetName(std::string_view name);

} // namespace vellumo

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vellumo {

// What a PC's text screen shows for each of the 256 bytes when its font is made for a code
// page: every byte is a picture in one cell, so no byte stands for a control. The code page
// gives the characters; bytes 0x01-0x1F and 0x7F show the pictures of the IBM PC's character
// ROM (a smiley, card suits, arrows, a house), which the DOS code pages' screen fonts kept in
// those places, and 0x00 is blank. A byte the code page leaves unassigned, or gives a C1 control
// (0x80-0x9F of ISO 8859-1), is U+FFFD: the font has no picture that Unicode names for it.
class ScreenCharacters {
public:
    // The characters of a screen code page's screen (see screenCodePages()), or nullopt for
    // another code page or one this program has no table for (ICU, when the program was built,
    // had no converter for it).
    static std::optional<ScreenCharacters> of(int codePage);

    int codePage() const noexcept { return codePage_; }
    char32_t operator[](unsigned char byte) const noexcept { return characters_[byte]; }
    // The characters of a run of bytes, one for each.
    std::u32string decode(std::string_view bytes) const;

private:
    explicit ScreenCharacters(int codePage) : codePage_(codePage) {}

    int codePage_;
    std::array<char32_t, 256> characters_{};
};

} // namespace vellumo

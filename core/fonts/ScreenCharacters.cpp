#include "core/fonts/ScreenCharacters.h"

#include "core/charsets/CodePage.h"
#include "core/charsets/DosGlyphs.h"
#include "core/charsets/SingleByteTable.h"

#include <algorithm>
#include <span>

namespace vellumo {

namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

std::optional<ScreenCharacters> ScreenCharacters::of(int codePage) {
    const std::span<const int> screens = screenCodePages();
    const SingleByteTable* table = findSingleByteTable(codePage);
    if (std::find(screens.begin(), screens.end(), codePage) == screens.end() || table == nullptr) {
        return std::nullopt;
    }
    ScreenCharacters screen(codePage);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        // Decided by the byte, not by what the code page makes of it: IBM's tables swap some
        // control codes round, while the screen keeps its pictures where the ROM had them.
        if (const char32_t glyph = dosGlyph(b)) {
            screen.characters_[byte] = glyph;
        } else if (b == 0x00) {
            screen.characters_[byte] = U' ';
        } else {
            const char32_t c = (*table)[byte].codePoint;
            screen.characters_[byte] = isControl(c) ? U'\uFFFD' : c;
        }
    }
    return screen;
}

std::u32string ScreenCharacters::decode(std::string_view bytes) const {
    std::u32string characters(bytes.size(), U' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        characters[i] = characters_[static_cast<unsigned char>(bytes[i])];
    }
    return characters;
}

} // namespace vellumo

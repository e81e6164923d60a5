#include "bitmap/ArtCharacters.h"

#include "core/charsets/LineDecoder.h"
#include "core/fonts/ScreenCharacters.h"

#include <optional>
#include <string_view>

namespace vellumo {

std::array<char32_t, 256> screenCharactersOf(int codePage) {
    std::optional<ScreenCharacters> screen = ScreenCharacters::of(codePage);
    if (!screen) {
        screen = ScreenCharacters::of(437);
    }
    std::array<char32_t, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
        characters[byte] = screen ? (*screen)[static_cast<unsigned char>(byte)] : U'\uFFFD';
    }
    return characters;
}

std::array<char32_t, 256> artCharactersIn(CharsetCode charset, int artCodePage) {
    if (charset == kOemCharset) {
        return screenCharactersOf(artCodePage);
    }
    const auto decoder = makeLineDecoder(charset);
    std::array<char32_t, 256> characters{};
    DecodedLine decoded;
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
        const char one = static_cast<char>(byte);
        decoder->decode(std::string_view(&one, 1), decoded);
        characters[byte] = decoded.text.size() == 1 ? decoded.text[0] : U'\uFFFD';
    }
    return characters;
}

} // namespace vellumo

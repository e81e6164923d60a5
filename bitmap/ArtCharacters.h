#pragma once

#include "core/charsets/Charset.h"

#include <array>

namespace vellumo {

// What a screen of a code page shows for each byte (see ScreenCharacters); code page 437's
// when there is no table for the code page.
std::array<char32_t, 256> screenCharactersOf(int codePage);

// The characters the bytes of art show in a charset: with the OEM charset, those of the art's
// own code page, as its screen showed them; with another, each byte as that charset decodes it
// alone (a byte that is no character alone, such as a lead byte, is U+FFFD and shows nothing).
std::array<char32_t, 256> artCharactersIn(CharsetCode charset, int artCodePage);

} // namespace vellumo

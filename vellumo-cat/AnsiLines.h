#pragma once

#include "core/ansi/AnsiLook.h"
#include "core/ansi/AnsiScreen.h"
#include "core/charsets/LineDecoder.h"
#include "core/fonts/ScreenCharacters.h"

#include <cstddef>
#include <string>

namespace vellumo {

// The SGR escape that sets a look on a terminal: 30-37 and 90-97 (40-47, 100-107) for the
// sixteen VGA colors, 38;5;n (48;5;n) for the other palette entries, 38;2;r;g;b (48;2;r;g;b)
// for RGB. It starts from 0, so that nothing of the look before lingers; blink is left out, as
// the art's blink is drawn steady, unless `blink` asks for SGR 5 on a cell that blinks.
std::string sgrOf(const AnsiLook& look, bool blink = false);

// Appends one row of a screen as a UTF-8 line, its bytes read through `decoder`, without the
// blanks at its end that show nothing but the default black. Each cell is one character: a NUL
// cell a blank, a control character shown as a visible one (see showControlsVisibly). With `color`,
// each change of look is an SGR escape and the line ends with a reset, so that the terminal's own
// colors come back before the line break, and a cell that blinks (iCE colors off) blinks.
// With `screen` given, each byte is the character a screen of the art's code page shows for
// it (see ScreenCharacters) instead of the decoder's.
void appendAnsiLine(const AnsiScreen& screen, std::size_t row, const LineDecoder& decoder,
                    bool color, std::string& out, const ScreenCharacters* shown = nullptr);

} // namespace vellumo

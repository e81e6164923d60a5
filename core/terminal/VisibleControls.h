#pragma once

#include <cstddef>
#include <string>

namespace vellumo {

// What a TAB in a text is to the terminal it goes to.
enum class TabUse {
    Layout, // it moves to the next tab stop, as the text is laid out
    Shown,  // it is a character of its own, in a cell of its own
};

// Makes the UTF-8 text from `from` to the end of `text` safe to hand to a terminal, where a
// control character would act instead of showing: set the window's title, write the clipboard,
// clear the screen, ring the bell, move the cursor. Each one is shown instead as one visible
// character, a cell wide, so that the columns after it stay where they were:
//   - a C0 control (U+0000-U+001F) as its control picture, U+2400 plus its code (ESC as ␛);
//   - DEL (U+007F) as ␡ (U+2421);
//   - a C1 control (U+0080-U+009F) as the replacement character U+FFFD: no picture stands for
//     one, and a code page decodes to one only a byte it leaves unassigned.
// The line and paragraph separators are shown too, U+2028 as ␤ (U+2424) and U+2029 as ¶
// (U+00B6): to the C library, and so to terminals and pagers, they are not printable, and what
// breaks lines on them would move the rest of the art. A TAB stays where `tabs` says it is
// layout. Everything else stays as it is: the marks that turn text right to left only change
// the order in which a terminal draws, if it follows them at all. `text` is well-formed UTF-8
// from `from` on.
void showControlsVisibly(std::string& text, std::size_t from, TabUse tabs);

} // namespace vellumo

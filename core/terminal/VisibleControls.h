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
// clear the screen, ring the bell, move the cursor. Each C0 control, DEL and C1 control is
// shown instead as one visible character, a cell wide like the character it stands for, so
// that columns stay where they were:
//   - a C0 control (U+0000-U+001F) as its control picture, U+2400 plus its code (ESC as ␛);
//   - DEL (U+007F) as ␡ (U+2421);
//   - a C1 control (U+0080-U+009F) as the replacement character U+FFFD: no picture stands for
//     one, and a code page decodes to one only a byte it leaves unassigned.
// A TAB stays where `tabs` says it is layout. Everything else stays as it is: the characters
// that turn text right to left and the line and paragraph separators (U+2028, U+2029) are
// characters to a terminal, not commands. `text` is well-formed UTF-8 from `from` on.
void showControlsVisibly(std::string& text, std::size_t from, TabUse tabs);

} // namespace vellumo

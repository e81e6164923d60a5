#pragma once

#include "core/charsets/Charset.h"

namespace vellumo {

// Whether text read in the charset can decode to a character that showControlsVisibly() shows,
// TABs kept as layout and NUL, which ends a text, aside. Only a charset that reads a byte a
// character can be told apart by its bytes: for one that does not, the answer is always yes.
// Code page 437 has none (its control bytes are the PC's glyphs), so that the text most often
// printed need not be looked through again.
bool textMayHoldControls(CharsetCode code);

} // namespace vellumo

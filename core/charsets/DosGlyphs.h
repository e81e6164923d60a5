#pragma once

namespace vellumo {

// The picture the IBM PC's character ROM drew for a control byte: 0x01-0x1F and 0x7F have
// glyphs of their own (a smiley, card suits, arrows, a house). Returns 0 for any other byte.
// 0x09 is included; decoders that keep TAB as a tab check for it before asking.
char32_t dosGlyph(unsigned char byte) noexcept;

} // namespace vellumo

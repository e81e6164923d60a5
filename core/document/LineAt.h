#pragma once

#include "core/document/LineBreaks.h"
#include "core/document/Utf16Units.h"

#include <cstddef>
#include <string_view>

namespace vellumo {

// What a text's line breaks are made of: bytes (CR, LF, CR LF), or 16-bit units of UTF-16 in
// one byte order (the same characters).
struct LineUnits {
    bool utf16 = false;
    bool bigEndian = false;

    std::size_t size() const noexcept { return utf16 ? 2 : 1; }
};

// One line: where its bytes end (its break left out) and where the next line starts.
struct LineSpan {
    std::size_t end;
    std::size_t next;
};

// The line that starts at `at` in text[0, stop): both `stop` when no break follows. `stop` is
// where the text ends, or any place past a break known to be there; the text's own end (a NUL)
// is not looked for.
inline LineSpan lineAt(std::string_view text, std::size_t at, std::size_t stop,
                       LineUnits units) noexcept {
    if (!units.utf16) {
        const char* const data = text.data();
        const char* const brk = findLineBreak(data + at, data + stop);
        if (brk == data + stop) {
            return {stop, stop};
        }
        const auto end = static_cast<std::size_t>(brk - data);
        const bool pair = *brk == '\r' && end + 1 < stop && brk[1] == '\n';
        return {end, end + (pair ? 2 : 1)};
    }
    for (; at + 1 < stop; at += 2) {
        const char16_t unit = utf16UnitAt(text, at, units.bigEndian);
        if (unit == u'\n') {
            return {at, at + 2};
        }
        if (unit == u'\r') {
            const bool pair = at + 3 < stop && utf16UnitAt(text, at + 2, units.bigEndian) == u'\n';
            return {at, at + (pair ? 4 : 2)};
        }
    }
    return {stop, stop};
}

} // namespace vellumo

#include "core/document/Utf16Transcoder.h"

#include "core/document/Utf16Units.h"

#include <unicode/utf8.h>

namespace vellumo {

void Utf16Transcoder::append(std::string_view piece, bool last, std::string& out) {
    std::string joined;
    if (!carry_.empty()) {
        joined = carry_ + std::string(piece);
        carry_.clear();
        piece = joined;
    }
    const std::size_t start = out.size();
    // Each unit gives at most three bytes (a pair of them four), an odd byte three.
    out.resize(start + piece.size() / 2 * 3 + 3);
    char* const base = out.data() + start;
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < piece.size()) {
        const std::size_t left = piece.size() - at;
        if (!last && (left == 1 || (left < 4 && U16_IS_LEAD(utf16UnitAt(piece, at, bigEndian_))))) {
            carry_.assign(piece.substr(at));
            break;
        }
        const Utf16Character character = utf16CharacterAt(piece, at, bigEndian_);
        U8_APPEND_UNSAFE(base, written, static_cast<UChar32>(character.codePoint));
        at += character.bytes;
    }
    out.resize(start + written);
}

} // namespace vellumo

#include "document/MultiByteDecoder.h"

#include "document/CellWidth.h"

#include <stdexcept>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

// The next code point; a lone surrogate, which no converter should give, becomes U+FFFD so that
// the output stays valid.
UChar32 nextCodePoint(std::u16string_view units, std::size_t& offset) {
    UChar32 c = 0;
    U16_NEXT(units.data(), offset, units.size(), c);
    return U_IS_SURROGATE(c) ? 0xFFFD : c;
}

} // namespace

MultiByteDecoder::MultiByteDecoder(const char* icuName) : converter_(openIcuDecoder(icuName)) {}

std::u16string_view MultiByteDecoder::toUtf16(std::string_view bytes) const {
    // A byte gives at most one UTF-16 unit plus, rarely, the second half of a pair; the loop
    // below still copes with more.
    const std::size_t wanted = bytes.size() * 2 + 16;
    if (scratch_.size() < wanted) {
        scratch_.resize(wanted);
        offsets_.resize(wanted);
    }
    UConverter* converter = converter_.get();
    ucnv_resetToUnicode(converter);
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    std::size_t filled = 0;
    for (;;) {
        UChar* target = scratch_.data() + filled;
        UChar* const targetEnd = scratch_.data() + scratch_.size();
        const auto consumed = static_cast<int32_t>(source - bytes.data());
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, targetEnd, &source, sourceEnd, offsets_.data() + filled,
                       true, &error);
        const auto produced = static_cast<std::size_t>(target - scratch_.data());
        // Offsets count from where this call started reading.
        for (std::size_t i = filled; i < produced; ++i) {
            offsets_[i] += consumed;
        }
        filled = produced;
        if (error == U_BUFFER_OVERFLOW_ERROR) {
            scratch_.resize(scratch_.size() * 2);
            offsets_.resize(scratch_.size());
            continue;
        }
        if (U_FAILURE(error)) {
            // The callback replaces every bad sequence, so only a broken converter gets here.
            ucnv_resetToUnicode(converter);
            throw std::runtime_error(std::string("ICU decoding failed: ") + u_errorName(error));
        }
        break;
    }
    return {scratch_.data(), filled};
}

void MultiByteDecoder::decode(std::string_view bytes, DecodedLine& out) const {
    const std::u16string_view units = toUtf16(bytes);
    out.clear();
    std::uint32_t cell = 0;
    std::size_t offset = 0;
    while (offset < units.size()) {
        const std::size_t first = offset;
        const UChar32 c = nextCodePoint(units, offset);
        out.text.push_back(static_cast<char32_t>(c));
        out.column.push_back(cell);
        if (c == U'\t') {
            cell = (cell / 8 + 1) * 8;
            continue;
        }
        const int32_t byteEnd =
            offset < units.size() ? offsets_[offset] : static_cast<int32_t>(bytes.size());
        const int32_t byteCount = byteEnd - offsets_[first];
        // A mark that ICU gives with its base character from one byte sequence takes no cell.
        cell += byteCount <= 0 ? 0 : byteCount >= 2 ? 2 : cellWidth(static_cast<char32_t>(c));
    }
    out.column.push_back(cell);
}

void MultiByteDecoder::appendUtf8(std::string_view bytes, std::string& out) const {
    const std::u16string_view units = toUtf16(bytes);
    const std::size_t start = out.size();
    // Three UTF-8 bytes per UTF-16 unit at most (a pair of units makes four).
    out.resize(start + units.size() * 3);
    char* const base = out.data() + start;
    std::size_t written = 0;
    std::size_t offset = 0;
    while (offset < units.size()) {
        const UChar32 c = nextCodePoint(units, offset);
        U8_APPEND_UNSAFE(base, written, c);
    }
    out.resize(start + written);
}

} // namespace vellumo

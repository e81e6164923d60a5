// The first byte picks a charset (or a code no entry has, or a form of Unicode); the rest is one
// line. Decoding must
// keep the cell columns in order, and appendUtf8 must give exactly the decoded characters as
// valid UTF-8, whole or in parts. Finding character starts and columns without decoding must
// agree with decoding, and a stretch must be the decoded line's characters from where it starts.
#include "FuzzCheck.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"
#include "core/view/LineColumns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace {

// The sixteen charsets, a code no entry has, then UTF-8, UTF-16LE and UTF-16BE.
constexpr std::size_t kDecoderCount = 20;
constexpr std::size_t kFirstUnicode = 17;

// Decoders are made once and kept, as the viewer does.
const vellumo::LineDecoder& decoderFor(std::size_t index) {
    const auto table = vellumo::charsets();
    static std::array<std::unique_ptr<vellumo::LineDecoder>, kDecoderCount> decoders;
    if (!decoders[index]) {
        constexpr vellumo::TextEncoding kForms[] = {vellumo::TextEncoding::Utf8,
                                                    vellumo::TextEncoding::Utf16Le,
                                                    vellumo::TextEncoding::Utf16Be};
        if (index >= kFirstUnicode) {
            decoders[index] =
                std::make_unique<vellumo::UnicodeDecoder>(kForms[index - kFirstUnicode]);
        } else {
            const vellumo::CharsetCode code = index < table.size() ? table[index].code : 44;
            decoders[index] = vellumo::makeLineDecoder(code);
        }
    }
    return *decoders[index];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t index = data[0] % kDecoderCount;
    const vellumo::LineDecoder& decoder = decoderFor(index);
    const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);

    static vellumo::DecodedLine decoded;
    decoder.decode(line, decoded);
    FUZZ_CHECK(decoded.column.size() == decoded.text.size() + 1);
    FUZZ_CHECK(decoded.column.front() == 0);
    FUZZ_CHECK(decoded.text.size() <= line.size());
    // A character takes at most two bytes in a code page, four in Unicode.
    FUZZ_CHECK(decoded.text.size() * (index >= kFirstUnicode ? 4 : 2) >= line.size());
    std::string expected;
    for (std::size_t i = 0; i < decoded.text.size(); ++i) {
        const auto c = static_cast<UChar32>(decoded.text[i]);
        FUZZ_CHECK(c >= 0 && c <= 0x10FFFF && !U_IS_SURROGATE(c));
        const std::uint64_t step = decoded.column[i + 1] - decoded.column[i];
        FUZZ_CHECK(decoded.column[i + 1] >= decoded.column[i]);
        FUZZ_CHECK(c == '\t' ? decoded.column[i + 1] % 8 == 0 && step >= 1 : step <= 2);
        char buffer[4];
        std::size_t length = 0;
        U8_APPEND_UNSAFE(buffer, length, c);
        expected.append(buffer, length);
    }

    std::string utf8 = "x";
    decoder.appendUtf8(line, utf8);
    FUZZ_CHECK(utf8.compare(1, std::string::npos, expected) == 0);

    // The same line in parts of a size the line's length picks.
    const std::size_t partSize = 1 + line.size() % 5;
    std::string inParts;
    for (std::size_t at = 0; at < line.size() || at == 0; at += partSize) {
        decoder.appendUtf8Part(line.substr(std::min(at, line.size()), partSize),
                               at + partSize < line.size(), inParts);
    }
    FUZZ_CHECK(inParts == expected);

    // Every character start from the line's start, one character at a time.
    vellumo::LinePlace place;
    for (std::size_t i = 0; i < decoded.text.size(); ++i) {
        if (i > 0 && decoded.byte[i] == decoded.byte[i - 1]) {
            continue; // one more code point from the same bytes
        }
        FUZZ_CHECK(place.byte == decoded.byte[i] && place.column == decoded.column[i]);
        place = decoder.advance(line, place, {place.byte + 1, vellumo::kNoLimit});
    }
    FUZZ_CHECK(place.byte == line.size() && place.column == decoded.column.back());

    // The stretch from a column the line picks: the decoded characters from the one covering
    // it, the same bytes decoded as UTF-16.
    vellumo::LineColumns columns(decoder, line);
    const std::uint64_t from = decoded.column.back() / 2;
    static vellumo::DecodedLine stretch;
    columns.decodeStretch(from, vellumo::kNoLimit, stretch);
    FUZZ_CHECK(stretch.column.size() == stretch.text.size() + 1);
    FUZZ_CHECK(stretch.byte.size() == stretch.text.size() + 1);
    FUZZ_CHECK(stretch.byte.back() == line.size());
    FUZZ_CHECK(stretch.column.back() == decoded.column.back());
    std::size_t first = 0;
    while (first < decoded.text.size() && decoded.column[first + 1] <= from) {
        ++first;
    }
    if (stretch.text.size() == decoded.text.size() - first) {
        FUZZ_CHECK(std::equal(stretch.text.begin(), stretch.text.end(),
                              decoded.text.begin() + static_cast<std::ptrdiff_t>(first)));
    } else {
        // Marks were left out: never more than a cell keeps.
        FUZZ_CHECK(stretch.text.size() < decoded.text.size() - first);
    }
    std::u16string utf16;
    decoder.appendUtf16(line.substr(stretch.byte.front()), utf16);
    std::u16string expected16;
    for (std::size_t i = first; i < decoded.text.size(); ++i) {
        const auto c = static_cast<UChar32>(decoded.text[i]);
        if (c > 0xFFFF) {
            expected16.push_back(static_cast<char16_t>(U16_LEAD(c)));
            expected16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            expected16.push_back(static_cast<char16_t>(c));
        }
    }
    FUZZ_CHECK(utf16 == expected16);
    return 0;
}

#include "core/charsets/UnicodeDecoder.h"

#include "core/charsets/CellWidth.h"
#include "core/charsets/TabStops.h"
#include "core/document/Utf16Units.h"

#include <algorithm>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Cells of a character at `column`: ASCII other than TAB takes one without asking ICU.
std::uint64_t cellsOf(char32_t c, std::uint64_t column) noexcept {
    if (c == U'\t') {
        return tabStopAfter(column) - column;
    }
    return c < 0x80 ? 1 : cellWidth(c);
}

} // namespace

UnicodeDecoder::UnicodeDecoder(TextEncoding form)
    : form_(form == TextEncoding::CodePage ? TextEncoding::Utf8 : form) {}

UnicodeDecoder::Character UnicodeDecoder::characterAt(std::string_view line,
                                                      std::size_t at) const noexcept {
    if (form_ == TextEncoding::Utf8) {
        const auto first = static_cast<unsigned char>(line[at]);
        if (first < 0x80) {
            return {first, 1};
        }
        // Lines longer than 2 GiB are read a character at a time all the same: no character
        // takes more than four bytes.
        const auto room = static_cast<int32_t>(std::min<std::size_t>(line.size() - at, 4));
        int32_t length = 0;
        UChar32 c = 0;
        U8_NEXT(line.data() + at, length, room, c);
        return {c < 0 ? U'\uFFFD' : static_cast<char32_t>(c), static_cast<std::size_t>(length)};
    }
    const Utf16Character character = utf16CharacterAt(line, at, form_ == TextEncoding::Utf16Be);
    return {character.codePoint, character.bytes};
}

void UnicodeDecoder::decode(std::string_view bytes, DecodedLine& out) const {
    out.clear();
    std::uint64_t cell = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Character character = characterAt(bytes, at);
        out.text.push_back(character.codePoint);
        out.column.push_back(cell);
        out.byte.push_back(at);
        cell += cellsOf(character.codePoint, cell);
        at += character.bytes;
    }
    out.column.push_back(cell);
    out.byte.push_back(at);
}

LinePlace UnicodeDecoder::advance(std::string_view line, LinePlace from, LinePlace limit) const {
    std::uint64_t at = from.byte;
    std::uint64_t cell = from.column;
    const std::uint64_t end = std::min<std::uint64_t>(line.size(), limit.byte);
    while (at < end) {
        const Character character = characterAt(line, static_cast<std::size_t>(at));
        const std::uint64_t next = cell + cellsOf(character.codePoint, cell);
        if (next > limit.column) {
            break;
        }
        cell = next;
        at += character.bytes;
    }
    return {at, cell};
}

void UnicodeDecoder::decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                                   DecodedLine& out) const {
    out.clear();
    std::uint64_t cell = from.column;
    std::uint64_t at = from.byte;
    std::size_t marks = 0;
    while (at < line.size()) {
        const Character character = characterAt(line, static_cast<std::size_t>(at));
        const std::uint64_t width = cellsOf(character.codePoint, cell);
        if (width > 0) {
            if (cell >= toColumn) {
                break;
            }
            marks = 0;
        } else if (++marks > kMostMarksPerCell) {
            at += character.bytes;
            continue;
        }
        out.text.push_back(character.codePoint);
        out.column.push_back(cell);
        out.byte.push_back(at);
        cell += width;
        at += character.bytes;
    }
    out.column.push_back(cell);
    out.byte.push_back(at);
}

void UnicodeDecoder::appendUtf16(std::string_view bytes, std::u16string& out) const {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Character character = characterAt(bytes, at);
        const auto c = static_cast<UChar32>(character.codePoint);
        if (U_IS_BMP(c)) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            out.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        }
        at += character.bytes;
    }
}

void UnicodeDecoder::appendUtf8(std::string_view bytes, std::string& out) const {
    if (form_ == TextEncoding::Utf8) {
        carry_.clear();
        appendWellFormedUtf8(bytes, false, out);
        return;
    }
    Utf16Transcoder(form_ == TextEncoding::Utf16Be).append(bytes, true, out);
}

void UnicodeDecoder::appendUtf8Part(std::string_view part, bool lineGoesOn,
                                    std::string& out) const {
    if (form_ == TextEncoding::Utf8) {
        if (carry_.empty()) {
            appendWellFormedUtf8(part, lineGoesOn, out);
            return;
        }
        // Only the few bytes that finish the cut character are copied.
        std::string joined = std::move(carry_);
        carry_.clear();
        const std::size_t taken = std::min(part.size(), std::size_t{U8_MAX_LENGTH});
        joined.append(part.substr(0, taken));
        int32_t length = 0;
        UChar32 c = 0;
        U8_NEXT(joined.data(), length, static_cast<int32_t>(joined.size()), c);
        const auto used = static_cast<std::size_t>(length);
        if (c < 0 && used == joined.size() && lineGoesOn && taken == part.size()) {
            carry_ = std::move(joined);
            return;
        }
        out.append(c < 0 ? kReplacementUtf8 : std::string_view(joined).substr(0, used));
        const std::size_t fromPart = used - (joined.size() - taken);
        appendWellFormedUtf8(part.substr(fromPart), lineGoesOn, out);
        return;
    }
    if (!transcoder_) {
        transcoder_.emplace(form_ == TextEncoding::Utf16Be);
    }
    transcoder_->append(part, !lineGoesOn, out);
    if (!lineGoesOn) {
        transcoder_.reset();
    }
}

void UnicodeDecoder::appendWellFormedUtf8(std::string_view bytes, bool lineGoesOn,
                                          std::string& out) const {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Runs that are already well-formed go out as they are.
        std::size_t run = at;
        for (;;) {
            if (run == bytes.size()) {
                break;
            }
            const auto first = static_cast<unsigned char>(bytes[run]);
            if (first < 0x80) {
                ++run;
                continue;
            }
            const auto room = static_cast<int32_t>(std::min<std::size_t>(bytes.size() - run, 4));
            int32_t length = 0;
            UChar32 c = 0;
            U8_NEXT(bytes.data() + run, length, room, c);
            if (c < 0) {
                break;
            }
            run += static_cast<std::size_t>(length);
        }
        out.append(bytes.substr(at, run - at));
        at = run;
        if (at == bytes.size()) {
            break;
        }
        const auto room = static_cast<int32_t>(std::min<std::size_t>(bytes.size() - at, 4));
        int32_t length = 0;
        UChar32 c = 0;
        U8_NEXT(bytes.data() + at, length, room, c);
        if (lineGoesOn && at + static_cast<std::size_t>(length) == bytes.size() &&
            U8_IS_LEAD(static_cast<unsigned char>(bytes[at]))) {
            // Cut by the part's end: the next part finishes it.
            carry_.assign(bytes.substr(at));
            return;
        }
        out.append(kReplacementUtf8);
        at += static_cast<std::size_t>(length);
    }
}

} // namespace vellumo

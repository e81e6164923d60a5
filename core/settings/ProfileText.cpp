/*
 * Converts a settings file's bytes to the text the profile rules read, and back. decodeProfileText
 * looks for a UTF-16 byte-order mark, rebuilds the UTF-16 units in that byte order and turns them
 * into UTF-8, noting whether the result would convert back unchanged. encodeProfileText reverses
 * this and writes the mark first. Text without a UTF-16 mark passes through as bytes both ways.
 * Both directions convert in pieces, so no length passed to ICU exceeds its 32-bit range.
 */
#include "core/settings/ProfileText.h"

#include <cstddef>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <vector>

namespace vellumo {

namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

// ICU counts in 32-bit lengths: a file of any size is converted in pieces of this many code
// units, cut between characters.
constexpr std::size_t kPiece = std::size_t{1} << 20;

// Pairs bytes into units in the given order; for example 41 00 read little-endian gives 0x0041. An
// odd last byte is left out here and handled by the caller.
std::vector<UChar> unitsOf(std::string_view bytes, bool bigEndian) {
    std::vector<UChar> units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<UChar>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

// The units in UTF-8, a lone surrogate as U+FFFD. False when one was replaced.
bool appendUtf8(std::string& out, const UChar* units, std::size_t count) {
    bool exact = true;
    while (count > 0) {
        std::size_t length = count < kPiece ? count : kPiece;
        // A piece that would end on a lead surrogate gives that unit to the next piece, so the
        // pair is converted together rather than as two lone surrogates.
        if (length < count && U16_IS_LEAD(units[length - 1])) {
            --length;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t needed = 0;
        int32_t replaced = 0;
        // The first call only measures, with no buffer. The status is reset before the second
        // call, because measuring leaves an overflow error.
        u_strToUTF8WithSub(nullptr, 0, &needed, units, static_cast<int32_t>(length), 0xFFFD,
                           &replaced, &status);
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(needed));
        status = U_ZERO_ERROR;
        u_strToUTF8WithSub(out.data() + at, needed, &needed, units, static_cast<int32_t>(length),
                           0xFFFD, &replaced, &status);
        exact = exact && replaced == 0 && U_SUCCESS(status);
        units += length;
        count -= length;
    }
    return exact;
}

} // namespace

ProfileText decodeProfileText(std::string bytes) {
    ProfileText result;
    const bool little = bytes.starts_with(kLittleEndianMark);
    if (!little && !bytes.starts_with(kBigEndianMark)) {
        result.text = std::move(bytes);
        return result;
    }
    result.encoding = little ? ProfileEncoding::Utf16LittleEndian : ProfileEncoding::Utf16BigEndian;
    const std::string_view body = std::string_view(bytes).substr(2);
    {
        const std::vector<UChar> units = unitsOf(body, !little);
        bytes = std::string();
        result.convertsBack = appendUtf8(result.text, units.data(), units.size());
    }
    // An odd byte count leaves one byte that no unit holds. It reads as U+FFFD, and the text is
    // marked so it is not written back.
    if (body.size() % 2 != 0) {
        result.text.append("\xEF\xBF\xBD");
        result.convertsBack = false;
    }
    return result;
}

std::optional<std::string> encodeProfileText(std::string text, ProfileEncoding encoding) {
    if (encoding == ProfileEncoding::Bytes) {
        return text;
    }
    const bool bigEndian = encoding == ProfileEncoding::Utf16BigEndian;
    std::string bytes(bigEndian ? kBigEndianMark : kLittleEndianMark);
    std::vector<UChar> units;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = text.size() - at < kPiece ? text.size() - at : kPiece;
        // Cut before a character's first byte, never among its trailing ones.
        while (at + length < text.size() && length > 0 &&
               U8_IS_TRAIL(static_cast<unsigned char>(text[at + length]))) {
            --length;
        }
        // Length reaches zero only when a whole piece is trailing bytes with no character start,
        // which is not UTF-8.
        if (length == 0) {
            return std::nullopt;
        }
        UErrorCode status = U_ZERO_ERROR;
        int32_t needed = 0;
        u_strFromUTF8(nullptr, 0, &needed, text.data() + at, static_cast<int32_t>(length), &status);
        // The measuring call is expected to report buffer overflow. Any other failure, such as
        // bytes that are not UTF-8, gives nullopt.
        if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
            return std::nullopt;
        }
        units.resize(static_cast<std::size_t>(needed));
        status = U_ZERO_ERROR;
        u_strFromUTF8(units.data(), needed, &needed, text.data() + at, static_cast<int32_t>(length),
                      &status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        // For example, unit 0x00E9 becomes 00 E9 in big-endian order and E9 00 in little-endian
        // order.
        for (const UChar unit : units) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes.push_back(bigEndian ? high : low);
            bytes.push_back(bigEndian ? low : high);
        }
        at += length;
    }
    return bytes;
}

} // namespace vellumo

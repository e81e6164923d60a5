#include "core/document/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <unicode/utf8.h>

namespace vellumo {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The first byte at or after `at` that is not ASCII or is a NUL, eight bytes a step: most text
// is ASCII, and this is all that detection costs for it.
const char* skipAscii(const char* at, const char* end) noexcept {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    for (; end - at >= 16; at += 16) {
        std::uint64_t first = 0;
        std::uint64_t second = 0;
        std::memcpy(&first, at, 8);
        std::memcpy(&second, at + 8, 8);
        // A byte's high bit is set here when the byte is zero (it borrows) or above 0x7F.
        if ((((first - kOnes) | first | (second - kOnes) | second) & kHighBits) != 0) {
            break;
        }
    }
    while (at != end && *at != '\0' && static_cast<unsigned char>(*at) < 0x80) {
        ++at;
    }
    return at;
}

} // namespace

std::string_view textEncodingName(TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16Le:
        return "UTF-16LE";
    case TextEncoding::Utf16Be:
        return "UTF-16BE";
    case TextEncoding::CodePage:
        break;
    }
    return "code page";
}

std::size_t byteOrderMarkLength(std::string_view text, TextEncoding encoding) noexcept {
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    case TextEncoding::Utf16Le:
        return text.starts_with(kUtf16LeMark) ? kUtf16LeMark.size() : 0;
    case TextEncoding::Utf16Be:
        return text.starts_with(kUtf16BeMark) ? kUtf16BeMark.size() : 0;
    case TextEncoding::CodePage:
        break;
    }
    return 0;
}

bool TextEncodingDetector::feed(std::string_view piece) {
    if (head_.size() < kUtf8Mark.size()) {
        head_.append(piece.substr(0, kUtf8Mark.size() - head_.size()));
    }
    if (!markChecked_ && head_.size() >= kUtf16LeMark.size()) {
        markChecked_ = true;
        if (head_.starts_with(kUtf16LeMark) || head_.starts_with(kUtf16BeMark)) {
            utf16_.emplace(head_.starts_with(kUtf16BeMark));
        }
    }
    if (utf16_) {
        return feedUtf16(piece);
    }
    fed_ += piece.size();
    if (ended_ || !wellFormed_) {
        return head_.size() < kUtf8Mark.size();
    }
    if (!pending_.empty()) {
        // Complete the character the last piece cut, from as few bytes of this one as it needs.
        const std::size_t before = pending_.size();
        pending_.append(piece.substr(0, U8_MAX_LENGTH - before));
        const std::string joined = std::move(pending_);
        pending_.clear();
        int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT(joined.data(), i, static_cast<int32_t>(joined.size()), c);
        if (c < 0 && static_cast<std::size_t>(i) == joined.size() &&
            joined.size() < U8_MAX_LENGTH) {
            // Still cut: the whole piece was too short to finish it.
            pending_ = joined;
            return true;
        }
        if (c < 0) {
            wellFormed_ = false;
            return head_.size() < kUtf8Mark.size();
        }
        evidence_.take(c);
        piece.remove_prefix(static_cast<std::size_t>(i) - before);
    }
    check(piece);
    return !ended_ && wellFormed_;
}

bool TextEncodingDetector::feedUtf16(std::string_view piece) {
    // The mark itself, or what of it this piece holds, is no part of the text.
    const std::uint64_t markLeft = fed_ < kUtf16LeMark.size() ? kUtf16LeMark.size() - fed_ : 0;
    fed_ += piece.size();
    piece.remove_prefix(static_cast<std::size_t>(std::min<std::uint64_t>(markLeft, piece.size())));
    return utf16_->feed(piece);
}

void TextEncodingDetector::check(std::string_view bytes) {
    const char* const data = bytes.data();
    const char* const end = data + bytes.size();
    const char* at = data;
    for (;;) {
        const char* const asciiStart = at;
        at = skipAscii(at, end);
        if (at != asciiStart) {
            // Only the ends of a run of ASCII stand next to other characters.
            evidence_.take(static_cast<unsigned char>(*asciiStart));
            if (at - asciiStart > 1) {
                evidence_.take(static_cast<unsigned char>(at[-1]));
            }
        }
        if (at == end) {
            return;
        }
        if (*at == '\0') {
            ended_ = true;
            return;
        }
        // Pieces of a file are far smaller than 2 GiB, but a caller's text need not be.
        const auto room = static_cast<int32_t>(std::min<std::ptrdiff_t>(end - at, 1 << 30));
        int32_t i = 0;
        UChar32 c = 0;
        U8_NEXT(at, i, room, c);
        if (c < 0) {
            if (at + i == end) {
                // A character the piece's end cuts: the next piece tells.
                pending_.assign(at, end);
                return;
            }
            wellFormed_ = false;
            return;
        }
        evidence_.take(c);
        at += i;
    }
}

TextEncoding TextEncodingDetector::result(bool complete) const {
    if (utf16_) {
        if (!utf16_->plausible(complete)) {
            return TextEncoding::CodePage;
        }
        return head_.starts_with(kUtf16BeMark) ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
    }
    if (head_.starts_with(kUtf8Mark)) {
        return TextEncoding::Utf8;
    }
    const bool cutAtEnd = !pending_.empty() && complete;
    return wellFormed_ && !cutAtEnd && evidence_.convincing() ? TextEncoding::Utf8
                                                              : TextEncoding::CodePage;
}

TextEncoding detectTextEncoding(std::string_view text) {
    TextEncodingDetector detector;
    detector.feed(text);
    return detector.result();
}

} // namespace vellumo

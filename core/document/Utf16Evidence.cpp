#include "core/document/Utf16Evidence.h"

#include "core/document/UnicodeEvidence.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace vellumo {

bool Utf16Evidence::feed(std::string_view bytes) noexcept {
    for (const char byte : bytes) {
        if (done()) {
            return false;
        }
        ++seen_;
        const auto value = static_cast<unsigned char>(byte);
        if (oddByte_ < 0) {
            oddByte_ = value;
            continue;
        }
        const auto unit =
            static_cast<char16_t>(bigEndian_ ? (oddByte_ << 8) | value : (value << 8) | oddByte_);
        oddByte_ = -1;
        takeUnit(unit);
    }
    return !done();
}

void Utf16Evidence::takeUnit(char16_t unit) noexcept {
    if (lead_ != 0) {
        if (!U16_IS_TRAIL(unit)) {
            broken_ = true;
            return;
        }
        takeCharacter(U16_GET_SUPPLEMENTARY(lead_, unit));
        lead_ = 0;
        return;
    }
    if (unit == 0) {
        ended_ = true;
    } else if (U16_IS_LEAD(unit)) {
        lead_ = unit;
    } else if (U16_IS_TRAIL(unit)) {
        broken_ = true;
    } else {
        takeCharacter(unit);
    }
}

void Utf16Evidence::takeCharacter(std::int32_t c) noexcept {
    if (U_IS_UNICODE_NONCHAR(c)) {
        broken_ = true;
        return;
    }
    if (c == 0xFFFD) {
        // What a converter put for bytes it could not read: says nothing of the form.
        return;
    }
    ++characters_;
    if (c <= 0xFF) {
        ++firstRow_;
        return;
    }
    const std::int8_t type = u_charType(c);
    if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR) {
        ++unlikely_;
        return;
    }
    if ((c >= 0x2500 && c <= 0x25FF) || (c >= 0x2013 && c <= 0x201E) || c == 0x2026) {
        // Box drawing, blocks, shapes, dashes and quotes: a line of art or a sign-off.
        ++drawing_;
        return;
    }
    int family = letterFamily(c);
    if (family < 0) {
        return;
    }
    // Korean is written in Hangul, Chinese and Japanese in Han and Kana: DOS art makes a mixture
    // of Hangul syllables (its shades and boxes as high bytes) and Han (its letters).
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) ||
        (c >= 0x3130 && c <= 0x318F)) {
        family = kHangulFamily;
    }
    if (family_ < 0) {
        family_ = family;
    } else if (family_ != family) {
        oneScript_ = false;
    }
}

bool Utf16Evidence::plausible(bool complete) const noexcept {
    const bool cut = !complete || seen_ >= kSampleBytes;
    if (broken_ || (!cut && !ended_ && lead_ != 0)) {
        return false;
    }
    if (characters_ == 0) {
        return true;
    }
    if (unlikely_ * 16 > characters_) {
        return false;
    }
    if (firstRow_ * 64 >= characters_) {
        return true;
    }
    // Without a line break, blank or letter of ASCII: one script throughout, or nothing but box
    // drawing and the like; more than one character; units that come in pairs of bytes.
    const bool whole = cut || ended_ || oddByte_ < 0;
    const bool oneKind = family_ >= 0 ? oneScript_ : drawing_ == characters_;
    return oneKind && characters_ >= 2 && whole;
}

} // namespace vellumo

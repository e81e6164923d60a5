#include "core/document/UnicodeEvidence.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf.h>

namespace vellumo {

namespace {

// Letters of the rarer blocks that living languages write with: Azerbaijani ə, Vietnamese ơ ư,
// Romanian ș ț, pinyin tone marks.
bool isCommonRareLetter(UChar32 c) noexcept {
    return c == 0x018F || c == 0x0259 || c == 0x01A0 || c == 0x01A1 || c == 0x01AF || c == 0x01B0 ||
           (c >= 0x0218 && c <= 0x021B) || (c >= 0x01CD && c <= 0x01DC);
}

bool isEastAsian(UChar32 c) noexcept {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x3040 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFFDC) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

} // namespace

CharacterWitness witnessOf(UChar32 c) noexcept {
    if (c < 0x80) {
        return CharacterWitness::Neutral;
    }
    if (c <= 0x9F) {
        return CharacterWitness::Unlikely;
    }
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) {
        // © ° » ¿ and the like are also what ┬ before a shade, a corner or ⌐ decodes to.
        return CharacterWitness::Neutral;
    }
    if (isCommonRareLetter(c)) {
        return CharacterWitness::Letter;
    }
    if (c == 0x02BB || c == 0x02BC) {
        // Apostrophes written as letters, as in Ukrainian and Hawaiian.
        return CharacterWitness::Neutral;
    }
    // What ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ before a shade, a corner or an accented letter decode to.
    if (c >= 0x0180 && c < 0x0370) {
        return CharacterWitness::Unlikely;
    }
    // The same for ▄ ▌ ▐ ▀, and for ≡ ± ≥ ≤ ⌠ before three more bytes.
    if ((c >= 0x0700 && c < 0x0800) || c >= 0x40000 || U_IS_UNICODE_NONCHAR(c)) {
        return CharacterWitness::Unlikely;
    }
    switch (u_charType(c)) {
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_CONTROL_CHAR:
        return CharacterWitness::Unlikely;
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
        return CharacterWitness::Letter;
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_CONNECTOR_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_MATH_SYMBOL:
    case U_CURRENCY_SYMBOL:
    case U_MODIFIER_SYMBOL:
    case U_OTHER_SYMBOL:
        // Two bytes make the punctuation of Greek, Hebrew, Arabic...: from DOS art as easily.
        return c >= 0x0800 ? CharacterWitness::Convincing : CharacterWitness::Neutral;
    default:
        return CharacterWitness::Neutral;
    }
}

int letterFamily(UChar32 c) noexcept {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? USCRIPT_LATIN : -1;
    }
    if (!u_isalpha(c)) {
        return -1;
    }
    if (isEastAsian(c)) {
        return kEastAsianFamily;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) {
        return -1;
    }
    return script;
}

void UnicodeEvidence::weighNext(UChar32 c) noexcept {
    if (current_ >= 0x80) {
        weigh(before_, current_, c, tally_);
        ++weighed_;
    }
    before_ = current_;
    current_ = c;
}

void UnicodeEvidence::weigh(UChar32 before, UChar32 c, UChar32 after, Tally& tally) noexcept {
    switch (witnessOf(c)) {
    case CharacterWitness::Convincing:
        ++tally.forUnicode;
        break;
    case CharacterWitness::Unlikely:
        ++tally.against;
        break;
    case CharacterWitness::Letter: {
        const int family = letterFamily(c);
        const auto partner = [&](UChar32 other) {
            return other >= 0 && other != c && family >= 0 && letterFamily(other) == family;
        };
        if (partner(before) || partner(after)) {
            ++tally.forUnicode;
        }
        break;
    }
    case CharacterWitness::Neutral:
        break;
    }
}

UnicodeEvidence::Tally UnicodeEvidence::withLast() const noexcept {
    Tally tally = tally_;
    if (current_ >= 0x80 && weighed_ < kMostWeighed) {
        weigh(before_, current_, -1, tally);
    }
    return tally;
}

bool UnicodeEvidence::convincing() const noexcept {
    const Tally tally = withLast();
    // A stray unlikely character in a long text is a name or a symbol; a few in a short one are
    // DOS art that happens to be well-formed.
    return tally.forUnicode > 0 && tally.forUnicode >= 4 * tally.against;
}

} // namespace vellumo

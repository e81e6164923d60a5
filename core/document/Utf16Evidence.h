#pragma once

#include "core/document/UnicodeEvidence.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellumo {

// Judges whether the text after a UTF-16 byte-order mark is UTF-16 at all. DOS art may begin
// with FF FE or FE FF (a blank and ■) just as well, and its next bytes then pair into code units
// of CJK, Hangul, surrogates and private use. What no code page text can make (its text ends at
// its first zero byte) is units whose high byte is zero: ASCII and Latin-1, the line breaks,
// blanks, digits and punctuation that nearly all text has. So the text is UTF-16 when its
// surrogates pair, it has no noncharacters, hardly any unassigned or private-use code points,
// and either a good share of units below U+0100 or, without them, the letters of one script
// throughout (Chinese and Japanese count as one, Korean as another) or only box drawing, in
// whole units.
class Utf16Evidence {
public:
    explicit Utf16Evidence(bool bigEndian) noexcept : bigEndian_(bigEndian) {}

    // Takes the next bytes after the mark. Returns false once more can change nothing: the text
    // ended at a zero unit, broke the rules, or enough of it was seen.
    bool feed(std::string_view bytes) noexcept;

    // The verdict. With `complete` false the text was cut short of its end by the reader, and a
    // lead surrogate cut at the end counts as paired.
    bool plausible(bool complete = true) const noexcept;

    // How much of the text is enough to judge.
    static constexpr std::size_t kSampleBytes = std::size_t{64} << 10;

private:
    void takeUnit(char16_t unit) noexcept;
    void takeCharacter(std::int32_t c) noexcept;
    bool done() const noexcept { return ended_ || broken_ || seen_ >= kSampleBytes; }

    bool bigEndian_;
    int oddByte_ = -1;     // the first byte of a unit the last piece cut
    char16_t lead_ = 0;    // a lead surrogate waiting for its trail
    std::size_t seen_ = 0; // bytes taken
    bool ended_ = false;   // a zero unit ended the text
    bool broken_ = false;  // an unpaired surrogate or a noncharacter
    std::uint64_t characters_ = 0;
    std::uint64_t firstRow_ = 0; // U+0001..U+00FF
    std::uint64_t unlikely_ = 0; // unassigned and private use
    std::uint64_t drawing_ = 0;  // box drawing, blocks, shapes, dashes and quotes
    int family_ = -1;            // the letterFamily of the first letter beyond U+00FF
    bool oneScript_ = true;      // every letter beyond U+00FF is of that family

    static constexpr int kHangulFamily = kEastAsianFamily + 1;
};

} // namespace vellumo

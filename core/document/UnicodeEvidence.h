#pragma once

#include <cstdint>
#include <unicode/umachine.h>

namespace vellumo {

// What one decoded character says about whether a text is Unicode at all. Every pair of DOS
// box, shade or block bytes (C2..DF then 80..BF) is well-formed UTF-8, so a character that
// decodes cleanly proves little by itself: what matters is whether text would hold it.
enum class CharacterWitness : std::uint8_t {
    Neutral,    // ASCII, Latin-1 signs, spaces, marks: proves nothing either way
    Convincing, // punctuation and symbols that take three or four bytes
    Letter,     // a letter of a script in use: convincing only next to another letter of it
    Unlikely,   // what DOS bytes decode to by chance: C1 controls, IPA and the rarer Latin
                // letters, combining marks on their own, Syriac, Thaana, N'Ko, private use,
                // unassigned code points
};

CharacterWitness witnessOf(UChar32 c) noexcept;

// A key shared by the letters that write words together: ASCII and accented Latin letters,
// each other script its own, and Chinese, Japanese and Korean one between them. -1 for what is
// not a letter.
int letterFamily(UChar32 c) noexcept;

// The family letterFamily gives Chinese, Japanese and Korean.
inline constexpr int kEastAsianFamily = 1000;

// Weighs the characters of a text read as UTF-8, in order, up to the first 65536 beyond ASCII.
// A letter counts for Unicode only next to a different letter of its own family: "Müller",
// "привет", but not "╔░" (U+0270) or a lone "─░" (U+0130) between blanks.
class UnicodeEvidence {
public:
    // The next character. Of a run of ASCII only its first and last character matter, the
    // neighbours of what comes before and after it.
    void take(UChar32 c) noexcept {
        if (weighed_ < kMostWeighed) {
            weighNext(c);
        }
    }

    // Whether what was taken is convincing: some characters for Unicode, and few against it.
    bool convincing() const noexcept;

private:
    struct Tally {
        std::uint64_t forUnicode = 0;
        std::uint64_t against = 0;
    };
    void weighNext(UChar32 c) noexcept;
    // Adds what `c` says, between its neighbours (-1 for none).
    static void weigh(UChar32 before, UChar32 c, UChar32 after, Tally& tally) noexcept;
    Tally withLast() const noexcept;

    // Enough characters to judge by: the rest of a long text only costs time.
    static constexpr std::uint64_t kMostWeighed = std::uint64_t{1} << 16;

    UChar32 before_ = -1;
    std::uint64_t weighed_ = 0;
    UChar32 current_ = -1;
    Tally tally_;
};

} // namespace vellumo

#include "core/terminal/VisibleControls.h"

#include <bit>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumo {

namespace {

constexpr unsigned char kDelete = 0x7F;
// The lead byte of U+0080-U+00BF in UTF-8: the C1 controls are C2 80-C2 9F.
constexpr unsigned char kC1Lead = 0xC2;
// The first two bytes of U+2000-U+203F, among them the separators E2 80 A8 and E2 80 A9.
constexpr unsigned char kPunctuationLead = 0xE2;
constexpr unsigned char kPunctuationSecond = 0x80;

bool startsPunctuation(const char* p) noexcept {
    return static_cast<unsigned char>(p[0]) == kPunctuationLead &&
           static_cast<unsigned char>(p[1]) == kPunctuationSecond;
}

// The first byte in [at, end) that may begin a character shown here: a byte below 0x20, DEL,
// the lead byte that C1 controls share with the Latin-1 signs and letters, or the start of a
// general punctuation mark. Sixteen bytes a step where the processor allows, as a text is
// mostly anything but these.
std::size_t findCandidate(std::string_view text, std::size_t at) noexcept {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + at;
#if defined(__SSE2__)
    const __m128i highestC0 = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(static_cast<char>(kDelete));
    const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(kC1Lead));
    const __m128i punctuationLead = _mm_set1_epi8(static_cast<char>(kPunctuationLead));
    const __m128i punctuationSecond = _mm_set1_epi8(static_cast<char>(kPunctuationSecond));
    // The sixteen bytes at q, each with the byte after it.
    const auto hitsAt = [&](const char* q) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i nextBytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
        const __m128i c0 = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestC0), bytes);
        const __m128i punctuation = _mm_and_si128(_mm_cmpeq_epi8(bytes, punctuationLead),
                                                  _mm_cmpeq_epi8(nextBytes, punctuationSecond));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(c0, punctuation),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpeq_epi8(bytes, c1Lead)));
        return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    const auto found = [&](const char* q, unsigned mask) {
        return static_cast<std::size_t>(q - begin) +
               static_cast<std::size_t>(std::countr_zero(mask));
    };
    if (end - p > 16) {
        for (; end - p > 16; p += 16) {
            if (const unsigned mask = hitsAt(p)) {
                return found(p, mask);
            }
        }
        // The bytes left, in one step that goes back over some already seen (none of them a
        // hit): lines are short, and a byte at a time would cost more than the steps before.
        const char* const last = end - 17;
        if (const unsigned mask = hitsAt(last)) {
            return found(last, mask);
        }
        // Only the last byte is left, which starts no punctuation mark.
        p = end - 1;
    }
#endif
    for (; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 || byte == kDelete || byte == kC1Lead ||
            (end - p >= 2 && startsPunctuation(p))) {
            return static_cast<std::size_t>(p - begin);
        }
    }
    return text.size();
}

// How many bytes the character at `at` (a candidate found above) takes when it is to be shown,
// or 0 when it stays: a TAB that is layout, a Latin-1 sign or letter, a punctuation mark other
// than the two separators.
std::size_t shownLength(std::string_view text, std::size_t at, TabUse tabs) noexcept {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto after = [&](std::size_t n) {
        return at + n < text.size() ? static_cast<unsigned char>(text[at + n]) : 0;
    };
    if (byte == kC1Lead) {
        return after(1) < 0xA0 ? 2 : 0;
    }
    if (byte == kPunctuationLead) {
        return after(2) == 0xA8 || after(2) == 0xA9 ? 3 : 0;
    }
    return byte == '\t' && tabs == TabUse::Layout ? 0 : 1;
}

// The visible character for the one that `shown` holds, as UTF-8.
void appendVisible(std::string_view shown, std::string& out) {
    const auto byte = static_cast<unsigned char>(shown.front());
    if (byte < 0x20) {
        // U+2400 + code: E2 90 80-9F.
        out += {'\xE2', '\x90', static_cast<char>(0x80 + byte)};
    } else if (byte == kDelete) {
        out += "\u2421";
    } else if (byte == kC1Lead) {
        out += "\uFFFD";
    } else if (shown == "\u2028") {
        out += "\u2424";
    } else {
        out += "\u00B6";
    }
}

} // namespace

void showControlsVisibly(std::string& text, std::size_t from, TabUse tabs) {
    // Most texts hold none: find the first before copying anything.
    std::size_t at = findCandidate(text, from);
    while (at < text.size() && shownLength(text, at, tabs) == 0) {
        at = findCandidate(text, at + 1);
    }
    if (at == text.size()) {
        return;
    }
    const std::string rest = text.substr(at);
    text.resize(at);
    // A control of one byte becomes three.
    text.reserve(at + rest.size() + rest.size() / 8);
    std::size_t copied = 0;
    for (std::size_t next = 0; (next = findCandidate(rest, next)) < rest.size();) {
        const std::size_t length = shownLength(rest, next, tabs);
        if (length == 0) {
            ++next;
            continue;
        }
        text.append(rest, copied, next - copied);
        appendVisible(std::string_view(rest).substr(next, length), text);
        next += length;
        copied = next;
    }
    text.append(rest, copied);
}

} // namespace vellumo

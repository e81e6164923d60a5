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
// The C1 controls are C2 80-C2 9F in UTF-8; C2 A0-C2 BF are Latin-1 signs, which stay.
constexpr unsigned char kC1Lead = 0xC2;
// The separators are E2 80 A8 and E2 80 A9; the rest of E2 80 xx is punctuation, which stays.
constexpr unsigned char kSeparatorLead = 0xE2;
constexpr unsigned char kSeparatorSecond = 0x80;

unsigned char byteAt(std::string_view text, std::size_t at) noexcept {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// How many bytes the character at `at` takes when it is one to show, else 0.
std::size_t shownLength(std::string_view text, std::size_t at, TabUse tabs) noexcept {
    const unsigned char byte = byteAt(text, at);
    if (byte < 0x20) {
        return byte == '\t' && tabs == TabUse::Layout ? 0 : 1;
    }
    if (byte == kDelete) {
        return 1;
    }
    if (byte == kC1Lead) {
        return (byteAt(text, at + 1) & 0xE0) == 0x80 ? 2 : 0;
    }
    if (byte == kSeparatorLead && byteAt(text, at + 1) == kSeparatorSecond) {
        return (byteAt(text, at + 2) & 0xFE) == 0xA8 ? 3 : 0;
    }
    return 0;
}

// Where the first character to show starts in `text` from `at` on, or the text's size. Sixteen
// bytes a step where the processor allows, as a text is mostly anything but these.
std::size_t findShown(std::string_view text, std::size_t at, TabUse tabs) noexcept {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + at;
#if defined(__SSE2__)
    const __m128i highestC0 = _mm_set1_epi8(0x1F);
    // A byte no C0 control equals when TABs are layout.
    const __m128i keptTab = _mm_set1_epi8(tabs == TabUse::Layout ? '\t' : 0x7F);
    const __m128i del = _mm_set1_epi8(static_cast<char>(kDelete));
    const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(kC1Lead));
    const __m128i separatorLead = _mm_set1_epi8(static_cast<char>(kSeparatorLead));
    const __m128i separatorSecond = _mm_set1_epi8(static_cast<char>(kSeparatorSecond));
    const __m128i top3Bits = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i top7Bits = _mm_set1_epi8(static_cast<char>(0xFE));
    const __m128i continuation80 = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i separatorThird = _mm_set1_epi8(static_cast<char>(0xA8));
    // The starts among the sixteen bytes at q, each seen with the two bytes after it.
    const auto startsAt = [&](const char* q) {
        const auto load = [](const char* r) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
        };
        const __m128i first = load(q);
        const __m128i second = load(q + 1);
        const __m128i third = load(q + 2);
        const __m128i c0 = _mm_andnot_si128(_mm_cmpeq_epi8(first, keptTab),
                                            _mm_cmpeq_epi8(_mm_min_epu8(first, highestC0), first));
        const __m128i c1 =
            _mm_and_si128(_mm_cmpeq_epi8(first, c1Lead),
                          _mm_cmpeq_epi8(_mm_and_si128(second, top3Bits), continuation80));
        const __m128i separator =
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(first, separatorLead),
                                        _mm_cmpeq_epi8(second, separatorSecond)),
                          _mm_cmpeq_epi8(_mm_and_si128(third, top7Bits), separatorThird));
        const __m128i starts =
            _mm_or_si128(_mm_or_si128(c0, _mm_cmpeq_epi8(first, del)), _mm_or_si128(c1, separator));
        return static_cast<unsigned>(_mm_movemask_epi8(starts));
    };
    const auto found = [&](const char* q, unsigned mask) {
        return static_cast<std::size_t>(q - begin) +
               static_cast<std::size_t>(std::countr_zero(mask));
    };
    // Each step reads two bytes past its sixteen.
    if (end - p >= 18) {
        for (; end - p >= 18; p += 16) {
            if (const unsigned mask = startsAt(p)) {
                return found(p, mask);
            }
        }
        // The bytes left in one step that goes back over some already seen, none of them a
        // start: lines are short, and a byte at a time would cost more than the steps before.
        const char* const last = end - 18;
        if (const unsigned mask = startsAt(last)) {
            return found(last, mask);
        }
        p = end - 2;
    }
#endif
    for (; p != end; ++p) {
        const auto offset = static_cast<std::size_t>(p - begin);
        if (shownLength(text, offset, tabs) > 0) {
            return offset;
        }
    }
    return text.size();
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
    const std::size_t first = findShown(text, from, tabs);
    if (first == text.size()) {
        return;
    }
    const std::string rest = text.substr(first);
    text.resize(first);
    // A control of one byte becomes three.
    text.reserve(first + rest.size() + rest.size() / 8);
    std::size_t copied = 0;
    for (std::size_t next = 0; (next = findShown(rest, next, tabs)) < rest.size();) {
        const std::size_t length = shownLength(rest, next, tabs);
        text.append(rest, copied, next - copied);
        appendVisible(std::string_view(rest).substr(next, length), text);
        next += length;
        copied = next;
    }
    text.append(rest, copied);
}

} // namespace vellumo

#include "core/terminal/VisibleControls.h"

#include <bit>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumo {

namespace {

// The lead byte of U+0080-U+00BF in UTF-8: the C1 controls are 0xC2 0x80-0x9F.
constexpr unsigned char kC1Lead = 0xC2;
constexpr unsigned char kDelete = 0x7F;

// The first byte in [at, end) that may begin a control character: a byte below 0x20, DEL, or
// the lead byte that C1 controls share with the Latin-1 letters and signs. Sixteen bytes a step
// where the processor allows, as the text is mostly anything but these.
std::size_t findCandidate(std::string_view text, std::size_t at) noexcept {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin + at;
#if defined(__SSE2__)
    const __m128i highestC0 = _mm_set1_epi8(0x1F);
    const __m128i del = _mm_set1_epi8(static_cast<char>(kDelete));
    const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(kC1Lead));
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i c0 = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestC0), bytes);
        const __m128i hits = _mm_or_si128(
            c0, _mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpeq_epi8(bytes, c1Lead)));
        if (const int mask = _mm_movemask_epi8(hits)) {
            return static_cast<std::size_t>(p - begin) +
                   static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
    for (; p != end; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 || byte == kDelete || byte == kC1Lead) {
            return static_cast<std::size_t>(p - begin);
        }
    }
    return text.size();
}

// How many bytes the control character at `at` takes (a candidate found above), or 0 when the
// character there is no control or a TAB that stays.
std::size_t controlLength(std::string_view text, std::size_t at, TabUse tabs) noexcept {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == kC1Lead) {
        const bool c1 = at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        return c1 ? 2 : 0;
    }
    return byte == '\t' && tabs == TabUse::Layout ? 0 : 1;
}

// The visible character for the control at the start of `control`, as UTF-8.
void appendPicture(std::string_view control, std::string& out) {
    const auto byte = static_cast<unsigned char>(control.front());
    if (byte < 0x20) {
        // U+2400 + code: E2 90 80-9F.
        out += {'\xE2', '\x90', static_cast<char>(0x80 + byte)};
    } else if (byte == kDelete) {
        out += "\u2421";
    } else {
        out += "\uFFFD";
    }
}

} // namespace

void showControlsVisibly(std::string& text, std::size_t from, TabUse tabs) {
    // Most texts hold none: find the first before copying anything.
    std::size_t at = findCandidate(text, from);
    while (at < text.size() && controlLength(text, at, tabs) == 0) {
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
        const std::size_t length = controlLength(rest, next, tabs);
        if (length == 0) {
            ++next;
            continue;
        }
        text.append(rest, copied, next - copied);
        appendPicture(std::string_view(rest).substr(next, length), text);
        next += length;
        copied = next;
    }
    text.append(rest, copied);
}

} // namespace vellumo

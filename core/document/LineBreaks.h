#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vellumo {

// The first CR or LF in [begin, end), or end. Looks at sixteen bytes a step where the processor
// allows: finding line ends is most of the work of splitting a large file into lines.
inline const char* findLineBreak(const char* begin, const char* end) noexcept {
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr));
        if (const int mask = _mm_movemask_epi8(hits)) {
            return p + std::countr_zero(static_cast<unsigned>(mask));
        }
    }
#endif
    for (; p != end; ++p) {
        if (*p == '\n' || *p == '\r') {
            return p;
        }
    }
    return end;
}

} // namespace vellumo

#pragma once

// Finding the next byte of a small set in a run of bytes, sixteen at a time where the
// processor allows; the parser spends most of its time here.

#include <bit>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define VERBILO_SCAN_SSE2 1
#endif

#if defined(__GNUC__)
#define VERBILO_SCAN_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define VERBILO_SCAN_INLINE __forceinline
#else
#define VERBILO_SCAN_INLINE inline
#endif

namespace MyParser::Scan {

// Bytes that may be read past the end of a run whose memory goes on at least this far.
inline constexpr std::size_t Slack = 16;

// The first byte in [p, end) that is one of the Bytes, or end. With readable true the
// memory may be read up to end + Slack (what is there is not looked at).
template <char... Bytes>
VERBILO_SCAN_INLINE const char* FindAny(const char* p, const char* end, bool readable) {
#ifdef VERBILO_SCAN_SSE2
    if (readable) {
        while (p < end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hit = _mm_setzero_si128();
            ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
            if (mask != 0) {
                const char* found = p + std::countr_zero(mask);
                return found < end ? found : end;
            }
            p += 16;
        }
        return end;
    }
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, _mm_set1_epi8(Bytes)))), ...);
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) {
            return p + std::countr_zero(mask);
        }
        p += 16;
    }
#else
    (void)readable;
#endif
    for (; p < end; ++p) {
        if (((*p == Bytes) || ...)) {
            return p;
        }
    }
    return end;
}

} // namespace MyParser::Scan

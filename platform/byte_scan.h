#pragma once
// Looking for bytes in text sixteen at a time. Two ways give the same
// results: vector instructions (SSE2) and a plain loop over the bytes. The
// build picks one with ZENK_SIMD (on unless set to 0) where SSE2 is at hand,
// the plain loop everywhere else; the callers read the same either way.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if !defined(ZENK_SIMD)
#define ZENK_SIMD 1
#endif

namespace zenk::platform::byte_scan {

// The bytes one block holds.
inline constexpr std::size_t kBlock = 16;

// The first set bit of a mask that is not 0, the first byte lowest.
inline unsigned first_of(unsigned mask) { return static_cast<unsigned>(std::countr_zero(mask)); }
// How many bits of a mask are set. Masks here have few bits set, and the
// machine's own count is not in the base x86-64 set (the compiler would call
// a library function), so the bits are cleared one by one.
inline unsigned count_of(unsigned mask) {
  unsigned n = 0;
  for (; mask != 0; mask &= mask - 1) ++n;
  return n;
}

namespace plain {

struct Block {
  unsigned char bytes[kBlock];
};

// The sixteen bytes at p, which need no alignment.
inline Block load(const char* p) {
  Block b;
  std::memcpy(b.bytes, p, kBlock);
  return b;
}

// One bit for each byte of the block that equals any of cs, the first
// byte lowest.
template <typename... Chars>
unsigned mask_of(const Block& b, Chars... cs) {
  unsigned mask = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const char c = static_cast<char>(b.bytes[i]);
    if (((c == cs) || ...)) mask |= 1u << i;
  }
  return mask;
}

// Stores the block's first n bytes (n <= 16) at dest and zeros behind them
// up to sixteen bytes.
inline void store_prefix(char* dest, const Block& b, std::size_t n) {
  std::memcpy(dest, b.bytes, n);
  std::memset(dest + n, 0, kBlock - n);
}

// How many bytes of [p, end) equal c.
inline std::size_t count(const char* p, const char* end, char c) {
  std::size_t n = 0;
  while (const void* found = std::memchr(p, c, static_cast<std::size_t>(end - p))) {
    ++n;
    p = static_cast<const char*>(found) + 1;
  }
  return n;
}

}  // namespace plain

#if defined(__SSE2__)
namespace sse2 {

struct Block {
  __m128i bytes;
};

inline Block load(const char* p) {
  return Block{_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}

template <typename... Chars>
unsigned mask_of(const Block& b, Chars... cs) {
  __m128i found = _mm_setzero_si128();
  ((found = _mm_or_si128(found, _mm_cmpeq_epi8(b.bytes, _mm_set1_epi8(cs)))), ...);
  return static_cast<unsigned>(_mm_movemask_epi8(found));
}

inline void store_prefix(char* dest, const Block& b, std::size_t n) {
  const __m128i in_front =
      _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                     _mm_set1_epi8(static_cast<char>(n)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm_and_si128(b.bytes, in_front));
}

// Each byte of a counter takes up to 255 blocks before the bytes are summed.
inline std::size_t count(const char* p, const char* end, char c) {
  std::size_t n = 0;
  const __m128i wanted = _mm_set1_epi8(c);
  while (end - p >= static_cast<std::ptrdiff_t>(kBlock)) {
    const std::size_t blocks =
        std::min<std::size_t>(static_cast<std::size_t>(end - p) / kBlock, 255);
    __m128i counters = _mm_setzero_si128();
    for (std::size_t i = 0; i < blocks; ++i, p += kBlock) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    n += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
         static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  }
  return n + plain::count(p, end, c);
}

}  // namespace sse2
#endif

#if ZENK_SIMD && defined(__SSE2__)
using sse2::Block;
using sse2::count;
using sse2::load;
using sse2::mask_of;
using sse2::store_prefix;
#else
using plain::Block;
using plain::count;
using plain::load;
using plain::mask_of;
using plain::store_prefix;
#endif

}  // namespace zenk::platform::byte_scan

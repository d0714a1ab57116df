#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace zenk::platform {
namespace {

// The vector way wherever the machine has it, whichever way the build
// selected: the plain loop is what it must agree with.
#if defined(__SSE2__)
namespace vectors = byte_scan::sse2;
#else
namespace vectors = byte_scan::plain;
#endif

// Text made mostly of the bytes the callers look for, each block of it
// looked at by both ways from every starting point.
std::string mixed_text() {
  const char alphabet[] = "^^\n\n\r\0\x1A ab\x80\xFF";
  std::string text;
  std::uint32_t seed = 7;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
  }
  return text;
}

TEST(ByteScan, PlainLoopAndVectorsAgree) {
  const std::string text = mixed_text();
  for (std::size_t at = 0; at + byte_scan::kBlock <= text.size(); ++at) {
    const char* p = text.data() + at;
    const byte_scan::plain::Block plain = byte_scan::plain::load(p);
    const vectors::Block vector = vectors::load(p);
    ASSERT_EQ(vectors::mask_of(vector, '^'), byte_scan::plain::mask_of(plain, '^')) << at;
    ASSERT_EQ(vectors::mask_of(vector, '\n', '\r', '\0'),
              byte_scan::plain::mask_of(plain, '\n', '\r', '\0'))
        << at;
    for (std::size_t n : {0, 1, 10, 16}) {
      std::array<char, 16> from_plain, from_vector;
      from_plain.fill('x');
      from_vector.fill('y');
      byte_scan::plain::store_prefix(from_plain.data(), plain, n);
      vectors::store_prefix(from_vector.data(), vector, n);
      ASSERT_EQ(from_vector, from_plain) << at << " " << n;
      ASSERT_EQ(std::string(from_plain.data(), n), text.substr(at, n));
    }
  }
  // Counts over runs long enough to fill the vector counters more than once.
  std::string long_text;
  for (int i = 0; i < 3; ++i) long_text += mixed_text();
  for (std::size_t from : {0, 1, 15, 17}) {
    for (std::size_t to : {from, from + 15, from + 16, long_text.size() - 3, long_text.size()}) {
      const char* p = long_text.data();
      std::size_t expected = 0;
      for (std::size_t i = from; i < to; ++i) expected += long_text[i] == '\n';
      EXPECT_EQ(vectors::count(p + from, p + to, '\n'), expected) << from << " " << to;
      EXPECT_EQ(byte_scan::plain::count(p + from, p + to, '\n'), expected) << from << " " << to;
    }
  }
}

}  // namespace
}  // namespace zenk::platform

// The key decoder must give the same keys however the bytes of a read are split: fed each
// read whole, and byte by byte at the same moments. The input is a list of reads, each a
// length byte, a byte of milliseconds since the last read, and the bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace {

bool same(const std::vector<glix::KeyPress>& a, const std::vector<glix::KeyPress>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const glix::KeyPress& x, const glix::KeyPress& y) {
                      return x.kind == y.kind && x.code == y.code && x.shift == y.shift;
                    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glix::KeyDecoder whole;
  glix::KeyDecoder byByte;
  std::vector<glix::KeyPress> wholeKeys;
  std::vector<glix::KeyPress> byteKeys;
  glix::TimeNs now = 0;
  std::size_t at = 0;
  while (at + 2 <= size) {
    const std::size_t length = std::min<std::size_t>(data[at], size - at - 2);
    now += data[at + 1] * glix::kNsPerMs;
    const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    whole.expire(now, wholeKeys);
    byByte.expire(now, byteKeys);
    if (!bytes.empty()) whole.feed(bytes, now, wholeKeys);  // a read gives a byte at least
    for (const char byte : bytes) byByte.feed(std::string_view(&byte, 1), now, byteKeys);
    if (!same(wholeKeys, byteKeys) || whole.deadline() != byByte.deadline()) std::abort();
    // Nothing pending is due in the past.
    if (whole.deadline() >= 0 && whole.deadline() < now) std::abort();
  }
  // Silence long enough settles everything that is pending.
  now += glix::KeyDecoder::kUnfinishedNs + glix::KeyDecoder::kLoneEscapeNs;
  whole.expire(now, wholeKeys);
  byByte.expire(now, byteKeys);
  if (!same(wholeKeys, byteKeys) || whole.deadline() >= 0) std::abort();
  return 0;
}

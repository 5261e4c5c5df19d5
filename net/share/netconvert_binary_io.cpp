/*
 * Maps UTF-16 conversion failures to BinaryFormatError and implements the length-prefixed text and
 * the bounds and count checks of the binary reader and writer.
 */
#include "net/share/netconvert_binary_io.h"

#include "net/share/utf16.h"

namespace net {
namespace {

// Call only with a real error: None would fall into the default and be reported as bad UTF-8.
[[noreturn]] void ThrowTextError(Utf16Error error) {
  switch (error) {
    case Utf16Error::OddByteCount: throw BinaryFormatError("UTF-16 text has an odd byte count");
    case Utf16Error::UnpairedSurrogate: throw BinaryFormatError("UTF-16 text has an unpaired surrogate");
    default: throw BinaryFormatError("text is not valid UTF-8");
  }
}

}  // namespace

std::vector<std::uint8_t> Utf16LeOrThrow(std::string_view text) {
  std::vector<std::uint8_t> out;
  if (const Utf16Error error = Utf8ToUtf16Le(text, out); error != Utf16Error::None) ThrowTextError(error);
  return out;
}

std::string Utf8OrThrow(std::span<const std::uint8_t> bytes) {
  std::string out;
  if (const Utf16Error error = Utf16LeToUtf8(bytes, out); error != Utf16Error::None) ThrowTextError(error);
  return out;
}

void ByteWriter::PutText(std::string_view utf8) {
  // Converting first means bad text throws before a byte is written. "ab" becomes 04 00 00 00 61
  // 00 62 00.
  const auto units = Utf16LeOrThrow(utf8);
  if (units.size() > static_cast<std::size_t>(INT32_MAX)) throw BinaryFormatError("text too long");
  PutCount(static_cast<std::int32_t>(units.size()));
  PutBytes(units);
}

void ByteReader::Need(std::size_t n) const {
  // The constructor does not clamp the start position, so pos_ may exceed end_; testing that first
  // keeps the unsigned subtraction from wrapping.
  if (pos_ > end_ || end_ - pos_ < n) {
    throw BinaryFormatError("binary value ends early: " + std::to_string(n) + " more byte(s) needed at position " +
                            std::to_string(pos_) + ", readable up to " + std::to_string(end_));
  }
}

std::int32_t ByteReader::GetCount(std::size_t minItemBytes) {
  const std::size_t at = pos_;
  const auto count = Get<std::int32_t>();
  if (count < 0) {
    throw BinaryFormatError("negative count " + std::to_string(count) + " at position " + std::to_string(at));
  }
  // Dividing avoids an overflowing product: with 10 bytes left and 4 per item, 10 / 4 = 2, so a
  // count of 3 throws. Zero minItemBytes skips the check.
  if (minItemBytes > 0 && static_cast<std::size_t>(count) > Remaining() / minItemBytes) {
    throw BinaryFormatError("count " + std::to_string(count) + " at position " + std::to_string(at) +
                            " exceeds the bytes left");
  }
  return count;
}

std::string ByteReader::GetText() {
  const auto count = GetCount(1);
  Need(static_cast<std::size_t>(count));
  auto text = Utf8OrThrow(buffer_.subspan(pos_, static_cast<std::size_t>(count)));
  // Advances only after the conversion succeeds; on bad text the position stays just past the
  // count.
  pos_ += static_cast<std::size_t>(count);
  return text;
}

}  // namespace net

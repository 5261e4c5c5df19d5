#include "net/share/netconvert_binary_io.h"

namespace net {

std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() * 2);
  auto unit = [&out](std::uint32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    std::uint32_t cp = 0;
    std::size_t len = 0;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      throw BinaryFormatError("text is not valid UTF-8");
    }
    if (i + len > text.size()) throw BinaryFormatError("text is not valid UTF-8");
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<std::uint8_t>(text[i + k]);
      if ((cc & 0xC0) != 0x80) throw BinaryFormatError("text is not valid UTF-8");
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      throw BinaryFormatError("text is not valid UTF-8");
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 | (cp >> 10));
      unit(0xDC00 | (cp & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  return out;
}

std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
  if (bytes.size() % 2 != 0) throw BinaryFormatError("UTF-16 text has an odd byte count");
  std::string out;
  out.reserve(bytes.size());
  const std::size_t units = bytes.size() / 2;
  auto at = [&bytes](std::size_t k) -> std::uint32_t {
    return static_cast<std::uint32_t>(bytes[2 * k]) |
           (static_cast<std::uint32_t>(bytes[2 * k + 1]) << 8);
  };
  for (std::size_t k = 0; k < units; ++k) {
    std::uint32_t cp = at(k);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (k + 1 >= units || at(k + 1) < 0xDC00 || at(k + 1) > 0xDFFF) {
        throw BinaryFormatError("UTF-16 text has an unpaired surrogate");
      }
      cp = 0x10000 + ((cp - 0xD800) << 10) + (at(k + 1) - 0xDC00);
      ++k;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      throw BinaryFormatError("UTF-16 text has an unpaired surrogate");
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void ByteWriter::PutText(std::string_view utf8) {
  const auto units = Utf8ToUtf16Le(utf8);
  if (units.size() > static_cast<std::size_t>(INT32_MAX)) throw BinaryFormatError("text too long");
  PutCount(static_cast<std::int32_t>(units.size()));
  PutBytes(units);
}

void ByteReader::Need(std::size_t n) const {
  if (pos_ > end_ || end_ - pos_ < n) {
    throw BinaryFormatError("binary value ends early: " + std::to_string(n) +
                            " more byte(s) needed at position " + std::to_string(pos_) +
                            ", readable up to " + std::to_string(end_));
  }
}

std::int32_t ByteReader::GetCount(std::size_t minItemBytes) {
  const std::size_t at = pos_;
  const auto count = Get<std::int32_t>();
  if (count < 0) {
    throw BinaryFormatError("negative count " + std::to_string(count) + " at position " +
                            std::to_string(at));
  }
  if (minItemBytes > 0 && static_cast<std::size_t>(count) > Remaining() / minItemBytes) {
    throw BinaryFormatError("count " + std::to_string(count) + " at position " +
                            std::to_string(at) + " exceeds the bytes left");
  }
  return count;
}

std::string ByteReader::GetText() {
  const auto count = GetCount(1);
  Need(static_cast<std::size_t>(count));
  auto text = Utf16LeToUtf8(buffer_.subspan(pos_, static_cast<std::size_t>(count)));
  pos_ += static_cast<std::size_t>(count);
  return text;
}

}  // namespace net

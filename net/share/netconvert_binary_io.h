#pragma once
// Little-endian byte writer and bounds-checked reader of the binary value format, and the
// UTF-8 <-> UTF-16LE conversion of its texts. Plain values; one thread per instance.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace net {

// A read past the end of the readable range, or a malformed text.
class BinaryFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 to UTF-16 little-endian code units (no byte-order mark). Invalid UTF-8 throws
// BinaryFormatError.
[[nodiscard]] std::vector<std::uint8_t> Utf16LeOrThrow(std::string_view text);
// UTF-16 little-endian bytes to UTF-8. An odd byte count or an unpaired surrogate throws
// BinaryFormatError.
[[nodiscard]] std::string Utf8OrThrow(std::span<const std::uint8_t> bytes);

class ByteWriter {
 public:
  template <class T>
  requires std::is_arithmetic_v<T>
  void Put(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      bytes_.push_back(value ? 1 : 0);
    } else {
      std::uint8_t raw[sizeof(T)];
      std::memcpy(raw, &value, sizeof(T));
      if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = sizeof(T); i > 0; --i) bytes_.push_back(raw[i - 1]);
      } else {
        bytes_.insert(bytes_.end(), raw, raw + sizeof(T));
      }
    }
  }
  void PutByte(std::uint8_t b) { bytes_.push_back(b); }
  void PutIndex(std::int16_t index) { Put(index); }
  void PutCount(std::int32_t count) { Put(count); }
  void PutBytes(std::span<const std::uint8_t> raw) { bytes_.insert(bytes_.end(), raw.begin(), raw.end()); }
  // A count of bytes, then the text in UTF-16LE.
  void PutText(std::string_view utf8);

  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }
  [[nodiscard]] std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads from buffer[pos, end); every read checks the end first and throws BinaryFormatError.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> buffer, std::size_t pos, std::size_t end)
      : buffer_(buffer), pos_(pos), end_(end < buffer.size() ? end : buffer.size()) {}

  template <class T>
  requires std::is_arithmetic_v<T> T Get() {
    if constexpr (std::is_same_v<T, bool>) {
      return GetByte() != 0;
    } else {
      Need(sizeof(T));
      std::uint8_t raw[sizeof(T)];
      if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < sizeof(T); ++i) raw[i] = buffer_[pos_ + sizeof(T) - 1 - i];
      } else {
        std::memcpy(raw, buffer_.data() + pos_, sizeof(T));
      }
      pos_ += sizeof(T);
      T value;
      std::memcpy(&value, raw, sizeof(T));
      return value;
    }
  }
  std::uint8_t GetByte() {
    Need(1);
    return buffer_[pos_++];
  }
  [[nodiscard]] std::uint8_t PeekByte() const {
    Need(1);
    return buffer_[pos_];
  }
  std::int16_t GetIndex() { return Get<std::int16_t>(); }
  // A count that must be non-negative; each counted item needs at least `minItemBytes` more
  // bytes, so a forged count cannot ask for more memory than the buffer could describe.
  std::int32_t GetCount(std::size_t minItemBytes = 1);
  std::string GetText();

  [[nodiscard]] std::size_t Pos() const { return pos_; }
  [[nodiscard]] std::size_t End() const { return end_; }
  [[nodiscard]] std::size_t Remaining() const { return pos_ < end_ ? end_ - pos_ : 0; }
  [[nodiscard]] bool AtEnd() const { return pos_ >= end_; }

 private:
  void Need(std::size_t n) const;

  std::span<const std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

}  // namespace net

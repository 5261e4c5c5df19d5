#pragma once
// Little-endian field writer and bounds-checked reader of the save file's layout (int32,
// double, bool as one byte). Main thread.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

class SaveWriter {
 public:
  void WriteInt32(std::int32_t v);
  void WriteDouble(double v);
  void WriteBool(bool v) { bytes_.push_back(v ? 1 : 0); }
  [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Every read returns false, and leaves the value untouched, once the data has run out.
class SaveReader {
 public:
  SaveReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit SaveReader(const std::vector<std::uint8_t>& bytes) : SaveReader(bytes.data(), bytes.size()) {}

  [[nodiscard]] bool ReadInt32(std::int32_t& v);
  [[nodiscard]] bool ReadDouble(double& v);
  [[nodiscard]] bool ReadBool(bool& v);
  [[nodiscard]] std::size_t Remaining() const { return size_ - pos_; }
  [[nodiscard]] std::size_t Position() const { return pos_; }

 private:
  [[nodiscard]] bool Take(std::uint8_t* out, std::size_t n);
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace game

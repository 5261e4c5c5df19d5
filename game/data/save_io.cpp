/*
 * Encodes fields byte by byte, lowest byte first, so the layout does not depend on the machine's
 * byte order. The reader mirrors the writer and has no type markers, so callers must read in the
 * order they wrote.
 */
#include "game/data/save_io.h"

#include <cstring>

namespace game {

void SaveWriter::WriteInt32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // 258 is stored as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void SaveWriter::WriteDouble(double v) {
  std::uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

bool SaveReader::Take(std::uint8_t* out, std::size_t n) {
  // pos_ never exceeds size_, so this subtraction cannot wrap, whereas pos_ + n could.
  if (size_ - pos_ < n) return false;
  std::memcpy(out, data_ + pos_, n);
  pos_ += n;
  return true;
}

bool SaveReader::ReadInt32(std::int32_t& v) {
  std::uint8_t b[4];
  if (!Take(b, 4)) return false;
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b[i]) << (8 * i);
  v = static_cast<std::int32_t>(u);
  return true;
}

bool SaveReader::ReadDouble(double& v) {
  std::uint8_t b[8];
  if (!Take(b, 8)) return false;
  std::uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(b[i]) << (8 * i);
  std::memcpy(&v, &u, sizeof v);
  return true;
}

bool SaveReader::ReadBool(bool& v) {
  std::uint8_t b = 0;
  if (!Take(&b, 1)) return false;
  // Any nonzero byte counts as true, though the writer produces only 0 and 1.
  v = b != 0;
  return true;
}

}  // namespace game

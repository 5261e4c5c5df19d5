#pragma once
// The Protocol Buffers wire pieces of the remote-call encoding, on the library's varint and
// fixed-width readers and writers. ProtoWriter appends to a byte buffer; ProtoReader reads a
// bounded input and reports malformed data as SerializeError. One per call, not shared.
//
//   tag := varint (field << 3 | wire type)      length-delimited := tag, varint size, bytes

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "net/share/value.h"

namespace google::protobuf::io {
class CodedInputStream;
}  // namespace google::protobuf::io

namespace net {

inline constexpr std::uint32_t kWireVarint = 0;
inline constexpr std::uint32_t kWireFixed64 = 1;
inline constexpr std::uint32_t kWireLength = 2;
inline constexpr std::uint32_t kWireFixed32 = 5;
// Deepest nesting of records inside records that the Protocol Buffers readers and writers follow.
inline constexpr int kMaxProtoDepth = 64;

// Owns the bytes it writes; Take hands them over.
class ProtoWriter {
 public:
  void Tag(int field, std::uint32_t wireType);
  void Varint(std::uint64_t v);
  void Fixed32(std::uint32_t v);
  void Fixed64(std::uint64_t v);
  void Raw(const void* data, std::size_t size);

  void VarintField(int field, std::uint64_t v);
  void FloatField(int field, float v);
  void DoubleField(int field, double v);
  void LengthDelimited(int field, const void* data, std::size_t size);

  // A length-delimited piece whose size is known only once written: OpenLength (after the tag)
  // returns a mark, CloseLength puts the piece's length in front of it.
  [[nodiscard]] std::size_t OpenLength();
  void CloseLength(std::size_t mark);

  // Room for `size` more bytes at the end, to be filled by the caller.
  [[nodiscard]] std::uint8_t* Extend(std::size_t size) {
    if (buffer_.size() - used_ < size) Grow(size);
    std::uint8_t* at = buffer_.data() + used_;
    used_ += size;
    return at;
  }
  void Reserve(std::size_t size) {
    if (buffer_.size() - used_ < size) Grow(size);
  }

  [[nodiscard]] const std::uint8_t* data() const { return buffer_.data(); }
  [[nodiscard]] std::size_t size() const { return used_; }
  void Clear() { used_ = 0; }
  // The bytes written; the writer is empty afterwards.
  [[nodiscard]] Bytes Take();

 private:
  void Grow(std::size_t size);

  Bytes buffer_;  // written bytes, then spare room
  std::size_t used_ = 0;
};

class ProtoReader {
 public:
  explicit ProtoReader(google::protobuf::io::CodedInputStream& in) : in_(in) {}

  // The next tag; 0 at the end of the current message. Throws on a malformed tag or field 0.
  [[nodiscard]] std::uint32_t NextTag();
  void Skip(std::uint32_t tag);

  // Each checks the wire type it is given against what it reads; throws on a mismatch or a
  // value that runs past the end.
  [[nodiscard]] std::uint64_t Varint(std::uint32_t wireType);
  [[nodiscard]] float Float(std::uint32_t wireType);
  [[nodiscard]] double Double(std::uint32_t wireType);
  // A length-delimited piece; `what` names the member in the error of a wrong wire type.
  void String(std::uint32_t wireType, std::string& out, const std::string& what);
  void ByteArray(std::uint32_t wireType, Bytes& out, const std::string& what);
  // The same piece in place: valid as long as the input is.
  [[nodiscard]] std::span<const std::uint8_t> View(std::uint32_t wireType, const std::string& what);

  // Limits the input to the length that comes next (a sub-message or a packed run); returns the
  // limit to give back to CloseLength, which checks that the piece was read to its end when
  // `whole` is set.
  [[nodiscard]] int OpenLength(const char* what);
  void CloseLength(int previous, bool whole, const char* what);
  [[nodiscard]] bool AtLimit() const;

  [[nodiscard]] google::protobuf::io::CodedInputStream& stream() { return in_; }

 private:
  google::protobuf::io::CodedInputStream& in_;
};

[[noreturn]] void MalformedProto(const std::string& what);

}  // namespace net

/*
 * Encodes and decodes the basic Protocol Buffers pieces: tags, varints, fixed-width numbers and
 * length-delimited bodies. The writer fills one growing buffer, where used_ marks the end of the
 * written bytes and the rest is spare room. The reader wraps a CodedInputStream and turns each
 * failed read into an exception, so callers need no status checks. On both sides OpenLength and
 * CloseLength must be paired and closed innermost first.
 */
#include "net/share/proto_wire.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <algorithm>
#include <cstring>

#include "net/share/serialize_error.h"

namespace net {
namespace {

using google::protobuf::io::CodedOutputStream;
using WFL = google::protobuf::internal::WireFormatLite;

}  // namespace

void MalformedProto(const std::string& what) { throw SerializeError("malformed Protocol Buffers data: " + what); }

// ---- ProtoWriter ----------------------------------------------------------------------------

void ProtoWriter::Grow(std::size_t size) {
  // At least doubling keeps repeated appends cheap. With 60 of 64 bytes used and 10 more wanted,
  // the candidates are 70, 128 and 64, so the buffer grows to 128.
  buffer_.resize(std::max({used_ + size, 2 * buffer_.size(), std::size_t{64}}));
}

Bytes ProtoWriter::Take() {
  // Trims the spare room first, since the caller sees the whole buffer as content.
  buffer_.resize(used_);
  used_ = 0;
  return std::move(buffer_);
}

void ProtoWriter::Tag(int field, std::uint32_t wireType) { Varint((std::uint32_t(field) << 3) | wireType); }

void ProtoWriter::Varint(std::uint64_t v) {
  // A 64-bit varint takes at most 10 bytes (7 bits in each), and the library call below does no
  // bounds check of its own.
  Reserve(10);
  used_ = static_cast<std::size_t>(CodedOutputStream::WriteVarint64ToArray(v, buffer_.data() + used_) - buffer_.data());
}

void ProtoWriter::Fixed32(std::uint32_t v) { CodedOutputStream::WriteLittleEndian32ToArray(v, Extend(4)); }

void ProtoWriter::Fixed64(std::uint64_t v) { CodedOutputStream::WriteLittleEndian64ToArray(v, Extend(8)); }

void ProtoWriter::Raw(const void* data, std::size_t size) {
  // An empty piece may come with a null pointer, which memcpy must not get even for size 0.
  if (size > 0) std::memcpy(Extend(size), data, size);
}

void ProtoWriter::VarintField(int field, std::uint64_t v) {
  Tag(field, kWireVarint);
  Varint(v);
}

void ProtoWriter::FloatField(int field, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  Tag(field, kWireFixed32);
  Fixed32(bits);
}

void ProtoWriter::DoubleField(int field, double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  Tag(field, kWireFixed64);
  Fixed64(bits);
}

void ProtoWriter::LengthDelimited(int field, const void* data, std::size_t size) {
  Tag(field, kWireLength);
  Varint(size);
  Raw(data, size);
}

std::size_t ProtoWriter::OpenLength() {
  *Extend(1) = 0;  // room for a length below 128; CloseLength widens it when needed
  // The mark is the first byte of the body, one past the length byte. It is an offset, not a
  // pointer, so it survives a reallocation by Grow.
  return used_;
}

void ProtoWriter::CloseLength(std::size_t mark) {
  const std::size_t size = used_ - mark;
  if (size < 0x80) {
    buffer_[mark - 1] = static_cast<std::uint8_t>(size);
    return;
  }
  // A longer length needs more than the one reserved byte. For a body of 300 bytes the varint is
  // AC 02, so width is 2: the buffer is extended by 1, the body moves up by 1 and the length goes
  // to mark - 1. Marks of enclosing pieces lie before this one and stay valid.
  std::uint8_t length[10];
  const auto width = static_cast<std::size_t>(CodedOutputStream::WriteVarint64ToArray(size, length) - length);
  (void)Extend(width - 1);
  // The ranges overlap, so this must be memmove, and it must run before the length is copied over
  // the first body bytes.
  std::memmove(buffer_.data() + mark + width - 1, buffer_.data() + mark, size);
  std::memcpy(buffer_.data() + mark - 1, length, width);
}

// ---- ProtoReader ----------------------------------------------------------------------------

std::uint32_t ProtoReader::NextTag() {
  const std::uint32_t tag = in_.ReadTag();
  // ReadTag gives 0 both at a proper end and on bad input; ConsumedEntireMessage tells them apart.
  if (tag == 0) {
    if (!in_.ConsumedEntireMessage()) MalformedProto("bad tag");
    return 0;
  }
  if (WFL::GetTagFieldNumber(tag) == 0) MalformedProto("field number 0");
  return tag;
}

void ProtoReader::Skip(std::uint32_t tag) {
  if (!WFL::SkipField(&in_, tag)) MalformedProto("cannot skip field " + std::to_string(tag >> 3));
}

std::uint64_t ProtoReader::Varint(std::uint32_t wireType) {
  std::uint64_t v;
  // The wire type is tested first, so on a mismatch nothing is read and v is never used unset.
  if (wireType != kWireVarint || !in_.ReadVarint64(&v)) MalformedProto("bad varint");
  return v;
}

float ProtoReader::Float(std::uint32_t wireType) {
  std::uint32_t bits;
  if (wireType != kWireFixed32 || !in_.ReadLittleEndian32(&bits)) MalformedProto("bad fixed32");
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

double ProtoReader::Double(std::uint32_t wireType) {
  std::uint64_t bits;
  if (wireType != kWireFixed64 || !in_.ReadLittleEndian64(&bits)) MalformedProto("bad fixed64");
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

namespace {

// The size of the length-delimited piece that comes next, checked against the input left.
int PieceSize(google::protobuf::io::CodedInputStream& in, const char* what) {
  std::uint32_t size = 0;
  if (!in.ReadVarint32(&size)) MalformedProto(std::string("bad ") + what);
  // BytesUntilLimit is -1 when no limit is set; the check is then left to the read that follows.
  // The comparison is done in 64 bits so that a size above the int range does not turn negative
  // and pass.
  const int left = in.BytesUntilLimit();
  if (left >= 0 && static_cast<std::int64_t>(size) > left) MalformedProto(std::string(what) + " runs past the end");
  return static_cast<int>(size);
}

void RequireLength(std::uint32_t wireType, const std::string& what) {
  if (wireType != kWireLength) MalformedProto("member of type '" + what + "' is not length-delimited");
}

}  // namespace

void ProtoReader::String(std::uint32_t wireType, std::string& out, const std::string& what) {
  RequireLength(wireType, what);
  const int size = PieceSize(in_, "length");
  if (!in_.ReadString(&out, size)) MalformedProto("length runs past the end");
}

void ProtoReader::ByteArray(std::uint32_t wireType, Bytes& out, const std::string& what) {
  RequireLength(wireType, what);
  const int size = PieceSize(in_, "length");
  out.resize(static_cast<std::size_t>(size));
  if (size > 0 && !in_.ReadRaw(out.data(), size)) MalformedProto("length runs past the end");
}

std::span<const std::uint8_t> ProtoReader::View(std::uint32_t wireType, const std::string& what) {
  RequireLength(wireType, what);
  const int size = PieceSize(in_, "length");
  // At the end of the input there is no buffer to point into, so an empty piece must return before
  // GetDirectBufferPointer would fail.
  if (size == 0) return {};
  const void* data = nullptr;
  int available = 0;
  // The piece must lie whole in the stream's current buffer; one split across two buffers is
  // reported as an error too.
  if (!in_.GetDirectBufferPointer(&data, &available) || available < size) MalformedProto("length runs past the end");
  in_.Skip(size);
  return {static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(size)};
}

int ProtoReader::OpenLength(const char* what) { return in_.PushLimit(PieceSize(in_, what)); }

void ProtoReader::CloseLength(int previous, bool whole, const char* what) {
  // ConsumedEntireMessage holds only after NextTag has returned 0 at the limit, and PopLimit
  // resets that state, so the check comes first. Packed runs read no tags and therefore pass
  // `whole` as false.
  if (whole && !in_.ConsumedEntireMessage()) MalformedProto(std::string(what) + " ends early");
  in_.PopLimit(previous);
}

// Also true without any limit (-1), so loops on it belong between OpenLength and CloseLength.
bool ProtoReader::AtLimit() const { return in_.BytesUntilLimit() <= 0; }

}  // namespace net

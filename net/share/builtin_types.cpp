// The registry entries of the framework's own types: the maths value types, the contract records
// of the remote-call encoding and the operation batch, and the queued buffer records.

#include <optional>
#include <string>
#include <vector>

#include "net/share/buffers.h"
#include "net/share/maths/maths.h"
#include "net/share/operation.h"
#include "net/share/type_registry.h"

namespace net::detail {
namespace {

// `hex` travels only when set: empty text is the absent member.
template <class C>
RecordBuilder<C>& WithHex(RecordBuilder<C>& b) {
  // Returns the builder it was given, so the caller can go on to Register. Reading an absent
  // member stores empty text, so a colour whose text is empty survives a round trip unchanged, and
  // absent and empty cannot be told apart afterwards.
  return b.template Property<std::optional<std::string>>(
      "hex", [](const C& c) { return c.hex.empty() ? std::nullopt : std::optional<std::string>(c.hex); },
      [](C& c, std::optional<std::string> v) { c.hex = v.value_or(std::string()); });
}

void RegisterMaths() {
  RecordBuilder<Vector2>("Net.Vector2", TypeKind::Contract, true)
      .Field("x", &Vector2::x)
      .Field("y", &Vector2::y)
      .Register();
  RecordBuilder<Vector3>("Net.Vector3", TypeKind::Contract, true)
      .Field("x", &Vector3::x)
      .Field("y", &Vector3::y)
      .Field("z", &Vector3::z)
      .Register();
  RecordBuilder<Vector4>("Net.Vector4", TypeKind::Contract, true)
      .Field("x", &Vector4::x)
      .Field("y", &Vector4::y)
      .Field("z", &Vector4::z)
      .Field("w", &Vector4::w)
      .Register();
  RecordBuilder<Quaternion>("Net.Quaternion", TypeKind::Contract, true)
      .Field("x", &Quaternion::x)
      .Field("y", &Quaternion::y)
      .Field("z", &Quaternion::z)
      .Field("w", &Quaternion::w)
      .Register();
  // Rect is registered through its accessor functions: each getter calls the overload without an
  // argument and each setter the one taking a float. The member names on the left are what the
  // value form uses, so they stay as they are even if the accessors are renamed.
  RecordBuilder<Rect>("Net.Rect", TypeKind::Contract, true)
      .Property<float>(
          "m_XMin", [](const Rect& r) { return r.x(); }, [](Rect& r, float v) { r.x(v); })
      .Property<float>(
          "m_YMin", [](const Rect& r) { return r.y(); }, [](Rect& r, float v) { r.y(v); })
      .Property<float>(
          "m_Width", [](const Rect& r) { return r.width(); }, [](Rect& r, float v) { r.width(v); })
      .Property<float>(
          "m_Height", [](const Rect& r) { return r.height(); }, [](Rect& r, float v) { r.height(v); })
      .Register();
  {
    // The builder is a named local because WithHex takes it by non-const reference, which a
    // temporary cannot bind to. The four channels are added first and `hex` last.
    RecordBuilder<Color> b("Net.Color", TypeKind::Contract, true);
    b.Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
    WithHex(b).Register();
  }
  {
    RecordBuilder<Color32> b("Net.Color32", TypeKind::Contract, true);
    b.Field("r", &Color32::r).Field("g", &Color32::g).Field("b", &Color32::b).Field("a", &Color32::a);
    WithHex(b).Register();
  }
  // The nine elements travel as one float list instead of nine named members, so the setter has to
  // cope with a list of another length.
  RecordBuilder<Matrix3x3>("Net.Matrix3x3", TypeKind::Contract, true)
      .Property<std::vector<float>>(
          "Data", [](const Matrix3x3& m) { return std::vector<float>(m.Data.begin(), m.Data.end()); },
          [](Matrix3x3& m, std::vector<float> v) {
            // The length is checked before the matrix is touched, so a refused list leaves the old
            // elements in place, and the copy below cannot run past the array.
            if (v.size() > m.Data.size())
              throw ValueError("Matrix3x3 holds 9 elements, not " + std::to_string(v.size()));
            // A shorter list is accepted and the rest becomes zero: {1, 2, 3, 4} sets elements 0
            // to 3 and leaves 4 to 8 at 0. An empty list gives an all-zero matrix.
            m.Data.fill(0.0f);
            std::copy(v.begin(), v.end(), m.Data.begin());
          })
      .Register();
  // The members are added with the first digit running fastest: m00, m10, m20, m30, then m01. Keep
  // this order when editing; it is not the row-by-row order a reader may expect.
  RecordBuilder<Matrix4x4>("Net.Matrix4x4", TypeKind::Contract, true)
      .Field("m00", &Matrix4x4::m00)
      .Field("m10", &Matrix4x4::m10)
      .Field("m20", &Matrix4x4::m20)
      .Field("m30", &Matrix4x4::m30)
      .Field("m01", &Matrix4x4::m01)
      .Field("m11", &Matrix4x4::m11)
      .Field("m21", &Matrix4x4::m21)
      .Field("m31", &Matrix4x4::m31)
      .Field("m02", &Matrix4x4::m02)
      .Field("m12", &Matrix4x4::m12)
      .Field("m22", &Matrix4x4::m22)
      .Field("m32", &Matrix4x4::m32)
      .Field("m03", &Matrix4x4::m03)
      .Field("m13", &Matrix4x4::m13)
      .Field("m23", &Matrix4x4::m23)
      .Field("m33", &Matrix4x4::m33)
      .Register();
}

void RegisterContracts() {
  RecordBuilder<Data>("Net.Share.Data", TypeKind::Contract, true)
      .Field("type", &Data::type)
      .Field("buffer", &Data::buffer)
      .Register();
  // The argument array has no layout: FuncData never travels.
  RecordBuilder<FuncData>("Net.Share.FuncData", TypeKind::Contract, true).Field("name", &FuncData::name).Register();
  RecordBuilder<Operation>("Net.Share.Operation", TypeKind::Contract)
      .Field("cmd", &Operation::cmd)
      .Field("name", &Operation::name)
      .Field("position", &Operation::position)
      .Field("rotation", &Operation::rotation)
      .Field("direction", &Operation::direction)
      .Field("index", &Operation::index)
      .Field("health", &Operation::health)
      .Field("buffer", &Operation::buffer)
      .Field("name1", &Operation::name1)
      .Field("name2", &Operation::name2)
      .Register();
  // This is the record that BuildOperationSyncPayload wraps in its one-element argument array and
  // ParseOperationSyncPayload takes out again.
  RecordBuilder<OperationList>("Net.Share.OperationList", TypeKind::Contract)
      .Field("frame", &OperationList::frame)
      .Field("operations", &OperationList::operations)
      .Register();
}

// The buffer records with the members that have a value form (handlers, owners and streams of
// bytes in flight stay out).
void RegisterBuffers() {
  // `pars` has no entry here, so the value form of a buffer with `kernel` true shows the function
  // name but not the arguments still to be encoded.
  RecordBuilder<SendBuffer>("Net.Share.SendBuffer", TypeKind::Record)
      .Field("cmd", &SendBuffer::cmd)
      .Field("fun", &SendBuffer::fun)
      .Field("buffer", &SendBuffer::buffer)
      .Field("kernel", &SendBuffer::kernel)
      .Register();
  // Only the name is registered. A RevdBuffer filled from this form alone has no method, so its
  // Invoke returns false.
  RecordBuilder<RevdBuffer>("Net.Share.RevdBuffer", TypeKind::Record).Field("name", &RevdBuffer::name).Register();
  // `count` is registered beside `buffer` because the array may be longer than the valid part; the
  // sender address and the client record have no entry.
  RecordBuilder<ReceiveBuffer>("Net.Share.ReceiveBuffer", TypeKind::Record)
      .Field("buffer", &ReceiveBuffer::buffer)
      .Field("count", &ReceiveBuffer::count)
      .Register();
  // The progress callback, the arguments and the resend time have no entry, so this form describes
  // the state of a transfer but is not enough to resume one.
  RecordBuilder<SendRTBuffer>("Net.Share.SendRTBuffer", TypeKind::Record)
      .Field("func", &SendRTBuffer::func)
      .Field("cmd", &SendRTBuffer::cmd)
      .Field("buffer", &SendRTBuffer::buffer)
      .Field("index", &SendRTBuffer::index)
      .Field("count", &SendRTBuffer::count)
      .Field("datas", &SendRTBuffer::datas)
      .Field("kernel", &SendRTBuffer::kernel)
      .Field("pasIndex", &SendRTBuffer::pasIndex)
      .Field("sendNum", &SendRTBuffer::sendNum)
      .Field("progressData", &SendRTBuffer::progressData)
      .Register();
  RecordBuilder<RevdRTBuffer>("Net.Share.RevdRTBuffer", TypeKind::Record)
      .Field("index", &RevdRTBuffer::index)
      .Field("stream", &RevdRTBuffer::stream)
      .Register();
}

}  // namespace

// The one function here that other files can call. None of the entries above is made until it
// runs, so it has to come before the first use of these types through the registry.
void RegisterBuiltinTypes() {
  RegisterMaths();
  RegisterContracts();
  RegisterBuffers();
}

}  // namespace net::detail

/*
 * Describes seven value types to the network layer's type registry. Each one is a chain: a builder
 * opened under its wire name, one Field call per member pairing a wire name with a member pointer,
 * and a closing Register. Five chains describe the engine's own types, and two describe the local
 * carrier structs.
 */
#include "apps/common/engine_value_types.h"

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/geometry.h"
#include "net/share/netconvert_binary.h"
#include "net/share/type_registry.h"

namespace apps {
namespace {

// The engine keeps no 4-vector or byte colour of its own; these carry them on the wire.
struct Vector4Value {
  float x = 0, y = 0, z = 0, w = 0;
};
struct Color32Value {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Shared opening of the chains below, fixing the Engine kind for all of them. It only returns a
// builder, so the caller still has to finish with Register.
template <class T>
net::RecordBuilder<T> EngineRecord(std::string_view name) {
  return net::RecordBuilder<T>(std::string(name), net::TypeKind::Engine, true);
}

}  // namespace

void RegisterEngineValueTypes() {
  namespace names = net::engine_types;
  // A function-local static is initialised once, so later calls skip the whole lambda. Were a
  // Register to throw, the static would stay uninitialised and the next call would start again
  // from Vector2.
  static const bool done = [] {
    using engine::Quaternion;
    using engine::Vector3;
    using engine::ui::Color;
    using engine::ui::Rect;
    using engine::ui::Vec2;
    EngineRecord<Vec2>(names::kVector2).Field("x", &Vec2::x).Field("y", &Vec2::y).Register();
    EngineRecord<Vector3>(names::kVector3)
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Register();
    EngineRecord<Vector4Value>(names::kVector4)
        .Field("x", &Vector4Value::x)
        .Field("y", &Vector4Value::y)
        .Field("z", &Vector4Value::z)
        .Field("w", &Vector4Value::w)
        .Register();
    EngineRecord<Quaternion>(names::kQuaternion)
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Register();
    // Here the wire names differ from the C++ members: w travels as "width" and h as "height".
    EngineRecord<Rect>(names::kRect)
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::w)
        .Field("height", &Rect::h)
        .Register();
    EngineRecord<Color>(names::kColor)
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Register();
    EngineRecord<Color32Value>(names::kColor32)
        .Field("r", &Color32Value::r)
        .Field("g", &Color32Value::g)
        .Field("b", &Color32Value::b)
        .Field("a", &Color32Value::a)
        .Register();
    return true;
  }();
  (void)done;
}

}  // namespace apps

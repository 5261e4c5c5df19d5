#pragma once
// Forward declarations of the engine core's types, for headers that only name them.

#include <cstdint>

namespace engine {

class Object;
class GameObject;
class Transform;
class Component;
class Scene;
class SceneManager;
class World;
class WorldSystem;
class Time;
class Random;
class RandomSource;
class Routine;
class Tween;
class TweenHandle;
class Collider;
struct Vector3;
struct Quaternion;
struct RoutineHandle;
template <class T>
class Ref;
template <class Derived, class Base>
class Behaviour;
using TimerId = std::uint64_t;

}  // namespace engine

#pragma once
// One named link of an ObjLinks component: a code name and a scene object (or none).

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace infra {

struct ObjLink {
  std::string codeName = "null";
  engine::Ref<engine::GameObject> obj;

  ObjLink() = default;
  // `name` when not empty, else the object's own name, else "null".
  ObjLink(const std::string& name, engine::GameObject* object) : obj(object) {
    if (!name.empty()) codeName = name;
    else if (object && !object->name().empty()) codeName = object->name();
  }
};

}  // namespace infra

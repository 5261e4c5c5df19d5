#pragma once
// Shortcuts through a scene object's ObjLinks component. Main thread only.

#include <string>

#include "engine/core/game_object.h"
#include "infra/obj_links.h"

namespace infra {

struct GameOjectExt {
  // GetObj(name) of obj's ObjLinks; null when obj is null or has none.
  [[nodiscard]] static engine::GameObject* GetLinkObj(engine::GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    ObjLinks* links = obj->GetComponent<ObjLinks>();
    return links ? links->GetObj(name) : nullptr;
  }
  // The T on the linked object; null when there is no such object or it has no T.
  template <class T>
  [[nodiscard]] static T* GetLinkComponent(engine::GameObject* obj, const std::string& name) {
    engine::GameObject* linked = GetLinkObj(obj, name);
    return linked ? linked->GetComponent<T>() : nullptr;
  }
};

}  // namespace infra

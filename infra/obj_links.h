#pragma once
// Named links from a scene object to other objects, placed by the scene's author, through
// which screens find their parts by name ("template", "costIcon", "costTxt"). A copy made by
// Instantiate points its links at the matching objects of the copy (found by their child
// positions), as a copied scene object should. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "infra/obj_link.h"

namespace infra {

class ObjLinks : public engine::Behaviour<ObjLinks> {
 public:
  ObjLinks() = default;
  ObjLinks(const ObjLinks& other);

  [[nodiscard]] bool Contains(const std::string& name);
  // The object of the first link named `name`; null when none (or when it is gone).
  [[nodiscard]] engine::GameObject* GetObj(const std::string& name);
  // Replaces name and object of the link at `index` (the name as given, even empty), or, when
  // `index` is past the last link, appends ObjLink(name, obj). Returns the link, valid until the
  // list next changes. A negative index throws std::out_of_range.
  ObjLink& SetObj(int index, const std::string& name, engine::GameObject* obj);
  // Replaces the link at `index`, or appends past the last. Negative: std::out_of_range.
  void SetLink(int index, const ObjLink& link);
  // The link at `index`; null past the last. Negative: std::out_of_range.
  [[nodiscard]] const ObjLink* GetLink(int index);

  [[nodiscard]] std::size_t Count() const { return links.size(); }

  void Awake() override { RemapCopiedLinks(); }

  std::vector<ObjLink> links;

 private:
  static void CheckIndex(int index);
  // Links of a copy that still name objects of the original's subtree move to the copy's.
  void RemapCopiedLinks();

  engine::Ref<engine::GameObject> m_copiedFrom;
};

}  // namespace infra

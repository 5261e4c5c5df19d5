/*
 * Looks up and edits a list of named object links, and moves the links of a copied component over
 * to the copy's own objects. The copy constructor only records the original object; the mapping
 * itself waits for Awake or for the first lookup or edit by name or index, whichever comes first.
 * Count and direct access to the list do not trigger it.
 */
#include "infra/obj_links.h"

#include <stdexcept>

namespace infra {
namespace {

// Child positions from `root` down to `target`; false when `target` is not in root's subtree.
bool PathFrom(const engine::Transform& root, const engine::Transform& target, std::vector<std::size_t>& path) {
  path.clear();
  // Climbs from target to root and puts each sibling index in front, so the path reads downwards:
  // child 2 of root's child 0 gives {0, 2}. The root itself gives an empty path, which later maps
  // to the copy's own object.
  for (const engine::Transform* t = &target; t != &root; t = t->parent()) {
    if (!t->parent()) return false;
    path.insert(path.begin(), t->GetSiblingIndex());
  }
  return true;
}

}  // namespace

// Only attached components are copied (by Instantiate). A copy of a copy that has not mapped
// its links yet maps from the same original.
ObjLinks::ObjLinks(const ObjLinks& other)
    : Behaviour(other),
      links(other.links),
      m_copiedFrom(other.m_copiedFrom ? other.m_copiedFrom : &other.gameObject()) {}

void ObjLinks::RemapCopiedLinks() {
  engine::GameObject* original = m_copiedFrom.get();
  // Cleared first, so the mapping runs at most once per copy and a link set afterwards to one of
  // the original's objects stays as set.
  m_copiedFrom.Reset();
  if (!original || original == &gameObject()) return;
  std::vector<std::size_t> path;
  for (ObjLink& link : links) {
    engine::GameObject* target = link.obj.get();
    // Links to objects outside the original's subtree stay shared with the original.
    if (!target || !PathFrom(original->transform(), target->transform(), path)) continue;
    engine::Transform* mapped = &transform();
    for (const std::size_t index : path) {
      mapped = mapped ? mapped->GetChild(index) : nullptr;
    }
    // When the copy has no child at some step of the path, the link keeps its old target.
    if (mapped) link.obj.Reset(&mapped->gameObject());
  }
}

void ObjLinks::CheckIndex(int index) {
  if (index < 0) throw std::out_of_range("ObjLinks: negative link index " + std::to_string(index));
}

bool ObjLinks::Contains(const std::string& name) {
  RemapCopiedLinks();
  for (const ObjLink& link : links)
    if (link.codeName == name) return true;
  return false;
}

engine::GameObject* ObjLinks::GetObj(const std::string& name) {
  RemapCopiedLinks();
  for (const ObjLink& link : links)
    if (link.codeName == name) return link.obj.get();
  return nullptr;
}

ObjLink& ObjLinks::SetObj(int index, const std::string& name, engine::GameObject* obj) {
  CheckIndex(index);
  RemapCopiedLinks();
  if (static_cast<std::size_t>(index) < links.size()) {
    ObjLink& link = links[static_cast<std::size_t>(index)];
    link.codeName = name;
    link.obj.Reset(obj);
    return link;
  }
  links.emplace_back(name, obj);
  return links.back();
}

void ObjLinks::SetLink(int index, const ObjLink& link) {
  CheckIndex(index);
  RemapCopiedLinks();
  if (static_cast<std::size_t>(index) < links.size()) links[static_cast<std::size_t>(index)] = link;
  else links.push_back(link);
}

const ObjLink* ObjLinks::GetLink(int index) {
  CheckIndex(index);
  RemapCopiedLinks();
  return static_cast<std::size_t>(index) < links.size() ? &links[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace infra

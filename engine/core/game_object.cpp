/*
 * Creates, searches, copies and toggles scene objects through the current World. Copying has two
 * phases: CopyShell builds the complete tree with nothing woken, then InstantiateImpl places the
 * root and asks the world to activate it. Components enter through Attach, which links them to
 * their object before the world hears of them. Name and tag searches walk the active scene before
 * the kept scene and stop descending at an inactive object.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name, World& world) : Object(std::move(name)), world_(&world) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return World::Current().NewObject(std::move(name), parent, false);
}

GameObject& GameObject::CreateTemplate(std::string name) {
  return World::Current().NewObject(std::move(name), nullptr, true);
}

namespace {
// Checks the object before its children, so a match higher in a branch wins; an inactive object
// hides its whole branch.
GameObject* FindInTree(GameObject& go, std::string_view name) {
  if (!go.activeSelf()) return nullptr;
  if (go.name() == name) return &go;
  for (std::size_t i = 0; i < go.transform().childCount(); ++i)
    if (GameObject* hit = FindInTree(go.transform().GetChild(i)->gameObject(), name)) return hit;
  return nullptr;
}

template <class F>
void ForEachLoadedActive(World& w, F&& f) {
  std::vector<GameObject*> stack;
  for (Scene* scene : {&w.activeScene(), &w.keptScene()}) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      stack.push_back(root);
      while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeSelf()) continue;
        if (!f(*go)) return;
        // Pushed last to first because the stack reverses order: children A, B, C go in as C, B, A
        // and are visited as A, B, C.
        for (std::size_t i = go->transform().childCount(); i-- > 0;)
          stack.push_back(&go->transform().GetChild(i)->gameObject());
      }
    }
  }
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  World& w = World::Current();
  const auto slash = name.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = name.substr(0, slash);
    // Only the first slash splits: "A/B/C" looks for root "A" and leaves "B/C" to Transform::Find.
    // Roots may share a name, so a failed path moves on to the next one.
    std::string_view rest = name.substr(slash + 1);
    for (Scene* scene : {&w.activeScene(), &w.keptScene()}) {
      for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != first || !root->activeSelf()) continue;
        Transform* t = root->transform().Find(rest);
        // The root was checked above; this also rejects a target that is inactive itself or sits
        // under an inactive parent in between.
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    }
    return nullptr;
  }
  for (Scene* scene : {&w.activeScene(), &w.keptScene()}) {
    for (GameObject* root : scene->GetRootGameObjects())
      if (GameObject* hit = FindInTree(*root, name)) return hit;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachLoadedActive(World::Current(), [&](GameObject& go) {
    if (go.CompareTag(tag)) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachLoadedActive(World::Current(), [&](GameObject& go) {
    if (go.CompareTag(tag)) out.push_back(&go);
    return true;
  });
  return out;
}

GameObject& GameObject::InstantiateImpl(const GameObject& original, Transform* parent, const Vector3* position,
                                        const Quaternion* rotation) {
  World& w = World::Current();
  GameObject& root = CopyShell(w, original, parent);
  root.SetName(original.name() + "(Clone)");
  // CopyShell copied the local pose, which is wrong for a root if the original had a parent. With
  // an unrotated, unscaled parent at x = 10 and a local x of 1, the copy needs 11. Scale stays the
  // local one.
  if (!parent) {
    root.transform_.localPosition_ = original.transform().position();
    root.transform_.localRotation_ = original.transform().rotation();
    root.transform_.Invalidate();
  }
  if (position) root.transform_.SetPosition(*position);
  if (rotation) root.transform_.SetRotation(*rotation);
  // Woken only once complete and placed, so Awake/OnEnable see the final copy.
  w.ActivateSubtree(root);
  return root;
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject& GameObject::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                    Transform* parent) {
  return InstantiateImpl(original, parent, &position, &rotation);
}

GameObject& GameObject::CopyShell(World& w, const GameObject& src, Transform* parent) {
  GameObject& copy = w.NewObject(src.name(), parent, false);
  copy.tag_ = src.tag_;
  // Written directly, not through SetActive, so the world isn't asked to refresh a half-built
  // copy.
  copy.activeSelf_ = src.activeSelf_;
  copy.transform_.localPosition_ = src.transform_.localPosition_;
  copy.transform_.localRotation_ = src.transform_.localRotation_;
  copy.transform_.localScale_ = src.transform_.localScale_;
  copy.transform_.Invalidate();
  for (const auto& c : src.components_) {
    if (!c->destroying_) copy.Attach(c->Clone(), false);
  }
  for (Transform* child : src.transform_.children_) CopyShell(w, child->gameObject(), &copy.transform_);
  return copy;
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent_)
    if (!t->owner_->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Templates and dying objects only store the flag; no callbacks follow from it.
  if (!isTemplate_ && !destroying_) world_->RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, bool activate) {
  // Taken before the move below; the component stays at the same address when its unique_ptr
  // changes hands.
  Component& c = *component;
  c.owner_ = this;
  c.transform_ = &transform_;
  // Must come before CountTriggerHandlers, which reads these bits.
  c.callbackBits_ = c.OverriddenCallbacks();
  CountTriggerHandlers(c, 1);
  components_.push_back(std::move(component));
  if (isTemplate_) return;
  world_->RegisterComponent(c);
  if (!activate) return;
  if (activeInHierarchy() && !c.awoken_) {
    // Set before the call, so that if Awake leads back to this component it already counts as
    // awoken.
    c.awoken_ = true;
    // Awake runs user code that may free this component; the handle detects that before c is used
    // again.
    Ref<Component> alive(&c);
    c.Awake();
    if (!alive) return;
  }
  world_->RefreshComponent(c);
}

// Pass 1 to add and -1 to remove. The cast turns -1 into 4294967295, and unsigned wraparound makes
// 3 + 4294967295 equal 2.
void GameObject::CountTriggerHandlers(const Component& c, int delta) {
  const std::uint8_t kinds[3] = {kTriggerEnterCallback, kTriggerStayCallback, kTriggerExitCallback};
  for (int k = 0; k < 3; ++k)
    if (c.callbackBits_ & kinds[k]) triggerHandlers_[k] += static_cast<std::uint32_t>(delta);
}

// Checks the parents once here; Walk then needs only each object's own flag. Returns true when
// nothing was visited, false only when visit stopped the walk.
bool GameObject::VisitSubtreeImpl(bool includeInactive, const std::function<bool(Component&)>& visit) const {
  if (!includeInactive && !activeInHierarchy()) return true;
  return Walk(*this, includeInactive, visit);
}

}  // namespace engine

/*
 * Checks how GameObjects are copied, looked up, referred to and destroyed. Each test builds a
 * small hierarchy in its own World and compares addresses to tell a copy or a search result from
 * the other objects. Health and its derived class Poison serve to test searches by base type,
 * while Recorder writes down the callbacks an object gets. DestroyImmediate takes effect at once,
 * but Destroy needs a Tick before the object or component is gone, so the order of these calls
 * matters in the tests.
 */
#include "engine/core/game_object.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// Carries plain data to be copied, and notes in Awake how often it was woken and how many children
// its object had then. This shows at what point of the copying Awake runs.
struct Health : Behaviour<Health> {
  float hp = 10.0f;
  Ref<GameObject> link;
  int awakes = 0;
  // Stays -1 until Awake runs, which sets it apart from an object woken with no children.
  int childrenAtAwake = -1;
  void Awake() override {
    ++awakes;
    childrenAtAwake = static_cast<int>(transform().childCount());
  }
};

// Derives from Health through the second argument of Behaviour, so a search for Health also finds
// a Poison.
struct Poison : Behaviour<Poison, Health> {
  int dose = 3;
};

TEST(GameObject, InstantiateCopiesChildrenComponentsAndPlacement) {
  World world;
  GameObject& original = GameObject::Create("monster");
  original.SetTag("monster");
  original.transform().SetLocalPosition({1, 2, 3});
  original.transform().SetLocalScale({2, 2, 2});
  auto& h = original.AddComponent<Health>();
  h.hp = 42.0f;
  GameObject& bar = GameObject::Create("bar", &original.transform());
  bar.transform().SetLocalPosition({0, 1, 0});
  bar.AddComponent<Poison>().dose = 7;
  GameObject& hidden = GameObject::Create("hidden", &bar.transform());
  hidden.SetActive(false);
  // Points into the subtree that is about to be copied, to show whether the copy's link is
  // redirected.
  h.link = Ref<GameObject>(bar);

  GameObject& copy = GameObject::Instantiate(original);
  EXPECT_EQ(copy.name(), "monster(Clone)");
  EXPECT_TRUE(copy.CompareTag("monster"));
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.transform().position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copy.transform().localScale(), (Vector3{2, 2, 2}));
  auto* ch = copy.GetComponent<Health>();
  ASSERT_NE(ch, nullptr);
  EXPECT_NE(ch, &h);
  EXPECT_FLOAT_EQ(ch->hp, 42.0f);
  EXPECT_EQ(ch->awakes, h.awakes + 1);  // fields are copied, then the copy has its own Awake
  EXPECT_EQ(ch->childrenAtAwake, 1);    // woken once the whole copy exists
  // References inside the copied subtree keep naming the originals.
  EXPECT_EQ(ch->link.get(), &bar);

  Transform* copiedBar = copy.transform().Find("bar");
  ASSERT_NE(copiedBar, nullptr);
  EXPECT_NE(copiedBar, &bar.transform());
  EXPECT_EQ(copiedBar->gameObject().name(), "bar");
  // The bar's local offset (0, 1, 0) is doubled by the parent's scale and added to (1, 2, 3),
  // giving (1, 4, 3). The copy therefore kept both the parent's scale and the local position.
  EXPECT_EQ(copiedBar->position(), (Vector3{1, 4, 3}));
  auto* poison = copiedBar->gameObject().GetComponent<Poison>();
  ASSERT_NE(poison, nullptr);
  EXPECT_EQ(poison->dose, 7);
  // Transform::Find reaches an inactive child by its path, unlike GameObject::Find, which skips
  // inactive objects.
  Transform* copiedHidden = copy.transform().Find("bar/hidden");
  ASSERT_NE(copiedHidden, nullptr);
  EXPECT_FALSE(copiedHidden->gameObject().activeSelf());

  // Changing the copy must leave the original alone: the two share no component data.
  ch->hp = 1.0f;
  EXPECT_FLOAT_EQ(h.hp, 42.0f);
}

TEST(GameObject, InstantiateUnderAParentKeepsTheLocalPlacement) {
  World world;
  GameObject& tmpl = GameObject::CreateTemplate("bullet");
  tmpl.transform().SetLocalPosition({0, 0, 5});
  GameObject& pool = GameObject::Create("pool");
  pool.transform().SetPosition({10, 0, 0});
  GameObject& copy = GameObject::Instantiate(tmpl, &pool.transform());
  EXPECT_EQ(copy.transform().parent(), &pool.transform());
  // The template's local (0, 0, 5) is kept under a parent at (10, 0, 0), which gives the world
  // position (10, 0, 5).
  EXPECT_EQ(copy.transform().position(), (Vector3{10, 0, 5}));
  EXPECT_FALSE(copy.isTemplate());
  // This overload takes the placement from its arguments and not from the template. A turn of 90
  // degrees about y brings forward round to right; the rotation is not exact in floats, so the
  // comparison is approximate.
  GameObject& placed = GameObject::Instantiate(tmpl, {1, 1, 1}, Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(ApproxEqual(placed.transform().position(), {1, 1, 1}));
  EXPECT_TRUE(ApproxEqual(placed.transform().forward(), Vector3::right()));
}

TEST(GameObject, TemplatesAreNeverCalledBackButTheirCopiesAre) {
  World world;
  auto journal = std::make_shared<Journal>();
  GameObject& tmpl = GameObject::CreateTemplate("fx");
  tmpl.AddComponent<Recorder>(journal, "t");
  world.Tick(0.02f);
  EXPECT_TRUE(journal->empty());
  // The ordinary search passes over templates; only FindTemplate returns them.
  EXPECT_EQ(GameObject::Find("fx"), nullptr);
  EXPECT_EQ(world.FindTemplate("fx"), &tmpl);
  GameObject::Instantiate(tmpl);
  world.Tick(0.02f);
  // Awake and OnEnable run inside Instantiate, still in frame 1, while Start waits for the next
  // tick. All entries come from the copy, as the journal was empty before.
  EXPECT_EQ(*journal, (Journal{"t:Awake@1", "t:OnEnable@1", "t:Start@2"}));
}

TEST(GameObject, InstantiateOfAComponentReturnsTheCopysComponent) {
  World world;
  GameObject& go = GameObject::Create("go");
  go.AddComponent<Health>();
  auto& p = go.AddComponent<Poison>();
  p.dose = 9;
  Poison& copy = Object::Instantiate(p);
  EXPECT_NE(&copy, &p);
  EXPECT_EQ(copy.dose, 9);
  EXPECT_EQ(&copy.gameObject().transform().gameObject(), &copy.gameObject());
  // Copying by component copies the whole object: Health is at index 0 again and the Poison at
  // index 1, in the original order.
  EXPECT_EQ(copy.gameObject().GetComponentAt(1), &copy);
}

TEST(GameObject, GetComponentFindsDerivedTypesAndSearchesChildren) {
  World world;
  GameObject& root = GameObject::Create("root");
  GameObject& a = GameObject::Create("a", &root.transform());
  GameObject& b = GameObject::Create("b", &root.transform());
  auto& inactivePoison = a.AddComponent<Poison>();
  a.SetActive(false);
  auto& health = b.AddComponent<Health>();
  EXPECT_EQ(root.GetComponent<Health>(), nullptr);
  // The inactive child a is skipped although it comes first; passing true includes it, and its
  // Poison is then the first match.
  EXPECT_EQ(root.GetComponentInChildren<Health>(), &health);
  EXPECT_EQ(root.GetComponentInChildren<Health>(true), &inactivePoison);
  EXPECT_EQ(a.GetComponent<Health>(), &inactivePoison);  // a Poison is a Health
  EXPECT_EQ(b.GetComponent<Poison>(), nullptr);
  EXPECT_EQ(health.GetComponent<Health>(), &health);
  EXPECT_EQ(health.name(), "b");  // a component is named after its object
  health.SetName("b2");
  EXPECT_EQ(b.name(), "b2");
}

// Type tests are remembered per class: later objects of a class, and other target types asked
// about the same class, get what dynamic_cast gives, also where the part sits at an offset.
TEST(GameObject, TypeTestsAgreeWithDynamicCastForEveryObjectOfAClass) {
  World world;
  // Not a Component itself, so finding it takes a cast across from the Component part of Marked to
  // its other base.
  struct Tagged {
    virtual ~Tagged() = default;
    int mark = 7;
  };
  struct Marked : Tagged, Behaviour<Marked> {};  // its Component part is not at its start
  GameObject& root = GameObject::Create("root");
  std::vector<Component*> made;
  for (int i = 0; i < 3; ++i) {
    GameObject& go = GameObject::Create("go", &root.transform());
    made.push_back(&go.AddComponent<Health>());
    made.push_back(&go.AddComponent<Marked>());
    made.push_back(&go.AddComponent<Poison>());
  }
  // Three objects with three components each mean that every object is checked three times, so
  // most passes ask about classes whose answer is already known.
  for (Component* c : made) {
    GameObject& go = c->gameObject();
    EXPECT_EQ(go.GetComponent<Marked>(), dynamic_cast<Marked*>(go.GetComponentAt(1)));
    // The Tagged part and the Component part have different addresses, so a result without the
    // right pointer adjustment would fail here or read a wrong mark below.
    EXPECT_EQ(go.GetComponent<Tagged>(), dynamic_cast<Tagged*>(go.GetComponentAt(1)));
    EXPECT_EQ(go.GetComponent<Tagged>()->mark, 7);
    EXPECT_EQ(go.GetComponent<Poison>(), go.GetComponentAt(2));
    EXPECT_EQ(go.GetComponent<Health>(), go.GetComponentAt(0));
    // The Health and the Poison both count, as a Poison is a Health.
    EXPECT_EQ(go.GetComponents<Health>().size(), 2u);
    EXPECT_EQ(go.GetComponent<Component>(), go.GetComponentAt(0));
  }
  EXPECT_EQ(root.GetComponentInChildren<Poison>(), made[2]);
  EXPECT_EQ(Object::CountObjectsOfType<Tagged>(), 3u);
}

// GetComponent remembers its last answer per object; removals, destroys and additions show.
TEST(GameObject, GetComponentFollowsRemovalsAndAdditions) {
  World world;
  // Asks for a sibling component during its own destruction and stores the answer outside itself,
  // where the test can read it afterwards. The pointer must be set before the object is destroyed,
  // since OnDestroy writes through it unchecked.
  struct Watcher : Behaviour<Watcher> {
    Health** seenAtDestroy = nullptr;
    void OnDestroy() override { *seenAtDestroy = GetComponent<Health>(); }
  };
  GameObject& go = GameObject::Create("go");
  auto& first = go.AddComponent<Health>();
  auto& poison = go.AddComponent<Poison>();
  EXPECT_EQ(go.GetComponent<Health>(), &first);
  EXPECT_EQ(go.GetComponent<Poison>(), &poison);
  // Asks for Health again after a search for another type, so an answer remembered for Poison must
  // not be returned.
  EXPECT_EQ(go.GetComponent<Health>(), &first);
  Object::DestroyImmediate(first);
  // With the first Health gone, the Poison is the next match; a remembered pointer to the
  // destroyed component would be dangling.
  EXPECT_EQ(go.GetComponent<Health>(), &poison);
  Object::Destroy(poison);
  EXPECT_EQ(go.GetComponent<Health>(), &poison);  // until the end of the frame
  world.Tick(0.02f);
  EXPECT_EQ(go.GetComponent<Health>(), nullptr);
  auto& added = go.AddComponent<Health>();
  EXPECT_EQ(go.GetComponent<Health>(), &added);
  // Starts out non-null, so the null at the end proves that the watcher ran and found nothing.
  Health* seen = &added;
  go.AddComponent<Watcher>().seenAtDestroy = &seen;
  Object::DestroyImmediate(go);  // `added` is being destroyed when the watcher asks
  EXPECT_EQ(seen, nullptr);
}

TEST(GameObject, FindLooksUpActiveObjectsByNameOrPath) {
  World world;
  GameObject& canvas = GameObject::Create("Canvas");
  GameObject& attr = GameObject::Create("属性", &canvas.transform());
  GameObject& speed = GameObject::Create("攻速", &attr.transform());
  GameObject& off = GameObject::Create("off");
  off.SetActive(false);
  EXPECT_EQ(GameObject::Find("攻速"), &speed);
  EXPECT_EQ(GameObject::Find("Canvas/属性/攻速"), &speed);
  EXPECT_EQ(GameObject::Find("属性/攻速"), nullptr);  // a path starts at a root
  EXPECT_EQ(GameObject::Find("off"), nullptr);
  EXPECT_EQ(GameObject::Find("missing"), nullptr);
  // Deactivating the parent hides the child too, though the child's own active flag was not
  // changed.
  attr.SetActive(false);
  EXPECT_EQ(GameObject::Find("攻速"), nullptr);
  EXPECT_EQ(GameObject::Find("Canvas/属性/攻速"), nullptr);
}

TEST(GameObject, FindsObjectsByTag) {
  World world;
  GameObject& m1 = GameObject::Create("m1");
  m1.SetTag("monster");
  GameObject& m2 = GameObject::Create("m2", &m1.transform());
  m2.SetTag("monster");
  GameObject& m3 = GameObject::Create("m3");
  m3.SetTag("monster");
  m3.SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("monster"), &m1);
  // The child m2 is found as well as the root m1, and the inactive m3 is left out.
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("monster"), (std::vector<GameObject*>{&m1, &m2}));
  EXPECT_EQ(GameObject::FindWithTag("bullet"), nullptr);
}

TEST(GameObject, RefCopiesAndComparesAndOutlivesItsTarget) {
  World world;
  GameObject& go = GameObject::Create("go");
  auto& p = go.AddComponent<Poison>();
  Ref<Poison> rp(p);
  // A Ref to a derived type converts to a Ref to its base and still names the same object.
  Ref<Health> rh = rp;
  Ref<Health> empty;
  EXPECT_TRUE(rh == rp);
  EXPECT_EQ(rh.get(), &p);
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.get(), nullptr);
  Object::DestroyImmediate(go);
  // No tick is needed: immediate destruction empties the Ref at once, so get() gives null and not
  // a dangling pointer.
  EXPECT_EQ(rh.get(), nullptr);
  EXPECT_TRUE(rh == rp);
}

}  // namespace
}  // namespace engine

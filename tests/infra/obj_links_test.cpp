/*
 * Exercises a component that holds an ordered list of links, each a name paired with an object,
 * found by index or by name. The first test builds single links directly; the others share a
 * fixture whose panel carries the list and has two children to link to. Writes go through SetObj
 * or SetLink, reads through GetLink, GetObj and Contains. Later tests destroy a linked object,
 * copy the whole panel and reach the links through the game object helpers.
 */
#include "infra/obj_links.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/world.h"
#include "infra/game_oject_ext.h"

namespace infra {
namespace {

// Gives the last test a component type to look up through a link: b gets one, a does not.
struct Label : engine::Behaviour<Label> {
  std::string text;
};

TEST(ObjLink, NamesFallBackToTheObjectsNameThenNull) {
  engine::World world;
  auto& icon = engine::GameObject::Create("costIcon");
  auto& unnamed = engine::GameObject::Create("");
  EXPECT_EQ(ObjLink().codeName, "null");
  EXPECT_FALSE(ObjLink().obj);
  EXPECT_EQ(ObjLink("", nullptr).codeName, "null");
  EXPECT_EQ(ObjLink("", &icon).codeName, "costIcon");
  EXPECT_EQ(ObjLink("", &unnamed).codeName, "null");
  EXPECT_EQ(ObjLink("icon", &icon).codeName, "icon");
}

// Members are initialised from top to bottom, so the world exists before the objects and the panel
// before its children. The order of a and b also matters: the copy test expects them as child 0
// and child 1.
class ObjLinksTest : public ::testing::Test {
 protected:
  engine::World world;
  engine::GameObject& panel = engine::GameObject::Create("panel");
  engine::GameObject& a = engine::GameObject::Create("a", &panel.transform());
  engine::GameObject& b = engine::GameObject::Create("b", &panel.transform());
  ObjLinks& links = panel.AddComponent<ObjLinks>();
};

TEST_F(ObjLinksTest, SetObjPastTheEndAppendsOneLink) {
  links.SetObj(0, "first", &a);
  links.SetObj(1, "second", &b);
  auto& c = engine::GameObject::Create("c");
  // Index 5 leaves no gap in a list of two: the link lands at index 2, and reading index 3 gives
  // null instead of throwing.
  ObjLink& appended = links.SetObj(5, "third", &c);
  EXPECT_EQ(appended.codeName, "third");
  ASSERT_EQ(links.Count(), 3u);
  ASSERT_NE(links.GetLink(2), nullptr);
  EXPECT_EQ(links.GetLink(2)->obj.get(), &c);
  EXPECT_EQ(links.GetLink(3), nullptr);
  EXPECT_EQ(links.GetObj("third"), &c);
}

TEST_F(ObjLinksTest, SetObjInsideTheListStoresTheNameUnchanged) {
  links.SetObj(0, "first", &a);
  links.SetObj(0, "", &b);
  ASSERT_EQ(links.Count(), 1u);
  EXPECT_EQ(links.GetLink(0)->codeName, "");
  EXPECT_EQ(links.GetLink(0)->obj.get(), &b);
  // Appending takes the constructor's rule instead.
  links.SetObj(1, "", &a);
  EXPECT_EQ(links.GetLink(1)->codeName, "a");
}

TEST_F(ObjLinksTest, GetObjGivesTheFirstOfTwoLinksWithOneName) {
  links.SetLink(0, ObjLink("template", &a));
  // With one link in the list, index 7 also just appends, so both links now carry the name
  // "template".
  links.SetLink(7, ObjLink("template", &b));
  EXPECT_TRUE(links.Contains("template"));
  EXPECT_FALSE(links.Contains("costTxt"));
  EXPECT_EQ(links.GetObj("template"), &a);
  EXPECT_EQ(links.GetObj("costTxt"), nullptr);
  links.SetLink(0, ObjLink("other", &b));
  EXPECT_EQ(links.GetObj("template"), &b);
}

TEST_F(ObjLinksTest, NegativeIndexIsAnError) {
  EXPECT_THROW(links.SetObj(-1, "x", &a), std::out_of_range);
  EXPECT_THROW(links.SetLink(-1, ObjLink()), std::out_of_range);
  EXPECT_THROW((void)links.GetLink(-1), std::out_of_range);
}

TEST_F(ObjLinksTest, LinkToADestroyedObjectGivesNull) {
  links.SetObj(0, "a", &a);
  engine::Object::DestroyImmediate(&a);
  // The link outlives its object, so a true Contains does not promise a non-null GetObj.
  EXPECT_TRUE(links.Contains("a"));
  EXPECT_EQ(links.GetObj("a"), nullptr);
}

TEST_F(ObjLinksTest, ACopyLinksToItsOwnParts) {
  auto& outside = engine::GameObject::Create("outside");
  auto& deep = engine::GameObject::Create("deep", &b.transform());
  links.SetObj(0, "a", &a);
  links.SetObj(1, "deep", &deep);
  links.SetObj(2, "self", &panel);
  links.SetObj(3, "outside", &outside);
  panel.SetActive(false);  // an inactive copy maps its links on first use
  // Both passes expect the same mapping: links to the panel or to something below it move to the
  // matching object in the copy, while a link to an object outside stays shared.
  for (bool active : {true, false}) {
    SCOPED_TRACE(active);
    panel.SetActive(active);
    engine::GameObject& copy = engine::GameObject::Instantiate(panel);
    ObjLinks* copied = copy.GetComponent<ObjLinks>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetObj("a"), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(copied->GetObj("deep"), &copy.transform().GetChild(1)->GetChild(0)->gameObject());
    EXPECT_EQ(copied->GetObj("self"), &copy);
    EXPECT_EQ(copied->GetObj("outside"), &outside);
    EXPECT_EQ(links.GetObj("a"), &a);  // the original keeps its own
    // A copy of the copy maps to its own parts too.
    engine::GameObject& second = engine::GameObject::Instantiate(copy);
    EXPECT_EQ(second.GetComponent<ObjLinks>()->GetObj("deep"),
              &second.transform().GetChild(1)->GetChild(0)->gameObject());
  }
}

TEST_F(ObjLinksTest, GameObjectExtensionsGoThroughTheLinks) {
  auto& label = b.AddComponent<Label>();
  links.SetObj(0, "costTxt", &b);
  links.SetObj(1, "costIcon", &a);
  EXPECT_EQ(GameOjectExt::GetLinkObj(&panel, "costTxt"), &b);
  EXPECT_EQ(GameOjectExt::GetLinkObj(&a, "costTxt"), nullptr);  // no ObjLinks there
  EXPECT_EQ(GameOjectExt::GetLinkObj(nullptr, "costTxt"), nullptr);
  EXPECT_EQ(GameOjectExt::GetLinkComponent<Label>(&panel, "costTxt"), &label);
  // Null has two causes here: a is linked but has no Label, and "missing" has no link.
  EXPECT_EQ(GameOjectExt::GetLinkComponent<Label>(&panel, "costIcon"), nullptr);
  EXPECT_EQ(GameOjectExt::GetLinkComponent<Label>(&panel, "missing"), nullptr);
}

}  // namespace
}  // namespace infra

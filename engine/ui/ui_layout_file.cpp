/*
 * Turns JSON text into a tree of game objects with widget components. LoadLayout fetches the text
 * and hands it to BuildLayout, which parses it and runs one Builder from the root node; Node
 * creates an object, fills in its components and recurses into the children. The small readers
 * (Str, Num, Pair and the like) return a default when a key is absent and throw through Fail when
 * its value has the wrong type. BuildLayout catches that, destroys what was built so far and
 * returns the message as the error.
 */
#include "engine/ui/ui_layout_file.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {
namespace {

using nlohmann::json;

// A type of its own, so that BuildLayout can tell a fault in the layout from an exception of the
// JSON library.
struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Serves a single build: root_ and path_ carry over between the recursive Node calls and are not
// reset.
class Builder {
 public:
  // `path` is the parent's path, empty for the root: a node "ok" under "panel" becomes "panel/ok"
  // in messages.
  GameObject& Node(const json& j, Transform* parent, const std::string& path) {
    // Set before the first checks, so a child that is no object or has no name is reported under
    // its parent.
    path_ = path;
    if (!j.is_object()) Fail("a node must be an object");
    std::string name = Str(j, "name", "");
    if (name.empty()) Fail("\"name\" is missing");
    path_ = path.empty() ? name : path + "/" + name;
    // Checked before the object is created; a misspelt key is an error rather than a silently used
    // default.
    Keys(j, {"name", "rect", "stretch", "active", "image", "text", "button", "toggle", "slider", "input", "scroll",
             "canvas", "children"});
    GameObject& go = GameObject::Create(name, parent);
    if (!root_) root_ = &go;
    // The recursion into children overwrites path_, so this node keeps its own copy.
    const std::string here = path_;
    auto& rt = go.AddComponent<RectTransform>();
    // Stretching comes first, so keys given in "rect" override what it set and absent ones keep
    // it.
    if (Bool(j, "stretch", false)) rt.StretchToParent();
    if (auto it = j.find("rect"); it != j.end()) Rect(*it, rt);
    if (auto it = j.find("canvas"); it != j.end()) {
      Keys(*it, {"sortingOrder"});
      go.AddComponent<Canvas>().sortingOrder = Int(*it, "sortingOrder", 0);
    }
    // The ui:: is needed because inside this class plain Image names the member function, not the
    // component.
    if (auto it = j.find("image"); it != j.end()) Image(*it, go.AddComponent<ui::Image>());
    if (auto it = j.find("text"); it != j.end()) Text(*it, go.AddComponent<ui::Text>());
    if (auto it = j.find("button"); it != j.end()) {
      Keys(*it, {"interactable"});
      go.AddComponent<Button>().interactable = Bool(*it, "interactable", true);
    }
    if (auto it = j.find("toggle"); it != j.end()) {
      Keys(*it, {"on", "interactable"});
      auto& t = go.AddComponent<Toggle>();
      t.SetIsOnWithoutNotify(Bool(*it, "on", false));
      t.interactable = Bool(*it, "interactable", true);
    }
    if (auto it = j.find("slider"); it != j.end()) Slider(*it, go.AddComponent<ui::Slider>());
    if (auto it = j.find("input"); it != j.end()) Input(*it, go.AddComponent<InputField>());
    // Children are built before "scroll" is read, because the row template is looked up among
    // them.
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) Fail("\"children\" must be an array");
      for (const json& child : *it) Node(child, &go.transform(), here);
      // Back to this node's path, so that a fault in "scroll" below is not blamed on the last
      // child.
      path_ = here;
    }
    if (auto it = j.find("scroll"); it != j.end()) {
      Keys(*it, {"spacing", "template", "padding"});
      auto& list = go.AddComponent<ScrollList>();
      list.spacing = Num(*it, "spacing", list.spacing);
      // One key sets both ends; when it is absent, both take the current paddingTop.
      list.paddingTop = list.paddingBottom = Num(*it, "padding", list.paddingTop);
      std::string tpl = Str(*it, "template", "");
      if (!tpl.empty()) {
        Transform* t = go.transform().Find(tpl);
        if (t == nullptr) Fail("scroll template \"" + tpl + "\" is not a child");
        list.rowTemplate = &t->gameObject();
      }
    }
    // Comes last, after the components and children have been added to the object.
    if (!Bool(j, "active", true)) go.SetActive(false);
    return go;
  }

  // The first object created, which BuildLayout destroys on failure. Null while nothing has been
  // created, for example when the root has no name.
  GameObject* root_ = nullptr;

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw LayoutError("node " + (path_.empty() ? std::string("(root)") : path_) + ": " + what);
  }
  // Also rejects a value that is not an object, such as "button": true. The readers below would
  // not notice: find() on a non-object just finds nothing, and every setting would fall back to
  // its default.
  void Keys(const json& j, std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : allowed) ok = ok || it.key() == k;
      if (!ok) Fail("unknown key \"" + it.key() + "\"");
    }
  }
  std::string Str(const json& j, const char* key, std::string def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
  }
  bool Bool(const json& j, const char* key, bool def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }
  float Num(const json& j, const char* key, float def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
    return it->get<float>();
  }
  // A number written with a decimal point is refused even if it is whole: 32 passes, 32.0 does
  // not.
  int Int(const json& j, const char* key, int def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_number_integer()) Fail(std::string("\"") + key + "\" must be a whole number");
    return it->get<int>();
  }
  // Needs exactly two numbers; a single number or a longer array is an error.
  Vec2 Pair(const json& j, const char* key, Vec2 def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      Fail(std::string("\"") + key + "\" must be [x, y]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
  }
  Color Colour(const json& j, const char* key, Color def) const {
    auto it = j.find(key);
    if (it == j.end()) return def;
    Color c;
    if (!it->is_string() || !ParseHexColor(it->get<std::string>(), c))
      Fail(std::string("\"") + key + "\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
  }
  template <class E>
  E Choice(const json& j, const char* key, E def, std::initializer_list<std::pair<const char*, E>> options) const {
    // A value that is not a string and a string that matches no option both end in the same error,
    // which lists the accepted names, as in "must be one of left, center, right".
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (it->is_string())
      for (auto& [name, value] : options)
        if (it->get<std::string>() == name) return value;
    std::string names;
    for (auto& [name, value] : options) names += std::string(names.empty() ? "" : ", ") + name;
    Fail(std::string("\"") + key + "\" must be one of " + names);
  }

  void Rect(const json& j, RectTransform& rt) {
    Keys(j, {"anchorMin", "anchorMax", "anchor", "pivot", "pos", "size"});
    // "anchor" is a shorthand for both corners, and the specific keys win over it: "anchor"
    // [0.5,1] with "anchorMax" [1,1] gives a minimum of (0.5,1) and a maximum of (1,1). Without
    // "anchor" each corner keeps its own current value.
    Vec2 anchor = Pair(j, "anchor", rt.anchorMin);
    rt.anchorMin = Pair(j, "anchorMin", anchor);
    rt.anchorMax = Pair(j, "anchorMax", j.contains("anchor") ? anchor : rt.anchorMax);
    rt.pivot = Pair(j, "pivot", rt.pivot);
    rt.sizeDelta = Pair(j, "size", rt.sizeDelta);
    rt.SetAnchoredPosition(Pair(j, "pos", rt.anchoredPosition()));
  }
  void Image(const json& j, ui::Image& img) {
    Keys(j, {"color", "sprite", "shape", "fill", "fillAmount", "raycast"});
    img.color = Colour(j, "color", img.color);
    img.sprite = Str(j, "sprite", "");
    img.shape = Choice(j, "shape", Shape::Rectangle,
                       {{"rectangle", Shape::Rectangle},
                        {"circle", Shape::Circle},
                        {"triangle", Shape::Triangle},
                        {"diamond", Shape::Diamond}});
    img.fillMethod = Choice(j, "fill", FillMethod::None,
                            {{"none", FillMethod::None},
                             {"horizontal", FillMethod::Horizontal},
                             {"vertical", FillMethod::Vertical},
                             {"radial", FillMethod::Radial360}});
    img.fillAmount = Num(j, "fillAmount", 1.0f);
    img.raycastTarget = Bool(j, "raycast", true);
  }
  void Text(const json& j, ui::Text& t) {
    Keys(j, {"text", "size", "color", "bold", "align", "valign", "wrap", "rich", "raycast", "fit"});
    t.text = Str(j, "text", "");
    t.fontSize = Int(j, "size", t.fontSize);
    if (t.fontSize < 1 || t.fontSize > 400) Fail("\"size\" must be 1 to 400");
    t.color = Colour(j, "color", t.color);
    t.bold = Bool(j, "bold", false);
    t.alignment = Choice(j, "align", HAlign::Center,
                         {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}});
    t.verticalAlignment = Choice(j, "valign", VAlign::Middle,
                                 {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
    t.wrap = Bool(j, "wrap", true);
    t.richText = Bool(j, "rich", true);
    t.raycastTarget = Bool(j, "raycast", false);
    t.shrinkToFit = Bool(j, "fit", false);
  }
  void Slider(const json& j, ui::Slider& s) {
    Keys(j, {"min", "max", "value", "whole", "handle", "interactable", "fillColor", "backgroundColor"});
    // The range and whole-number mode must be set before the value, which is clamped and rounded
    // against them: with "max" 30 and "whole" true, 10.4 becomes 10 and 45 becomes 30. An absent
    // "value" starts at the minimum.
    s.SetRange(Num(j, "min", 0.0f), Num(j, "max", 1.0f));
    s.SetWholeNumbers(Bool(j, "whole", false));
    s.SetValueWithoutNotify(Num(j, "value", s.minValue()));
    s.showHandle = Bool(j, "handle", true);
    s.interactable = Bool(j, "interactable", true);
    s.fillColor = Colour(j, "fillColor", s.fillColor);
    s.backgroundColor = Colour(j, "backgroundColor", s.backgroundColor);
  }
  void Input(const json& j, InputField& f) {
    Keys(j, {"placeholder", "password", "limit", "size", "text"});
    f.placeholder = Str(j, "placeholder", "");
    f.contentType = Bool(j, "password", false) ? ContentType::Password : ContentType::Standard;
    f.characterLimit = Int(j, "limit", 0);
    if (f.characterLimit < 0) Fail("\"limit\" must not be negative");
    f.fontSize = Int(j, "size", f.fontSize);
    f.SetTextWithoutNotify(Str(j, "text", ""));
  }

  std::string path_;
};

}  // namespace

LayoutBuild BuildLayout(std::string_view text, Transform* parent) {
  LayoutBuild out;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value
  // instead.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    out.error = "not valid JSON";
    return out;
  }
  // Declared outside the try block because the handlers need root_ for the cleanup.
  Builder builder;
  try {
    out.root = &builder.Node(j, parent, "");
  } catch (const LayoutError& e) {
    out.error = e.what();
    if (builder.root_) Object::DestroyImmediate(builder.root_);
    out.root = nullptr;
  } catch (const nlohmann::json::exception& e) {
    // The library's exceptions are not LayoutErrors, so they need their own handler with the same
    // cleanup.
    out.error = std::string("bad value: ") + e.what();
    if (builder.root_) Object::DestroyImmediate(builder.root_);
    out.root = nullptr;
  }
  return out;
}

LayoutBuild LoadLayout(std::string_view resourcePath, Transform* parent) {
  auto text = Resources::LoadText(resourcePath);
  if (!text) return {nullptr, "layout not found: " + std::string(resourcePath)};
  LayoutBuild out = BuildLayout(*text, parent);
  // Puts the resource in front of the node path, as in "ui/panel: node a/b: ...".
  if (!out.error.empty()) out.error = std::string(resourcePath) + ": " + out.error;
  return out;
}

}  // namespace engine::ui

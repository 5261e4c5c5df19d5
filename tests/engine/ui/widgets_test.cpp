/*
 * Drives the widgets through a real World, both by object path and by raw pointer and key events.
 * Click, SetSlider and TypeText find a widget by its path below the canvas and report why an
 * action was refused, while TapAt and Dispatch go through UiSystem and return whether the
 * interface took the event. Rectangles come from UiSystem::Layout, so it runs before positions are
 * compared or pointer events sent, and again after objects move. What is drawn is checked through
 * a RecordingPainter passed to UiSystem::Draw.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/field_view.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/painter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {
namespace {

// A canvas with one panel holding a button, a slider, a toggle and an input field.
class WidgetTree : public ::testing::Test {
 protected:
  // GameObject::Create is given no world; the member world is already constructed when this body
  // runs, so the objects have one to live in. Siblings are drawn in the order they are added here,
  // which also decides which one is on top for a press.
  WidgetTree() {
    canvas = &GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    panel = &Add("面板", &canvas->transform(), {0, 0, 720, 1280});
    button = &Add("按钮", &panel->transform(), {100, 100, 200, 80}).AddComponent<Button>();
    button->gameObject().AddComponent<Image>(Color::Blue());
    slider = &Add("滑条", &panel->transform(), {100, 300, 400, 40}).AddComponent<Slider>();
    toggle = &Add("开关", &panel->transform(), {100, 400, 40, 40}).AddComponent<Toggle>();
    field = &Add("账号", &panel->transform(), {100, 500, 400, 60}).AddComponent<InputField>();
    button->onClick.AddListener([this] { ++clicks; });
    slider->onValueChanged.AddListener([this](float v) { lastSlider = v; });
    field->onEndEdit.AddListener([this](const std::string& s) { submitted = s; });
  }

  // An object with a bottom-left anchored rectangle (x, y, w, h) inside its parent.
  static GameObject& Add(std::string name, Transform* parent, Rect r) {
    GameObject& go = GameObject::Create(std::move(name), parent);
    auto& rt = go.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{0, 0}, Vec2{0, 0}, Vec2{r.w, r.h});
    rt.SetAnchoredPosition({r.x, r.y});
    return go;
  }

  World world;
  GameObject* canvas;
  GameObject* panel;
  Button* button;
  Slider* slider;
  Toggle* toggle;
  InputField* field;
  int clicks = 0;
  // Lies outside every range the tests set, so a value of -1 means that no notification has
  // arrived.
  float lastSlider = -1;
  std::string submitted = "none";
};

// One suite per class under test, all on the same small tree.
using TestInputTest = WidgetTree;
using SliderTest = WidgetTree;
using InputFieldTest = WidgetTree;
using UiSystemTest = WidgetTree;
using ScrollListTest = WidgetTree;
using TextTest = WidgetTree;

// Each refusal has its own result: a disabled button, a hidden ancestor, an unknown path, and an
// object that exists but has nothing to click, like the slider. None of them may raise the click
// count.
TEST_F(TestInputTest, ClickRunsTheHandlerOnlyWhenThePlayerCould) {
  EXPECT_EQ(Click(*canvas, "面板/按钮"), UiResult::Done);
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  EXPECT_EQ(Click(*canvas, "面板/按钮"), UiResult::NotInteractable);
  button->interactable = true;
  panel->SetActive(false);
  EXPECT_EQ(Click(*canvas, "面板/按钮"), UiResult::Inactive);
  panel->SetActive(true);
  EXPECT_EQ(Click(*canvas, "面板/没有"), UiResult::NotFound);
  EXPECT_EQ(Click(*canvas, "面板/滑条"), UiResult::NoWidget);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Click(*canvas, "面板/开关"), UiResult::Done);
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(SliderTest, ClampsRoundsAndNotifiesOnlyOnChange) {
  slider->SetRange(0, 30);
  slider->SetWholeNumbers(true);
  EXPECT_EQ(SetSlider(*canvas, "面板/滑条", 12.6f), UiResult::Done);
  EXPECT_FLOAT_EQ(slider->value(), 13.0f);
  EXPECT_FLOAT_EQ(lastSlider, 13.0f);
  lastSlider = -1;
  slider->SetValue(13.2f);  // rounds to the same value: no notification
  EXPECT_FLOAT_EQ(lastSlider, -1);
  slider->SetValue(99);
  EXPECT_FLOAT_EQ(slider->value(), 30.0f);
  // NaN cannot be ordered, so ordinary clamping would not catch it; it must end at the minimum of
  // the range, here 0.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  slider->SetRange(5, 10);  // re-clamped into the new range
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  // The old value 0 was lifted to 5, which is the new minimum, so the normalized value is (5 - 5)
  // / (10 - 5) = 0.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
}

TEST_F(InputFieldTest, TypingRespectsTheLimitAndPasswordsStayMasked) {
  field->characterLimit = 6;
  // The newline is dropped before the limit counts, and the limit counts characters, not bytes: 玩,
  // 家, o, n, e and 2 make six, so the 3 is refused. TypeText also ends the edit, which fires
  // onEndEdit and drops the focus.
  EXPECT_EQ(TypeText(*canvas, "面板/账号", "玩家one\n23"), UiResult::Done);
  EXPECT_EQ(field->text(), "玩家one2");
  EXPECT_EQ(submitted, "玩家one2");
  EXPECT_FALSE(field->isFocused());
  field->Focus();
  field->Backspace();  // removes a whole character
  field->Backspace();
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->text(), "玩家");
  field->contentType = ContentType::Password;
  field->SetText("密码abc");
  // One star per character, not per byte: two ideographs and three letters give five.
  EXPECT_EQ(field->DisplayText(), "*****");
  field->SetComposition("mima");  // an IME composition in a password field stays hidden too
  RecordingPainter painter;
  world.Service<UiSystem>().Draw(painter);
  EXPECT_NE(painter.AllText().find("*****"), std::string::npos);
  EXPECT_EQ(painter.AllText().find("mima"), std::string::npos);
  EXPECT_EQ(painter.AllText().find("密码"), std::string::npos);
  field->interactable = false;
  EXPECT_EQ(TypeText(*canvas, "面板/账号", "x"), UiResult::NotInteractable);
}

TEST_F(UiSystemTest, PointerEventsReachTheTopmostWidgetAndMissesGoToTheField) {
  auto& ui = world.Service<UiSystem>();
  std::vector<InputType> fieldEvents;
  ui.SetFieldInput([&](const InputEvent& e) { fieldEvents.push_back(e.type); });
  ui.Layout();
  EXPECT_EQ(RectOf(button->gameObject()), (Rect{100, 100, 200, 80}));
  EXPECT_TRUE(TapAt(ui, {150, 140}));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(fieldEvents.empty());
  // The point is inside the panel's rectangle, but the panel has only a RectTransform and nothing
  // visible or interactive, so the press passes through to the field handler.
  EXPECT_FALSE(TapAt(ui, {600, 1200}));
  EXPECT_EQ(fieldEvents, (std::vector<InputType>{InputType::PointerDown, InputType::PointerUp}));
  // A disabled button still covers the field but does nothing.
  button->interactable = false;
  EXPECT_TRUE(TapAt(ui, {150, 140}));
  EXPECT_EQ(clicks, 1);
  // A panel drawn over the button takes the press.
  button->interactable = true;
  // Added last, the image lies above its sibling the button. It takes the press although it is
  // half transparent and has no handler of its own.
  Add("遮罩", &panel->transform(), {0, 0, 720, 300}).AddComponent<Image>(Color{0, 0, 0, 0.5f});
  ui.Layout();
  EXPECT_TRUE(TapAt(ui, {150, 140}));
  EXPECT_EQ(clicks, 1);
}

// A click needs both press and release on the same button; the release at (500, 900) is far
// outside its rectangle.
TEST_F(UiSystemTest, PressDraggedOffTheButtonIsNoClick) {
  auto& ui = world.Service<UiSystem>();
  ui.Layout();
  ui.Dispatch(InputEvent::Pointer(InputType::PointerDown, {150, 140}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerMove, {500, 900}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerUp, {500, 900}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiSystemTest, DraggingTheSliderAndTypingThroughEvents) {
  auto& ui = world.Service<UiSystem>();
  ui.Layout();
  ui.Dispatch(InputEvent::Pointer(InputType::PointerDown, {100, 320}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerMove, {400, 320}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerUp, {400, 320}));
  // The slider spans x 100 to 500, so releasing at 400 gives (400 - 100) / 400 = 0.75.
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  EXPECT_TRUE(TapAt(ui, {200, 530}));
  ASSERT_EQ(ui.focusedField(), field);
  // An input method first sends its unfinished text as TextEditing, which is kept apart in
  // composition(). The later TextInput carries the final text, which enters the field and clears
  // the composition, so "zhong" never becomes part of text().
  InputEvent typed = InputEvent::Typed("zhong", InputType::TextEditing);
  EXPECT_TRUE(ui.Dispatch(typed));
  EXPECT_EQ(field->composition(), "zhong");
  typed.type = InputType::TextInput;
  typed.text = "中文";
  ui.Dispatch(typed);
  EXPECT_EQ(field->text(), "中文");
  EXPECT_TRUE(field->composition().empty());
  ui.Dispatch(InputEvent::KeyPress(Key::Enter));
  EXPECT_EQ(submitted, "中文");
  EXPECT_EQ(ui.focusedField(), nullptr);
  // Without a focused field, typing belongs to the battle field.
  EXPECT_FALSE(ui.Dispatch(typed));
}

TEST_F(UiSystemTest, DisabledButtonIsDrawnGreyedAndTranslucent) {
  auto& ui = world.Service<UiSystem>();
  RecordingPainter enabledPaint, disabledPaint;
  ui.Draw(enabledPaint);
  button->interactable = false;
  ui.Draw(disabledPaint);
  // Finds the colour by exact rectangle, so the button's image must keep its position and size
  // between the two draws.
  auto colourAt = [](const RecordingPainter& p, Rect r) {
    for (auto& [rect, colour] : p.RectsDrawn())
      if (rect == r) return colour;
    return Color::Clear();
  };
  Color on = colourAt(enabledPaint, {100, 100, 200, 80}), off = colourAt(disabledPaint, {100, 100, 200, 80});
  EXPECT_EQ(on, Color::Blue());
  EXPECT_LT(off.b, 0.6f);
  EXPECT_LT(off.a, 1.0f);
}

TEST_F(TextTest, ShrinkToFitDrawsALongLineSmallerInsideItsBox) {
  Text& label = Add("金币", &panel->transform(), {0, 700, 200, 40}).AddComponent<Text>("1.23456789012346E+15", 30);
  label.wrap = false;
  // Reads the size that really reached the painter; 0 means the label's current text was not drawn
  // at all.
  auto drawnSize = [&] {
    RecordingPainter p;
    world.Service<UiSystem>().Draw(p);
    for (const auto& t : p.Texts())
      if (t.text == label.text) return t.style.size;
    return 0;
  };
  const int natural = drawnSize();
  EXPECT_EQ(natural, 30);
  label.shrinkToFit = true;
  // At size 30 the 20 characters need 20 × 15 = 300 units. The lower bound of 17 keeps the fit
  // from shrinking the text much further than the box demands.
  const int fitted = drawnSize();
  // 20 characters of half the size each must fit in 200 units: 20 at most.
  EXPECT_LE(fitted, 20);
  EXPECT_GE(fitted, 17);
  label.text = "12";
  EXPECT_EQ(drawnSize(), 30);  // a short text keeps its size
}

TEST_F(TextTest, ShrinkToFitFollowsASwitchOfRichText) {
  Text& label = Add("金币", &panel->transform(), {0, 700, 200, 40}).AddComponent<Text>("<b>1234567890</b>", 30);
  label.wrap = false;
  label.shrinkToFit = true;
  auto drawnSize = [&](const std::string& shown) {
    RecordingPainter p;
    world.Service<UiSystem>().Draw(p);
    for (const auto& t : p.Texts())
      if (t.text == shown) return t.style.size;
    return 0;
  };
  // Only this flag changes between the two draws, while string, box and font size stay the same,
  // so the fitted size must depend on the flag too. With tags shown, 17 × size / 2 ≤ 200 gives at
  // most 23.
  label.richText = false;
  EXPECT_LE(drawnSize(label.text), 23);  // the tags are characters too: 17 of them in 200 units
  label.richText = true;
  EXPECT_EQ(drawnSize("1234567890"), 30);  // ten characters fit at full size
}

TEST_F(ScrollListTest, StacksRowsFromATemplateAndScrollsByWheelAndDrag) {
  GameObject& listObj = Add("列表", &panel->transform(), {0, 600, 300, 200});
  auto& list = listObj.AddComponent<ScrollList>();
  list.spacing = 10;
  list.paddingTop = list.paddingBottom = 0;
  GameObject& row = GameObject::Create("template", &listObj.transform());
  // Anchored to both top corners with no extra width, a row takes the full width of the list and
  // hangs 50 high from its top.
  row.AddComponent<RectTransform>(Vec2{0, 1}, Vec2{1, 1}, Vec2{0.5f, 1}, Vec2{0, 50});
  auto& rowButton = row.AddComponent<Button>();
  int pressed = 0;
  rowButton.onClick.AddListener([&] { ++pressed; });
  // The hidden template serves only as the model: it is not counted among the rows, and the copies
  // made by AddRow are active and keep its click listener.
  row.SetActive(false);
  list.rowTemplate = &row;
  for (int i = 0; i < 6; ++i) ASSERT_NE(list.AddRow(), nullptr);
  auto& ui = world.Service<UiSystem>();
  ui.Layout();
  auto rows = list.Rows();
  ASSERT_EQ(rows.size(), 6u);
  // The list's top is 600 + 200 = 800, so the first row starts at 800 - 50 = 750 and the next one,
  // after the spacing of 10, at 690.
  EXPECT_EQ(RectOf(*rows[0]), (Rect{0, 750, 300, 50}));
  EXPECT_EQ(RectOf(*rows[1]), (Rect{0, 690, 300, 50}));
  // Six rows and five gaps: 6 × 50 + 5 × 10 = 350. The view shows 200 of it, which leaves 150 to
  // scroll.
  EXPECT_FLOAT_EQ(list.contentHeight(), 350.0f);
  EXPECT_FLOAT_EQ(list.maxScrollOffset(), 150.0f);
  // The wheel scrolls, within limits.
  ui.Dispatch(InputEvent::Scroll({150, 700}, -10.0f));
  EXPECT_FLOAT_EQ(list.scrollOffset(), 150.0f);
  ui.Layout();
  EXPECT_EQ(RectOf(*rows[5]), (Rect{0, 600, 300, 50}));
  // A drag over a row scrolls and does not press it; a tap presses it.
  ui.Dispatch(InputEvent::Pointer(InputType::PointerDown, {150, 625}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerMove, {150, 560}));
  ui.Dispatch(InputEvent::Pointer(InputType::PointerUp, {150, 560}));
  EXPECT_EQ(pressed, 0);
  // The pointer moved down by 625 - 560 = 65, and the content follows it: 150 - 65 = 85.
  EXPECT_FLOAT_EQ(list.scrollOffset(), 85.0f);
  ui.Layout();
  // At offset 85 the second row covers 775 to 825, so this point is on it and still below the
  // view's top edge at 800.
  EXPECT_TRUE(TapAt(ui, {150, 780}));
  EXPECT_EQ(pressed, 1);
  // A row scrolled out of the view (above it) cannot be pressed there.
  EXPECT_GT(RectOf(*rows[0]).Top(), 860.0f);
  // The first row now covers 835 to 885 and includes this point, but the view ends at 800, so the
  // part outside takes no press.
  EXPECT_FALSE(TapAt(ui, {150, 850}));
  EXPECT_EQ(pressed, 1);
  list.Clear();
  EXPECT_TRUE(list.Rows().empty());  // at once: a list rebuilt in the same frame lists only its new rows
  GameObject* fresh = list.AddRow();
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0], fresh);
  // Lookup by path must also find the new row, not a cleared one that may share its name.
  EXPECT_EQ(FindPath(listObj, fresh->name()), fresh);
  // A frame passes so that any clean-up after Clear has run; it must take neither the new row nor
  // the template.
  world.Tick(0.016f);
  EXPECT_EQ(list.Rows().size(), 1u);
  EXPECT_NE(row.transform().parent(), nullptr);  // the template stays
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

TEST(WorldCanvas, HealthBarFollowsItsFieldObject) {
  World world;
  world.Service<FieldView>().camera.unitsPerPixel = 0.1f;  // 10 canvas units per world unit
  GameObject& monster = GameObject::Create("monster");
  monster.transform().SetPosition({2, 0, 1});
  GameObject& hud = GameObject::Create("hp", &monster.transform());
  hud.AddComponent<WorldCanvas>();  // 100 × 14, 40 above
  GameObject& bar = GameObject::Create("Slider", &hud.transform());
  bar.AddComponent<RectTransform>().StretchToParent();
  auto& slider = bar.AddComponent<Slider>();
  slider.showHandle = false;
  slider.interactable = false;
  slider.SetValue(0.25f);
  auto& ui = world.Service<UiSystem>();
  ui.Layout();
  // World x and z map to canvas x and y around the centre (360, 640). The monster is at (360 + 20,
  // 640 + 10), the bar's centre 40 higher at (380, 690), and half of 100 × 14 is subtracted.
  EXPECT_EQ(RectOf(bar), (Rect{330, 683, 100, 14}));
  monster.transform().SetPosition({-2, 0, 1});
  monster.transform().SetLocalScale({2, 2, 2});
  ui.Layout();
  // The centre is (360 - 20, 650 + 40) = (340, 690). Doubling the scale doubles the bar to 200 ×
  // 28, while the 40 units above the monster stay 40.
  EXPECT_EQ(RectOf(bar), (Rect{240, 676, 200, 28}));  // the offset is not scaled
  RecordingPainter painter;
  ui.Draw(painter);
  // With the handle hidden, nothing else is drawn; the fill is 0.25 × 200 = 50 wide.
  ASSERT_EQ(painter.Rects(), 2);  // the bar's background and its quarter fill
  EXPECT_EQ(painter.RectsDrawn()[1].first, (Rect{240, 676, 50, 28}));
}

}  // namespace
}  // namespace engine::ui

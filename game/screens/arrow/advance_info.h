#pragma once
// The arrow screen's buff part for the selected kind: the ten slot rows (made from the
// "template" row the first time) and the two diamond-paid re-roll buttons with their prices.
// Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"
#include "game/screens/arrow/attr_item.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class ScreenView;

class AdvanceInfo {
 public:
  static constexpr const char* kTemplate = "template";
  static constexpr const char* kForgeOneBtn = "forgeOneBtn";
  static constexpr const char* kForgeAllBtn = "forgeAllBtn";
  static constexpr const char* kCostIcon = "costIcon";
  static constexpr const char* kCostTxt = "costTxt";
  // Rows are named "0".."9" and stacked from the template's place downwards.
  static constexpr float kRowStep = 44.0f;

  // Finds the widgets under `obj` ("advance") and binds the re-roll buttons.
  AdvanceInfo(const ScreenView& view, engine::GameObject& obj);

  // Shows the slots and prices of arrow kind `arrowId`.
  void Refresh(std::int32_t arrowId);

  engine::Ref<engine::GameObject> obj;
  engine::Ref<engine::GameObject> template_;
  std::int32_t id = 0;
  engine::Ref<engine::ui::Button> forgeOneBtn;
  engine::Ref<engine::ui::Button> forgeAllBtn;
  engine::Ref<engine::ui::Image> forgeOneCostIcon;
  engine::Ref<engine::ui::Image> forgeAllCostIcon;
  engine::Ref<engine::ui::Text> forgeOneCostTxt;
  engine::Ref<engine::ui::Text> forgeAllCostTxt;
  std::vector<std::unique_ptr<AttrItem>> attrItems;

 private:
  // The row of slot `index`, made from the template when new; null without a template.
  AttrItem* Row(std::size_t index);

  const ScreenView* m_view;
};

}  // namespace game::screens

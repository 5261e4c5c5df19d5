#pragma once
// The battle pet's areas of the main pet screen: the top card (name, talent, quality, level,
// level-up price, refine price) and the aptitude and attribute table with its bars. Main
// thread.

#include <array>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"

namespace engine {
class GameObject;
}

namespace game {
class IdlePetData;
}

namespace game::screens {

class ScreenView;

class PetInsArea {
 public:
  // Under the top card.
  static constexpr const char* kName = "name";
  static constexpr const char* kTianfu = "tianfu";
  static constexpr const char* kPinzhi = "pinzhi";
  static constexpr const char* kLv = "lv";
  static constexpr const char* kPrice = "money/Text";
  static constexpr const char* kIcon = "icon";
  // Under the aptitude and attribute area.
  static constexpr const char* kCj = "cj";
  static constexpr const char* kCjText = "cj/Text";
  static constexpr const char* kCjSlider = "cj/Slider";
  static constexpr std::array<const char*, 3> kAptitudes = {"资质/力量/Slider", "资质/敏捷/Slider", "资质/技巧/Slider"};
  static constexpr std::array<const char*, 4> kAttributes = {"属性/攻速", "属性/攻击", "属性/暴击", "属性/爆伤"};

  PetInsArea(const ScreenView& view, engine::GameObject& topRoot, engine::GameObject& insRoot,
             engine::Ref<engine::ui::Text> needJj);

  // RefreshIns for the battle pet.
  void Refresh(IdlePetData& pet);

 private:
  engine::Ref<engine::ui::Text> m_name;
  engine::Ref<engine::ui::Text> m_tianfu;
  engine::Ref<engine::ui::Text> m_pinzhi;
  engine::Ref<engine::ui::Text> m_lv;
  engine::Ref<engine::ui::Text> m_price;
  engine::Ref<engine::ui::Image> m_icon;
  engine::Ref<engine::ui::Text> m_needJj;
  engine::Ref<engine::ui::Text> m_cj;
  engine::Ref<engine::ui::Text> m_cjText;
  engine::Ref<engine::ui::Slider> m_cjSlider;
  std::array<engine::Ref<engine::ui::Slider>, 3> m_aptitudeSliders;
  std::array<engine::Ref<engine::ui::Text>, 3> m_aptitudeTexts;
  std::array<engine::Ref<engine::ui::Text>, 4> m_attributes;
};

}  // namespace game::screens

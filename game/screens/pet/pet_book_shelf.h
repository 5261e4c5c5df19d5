#pragma once
// The skill-book shelf of the main pet screen: one row per book kind in catalogue order with
// its name, tinted picture and the number owned; pressing a row selects that kind and shows
// the diamonds its lesson costs. Main thread.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/fwd.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class ScreenView;

class PetBookShelf {
 public:
  // Under a row.
  static constexpr const char* kName = "skill/name";
  static constexpr const char* kIcon = "skill/icon";
  static constexpr const char* kNum = "skill/num";
  static constexpr const char* kButton = "button";
  static constexpr const char* kSelect = "select";

  // `list` is the shelf (a scroll list whose template is the book row).
  PetBookShelf(const ScreenView& view, engine::GameObject& list, engine::Ref<engine::ui::Text> needDiamonds);

  // RefreshPetSkillScroll: rebuilds the rows and keeps the selection.
  void Rebuild();
  // SelectSkill: kind `id` (a catalogue position) becomes the selection.
  void SelectSkill(std::int32_t id);

  std::int32_t m_curSkillid = 0;

 private:
  const ScreenView* m_view;
  engine::Ref<engine::GameObject> m_list;
  engine::Ref<engine::ui::Text> m_needDiamonds;
};

}  // namespace game::screens

/*
 * Runs the arrow screen: a list of arrow kinds, detail panels for the selected one and a set of
 * tabs. curID and m_shownTab are the state the methods share; SelectArrow sets the first and
 * ShowOnly the second. Update redraws the list and details every frame, whereas the strengthening
 * texts change only on selection, on opening their tab or after a successful raise. Awake must
 * have collected the widgets before any of this runs.
 */
#include "game/screens/arrow/arrow_view.h"

#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/progression/arrow_qh_rules.h"
#include "game/screens/template_row.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

namespace {

const ui::Color kTabColor = ui::Color::Bytes(58, 70, 96);
const ui::Color kTabShownColor = ui::Color::Bytes(224, 72, 62);

// The strengthening bonus shown for level `lv`: lv^2.2 in single precision, truncated, + 100.
std::int32_t QhShown(std::int32_t lv) { return TruncToInt32(std::pow(static_cast<float>(lv), 2.2f)) + 100; }

// The first Text in the subtree of `obj` (the object itself included).
ui::Text* FirstText(engine::GameObject* obj) { return obj ? obj->GetComponentInChildren<ui::Text>(true) : nullptr; }

// Gives null for a null parent or a missing child, so lookups can be chained without tests in
// between.
engine::GameObject* ChildAt(engine::GameObject* obj, std::size_t index) {
  engine::Transform* t = obj ? obj->transform().GetChild(index) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

void ArrowView::Awake() {
  arrowTemplate = Child(kArrowTemplate);
  // The template only serves as the model for the rows, so it is hidden itself.
  if (engine::GameObject* tpl = arrowTemplate.get()) tpl->SetActive(false);
  if (engine::GameObject* basic = Child(kBasic)) basicInfo = std::make_unique<BasicInfo>(*this, *basic);
  if (engine::GameObject* advance = Child(kAdvance)) advanceInfo = std::make_unique<AdvanceInfo>(*this, *advance);
  for (std::size_t i = 0; i < kTabs.size(); ++i) {
    m_funGm[i] = Child(kTabs[i]);
    // A copy per pass, so each button's handler keeps its own tab number.
    const int idx = static_cast<int>(i);
    Bind(std::string(kTabButtons) + "/" + std::to_string(idx), [this, idx] { ShowFunGm(idx); });
  }
  // Must follow the loop, which fills m_funGm. The rune tab below depends on it too.
  m_insRoot = m_funGm[kAttrTab];
  m_lv = Widget<ui::Text>(kQhLv);
  m_des = Widget<ui::Text>(kQhDes);
  m_needNum = Widget<ui::Text>(kQhNeedNum);
  m_rateTxt = Widget<ui::Text>(kQhRate);
  Bind(kQhBtn, [this] { OnQhBtn(); });
  if (engine::GameObject* runes = m_funGm[kFwTab].get()) m_fw = std::make_unique<FwTab>(*this, *runes);
  // Comes last because selecting a kind writes to the tabs and texts gathered above.
  SelectArrow(0);
}

void ArrowView::OnShow() {
  // Selecting the current kind again brings the screen back to the attribute tab each time it is
  // shown.
  SelectArrow(curID);
  RefreshArrowList();
  RefreshDetail();
}

void ArrowView::Update() {
  RefreshArrowList();
  RefreshDetail();
  if (m_fw) m_fw->RefreshKaHun();
}

void ArrowView::SelectArrow(std::int32_t id) {
  // Ids outside 0 to ArrowTypesCount - 1 leave the selection as it was.
  if (id < 0 || id >= IdleConfig::ArrowTypesCount) return;
  // Set before the calls below, because ShowFunGm and RefreshQH read curID and would otherwise
  // show the previous kind.
  curID = id;
  ShowFunGm(kAttrTab);
  RefreshQH();
  RefreIns(curID);
  IdleManager::GetInstance().GetArrowByIdx(curID).UnlockAllResetLock();
}

// Switches tabs if the selected arrow may open the requested one. All refusals return before
// ShowOnly, so the tab shown until then stays up and keeps its colour.
void ArrowView::ShowFunGm(int idx) {
  if (idx < 0 || idx >= static_cast<int>(kTabs.size())) return;
  if (idx == kFwTab) {
    if (!ArrowFwRules::CanOpenFwTab(curID)) return;
    // A rune arrow that is refused (still locked) keeps the tab closed.
    if (m_fw == nullptr || !m_fw->OnSelectArrowFw(curID)) return;
  } else if (idx == kQhTab && !ArrowQhRules::CanOpenQhTab(curID)) {
    return;
  }
  ShowOnly(idx);
  if (idx == kAttrTab) RefreIns(curID);
  if (idx == kQhTab) RefreshQH();
}

void ArrowView::ShowOnly(int idx) {
  for (std::size_t i = 0; i < m_funGm.size(); ++i) SetActive(m_funGm[i], static_cast<int>(i) == idx);
  // The button colours are derived from m_shownTab, so it has to be updated before they are.
  m_shownTab = idx;
  ColourTabButtons();
}

void ArrowView::ColourTabButtons() {
  for (int i = 0; i < static_cast<int>(kTabs.size()); ++i) {
    // Tab buttons are found by number under kTabButtons, the same paths Awake binds. A button
    // without an Image is passed over.
    if (auto* image = Widget<ui::Image>(std::string(kTabButtons) + "/" + std::to_string(i)))
      image->color = i == m_shownTab ? kTabShownColor : kTabColor;
  }
}

// Fills the attribute tab for arrow `idx`. The tab's first child is the block for an unlocked
// arrow and its second the one for a locked arrow, so the order of these children in the layout
// matters.
void ArrowView::RefreIns(std::int32_t idx) {
  engine::GameObject* root = m_insRoot.get();
  if (root == nullptr) return;
  const IdleArrowData& arrow = IdleManager::GetInstance().GetArrowByIdx(idx);
  engine::GameObject* shown = ChildAt(root, 0);
  engine::GameObject* locked = ChildAt(root, 1);
  if (shown) shown->SetActive(arrow.IsUnlock);
  if (locked) locked->SetActive(!arrow.IsUnlock);
  if (!arrow.IsUnlock) {
    // A locked arrow shows its unlock condition, and the number fields are left untouched while
    // their block is hidden.
    if (ui::Text* t = FirstText(locked)) t->text = arrow.unlockDes;
    return;
  }
  // The order must match the children of the unlocked block, as value i goes to the first Text
  // under child i. Attack is a plain number and the other three are percentages.
  const std::array<std::string, 4> values = {
      std::to_string(arrow.GetRealAtk(idx)), std::to_string(arrow.GetRealBj()) + "%",
      std::to_string(arrow.GetRealBjValue()) + "%", std::to_string(arrow.GetRealOtherDamge()) + "%"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (ui::Text* t = FirstText(ChildAt(shown, i))) t->text = values[i];
  }
}

void ArrowView::RefreshQH() {
  const IdleManager& manager = IdleManager::GetInstance();
  const IdleArrowData& arrow = manager.GetArrowByIdx(curID);
  const std::int32_t level = arrow.m_qhLv;
  const std::string atk = std::to_string(manager.GetSpendData(curID, arrow.Lev).m_atk);
  WriteText(m_lv, "当前强化等级:" + std::to_string(level));
  // Reads as "now ----> next level". With attack 50 at level 2 the text is "50(104)---->50(111)":
  // only the bracketed bonus changes.
  WriteText(m_des, atk + "(" + std::to_string(QhShown(level)) + ")---->" + atk + "(" +
                       std::to_string(QhShown(level + 1)) + ")");
  WriteText(m_needNum, std::to_string(ArrowQhRules::kQhPrice));
  WriteText(m_rateTxt, "成功率" + std::to_string(ArrowQhRules::SuccessRate(level)) + "%");
}

void ArrowView::RefreshDetail() {
  if (basicInfo) basicInfo->Refresh(curID);
  if (advanceInfo) advanceInfo->Refresh(curID);
  // Refilled only while the tab is visible; ShowFunGm fills it again when it is opened.
  if (m_shownTab == kAttrTab) RefreIns(curID);
}

void ArrowView::RefreshArrowList() {
  for (std::int32_t id = 0; id < IdleConfig::ArrowTypesCount; ++id) {
    if (ArrowItem* item = Item(id)) item->Refresh(id == curID);
  }
}

ArrowItem* ArrowView::Item(std::int32_t id) {
  // The kind id doubles as the row index, and the step along x lays the rows out side by side.
  return TemplateRowItem(arrowItems, arrowTemplate.get(), static_cast<std::size_t>(id), {kArrowStep, 0.0f},
                         [this](engine::GameObject& row, int n) { return std::make_unique<ArrowItem>(*this, n, row); });
}

void ArrowView::OnQhBtn() {
  // Only a raise redraws the level, bonus and success rate here.
  if (ArrowQhRules::OnQhBtn(curID) == QhOutcome::Raised) RefreshQH();
}

}  // namespace game::screens

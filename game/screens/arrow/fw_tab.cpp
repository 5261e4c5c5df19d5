/*
 * Draws the rune tab and forwards its presses to the rune rules. A press goes to m_rules, which
 * holds the chosen arrow and the two selections, and RefreshAll then redraws list, detail and
 * sockets from that state and the rune inventory. No selection is kept in the widgets, so a
 * handler that skipped the redraw would leave stale rows on screen. The card soul text is
 * refreshed separately.
 */
#include "game/screens/arrow/fw_tab.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/scroll_list.h"
#include "game/core/idle_res_manager.h"
#include "game/core/idle_tools.h"
#include "game/progression/idle_fw_manager.h"
#include "game/screens/screen_view.h"
#include "game/screens/widget_ref.h"

namespace game::screens {

namespace ui = engine::ui;

namespace {

const ui::Color kRowColor = ui::Color::Bytes(38, 48, 74);
const ui::Color kSelectedColor = ui::Color::Bytes(92, 112, 160);

// Builds the path of a numbered child: root "equipRoot" and child 3 give "equipRoot/3".
std::string Path(const char* root, int child) { return std::string(root) + "/" + std::to_string(child); }

// The rune picture by the attribute it feeds, drawn white so the quality colour tints it.
std::string FwIcon(const IdleFwData& rune) {
  return IdleTools::GetIcon("fw_" + std::to_string(static_cast<int>(rune.GetInsType())));
}

void Highlight(engine::GameObject& obj, bool selected) {
  if (auto* back = obj.GetComponent<ui::Image>()) back->color = selected ? kSelectedColor : kRowColor;
}

}  // namespace

FwTab::FwTab(const ScreenView& view, engine::GameObject& root)
    : m_needKhNum(view.Widget<ui::Text>(root, kNeedKh)),
      m_kaHun(view.Widget<ui::Text>(root, kKaHun)),
      m_fwListRoot(view.Child(root, kFwList)),
      m_equipRoot(view.Child(root, kEquipRoot)),
      m_fwDesRoot(view.Child(root, kFwDes)),
      m_arrowRoot(view.Child(root, kArrowRoot)),
      m_fwTemplate(view.Child(root, kFwTemplate)),
      m_equipBtns(view.Child(root, kEquipBtns)),
      m_unEuipBtns(view.Child(root, kUnEquipBtns)),
      m_view(&view) {
  // The loop number is captured by value, so each button keeps its own arrow kind; a reference
  // would dangle once the loop ends.
  for (int k = 0; k < IdleConfig::ArrowTypesCount; ++k)
    view.Bind(root, Path(kArrowRoot, k), [this, k] { OnSelectArrowFw(k); });
  for (int s = 0; s < IdleFwManager::kSocketCount; ++s)
    view.Bind(root, Path(kEquipRoot, s), [this, s] { ClickEquipFw(s); });
  view.Bind(root, std::string(kUnEquipBtns) + "/镶嵌", [this] { EquipFw(); });
  view.Bind(root, std::string(kUnEquipBtns) + "/升级", [this] { UpFw(); });
  view.Bind(root, std::string(kUnEquipBtns) + "/分解", [this] { OnFenJie(); });
  view.Bind(root, std::string(kEquipBtns) + "/卸下", [this] { UnEquipFw(); });
  view.Bind(root, std::string(kEquipBtns) + "/升级", [this] { UpFw(); });
  view.Bind(root, kDrawOne, [this] { OnChouKaOne(); });
  view.Bind(root, kDrawTen, [this] { OnChouKaTen(); });
  // The button names are the numeric values of the qualities, so the same number serves as path
  // and as argument.
  for (int q = static_cast<int>(FwQuality::D); q <= static_cast<int>(FwQuality::S); ++q)
    view.Bind(root, Path(kFenJieRoot, q), [this, q] { OnFenJieByType(static_cast<FwQuality>(q)); });
}

// A refusal returns before anything is redrawn, so the tab keeps showing what it did.
bool FwTab::OnSelectArrowFw(std::int32_t id) {
  if (!m_rules.OnSelectArrowFw(id)) return false;
  ColourArrowButtons();
  RefreshAll();
  return true;
}

void FwTab::ColourArrowButtons() {
  engine::GameObject* root = m_arrowRoot.get();
  if (root == nullptr) return;
  // Matches by child position, while the constructor binds these buttons by name. The children
  // must therefore stand in the order "0", "1", "2" and so on, or the wrong button turns red.
  for (std::size_t i = 0; i < root->transform().childCount(); ++i) {
    engine::GameObject& child = root->transform().GetChild(i)->gameObject();
    if (auto* image = child.GetComponent<ui::Image>())
      image->color = static_cast<std::int32_t>(i) == m_rules.m_fwArrowId ? ui::Color::Red() : ui::Color::White();
  }
}

// The three parts share the selections in m_rules, and one operation can change several of them,
// as socketing a rune takes it from the list and puts it in a socket; so they are redrawn
// together.
void FwTab::RefreshAll() {
  RefreshFwList();
  UpdateFwDes();
  RefreshEquipList();
}

// Rebuilds the list from empty, so rows and their listeners are made anew each time instead of
// being updated in place.
void FwTab::RefreshFwList() {
  ui::ScrollList* list = ClearedList(m_fwListRoot);
  if (list == nullptr) return;
  const std::vector<IdleFwData>& runes = IdleFwManager::GetInstance().GetAllFwData();
  for (std::size_t i = 0; i < runes.size(); ++i) {
    const IdleFwData& rune = runes[i];
    if (rune.IsEquipped()) continue;
    engine::GameObject* row = list->AddRow();
    if (row == nullptr) return;
    // The position in the whole inventory, not the row number, because socketed runes are skipped.
    // With rune 0 socketed and runes 1 and 2 free, the first row is named "1" and selects rune 1.
    // A position is valid only while the inventory keeps its order, which is why operations are
    // followed by a rebuild.
    const auto pos = static_cast<std::int32_t>(i);
    row->SetName(std::to_string(pos));
    const ui::Color colour = IdleTools::GetColorByFwType(rune.GetQuality());
    WriteText(m_view->Widget<ui::Text>(*row, kName), rune.GetName(), colour);
    SetPicture(m_view->Widget<ui::Image>(*row, kImage), FwIcon(rune), colour);
    Highlight(*row, pos == m_rules.m_unEquipfwId);
    if (auto* button = row->GetComponent<ui::Button>())
      button->onClick.AddListener([this, pos] { ClickUnEquipFw(pos); });
  }
}

void FwTab::RefreshEquipList() {
  engine::GameObject* root = m_equipRoot.get();
  if (root == nullptr) return;
  const IdleFwManager& runes = IdleFwManager::GetInstance();
  for (int s = 0; s < IdleFwManager::kSocketCount; ++s) {
    engine::GameObject* socket = m_view->Child(*root, std::to_string(s));
    if (socket == nullptr) continue;
    // A negative index means the socket is empty; it is tested before being cast to an unsigned
    // index.
    const std::int32_t idx = runes.FindIdxBySocket(m_rules.m_fwArrowId, s);
    auto name = m_view->Widget<ui::Text>(*socket, kName);
    auto des = m_view->Widget<ui::Text>(*socket, kSocketDes);
    if (idx >= 0) {
      const IdleFwData& rune = runes.GetAllFwData()[static_cast<std::size_t>(idx)];
      WriteText(name, rune.GetName(), IdleTools::GetColorByFwType(rune.GetQuality()));
      WriteText(des, rune.GetDes());
    } else {
      // Both texts are written for an empty socket as well, since the widgets are reused and would
      // otherwise still show the rune that was there before.
      WriteText(name, "无", ui::Color::White());
      WriteText(des, "");
    }
    Highlight(*socket, s == m_rules.m_equipFwId);
  }
}

// Hides both button groups and blanks the texts first, so that each early return below leaves an
// empty detail rather than the previous rune's. An inventory selection takes precedence over a
// socket selection, and at most one button group ends up visible.
void FwTab::UpdateFwDes() {
  SetActive(m_unEuipBtns, false);
  SetActive(m_equipBtns, false);
  engine::GameObject* root = m_fwDesRoot.get();
  if (root == nullptr) return;
  WriteText(m_view->Widget<ui::Text>(*root, kName), "");
  WriteText(m_view->Widget<ui::Text>(*root, kDes), "");
  WriteText(m_needKhNum, "");
  const IdleFwManager& manager = IdleFwManager::GetInstance();
  const auto& runes = manager.GetAllFwData();
  const std::int32_t inventory = m_rules.m_unEquipfwId;
  // The upper bound matters because the selection is a stored position: with 5 runes left, a
  // selection of 5 or more shows nothing instead of reading past the end.
  if (inventory >= 0 && inventory < static_cast<std::int32_t>(runes.size())) {
    ShowDetail(runes[static_cast<std::size_t>(inventory)]);
    SetActive(m_unEuipBtns, true);
    return;
  }
  if (m_rules.m_equipFwId < 0) return;
  // The socket selection is a socket number, not an inventory position, so it has to be resolved
  // for the current rune arrow; selecting an empty socket leaves the detail blank.
  const std::int32_t socketed = manager.FindIdxBySocket(m_rules.m_fwArrowId, m_rules.m_equipFwId);
  if (socketed < 0) return;
  ShowDetail(runes[static_cast<std::size_t>(socketed)]);
  SetActive(m_equipBtns, true);
}

// The caller must have checked that the detail root exists, as it is dereferenced here without a
// test.
void FwTab::ShowDetail(const IdleFwData& rune) {
  engine::GameObject& root = *m_fwDesRoot.get();
  // A rune at the top level has no next upgrade, so its cost text is left empty.
  WriteText(m_needKhNum, rune.m_lv >= IdleFwData::kMaxLv
                             ? std::string()
                             : "卡魂(" + std::to_string(ArrowFwRules::UpFwCost(rune.m_lv)) + ")");
  WriteText(m_view->Widget<ui::Text>(root, kName), rune.GetName(), IdleTools::GetColorByFwType(rune.GetQuality()));
  WriteText(m_view->Widget<ui::Text>(root, kDes), rune.GetDes());
}

void FwTab::ClickUnEquipFw(std::int32_t id) {
  m_rules.ClickUnEquipFw(id);
  RefreshAll();
}

void FwTab::ClickEquipFw(std::int32_t arroIdx) {
  m_rules.ClickEquipFw(arroIdx);
  RefreshAll();
}

void FwTab::OnChouKaOne() {
  m_rules.OnChouKaOne();
  RefreshAll();
}

void FwTab::OnChouKaTen() {
  m_rules.OnChouKaTen();
  RefreshAll();
}

void FwTab::EquipFw() {
  m_rules.EquipFw();
  RefreshAll();
}

void FwTab::UnEquipFw() {
  m_rules.UnEquipFw();
  RefreshAll();
}

void FwTab::UpFw() {
  m_rules.UpFw();
  RefreshAll();
}

void FwTab::OnFenJie() {
  m_rules.OnFenJie();
  RefreshAll();
}

void FwTab::OnFenJieByType(FwQuality type) {
  m_rules.OnFenJieByType(type);
  RefreshAll();
}

void FwTab::RefreshKaHun() {
  WriteText(m_kaHun, "卡魂:" + std::to_string(IdleResManager::GetInstance().Held().m_kaHun));
}

}  // namespace game::screens

/*
 * Builds the main screen and its panels, then redraws its texts from game state each frame. Create
 * puts the components on the layout root; Awake binds the widgets and has BuildPanels create what
 * PanelRegistry holds at that moment, so panels must be registered beforehand. The button and
 * slider handlers change managers, the music volume or isTop and leave the labels alone; the next
 * Refresh shows the result. ShowView works by place and OpenPanel by name, and both reach the same
 * panel objects, held in m_views and m_panelsByName.
 */
#include "game/screens/main_ui.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/vocabulary/number_format.h"
#include "game/screens/buff_view.h"
#include "game/screens/panel_registry.h"
#include "game/screens/player_ins_ui.h"
#include "game/screens/screen_panel.h"
#include "game/screens/watch_ui.h"

namespace game::screens {
namespace {

constexpr const char* kChallenge = "挑战";
constexpr float kScreenWidth = 720.0f;
constexpr float kMenuStep = 96.0f;
constexpr float kMenuGap = 6.0f;

// Whole seconds, cut rather than rounded: 12.9 left reads 剩余12s, and anything under one second
// reads 0s.
std::string TimeLeft(const IdleGqManager& field) {
  return "剩余" + std::to_string(TruncToInt32(GqRules::kChallengeSeconds - field.GetChalegeTimer())) + "s";
}

}  // namespace

MainUI* MainUI::Create(const Options& options) {
  const bool soundOn = options.soundOn;
  engine::GameObject* root = BuildScreenLayout(kLayoutPath);
  if (root == nullptr) return nullptr;
  // The AudioSource is added before MainUI, so the GetComponent in MainUI::Awake finds it.
  auto& music = root->AddComponent<engine::audio::AudioSource>();
  music.loop = true;
  music.SetVolume(soundOn ? 1.0f : 0.0f);
  engine::audio::Audio::Device().SetMuted(!soundOn);
  root->AddComponent<BuffView>();
  root->AddComponent<WatchUI>().m_storeUrl = options.storeUrl;
  root->AddComponent<PlayerInsUI>();
  return &root->AddComponent<MainUI>();
}

std::string MainUI::MenuButtonPath(std::string_view name) { return std::string(kMenuPath) + "/" + std::string(name); }

void MainUI::Awake() {
  audioSource = GetComponent<engine::audio::AudioSource>();
  audioBtn = Widget<engine::ui::Button>(kAudioPath);
  m_slider = Widget<engine::ui::Slider>(kSliderPath);
  m_Gm = Child(kDrawerPath);
  if (engine::ui::Slider* slider = m_slider.get()) {
    // The stored angle goes in without notifying and before the listener is added, so setting up
    // the slider does not write the angle back through ValueChange.
    slider->SetValueWithoutNotify(IdleManager::GetInstance().GetArrowRotate());
    slider->onValueChanged.AddListener([this](float a) { ValueChange(a); });
  }
  if (engine::ui::Button* audio = audioBtn.get()) audio->onClick.AddListener([this] { OnClickAudioBtn(); });
  Bind(kMovePath, [this] { ChangePos(); });
  // The stage manager is looked up at each press rather than captured, so a press without one does
  // nothing.
  Bind(kChallengePath, [] {
    if (IdleGqManager* field = IdleGqManager::Find()) field->OnClickChallenge();
  });
  Bind(kSpeedPath, [] { IdleResManager::GetInstance().WatchSpeed(); });
  Bind(kDamagePath, [] { IdleResManager::GetInstance().WatchDoubleDamage(); });
  Bind(kMoneyBoostPath, [] { IdleResManager::GetInstance().WatchDoubleMoney(); });
  BuildPanels();
  Refresh();
}

void MainUI::BuildPanels() {
  engine::GameObject* menu = Child(kMenuPath);
  engine::GameObject* button = menu ? Child(*menu, kMenuTemplate) : nullptr;
  // These pointers lead into the registry's own storage, so no entry may be added while the loop
  // below runs.
  const std::vector<const PanelEntry*> entries = PanelRegistry::Menu();
  // The buttons share the screen's width, at most kMenuStep each, centred.
  const float step = std::min(kMenuStep, kScreenWidth / static_cast<float>(std::max<std::size_t>(entries.size(), 1)));
  // Five entries take 96 each and start at (720 - 480) / 2 = 120; ten take 72 each and start at 0.
  const float left = (kScreenWidth - step * static_cast<float>(entries.size())) * 0.5f;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PanelEntry* entry = entries[i];
    ScreenPanel* panel = entry->create ? entry->create() : nullptr;
    m_panelsByName.emplace_back(entry->name, panel);
    // Grows the list to reach this place, leaving null slots for unused places: 0 and 3 alone give
    // four slots with 1 and 2 empty. A place is used as an index here, so it must not be negative.
    // Two entries with one place leave only the later panel in m_views.
    if (m_views.size() <= static_cast<std::size_t>(entry->place))
      m_views.resize(static_cast<std::size_t>(entry->place) + 1);
    m_views[static_cast<std::size_t>(entry->place)] = panel;
    // Without the button template the panel is already built and stored, so OpenPanel still works.
    if (button == nullptr) continue;
    engine::GameObject& copy = engine::GameObject::Instantiate(*button, &menu->transform());
    copy.SetName(entry->name);
    copy.SetActive(true);
    if (auto* rect = copy.GetComponent<engine::ui::RectTransform>()) {
      // The slot is the position in the sorted list, not the place, so a gap between places leaves
      // no hole in the row. With five entries the second button is 90 wide at x = 120 + 96 + 3 =
      // 219.
      const float slot = static_cast<float>(i);
      rect->sizeDelta.x = step - kMenuGap;
      rect->SetAnchoredPosition({left + step * slot + kMenuGap * 0.5f, 0.0f});
    }
    SetText(copy, "Text", entry->label);
    if (auto* icon = Widget<engine::ui::Image>(copy, "icon")) icon->sprite = entry->icon;
    // The place is copied into the handler, which therefore keeps no pointer into the registry.
    Bind(copy, "", [this, idx = entry->place] { ShowView(idx); });
  }
  // The second pass builds the panels without a place; they get no button and no slot in m_views
  // and are reached by name alone.
  for (const std::string& name : PanelRegistry::Names()) {
    const PanelEntry* entry = PanelRegistry::Find(name);
    if (entry->place != PanelEntry::kNoPlace || !entry->create) continue;
    m_panelsByName.emplace_back(entry->name, entry->create());
  }
}

void MainUI::Refresh() {
  const IdleResManager& wallet = IdleResManager::GetInstance();
  RefreshBoost(kSpeedPath, wallet.Held().m_isSpeed, wallet.Held().m_speedTimer);
  RefreshBoost(kDamagePath, wallet.Held().m_isDoubleDamage, wallet.Held().m_doubleDamageTimer);
  RefreshBoost(kMoneyBoostPath, wallet.Held().m_isDoubleMoney, wallet.Held().m_doubleMoneyTimer);
  SetText(kMoneyPath, FormatNumber(wallet.GetCostNum(IdleResType::Money)));
  SetText(kDiamondPath, FormatNumber(wallet.GetCostNum(IdleResType::Diamon)));
  // The default label must be written before RefreshStage, which replaces it during a stage
  // challenge. In the other order that text would be overwritten every frame.
  SetText(kChallengeTextPath, kChallenge);
  RefreshStage();
  // The label follows the music volume, not the device's mute flag. Without an audio source it
  // reads as sound on.
  const bool silent = audioSource.get() != nullptr && audioSource->volume() == 0.0f;
  SetText(kAudioTextPath, silent ? "打开音效" : "关闭音效");
  SetText(kSliderTextPath, std::to_string(TruncToInt32(IdleManager::GetInstance().GetArrowRotate())) + "°");
  SetText(kMoveTextPath, isTop ? "展开" : "收起");
}

void MainUI::RefreshBoost(const char* path, bool on, double seconds) const {
  SetText(std::string(path) + kBoostLeft, on ? std::to_string(TruncToInt32(seconds)) : std::string());
}

void MainUI::RefreshStage() {
  const IdleGqManager* field = IdleGqManager::Find();
  // Without a stage manager the stage and timer lines keep their last texts, as they do for a
  // state the switch does not name.
  if (field == nullptr) return;
  const std::string stage = std::to_string(IdleManager::GetInstance().GetGqId());
  switch (field->GetState()) {
    case GqState::Idle:
      SetText(kStagePath, "第" + stage + "/" + std::to_string(GqRules::kMaxStage) + "关");
      SetText(kTimerPath, "");
      break;
    case GqState::Challge:
      SetText(kStagePath, "第" + stage + "关");
      SetText(kTimerPath, TimeLeft(*field));
      SetText(kChallengeTextPath, "自动挑战中");
      break;
    case GqState::QianTA:
      SetText(kStagePath, "千层塔:" + std::to_string(field->GetMaxTalv()));
      SetText(kTimerPath, TimeLeft(*field));
      break;
    case GqState::PetGq:
      SetText(kStagePath, "宠物森林挑战中");
      SetText(kTimerPath, TimeLeft(*field));
      break;
    default: break;
  }
}

void MainUI::ShowView(std::int32_t idx) {
  IdleManager& game = IdleManager::GetInstance();
  // The gate comes before the hiding, so a refused press leaves the open panel as it was. Stage 9
  // gets the toast, stage 10 passes. Menu buttons and OpenPanel both come through here.
  if (idx == kPetPanel && game.GetGqId() < kPetStage) {
    game.ShowMsg(kPetGateText, IdleColor::Red());
    return;
  }
  for (const engine::Ref<ScreenPanel>& view : m_views)
    if (ScreenPanel* p = view.get()) p->Hide();
  // An index outside the list has already hidden everything by now, so passing -1 closes all menu
  // panels. A null slot has the same effect.
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_views.size()) return;
  if (ScreenPanel* p = m_views[static_cast<std::size_t>(idx)].get()) p->Show();
}

// True means that the name is registered, not that a panel is now visible: the pet gate may have
// refused it, or its layout may have failed to load. A panel without a place is shown without
// hiding the menu panel that is open.
bool MainUI::OpenPanel(std::string_view name) {
  const PanelEntry* entry = PanelRegistry::Find(name);
  if (entry == nullptr) return false;
  if (entry->place != PanelEntry::kNoPlace) {
    ShowView(entry->place);
  } else if (ScreenPanel* p = Panel(name)) {
    p->Show();
  }
  return true;
}

// Null covers both an unknown name and a panel that could not be built.
ScreenPanel* MainUI::Panel(std::string_view name) const {
  for (const auto& [panelName, panel] : m_panelsByName)
    if (panelName == name) return panel.get();
  return nullptr;
}

void MainUI::ChangePos() {
  engine::GameObject* drawer = m_Gm.get();
  if (drawer == nullptr) return;
  engine::Vector3 p = drawer->transform().localPosition();
  // The target is chosen from the old isTop, before the flip: the first call goes to 750 and
  // clears isTop, the next returns to 900. Only y changes.
  p.y = isTop ? kDrawerDown : kDrawerTop;
  isTop = !isTop;
  drawer->transform().SetLocalPosition(p);
}

// Only whole degrees are stored, so 12.7 becomes 12, which is also what the label shows.
void MainUI::ValueChange(float a) { IdleManager::GetInstance().SetArrowRotate(static_cast<float>(TruncToInt32(a))); }

void MainUI::OnClickAudioBtn() {
  engine::audio::AudioSource* music = audioSource.get();
  if (music == nullptr) return;
  // Any volume other than 0 counts as audible, so 0.5 goes to 0 and the press after that to 1.
  // Volume and mute flag are set together to keep music and effects in step.
  const bool nowSilent = music->volume() != 0.0f;
  music->SetVolume(nowSilent ? 0.0f : 1.0f);
  engine::audio::Audio::Device().SetMuted(nowSilent);
}

}  // namespace game::screens

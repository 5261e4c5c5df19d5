/*
 * Loads the play screen's HUD from a layout file and fills it from the game's managers. Start
 * wires the challenge button and clones one arrow button per arrow kind from a template; Refresh
 * then copies wallet, stage and arrow data into the widgets. The HUD keeps no game state of its
 * own: presses go straight to the managers, and each refresh reads the current values again.
 */
#include "apps/idle_archer/play_hud.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout_file.h"
#include "game/core/arrow_config_data.h"
#include "game/core/game_scene.h"
#include "game/core/gq_rules.h"
#include "game/core/idle_gq_manager.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/vocabulary/number_format.h"

namespace idle_archer {
namespace {

namespace ui = engine::ui;
using game::GqState;
using game::IdleResType;

// Must equal the last part of the template path below. Start names the copies with it and puts
// them beside the template, and ArrowPath builds its paths from the template path, so a mismatch
// would leave those paths pointing at nothing.
constexpr const char* kArrowName = "箭矢";
constexpr const char* kArrowTemplatePath = "底栏/箭矢";
constexpr float kArrowLeft = 13.0f;
constexpr float kArrowStep = 100.0f;
constexpr float kArrowTop = -10.0f;

const ui::Color kArrowReady = ui::Color::Bytes(58, 70, 96);
const ui::Color kArrowShort = ui::Color::Bytes(36, 42, 58);

// The colour of a price, matching the resource's figure in the top bar.
ui::Color PriceColour(IdleResType type) {
  switch (type) {
    case IdleResType::Diamon: return ui::Color::Bytes(189, 235, 255);
    case IdleResType::KillNum: return ui::Color::Bytes(255, 180, 170);
    default: return ui::Color::Bytes(255, 224, 138);
  }
}

// Seconds left of a challenge: 30 minus the challenge timer, truncated.
std::string TimeLeft(const game::IdleGqManager& field) {
  // With 12.4 seconds gone, 17.6 are left and the text shows 17; the last second reads 0.
  return "剩余" + std::to_string(game::TruncToInt32(game::GqRules::kChallengeSeconds - field.m_chalegeTimer)) + "s";
}

}  // namespace

std::string PlayHud::ArrowPath(int kind) { return std::string(kArrowTemplatePath) + std::to_string(kind); }

// Returns null, with the reason logged, if the layout cannot be built. The component goes on the
// layout's root, which is where its widget paths start.
PlayHud* PlayHud::Create() {
  ui::LayoutBuild built = ui::LoadLayout(kLayoutPath);
  if (built.root == nullptr) {
    engine::Debug::LogError("HUD not built: " + built.error);
    return nullptr;
  }
  return &built.root->AddComponent<PlayHud>();
}

void PlayHud::Start() {
  engine::GameObject& root = gameObject();
  if (auto* challenge = ui::FindWidget<ui::Button>(root, kChallengePath)) {
    challenge->onClick.AddListener([] {
      // Looked up at each press instead of being captured, so a press with no field present does
      // nothing.
      if (game::IdleGqManager* field = game::IdleGqManager::Find()) field->OnClickChallenge();
    });
  }
  // Without the template no arrow buttons exist, and Start ends before its first Refresh.
  engine::GameObject* tpl = ui::FindPath(root, kArrowTemplatePath);
  if (tpl == nullptr) {
    engine::Debug::LogError(std::string("HUD: ") + kArrowTemplatePath + " is missing");
    return;
  }
  for (int k = 0; k < game::IdleConfig::ArrowTypesCount; ++k) {
    engine::GameObject& copy = engine::GameObject::Instantiate(*tpl, tpl->transform().parent());
    copy.SetName(kArrowName + std::to_string(k));
    ArrowButton& b = m_arrows[static_cast<std::size_t>(k)];
    b.obj = &copy;
    b.back = copy.GetComponent<ui::Image>();
    b.name = ui::FindWidget<ui::Text>(copy, "名称");
    b.level = ui::FindWidget<ui::Text>(copy, "等级");
    b.price = ui::FindWidget<ui::Text>(copy, "价格");
    // The kind is captured by value, so each button keeps upgrading its own kind after the loop
    // has ended.
    if (auto* button = copy.GetComponent<ui::Button>())
      button->onClick.AddListener([k] { game::IdleManager::GetInstance().UpSkill(k); });
  }
  Refresh();
}

void PlayHud::Refresh() {
  RefreshTopBar();
  RefreshArrows();
}

void PlayHud::RefreshTopBar() {
  const game::IdleResManager& wallet = game::IdleResManager::GetInstance();
  SetText(kGoldPath, game::FormatNumber(wallet.GetCostNum(IdleResType::Money)));
  SetText(kDiamondPath, game::FormatNumber(wallet.GetCostNum(IdleResType::Diamon)));
  SetText(kKillPath, game::FormatNumber(wallet.GetCostNum(IdleResType::KillNum)));

  const game::IdleGqManager* field = game::IdleGqManager::Find();
  // The wallet figures above are filled even without a field; the stage, timer and challenge texts
  // then keep what they had.
  if (field == nullptr) return;
  const std::string stage = std::to_string(game::IdleManager::GetInstance().m_GqId);
  std::string challenge = "挑战";
  switch (field->m_state) {
    case GqState::Idle:
      SetText(kStagePath, "第" + stage + "/4000关");
      SetText(kTimerPath, "");
      break;
    case GqState::Challge:
      SetText(kStagePath, "第" + stage + "关");
      SetText(kTimerPath, TimeLeft(*field));
      challenge = "自动挑战中";
      break;
    case GqState::QianTA:
      SetText(kStagePath, "千层塔:" + std::to_string(field->m_maxTalv));
      SetText(kTimerPath, TimeLeft(*field));
      break;
    case GqState::PetGq:
      SetText(kStagePath, "宠物森林挑战中");
      SetText(kTimerPath, TimeLeft(*field));
      break;
    // Another state leaves the stage and timer texts alone, yet the challenge label below still
    // returns to its default.
    default:
      break;
  }
  SetText(kChallengeTextPath, challenge);
}

// Shows the unlocked kinds and closes the gaps between them: if only kinds 0, 2 and 5 are
// unlocked, they stand at x 13, 113 and 213, because the slot counter moves on only for a visible
// button.
void PlayHud::RefreshArrows() {
  const game::IdleManager& manager = game::IdleManager::GetInstance();
  int shown = 0;
  for (int k = 0; k < game::IdleConfig::ArrowTypesCount; ++k) {
    ArrowButton& b = m_arrows[static_cast<std::size_t>(k)];
    engine::GameObject* obj = b.obj.get();
    if (obj == nullptr) continue;
    // Checked first, so a kind beyond the manager's data is hidden without its entry being read.
    const bool known = static_cast<std::size_t>(k) < manager.m_arrowData.size();
    obj->SetActive(known && manager.GetArrowByIdx(k).IsUnlock);
    if (!obj->activeSelf()) continue;
    const game::IdleArrowData& arrow = manager.GetArrowByIdx(k);
    // Unlocked kinds sit side by side from the left.
    if (auto* rect = obj->GetComponent<ui::RectTransform>())
      rect->SetAnchoredPosition({kArrowLeft + kArrowStep * static_cast<float>(shown), kArrowTop});
    ++shown;
    if (ui::Text* t = b.name.get()) t->text = arrow.m_name;
    if (ui::Text* t = b.level.get()) t->text = "Lv." + std::to_string(arrow.Lev);
    // A kind at its top level is never asked whether it can level up, and it gets the darker
    // background too.
    const bool affordable = !arrow.IsMaxLv() && manager.IsCanLvUp(k);
    if (ui::Image* back = b.back.get()) back->color = affordable ? kArrowReady : kArrowShort;
    if (ui::Text* t = b.price.get()) {
      if (arrow.IsMaxLv()) {
        t->text = "满级";
        t->color = ui::Color::White();
      } else {
        // Looked up only below the top level, from the kind's type and current level; the entry
        // gives both the amount and the resource that picks the colour.
        const game::ArrowConfigData price = manager.GetSpendData(static_cast<std::int32_t>(arrow.m_type), arrow.Lev);
        t->text = game::FormatNumber(static_cast<double>(price.m_num));
        t->color = PriceColour(static_cast<IdleResType>(price.m_type));
      }
    }
  }
}

void PlayHud::SetText(const char* path, const std::string& text) {
  if (auto* t = ui::FindWidget<ui::Text>(gameObject(), path)) t->text = text;
}

void RegisterGameSceneWithHud() {
  // The game scene is built first, then the HUD over it. The HUD's result is not used, so if its
  // layout fails the scene still runs without one.
  engine::SceneManager::RegisterScene(game::GameScene::kName, [](engine::Scene&) {
    game::GameScene::Build();
    PlayHud::Create();
  });
}

}  // namespace idle_archer

/*
 * Keeps the list of owned pets and the stock of skill books, and connects them to the battle
 * field, the wallet and the save file. Awake loads the catalogue and installs callbacks through
 * which the field asks for damage and shots and requests new pets and books. Update then finds a
 * figure if none is set and passes the battle pet's speed to its animator. Creation and breakdown
 * change the pet list, and breakdown pays essence into the wallet. Saving and loading follow one
 * fixed field order, and loading needs the catalogue in place first.
 */
#include "game/progression/idle_pet_manager.h"

#include <optional>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/core/battle_pet_link.h"
#include "game/core/idle_pet_shoot.h"
#include "game/vocabulary/idle_color.h"
#include "game/core/idle_manager.h"
#include "game/vocabulary/idle_math.h"
#include "game/core/idle_res_manager.h"
#include "game/data/save_io.h"
#include "game/progression/grant_gate.h"
#include "game/progression/idle_cj_manager.h"
#include "game/progression/pet_skill_catalogue.h"

namespace game {
namespace {

// Bounds the count read from a save before memory is reserved for that many pets.
constexpr std::int32_t kMaxSavedPets = 100000;

void Toast(const std::string& text) { IdleManager::GetInstance().ShowMsg(text, IdleColor::Red()); }

}  // namespace

void IdlePetManager::Awake() {
  // A catalogue already set through SetSkillCatalogue is kept, along with its book counts.
  if (m_petSkill.empty()) m_petSkill = PetSkillCatalogue::Load();
  BattlePetLink& link = BattlePetLink::Get();
  // The callbacks look the roster up on each call instead of holding a pointer to it or to a pet,
  // because pets move in memory when the list changes. An empty result means no pet is in battle,
  // which a damage of 0 could not express.
  link.battlePetDamage = []() -> std::optional<std::int32_t> {
    IdlePetData* pet = IdlePetManager::GetInstance().GetBattlePet();
    if (pet == nullptr) return std::nullopt;
    return pet->GetDamage();
  };
  link.battlePetNum = []() -> std::int32_t {
    IdlePetData* pet = IdlePetManager::GetInstance().GetBattlePet();
    return pet != nullptr ? pet->GetNum() : 0;
  };
  link.petCount = [] { return static_cast<std::int32_t>(IdlePetManager::GetInstance().m_petData.size()); };
  link.createPet = [] { IdlePetManager::GetInstance().CreatePet(); };
  link.addSkill = [](std::int32_t fuBen) { IdlePetManager::GetInstance().AddSkill(fuBen); };
  RefreshFigures();
}

void IdlePetManager::OnDestroy() { BattlePetLink::Reset(); }

// Does nothing while at least one figure reference still resolves. Otherwise it searches the scene
// at most about once per second, since a search by type on every frame would be costly. The timer
// starts at 0, so the first Update searches at once.
void IdlePetManager::FindFieldFigure() {
  for (const auto& figure : m_petGm) {
    if (figure.get() != nullptr) return;
  }
  m_figureSearchTimer -= engine::Time::deltaTime();
  if (m_figureSearchTimer > 0.0f) return;
  // Set before the result is checked, so a failed search also waits a full interval.
  m_figureSearchTimer = kFigureSearchSeconds;
  IdlePetShoot* shooter = engine::Object::FindObjectOfType<IdlePetShoot>();
  if (shooter == nullptr) return;
  engine::GameObject& go = shooter->gameObject();
  engine::Animator* animator = go.GetComponent<engine::Animator>();
  // One object serves all four kinds, so changing the battle pet keeps the same figure visible.
  // SetFigure refreshes visibility after each kind, and the state after the last call is the one
  // that stays.
  for (int i = 0; i < kFigureCount; ++i) SetFigure(static_cast<PetType>(i + 1), &go, animator);
}

void IdlePetManager::Update() {
  FindFieldFigure();
  IdlePetData* pet = GetBattlePet();
  if (pet == nullptr) return;
  // The speed is computed anew every frame, so a level-up, a learned skill or another battle pet
  // takes effect without a notification.
  if (engine::Animator* animator = AnimatorOf(pet->m_type)) animator->SetSpeed(pet->GetSpeed());
}

void IdlePetManager::Init() {
  m_PetNum = 0;
  // Only the counts are reset; the kinds themselves are content and stay loaded.
  for (IdlePetSkillData& s : m_petSkill) s.m_num = 0;
  m_petData.clear();
  IdlePetData pet;
  pet.Init(IdlePetQuality::None);
  pet.m_isBattle = true;
  m_petData.push_back(pet);
  RefreshFigures();
}

IdlePetData* IdlePetManager::CreatePet() {
  // Counted before the test below, so the 50th, 100th and 150th pets get the special draw. Pets
  // that are broken down at once count too.
  m_PetNum = SaturatingAdd(m_PetNum, 1);
  IdlePetData pet;
  if (m_PetNum % kSpecialEvery != 0) {
    pet.Init(IdlePetQuality::None);
  } else {
    const int r = engine::Random::Range(0, 100);
    // Draws 0 to 79 give YouXiu (80 %), 80 to 96 ShenHua (17 %) and 97 to 99 ChuanShuo (3 %).
    const IdlePetQuality q = r <= 79   ? IdlePetQuality::YouXiu
                             : r <= 96 ? IdlePetQuality::ShenHua
                                       : IdlePetQuality::ChuanShuo;
    pet.Init(q);
  }
  // While the wallet refuses the essence the pet is kept, so nothing is lost.
  if (IsAutoFen(pet.m_quality) && WalletAcceptsGrants(IdleResType::JingHua)) {
    IdleResManager::GetInstance().AddCostItem(IdleResType::JingHua, pet.GetFenNum());
    CountBrokenDown();
    engine::Debug::Log("分级了");
    return nullptr;
  }
  m_petData.push_back(pet);
  // The pointer refers into the vector and holds only until the roster next grows or loses a pet.
  return &m_petData.back();
}

// The returned reference points into the roster vector, so use it before another pet is added or
// removed.
IdlePetData& IdlePetManager::CreatePetByType(IdlePetQuality quality) {
  IdlePetData pet;
  pet.Init(quality);
  m_petData.push_back(pet);
  return m_petData.back();
}

IdlePetData& IdlePetManager::AddPingLun() {
  IdlePetData pet;
  // Init still supplies the random kind, level 1 and locked slots; the aptitudes it draws are
  // replaced below.
  pet.Init(IdlePetQuality::ChuanShuo);
  pet.m_isBattle = false;
  // The upper bound 911 makes 910 reachable, and growth is set to 1000; both are the maxima of the
  // ChuanShuo row. AptitudesPossible accepts the maxima themselves, but a higher value here would
  // make LoadData refuse the whole save.
  pet.m_atkZj = engine::Random::Range(890, 911);
  pet.m_bjZj = engine::Random::Range(720, 750);
  pet.m_bjValZj = engine::Random::Range(480, 500);
  pet.m_cj = 1000;
  m_petData.push_back(pet);
  return m_petData.back();
}

void IdlePetManager::AddSkill(std::int32_t fuBen) {
  if (fuBen < 1 || fuBen > 4) return;
  // Draws 1 to 9; AddPetSkillByType hands out one more than it is given, hence 2 to 10 books.
  const std::int32_t num = engine::Random::Range(1, 10);
  const int r = engine::Random::Range(0, 100);
  PetSkillQuality q = PetSkillQuality::ChuJi;
  switch (fuBen) {
    // With r from 0 to 99, tier 2 gives the better quality in 49 % of cases, and tiers 3 and 4 in
    // 29 %. Tier 1 keeps ChuJi.
    case 2: q = r >= 51 ? PetSkillQuality::ZhongJi : PetSkillQuality::ChuJi; break;
    case 3: q = r >= 71 ? PetSkillQuality::GaoJi : PetSkillQuality::ZhongJi; break;
    case 4: q = r >= 71 ? PetSkillQuality::SJ : PetSkillQuality::GaoJi; break;
    default: break;
  }
  AddPetSkillByType(q, num);
}

bool IdlePetManager::AddPetSkillByType(PetSkillQuality qua, std::int32_t num) {
  std::vector<std::size_t> kinds;
  for (std::size_t i = 0; i < m_petSkill.size(); ++i) {
    if (m_petSkill[i].m_qua == qua) kinds.push_back(i);
  }
  if (kinds.empty()) {
    engine::Debug::LogError("content error: no skill book of quality " + std::to_string(static_cast<int>(qua)));
    return false;
  }
  // The inclusive bound yields num + 1 books: num = 3 runs for n = 0 to 3 and adds 4. The kind is
  // drawn again for each book, so one call can mix kinds.
  for (std::int32_t n = 0; n <= num; ++n) {
    const int pick = kinds.size() == 1 ? 0 : engine::Random::Range(0, static_cast<int>(kinds.size()));
    IdlePetSkillData& book = m_petSkill[kinds[static_cast<std::size_t>(pick)]];
    book.m_num = SaturatingAdd(book.m_num, 1);
  }
  return true;
}

IdlePetData* IdlePetManager::GetBattlePet() {
  for (IdlePetData& pet : m_petData) {
    if (pet.m_isBattle) return &pet;
  }
  return nullptr;
}

std::int32_t IdlePetManager::GetBattlePetIdx() const {
  for (std::size_t i = 0; i < m_petData.size(); ++i) {
    if (m_petData[i].m_isBattle) return static_cast<std::int32_t>(i);
  }
  return -1;
}

bool IdlePetManager::ChuZhan(std::int32_t curBattle) {
  // Looked up before any flag is cleared, so a bad index leaves the current battle pet in place.
  IdlePetData* chosen = GetPetByIdx(curBattle);
  if (chosen == nullptr) return false;
  // Clearing every flag first keeps at most one pet in battle, which the first-match searches
  // above rely on.
  for (IdlePetData& pet : m_petData) pet.m_isBattle = false;
  chosen->m_isBattle = true;
  RefreshFigures();
  return true;
}

IdlePetData* IdlePetManager::GetPetByIdx(std::int32_t idx) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(m_petData.size())) {
    engine::Debug::Log("作弊了");
    return nullptr;
  }
  return &m_petData[static_cast<std::size_t>(idx)];
}

IdlePetSkillData* IdlePetManager::GetSkillByIdx(std::int32_t idx) {
  if (idx < 0 || idx >= static_cast<std::int32_t>(m_petSkill.size())) return nullptr;
  return &m_petSkill[static_cast<std::size_t>(idx)];
}

const IdlePetSkillData* IdlePetManager::GetSkillBySkillId(std::int32_t skillid) const {
  for (const IdlePetSkillData& s : m_petSkill) {
    if (s.m_id == skillid) return &s;
  }
  // LoadData does not compare slot ids with the catalogue, so an id without a matching kind can
  // get here and is answered with the first kind.
  return m_petSkill.empty() ? nullptr : &m_petSkill.front();
}

bool IdlePetManager::FenJie(std::int32_t idx) {
  if (m_petData.size() <= 1) {
    Toast("至少有1宠物");
    return false;
  }
  IdlePetData* pet = GetPetByIdx(idx);
  if (pet == nullptr) return false;
  if (pet->m_isBattle) {
    Toast("出战宠物不能放生");
    return false;
  }
  // Asked last, so the wallet's own toast appears only when nothing else forbids the release.
  if (!WalletAcceptsGrants(IdleResType::JingHua)) return false;
  // The yield must be read before the erase, which leaves the pet pointer invalid.
  IdleResManager::GetInstance().AddCostItem(IdleResType::JingHua, pet->GetFenNum());
  m_petData.erase(m_petData.begin() + idx);
  CountBrokenDown();
  return true;
}

std::int32_t IdlePetManager::FenJieByType(IdlePetQuality type) {
  if (!WalletAcceptsGrants(IdleResType::JingHua)) return 0;
  std::int32_t total = 0;
  // Runs from the back, so an erase shifts only pets that were already visited and no index is
  // skipped.
  for (std::size_t i = m_petData.size(); i-- > 0;) {
    const IdlePetData& pet = m_petData[i];
    if (pet.m_quality != type || pet.m_isBattle) continue;
    // Summed up for a single grant and toast after the loop. With three Normal pets, one of them
    // in battle, two go and the total is 2 * 10 = 20.
    total = SaturatingAdd(total, pet.GetFenNum());
    m_petData.erase(m_petData.begin() + static_cast<std::ptrdiff_t>(i));
    CountBrokenDown();
  }
  if (total > 0) {
    IdleResManager::GetInstance().AddCostItem(IdleResType::JingHua, total);
    Toast("获得宠物精华" + std::to_string(total));
  }
  return total;
}

// Must pair qualities with flags exactly as IsAutoFen does. The null for other qualities turns
// SetAutoFen into a no-op.
bool* IdlePetManager::AutoFenFlag(IdlePetQuality quality) {
  switch (quality) {
    case IdlePetQuality::Normal: return &m_fenA;
    case IdlePetQuality::JingLiang: return &m_fenB;
    case IdlePetQuality::YouXiu: return &m_fenC;
    case IdlePetQuality::ShenHua: return &m_fenD;
    default: return nullptr;
  }
}

void IdlePetManager::SetAutoFen(IdlePetQuality quality, bool on) {
  if (bool* flag = AutoFenFlag(quality)) *flag = on;
}

bool IdlePetManager::IsAutoFen(IdlePetQuality quality) const {
  switch (quality) {
    case IdlePetQuality::Normal: return m_fenA;
    case IdlePetQuality::JingLiang: return m_fenB;
    case IdlePetQuality::YouXiu: return m_fenC;
    case IdlePetQuality::ShenHua: return m_fenD;
    default: return false;
  }
}

void IdlePetManager::CountBrokenDown() { IdleCjManager::GetInstance().AddCjNum(IdleCjType::分解宠物, 1); }

// The fields carry no tags, so LoadData must read them in exactly this order. The m_base* values
// are left out because the getters take them from the quality again.
void IdlePetManager::SaveData(SaveWriter& bf) const {
  bf.WriteInt32(m_PetNum);
  bf.WriteInt32(static_cast<std::int32_t>(m_petData.size()));
  for (const IdlePetData& pet : m_petData) {
    bf.WriteInt32(pet.m_cj);
    bf.WriteInt32(pet.m_bjValZj);
    bf.WriteInt32(pet.m_bjZj);
    bf.WriteInt32(pet.m_atkZj);
    bf.WriteInt32(pet.m_lv);
    bf.WriteBool(pet.m_isBattle);
    bf.WriteInt32(static_cast<std::int32_t>(pet.m_quality));
    bf.WriteInt32(static_cast<std::int32_t>(pet.m_type));
    for (std::int32_t s : pet.m_skills) bf.WriteInt32(s);
  }
  // Written without ids or a count of kinds: each number belongs to the kind at the same catalogue
  // position, so reordering the catalogue would move the stock to other books.
  for (const IdlePetSkillData& s : m_petSkill) bf.WriteInt32(s.m_num);
}

// Reads and checks everything into local variables and touches the roster only after the last
// check, so a refused save leaves the current pets and books as they were.
bool IdlePetManager::LoadData(SaveReader& br, bool /*isnewday*/) {
  std::int32_t petNum = 0;
  std::int32_t count = 0;
  if (!br.ReadInt32(petNum) || !br.ReadInt32(count)) return false;
  if (petNum < 0 || count < 1 || count > kMaxSavedPets) return false;
  std::vector<IdlePetData> pets;
  pets.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    IdlePetData pet;
    std::int32_t quality = 0;
    std::int32_t type = 0;
    if (!br.ReadInt32(pet.m_cj) || !br.ReadInt32(pet.m_bjValZj) || !br.ReadInt32(pet.m_bjZj) ||
        !br.ReadInt32(pet.m_atkZj) || !br.ReadInt32(pet.m_lv) || !br.ReadBool(pet.m_isBattle) ||
        !br.ReadInt32(quality) || !br.ReadInt32(type)) {
      return false;
    }
    for (std::int32_t& s : pet.m_skills) {
      if (!br.ReadInt32(s)) return false;
      if (s < IdlePetData::kSlotLocked) return false;
    }
    // Checked as plain numbers before the casts, so no pet enters the roster with a quality or
    // kind outside the known values.
    if (quality < 1 || quality > 5 || type < 1 || type > 4) return false;
    if (pet.m_lv < 1 || pet.m_lv > IdlePetData::kLastLv) return false;
    pet.m_quality = static_cast<IdlePetQuality>(quality);
    pet.m_type = static_cast<PetType>(type);
    // Growth and aptitudes multiply the pet's attack and speed: beyond the game's own range
    // a frame would take seconds (a speed of millions) or overflow.
    if (!pet.AptitudesPossible()) return false;
    pets.push_back(pet);
  }
  // The catalogue size decides how many counts are read, so the catalogue must be loaded before
  // this call.
  std::vector<std::int32_t> books(m_petSkill.size());
  for (std::int32_t& n : books) {
    if (!br.ReadInt32(n) || n < 0) return false;
  }
  // Exactly one battle pet: the first marked one, or the first pet when none is.
  bool seen = false;
  for (IdlePetData& pet : pets) {
    if (pet.m_isBattle && seen) pet.m_isBattle = false;
    seen = seen || pet.m_isBattle;
  }
  // A first pet exists because a count below 1 was refused above.
  if (!seen) pets.front().m_isBattle = true;

  // Nothing from here on can refuse the data. The new list replaces the old one, so earlier pet
  // pointers are no longer valid.
  m_PetNum = petNum;
  m_petData = std::move(pets);
  for (std::size_t i = 0; i < books.size(); ++i) m_petSkill[i].m_num = books[i];
  RefreshFigures();
  return true;
}

void IdlePetManager::SetSkillCatalogue(std::vector<IdlePetSkillData> skills) {
  m_petSkill = std::move(skills);
  for (IdlePetSkillData& s : m_petSkill) s.m_num = 0;
}

void IdlePetManager::RefreshFigures() {
  // All figures are hidden before one is shown. The order matters when several kinds share one
  // object, which would otherwise be switched off again after being shown.
  for (auto& figure : m_petGm) {
    if (engine::GameObject* go = figure.get()) go->SetActive(false);
  }
  const IdlePetData* pet = GetBattlePet();
  if (pet == nullptr) return;
  const int i = static_cast<int>(pet->m_type) - 1;
  if (i < 0 || i >= kFigureCount) return;
  if (engine::GameObject* go = m_petGm[static_cast<std::size_t>(i)].get()) go->SetActive(true);
}

void IdlePetManager::SetFigure(PetType type, engine::GameObject* figure, engine::Animator* animator) {
  const int i = static_cast<int>(type) - 1;
  // Kinds 1 to 4 map to figures 0 to 3; another value is ignored and leaves the figures unchanged.
  if (i < 0 || i >= kFigureCount) return;
  m_petGm[static_cast<std::size_t>(i)] = figure;
  switch (type) {
    case PetType::FeiLong: 会飞龙Ani = animator; break;
    case PetType::ShuangHua: 双头Ani = animator; break;
    case PetType::ChouLong: 丑龙Ani = animator; break;
    case PetType::She: 蛇Ani = animator; break;
  }
  RefreshFigures();
}

engine::Animator* IdlePetManager::AnimatorOf(PetType type) const {
  switch (type) {
    case PetType::FeiLong: return 会飞龙Ani.get();
    case PetType::ShuangHua: return 双头Ani.get();
    case PetType::ChouLong: return 丑龙Ani.get();
    case PetType::She: return 蛇Ani.get();
  }
  return nullptr;
}

}  // namespace game

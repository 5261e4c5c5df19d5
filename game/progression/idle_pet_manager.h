#pragma once
// The pet roster: every pet the player owns, the skill-book stock, the one pet that fights
// (the battle pet) and its figure on the field. Creates pets (kills, challenges, rewards,
// offline time), breaks them down into pet essence and deploys them.
// Per-scene singleton; main thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/progression/idle_pet_data.h"
#include "infra/singleton_behavior.h"

namespace game {

class SaveReader;
class SaveWriter;

class IdlePetManager : public engine::Behaviour<IdlePetManager, infra::SingletonBehavior<IdlePetManager>> {
 public:
  static constexpr int kFigureCount = 4;
  static constexpr std::int32_t kSpecialEvery = 50;  // every 50th created pet is at least YouXiu

  static constexpr float kFigureSearchSeconds = 1.0f;

  // Creation: loads the skill-book catalogue, plugs the roster into the battle field's pet link
  // (damage, shots, roster size, hatching, forest books) and hides every figure but the battle
  // pet's. Destruction unplugs the link.
  void Awake() override;
  void OnDestroy() override;
  // Each frame: the battle pet's figure plays at GetSpeed(). Until figures are set, the field's
  // pet shooter (IdlePetShoot) and its animator serve as the figure of every kind.
  void Update() override;

  // New game: no pets created, no books, one random pet in battle.
  void Init();

  // Creates one pet with the counter rule (every 50th at least YouXiu) and the automatic
  // breakdown flags. Returns the kept pet, or null when it was broken down at once. While the
  // wallet refuses grants (its toast) a pet due for breakdown is kept instead.
  IdlePetData* CreatePet();
  // Appends a pet of `quality`; no counter, no automatic breakdown.
  IdlePetData& CreatePetByType(IdlePetQuality quality);
  // Appends the store-review reward: a legendary pet with top aptitudes.
  IdlePetData& AddPingLun();
  // Skill books for a cleared pet-forest tier 1..4 (2 to 10 books); other tiers nothing.
  void AddSkill(std::int32_t fuBen);
  // num + 1 books of quality `qua`, each of a kind drawn among that quality's kinds. False,
  // with an error line, when the catalogue has no kind of that quality.
  bool AddPetSkillByType(PetSkillQuality qua, std::int32_t num);

  // The first pet in battle; null when there is none.
  [[nodiscard]] IdlePetData* GetBattlePet();
  [[nodiscard]] std::int32_t GetBattlePetIdx() const;
  // Makes pet `curBattle` the battle pet and shows its figure. False (nothing changed) for a
  // position outside the roster.
  bool ChuZhan(std::int32_t curBattle);

  // The pet at `idx`; null, with "作弊了" in the log, outside the roster.
  [[nodiscard]] IdlePetData* GetPetByIdx(std::int32_t idx);
  [[nodiscard]] const std::vector<IdlePetData>& GetAllPets() const { return m_petData; }
  [[nodiscard]] const std::vector<IdlePetSkillData>& GetAllPetSkill() const { return m_petSkill; }
  // How many pets were ever created (every kSpecialEvery-th is at least YouXiu).
  [[nodiscard]] std::int32_t GetPetNum() const { return m_PetNum; }
  // The book kind at catalogue position `idx`; null outside the catalogue.
  [[nodiscard]] IdlePetSkillData* GetSkillByIdx(std::int32_t idx);
  // The first kind with that id; the first kind of the catalogue when none matches; null only
  // for an empty catalogue.
  [[nodiscard]] const IdlePetSkillData* GetSkillBySkillId(std::int32_t skillid) const;

  // Releases pet `idx` for its essence. Refused (false, red toast, nothing changed) when it is
  // the last pet ("至少有1宠物"), when it is the battle pet ("出战宠物不能放生") or when the
  // wallet refuses grants now (its own toast).
  bool FenJie(std::int32_t idx);
  // Breaks down every pet of quality `type` but the battle pet; returns the essence granted.
  // Refused (0, nothing removed) while the wallet refuses grants.
  std::int32_t FenJieByType(IdlePetQuality type);
  // The automatic-breakdown flag of Normal..ShenHua (m_fenA..m_fenD); false for others.
  void SetAutoFen(IdlePetQuality quality, bool on);
  [[nodiscard]] bool IsAutoFen(IdlePetQuality quality) const;

  // The pet section of the save file (count, pets, then one book count per catalogue kind).
  void SaveData(SaveWriter& bf) const;
  // Reads the section; `isnewday` is ignored. False, with nothing changed, when the data is
  // short or out of range (no pet, a quality or kind that names nothing, a level outside
  // 1..499, a slot below -1). A roster without a battle pet gets its first pet deployed.
  [[nodiscard]] bool LoadData(SaveReader& br, bool isnewday);

  // Replaces the skill-book catalogue (content loading and tests); owned counts start at 0.
  void SetSkillCatalogue(std::vector<IdlePetSkillData> skills);
  // Hides every figure and shows the battle pet's.
  void RefreshFigures();
  // The figure and animator that show pet kind `type`.
  void SetFigure(PetType type, engine::GameObject* figure, engine::Animator* animator);

  std::array<engine::Ref<engine::GameObject>, kFigureCount> m_petGm;  // figure i shows kind i + 1
  engine::Ref<engine::Animator> 会飞龙Ani;
  engine::Ref<engine::Animator> 双头Ani;
  engine::Ref<engine::Animator> 丑龙Ani;
  engine::Ref<engine::Animator> 蛇Ani;

 private:
  friend struct IdlePetManagerTestAccess;  // tests set a roster up directly

  std::vector<IdlePetData> m_petData;
  std::vector<IdlePetSkillData> m_petSkill;
  bool m_fenA = false;  // Normal
  bool m_fenB = false;  // JingLiang
  bool m_fenC = false;  // YouXiu
  bool m_fenD = false;  // ShenHua
  std::int32_t m_PetNum = 0;
  float m_figureSearchTimer = 0.0f;

  [[nodiscard]] engine::Animator* AnimatorOf(PetType type) const;
  void FindFieldFigure();
  void CountBrokenDown();
  bool* AutoFenFlag(IdlePetQuality quality);
};

}  // namespace game

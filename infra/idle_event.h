#pragma once
// The game's broadcast channel names.

namespace infra {

struct IdleEvent {
  static constexpr const char* RefreshMoney = "RefreshMainUI";
  static constexpr const char* RefreshPet = "RefreshPet";
  static constexpr const char* RefreshFuben = "RefreshFuben";
};

}  // namespace infra

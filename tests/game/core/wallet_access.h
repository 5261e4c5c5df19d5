#pragma once
// Test and benchmark helper: the wallet's holdings, writable, to set a game state up directly
// (the game itself changes them only through the wallet's operations).

#include "game/core/idle_res_manager.h"

namespace game {

struct IdleResManagerTestAccess {
  static IdleResManager::Holdings& Held(IdleResManager& wallet) { return wallet.m_held; }
};

namespace testing {

inline IdleResManager::Holdings& WalletState(IdleResManager& wallet) { return IdleResManagerTestAccess::Held(wallet); }

}  // namespace testing
}  // namespace game

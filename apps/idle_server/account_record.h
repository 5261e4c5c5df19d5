#pragma once
// AccountRecord: one account of the game server as the player store keeps it: the account name
// (the record's identifier), nickname, password hash (never the password) and the cloud save
// with the time it was stored. Plain data; copy freely.

#include <cstdint>
#include <string>

#include "net/share/value.h"

namespace idle_server {

struct AccountRecord {
  std::string playerID;  // the account name
  std::string nickName;
  std::string passwordHash;   // crypto_pwhash_str text (Argon2id, salt and cost inside)
  net::Bytes saveData;        // the last accepted upload; empty when none
  std::int64_t saveTime = 0;  // when it was stored, seconds since 1970-01-01 UTC; 0 when none

  bool operator==(const AccountRecord&) const = default;
};

// Enters AccountRecord into the type registry ("IdleServer.AccountRecord"); once per process,
// any thread.
void RegisterAccountRecord();

}  // namespace idle_server

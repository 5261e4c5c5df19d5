/*
 * Describes AccountRecord's fields to the type registry; a new field must be added to this list
 * too.
 */
#include "apps/idle_server/account_record.h"

#include "net/share/type_registry.h"

namespace idle_server {

void RegisterAccountRecord() {
  // Initialisation of a local static runs once even when several threads arrive together, so
  // repeated calls are harmless.
  static const bool done = [] {
    net::RecordBuilder<AccountRecord>("IdleServer.AccountRecord", net::TypeKind::Contract)
        .Field("playerID", &AccountRecord::playerID)
        .Field("nickName", &AccountRecord::nickName)
        .Field("passwordHash", &AccountRecord::passwordHash)
        .Field("saveData", &AccountRecord::saveData)
        .Field("saveTime", &AccountRecord::saveTime)
        .Register();
    return true;
  }();
  (void)done;
}

}  // namespace idle_server

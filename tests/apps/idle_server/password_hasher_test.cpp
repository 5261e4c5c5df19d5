/*
 * Hashes at the minimum cost to keep the tests quick, then checks what Verify accepts and which
 * cost the constructor refuses.
 */
#include "apps/idle_server/password_hasher.h"

#include <gtest/gtest.h>

namespace idle_server {
namespace {

TEST(PasswordHasher, HashesAreSaltedArgon2idThatOnlyThePasswordOpens) {
  const PasswordHasher hasher(PasswordCost::Minimum());
  const std::string a = hasher.Hash("密码 pw");
  const std::string b = hasher.Hash("密码 pw");
  EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_TRUE(hasher.Verify(a, "密码 pw"));
  EXPECT_TRUE(hasher.Verify(b, "密码 pw"));
  // One letter differs in case only.
  EXPECT_FALSE(hasher.Verify(a, "密码 pW"));
  EXPECT_FALSE(hasher.Verify(a, ""));
  // Stored text that is no hash must give false, not an exception; 300 characters are more than a
  // libsodium hash string holds.
  for (const std::string& bad : std::vector<std::string>{"", "plain", std::string(300, '$')})
    EXPECT_FALSE(hasher.Verify(bad, "plain")) << bad;
}

TEST(PasswordHasher, RefusesACostLibsodiumCannotUse) {
  PasswordCost cost = PasswordCost::Minimum();
  cost.memLimit = 1;
  EXPECT_THROW(PasswordHasher{cost}, std::invalid_argument);
}

}  // namespace
}  // namespace idle_server

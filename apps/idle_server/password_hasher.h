#pragma once
// PasswordHasher: salted Argon2id password hashes through libsodium (crypto_pwhash_str and
// crypto_pwhash_str_verify). The cost is a setting; tests use the library's minimum. Any
// thread.

#include <cstddef>
#include <string>

namespace idle_server {

struct PasswordCost {
  unsigned long long opsLimit;
  std::size_t memLimit;  // bytes

  // libsodium's "interactive" cost, and its smallest.
  [[nodiscard]] static PasswordCost Interactive();
  [[nodiscard]] static PasswordCost Minimum();
};

class PasswordHasher {
 public:
  // Throws std::runtime_error when libsodium cannot start, or std::invalid_argument when
  // `cost` is outside what libsodium accepts.
  explicit PasswordHasher(PasswordCost cost);

  // The hash text of `password` (salt and cost inside). Throws std::runtime_error when the
  // memory for it cannot be had.
  [[nodiscard]] std::string Hash(const std::string& password) const;
  // Whether `password` matches `hash`; false for a malformed hash.
  [[nodiscard]] bool Verify(const std::string& hash, const std::string& password) const;

 private:
  PasswordCost cost_;
};

}  // namespace idle_server

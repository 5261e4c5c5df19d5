/*
 * Wraps libsodium's password hashing. The constructor starts the library and checks the cost
 * before any hash is made. Verify reads salt and cost from the hash text and not from cost_, so
 * hashes made at another cost still match.
 */
#include "apps/idle_server/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace idle_server {

PasswordCost PasswordCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::Minimum() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

PasswordHasher::PasswordHasher(PasswordCost cost) : cost_(cost) {
  // A repeated sodium_init returns 1, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  if (cost.opsLimit < crypto_pwhash_OPSLIMIT_MIN || cost.opsLimit > crypto_pwhash_OPSLIMIT_MAX ||
      cost.memLimit < crypto_pwhash_MEMLIMIT_MIN || cost.memLimit > crypto_pwhash_MEMLIMIT_MAX)
    throw std::invalid_argument("password hash cost out of libsodium's range");
}

std::string PasswordHasher::Hash(const std::string& password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return out;
}

bool PasswordHasher::Verify(const std::string& hash, const std::string& password) const {
  // A text this long leaves no room for the terminating zero that the zeroed buffer supplies
  // below.
  if (hash.size() >= crypto_pwhash_STRBYTES) return false;
  char text[crypto_pwhash_STRBYTES] = {};
  hash.copy(text, hash.size());
  return crypto_pwhash_str_verify(text, password.data(), password.size()) == 0;
}

}  // namespace idle_server

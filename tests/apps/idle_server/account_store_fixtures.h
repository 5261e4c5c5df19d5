#pragma once
// The AccountStore backends the contract test runs against, each in a fresh place of its own.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "apps/idle_server/account_store.h"

namespace idle_server::test {

class StoreUnderTest {
 public:
  virtual ~StoreUnderTest() = default;
  virtual AccountStore& store() = 0;
  // A second store on the same data, opened now.
  virtual AccountStore& reopened() = 0;
  // Fails the test when the backend wrote anything outside its own place.
  virtual void ExpectNothingOutside() {}
};

struct StoreBackend {
  std::string name;
  // nullptr when the backend cannot run here (skipReason says why).
  std::function<std::unique_ptr<StoreUnderTest>()> make;
  std::function<std::string()> skipReason = [] { return std::string(); };
};

std::vector<StoreBackend> StoreBackends();

// Test names and failure messages show the backend by its name.
inline void PrintTo(const StoreBackend& backend, std::ostream* os) { *os << backend.name; }

}  // namespace idle_server::test

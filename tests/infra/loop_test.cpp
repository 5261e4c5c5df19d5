/*
 * Checks the index loop and the container walk, including a container that grows while it is
 * walked.
 */
#include "infra/loop.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace infra {
namespace {

TEST(Loop, ForCallsEachIndexInOrder) {
  std::vector<int> seen;
  Loop::For(4, [&](int i) { seen.push_back(i); });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
  // Zero and negative counts must not call the body at all.
  Loop::For(0, [&](int) { FAIL(); });
  Loop::For(-3, [&](int) { FAIL(); });
}

TEST(Loop, ForeachReadsTheCountAgainAtEveryStep) {
  std::vector<int> list{1, 2, 3};
  std::vector<int> seen;
  Loop::Foreach(list, [&](int item) {
    seen.push_back(item);
    // The appended 9 is visited too, as the size is read again after each call.
    if (item == 2) list.push_back(9);  // the vector may move while the walk goes on
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 9}));

  const std::array<int, 2> fixed{5, 6};
  int sum = 0;
  Loop::Foreach(fixed, [&](int item) { sum += item; });
  EXPECT_EQ(sum, 11);
}

}  // namespace
}  // namespace infra

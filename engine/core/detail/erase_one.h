#pragma once
// Removal from the hierarchy's ordered lists (roots, children, templates), where an entry
// appears at most once and recent ones sit at the back.

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine::detail {

// Removes `item` keeping the order of the rest; searches from the back.
template <class T>
void EraseOne(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace engine::detail

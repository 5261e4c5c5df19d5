#pragma once
// Small loop helpers. Any thread.

#include <cstddef>
#include <iterator>

namespace infra {

struct Loop {
  // index(i) for i = 0 .. count - 1.
  template <class F>
  static void For(int count, F&& index) {
    for (int i = 0; i < count; ++i) index(i);
  }
  // obj(item) for every item in order. The count is read again at every step, so items the
  // callback appends are visited too; the callback gets a copy of each item, which stays valid
  // while the list grows.
  template <class List, class F>
  static void Foreach(List& list, F&& obj) {
    for (std::size_t i = 0; i < std::size(list); ++i) {
      auto item = list[i];
      obj(item);
    }
  }
};

}  // namespace infra

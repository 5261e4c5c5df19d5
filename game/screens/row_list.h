#pragma once
// Rows of a panel: copies of a hidden template row under a container (a ScrollList when it
// has one), named by their position ("0", "1", ...) so tests and code find row i at
// container + "/" + i. Rows are made once and reused; rows past the count asked for are
// hidden. Main thread.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace game::screens {

class RowList {
 public:
  RowList() = default;
  // `container` holds the rows; `rowTemplate` is the hidden row copied for each.
  RowList(engine::GameObject* container, engine::GameObject* rowTemplate);

  // Makes sure rows 0..count-1 exist and are shown, hides the rest; false without a template.
  bool Resize(std::size_t count);
  using RowAction = std::function<void(engine::GameObject& row, std::size_t i)>;
  // Resize(count), then `bindNew` on each row made by this call (bind its buttons once) and
  // `fill` on every row.
  void Fill(std::size_t count, const RowAction& bindNew, const RowAction& fill);
  // Row i (after Resize); null past the end.
  [[nodiscard]] engine::GameObject* Row(std::size_t i) const;
  [[nodiscard]] std::size_t Count() const { return m_count; }
  // The path of row i under the container's parent: container name + "/" + i.
  [[nodiscard]] static std::string Name(std::size_t i) { return std::to_string(i); }

 private:
  engine::Ref<engine::GameObject> m_container;
  engine::Ref<engine::GameObject> m_template;
  std::size_t m_count = 0;
  std::size_t m_made = 0;  // rows made so far (rows are never removed)
};

}  // namespace game::screens

#pragma once
// One named pool of copies of a template object: Get hands out an inactive copy (made under
// the pool's object when none waits) at a position, Remove takes it back or destroys it when
// more than maxCount already wait. Objects destroyed elsewhere are skipped. Main thread only.

#include <deque>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace infra {

class BaseObjectPool {
 public:
  virtual ~BaseObjectPool() = default;

  virtual void Init(const std::string& poolName, engine::Transform* trans);
  // Null for a negative lifetime, or when there is no template to copy (logged). A lifetime
  // above 0 sets the object's automatic return; 0 keeps the one from an earlier use.
  virtual engine::GameObject* Get(engine::Vector3 position, float lifetime);
  // An object already waiting is ignored; null is ignored.
  virtual void Remove(engine::GameObject* obj);
  // Forgets the waiting objects without destroying them.
  void Destroy();

  void SetTemplate(engine::GameObject* templateObject) { m_template.Reset(templateObject); }
  [[nodiscard]] engine::GameObject* Template() const { return m_template.get(); }
  void SetMaxCount(int maxCount) { m_maxCount = maxCount; }

  [[nodiscard]] const std::string& PoolName() const { return m_poolName; }
  [[nodiscard]] engine::GameObject* PoolObject() const { return m_trans.get(); }
  // Waiting objects still alive.
  [[nodiscard]] std::size_t QueueCount();

 protected:
  void DropDeadEntries();
  // The oldest waiting copy, or a new inactive one made by `make` from the template; null
  // without a template (logged).
  template <class Make>
  engine::GameObject* TakeOrMake(Make make) {
    while (!m_queue.empty()) {
      engine::GameObject* obj = m_queue.front().ref.get();
      m_queue.pop_front();
      if (obj) return obj;
    }
    engine::GameObject* templateObject = m_template.get();
    if (!templateObject) {
      engine::Debug::LogError("object pool " + m_poolName + ": no template to copy");
      return nullptr;
    }
    return &make(*templateObject);
  }
  // Marks the copy as this pool's; a lifetime above 0 sets its automatic return.
  void MarkPooled(engine::GameObject& obj, float lifetime);

  // A waiting copy; `raw` lets a search skip the others without asking whether they live.
  struct Waiting {
    engine::GameObject* raw;
    engine::Ref<engine::GameObject> ref;
  };
  std::deque<Waiting> m_queue;
  int m_maxCount = 10;
  engine::Ref<engine::GameObject> m_template;
  engine::Ref<engine::GameObject> m_trans;
  std::string m_poolName;
};

}  // namespace infra

#pragma once
// A simple process-wide registry of queues of inactive copies, keyed by template name: the
// template of name N is the engine template object "Prefabs/" + N. Copies that were destroyed
// elsewhere (a scene change) are skipped. Main thread only.

#include <deque>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "infra/singleton.h"

namespace infra {

class ObjectPool : public Singleton<ObjectPool> {
 public:
  [[nodiscard]] static ObjectPool& getIntance() { return GetInstance(); }

  // Fills the name's queue with inactive copies up to `size`; an empty name does nothing. A
  // missing template is logged and adds nothing.
  void addPools(const std::string& templateName, int size);
  // The oldest waiting copy (still inactive), or a new inactive copy when the queue is empty
  // (not queued). Null for a name without a queue, or without a template.
  engine::GameObject* getObject(const std::string& templateName);
  // Makes `obj` inactive and queues it under the name (a new name gets a queue). An object
  // already queued there, or null, is ignored.
  void recleObject(const std::string& templateName, engine::GameObject* obj);
  // Destroys every waiting copy and forgets every name.
  void clearCall();

  [[nodiscard]] bool HasQueue(const std::string& templateName) const { return mTemplatePools.count(templateName) != 0; }
  // Waiting copies still alive under the name.
  [[nodiscard]] std::size_t QueueCount(const std::string& templateName);

  static constexpr const char* kPrefabFolder = "Prefabs/";

 private:
  using Queue = std::deque<engine::Ref<engine::GameObject>>;
  static engine::GameObject* NewCopy(const std::string& templateName);
  static void DropDead(Queue& queue);

  std::map<std::string, Queue> mTemplatePools;
};

}  // namespace infra

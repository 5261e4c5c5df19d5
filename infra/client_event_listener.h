#pragma once
// An object that subscribes to typed events as a group (through ClientEventDispatcher).

namespace infra {

class IClientEventListener {
 public:
  virtual ~IClientEventListener() = default;
  virtual void RegisterEvent() = 0;
  virtual void UnUegisterEvent() = 0;
};

}  // namespace infra

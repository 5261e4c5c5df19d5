#pragma once
// Process-wide instance of a plain class T, created with its parameterless constructor on first
// use. The lock makes the first creation safe when two threads ask at once; any thread.
// A constructor that throws leaves no instance, so the next call tries again.

#include <atomic>
#include <mutex>

namespace infra {

template <class T>
class Singleton {
 public:
  [[nodiscard]] static T& GetInstance() {
    T* instance = _instance.load(std::memory_order_acquire);
    if (!instance) {
      std::lock_guard lock(_lock_obj);
      instance = _instance.load(std::memory_order_relaxed);
      if (!instance) {
        instance = new T();  // lives until the process ends
        _instance.store(instance, std::memory_order_release);
      }
    }
    return *instance;
  }
  [[nodiscard]] static T& Instance() { return GetInstance(); }
  // True once the instance exists.
  [[nodiscard]] static bool HasInstance() { return _instance.load(std::memory_order_acquire) != nullptr; }

 protected:
  Singleton() = default;

 private:
  static inline std::atomic<T*> _instance{nullptr};
  static inline std::mutex _lock_obj;
};

}  // namespace infra

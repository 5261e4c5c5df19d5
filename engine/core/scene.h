#pragma once
// Scenes: named sets of root objects, filled by builder functions registered by name, and the
// SceneManager that loads one at a time. Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  // Root objects in creation order.
  [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  [[nodiscard]] std::size_t rootCount() const { return roots_.size(); }
  [[nodiscard]] bool isLoaded() const { return loaded_; }

 private:
  friend class World;
  friend class GameObject;
  friend class Transform;
  explicit Scene(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::vector<GameObject*> roots_;
  bool loaded_ = true;
};

// Fills a freshly created scene (it is the active scene while the builder runs, so objects the
// builder creates land in it).
using SceneBuilder = std::function<void(Scene&)>;

// Static access to the current world's scenes.
class SceneManager {
 public:
  // Registers (or replaces) the builder of a scene name.
  static void RegisterScene(std::string name, SceneBuilder builder);
  [[nodiscard]] static bool HasScene(std::string_view name);
  // Asks for a load at the end of the current frame (or at the start of the next frame when
  // called between frames). The objects of the old scene are destroyed first, except those
  // kept with DontDestroyOnLoad; then the builder fills the new scene. The last request of a
  // frame wins. Returns false (and logs) for a name without a builder; nothing changes then.
  static bool LoadScene(std::string_view name);
  [[nodiscard]] static Scene& GetActiveScene();
  // Name of the scene whose load is pending; empty when none.
  [[nodiscard]] static std::string PendingScene();
};

}  // namespace engine

#pragma once
// Opens a web page in the system browser (the store-review button). The SDL backend installs
// the opener; without one the request is only logged. Only plain http:// and https://
// addresses are opened, so a bad setting cannot start a program or open a local file.
// Main thread.

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {

class SystemBrowser {
 public:
  // Returns whether the page was handed to the browser.
  using Opener = std::function<bool(const std::string& url)>;
  static void SetOpener(Opener opener);
  // False (and a log line) for anything but an http(s) URL with a host and no spaces or
  // control characters, or when the opener fails or is missing.
  static bool OpenUrl(std::string_view url);
  [[nodiscard]] static bool IsWebAddress(std::string_view url);
};

}  // namespace engine::ui

/*
 * Checks a web address and passes it to one process-wide opener callback. Every refusal or failure
 * is logged and returns false.
 */
#include "engine/ui/system_browser.h"

#include "engine/core/debug.h"

namespace engine::ui {
namespace {
// A function-local static is built on first use, so SetOpener works even during static
// initialisation.
SystemBrowser::Opener& CurrentOpener() {
  static SystemBrowser::Opener opener;
  return opener;
}
}  // namespace

void SystemBrowser::SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

bool SystemBrowser::IsWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.starts_with("https://")) rest = url.substr(8);
  else if (url.starts_with("http://")) rest = url.substr(7);
  else return false;
  if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '`') return false;
  return true;
}

bool SystemBrowser::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("Not opened (not an http or https address): " + std::string(url));
    return false;
  }
  Opener& opener = CurrentOpener();
  if (!opener) {
    Debug::Log("No system browser here; would open " + std::string(url));
    return false;
  }
  if (!opener(std::string(url))) {
    Debug::LogWarning("The system browser could not open " + std::string(url));
    return false;
  }
  return true;
}

}  // namespace engine::ui

#include "game/core/toast_cursor.h"

#include "game/core/idle_manager.h"

namespace game {

std::vector<const ToastMessage*> ToastCursor::TakeNew(const std::deque<ToastMessage>& messages) {
  // New messages are those after the last one shown (elements of a deque keep their place).
  std::vector<const ToastMessage*> fresh;
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    if (&*it == m_lastSeen && it->text == m_lastText) break;
    fresh.insert(fresh.begin(), &*it);
  }
  if (!messages.empty()) {
    m_lastSeen = &messages.back();
    m_lastText = messages.back().text;
  }
  return fresh;
}

}  // namespace game

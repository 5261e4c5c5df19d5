#pragma once
// Remembers how far a display has shown IdleManager's toast history, so each new message is
// shown once (the field's toasts and the screens' toast layer). Main thread.

#include <deque>
#include <string>
#include <vector>

namespace game {

struct ToastMessage;

class ToastCursor {
 public:
  // The messages added since the last call, oldest first; every message on the first call.
  [[nodiscard]] std::vector<const ToastMessage*> TakeNew(const std::deque<ToastMessage>& messages);

 private:
  const ToastMessage* m_lastSeen = nullptr;  // stable: the history is a deque
  std::string m_lastText;
};

}  // namespace game

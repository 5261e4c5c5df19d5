#pragma once
// A one-line text entry. Typed text (and an IME's Chinese input) arrives from the UI system
// while the field has focus; in password mode every character shows as '*'. Characters are
// appended at the end; Backspace removes the last one. Main thread.

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class ContentType : int { Standard = 0, Password = 1 };

class InputField : public Behaviour<InputField, Selectable> {
 public:
  std::string placeholder;
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;  // in characters (code points); 0: none
  int fontSize = 28;
  Color textColor = Color::Black();
  Color placeholderColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color backgroundColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color focusFrameColor{0.2f, 0.55f, 1.0f, 1.0f};
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  [[nodiscard]] const std::string& text() const { return text_; }
  // Applies the character limit and drops control characters; notifies when it changes.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  // What the field shows: the text, or as many '*' in password mode.
  [[nodiscard]] std::string DisplayText() const;

  [[nodiscard]] bool isFocused() const { return focused_; }
  // Focus comes from the UI system (a click) or the test input.
  void Focus();
  // Ends editing: drops any composition and notifies onEndEdit once.
  void EndEdit();

  // --- Text arriving while focused ---
  void InsertText(std::string_view utf8);
  void Backspace();
  void SetComposition(std::string_view utf8) { composition_ = std::string(utf8); }
  [[nodiscard]] const std::string& composition() const { return composition_; }

  void PaintWidget(IPainter& painter, const Rect& rect, float scale, Color tint) override;

 private:
  std::string Clean(std::string_view in) const;
  std::string text_;
  std::string composition_;
  bool focused_ = false;
};

}  // namespace engine::ui

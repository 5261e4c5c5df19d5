/*
 * Keeps a line of UTF-8 text that grows and shrinks at its end, and paints it with a frame and
 * caret. Both setters pass their input through one filter, so the stored text holds no control
 * characters and met the limit in force when it was set. Typing and deleting build the whole new
 * string and hand it to the notifying setter; both do nothing without focus. The composition is
 * stored apart from the text and joins it only when painted.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/painter.h"
#include "engine/ui/text.h"

namespace engine::ui {

std::string InputField::Clean(std::string_view in) const {
  std::string out;
  int count = 0;
  size_t pos = 0;
  while (pos < in.size()) {
    char32_t cp = DecodeUtf8(in, pos);
    // Newlines and tabs lie below 0x20, which keeps the field on one line; U+FFFD, the Unicode
    // replacement character, goes too. Skipped characters do not count towards the limit.
    if (cp < 0x20 || cp == 0x7F || cp == 0xFFFD) continue;
    if (characterLimit > 0 && count >= characterLimit) break;
    AppendUtf8(out, cp);
    ++count;
  }
  return out;
}

void InputField::SetText(std::string_view text) {
  std::string cleaned = Clean(text);
  // The comparison follows the cleaning, so typing into a field that is already at its limit
  // raises no event.
  if (cleaned == text_) return;
  text_ = std::move(cleaned);
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) { text_ = Clean(text); }

std::string InputField::DisplayText() const {
  if (contentType != ContentType::Password) return text_;
  size_t pos = 0, n = 0;
  while (pos < text_.size()) {
    DecodeUtf8(text_, pos);
    ++n;
  }
  return std::string(n, '*');
}

void InputField::Focus() {
  if (!IsInteractable()) return;
  focused_ = true;
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Focus is dropped before the callback runs, so a handler that calls EndEdit again returns at
  // once.
  focused_ = false;
  composition_.clear();
  onEndEdit.Invoke(text_);
}

void InputField::InsertText(std::string_view utf8) {
  if (!focused_) return;
  composition_.clear();
  SetText(text_ + std::string(utf8));
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  // UTF-8 continuation bytes have the form 10xxxxxx, so the cut steps back to the lead byte: for
  // "aé" (61 C3 A9) it moves from 2 to 1 and leaves "a".
  size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  SetText(std::string_view(text_).substr(0, cut));
}

void InputField::PaintWidget(IPainter& painter, const Rect& rect, float scale, Color tint) {
  painter.FillRect(rect, backgroundColor * tint);
  if (focused_) {
    float t = std::max(2.0f, 2.0f * scale);
    Color f = focusFrameColor * tint;
    painter.FillRect({rect.x, rect.y, rect.w, t}, f);
    painter.FillRect({rect.x, rect.Top() - t, rect.w, t}, f);
    painter.FillRect({rect.x, rect.y, t, rect.h}, f);
    painter.FillRect({rect.Right() - t, rect.y, t, rect.h}, f);
  }
  const float pad = 10.0f * scale;
  Rect inner{rect.x + pad, rect.y, std::max(0.0f, rect.w - 2 * pad), rect.h};
  const int size = std::max(1, int(std::lround(float(fontSize) * scale)));
  std::string shown = DisplayText();
  const bool empty = shown.empty() && composition_.empty();
  Color color = (empty ? placeholderColor : textColor) * tint;
  std::vector<TextRun> runs;
  if (empty) {
    if (!placeholder.empty() && !focused_) runs.push_back({placeholder, {color, size, false}});
  } else {
    if (!shown.empty()) runs.push_back({shown, {color, size, false}});
    // A password's composition (the pinyin being typed) is not shown either.
    if (!composition_.empty() && contentType != ContentType::Password)
      runs.push_back({composition_, {Color{0.2f, 0.4f, 0.9f, 1.0f} * tint, size, false}});
  }
  TextLayout layout = LayoutText(runs, 0, false, painter.Metrics());
  // Show the end of a long text.
  float shift = std::max(0.0f, layout.width - inner.w);
  painter.PushClip(inner);
  // With an inner width of 100 and a layout 130 wide, shift is 30: the box starts 30 left of the
  // clip and its right end meets the clip's.
  Rect textBox{inner.x - shift, inner.y, std::max(inner.w, layout.width), inner.h};
  PaintLayout(painter, layout, textBox, HAlign::Left, VAlign::Middle, Color::White());
  if (focused_) {
    float lineH = painter.Metrics().LineHeight(size);
    float caretX = inner.x - shift + layout.width + 1.0f;
    painter.FillRect({caretX, rect.y + (rect.h - lineH) * 0.5f, std::max(2.0f, 2.0f * scale), lineH}, textColor * tint);
  }
  painter.PopClip();
}

}  // namespace engine::ui

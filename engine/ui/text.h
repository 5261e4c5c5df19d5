#pragma once
// A UI text: font size, colour, bold, alignment, wrapping and the game's rich-text subset
// (<color=#RRGGBB>, <size=N>, <b>). A one-line text with shrinkToFit is drawn smaller when it
// is wider than its box, so it never overflows. The laid-out lines are cached until something
// changes. Main thread.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

class Text : public Behaviour<Text, Graphic> {
 public:
  // Texts let presses through to what lies under them (a button, the field) by default.
  Text() { raycastTarget = false; }
  explicit Text(std::string t, int size = 24, Color c = Color::White()) : text(std::move(t)), fontSize(size) {
    color = c;
    raycastTarget = false;
  }

  std::string text;
  int fontSize = 24;
  bool bold = false;
  HAlign alignment = HAlign::Center;
  VAlign verticalAlignment = VAlign::Middle;
  bool wrap = true;
  bool richText = true;
  bool shrinkToFit = false;  // only without wrap

  void Paint(IPainter& painter, const Rect& rect, float scale, Color tint) override;

  // The lines as they would be drawn in a box `width` wide (cached).
  const TextLayout& LayoutFor(const IFontMetrics& metrics, float width, float scale);
  // The scale at which the text fits in `width` (`scale` when it fits already, or without
  // shrinkToFit); cached for unchanged inputs.
  float FitScale(const IFontMetrics& metrics, float width, float scale);

 private:
  struct Fit {
    const IFontMetrics* metrics = nullptr;
    bool richText = false;
    std::string text;
    int fontSize = 0;
    bool bold = false;
    float width = -1.0f;
    float scale = 0.0f;
    float fitted = 0.0f;
  };
  Fit fit_;
  struct Cache {
    const IFontMetrics* metrics = nullptr;
    std::string text;
    int fontSize = 0;
    bool bold = false;
    bool wrap = false;
    bool richText = false;
    Color color;
    float width = -1.0f;
    float scale = 0.0f;
    TextLayout layout;
  };
  Cache cache_;
};

// Draws a laid-out block inside `rect` with the given alignment; shared by Text, InputField
// and TextMesh.
void PaintLayout(IPainter& painter, const TextLayout& layout, const Rect& rect, HAlign h, VAlign v, Color tint);

}  // namespace engine::ui

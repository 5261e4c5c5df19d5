#pragma once
// Forward declarations of engine/ui's types, for headers that only hold pointers or Refs.

namespace engine::ui {
struct Color;
struct Rect;
struct Vec2;
class Button;
class Canvas;
class FieldView;
class Graphic;
class IFontMetrics;
class IPainter;
class Image;
class InputField;
class RectTransform;
class ScrollList;
class Selectable;
class ShapeRenderer;
class Slider;
class Text;
class TextMesh;
class Toggle;
class UiSystem;
}  // namespace engine::ui

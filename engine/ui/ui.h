#pragma once
// engine/ui: the retained widget tree that lives in the scene (RectTransform layout, Canvas,
// Image, Text with the game's rich-text subset, Button, Toggle, Slider, InputField,
// ScrollList), its input routing and drawing (UiSystem, IPainter), lookup and test input by
// child path, JSON layouts, and the top-down view of the battle field (ShapeRenderer,
// TextMesh, FieldView). No SDL here: the backends supply the painter and the events.

#include "engine/ui/button.h"
#include "engine/ui/field_view.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/painter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/system_browser.h"
#include "engine/ui/test_input.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout_file.h"
#include "engine/ui/ui_system.h"

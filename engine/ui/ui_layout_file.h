#pragma once
// Widget trees from JSON layout files (assets/ui/*.json). One node per object:
//   { "name": "面板", "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//     "pos": [0,0], "size": [0,0]}, "active": true,
//     "image": {"color": "#RRGGBB", "sprite": "ui/x", "shape": "circle", "fill": "radial",
//               "fillAmount": 0.5, "raycast": true},
//     "text": {"text": "第1/4000关", "size": 32, "color": "#FFFFFF", "bold": true,
//              "align": "left|center|right", "valign": "top|middle|bottom", "wrap": true,
//              "fit": true (one line drawn smaller rather than past its box)},
//     "button": {"interactable": true}, "toggle": {"on": true},
//     "slider": {"min": 0, "max": 30, "value": 10, "whole": true, "handle": true},
//     "input": {"placeholder": "账号", "password": false, "limit": 16, "size": 28},
//     "scroll": {"spacing": 8, "template": "row"}, "canvas": {"sortingOrder": 0},
//     "children": [ ... ] }
// Every key is checked; a bad file builds nothing and says where the fault is. Main thread.

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::ui {

struct LayoutBuild {
  GameObject* root = nullptr;  // null on failure
  std::string error;           // "node 面板/按钮: ..." on failure
};

// Builds the tree described by `json` under `parent` (a root object when null).
[[nodiscard]] LayoutBuild BuildLayout(std::string_view json, Transform* parent = nullptr);
// The same from a resource ("ui/panel" reads assets/ui/panel.json).
[[nodiscard]] LayoutBuild LoadLayout(std::string_view resourcePath, Transform* parent = nullptr);

}  // namespace engine::ui

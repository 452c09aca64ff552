#pragma once
// The focus state the widgets share with EventSystem, which owns it and clears it when a scene unloads.
#include "GameObject.h"
#include "Object.h"

namespace engine::ui_detail {

extern Ref<GameObject> g_selected;  // the selected widget's object; read it through EventSystem outside
extern Ref<GameObject> g_modal;     // navigation stays inside this subtree while set

}  // namespace engine::ui_detail

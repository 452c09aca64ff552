#pragma once
// Every interactive UI widget in one include: events, the selectable base, the widgets themselves
// and keyboard / pad focus. Each lives in its own header, named after its class.
#include "Button.h"
#include "Dropdown.h"
#include "EventSystem.h"
#include "InputField.h"
#include "ScrollRect.h"
#include "Scrollbar.h"
#include "Selectable.h"
#include "Slider.h"
#include "SliderDirection.h"
#include "Toggle.h"
#include "ToggleGroup.h"
#include "UIEvent.h"

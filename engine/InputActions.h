#pragma once
// Input actions in one include: named actions bound to controls by path (InputBinding.h lists the
// paths and composites), grouped in maps (InputActionMap.h) and assets loaded from JSON
// (InputActionAsset.h describes the files).
#include "InputAction.h"
#include "InputActionAsset.h"
#include "InputActionMap.h"
#include "InputBinding.h"

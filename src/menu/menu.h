// The in-game menu as the rest of the plugin sees it: its state, the tree built at script
// start and the per-frame step.
#pragma once

#include "menu/menu_controls.h"
#include "menu/menu_input.h"
#include "menu/menu_model.h"
#include "menu/menu_pad.h"
#include "menu/menu_tree.h"

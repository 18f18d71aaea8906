// A menu shown at a point of the screen with no button or stack under it, for the parts of the
// engine that offer a menu of their own (the status icon, a widget's menu): a copy of the
// template button of the menu style pops its menu up there and the caller waits, the engine
// dispatching meanwhile, until a pick or a press elsewhere closes it.
#pragma once

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"

// Shows the menu of the text (a button's menu text: tabs nest, "(" greys, "-" separates,
// "/|tag" names what a pick reports) with its top left at the screen point, and waits until it
// closes or the engine quits. True with the pick, a submenu item's as the path through its
// parents joined by "|"; false, with nothing pending, when nothing was picked or no menu could
// be shown.
bool RyPopupMenuRun(RyStringRef text, RyPoint at, RyStringRef &r_pick);

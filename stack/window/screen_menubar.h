// The base screen's menu bar, as the stacks answer it.
#pragma once

// The menu bar shows the current menu-bar group, else the default one (which the current one
// becomes when the default is gone): each of its buttons attaches its menu again.
void RyStackUpdateMenuBar();

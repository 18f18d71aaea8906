// Native views on X: the foreign window is reparented into a container, a child window of the
// stack's window named "VNCONTAINER", which clips it to the control's visible area; the view
// keeps its full size inside. The foreign window stays its owner's: only the container is
// made and destroyed here, and the foreign window goes back to the root before that.
#pragma once

#include "platform/interface/native_view.h"

// A view over the foreign window; what the desktop installs as RyNativeViewCreate.
RyNativeView *RyNativeViewX11Create(RyNativeViewOwner *owner, uint64_t view);

// What the maker of a foreign window hears when a view shows the window or gives it a new size:
// the server clears a window then, and one whose contents another connection draws, with no
// events of its own, must draw them again. One listener; null for none.
void RyNativeViewX11SetShownHook(void (*shown)(uint64_t window));

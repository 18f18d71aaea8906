// The factory of web views over WebKitGTK, the table's one row.
#pragma once

#include "browser/browser_object.h"

// Makes the factory when WebKit, GTK and a display are there; false otherwise, and nothing
// stays loaded.
[[nodiscard]] bool RyWebKitBrowserFactoryCreate(RyBrowserFactory *&r_factory);

// The views alive, for the host's checks that every view went.
uint32_t RyWebKitBrowserLiveCount(void);

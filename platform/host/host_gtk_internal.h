// What the files of the GTK binding share.
#pragma once

// The library GTK was started from, for entry points only some callers need; null until GTK
// runs.
void *HostGtkRunningLibrary(void);

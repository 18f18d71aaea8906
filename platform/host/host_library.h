// Native libraries: loading, the library that holds an address, symbols and file names. A handle
// answered by an open counts one reference on its library, which HostLibraryClose gives back.
#pragma once

// Loads the library at the path (UTF-8). A path without a folder is looked up on the system's
// library path only: neither the library's own folder nor the current folder is searched for it
// or for its dependencies. Null on failure.
void *HostLibraryOpen(const char *path);

// Whether a file of that name (no folder) lies in a folder of the executable's library search
// path: the environment's path, the executable's own run path and the system's folders, as the
// loader would look; the folders only the loader's cache names are not looked in. Loads nothing.
bool HostLibraryIsOnSearchPath(const char *name);

// The library, or the executable itself, whose image holds the address; null when it lies in
// none that can be opened.
void *HostLibraryOpenContaining(const void *address);

void HostLibraryClose(void *handle);

// The address of an exported symbol, or null.
void *HostLibraryLookup(void *handle, const char *name);

// The full path (UTF-8) of the library's file, in a block freed with std::free; null on failure.
char *HostLibraryCopyPath(void *handle);

#include "platform/host/host_library.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

namespace
{

// The executable's own file: its link map has no name.
char *CopyExecutablePath(void)
{
    for (size_t capacity = 256; capacity <= 65536; capacity *= 2)
    {
        auto *path = static_cast<char *>(std::malloc(capacity));
        if (path == nullptr) return nullptr;
        ssize_t length = readlink("/proc/self/exe", path, capacity);
        if (length >= 0 && size_t(length) < capacity)
        {
            path[length] = '\0';
            return path;
        }
        std::free(path);
        if (length < 0) return nullptr;
    }
    return nullptr;
}

} // namespace

void *HostLibraryOpen(const char *path)
{
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

void *HostLibraryOpenContaining(const void *address)
{
    Dl_info info;
    link_map *map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) == 0 ||
        map == nullptr)
        return nullptr;
    if (map->l_name == nullptr || map->l_name[0] == '\0') return dlopen(nullptr, RTLD_NOW);
    // Only a library that is already loaded: this takes a reference, it never loads anything.
    return dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD);
}

void HostLibraryClose(void *handle)
{
    dlclose(handle);
}

void *HostLibraryLookup(void *handle, const char *name)
{
    return dlsym(handle, name);
}

char *HostLibraryCopyPath(void *handle)
{
    link_map *map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
    if (map->l_name == nullptr || map->l_name[0] == '\0') return CopyExecutablePath();
    return strdup(map->l_name);
}

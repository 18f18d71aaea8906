#include "platform/host/host_library.h"

#include <cstdint>
#include <cstdio>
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

// The object whose loaded segments hold an address. dladdr would answer the same, but it also
// looks for the nearest symbol, a walk over every exported name of the engine (a twentieth of
// its start-up, where the script library asks this once).
struct Containing
{
    uintptr_t address;
    const char *name;
    bool found;
};

int FindContaining(dl_phdr_info *info, size_t, void *data)
{
    Containing &search = *static_cast<Containing *>(data);
    for (ElfW(Half) index = 0; index < info->dlpi_phnum; index++)
    {
        const ElfW(Phdr) &header = info->dlpi_phdr[index];
        if (header.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + header.p_vaddr;
        if (search.address >= start && search.address - start < header.p_memsz)
        {
            search.name = info->dlpi_name;
            search.found = true;
            return 1;
        }
    }
    return 0;
}

} // namespace

void *HostLibraryOpen(const char *path)
{
    return dlopen(path, RTLD_NOW | RTLD_LOCAL);
}

bool HostLibraryIsOnSearchPath(const char *name)
{
    if (name == nullptr || name[0] == '\0' || strchr(name, '/') != nullptr) return false;
    void *self = dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) return false;
    Dl_serinfo size = {};
    bool found = false;
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo))
    {
        // The block holds the list and the folders' names after it; the loader fills it in the
        // size it asked for.
        auto *paths = static_cast<Dl_serinfo *>(std::malloc(size.dls_size));
        if (paths != nullptr)
        {
            *paths = size;
            if (dlinfo(self, RTLD_DI_SERINFO, paths) == 0)
                for (unsigned i = 0; i < paths->dls_cnt && !found; i++)
                {
                    const char *folder = paths->dls_serpath[i].dls_name;
                    size_t length = strlen(folder) + 1 + strlen(name) + 1;
                    auto *file = static_cast<char *>(std::malloc(length));
                    if (file == nullptr) break;
                    snprintf(file, length, "%s/%s", folder, name);
                    found = access(file, R_OK) == 0;
                    std::free(file);
                }
            std::free(paths);
        }
    }
    dlclose(self);
    return found;
}

void *HostLibraryOpenContaining(const void *address)
{
    Containing search = {reinterpret_cast<uintptr_t>(address), nullptr, false};
    if (dl_iterate_phdr(FindContaining, &search) == 0 || !search.found) return nullptr;
    if (search.name == nullptr || search.name[0] == '\0') return dlopen(nullptr, RTLD_NOW);
    // Only a library that is already loaded: this takes a reference, it never loads anything.
    return dlopen(search.name, RTLD_NOW | RTLD_NOLOAD);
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

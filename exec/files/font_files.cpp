// The loaded font files. The list is the engine's; the screen does the loading, and text
// measured with the fonts of before is measured again afterwards.
#include "exec/files/font_files.h"

#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/interface/screen_context.h"
#include "stack/core/engine_lists.h"

namespace
{

struct LoadedFontFile
{
    LoadedFontFile *next;
    RyStringRef path;
    bool globally;
    void *handle;
};

LoadedFontFile *s_loaded = nullptr;

LoadedFontFile **Find(RyStringRef path)
{
    LoadedFontFile **link = &s_loaded;
    while (*link != nullptr && !RyStringIsEqualTo((*link)->path, path, kRyStringOptionCaseless))
        link = &(*link)->next;
    return link;
}

// The records and the open stacks take up the fonts now at hand.
void RefreshFonts()
{
    RyFontReloadPlatformFonts();
    if (RyOpenStacks != nullptr) RyOpenStacks->RecomputeFonts();
}

void Forget(LoadedFontFile **link)
{
    LoadedFontFile *entry = *link;
    *link = entry->next;
    RyValueRelease(entry->path);
    delete entry;
}

// Unloads the entry at the link through the screen and drops it; false, keeping it, when the
// screen fails.
bool Unload(LoadedFontFile **link)
{
    LoadedFontFile *entry = *link;
    if (!RyScreenContextGet().UnloadFontFile(entry->path, entry->globally, entry->handle))
        return false;
    Forget(link);
    RefreshFonts();
    return true;
}

} // namespace

bool RyFontLoadFile(RyStringRef path, bool globally)
{
    LoadedFontFile **link = Find(path);
    if (*link != nullptr)
    {
        if ((*link)->globally == globally) return true;
        if (!Unload(link)) return false;
    }
    auto *entry = new (std::nothrow) LoadedFontFile{s_loaded, nullptr, globally, nullptr};
    if (entry == nullptr) return RyErrorThrowOutOfMemory();
    if (!RyStringCopy(path, entry->path) ||
        !RyScreenContextGet().LoadFontFile(path, globally, entry->handle))
    {
        RyValueRelease(entry->path);
        delete entry;
        return false;
    }
    s_loaded = entry;
    RefreshFonts();
    return true;
}

bool RyFontUnloadFile(RyStringRef path)
{
    LoadedFontFile **link = Find(path);
    return *link == nullptr || Unload(link);
}

bool RyFontListLoadedFiles(uint32_t &r_count, RyStringRef *&r_paths)
{
    uint32_t count = 0;
    for (LoadedFontFile *entry = s_loaded; entry != nullptr; entry = entry->next)
        count++;
    RyStringRef *paths = nullptr;
    if (!RyMemoryNewArray(count == 0 ? 1 : count, paths)) return false;
    uint32_t index = 0;
    for (LoadedFontFile *entry = s_loaded; entry != nullptr; entry = entry->next)
        paths[index++] = RyValueRetain(entry->path);
    r_count = count;
    r_paths = paths;
    return true;
}

void RyFontFinalize()
{
    // A file the screen refuses to unload is forgotten all the same: asking again would not
    // change its answer, and shut-down must go on.
    while (s_loaded != nullptr)
        if (!Unload(&s_loaded)) Forget(&s_loaded);
}

// The HarfBuzz table, filled once from the system's library by its soname. The library stays
// loaded for the life of the process, as the faces made through it do.
#include "graphics/harfbuzz_internal.h"

#include "platform/host/host_library.h"

namespace
{

constexpr const char *kLibrary = "libharfbuzz.so.0";

bool Fill(RyGHarfBuzz &r_table)
{
    void *library = HostLibraryOpen(kLibrary);
    if (library == nullptr) return false;
    bool complete = true;
#define RY_G_HARFBUZZ_LOOKUP(name)                                                                 \
    r_table.name = reinterpret_cast<decltype(&::name)>(HostLibraryLookup(library, #name));         \
    complete = complete && r_table.name != nullptr;
    RY_G_HARFBUZZ_FUNCTIONS(RY_G_HARFBUZZ_LOOKUP)
#undef RY_G_HARFBUZZ_LOOKUP
    if (!complete) HostLibraryClose(library);
    return complete;
}

RyGHarfBuzz s_table;

} // namespace

const RyGHarfBuzz *RyGHarfBuzzLoad()
{
    static const bool loaded = Fill(s_table);
    return loaded ? &s_table : nullptr;
}

const RyGHarfBuzz &RyGHarfBuzzLoaded()
{
    return s_table;
}

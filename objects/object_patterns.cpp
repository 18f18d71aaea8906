// Patterns and the pattern cache. Entries keep their image object by handle, so an image
// deleted while its pattern is in use leaves an entry that no later lookup matches.
#include "objects/object_patterns.h"

#include <new>

#include "foundation/values/error.h"
#include "objects/object.h"
#include "objects/object_handle.h"

struct RyPattern
{
    RyGImageRef image;
    RyGAffineTransform transform;
    uint32_t filter;
    uint32_t references;
};

namespace
{

struct Entry
{
    Entry *next;
    RyObjectHandle *image;
    RyPatternRef pattern;
    uint32_t uses;
};

Entry *s_entries = nullptr;
RyPatternImageFinder s_finder = nullptr;
RyPatternImageMaker s_maker = nullptr;

void Destroy(Entry *entry)
{
    RyObjectHandle::Release(entry->image);
    RyPatternRelease(entry->pattern);
    delete entry;
}

} // namespace

bool RyPatternCreateWithImage(const RyGRaster &raster, float scale, uint32_t filter,
                              RyPatternRef &r_pattern)
{
    auto *pattern = new (std::nothrow) RyPattern{};
    if (pattern == nullptr) return RyErrorThrowOutOfMemory();
    if (!RyGImageCreateWithRaster(raster, pattern->image))
    {
        delete pattern;
        return false;
    }
    pattern->transform = RyGAffineTransformMakeScale(scale, scale);
    pattern->filter = filter;
    pattern->references = 1;
    r_pattern = pattern;
    return true;
}

RyPatternRef RyPatternRetain(RyPatternRef pattern)
{
    if (pattern != nullptr) pattern->references += 1;
    return pattern;
}

void RyPatternRelease(RyPatternRef pattern)
{
    if (pattern == nullptr || --pattern->references > 0) return;
    RyGImageRelease(pattern->image);
    delete pattern;
}

RyGImageRef RyPatternGetImage(RyPatternRef pattern)
{
    return pattern != nullptr ? pattern->image : nullptr;
}

RyGAffineTransform RyPatternGetTransform(RyPatternRef pattern)
{
    return pattern != nullptr ? pattern->transform : RyGAffineTransformMakeIdentity();
}

bool RyPatternGetFilter(RyPatternRef pattern, uint32_t &r_filter)
{
    if (pattern == nullptr) return false;
    r_filter = pattern->filter;
    return true;
}

bool RyPatternIsOpaque(RyPatternRef pattern)
{
    return pattern != nullptr && pattern->image != nullptr && RyGImageIsOpaque(pattern->image);
}

void RyPatternCacheSetImageHooks(RyPatternImageFinder finder, RyPatternImageMaker maker)
{
    s_finder = finder;
    s_maker = maker;
}

RyPatternRef RyPatternCacheAcquire(uint32_t image_id, RyObject *object)
{
    RyObject *image = s_finder != nullptr ? s_finder(object, image_id) : nullptr;
    if (image == nullptr) return nullptr;
    Entry **link = &s_entries;
    while (*link != nullptr && RyObjectHandle::Get((*link)->image) != image)
        link = &(*link)->next;
    if (*link == nullptr)
    {
        auto *entry = new (std::nothrow) Entry{};
        if (entry == nullptr) return nullptr;
        RyObjectHandle::AssignFromObject(entry->image, image);
        // In the order they were first used.
        *link = entry;
    }
    Entry &entry = **link;
    if (entry.uses == 0) entry.pattern = s_maker != nullptr ? s_maker(image) : nullptr;
    if (entry.pattern == nullptr)
    {
        // A use of no pattern could never be given back: the entry goes at once.
        *link = entry.next;
        Destroy(&entry);
        return nullptr;
    }
    entry.uses += 1;
    return entry.pattern;
}

void RyPatternCacheRelease(RyPatternRef &x_pattern)
{
    if (x_pattern == nullptr) return;
    for (Entry **link = &s_entries; *link != nullptr; link = &(*link)->next)
        if ((*link)->pattern == x_pattern)
        {
            Entry *entry = *link;
            x_pattern = nullptr;
            if (--entry->uses == 0)
            {
                *link = entry->next;
                Destroy(entry);
            }
            return;
        }
}

void RyPatternCacheClear()
{
    while (s_entries != nullptr)
    {
        Entry *entry = s_entries;
        s_entries = entry->next;
        Destroy(entry);
    }
}

uint32_t RyPatternCacheCount()
{
    uint32_t count = 0;
    for (Entry *entry = s_entries; entry != nullptr; entry = entry->next)
        count++;
    return count;
}

void RyObject::AcquirePattern(uint32_t n)
{
    uint32_t image_id;
    if (m_pattern_objects[n] == nullptr && GetPatternId(n, image_id))
        m_pattern_objects[n] = RyPatternCacheAcquire(image_id, this);
}

void RyObject::ReleasePattern(uint32_t n)
{
    RyPatternCacheRelease(m_pattern_objects[n]);
}

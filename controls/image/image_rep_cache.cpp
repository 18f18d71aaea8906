// The recency list and the budget. The tail is a boundary, not the end of the list: a trim
// flushes the representation at the tail and moves the boundary towards the head without
// unlinking it, so lookups by name still find flushed representations.
#include "controls/image/image_rep_cache.h"
#include "foundation/strings/string_compare.h"

namespace
{

struct Cache
{
    RyCachedImageRep *head = nullptr;
    RyCachedImageRep *tail = nullptr;
    uint64_t usage = 0;
    uint64_t budget = kRyImageRepCacheDefaultBudget;
};

Cache s_cache;

void Unlink(RyCachedImageRep *rep)
{
    if (rep->m_previous != nullptr) rep->m_previous->m_next = rep->m_next;
    if (rep->m_next != nullptr) rep->m_next->m_previous = rep->m_previous;
    if (s_cache.head == rep) s_cache.head = rep->m_next;
    if (s_cache.tail == rep) s_cache.tail = rep->m_previous;
    rep->m_next = nullptr;
    rep->m_previous = nullptr;
}

void FlushFromTail(bool only_over_budget)
{
    while (s_cache.tail != nullptr && (!only_over_budget || s_cache.usage > s_cache.budget))
    {
        RyCachedImageRep *rep = s_cache.tail;
        rep->FlushFrames();
        s_cache.tail = rep->m_previous;
    }
}

} // namespace

void RyImageRepCacheInitialize(void)
{
    s_cache = Cache{};
}

void RyImageRepCacheAdd(RyCachedImageRep *rep)
{
    rep->m_next = s_cache.head;
    rep->m_previous = nullptr;
    if (s_cache.head != nullptr) s_cache.head->m_previous = rep;
    s_cache.head = rep;
    if (s_cache.tail == nullptr) s_cache.tail = rep;
}

void RyImageRepCacheTouch(RyCachedImageRep *rep)
{
    if (s_cache.head == rep) return;
    Unlink(rep);
    RyImageRepCacheAdd(rep);
}

void RyImageRepCacheRemove(RyCachedImageRep *rep)
{
    // Every member but the head has a previous link.
    if (rep->m_previous != nullptr || s_cache.head == rep) Unlink(rep);
}

bool RyImageRepCacheFind(RyStringRef name, RyCachedImageRep *&r_rep)
{
    for (RyCachedImageRep *rep = s_cache.head; rep != nullptr; rep = rep->m_next)
    {
        RyStringRef key = rep->GetSearchKey();
        if (key != nullptr && RyStringIsEqualTo(key, name, kRyStringOptionExact))
        {
            r_rep = rep;
            return true;
        }
    }
    return false;
}

void RyImageRepCacheTrim(void)
{
    FlushFromTail(true);
}

void RyImageRepCacheFlushAll(void)
{
    FlushFromTail(false);
}

void RyImageRepCacheAddUsage(uint64_t bytes)
{
    s_cache.usage = bytes > UINT64_MAX - s_cache.usage ? UINT64_MAX : s_cache.usage + bytes;
}

void RyImageRepCacheSubtractUsage(uint64_t bytes)
{
    s_cache.usage = bytes > s_cache.usage ? 0 : s_cache.usage - bytes;
}

uint64_t RyImageRepCacheGetUsage(void)
{
    return s_cache.usage;
}

uint64_t RyImageRepCacheGetBudget(void)
{
    return s_cache.budget;
}

void RyImageRepCacheSetBudget(uint64_t budget)
{
    s_cache.budget = budget;
}

RyCachedImageRep *RyImageRepCacheGetHead(void)
{
    return s_cache.head;
}

RyCachedImageRep *RyImageRepCacheGetTail(void)
{
    return s_cache.tail;
}

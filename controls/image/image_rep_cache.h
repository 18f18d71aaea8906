// The decoded-frame cache: the engine-wide recency list of cached representations and the
// budget of bytes their drawable frames may hold. When converting frames pushes the usage over
// the budget, the least recently used representations drop their frames, from the flush
// boundary towards the head, until it fits. The list also finds representations by name.
#pragma once

#include "controls/image/image_rep.h"

constexpr uint64_t kRyImageRepCacheDefaultBudget = 0x10000000;

RY_API void RyImageRepCacheInitialize(void);
RY_API void RyImageRepCacheAdd(RyCachedImageRep *rep);
RY_API void RyImageRepCacheTouch(RyCachedImageRep *rep);
RY_API void RyImageRepCacheRemove(RyCachedImageRep *rep);
// The first whose search key equals the name exactly; no reference is added.
RY_API bool RyImageRepCacheFind(RyStringRef name, RyCachedImageRep *&r_rep);
RY_API void RyImageRepCacheTrim(void);
RY_API void RyImageRepCacheFlushAll(void);

// Usage and budget are 64-bit and saturate, so big animations are counted whole.
RY_API void RyImageRepCacheAddUsage(uint64_t bytes);
RY_API void RyImageRepCacheSubtractUsage(uint64_t bytes);
RY_API uint64_t RyImageRepCacheGetUsage(void);
RY_API uint64_t RyImageRepCacheGetBudget(void);
// Takes effect at the next conversion.
RY_API void RyImageRepCacheSetBudget(uint64_t budget);
// For tests: the list's ends.
RY_API RyCachedImageRep *RyImageRepCacheGetHead(void);
RY_API RyCachedImageRep *RyImageRepCacheGetTail(void);

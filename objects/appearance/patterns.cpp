// Patterns and the pattern cache. Entries keep their image object by handle, so an image
// deleted while its pattern is in use leaves an entry that no later lookup matches.
#include "objects/appearance/patterns.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "foundation/values/error.h"
#include "graphics/context.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"

// A fixed image is set by RyPatternCreateWithImage and never gets a turned copy; a representation
// is set by RyPatternCreateWithImageRep and is resolved to a frame at each lock. No function here
// changes the transform or filter once the pattern is made, which is why the turned copy needs
// only the frame scales as its key.
struct RyPattern
{
    // Exactly one of the two is set.
    RyImageRep *image_rep;
    RyGAffineTransform transform;
    uint32_t filter;
    RyGImageRef image;
    // The frame drawn through a turning transform, for the frame scales it was made at.
    RyGImageRef cached_image;
    RyGAffineTransform cached_transform;
    // These start at 0, which FrameScale never returns, so the first turned lock always finds a
    // mismatch and makes the copy.
    float cached_scale_x;
    float cached_scale_y;
    uint32_t references;
};

namespace
{

// One per image object in use. It owns its handle and one reference to the pattern; uses counts
// the acquires not yet released, and the entry goes when that reaches 0.
struct Entry
{
    Entry *next;
    RyObjectHandle *image;
    RyPatternRef pattern;
    uint32_t uses;
};

// A turned copy larger than this on a side is not made: locking fails instead.
constexpr int32_t kMaxTurnedSide = 16384;

Entry *s_entries = nullptr;
RyPatternImageFinder s_finder = nullptr;
RyPatternImageMaker s_maker = nullptr;
const RyPatternImageRepHooks *s_rep_hooks = nullptr;

RyGImageFilter FilterOf(const RyPattern &pattern)
{
    // The pattern keeps the number it was given, and RyPatternGetFilter answers it unchanged; only
    // drawing limits it to the highest filter.
    return RyGImageFilter(std::min<uint32_t>(pattern.filter, kRyGImageFilterHigh));
}

// A scale of 0 is drawn as 1.
float FrameScale(float scale)
{
    return scale > 0 ? scale : 1;
}

// The whole pixels the rectangle covers; an edge within rounding error of a pixel boundary
// stays on it, so a quarter turn does not widen the copy by a pixel.
RyGIntegerRectangle CoveringPixels(RyGRectangle r)
{
    // For edges at 0.0004 and 100.0004, a plain ceiling gives 101 and a copy one pixel too wide.
    // With the slack the edges become 0 and 100.
    constexpr float kSlack = 1e-3f;
    float left = std::floor(r.x + kSlack);
    float top = std::floor(r.y + kSlack);
    float right = std::ceil(r.x + r.width - kSlack);
    float bottom = std::ceil(r.y + r.height - kSlack);
    // The test is written negated because every comparison with NaN is false: a NaN side then also
    // takes the empty rectangle, which MakeTurnedCopy refuses.
    if (!(right - left <= float(kMaxTurnedSide) && bottom - top <= float(kMaxTurnedSide)))
        return {0, 0, 0, 0};
    return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

// Draws the frame through the pattern's transform at the frame's own scale into a bitmap just
// large enough for all of it, and keeps that as the pattern's turned copy. The copy maps to
// user space by the frame scale and the bitmap's offset.
void MakeTurnedCopy(RyPattern &pattern, RyGImageRef frame, float fx, float fy)
{
    // In the products here the right-hand transform applies first. A frame pixel is divided down
    // to pattern units, turned, then scaled back up. With scales of 2 and a turn taking (x, y) to
    // (-y, x), a 20 by 10 frame covers x from -10 to 0 and y from 0 to 20, so the bitmap is 10 by
    // 20.
    RyGAffineTransform to_image = RyGAffineTransformMakeScale(1 / fx, 1 / fy);
    RyGAffineTransform render = RyGAffineTransformConcat(
        RyGAffineTransformConcat(RyGAffineTransformMakeScale(fx, fy), pattern.transform), to_image);
    RyGRectangle source = {0, 0, float(RyGImageGetWidth(frame)), float(RyGImageGetHeight(frame))};
    RyGIntegerRectangle bounds = CoveringPixels(RyGRectangleApplyAffineTransform(source, render));
    // Returning without a copy leaves cached_image null, which makes the lock fail. The failure is
    // not remembered, so the next lock tries again.
    if (bounds.width <= 0 || bounds.height <= 0 || bounds.width > kMaxTurnedSide ||
        bounds.height > kMaxTurnedSide)
        return;
    RyGContextRef context = nullptr;
    if (!RyGContextCreate(uint32_t(bounds.width), uint32_t(bounds.height), true, context)) return;
    // Moves the top left of the bounds to the bitmap's origin. In the example above x is -10, so
    // everything shifts right by 10.
    RyGContextSetTransform(
        context,
        RyGAffineTransformConcat(
            RyGAffineTransformMakeTranslation(float(-bounds.x), float(-bounds.y)), render));
    RyGContextDrawImage(context, frame, source, FilterOf(pattern));
    RyGImageRef copy = nullptr;
    if (RyGContextIsValid(context) && RyGContextCopyImage(context, copy))
    {
        // The copy's reference passes to the pattern. The transform and scales are stored together
        // with it, since the lock trusts them whenever the image is set.
        pattern.cached_image = copy;
        // Undoes the shift, then the frame scale: bitmap pixel (0, 0) of the example goes to (-10,
        // 0) and then to (-5, 0) in user space.
        pattern.cached_transform = RyGAffineTransformConcat(
            to_image, RyGAffineTransformMakeTranslation(float(bounds.x), float(bounds.y)));
        pattern.cached_scale_x = fx;
        pattern.cached_scale_y = fy;
    }
    RyGContextRelease(context);
}

// The entry must already be out of the list. Only the cache's own reference is dropped, so a
// pattern retained elsewhere lives on; the pattern may be null when the maker gave none.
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
    // The scale is user units per image pixel: a raster 64 pixels wide at 0.5 measures 32.
    pattern->transform = RyGAffineTransformMakeScale(scale, scale);
    pattern->filter = filter;
    pattern->references = 1;
    r_pattern = pattern;
    return true;
}

void RyPatternSetImageRepHooks(const RyPatternImageRepHooks *hooks)
{
    // Only the pointer is kept, so the table must outlive its use. A pattern is released through
    // the table installed at that moment, so the one that retained its representation should still
    // be in place.
    s_rep_hooks = hooks;
}

bool RyPatternCreateWithImageRep(RyImageRep *rep, RyGAffineTransform transform, uint32_t filter,
                                 RyPatternRef &r_pattern)
{
    auto *pattern = new (std::nothrow) RyPattern{};
    if (pattern == nullptr) return RyErrorThrowOutOfMemory();
    pattern->image_rep = s_rep_hooks != nullptr ? s_rep_hooks->retain(rep) : rep;
    pattern->transform = transform;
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
    // At least one of these two is null for every pattern: a fixed image is never copied, and a
    // representation has no fixed image.
    RyGImageRelease(pattern->image);
    RyGImageRelease(pattern->cached_image);
    if (pattern->image_rep != nullptr && s_rep_hooks != nullptr)
        s_rep_hooks->release(pattern->image_rep);
    delete pattern;
}

RyGImageRef RyPatternGetImage(RyPatternRef pattern)
{
    return pattern != nullptr ? pattern->image : nullptr;
}

RyImageRep *RyPatternGetImageRep(RyPatternRef pattern)
{
    return pattern != nullptr ? pattern->image_rep : nullptr;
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

bool RyPatternGetSize(RyPatternRef pattern, uint32_t &r_width, uint32_t &r_height)
{
    if (pattern == nullptr) return false;
    uint32_t width, height;
    if (pattern->image != nullptr)
    {
        width = uint32_t(RyGImageGetWidth(pattern->image));
        height = uint32_t(RyGImageGetHeight(pattern->image));
    }
    else if (s_rep_hooks == nullptr ||
             !s_rep_hooks->get_geometry(pattern->image_rep, width, height))
        return false;
    // The size is that of the upright box around the mapped image: 100 by 50 turned by 45 degrees
    // spans 106.07 each way and answers 107 by 107.
    RyGRectangle mapped =
        RyGRectangleApplyAffineTransform({0, 0, float(width), float(height)}, pattern->transform);
    r_width = uint32_t(std::ceil(mapped.width));
    r_height = uint32_t(std::ceil(mapped.height));
    return true;
}

// The out values are written only when the answer is true. A fixed image ignores the device
// transform.
bool RyPatternLockForContextTransform(RyPatternRef pattern, RyGAffineTransform device,
                                      RyGImageRef &r_image, RyGAffineTransform &r_transform)
{
    if (pattern == nullptr) return false;
    if (pattern->image != nullptr)
    {
        r_image = RyGImageRetain(pattern->image);
        r_transform = pattern->transform;
        return true;
    }
    if (s_rep_hooks == nullptr) return false;
    // The density the frame must have: how far one pattern unit reaches on the device.
    RyGAffineTransform m = RyGAffineTransformConcat(pattern->transform, device);
    // This is the longer side of the box around a mapped unit square. A plain scale of 2 gives 2;
    // the same scale turned by 45 degrees gives 1.41 + 1.41, about 2.83, so a turned pattern asks
    // for a denser frame.
    float density = std::max(std::fabs(m.a) + std::fabs(m.c), std::fabs(m.b) + std::fabs(m.d));
    RyPatternFrame frame{};
    if (!s_rep_hooks->lock_frame(pattern->image_rep, density, frame)) return false;
    float fx = FrameScale(frame.x_scale);
    float fy = FrameScale(frame.y_scale);
    RyGAffineTransform to_image = RyGAffineTransformMakeScale(1 / fx, 1 / fy);
    bool handed = false;
    if (pattern->transform.b == 0 && pattern->transform.c == 0)
    {
        // Unturned: the frame serves as it is.
        r_image = RyGImageRetain(frame.image);
        // The frame is only borrowed until it is unlocked, hence the retained reference above. Its
        // pixels are first divided by the frame scale: at 2 pixels per unit, a frame 200 pixels
        // wide paints 100 units under an identity transform.
        r_transform = RyGAffineTransformConcat(pattern->transform, to_image);
        handed = true;
    }
    else
    {
        if (pattern->cached_scale_x != fx || pattern->cached_scale_y != fy)
        {
            // An image handed out by an earlier lock survives this, because each lock took its own
            // reference.
            RyGImageRelease(pattern->cached_image);
            pattern->cached_image = nullptr;
        }
        if (pattern->cached_image == nullptr) MakeTurnedCopy(*pattern, frame.image, fx, fy);
        if (pattern->cached_image != nullptr)
        {
            r_image = RyGImageRetain(pattern->cached_image);
            r_transform = pattern->cached_transform;
            handed = true;
        }
    }
    // Reached on every path once the frame is locked, and only after the frame has been retained
    // or drawn into the copy.
    s_rep_hooks->unlock_frame(pattern->image_rep, frame);
    return handed;
}

void RyPatternUnlockImage(RyPatternRef pattern, RyGImageRef image)
{
    if (pattern != nullptr) RyGImageRelease(image);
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
    // Walking by link rather than by entry lets the same pointer append a new entry at the end or
    // unlink a failed one, with no special case for the head.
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
    // A count of 0 means the entry was linked just above, since the last release destroys its
    // entry. The maker therefore runs once for each entry that stays.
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

// Searches by pattern, not by image, so a use can still be given back after its image object is
// gone.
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

// Entries go whatever their use counts, so a pattern acquired earlier and not retained must not be
// used afterwards.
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
    // Counts entries, not uses, including those whose image object has been deleted.
    uint32_t count = 0;
    for (Entry *entry = s_entries; entry != nullptr; entry = entry->next)
        count++;
    return count;
}

void RyObject::AcquirePattern(uint32_t n)
{
    uint32_t image_id;
    // A filled slot is left alone, so an object holds at most one use per slot however often this
    // is called. When no pattern is found the slot stays null and the next call looks again.
    if (m_pattern_objects[n] == nullptr && GetPatternId(n, image_id))
        m_pattern_objects[n] = RyPatternCacheAcquire(image_id, this);
}

void RyObject::ReleasePattern(uint32_t n)
{
    // The slot is passed by reference and cleared with the use, so releasing it twice gives back
    // only one use.
    RyPatternCacheRelease(m_pattern_objects[n]);
}

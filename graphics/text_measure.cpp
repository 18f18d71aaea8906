// The text-width measure that every field, button and menu lays out with, through a cache of
// earlier widths keyed by the text, the font and the transform. The key holds the font
// handle's serial number rather than its address, which a later font may reuse.
#include <cstring>
#include <ctime>

#include "foundation/values/memory.h"
#include "graphics/text_internal.h"
#include "graphics/text_layout_cache.h"
#include "graphics/text_measure_cache.h"

namespace
{

constexpr uint32_t kSlots = 65535;
constexpr uint32_t kEntries = 32767;
constexpr uint32_t kBytes = 0xFFFF00;
constexpr uint32_t kKeyExtra = 30;
constexpr uint32_t kNearKeyBytes = 256;

bool s_started = false;
// Made at the first measure: its table is a megabyte and a half, which a program that measures
// no text should neither clear nor free.
RyGTextMeasureCache *s_cache = nullptr;
bool s_cache_made = false;

// The cache once started; null when it could not be made, and the widths are then measured
// uncached.
RyGTextMeasureCache *Cache()
{
    if (!s_started) return nullptr;
    if (!s_cache_made)
    {
        s_cache_made = true;
        if (!RyGTextMeasureCacheCreate(kSlots, kEntries, kBytes, s_cache)) s_cache = nullptr;
    }
    return s_cache;
}

template <typename T> void Put(uint8_t *&x_at, T value)
{
    std::memcpy(x_at, &value, sizeof value);
    x_at += sizeof value;
}

uint16_t StyleWord(const RyGFont &font)
{
    return uint16_t((font.size & 0x3FFF) | (font.fixed_advance != 0 ? 0x4000 : 0) |
                    (font.printer != 0 ? 0x8000 : 0));
}

// The cache's key of a measure: the text, its length, the font's serial number and style word,
// and the transform's four components.
void PutKey(uint8_t *r_key, const char16_t *text, uint32_t byte_length, const RyGFont &font,
            const RyGAffineTransform &transform)
{
    uint8_t *at = r_key;
    std::memcpy(at, text, byte_length);
    at += byte_length;
    Put(at, byte_length);
    Put(at, font.handle != nullptr ? HostFontGetSerial(font.handle) : uint64_t{0});
    Put(at, StyleWord(font));
    Put(at, transform.a);
    Put(at, transform.b);
    Put(at, transform.c);
    Put(at, transform.d);
}

} // namespace

void RyGTextCacheInitialize(void)
{
    s_cache = nullptr;
    s_cache_made = false;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    s_started = true;
}

void RyGTextCacheFinalize(void)
{
    RyGTextMeasureCacheDestroy(s_cache);
    s_cache = nullptr;
    s_cache_made = false;
    s_started = false;
}

void RyGFlushCaches(void)
{
    RyGTextMeasureCacheClear(s_cache);
    RyGTextLayoutCacheClear();
}

bool RyGTextMeasureIsStarted(void)
{
    return s_started;
}

RyGTextMeasureCache *RyGTextCacheGet(void)
{
    return Cache();
}

float RyGMeasureText(RyGContextRef, const char16_t *text, uint32_t byte_length, const RyGFont &font,
                     RyGAffineTransform transform)
{
    if (byte_length == 0 || text == nullptr || !s_started) return 0;
    if (byte_length >= 65536 || Cache() == nullptr)
        return RyGMeasurePlatformText(text, byte_length, font);
    // The key of a short text is made on the stack: a hit then takes no memory at all.
    const uint32_t key_length = byte_length + kKeyExtra;
    uint8_t near_key[kNearKeyBytes];
    uint8_t *key = near_key;
    if (key_length > kNearKeyBytes && !RyMemoryAllocateUnits(key_length, key))
        return RyGMeasurePlatformText(text, byte_length, font);
    PutKey(key, text, byte_length, font, transform);
    const void *stored = RyGTextMeasureCacheFetch(s_cache, key, key_length);
    if (stored != nullptr)
    {
        if (key != near_key) RyMemoryDeallocate(key);
        float width;
        std::memcpy(&width, stored, sizeof width);
        return width;
    }
    // The cache keeps a key of its own; without room for it the width is still measured.
    if (key == near_key)
    {
        if (!RyMemoryAllocateUnits(key_length, key))
            return RyGMeasurePlatformText(text, byte_length, font);
        std::memcpy(key, near_key, key_length);
    }
    float width = RyGMeasurePlatformText(text, byte_length, font);
    RyGTextMeasureCacheStore(s_cache, key, key_length, &width, sizeof width);
    return width;
}

bool RyGMeasureTextIfCached(const char16_t *text, uint32_t byte_length, const RyGFont &font,
                            RyGAffineTransform transform, float &r_width)
{
    if (byte_length == 0 || text == nullptr || !s_started || s_cache == nullptr) return false;
    const uint32_t key_length = byte_length + kKeyExtra;
    // Only the short texts the cache keeps at all are looked up.
    uint8_t key[kNearKeyBytes];
    if (key_length > kNearKeyBytes) return false;
    PutKey(key, text, byte_length, font, transform);
    const void *stored = RyGTextMeasureCacheFetch(s_cache, key, key_length);
    if (stored == nullptr) return false;
    std::memcpy(&r_width, stored, sizeof r_width);
    return true;
}

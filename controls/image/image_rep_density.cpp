// Families of files that differ by a scale suffix before the extension, and the
// density-mapped representation that stands for a family: it answers the logical size of
// the plain file and hands each lock to the variant that suits the density drawn at, the
// smallest scale not below it.
#include <new>

#include "controls/image/image_rep_cache.h"
#include "controls/image/image_rep_files.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "script/secure_mode_mask.h"

namespace
{

// Maps file names to scales and back, and builds one representation for a plain path out of
// whichever scaled files exist. A path is split into base, suffix and extension; a suffixed path
// leads to a single variant, while a plain one gathers a variant per scale into a family. Both
// kinds are looked up in the recency list first, variants under their canonical name and families
// under the plain path, so repeated requests share one object. A family holds a reference to each
// variant and passes calls on to one chosen by density.
struct ScaleEntry
{
    float scale;
    // The first is the canonical suffix; null ends the list.
    const char *suffixes[3];
};

// The rows ascend by scale, and families are filled in this order. The empty suffix lets the plain
// file serve as scale 1 when no "@medium" file exists.
const ScaleEntry kScales[] = {
    {0.25f, {"@ultra-low", nullptr}}, {0.5f, {"@extra-low", nullptr}},
    {0.75f, {"@low", nullptr}},       {1.0f, {"@medium", "", nullptr}},
    {1.5f, {"@high", nullptr}},       {2.0f, {"@extra-high", "@2x", nullptr}},
    {4.0f, {"@ultra-high", nullptr}},
};

// Takes a half-open range, from inclusive and to exclusive. The length is an unsigned difference,
// so to must not be below from.
bool Substring(RyStringRef string, uint32_t from, uint32_t to, RyStringRef &r_part)
{
    return RyStringCopySubstring(string, {from, to - from}, r_part);
}

bool FileExists(RyStringRef path)
{
    return RySystemFileExists(path, true);
}

class RyDensityMappedImageRep final : public RyCachedImageRep
{
  public:
    explicit RyDensityMappedImageRep(RyStringRef name) : m_name(RyValueRetain(name)) {}
    ~RyDensityMappedImageRep() override
    {
        for (uint32_t i = 0; i < m_count; i++)
            m_variants[i]->Release();
        RyMemoryDeallocate(m_variants);
        RyMemoryDeallocate(m_scales);
    }

    // Adds its own reference to the variant, leaving the caller's alone. Each reallocated block is
    // stored at once and the count rises last, so if the second allocation fails the destructor
    // still sees only complete entries and frees the right blocks.
    [[nodiscard]] bool AddVariant(RyImageRep *rep, float scale)
    {
        void *variants = m_variants, *scales = m_scales;
        if (!RyMemoryReallocate(variants, sizeof(RyImageRep *) * (m_count + 1), variants))
            return false;
        m_variants = static_cast<RyImageRep **>(variants);
        if (!RyMemoryReallocate(scales, sizeof(float) * (m_count + 1), scales)) return false;
        m_scales = static_cast<float *>(scales);
        m_variants[m_count] = rep->Retain();
        m_scales[m_count] = scale;
        m_count++;
        return true;
    }

    uint32_t GetVariantCount() const { return m_count; }
    uint32_t GetType() override { return kRyImageRepTypeReferenced; }
    // Questions that carry no density are put to the variant chosen for density 1, so compression,
    // frame count, durations and metadata come from the same file.
    uint32_t GetCompression() override
    {
        uint32_t index;
        return ChooseVariant(1.0f, index) ? m_variants[index]->GetCompression() : 0;
    }
    uint32_t GetFrameCount() override
    {
        uint32_t index;
        return ChooseVariant(1.0f, index) ? m_variants[index]->GetFrameCount() : 0;
    }
    bool GetFrameDuration(uint32_t frame, uint32_t &r_duration) override
    {
        uint32_t index;
        return ChooseVariant(1.0f, index) && m_variants[index]->GetFrameDuration(frame, r_duration);
    }
    bool GetMetadata(RyImageMetadata &r_metadata) override
    {
        uint32_t index;
        return ChooseVariant(1.0f, index) && m_variants[index]->GetMetadata(r_metadata);
    }
    bool GetGeometry(uint32_t &r_width, uint32_t &r_height) override
    {
        uint32_t index, width, height;
        if (!ChooseVariant(1.0f, index) || !m_variants[index]->GetGeometry(width, height))
            return false;
        // Dividing by the variant's own scale gives the plain size even when no plain file exists:
        // a lone "@2x" file 200 pixels wide answers 100. Fractions are cut off, so 201 also
        // answers 100.
        r_width = uint32_t(float(width) / m_scales[index]);
        r_height = uint32_t(float(height) / m_scales[index]);
        return true;
    }
    bool LockBitmapFrame(uint32_t frame, float density, RyBitmap *&r_bitmap) override
    {
        uint32_t index, width, height;
        if (!ChooseVariant(density, index) || !GetGeometry(width, height)) return false;
        m_locked = m_variants[index]->LockBitmapFrame(frame, density, r_bitmap);
        // The unlock call carries no density, so the chosen index is kept for it. There is room
        // for one lock, so unlock before locking again.
        m_locked_variant = index;
        return m_locked;
    }
    void UnlockBitmapFrame(uint32_t frame, RyBitmap *bitmap) override
    {
        if (!m_locked) return;
        m_variants[m_locked_variant]->UnlockBitmapFrame(frame, bitmap);
        m_locked = false;
    }
    bool LockGImageFrame(uint32_t frame, float density, RyGImageFrame &r_frame) override
    {
        uint32_t index, width, height;
        // The logical size is obtained before the lock, so a failure here leaves no frame to give
        // back.
        if (!ChooseVariant(density, index) || !GetGeometry(width, height)) return false;
        if (!m_variants[index]->LockGImageFrame(frame, density, r_frame)) return false;
        // Replaces the variant's scale with image pixels per logical pixel of the family: a 400
        // pixel wide image for a logical width of 100 gives 4. Drawing multiplies the source
        // rectangle by this.
        r_frame.x_scale = float(RyGImageGetWidth(r_frame.image)) / float(width);
        r_frame.y_scale = float(RyGImageGetHeight(r_frame.image)) / float(height);
        return true;
    }
    void UnlockGImageFrame(uint32_t, RyGImageFrame &frame) override
    {
        RyGImageRelease(frame.image);
        frame.image = nullptr;
    }
    RyStringRef GetSearchKey() override { return m_name; }
    // The family decodes nothing itself, so it reports no bytes and has nothing to flush; decoded
    // frames belong to the variants.
    uint64_t GetFrameByteCount() override { return 0; }
    void FlushFrames() override {}

  private:
    // The smallest scale not below the density, else the largest; the first of equal ones.
    bool ChooseVariant(float density, uint32_t &r_index) const
    {
        if (m_count == 0) return false;
        uint32_t best = 0;
        for (uint32_t i = 1; i < m_count; i++)
        {
            float b = m_scales[best], c = m_scales[i];
            // The first half climbs while the best is too small, the second steps down to a closer
            // scale that still covers the density. With scales 1, 1.5 and 2, density 1.2 moves
            // from 1 to 1.5 and stays there; density 3 ends at 2. Strict comparisons keep the
            // first of equal scales.
            if ((density > b && c > b) || (density < b && c < b && density <= c)) best = i;
        }
        r_index = best;
        return true;
    }

    RyOwned<RyString> m_name;
    RyImageRep **m_variants = nullptr;
    float *m_scales = nullptr;
    uint32_t m_count = 0;
    bool m_locked = false;
    uint32_t m_locked_variant = 0;
};

} // namespace

bool RyImageRepSplitScaleSuffix(RyStringRef path, RyStringRef &r_base, RyStringRef &r_extension,
                                bool &r_has_suffix, float &r_scale)
{
    uint32_t length = RyStringGetLength(path);
    if (length == 0) return false;
    uint32_t start = 0;
    for (uint32_t i = length; i > 0; i--)
        if (RyStringGetCharAtIndex(path, i - 1) == '/')
        {
            start = i;
            break;
        }
    uint32_t end = length;
    // The extension begins at the first dot after the last slash, so dots in directory names don't
    // count and "a.tar.gz" yields ".tar.gz".
    for (uint32_t i = start; i < length; i++)
        if (RyStringGetCharAtIndex(path, i) == '.')
        {
            end = i;
            break;
        }
    uint32_t base_end = end;
    r_has_suffix = false;
    r_scale = 1.0f;
    for (uint32_t i = end; i > start; i--)
        if (RyStringGetCharAtIndex(path, i - 1) == '@')
        {
            RyOwned<RyString> suffix;
            if (!Substring(path, i - 1, end, suffix.out())) return false;
            for (const ScaleEntry &entry : kScales)
                for (const char *const *known = entry.suffixes; *known != nullptr && !r_has_suffix;
                     known++)
                    if (**known != '\0' &&
                        RyStringIsEqualToCString(suffix, *known, kRyStringOptionExact))
                    {
                        r_has_suffix = true;
                        r_scale = entry.scale;
                        base_end = i - 1;
                    }
            // Only the last "@" of the name is considered, whether or not its suffix was known.
            break;
        }
    RyOwned<RyString> base, extension;
    if (!Substring(path, 0, base_end, base.out()) || !Substring(path, end, length, extension.out()))
        return false;
    r_base = base.take();
    r_extension = extension.take();
    return true;
}

// Returns true with a null r_rep when no file exists for the scale, so callers must test both;
// false means an unlisted scale or a failed step. The scale is compared exactly and has to be a
// table value.
bool RyImageRepGetVariant(RyStringRef base, RyStringRef extension, float scale, RyImageRep *&r_rep)
{
    const ScaleEntry *entry = nullptr;
    for (const ScaleEntry &candidate : kScales)
        if (candidate.scale == scale) entry = &candidate;
    if (entry == nullptr) return false;
    r_rep = nullptr;
    RyOwned<RyString> canonical;
    if (!RyStringFormat(canonical.out(), "%@%s%@", base, entry->suffixes[0], extension))
        return false;
    RyCachedImageRep *cached = nullptr;
    if (RyImageRepCacheFind(canonical, cached))
    {
        r_rep = cached->Retain();
        return true;
    }
    if (FileExists(canonical)) return RyImageRepCreateReferenced(canonical, canonical, r_rep);
    for (const char *const *suffix = entry->suffixes + 1; *suffix != nullptr; suffix++)
    {
        RyOwned<RyString> name;
        if (!RyStringFormat(name.out(), "%@%s%@", base, *suffix, extension)) return false;
        if (FileExists(name)) return RyImageRepCreateReferenced(name, canonical, r_rep);
    }
    return true;
}

bool RyImageRepGetForFile(RyStringRef path, RyImageRep *&r_rep)
{
    r_rep = nullptr;
    // Without disk access the disk is not asked whether the family's files exist, which would
    // let a script probe it.
    if (!RySecureModeCanAccessDisk()) return false;
    RyOwned<RyString> base, extension;
    bool has_suffix = false;
    float scale = 1.0f;
    if (!RyImageRepSplitScaleSuffix(path, base.out(), extension.out(), has_suffix, scale))
        return false;
    if (has_suffix) return RyImageRepGetVariant(base, extension, scale, r_rep);
    RyCachedImageRep *cached = nullptr;
    if (RyImageRepCacheFind(path, cached))
    {
        r_rep = cached->Retain();
        return true;
    }
    auto *family = new (std::nothrow) RyDensityMappedImageRep(path);
    if (family == nullptr) return false;
    bool ok = true;
    for (const ScaleEntry &entry : kScales)
    {
        RyImageRep *variant = nullptr;
        // A missing scale is skipped, but an error abandons the whole family.
        ok = RyImageRepGetVariant(base, extension, entry.scale, variant);
        if (!ok) break;
        if (variant == nullptr) continue;
        ok = family->AddVariant(variant, entry.scale);
        // Drops the reference obtained from the lookup; after a successful add the family's own
        // keeps the variant alive.
        variant->Release();
        if (!ok) break;
    }
    // A family without a file fails; one with files joins the recency list.
    if (!ok || family->GetVariantCount() == 0)
    {
        // No reference has been taken yet, so the family is deleted directly; the destructor
        // releases the variants added so far.
        delete family;
        return false;
    }
    RyImageRepCacheAdd(family);
    // The count starts at zero, and this first reference is the caller's. The list holds none.
    r_rep = family->Retain();
    return true;
}

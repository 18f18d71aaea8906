// The image's record in a stack file. The object record's colour block carries the palette of
// legacy data, so the image's own colours and patterns travel in its extension block; the
// content follows the object record: a file name, or encoded or drawing bytes, or a legacy
// block (one data stream or one plane per palette colour) with its mask and picture size. Sizes
// read from outside are checked against the bytes the stream holds before anything is made.
#include <bit>
#include <new>

#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/values/memory.h"
#include "graphics/image_limits.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "stack/control/kinds.h"

namespace
{

enum : uint32_t
{
    kBlendFormat = 2700,
    kUnicodeFormat = 7000,
    kPaletteCheckFormat = 1400,
    kOwnColorsSection = 4,
    kCenterRectSection = 8,
    kMaxPaletteColors = 256,
    kMaxPlaneColors = 8,
    kInkBlendSrcOver = 29,
    kInkBlend = 18,
    kStoredBlendBit = 0x80,
    // Content bits a file-referenced image keeps in memory but does not write.
    kReferencedUnwrittenFlags = 0x4E8000,
    // Content bits that say the record holds one data block.
    kDataBlockFlags = 0x468000,
    // The part of the flags that is the stored data's compression code.
    kCompressionFlags = 0x460000,
};

// The colour-set mask of a palette of n colours.
constexpr uint16_t kPaletteMasks[] = {0, 1, 3, 7, 15, 31, 63, 127};

// The record a load reads into, on the stack: what it still holds at the end (everything when
// the load fails, the mask of a picture whose bytes the representation took) goes with it.
struct LoadedRecord
{
    RyCompressedBitmap record{};
    LoadedRecord() = default;
    LoadedRecord(const LoadedRecord &) = delete;
    LoadedRecord &operator=(const LoadedRecord &) = delete;
    ~LoadedRecord() { RyCompressedBitmapRelease(record); }
};

// size bytes of the handle into a new buffer (not cleared first: the read fills it, and a
// failed read ends the load); the stream must hold them first.
RyIOStatus ReadBlock(RyIOHandle *handle, uint32_t size, uint8_t *&r_bytes)
{
    r_bytes = nullptr;
    if (size == 0) return kRyIOStatusNormal;
    if (!RyIOHandleHasBytes(handle, size)) return kRyIOStatusError;
    if (!RyMemoryAllocateUnits(size, r_bytes)) return kRyIOStatusError;
    return RyIOReadBytes(r_bytes, size, handle);
}

RyIOStatus WriteBlock(const uint8_t *bytes, uint32_t size, RyIOHandle *handle)
{
    RY_IO_TRY(RyIOWriteUInt32(size, handle));
    if (size == 0) return kRyIOStatusNormal;
    return RyIOWriteBytes(bytes, 1, size, handle);
}

uint32_t OwnColorsSize(const RyImageOwnColors &colors, bool unicode)
{
    uint32_t size = 6u * colors.color_count + 4 + 4u * colors.pattern_count + 2;
    for (uint32_t i = 0; i < colors.color_count; i++)
        size += RyObjectOutputStreamMeasureString(
            colors.names[i] != nullptr ? colors.names[i].get() : kRyEmptyString, unicode);
    return size;
}

} // namespace

void RyImage::TakeOwnColors(RyImageOwnColors &r_colors)
{
    r_colors.mask = GetColorPatternMask();
    r_colors.color_count = 0;
    r_colors.pattern_count = 0;
    for (uint32_t slot = 0; slot < 8; slot++)
    {
        RyColor color;
        RyStringRef name = nullptr;
        uint32_t index;
        if (GetColor(slot, color, name))
        {
            uint32_t n = r_colors.color_count++;
            r_colors.colors[n] = color;
            r_colors.names[n].reset(name != nullptr ? RyValueRetain(name) : nullptr);
            if (GetColorIndex(slot, index)) RemoveColor(slot, index);
        }
        uint32_t pattern = 0;
        if (GetPatternId(slot, pattern))
        {
            r_colors.patterns[r_colors.pattern_count++] = pattern;
            if (GetPatternIndex(slot, index)) RemovePattern(slot, index);
        }
    }
}

void RyImage::PutOwnColors(const RyImageOwnColors &colors)
{
    uint32_t color = 0, pattern = 0;
    for (uint32_t slot = 0; slot < 8; slot++)
    {
        if ((colors.mask & (1u << slot)) != 0 && color < colors.color_count)
        {
            SetColor(slot, colors.colors[color], colors.names[color]);
            color++;
        }
        if ((colors.mask & (0x100u << slot)) != 0 && pattern < colors.pattern_count)
            SetPatternId(slot, colors.patterns[pattern++]);
    }
}

void RyImage::DropLoadedPalette()
{
    if (m_loaded_palette == nullptr && m_loaded_own_colors == nullptr) return;
    RyMemoryDeallocate(m_loaded_palette);
    m_loaded_palette = nullptr;
    m_loaded_palette_count = 0;
    delete m_loaded_own_colors;
    m_loaded_own_colors = nullptr;
}

uint8_t RyImage::GetStoredInk(uint32_t version) const
{
    // Before the blend inks, a source-over blend is stored as the old blend ink at half
    // opacity, and as its blend level with the top bit set otherwise.
    if (version < kBlendFormat && GetInk() == kInkBlendSrcOver)
        return GetOpacity() == 50 ? uint8_t(kInkBlend)
                                  : uint8_t(kStoredBlendBit | ((100 - GetOpacity()) & 0x7F));
    return RyControl::GetStoredInk(version);
}

RyIOStatus RyImage::SaveColorEntries(RyIOHandle *handle, bool unicode)
{
    if (m_saving_legacy == nullptr) return RyControl::SaveColorEntries(handle, unicode);
    uint32_t count = m_saving_legacy->color_count;
    RY_IO_TRY(RyIOWriteUInt16(kPaletteMasks[count < 7 ? count : 7], handle));
    RY_IO_TRY(RyIOWriteUInt16(uint16_t(count), handle));
    for (uint32_t i = 0; i < count; i++)
    {
        RyColor color = i < m_saving_legacy->colors_length ? m_saving_legacy->colors[i] : RyColor{};
        RY_IO_TRY(RyIOWriteColor(color, handle));
        RY_IO_TRY(RyIOWriteStringRef(kRyEmptyString, handle, unicode, 2));
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyImage::LoadColorEntries(RyIOHandle *handle, bool unicode, uint16_t &r_mask)
{
    DropLoadedPalette();
    uint16_t mask = 0, count = 0;
    RY_IO_TRY(RyIOReadUInt16(mask, handle));
    RY_IO_TRY(RyIOReadUInt16(count, handle));
    if (count > kMaxPaletteColors) return kRyIOStatusError;
    // Each entry is at least a colour and a name's length.
    if (!RyIOHandleHasBytes(handle, uint64_t{count} * 8)) return kRyIOStatusError;
    r_mask = mask;
    if (count == 0) return kRyIOStatusNormal;
    if (!RyMemoryNewArray(count, m_loaded_palette)) return kRyIOStatusError;
    m_loaded_palette_count = count;
    for (uint32_t i = 0; i < count; i++)
    {
        RY_IO_TRY(RyIOReadColor(m_loaded_palette[i], handle));
        RyOwned<RyString> name;
        RY_IO_TRY(RyIOReadStringRef(name.out(), handle, unicode, 2));
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyImage::Save(RyIOHandle *handle, uint32_t part, bool force_extensions, uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindImage, handle));
    bool referenced = (GetFlags() & kRyImageFlagFileReferenced) != 0;
    // The record stores GIF, JPEG or PNG bytes, drawing data or the legacy form; anything
    // else (pixels only, or another encoded format) would be written as data its reader does
    // not expect, so it is kept as PNG.
    uint32_t type = m_rep != nullptr ? m_rep->GetType() : 0;
    bool storable = type == kRyImageRepTypeVector || type == kRyImageRepTypeCompressed ||
                    (type == kRyImageRepTypeResident &&
                     (m_rep->GetCompression() & kRyImageFlagCompressionMask) != 0);
    if (!referenced && m_rep != nullptr && !storable)
    {
        RyDataRef png = nullptr;
        if (!CopyImageData(png)) return kRyIOStatusError;
        bool shown = SetRepFromEncodedData(RyDataGetBytePtr(png), RyDataGetLength(png));
        RyValueRelease(png);
        if (!shown) return kRyIOStatusError;
    }
    const RyCompressedBitmap *legacy = nullptr;
    if (!referenced && !RyImageRepGetCompressedRecord(m_rep, legacy)) legacy = nullptr;
    // The flags say what the reader finds after the object record, so they follow the
    // representation whichever way it was set.
    if (!referenced && m_rep != nullptr)
    {
        uint32_t content = m_rep->GetCompression();
        if (legacy != nullptr && legacy->color_count == 0) content |= kRyImageFlagNoPalette;
        uint32_t written = uint32_t(kCompressionFlags) | kRyImageFlagNoPalette;
        SetFlags((GetFlags() & ~written) | content);
    }

    RyImageOwnColors own;
    bool moved = GetColorPatternMask() != 0 || legacy != nullptr;
    if (moved) TakeOwnColors(own);
    m_saving_legacy = legacy;
    m_saving_own_colors = own.mask != 0 ? &own : nullptr;
    const RyRectangle &rect = GetRect();
    if (legacy != nullptr && (legacy->width != rect.width || legacy->height != rect.height))
        SetFlags(GetFlags() | kRyImageFlagLegacySize);
    SetFlag(m_angle != 0, kRyImageFlagAngle);
    uint32_t kept = GetFlags() & kReferencedUnwrittenFlags;
    if (referenced) SetFlags(GetFlags() & ~kReferencedUnwrittenFlags);
    bool extensions =
        force_extensions || m_has_center_rect || own.mask != 0 || m_resize_quality != 0;
    RyIOStatus status = RyControl::Save(handle, part, extensions, version);
    SetFlags(GetFlags() | kept);
    m_saving_legacy = nullptr;
    m_saving_own_colors = nullptr;
    if (moved) PutOwnColors(own);
    RY_IO_TRY(status);

    if (referenced)
        RY_IO_TRY(RyIOWriteStringRef(GetFileName(), handle, version >= kUnicodeFormat, 2));
    else if (m_rep != nullptr)
        RY_IO_TRY(SaveContent(handle, legacy));
    RY_IO_TRY(RyIOWriteInt16(m_x_hot, handle));
    RY_IO_TRY(RyIOWriteInt16(m_y_hot, handle));
    if ((GetFlags() & kRyImageFlagAngle) != 0) RY_IO_TRY(RyIOWriteUInt16(m_angle, handle));
    return GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

RyIOStatus RyImage::SaveContent(RyIOHandle *handle, const RyCompressedBitmap *legacy)
{
    const uint8_t *data = nullptr;
    uint32_t size = 0;
    if (legacy != nullptr)
    {
        data = legacy->data;
        size = legacy->data_size;
    }
    else if (!RyImageRepGetStoredData(m_rep, data, size))
        size = 0;
    bool planes = legacy != nullptr && size == 0 && legacy->planes != nullptr &&
                  legacy->color_count >= 1 && legacy->color_count <= kMaxPlaneColors;
    if (planes)
        for (uint32_t i = 0; i < legacy->color_count; i++)
            RY_IO_TRY(WriteBlock(legacy->planes[i], legacy->plane_sizes[i], handle));
    else
    {
        // The reader takes a repeat count before every data block whose flags announce one,
        // empty blocks too.
        if ((GetFlags() & kRyImageFlagRepeatCount) != 0)
            RY_IO_TRY(RyIOWriteInt16(m_repeat_count, handle));
        RY_IO_TRY(WriteBlock(data, size, handle));
    }
    if (legacy != nullptr)
        RY_IO_TRY(WriteBlock(legacy->mask, legacy->mask_size, handle));
    else
        RY_IO_TRY(RyIOWriteUInt32(0, handle));
    if ((GetFlags() & kRyImageFlagLegacySize) != 0)
    {
        uint32_t width = 0, height = 0;
        if (legacy != nullptr)
        {
            width = legacy->width;
            height = legacy->height;
        }
        else if (!GetGeometry(width, height))
            width = height = 0;
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(width), handle));
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(height), handle));
    }
    return kRyIOStatusNormal;
}

RyIOStatus RyImage::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    bool unicode = version >= kUnicodeFormat;
    const RyImageOwnColors *own = m_saving_own_colors;
    uint32_t kind =
        (own != nullptr ? kOwnColorsSection : 0u) | (m_has_center_rect ? kCenterRectSection : 0u);
    uint32_t length =
        (own != nullptr ? OwnColorsSize(*own, unicode) : 0u) + (m_has_center_rect ? 8u : 0u);
    RY_IO_TRY(stream.WriteUInt8(m_resize_quality));
    RY_IO_TRY(stream.WriteTag(kind, length));
    if (own != nullptr)
    {
        RY_IO_TRY(stream.WriteUInt16(own->color_count));
        RY_IO_TRY(stream.WriteUInt16(own->mask));
        for (uint32_t i = 0; i < own->color_count; i++)
            RY_IO_TRY(stream.WriteColor(own->colors[i]));
        for (uint32_t i = 0; i < own->color_count; i++)
            RY_IO_TRY(stream.WriteString(
                own->names[i] != nullptr ? own->names[i].get() : kRyEmptyString, unicode));
        RY_IO_TRY(stream.WriteUInt16(own->pattern_count));
        for (uint32_t i = 0; i < own->pattern_count; i++)
            RY_IO_TRY(stream.WriteUInt32(own->patterns[i]));
    }
    if (m_has_center_rect)
    {
        RY_IO_TRY(stream.WriteUInt16(uint16_t(m_center_rect.x)));
        RY_IO_TRY(stream.WriteUInt16(uint16_t(m_center_rect.y)));
        RY_IO_TRY(stream.WriteUInt16(m_center_rect.width));
        RY_IO_TRY(stream.WriteUInt16(m_center_rect.height));
    }
    return RyControl::SaveExtensions(stream, part, version);
}

RyIOStatus RyImage::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                   uint32_t byte_count)
{
    if (byte_count == 0) return kRyIOStatusNormal;
    bool unicode = version >= kUnicodeFormat;
    RY_IO_TRY(stream.ReadUInt8(&m_resize_quality));
    uint32_t left = byte_count - 1;
    if (left == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    stream.BeginSection();
    if ((kind & kOwnColorsSection) != 0)
    {
        auto *own = new (std::nothrow) RyImageOwnColors;
        if (own == nullptr) return kRyIOStatusError;
        delete m_loaded_own_colors;
        m_loaded_own_colors = own;
        RY_IO_TRY(stream.ReadUInt16(own->color_count));
        RY_IO_TRY(stream.ReadUInt16(own->mask));
        // The counts must be what the mask says, or the colours would land past the slots.
        if (own->color_count != std::popcount(uint32_t(own->mask & 0xFF))) return kRyIOStatusError;
        for (uint32_t i = 0; i < own->color_count; i++)
            RY_IO_TRY(stream.ReadColor(own->colors[i]));
        for (uint32_t i = 0; i < own->color_count; i++)
        {
            RY_IO_TRY(stream.ReadString(own->names[i].out(), unicode));
            if (RyStringIsEmpty(own->names[i])) own->names[i].reset();
        }
        RY_IO_TRY(stream.ReadUInt16(own->pattern_count));
        if (own->pattern_count != std::popcount(uint32_t(own->mask >> 8))) return kRyIOStatusError;
        for (uint32_t i = 0; i < own->pattern_count; i++)
            RY_IO_TRY(stream.ReadUInt32(own->patterns[i]));
    }
    if ((kind & kCenterRectSection) != 0)
    {
        RyRectangle rect;
        RY_IO_TRY(stream.ReadInt16(rect.x));
        RY_IO_TRY(stream.ReadInt16(rect.y));
        RY_IO_TRY(stream.ReadUInt16(rect.width));
        RY_IO_TRY(stream.ReadUInt16(rect.height));
        SetCenterRect(&rect);
    }
    RY_IO_TRY(stream.SkipSection(length));
    uint64_t used = uint64_t(header) + length;
    if (used > left) return kRyIOStatusError;
    if (used == left) return kRyIOStatusNormal;
    return RyControl::LoadExtensions(stream, version, uint32_t(left - used));
}

RyIOStatus RyImage::Load(RyIOHandle *handle, uint32_t version)
{
    m_resize_quality = 0;
    DropLoadedPalette();
    RyIOStatus status = RyControl::Load(handle, version);
    if (status == kRyIOStatusNormal) status = LoadContent(handle, version);
    // The colour block held the palette; the image's own colours are the extension's.
    if (status == kRyIOStatusNormal && GetColorPatternMask() != 0)
        for (uint32_t slot = 0; slot < 8; slot++)
        {
            uint32_t index;
            if (GetColorIndex(slot, index)) RemoveColor(slot, index);
            if (GetPatternIndex(slot, index)) RemovePattern(slot, index);
        }
    if (status == kRyIOStatusNormal && m_loaded_own_colors != nullptr)
        PutOwnColors(*m_loaded_own_colors);
    DropLoadedPalette();
    RY_IO_TRY(status);
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

RyIOStatus RyImage::LoadContent(RyIOHandle *handle, uint32_t version)
{
    if (version < kBlendFormat && (GetInk() & kStoredBlendBit) != 0)
    {
        uint32_t blend = GetInk() & 0x7F;
        SetInk(kInkBlendSrcOver);
        SetOpacity(uint8_t(blend < 100 ? 100 - blend : 0));
    }
    uint32_t flags = GetFlags();
    if ((flags & kRyImageFlagFileReferenced) != 0)
    {
        RyOwned<RyString> name;
        RY_IO_TRY(RyIOReadStringRef(name.out(), handle, version >= kUnicodeFormat, 2));
        // A file that is not found is not a load error: the image shows it as missing.
        (void)SetFileName(name);
        SetFlags(GetFlags() | kRyImageFlagFileReferenced);
    }
    else if (m_loaded_palette_count != 0 || (flags & kDataBlockFlags) != 0)
    {
        LoadedRecord loaded;
        RyCompressedBitmap *record = &loaded.record;
        record->compression = flags & kCompressionFlags;
        uint32_t count = m_loaded_palette_count;
        bool without_black = false;
        if (count > kMaxPlaneColors || (flags & kDataBlockFlags) != 0)
        {
            m_repeat_count = -1;
            if ((flags & kRyImageFlagRepeatCount) != 0)
                RY_IO_TRY(RyIOReadInt16(m_repeat_count, handle));
            RY_IO_TRY(RyIOReadUInt32(record->data_size, handle));
            RY_IO_TRY(ReadBlock(handle, record->data_size, record->data));
            if (version == kPaletteCheckFormat && (count == 16 || count == 256))
            {
                bool black = false;
                for (uint32_t i = 0; i < count; i++)
                {
                    const RyColor &c = m_loaded_palette[i];
                    black = black || (c.red == 0 && c.green == 0 && c.blue == 0);
                }
                without_black = !black;
            }
        }
        else
        {
            if (!RyMemoryNewArray(count, record->planes) ||
                !RyMemoryNewArray(count, record->plane_sizes))
                return kRyIOStatusError;
            // The record owns as many planes as it has colours, made or not.
            record->color_count = count;
            for (uint32_t i = 0; i < count; i++)
            {
                RY_IO_TRY(RyIOReadUInt32(record->plane_sizes[i], handle));
                RY_IO_TRY(ReadBlock(handle, record->plane_sizes[i], record->planes[i]));
            }
        }
        if (record->compression == kRyImageCompressionNone && count != 0 &&
            (flags & kRyImageFlagNoPalette) == 0)
        {
            if (!RyMemoryNewArray(count, record->colors)) return kRyIOStatusError;
            for (uint32_t i = 0; i < count; i++)
                record->colors[i] = m_loaded_palette[i];
            record->colors_length = count;
            record->color_count = count;
            record->depth = 8;
        }
        else if (record->compression == kRyImageCompressionNone)
            record->depth = 32;
        RY_IO_TRY(RyIOReadUInt32(record->mask_size, handle));
        RY_IO_TRY(ReadBlock(handle, record->mask_size, record->mask));
        const RyRectangle &rect = GetRect();
        record->width = rect.width;
        record->height = rect.height;
        if ((flags & kRyImageFlagLegacySize) != 0)
        {
            uint16_t width = 0, height = 0;
            RY_IO_TRY(RyIOReadUInt16(width, handle));
            RY_IO_TRY(RyIOReadUInt16(height, handle));
            record->width = width;
            record->height = height;
        }
        // A legacy picture must have a size the image code can hold.
        if (record->compression == kRyImageCompressionNone &&
            (record->width == 0 || record->height == 0 ||
             !RyImageSizeIsAllowed(record->width, record->height, 1)))
            return kRyIOStatusError;
        if (!TakeRepFromCompressedBitmap(loaded.record)) return kRyIOStatusError;
        // The size flag and the repeat flag travel on as read; the palette mark is new.
        SetFlags(GetFlags() | (flags & (kRyImageFlagLegacySize | kRyImageFlagRepeatCount)));
        if (without_black) SetFlags(GetFlags() | kRyImageFlagPaletteWithoutBlack);
    }
    RY_IO_TRY(RyIOReadInt16(m_x_hot, handle));
    RY_IO_TRY(RyIOReadInt16(m_y_hot, handle));
    m_angle = 0;
    if ((GetFlags() & kRyImageFlagAngle) != 0)
    {
        uint16_t angle = 0;
        RY_IO_TRY(RyIOReadUInt16(angle, handle));
        SetAngle(angle);
    }
    return kRyIOStatusNormal;
}

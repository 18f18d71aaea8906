// The resource fork of a classic stack: icons and cursors become one-bit bitmaps laid out in
// rows on a sheet, sampled sounds become signed samples at the rate their base note asks for;
// every other resource is named in the log. The map's offsets, counts, names and data lengths
// are all checked against the fork before anything is read through them.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "objects/io/hypercard_conversion.h"
#include "objects/io/hypercard_import.h"
#include "objects/io/hypercard_reader_internal.h"

namespace
{

// Walks a fork's resource map type by type and reference by reference, making for each entry a
// short-lived Resource whose data is a view into the fork. TakeResource chooses the handling by
// type, appends pictures and sounds to the record and raises its largest id for what it stores.
// The two sheets last for the whole walk, so pictures are placed in the order the map lists them.
// A failed check ends the walk with false, and whatever was appended before it stays in the
// record.
constexpr size_t kMapNames = 26, kMapTypeCount = 28, kMapTypes = 30, kTypeSize = 8,
                 kReferenceSize = 12;
constexpr uint16_t kNoName = 0xFFFF;
// A cursor is 16 rows of 2 bytes for its image, as many again for its mask, then two 2-byte hot
// spot coordinates: 32 + 32 + 4 = 68.
constexpr size_t kIconBytes = 128, kCursorBytes = 32, kCursorSize = 68;
constexpr int32_t kSheetWidth = 511;
constexpr uint16_t kMaximumRate = 65535;
constexpr double kSemitone = 1.05946309434;

// One sheet must be given the same step throughout, since a new row moves down by the step of the
// picture that ended the last one.
struct Sheet
{
    int32_t x = 0, y = 0;

    // The next place for a picture of size step, rows wrapping past the sheet's width.
    void Place(int32_t step, int32_t &r_x, int32_t &r_y)
    {
        r_x = x;
        r_y = y;
        // With steps of 32, x runs from 0 to 480; the next sum, 512, is past 511, so the
        // seventeenth icon lands at x 0, y 32.
        x += step;
        if (x > kSheetWidth)
        {
            x = 0;
            y += step;
        }
    }
};

struct Resource
{
    uint32_t type = 0;
    uint16_t id = 0;
    std::string name;
    // A view and not a copy, so it is good only while the bytes of the fork are.
    RyHyperCardBytes data{nullptr, 0};
};

// Rows of one-bit pixels padded to the 4 bytes every row of a picture takes.
std::vector<uint8_t> PaddedRows(const uint8_t *bits, int32_t size)
{
    std::vector<uint8_t> rows(size_t(size) * 4, 0);
    // A 16-pixel row has 2 bytes and leaves 2 zero bytes behind it; a 32-pixel row fills its 4
    // exactly.
    size_t row = size_t(size) / 8;
    for (int32_t y = 0; y < size; y++)
        std::copy(bits + y * row, bits + (y + 1) * row, rows.begin() + y * 4);
    return rows;
}

// The caller must first check that the data holds size * size / 8 bytes, because At tests nothing.
RyHyperCardBitmap PlainBitmap(const Resource &resource, int32_t size, Sheet &sheet)
{
    RyHyperCardBitmap bitmap;
    bitmap.id = resource.id;
    bitmap.name = resource.name;
    bitmap.compressed = false;
    sheet.Place(size, bitmap.image_left, bitmap.image_top);
    bitmap.image_width = bitmap.image_height = size;
    bitmap.image = PaddedRows(resource.data.At(0), size);
    return bitmap;
}

bool ReadSound(RyHyperCardStack &record, const Resource &resource)
{
    const RyHyperCardBytes &data = resource.data;
    uint16_t format = 0;
    uint32_t header = 0, samples_at = 0, count = 0;
    uint16_t rate = 0;
    uint8_t encode = 0, base = 0;
    if (!data.U16(0, format)) return false;
    if (format == 1)
    {
        header = 20;
        if (!data.U32(16, samples_at)) return false;
        samples_at += 22;
    }
    else
    {
        // Here the offset of the sound header is itself stored, at byte 10. With 14 there, the
        // count is read at 18, the rate at 22, and the samples begin at 36.
        if (!data.U32(10, header)) return false;
        samples_at = header + 22;
    }
    if (!data.U32(size_t(header) + 4, count) || !data.U16(size_t(header) + 8, rate) ||
        !data.U8(size_t(header) + 20, encode) || !data.U8(size_t(header) + 21, base))
        return false;
    // Compressed sounds are left out.
    if (encode != 0) return true;
    if (!data.Has(samples_at, count)) return false;
    RyHyperCardSound sound;
    sound.id = resource.id;
    sound.name = resource.name;
    sound.samples.resize(count);
    // Stored samples are unsigned around 128: 0 becomes -128, 128 becomes 0 and 255 becomes 127.
    for (uint32_t i = 0; i < count; i++)
        sound.samples[i] = int8_t(*data.At(samples_at + i) - 128);
    // Note 60 leaves the rate as stored, and each semitone above it divides by the twelfth root of
    // two: base 72 about halves 22050, base 48 about doubles it.
    double computed = std::trunc(rate / std::pow(kSemitone, int(base) - 60));
    // Compared as a double before the cast, since a value too large for uint16_t has no defined
    // conversion. A rate of 22050 at base 0 comes to about 705600 and is held at 65535.
    sound.rate = computed >= kMaximumRate ? kMaximumRate : uint16_t(computed);
    record.RaiseId(sound.id);
    record.sounds.push_back(std::move(sound));
    return true;
}

bool TakeResource(RyHyperCardStack &record, const Resource &resource, Sheet &icons, Sheet &cursors)
{
    switch (resource.type)
    {
    case RyHyperCardType("ICON"):
        if (!resource.data.Has(0, kIconBytes)) return false;
        // Icons and cursors keep their ids as images, so the ids given out must pass them too.
        record.RaiseId(resource.id);
        record.icons.push_back(PlainBitmap(resource, 32, icons));
        return true;
    case RyHyperCardType("CURS"):
    {
        uint16_t v = 0, h = 0;
        if (!resource.data.Has(0, kCursorSize) || !resource.data.U16(64, v) ||
            !resource.data.U16(66, h))
            return false;
        record.RaiseId(resource.id);
        RyHyperCardBitmap cursor = PlainBitmap(resource, 16, cursors);
        // The mask follows the 32 image bytes and is given the image's place and size, so that the
        // two line up.
        cursor.mask = PaddedRows(resource.data.At(kCursorBytes), 16);
        cursor.mask_left = cursor.image_left;
        cursor.mask_top = cursor.image_top;
        cursor.mask_width = cursor.mask_height = 16;
        cursor.has_hot_spot = true;
        cursor.hot_v = int16_t(v);
        cursor.hot_h = int16_t(h);
        record.cursors.push_back(std::move(cursor));
        return true;
    }
    case RyHyperCardType("snd "):
        return ReadSound(record, resource);
    default:
    {
        char type[5] = {char(resource.type >> 24), char(resource.type >> 16),
                        char(resource.type >> 8), char(resource.type), 0};
        RyHyperCardLog("Not converting %4.4s id %5d \"%s\"", type, int(int16_t(resource.id)),
                       resource.name.c_str());
        // True, so that a type with no conversion does not stop the walk.
        return true;
    }
    }
}

} // namespace

bool RyHyperCardParseResources(RyHyperCardStack &record, const RyHyperCardBytes &fork)
{
    uint32_t data_offset = 0, data_length = 0;
    if (!fork.U32(0, data_offset) || !fork.U32(8, data_length) ||
        !fork.Has(data_offset, data_length))
        return false;
    RyHyperCardBytes data(fork.At(data_offset), data_length);
    // The map is taken to start where the data ends and to run to the end of the fork. The check
    // above keeps map_at within the fork, so the subtraction below cannot wrap.
    size_t map_at = size_t(data_offset) + data_length;
    RyHyperCardBytes map(fork.At(map_at), fork.Size() - map_at);
    uint16_t names = 0, types = 0;
    if (!map.U16(kMapNames, names) || !map.U16(kMapTypeCount, types)) return false;
    // The map stores its counts less one: a stored 2 means three types, whose entries fill bytes
    // 30 to 53, so the references start at 54.
    size_t type_count = size_t(types) + 1, reference = kMapTypes + type_count * kTypeSize;
    Sheet icons, cursors;
    for (size_t t = 0; t < type_count; t++)
    {
        uint32_t type = 0;
        uint16_t count = 0;
        if (!map.U32(kMapTypes + t * kTypeSize, type) ||
            !map.U16(kMapTypes + t * kTypeSize + 4, count))
            return false;
        // The reference offset runs on from one type to the next without a reset, so the lists
        // must lie one after another in the order of the types.
        for (size_t r = 0; r <= count; r++, reference += kReferenceSize)
        {
            Resource resource;
            uint16_t name_at = 0;
            uint32_t located = 0, length = 0;
            resource.type = type;
            if (!map.U16(reference, resource.id) || !map.U16(reference + 2, name_at) ||
                !map.U32(reference + 4, located))
                return false;
            // The top byte of this word is not part of the offset: 0x20000100 gives 0x100. A
            // 4-byte length stands there, ahead of the data.
            size_t at = located & 0xFFFFFF;
            if (!data.U32(at, length) || !data.Has(at + 4, length)) return false;
            resource.data = RyHyperCardBytes(data.At(at + 4), length);
            if (name_at != kNoName)
            {
                uint8_t name_length = 0;
                // The name's offset counts from the start of the name list, and one length byte
                // comes before its characters.
                size_t name = size_t(names) + name_at;
                if (!map.U8(name, name_length) || !map.Has(name + 1, name_length)) return false;
                resource.name = RyHyperCardConvertText(
                    std::string(reinterpret_cast<const char *>(map.At(name + 1)), name_length));
            }
            if (!TakeResource(record, resource, icons, cursors)) return false;
        }
    }
    return true;
}

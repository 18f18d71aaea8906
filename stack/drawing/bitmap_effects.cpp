// The stack-file form of a control's effects: the section's length (its own two bytes
// included), the mask, then the present effects in the order drop shadow, outer glow, inner
// shadow, inner glow, colour overlay. Shadows take 10 bytes, glows 8, the overlay 5.
#include "stack/drawing/bitmap_effects.h"

#include <memory>
#include <new>

#include "objects/io/object_stream.h"

namespace
{

// Save and Load both walk this table, so a changed order would read existing sections into the
// wrong effects. The mask bit is 1 << kind, whatever the place here.
const RyBitmapEffectKind kFileOrder[kRyEffectCount] = {kRyEffectDropShadow, kRyEffectOuterGlow,
                                                       kRyEffectInnerShadow, kRyEffectInnerGlow,
                                                       kRyEffectColorOverlay};

bool IsShadow(uint32_t kind)
{
    return kind == kRyEffectDropShadow || kind == kRyEffectInnerShadow;
}

// Four bytes of colour, then one for the overlay, four for a glow, or four and two for a shadow.
// It must agree with SaveEffect and LoadEffect, because Load counts the section down by it.
uint32_t SizeOf(uint32_t kind)
{
    return kind == kRyEffectColorOverlay ? 5 : IsShadow(kind) ? 10 : 8;
}

// The width must stay below 32, or the shift that builds the bit mask is undefined.
uint32_t Bits(uint32_t word, uint32_t shift, uint32_t width)
{
    return (word >> shift) & ((1u << width) - 1);
}

// The fields both forms share: blend mode, filter, size and spread.
uint32_t CommonToFile(uint32_t packed)
{
    // Bits 0 to 22 of the packed word move to bits 9 to 31, the first field ending up highest;
    // bits 0 to 8 stay free for what differs by kind. For example 0x2A3 (3, 2, 5, 0) becomes
    // 0x340A0000.
    return Bits(packed, 0, 4) << 28 | Bits(packed, 4, 3) << 25 | Bits(packed, 7, 8) << 17 |
           Bits(packed, 15, 8) << 9;
}

uint32_t CommonFromFile(uint32_t word)
{
    // Bits 23 to 31 come back as zero, so LoadEffect can OR the remaining fields in.
    return Bits(word, 28, 4) | Bits(word, 25, 3) << 4 | Bits(word, 17, 8) << 7 |
           Bits(word, 9, 8) << 15;
}

RyIOStatus SaveEffect(uint32_t kind, const RyBitmapEffect &effect, RyObjectOutputStream &stream)
{
    RY_IO_TRY(stream.WriteUInt32(effect.color));
    if (kind == kRyEffectColorOverlay)
        return stream.WriteUInt8(uint8_t(Bits(effect.packed, 0, 4) << 4));
    uint32_t word = CommonToFile(effect.packed);
    // A glow's two last fields swap places: packed bits 23 to 30 go to file bits 1 to 8, and
    // packed bit 31 to bit 0. A shadow's nine bits keep their order.
    if (!IsShadow(kind))
        return stream.WriteUInt32(word | Bits(effect.packed, 23, 8) << 1 |
                                  Bits(effect.packed, 31, 1));
    RY_IO_TRY(stream.WriteUInt32(word | Bits(effect.packed, 23, 9)));
    // Distance 5 with the flag set is written as 11, which loads as 11 >> 1 = 5 and 11 & 1 = 1.
    // Distance bits above the fifteenth are dropped.
    return stream.WriteUInt16(uint16_t(Bits(effect.distance, 0, 15) << 1 | (effect.flags & 1)));
}

RyIOStatus LoadEffect(uint32_t kind, RyBitmapEffect &r_effect, RyObjectInputStream &stream)
{
    RY_IO_TRY(stream.ReadUInt32(r_effect.color));
    if (kind == kRyEffectColorOverlay)
    {
        uint8_t byte = 0;
        RY_IO_TRY(stream.ReadUInt8(&byte));
        r_effect.packed = uint32_t(byte >> 4);
        return kRyIOStatusNormal;
    }
    uint32_t word = 0;
    RY_IO_TRY(stream.ReadUInt32(word));
    r_effect.packed = CommonFromFile(word);
    if (!IsShadow(kind))
    {
        r_effect.packed |= Bits(word, 1, 8) << 23 | Bits(word, 0, 1) << 31;
        return kRyIOStatusNormal;
    }
    r_effect.packed |= Bits(word, 0, 9) << 23;
    uint16_t distance = 0;
    RY_IO_TRY(stream.ReadUInt16(distance));
    r_effect.distance = distance >> 1;
    r_effect.flags = distance & 1;
    return kRyIOStatusNormal;
}

} // namespace

uint32_t RyBitmapEffects::GetSaveSize() const
{
    uint32_t size = 4;
    for (uint32_t kind = 0; kind < kRyEffectCount; kind++)
        if ((mask & (1u << kind)) != 0) size += SizeOf(kind);
    return size;
}

RyIOStatus RyBitmapEffects::Save(RyObjectOutputStream &stream) const
{
    RY_IO_TRY(stream.WriteUInt16(uint16_t(GetSaveSize())));
    RY_IO_TRY(stream.WriteUInt16(uint16_t(mask & 0x1F)));
    for (RyBitmapEffectKind kind : kFileOrder)
        if ((mask & (1u << kind)) != 0) RY_IO_TRY(SaveEffect(kind, effects[kind], stream));
    return kRyIOStatusNormal;
}

// The result stays null on every error, and also on success when the mask names no known effect,
// so the status alone tells the two apart.
RyIOStatus RyBitmapEffects::Load(RyBitmapEffects *&r_effects, RyObjectInputStream &stream)
{
    r_effects = nullptr;
    uint16_t length = 0, mask = 0;
    RY_IO_TRY(stream.ReadUInt16(length));
    RY_IO_TRY(stream.ReadUInt16(mask));
    // The length counts itself and the mask; anything shorter is a damaged section.
    if (length < 4) return kRyIOStatusError;
    uint32_t left = length - 4u;
    std::unique_ptr<RyBitmapEffects> read(new (std::nothrow) RyBitmapEffects);
    if (read == nullptr) return kRyIOStatusError;
    read->mask = mask & 0x1F;
    for (RyBitmapEffectKind kind : kFileOrder)
    {
        if ((read->mask & (1u << kind)) == 0) continue;
        // An effect that would run past the stated length fails the load before any of it is read.
        if (left < SizeOf(kind)) return kRyIOStatusError;
        left -= SizeOf(kind);
        RY_IO_TRY(LoadEffect(kind, read->effects[kind], stream));
    }
    // Bytes beyond the known effects are read and dropped, so that the stream stands at the
    // section's end: length 16 with a drop shadow alone leaves 2.
    for (; left > 0; left--)
        RY_IO_TRY(stream.ReadUInt8(nullptr));
    if (read->mask != 0) r_effects = read.release();
    return kRyIOStatusNormal;
}

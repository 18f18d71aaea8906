// The extension block's common sections: one tag word whose kind is the mask of the sections
// present and whose length is their total, then the sections in bit order. Readers skip what
// the tag's length holds beyond the sections they know, so later formats can add sections.
#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "objects/io/object_stream.h"
#include "objects/object/object.h"
#include "objects/properties/enum_tables.h"
#include "script/behavior_table.h"

namespace
{

// Writes and reads the extension block that can follow an object's common record. Saving runs in
// two passes: MeasureCommonSections works out the mask and the byte total, then SaveCommonSections
// puts them in the tag and writes the sections, so the two must agree byte for byte.
// LoadCommonSections takes the sections in the same bit order and leaves the font bits in m_stored
// for ResolveStoredFont to apply later. The "After" variants put one more tag, empty or with bytes
// of its own, ahead of the common sections.
enum : uint32_t
{
    kSectionCustomArrays = 0x01,
    kSectionBehavior = 0x02,
    kSectionBitmapEffects = 0x04,
    kSectionLayerMode = 0x08,
    kSectionTextAttributes = 0x10,
    kSectionTheme = 0x20,
    kFontAll = 7,
    kUnicodeFormat = 7000,
};

// The theme and theme-class names, from the enumerations their properties use; a value
// without a name writes the empty name, and a name without a value reads as 0, none.
RyStringRef NameOf(const RyEnumTable &table, uint32_t value)
{
    for (size_t i = 0; i < table.count; i++)
        if (table.elements[i].value == value) return RySTR(table.elements[i].tag);
    return RySTR("");
}

uint32_t ValueOf(const RyEnumTable &table, RyStringRef name)
{
    for (size_t i = 0; i < table.count; i++)
        if (RyStringIsEqualToCString(name, table.elements[i].tag, kRyStringOptionCaseless))
            return table.elements[i].value;
    return 0;
}

} // namespace

// Adds up what SaveCommonSections will write, without the tag itself. A condition or size changed
// here needs the same change there, since the total goes out before the sections and the reader
// skips by it.
uint32_t RyObject::MeasureCommonSections(uint32_t version, uint32_t &r_kinds) const
{
    bool unicode = version >= kUnicodeFormat;
    uint32_t kinds = 0, total = 0;
    // From format 7000 on, nested custom properties are left out of this block, so the version
    // decides as well as the content.
    if (version < kUnicodeFormat && m_property_sets.HasNestedCustomProperties())
    {
        kinds |= kSectionCustomArrays;
        total += m_property_sets.GetNestedCustomPropertiesSize() + 4;
    }
    if (m_behavior != nullptr)
    {
        kinds |= kSectionBehavior;
        // The 6 is the two marker bytes and the four-byte id, 1 + 1 + 4. The stack name and an
        // empty string follow.
        total += 6 +
                 RyObjectOutputStreamMeasureString(
                     RyNameGetString(m_behavior->GetKey()->GetStackName()), unicode) +
                 RyObjectOutputStreamMeasureString(kRyEmptyString, unicode);
    }
    if (uint32_t effects = GetBitmapEffectsSaveSize(); effects != 0)
    {
        kinds |= kSectionBitmapEffects;
        total += effects;
    }
    if (GetStoredLayerMode() != 0)
    {
        kinds |= kSectionLayerMode;
        total += 1;
    }
    // A font entry read without this section counts as having all three font bits, so the byte is
    // needed only when one of them is missing.
    if (GetFontFlags() != kFontAll && HasTextAttributes())
    {
        kinds |= kSectionTextAttributes;
        total += 1;
    }
    // Both names are written as soon as one value is set, so both are measured.
    if (m_theme != 0 || m_theme_class != 0)
    {
        kinds |= kSectionTheme;
        total +=
            RyObjectOutputStreamMeasureString(NameOf(kRyThemeEnum, m_theme), unicode) +
            RyObjectOutputStreamMeasureString(NameOf(kRyControlTypeEnum, m_theme_class), unicode);
    }
    r_kinds = kinds;
    return total;
}

RyIOStatus RyObject::SaveCommonSections(RyObjectOutputStream &stream, uint32_t version) const
{
    bool unicode = version >= kUnicodeFormat;
    uint32_t kinds = 0;
    uint32_t total = MeasureCommonSections(version, kinds);
    // With no sections not even a tag is written. The load side recognises this by a byte count of
    // zero.
    if (total == 0) return kRyIOStatusNormal;
    RY_IO_TRY(stream.WriteTag(kinds, total));
    if ((kinds & kSectionCustomArrays) != 0)
        RY_IO_TRY(m_property_sets.SaveNestedCustomProperties(stream));
    if ((kinds & kSectionBehavior) != 0)
    {
        RyBehaviorRef *key = m_behavior->GetKey();
        // The reader drops these two bytes and the empty string after the stack name, but they
        // hold their places in the layout and are part of the measured total.
        RY_IO_TRY(stream.WriteUInt8(1));
        RY_IO_TRY(stream.WriteUInt8(128));
        RY_IO_TRY(stream.WriteUInt32(key->GetId()));
        RY_IO_TRY(stream.WriteName(key->GetStackName(), unicode));
        RY_IO_TRY(stream.WriteString(kRyEmptyString, unicode));
    }
    if ((kinds & kSectionBitmapEffects) != 0) RY_IO_TRY(SaveBitmapEffects(stream));
    if ((kinds & kSectionLayerMode) != 0) RY_IO_TRY(stream.WriteUInt8(GetStoredLayerMode()));
    // The low three bits say which font attributes the object sets itself; the Unicode mark shares
    // the same byte.
    if ((kinds & kSectionTextAttributes) != 0)
        RY_IO_TRY(stream.WriteUInt8(uint8_t(GetFontFlags() | (m_font_flags & kTextIsUnicode))));
    if ((kinds & kSectionTheme) != 0)
    {
        RY_IO_TRY(stream.WriteString(NameOf(kRyThemeEnum, m_theme), unicode));
        RY_IO_TRY(stream.WriteString(NameOf(kRyControlTypeEnum, m_theme_class), unicode));
    }
    return kRyIOStatusNormal;
}

// Takes the sections in the order SaveCommonSections writes them. They carry no lengths of their
// own at this level, so a section read short or out of turn would shift those after it.
RyIOStatus RyObject::LoadCommonSections(RyObjectInputStream &stream, uint32_t version)
{
    bool unicode = version >= kUnicodeFormat;
    uint32_t kinds = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kinds, length, header));
    // The tag's length counts the bytes after the tag, so the section begins once the tag has been
    // read.
    stream.BeginSection();
    if ((kinds & kSectionCustomArrays) != 0)
        RY_IO_TRY(m_property_sets.LoadNestedCustomProperties(stream));
    if ((kinds & kSectionBehavior) != 0)
    {
        uint32_t id = 0;
        RyOwned<RyName> stack_name;
        RyOwned<RyString> ignored;
        RY_IO_TRY(stream.ReadUInt8(nullptr));
        RY_IO_TRY(stream.ReadUInt8(nullptr));
        RY_IO_TRY(stream.ReadUInt32(id));
        RY_IO_TRY(stream.ReadName(stack_name.out(), unicode));
        RY_IO_TRY(stream.ReadString(ignored.out(), unicode));
        if (!SetBehaviorReference(id, stack_name)) return kRyIOStatusError;
        RyBehaviorsLoaded = true;
    }
    if ((kinds & kSectionBitmapEffects) != 0) RY_IO_TRY(LoadBitmapEffects(stream));
    if ((kinds & kSectionLayerMode) != 0)
    {
        uint8_t mode = 0;
        RY_IO_TRY(stream.ReadUInt8(&mode));
        SetStoredLayerMode(mode);
    }
    if ((kinds & kSectionTextAttributes) != 0)
    {
        uint8_t bits = 0;
        RY_IO_TRY(stream.ReadUInt8(&bits));
        // Replaces the full set of bits that Load assumed for a font entry. With 5 stored here,
        // ResolveStoredFont later applies bits 1 and 4 and leaves the attribute of bit 2 alone.
        m_stored.font_bits_read = bits & kFontAll;
        m_font_flags = uint8_t((m_font_flags & ~kTextIsUnicode) | (bits & kTextIsUnicode));
    }
    if ((kinds & kSectionTheme) != 0)
    {
        RyOwned<RyString> theme, theme_class;
        RY_IO_TRY(stream.ReadString(theme.out(), unicode));
        RY_IO_TRY(stream.ReadString(theme_class.out(), unicode));
        // Names are matched without regard to case, and one the table lacks becomes 0 instead of
        // failing the load.
        m_theme = ValueOf(kRyThemeEnum, theme);
        m_theme_class = ValueOf(kRyControlTypeEnum, theme_class);
    }
    return stream.SkipSection(length);
}

// Steps over the effects without keeping them. The stored length includes its own two bytes, so a
// length of 10 means 8 more bytes to pass.
RyIOStatus RyObject::LoadBitmapEffects(RyObjectInputStream &stream)
{
    uint16_t length = 0;
    RY_IO_TRY(stream.ReadUInt16(length));
    // A length below 2 could not cover itself, and the subtraction below would wrap to a huge
    // count.
    if (length < 2) return kRyIOStatusError;
    for (uint32_t left = length - 2u; left > 0; left--)
        RY_IO_TRY(stream.ReadUInt8(nullptr));
    return kRyIOStatusNormal;
}

// The plain form for objects with nothing of their own to add; the part number is not used.
RyIOStatus RyObject::SaveExtensions(RyObjectOutputStream &stream, uint32_t, uint32_t version)
{
    return SaveCommonSections(stream, version);
}

RyIOStatus RyObject::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                    uint32_t byte_count)
{
    // Zero bytes is what SaveCommonSections leaves when there are no sections; reading a tag here
    // would run into whatever follows the block.
    if (byte_count == 0) return kRyIOStatusNormal;
    return LoadCommonSections(stream, version);
}

// Writes a tag of kind 0 and length 0 first, so that LoadExtensionsAfterTag finds the leading tag
// it expects.
RyIOStatus RyObject::SaveExtensionsAfterEmptyTag(RyObjectOutputStream &stream, uint32_t,
                                                 uint32_t version)
{
    return SaveExtensionsAfterSection(stream, 0, nullptr, version);
}

RyIOStatus RyObject::SaveExtensionsAfterSection(RyObjectOutputStream &stream, uint32_t kind,
                                                RyDataRef bytes, uint32_t version)
{
    // Null bytes count as an empty section: the tag is still written, with length 0.
    uint32_t length = bytes != nullptr ? RyDataGetLength(bytes) : 0;
    RY_IO_TRY(stream.WriteTag(kind, length));
    if (length != 0) RY_IO_TRY(stream.WriteBytes(RyDataGetBytePtr(bytes), length));
    return SaveCommonSections(stream, version);
}

// Counterpart of the two savers above: passes over the leading section whatever its kind, then
// reads the common ones if bytes remain.
RyIOStatus RyObject::LoadExtensionsAfterTag(RyObjectInputStream &stream, uint32_t version,
                                            uint32_t byte_count)
{
    if (byte_count == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    stream.BeginSection();
    RY_IO_TRY(stream.SkipSection(length));
    // With a header of 4 and a length of 10, 14 bytes are used: a block of 14 ends here, one of 20
    // goes on to the common sections, and one of 12 is an error. The sum is 64-bit so that a huge
    // length cannot wrap.
    uint64_t used = uint64_t(header) + length;
    if (used > byte_count) return kRyIOStatusError;
    if (used == byte_count) return kRyIOStatusNormal;
    return LoadCommonSections(stream, version);
}

// The common object record: the fields every persistent object begins its stored form with,
// in the forms each format version gives them. Counts and lengths read here are checked
// against the mask bits and the bytes left, so a damaged record is an error, never an index
// past the arrays.
#include <bit>
#include <memory>

#include "objects/modes/variant_factories.h"

#include "objects/appearance/logical_font_table.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"

// Writes and reads the common record of an object: id, name, flags, font, script, colours,
// patterns, rectangle, then optional fields announced by the bits of one "extra" word. Save and
// Load walk the same order, and the format version picks the string forms and where the script
// goes. A field left at its default has no bit, and Load then leaves the object's value as it was.
// Extensions go through an object stream inside a block whose length is filled in afterwards, so
// saving them needs a handle that can seek. Fonts are stored as an index into the logical font
// table, which ResolveStoredFont turns back into attributes.
bool RyBehaviorsLoaded = false;
RyPoint RySaveOffset = {0, 0};

namespace
{

// The version constants are the first formats that use the newer form. kLongScript is the longest
// text a two-byte prefix can count together with its zero byte: 65534 + 1 = 65535.
enum : uint32_t
{
    kFlagFontEntry = 0x08,
    kFlagScript = 0x10,
    kFontAll = 7,
    kLegacyFontFormat = 1301,
    kBlendFormat = 2700,
    kUtf8TooltipFormat = 5500,
    kUnicodeFormat = 7000,
    kLongScript = 65534,
    kColorSlots = 8,
};

// One bit for each optional part of the record, except the low four bits, which hold the number of
// patterns. There are eight slots, so the count fits.
enum : uint16_t
{
    kExtraCustomProperties = 0x8000,
    kExtraBorderWidth = 0x4000,
    kExtraShadowOffset = 0x2000,
    kExtraTooltip = 0x1000,
    kExtraAltId = 0x0800,
    kExtraInk = 0x0400,
    kExtraCantSelect = 0x0200,
    kExtraLongScript = 0x0100,
    kExtraHiddenFocusBorder = 0x0040,
    kExtraBlend = 0x0020,
    kExtraExtensions = 0x0010,
    kExtraPatternCount = 0x000F,
};

// A field equal to its default here is not written, and Load does not reset it, so these must
// match the values an object holds before it is loaded.
constexpr uint8_t kDefaultBorderWidth = 2;
constexpr int8_t kDefaultShadowOffset = 4;
constexpr uint8_t kDefaultInk = 3;
constexpr uint8_t kDefaultBlend = 100;

// Any function of the written id and flags does; readers ignore the byte.
uint8_t CheckByte(uint32_t id, uint32_t flags)
{
    uint32_t mixed = (id ^ flags ^ 0x5A3C96E1u) * 0x9E3779B1u;
    return uint8_t(mixed >> 24);
}

} // namespace

uint32_t RyObject::GetMinimumStackFileVersion()
{
    RyMinimumVersionVisitor visitor;
    (void)Visit(kRyVisitChildren, 0, visitor);
    return visitor.GetVersion();
}

// Must answer true for whatever MeasureCommonSections would put in a section, since without the
// block those sections are not written. A new section needs its test in both places.
bool RyObject::NeedsExtensions(bool force, uint32_t version) const
{
    // The caller's request counts from format 2700 on; before that the object's own content
    // decides.
    if (version >= kBlendFormat && force) return true;
    if (version < kUnicodeFormat && m_property_sets.HasNestedCustomProperties()) return true;
    if (m_behavior != nullptr) return true;
    uint32_t bits = GetFontFlags();
    if (bits != kFontAll && HasTextAttributes()) return true;
    return m_theme != 0 || m_theme_class != 0 || GetStoredLayerMode() != 0 ||
           GetBitmapEffectsSaveSize() != 0;
}

// Writes the record in the order Load reads it. The object is changed in one respect: a script
// sets the script bit in m_flags, while the bits specific to this write go into a local copy.
RyIOStatus RyObject::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                          uint32_t version)
{
    bool unicode = version >= kUnicodeFormat;
    bool extensions = NeedsExtensions(force_extensions, version);
    RyStringRef script = GetScript();
    bool has_script = !RyStringIsEmpty(script);
    if (has_script) m_flags |= kFlagScript;
    uint32_t flags = m_flags;
    bool font_entry = HasTextAttributes();
    if (font_entry) flags |= kFlagFontEntry;
    // Before format 7000 a script moves out of its usual place when it is too long for a two-byte
    // prefix, or when there is an extension block, which then carries it. A 100-character script
    // stays in place without extensions and goes into the block with them.
    bool script_elsewhere =
        !unicode && has_script && (RyStringGetLength(script) > kLongScript || extensions);
    // The bit in the written flags tells Load to read a script right after the font, so it must be
    // off when none is written there.
    if (script_elsewhere || !has_script) flags &= ~uint32_t(kFlagScript);

    // A nonzero part is written with id 0; the check byte at the end uses the same value.
    RY_IO_TRY(RyIOWriteUInt32(part != 0 ? 0 : m_id, handle));
    RY_IO_TRY(RyIOWriteNameRef(GetName(), handle, unicode, 2));
    RY_IO_TRY(RyIOWriteUInt32(flags, handle));
    if (font_entry)
    {
        RyNameRef name = kRyEmptyName;
        uint16_t size = 0, style = 0;
        (void)GetEffectiveFontAttrs(name, size, style);
        // The table must already hold this exact combination of name, style, size and Unicode mark
        // when the object is saved.
        int32_t index = RyLogicalFontTableIndexOf(name, style, size, HasUnicodeText());
        // A font the table does not hold would silently name another font.
        if (index < 0) return kRyIOStatusError;
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(index), handle));
        RY_IO_TRY(RyIOWriteUInt16(m_text_height, handle));
    }
    if ((flags & kFlagScript) != 0) RY_IO_TRY(RyIOWriteStringRef(script, handle, unicode, 2));

    RY_IO_TRY(SaveColorEntries(handle, unicode));

    // The ink as this format can hold it, not m_ink, decides whether the ink bit is set below.
    uint8_t ink = GetStoredInk(version);
    uint16_t extra = m_pattern_count;
    if (m_property_sets.GetFirst() != nullptr) extra |= kExtraCustomProperties;
    if (m_border_width != kDefaultBorderWidth) extra |= kExtraBorderWidth;
    if (m_shadow_offset != kDefaultShadowOffset) extra |= kExtraShadowOffset;
    if (!RyStringIsEmpty(GetTooltip())) extra |= kExtraTooltip;
    if (m_alt_id != 0) extra |= kExtraAltId;
    if (ink != kDefaultInk) extra |= kExtraInk;
    if ((m_extra_flags & kRyObjectExtraCantSelect) != 0) extra |= kExtraCantSelect;
    // Also set when the script goes into the extension block. Load looks at the extension bit
    // first, so the block wins when both are set.
    if (script_elsewhere) extra |= kExtraLongScript;
    if ((m_extra_flags & kRyObjectExtraHideFocusBorder) != 0) extra |= kExtraHiddenFocusBorder;
    if (version >= kBlendFormat && m_opacity != kDefaultBlend) extra |= kExtraBlend;
    if (extensions) extra |= kExtraExtensions;
    RY_IO_TRY(RyIOWriteUInt16(extra, handle));
    // The pattern ids come after the extra word, because Load takes their number from it.
    for (uint32_t i = 0; i < m_pattern_count; i++)
        RY_IO_TRY(RyIOWriteUInt32(m_pattern_ids[i], handle));

    RY_IO_TRY(RyIOWriteInt16(int16_t(m_rect.x + RySaveOffset.x), handle));
    RY_IO_TRY(RyIOWriteInt16(int16_t(m_rect.y + RySaveOffset.y), handle));
    RY_IO_TRY(RyIOWriteUInt16(m_rect.width, handle));
    RY_IO_TRY(RyIOWriteUInt16(m_rect.height, handle));

    // The bit is set in each format when the object has custom properties, but this form of them
    // is written here only before 7000; Load makes the same test.
    if ((extra & kExtraCustomProperties) != 0 && !unicode)
        RY_IO_TRY(m_property_sets.SaveUnnamedCustomProperties(handle));
    if ((extra & kExtraBorderWidth) != 0) RY_IO_TRY(RyIOWriteUInt8(m_border_width, handle));
    if ((extra & kExtraShadowOffset) != 0) RY_IO_TRY(RyIOWriteInt8(m_shadow_offset, handle));
    if ((extra & kExtraTooltip) != 0)
    {
        // Three forms by version: native text before 5500, UTF-8 with a zero byte before 7000,
        // compact UTF-8 from then on.
        if (version < kUtf8TooltipFormat)
            RY_IO_TRY(RyIOWriteEncodedString(GetTooltip(), handle, false, 2));
        else if (version < kUnicodeFormat)
            RY_IO_TRY(RyIOWriteUTF8CString(GetTooltip(), handle, 2));
        else
            RY_IO_TRY(RyIOWriteStringRef(GetTooltip(), handle, true, 2));
    }
    if ((extra & kExtraAltId) != 0) RY_IO_TRY(RyIOWriteUInt16(m_alt_id, handle));
    if ((extra & kExtraInk) != 0) RY_IO_TRY(RyIOWriteUInt8(ink, handle));

    if (extensions)
    {
        // The block's length is known only once it is written, so a zero holds its place. With the
        // start at 100 and the end at 150, the value put back at 100 is 46, which leaves out the
        // length field itself.
        int64_t start = RyIOHandleTell(handle);
        if (start < 0) return kRyIOStatusError;
        RY_IO_TRY(RyIOWriteUInt32(0, handle));
        {
            RyObjectOutputStream *created = nullptr;
            if (!RyModeCreateObjectOutputStream(handle, created)) return kRyIOStatusError;
            std::unique_ptr<RyObjectOutputStream> stream(created);
            // Before 7000 the block opens with the script, written as an empty string if there is
            // none, since Load reads one there in either case.
            if (!unicode)
                RY_IO_TRY(stream->WriteString(script_elsewhere ? script : kRyEmptyString, false));
            RY_IO_TRY(SaveExtensions(*stream, part, version));
            // The stream must hand its bytes to the handle before the closing zero byte is written
            // and the end position is taken.
            RY_IO_TRY(stream->Flush());
        }
        if (!unicode) RY_IO_TRY(RyIOWriteUInt8(0, handle));
        int64_t end = RyIOHandleTell(handle);
        if (end < start + 4 || end - start - 4 > int64_t(UINT32_MAX)) return kRyIOStatusError;
        RY_IO_TRY(RyIOHandleSeekSet(handle, start));
        RY_IO_TRY(RyIOWriteUInt32(uint32_t(end - start - 4), handle));
        // Back to the end, or the blend and check bytes would overwrite the start of the block.
        RY_IO_TRY(RyIOHandleSeekSet(handle, end));
    }
    else if (script_elsewhere)
        RY_IO_TRY(RyIOWriteStringRef(script, handle, false, 4));

    // Formats before 2700 end here, with neither a blend byte nor a check byte.
    if (version < kBlendFormat) return kRyIOStatusNormal;
    if ((extra & kExtraBlend) != 0) RY_IO_TRY(RyIOWriteUInt8(m_opacity, handle));
    return RyIOWriteUInt8(CheckByte(part != 0 ? 0 : m_id, flags), handle);
}

// Writes the colours one after another without slot numbers. Load hands them out to the set bits
// of the mask from the lowest up, so the array must be in slot order.
RyIOStatus RyObject::SaveColorEntries(RyIOHandle *handle, bool unicode)
{
    RY_IO_TRY(RyIOWriteUInt16(m_color_pattern_mask, handle));
    RY_IO_TRY(RyIOWriteUInt16(m_color_count, handle));
    for (uint32_t i = 0; i < m_color_count; i++)
    {
        RY_IO_TRY(RyIOWriteColor(m_colors[i], handle));
        RY_IO_TRY(RyIOWriteStringRef(m_color_names[i], handle, unicode, 2));
    }
    return kRyIOStatusNormal;
}

// The low byte of the mask marks the slots with a colour, the high byte those with a pattern. A
// mask of 0x0105 means colours in slots 0 and 2, and a pattern in slot 0 that Load reads later.
RyIOStatus RyObject::LoadColorEntries(RyIOHandle *handle, bool unicode, uint16_t &r_mask)
{
    uint16_t mask = 0, colors = 0;
    RY_IO_TRY(RyIOReadUInt16(mask, handle));
    RY_IO_TRY(RyIOReadUInt16(colors, handle));
    // The count must be what the mask says, or the colours would land past the slots.
    if (colors != std::popcount(uint32_t(mask & 0xFF))) return kRyIOStatusError;
    r_mask = mask;
    for (uint32_t slot = 0; slot < kColorSlots; slot++)
    {
        if ((mask & (1u << slot)) == 0) continue;
        RyColor color = {};
        RyOwned<RyString> color_name;
        RY_IO_TRY(RyIOReadColor(color, handle));
        RY_IO_TRY(RyIOReadStringRef(color_name.out(), handle, unicode, 2));
        // An empty stored name means a colour without a name, so null is passed on.
        SetColor(slot, color, RyStringIsEmpty(color_name) ? nullptr : color_name.get());
    }
    return kRyIOStatusNormal;
}

// Formats before 2700 get the default in place of an ink of 25 or more. Ink 30 becomes 3 there,
// which also means that Save writes no ink byte; at 2700 it stays 30.
uint8_t RyObject::GetStoredInk(uint32_t version) const
{
    return version < kBlendFormat && m_ink >= 25 ? kDefaultInk : m_ink;
}

// Reads straight into the object, so an error leaves the fields read so far in place.
RyIOStatus RyObject::Load(RyIOHandle *handle, uint32_t version)
{
    bool unicode = version >= kUnicodeFormat;
    RyOwned<RyName> name;
    uint32_t id;
    RY_IO_TRY(RyIOReadUInt32(id, handle));
    SetId(id);
    RY_IO_TRY(RyIOReadNameRef(name.out(), handle, unicode, 2));
    SetName(name);
    RY_IO_TRY(RyIOReadUInt32(m_flags, handle));
    // Clears what an earlier record may have left, so that ResolveStoredFont does not apply an old
    // index.
    m_stored.font_bits_read = 0;
    m_stored.font_index = -1;
    // A font entry counts as giving all three attributes until a text attribute section says
    // otherwise. Without one, the object takes over its owner's Unicode mark, if it has an owner.
    if ((m_flags & kFlagFontEntry) != 0)
        m_stored.font_bits_read = kFontAll;
    else if (RyObject *owner = GetOwner())
        m_font_flags =
            uint8_t((m_font_flags & ~kFontIsUnicode) | (owner->m_font_flags & kFontIsUnicode));
    if ((m_flags & kFlagFontEntry) != 0)
    {
        // Formats before 1301 spell the font out in the record. It is applied at once, and the
        // index stays at -1 so that nothing is left to resolve.
        if (version < kLegacyFontFormat)
        {
            RyOwned<RyString> font;
            uint16_t size = 0, style = 0;
            RY_IO_TRY(RyIOReadStringRef(font.out(), handle, false, 2));
            RY_IO_TRY(RyIOReadUInt16(m_text_height, handle));
            RY_IO_TRY(RyIOReadUInt16(size, handle));
            RY_IO_TRY(RyIOReadUInt16(style, handle));
            RyOwned<RyName> font_name;
            if (!RyNameCreate(font, font_name.out())) return kRyIOStatusError;
            SetFontAttributes(kFontAll, font_name, size, style);
            m_stored.font_bits_read = 0;
        }
        else
        {
            uint16_t index = 0;
            RY_IO_TRY(RyIOReadUInt16(index, handle));
            RY_IO_TRY(RyIOReadUInt16(m_text_height, handle));
            m_stored.font_index = index;
        }
    }
    if ((m_flags & kFlagScript) != 0)
    {
        RyOwned<RyString> script;
        RY_IO_TRY(RyIOReadStringRef(script.out(), handle, unicode, 2));
        // The script bit must not stay set for an object that has no script.
        if (RyStringIsEmpty(script))
            m_flags &= ~uint32_t(kFlagScript);
        else
            SetScript(script);
    }

    uint16_t mask = 0, extra = 0;
    // Each colour and pattern is set as it is read, so that the mask and the counts always
    // agree with what the object holds, even when the record ends early.
    for (uint32_t slot = 0; slot < kColorSlots; slot++)
    {
        uint32_t index;
        // Emptied first, because a slot missing from the new mask would otherwise keep its earlier
        // colour or pattern.
        if (GetColorIndex(slot, index)) RemoveColor(slot, index);
        if (GetPatternIndex(slot, index)) RemovePattern(slot, index);
    }
    RY_IO_TRY(LoadColorEntries(handle, unicode, mask));
    RY_IO_TRY(RyIOReadUInt16(extra, handle));
    // The count in the extra word must equal the number of pattern bits in the mask, since the
    // loop below reads one id per bit.
    if ((extra & kExtraPatternCount) != std::popcount(uint32_t(mask >> 8))) return kRyIOStatusError;
    for (uint32_t slot = 0; slot < kColorSlots; slot++)
    {
        if ((mask & (0x100u << slot)) == 0) continue;
        uint32_t pattern = 0;
        RY_IO_TRY(RyIOReadUInt32(pattern, handle));
        SetPatternId(slot, pattern);
    }
    RyRectangle rect;
    RY_IO_TRY(RyIOReadInt16(rect.x, handle));
    RY_IO_TRY(RyIOReadInt16(rect.y, handle));
    RY_IO_TRY(RyIOReadUInt16(rect.width, handle));
    RY_IO_TRY(RyIOReadUInt16(rect.height, handle));
    m_rect = rect;
    // The rectangle was assigned directly, so the change has to be reported here.
    NoteGeometryChange();

    if ((extra & kExtraCustomProperties) != 0 && !unicode)
        RY_IO_TRY(m_property_sets.LoadUnnamedCustomProperties(handle));
    if ((extra & kExtraBorderWidth) != 0) RY_IO_TRY(RyIOReadUInt8(m_border_width, handle));
    if ((extra & kExtraShadowOffset) != 0) RY_IO_TRY(RyIOReadInt8(m_shadow_offset, handle));
    if ((extra & kExtraTooltip) != 0)
    {
        RyOwned<RyString> tooltip;
        if (version < kUtf8TooltipFormat)
            RY_IO_TRY(RyIOReadEncodedString(tooltip.out(), handle, false, 2));
        else if (version < kUnicodeFormat)
            RY_IO_TRY(RyIOReadUTF8CString(tooltip.out(), handle, 2));
        else
            RY_IO_TRY(RyIOReadStringRef(tooltip.out(), handle, true, 2));
        SetTooltip(tooltip);
    }
    if ((extra & kExtraAltId) != 0) RY_IO_TRY(RyIOReadUInt16(m_alt_id, handle));
    if ((extra & kExtraInk) != 0) RY_IO_TRY(RyIOReadUInt8(m_ink, handle));
    SetExtraFlag((extra & kExtraCantSelect) != 0, kRyObjectExtraCantSelect);
    SetExtraFlag((extra & kExtraHiddenFocusBorder) != 0, kRyObjectExtraHideFocusBorder);

    if ((extra & kExtraExtensions) != 0)
    {
        uint32_t length = 0;
        RY_IO_TRY(RyIOReadUInt32(length, handle));
        // Checked before the stream is made, so that a damaged length cannot reach past the end of
        // the data.
        if (!RyIOHandleHasBytes(handle, length)) return kRyIOStatusError;
        RyObjectInputStream *created = nullptr;
        if (!RyModeCreateObjectInputStream(handle, length, unicode, created))
            return kRyIOStatusError;
        std::unique_ptr<RyObjectInputStream> holder(created);
        RyObjectInputStream &stream = *holder;
        // Counts what remains for the extensions. Before 7000, a block of 20 bytes with a
        // 5-character script gives 20 - 1 for the final zero, then - 6 for the script and its
        // zero, so 13 go to LoadExtensions.
        uint32_t left = length;
        if (!unicode)
        {
            // The block ends with a zero byte, after the script; neither may take more than
            // the block holds.
            if (left < 1) return kRyIOStatusError;
            left -= 1;
            RyOwned<RyString> script;
            RY_IO_TRY(stream.ReadTranslatedCString(script.out()));
            uint64_t taken = uint64_t(RyStringGetLength(script)) + 1;
            if (taken > left) return kRyIOStatusError;
            left -= uint32_t(taken);
            if (!RyStringIsEmpty(script)) SetScript(script);
        }
        // An empty remainder has no tag to read.
        if (left != 0) RY_IO_TRY(LoadExtensions(stream, version, left));
        if (!unicode)
        {
            uint8_t final_byte = 1;
            RY_IO_TRY(stream.ReadUInt8(&final_byte));
            if (final_byte != 0) return kRyIOStatusError;
        }
        // The fields after the block are read from the handle itself, so the stream is drained
        // before reading goes on there.
        RY_IO_TRY(stream.Drain());
    }
    else if ((extra & kExtraLongScript) != 0)
    {
        RyOwned<RyString> script;
        RY_IO_TRY(RyIOReadStringRef(script.out(), handle, false, 4));
        if (!RyStringIsEmpty(script)) SetScript(script);
    }

    if (version >= kBlendFormat)
    {
        if ((extra & kExtraBlend) != 0) RY_IO_TRY(RyIOReadUInt8(m_opacity, handle));
        uint8_t check;
        RY_IO_TRY(RyIOReadUInt8(check, handle));
    }
    // A stack keeps its index pending until its font table has been read. For other types the
    // table must be in place by now.
    if (GetType() != kRyTypeStack) ResolveStoredFont();
    return kRyIOStatusNormal;
}

// Turns the stored index into font attributes. The index is reset at the end, so a second call
// changes nothing more.
void RyObject::ResolveStoredFont()
{
    m_flags &= ~uint32_t(kFlagFontEntry);
    if (m_stored.font_index < 0) return;
    RyNameRef name = nullptr;
    uint16_t style = 0, size = 0;
    bool unicode = false;
    RyLogicalFontTableGetEntry(uint32_t(m_stored.font_index), name, style, size, unicode);
    uint32_t bits = m_stored.font_bits_read & kFontAll;
    // Applies just the attributes the record claimed as its own; with no bits set, the name, size
    // and style from the table are ignored.
    if (bits != 0) SetFontAttributes(bits, name, size, style);
    if (unicode) m_font_flags |= kFontIsUnicode;
    m_stored.font_index = -1;
    m_stored.font_bits_read = 0;
}

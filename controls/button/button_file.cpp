// The button's record in a stack file: kind byte 8, the object record (with the hover icon and
// the icon gravity in its extension block), the icons, label, margins and menu as its flags
// say, the accelerator, the custom property sets and one hilite record per card. Records from
// the oldest formats lose their default or focus border, and menu buttons become opaque.
#include <new>

#include "controls/button/button.h"
#include "controls/field/card_data_ring.h"
#include "foundation/values/name.h"
#include "objects/io/handle.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"
#include "stack/window/engine_view.h"

namespace
{

enum : uint32_t
{
    // From this version on, texts and names go through one fixed string form. Below it,
    // HasUnicodeText picks the encoding of the texts.
    kUnicodeFormat = 7000,
    kTwoIconFormat = 2300,
    kOldestRectFormat = 2000,
    kGravitySection = 0x1,
    // Serves two purposes: the margin that counts as default, and the amount taken off each side
    // of an old default button's rectangle.
    kDefaultBorder = 4,
    // Modes above this are stored one lower, so 7 in memory is 6 in the file and becomes 7 again
    // on loading. Save and Load must both keep this shift.
    kLastPlainMenuMode = 5,
};

RyRectangle Shrink(const RyRectangle &rect, int32_t amount)
{
    // Signed 32-bit arithmetic lets the size go below zero and be clamped. A width of 6 shrunk by
    // 4 gives -2 and so 0, where unsigned 16-bit arithmetic would wrap to 65534.
    int32_t width = int32_t(rect.width) - 2 * amount;
    int32_t height = int32_t(rect.height) - 2 * amount;
    return {int16_t(rect.x + amount), int16_t(rect.y + amount), uint16_t(width > 0 ? width : 0),
            uint16_t(height > 0 ? height : 0)};
}

} // namespace

// ReadText must mirror this choice exactly. Below kUnicodeFormat the bytes carry the button's own
// encoding, so both sides need the same HasUnicodeText answer.
RyIOStatus RyButton::WriteText(RyStringRef text, RyIOHandle *handle, uint32_t version)
{
    if (version >= kUnicodeFormat) return RyIOWriteStringRef(text, handle, true, 2);
    return RyIOWriteEncodedString(text, handle, HasUnicodeText(), 2);
}

RyIOStatus RyButton::ReadText(RyOwned<RyString> &r_text, RyIOHandle *handle, uint32_t version)
{
    RyStringRef text = nullptr;
    RyIOStatus status = version >= kUnicodeFormat
                            ? RyIOReadStringRef(text, handle, true, 2)
                            : RyIOReadEncodedString(text, handle, HasUnicodeText(), 2);
    // Ownership is taken before the status is returned, so a string handed over by a failing read
    // is still released.
    r_text.reset(text);
    return status;
}

// The fields have no names or offsets in the file, so Load must read them in this same order and
// under the same conditions. The kind byte is the exception: Load starts after it.
RyIOStatus RyButton::Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                          uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindButton, handle));
    // The margins and icons flags are settled before the base record is saved, because Load
    // consults the flags straight after RyControl::Load to know which fields follow. One margin
    // off the default is enough: 4, 4, 4, 6 clears the flag and all four are written.
    const int16_t(&margins)[4] = GetMargins();
    for (int16_t margin : margins)
        if (margin != int16_t(kDefaultBorder)) SetFlag(false, kRyButtonFlagDefaultMargins);
    // Tying the flag to the pointer is also what allows m_icons to be dereferenced below after
    // testing only the flag.
    SetFlag(m_icons != nullptr, kRyButtonFlagIcons);
    // The hover icon and the gravity have no place among the plain fields, so either one being set
    // calls for the extension block.
    bool extensions = m_icon_gravity != 0 || (m_icons != nullptr && m_icons->hover != 0);
    RY_IO_TRY(RyControl::Save(handle, part, force_extensions || extensions, version));
    uint32_t flags = GetFlags();
    // The oldest formats hold the icon always and the hilite icon with the flag, so that
    // what is written there reads back.
    if (version <= kTwoIconFormat)
    {
        RY_IO_TRY(RyIOWriteUInt32(m_icons != nullptr ? m_icons->icon : 0, handle));
        if ((flags & kRyButtonFlagIcons) != 0) RY_IO_TRY(RyIOWriteUInt32(m_icons->hilite, handle));
    }
    else if ((flags & kRyButtonFlagIcons) != 0)
        for (uint32_t id :
             {m_icons->armed, m_icons->disabled, m_icons->hilite, m_icons->icon, m_icons->visited})
            RY_IO_TRY(RyIOWriteUInt32(id, handle));
    if ((flags & kRyButtonFlagLabel) != 0) RY_IO_TRY(WriteText(GetLabel(), handle, version));
    if ((flags & kRyButtonFlagLabelWidth) != 0) RY_IO_TRY(RyIOWriteUInt16(m_label_width, handle));
    if ((flags & kRyButtonFlagDefaultMargins) == 0)
        for (int16_t margin : margins)
            RY_IO_TRY(RyIOWriteInt16(margin, handle));
    RY_IO_TRY(RyIOWriteNameRef(GetMenuName(), handle, version >= kUnicodeFormat, 2));
    if ((flags & kRyButtonFlagText) != 0) RY_IO_TRY(WriteText(GetText(), handle, version));
    // Two four-bit values share the byte, family on top: family 3 with mouse button 1 gives 0x31.
    // Higher bits of either are dropped.
    RY_IO_TRY(RyIOWriteUInt8(uint8_t((m_family & 0xF) << 4 | (m_menu_mouse_button & 0xF)), handle));
    uint8_t mode = m_menu_mode > kLastPlainMenuMode ? uint8_t(m_menu_mode - 1) : m_menu_mode;
    RY_IO_TRY(RyIOWriteUInt8(mode, handle));
    // No flag announces the history. Load works out the same condition from the menu name, text
    // and mode, so those three must come before it in the record.
    bool has_menu = !RyNameIsEmpty(GetMenuName()) || !RyStringIsEmpty(GetText());
    if ((m_menu_mode == kRyMenuModeTabbed || m_menu_mode == kRyMenuModeOption) && has_menu)
        RY_IO_TRY(RyIOWriteUInt16(m_menu_history, handle));
    if ((flags & kRyButtonFlagMenuLines) != 0) RY_IO_TRY(RyIOWriteUInt16(m_menu_lines, handle));
    // This field has no flag either, so a missing accelerator is written as an empty string to
    // keep the later fields in place.
    RyStringRef accelerator =
        m_accelerator_text != nullptr ? m_accelerator_text.get() : kRyEmptyString;
    RY_IO_TRY(WriteText(accelerator, handle, version));
    RY_IO_TRY(RyIOWriteUInt16(m_accelerator_key, handle));
    RY_IO_TRY(RyIOWriteUInt8(m_accelerator_modifiers, handle));
    RY_IO_TRY(RyIOWriteUInt8(m_mnemonic, handle));
    RY_IO_TRY(GetCustomPropertySets().SaveCustomPropertySets(handle, version));
    // A copy of one card carries no hilite of its own when the hilite is shared.
    if (part != 0 && (flags & kRyButtonFlagSharedHilite) != 0) return kRyIOStatusNormal;
    // The card records form a ring, walked once from its head until the head comes round again. A
    // null head means there are none.
    if (RyCardData *record = m_card_data) do
        {
            RY_IO_TRY(record->SaveHilite(handle, part));
            record = record->GetNext();
        } while (record != m_card_data);
    return kRyIOStatusNormal;
}

RyIOStatus RyButton::SaveExtensions(RyObjectOutputStream &stream, uint32_t part, uint32_t version)
{
    RY_IO_TRY(stream.WriteUInt32(m_icons != nullptr ? m_icons->hover : 0));
    bool gravity = m_icon_gravity != 0;
    // The tag is written even without gravity, with kind 0 and length 0, since LoadExtensions
    // expects a tag whenever bytes remain after the hover icon.
    RY_IO_TRY(stream.WriteTag(gravity ? uint32_t(kGravitySection) : 0u, gravity ? 4 : 0));
    if (gravity)
    {
        // The five bits go out sign-extended.
        uint32_t value =
            (m_icon_gravity & 0x10) != 0 ? m_icon_gravity | 0xFFFFFFE0 : m_icon_gravity;
        RY_IO_TRY(stream.WriteUInt32(value));
    }
    return RyControl::SaveExtensions(stream, part, version);
}

RyIOStatus RyButton::LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                                    uint32_t byte_count)
{
    // Too short to hold the hover icon, so the whole count is left to the base class.
    if (byte_count < 4) return RyControl::LoadExtensions(stream, version, byte_count);
    uint32_t hover = 0;
    RY_IO_TRY(stream.ReadUInt32(hover));
    // Only a real hover icon makes an icon record: an empty one would add the five icon ids
    // to the record the next time it is written.
    if (hover != 0)
    {
        RyButtonIcons icons;
        icons.hover = hover;
        if (!SetIcons(&icons)) return kRyIOStatusError;
    }
    uint32_t remaining = byte_count - 4;
    if (remaining == 0) return kRyIOStatusNormal;
    uint32_t kind = 0, length = 0, header = 0;
    RY_IO_TRY(stream.ReadTag(kind, length, header));
    stream.BeginSection();
    if ((kind & kGravitySection) != 0)
    {
        uint32_t gravity = 0;
        RY_IO_TRY(stream.ReadUInt32(gravity));
        SetIconGravity(gravity);
    }
    RY_IO_TRY(stream.SkipSection(length));
    // The tag's own length is counted, not the bytes this method understood. The sum is 64-bit
    // because a length near the 32-bit limit plus the header would wrap and pass the check. With a
    // byte count of 16, a header of 4 and a length of 4, 12 remain, 8 are used and the base class
    // gets 4.
    uint64_t used = uint64_t(header) + length;
    if (used > remaining) return kRyIOStatusError;
    if (used == remaining) return kRyIOStatusNormal;
    return RyControl::LoadExtensions(stream, version, uint32_t(remaining - used));
}

RyIOStatus RyButton::Load(RyIOHandle *handle, uint32_t version)
{
    RY_IO_TRY(RyControl::Load(handle, version));
    // The label, the text and the accelerator text below follow the font's encoding.
    TakeUnicodeTextFromFont();
    if (version <= kTwoIconFormat)
    {
        RyButtonIcons icons;
        RY_IO_TRY(RyIOReadUInt32(icons.icon, handle));
        // In these formats the flag only says that a hilite icon follows. Afterwards it is set
        // anew to mean that the button has icons, so a file with just the plain icon gains it and
        // one with two zero ids loses it.
        if ((GetFlags() & kRyButtonFlagIcons) != 0) RY_IO_TRY(RyIOReadUInt32(icons.hilite, handle));
        bool any = icons.icon != 0 || icons.hilite != 0;
        if (any && !SetIcons(&icons)) return kRyIOStatusError;
        SetFlag(any, kRyButtonFlagIcons);
    }
    else if ((GetFlags() & kRyButtonFlagIcons) != 0)
    {
        RyButtonIcons icons;
        // LoadExtensions may already have stored a hover icon. The fresh record replaces the old
        // one, so the id must be carried over.
        if (m_icons != nullptr) icons.hover = m_icons->hover;
        for (uint32_t *id :
             {&icons.armed, &icons.disabled, &icons.hilite, &icons.icon, &icons.visited})
            RY_IO_TRY(RyIOReadUInt32(*id, handle));
        if (!SetIcons(&icons)) return kRyIOStatusError;
    }
    if ((GetFlags() & kRyButtonFlagLabel) != 0) RY_IO_TRY(ReadText(m_label, handle, version));
    if ((GetFlags() & kRyButtonFlagLabelWidth) != 0)
        RY_IO_TRY(RyIOReadUInt16(m_label_width, handle));
    if ((GetFlags() & kRyButtonFlagDefaultMargins) == 0)
    {
        // A file may spell out four default margins. The flag is then restored, so the next save
        // leaves them out.
        bool all_default = true;
        for (uint32_t i = 0; i < 4; i++)
        {
            int16_t margin;
            RY_IO_TRY(RyIOReadInt16(margin, handle));
            RyControl::SetMargin(i, margin);
            all_default = all_default && margin == int16_t(kDefaultBorder);
        }
        if (all_default) SetFlag(true, kRyButtonFlagDefaultMargins);
    }
    RyNameRef menu_name = nullptr;
    RyIOStatus status = RyIOReadNameRef(menu_name, handle, version >= kUnicodeFormat, 2);
    // As in ReadText, the name is owned before the status is tested, so an early return can't lose
    // it.
    m_menu_name.reset(menu_name);
    RY_IO_TRY(status);
    if ((GetFlags() & kRyButtonFlagText) != 0) RY_IO_TRY(ReadText(m_text, handle, version));
    uint8_t byte;
    RY_IO_TRY(RyIOReadUInt8(byte, handle));
    m_family = byte >> 4;
    m_menu_mouse_button = byte & 0xF;
    RY_IO_TRY(RyIOReadUInt8(byte, handle));
    m_menu_mode = byte > kLastPlainMenuMode ? uint8_t(byte + 1) : byte;
    bool has_menu = !RyNameIsEmpty(GetMenuName()) || !RyStringIsEmpty(GetText());
    if ((m_menu_mode == kRyMenuModeTabbed || m_menu_mode == kRyMenuModeOption) && has_menu)
        RY_IO_TRY(RyIOReadUInt16(m_menu_history, handle));
    if ((GetFlags() & kRyButtonFlagMenuLines) != 0) RY_IO_TRY(RyIOReadUInt16(m_menu_lines, handle));
    RY_IO_TRY(ReadText(m_accelerator_text, handle, version));
    RY_IO_TRY(RyIOReadUInt16(m_accelerator_key, handle));
    RY_IO_TRY(RyIOReadUInt8(m_accelerator_modifiers, handle));
    RY_IO_TRY(RyIOReadUInt8(m_mnemonic, handle));
    // Keys in the byte range are characters of the file's character set. Only a file of Mac
    // characters needs them mapped: mapping native keys as well would change every key above
    // 127 on each load.
    if (m_accelerator_key < 256 && RyIOGetMacCharacters())
        m_accelerator_key = RyIOMacToNativeByte(uint8_t(m_accelerator_key));
    if (version <= kOldestRectFormat)
    {
        uint32_t flags = GetFlags();
        // At most one border comes off, the default border taking precedence. A 100 by 30 default
        // button becomes 92 by 22, moved by 4 each way. This must run before the changes below,
        // which can turn on the traversal flag tested here.
        if ((flags & kRyButtonFlagDefault) != 0)
            SetRect(Shrink(GetRect(), kDefaultBorder));
        else if ((flags & kRyObjectFlagTraversalOn) != 0 && (flags & kRyButtonFlagAutoArm) == 0)
            SetRect(Shrink(GetRect(), RyFocusBorderWidth));
        if (!RyNameIsEmpty(GetMenuName()))
        {
            SetFlag(true, kRyObjectFlagOpaque);
            if (m_menu_mode != kRyMenuModeCascade) SetFlag(false, kRyButtonFlagAutoArm);
        }
        // The flags are fetched again because auto-arm may just have been cleared for a menu
        // button.
        if ((GetFlags() & kRyButtonFlagAutoArm) != 0)
            SetFlag(true, kRyObjectFlagTraversalOn | kRyObjectFlagOpaque);
    }
    RY_IO_TRY(GetCustomPropertySets().LoadCustomPropertySets(handle, version));
    // The hilite records have no count. The first byte that is not their tag ends the list and is
    // put back, since it belongs to whatever follows the button.
    for (;;)
    {
        RY_IO_TRY(RyIOReadUInt8(byte, handle));
        if (byte != RyCardData::kHiliteTag) return RyIOHandlePutBack(char(byte), handle);
        auto *record = new (std::nothrow) RyCardData;
        if (record == nullptr) return kRyIOStatusError;
        status = record->LoadHilite(handle);
        if (status != kRyIOStatusNormal)
        {
            // The record joins the ring only after a full read, so until then it has no other
            // owner and must be deleted here.
            delete record;
            return status;
        }
        RyCardDataAppend(m_card_data, record);
    }
}

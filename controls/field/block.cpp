/*
 * Turns a run into its stack-file record and back, compares two runs by the record they would
 * write, and copies a run. StoredFlags translates the flags in memory to those of the file; Save
 * and SameRecord both start from it, so that runs judged alike also write alike. SaveAttributes
 * then writes a field for each flag that calls for one, and Load reads them in that same order, so
 * a change to one needs the matching change in the other. The version decides which fields exist
 * and how wide the range is.
 */
#include "controls/field/block.h"

#include <algorithm>
#include <memory>
#include <new>

#include "controls/field/sized_record.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"

namespace
{

// The formats are thresholds: a version at or above one uses the newer form. Below
// kOldColorNameFormat a background colour is followed by a name whatever the flags say.
enum : uint32_t
{
    kUnicodeFormat = 7000,
    kFontReferenceFormat = 1301,
    kOldColorNameFormat = 2000,
    kLongRunFormat = 8100,
    kMetadataFormat = 5500,
    kRunTag = 13,
    kRunWithMetadataTag = 27,
};

// Moves the handle past a string the run does not keep. The buffer is freed before the status is
// returned, so a failed read takes the same way out.
RyIOStatus SkipCountedString(RyIOHandle *handle)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    RyIOStatus status = RyIOReadCountedBytes(bytes, length, handle, 2, true, false);
    RyMemoryDeallocate(bytes);
    return status;
}

// Interned, so that equal texts of different runs are one value and runs compare them by
// identity.
RyIOStatus ReadString(RyOwned<RyString> &r_string, RyIOHandle *handle, uint32_t version)
{
    RyStringRef read = nullptr;
    RY_IO_TRY(RyIOReadStringRef(read, handle, version >= kUnicodeFormat, 2));
    RyValueRef unique = nullptr;
    if (!RyValueInterAndRelease(RyValueOf(read), unique)) return kRyIOStatusError;
    r_string.reset(RyValueAs<RyString>(unique));
    return kRyIOStatusNormal;
}

// The flag has already promised the reader a string, so a null one is written as empty; leaving it
// out would shift the fields after it.
RyIOStatus WriteString(RyStringRef string, RyIOHandle *handle, uint32_t version)
{
    return RyIOWriteStringRef(string != nullptr ? string : kRyEmptyString, handle,
                              version >= kUnicodeFormat, 2);
}

// Interned strings are settled by the pointer test; two others may still hold equal text and are
// compared exactly. Null equals only null, not the empty string.
bool SameString(RyStringRef a, RyStringRef b)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return RyStringIsEqualTo(a, b, kRyStringOptionExact);
}

bool SameColor(const RyColor &a, const RyColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

} // namespace

// Attributes are gathered in a record apart, and m_attributes and m_flags are assigned last, so a
// read that fails on the way leaves both as they were.
RyIOStatus RyBlock::Load(RyIOHandle *handle, uint32_t version, bool extended)
{
    auto read = std::make_unique<RyBlockAttributes>();
    RyBlockAttributes &a = *read;
    int64_t end = -1;
    if (extended)
    {
        uint32_t size = 0;
        RY_IO_TRY(RyIOReadCompactLength(size, handle));
        // A length past the data is a damaged record, not a place to seek to.
        if (!RyIOHandleHasBytes(handle, size)) return kRyIOStatusError;
        // The size counts from just past itself. For a tag-13 record end stays -1, which turns off
        // the check and the seek further down.
        end = RyIOHandleTell(handle) + size;
    }
    uint32_t flags = 0;
    RY_IO_TRY(RyIOReadUInt32(flags, handle));
    // A tag-13 record has no metadata string. With the bit left on, the read below would take the
    // bytes of the range for one.
    if (!extended) flags &= ~uint32_t(kRyBlockMetadata);
    flags &= ~uint32_t(kRyBlockFlagged);
    if ((flags & kRyBlockFontReference) != 0)
    {
        RyNameRef name = kRyEmptyName;
        uint16_t style = 0, size = 0;
        // Declared outside the branch that fills it, so that the borrowed name stays valid until
        // it is retained below.
        RyOwned<RyName> old_name;
        if (version >= kFontReferenceFormat)
        {
            uint16_t index = 0;
            RY_IO_TRY(RyIOReadUInt16(index, handle));
            bool unicode = false;
            RyLogicalFontTableGetEntry(index, name, style, size, unicode);
        }
        else
        {
            RY_IO_TRY(RyIOReadNameRef(old_name.out(), handle, false, 2));
            name = old_name.get();
            // The older form stores the size before the style.
            RY_IO_TRY(RyIOReadUInt16(size, handle));
            RY_IO_TRY(RyIOReadUInt16(style, handle));
        }
        // In the file a set bit says the field's value applies instead.
        if ((flags & kRyBlockFontName) == 0) a.font_name.reset(RyValueRetain(name));
        if ((flags & kRyBlockFontSize) == 0) a.font_size = size;
        if ((flags & kRyBlockFontStyle) == 0) a.font_style = style;
    }
    if ((flags & kRyBlockForeground) != 0)
    {
        RY_IO_TRY(RyIOReadColor(a.foreground, handle));
        if ((flags & kRyBlockForegroundName) != 0) RY_IO_TRY(SkipCountedString(handle));
    }
    // The name was skipped, not kept, so its bit goes too.
    flags &= ~uint32_t(kRyBlockForegroundName);
    if ((flags & kRyBlockBackground) != 0)
    {
        RY_IO_TRY(RyIOReadColor(a.background, handle));
        if (version < kOldColorNameFormat || (flags & kRyBlockBackgroundName) != 0)
            RY_IO_TRY(SkipCountedString(handle));
    }
    flags &= ~uint32_t(kRyBlockBackgroundName);
    if ((flags & kRyBlockShift) != 0)
    {
        int16_t shift = 0;
        RY_IO_TRY(RyIOReadInt16(shift, handle));
        a.shift = shift;
    }
    if ((flags & kRyBlockLink) != 0) RY_IO_TRY(ReadString(a.link, handle, version));
    if ((flags & kRyBlockImageSource) != 0) RY_IO_TRY(ReadString(a.image_source, handle, version));
    if ((flags & kRyBlockMetadata) != 0) RY_IO_TRY(ReadString(a.metadata, handle, version));
    // Fields this reader does not know end where the record said.
    if (end >= 0)
    {
        // Having read past the stated end means the size and the flags disagree. Otherwise the
        // seek skips what is left: with a size of 40 and 28 bytes read, it moves 12 on, to where
        // the range begins.
        if (RyIOHandleTell(handle) > end) return kRyIOStatusError;
        RY_IO_TRY(RyIOHandleSeekSet(handle, end));
    }
    if (version >= kLongRunFormat)
    {
        RY_IO_TRY(RyIOReadUInt32(m_start, handle));
        RY_IO_TRY(RyIOReadUInt32(m_length, handle));
    }
    else
    {
        uint16_t start = 0, length = 0;
        RY_IO_TRY(RyIOReadUInt16(start, handle));
        RY_IO_TRY(RyIOReadUInt16(length, handle));
        m_start = start;
        m_length = length;
    }
    // The three font bits change from "the field's applies" to "the run's own". File flags
    // 0x5000008 leave name and style to the field; dropping 0x8 and inverting gives 0x2000000, an
    // own size only. Without a font reference no font was read, so no bit may claim one.
    if ((flags & kRyBlockFontReference) != 0)
        flags = (flags & ~uint32_t(kRyBlockFontReference)) ^ kRyBlockOwnFont;
    else
        flags &= ~uint32_t(kRyBlockOwnFont);
    if ((flags & kRyBlockFontName) == 0) a.font_name.reset();
    m_flags = flags;
    // A run without attribute flags keeps no record; the one read is then freed on return.
    m_attributes.reset((flags & kRyBlockAttributeFlags) != 0 ? read.release() : nullptr);
    return kRyIOStatusNormal;
}

// The field is asked only when the run lacks at least one of the three. A run setting just size
// 18, in a field of size 12, yields the field's name and style with 18. Without a field, what the
// run does not set is the empty name or 0.
void RyBlock::GetEffectiveFont(RyObject *field, RyNameRef &r_name, uint16_t &r_style,
                               uint16_t &r_size) const
{
    RyNameRef name = kRyEmptyName;
    uint16_t size = 0, style = 0;
    if (field != nullptr && (m_flags & kRyBlockOwnFont) != kRyBlockOwnFont)
        (void)field->GetEffectiveFontAttrs(name, size, style);
    r_name = (m_flags & kRyBlockFontName) != 0 ? Own().font_name.get() : name;
    r_style = (m_flags & kRyBlockFontStyle) != 0 ? Own().font_style : style;
    r_size = (m_flags & kRyBlockFontSize) != 0 ? Own().font_size : size;
}

// Takes the flags in their file form, from StoredFlags, not m_flags: the font bits are inverted
// there, and metadata is already dropped where the version has no place for it.
RyIOStatus RyBlock::SaveAttributes(RyIOHandle *handle, uint32_t version, uint32_t flags,
                                   RyObject *field) const
{
    RY_IO_TRY(RyIOWriteUInt32(flags, handle));
    if ((flags & kRyBlockFontReference) != 0)
    {
        RyNameRef name = kRyEmptyName;
        uint16_t style = 0, size = 0;
        GetEffectiveFont(field, name, style, size);
        int32_t index = RyLogicalFontTableIndexOf(name, style, size, true);
        // A font the table does not hold names its last entry, as the reader expects.
        if (index < 0)
        {
            uint32_t count = RyLogicalFontTableGetCount();
            index = count != 0 ? int32_t(count - 1) : 0;
        }
        RY_IO_TRY(RyIOWriteUInt16(uint16_t(index), handle));
    }
    const RyBlockAttributes &a = Own();
    if ((flags & kRyBlockForeground) != 0) RY_IO_TRY(RyIOWriteColor(a.foreground, handle));
    if ((flags & kRyBlockBackground) != 0) RY_IO_TRY(RyIOWriteColor(a.background, handle));
    // The record holds 16 bits of the shift.
    if ((flags & kRyBlockShift) != 0)
        RY_IO_TRY(RyIOWriteInt16(int16_t(std::clamp(a.shift, -32768, 32767)), handle));
    if ((flags & kRyBlockLink) != 0) RY_IO_TRY(WriteString(a.link.get(), handle, version));
    if ((flags & kRyBlockImageSource) != 0)
        RY_IO_TRY(WriteString(a.image_source.get(), handle, version));
    if ((flags & kRyBlockMetadata) != 0) RY_IO_TRY(WriteString(a.metadata.get(), handle, version));
    return kRyIOStatusNormal;
}

// A bit left on here promises a field in the record, so metadata stays only where Save picks tag
// 27.
uint32_t RyBlock::StoredFlags(uint32_t version, bool unicode) const
{
    bool extended = version >= kMetadataFormat && (m_flags & kRyBlockMetadata) != 0;
    uint32_t flags =
        m_flags & ~uint32_t(kRyBlockFlagged | kRyBlockVisited | kRyBlockForegroundName |
                            kRyBlockBackgroundName | kRyBlockFontReference);
    if (!extended) flags &= ~uint32_t(kRyBlockMetadata);
    if (version >= kUnicodeFormat || unicode)
        flags |= kRyBlockUnicode;
    else
        flags &= ~uint32_t(kRyBlockUnicode);
    // Unicode text names a font even when the run sets none. A plain run of 0x20000000 becomes
    // 0x27000008: a reference, with all three values marked as the field's. With an own size it
    // becomes 0x25000008.
    if ((flags & (kRyBlockOwnFont | kRyBlockUnicode)) != 0)
        flags = (flags | kRyBlockFontReference) ^ kRyBlockOwnFont;
    return flags;
}

// Only fields the version would write are compared. Below version 5500, runs that differ in
// nothing but their metadata therefore count as the same.
bool RyBlock::SameRecord(const RyBlock &other, uint32_t version, bool unicode,
                         RyObject *field) const
{
    uint32_t flags = StoredFlags(version, unicode);
    if (flags != other.StoredFlags(version, unicode)) return false;
    if ((flags & kRyBlockFontReference) != 0)
    {
        // The record names the font the run shows, through the font table.
        RyNameRef name = kRyEmptyName, other_name = kRyEmptyName;
        uint16_t style = 0, size = 0, other_style = 0, other_size = 0;
        GetEffectiveFont(field, name, style, size);
        other.GetEffectiveFont(field, other_name, other_style, other_size);
        if (name != other_name || style != other_style || size != other_size) return false;
    }
    const RyBlockAttributes &a = Own(), &b = other.Own();
    if ((flags & kRyBlockForeground) != 0 && !SameColor(a.foreground, b.foreground)) return false;
    if ((flags & kRyBlockBackground) != 0 && !SameColor(a.background, b.background)) return false;
    if ((flags & kRyBlockShift) != 0 && a.shift != b.shift) return false;
    if ((flags & kRyBlockLink) != 0 && !SameString(a.link.get(), b.link.get())) return false;
    if ((flags & kRyBlockImageSource) != 0 &&
        !SameString(a.image_source.get(), b.image_source.get()))
        return false;
    return (flags & kRyBlockMetadata) == 0 || SameString(a.metadata.get(), b.metadata.get());
}

RyIOStatus RyBlock::Save(RyIOHandle *handle, uint32_t version, bool unicode, RyObject *field) const
{
    bool extended = version >= kMetadataFormat && (m_flags & kRyBlockMetadata) != 0;
    uint32_t flags = StoredFlags(version, unicode);
    bool units = version >= kUnicodeFormat || unicode;
    // Unicode ranges are stored in bytes, two per unit: a run at 10 of length 5 is written as 20
    // and 10. The 64-bit product keeps a large start from wrapping before the limit is checked.
    uint64_t start = uint64_t(m_start) * (units ? 2 : 1);
    uint64_t length = uint64_t(m_length) * (units ? 2 : 1);
    // Older records hold the range in 16 bits; a larger one needs a later format.
    uint64_t limit = version >= kLongRunFormat ? 0xFFFFFFFF : 0xFFFF;
    // Checked before the tag is written, so a range that does not fit leaves nothing of the record
    // behind. In 16 bits, 32,767 doubled units fit as 65,534 and 32,768 do not.
    if (start > limit || length > limit) return kRyIOStatusError;
    RY_IO_TRY(RyIOWriteUInt8(extended ? kRunWithMetadataTag : kRunTag, handle));
    // The size covers the attributes alone. The range follows outside it, where Load looks after
    // seeking to the end.
    if (extended)
        RY_IO_TRY(RyWriteSizedRecord(handle, [&](RyIOHandle *body)
                                     { return SaveAttributes(body, version, flags, field); }));
    else
        RY_IO_TRY(SaveAttributes(handle, version, flags, field));
    if (version >= kLongRunFormat)
    {
        RY_IO_TRY(RyIOWriteUInt32(uint32_t(start), handle));
        return RyIOWriteUInt32(uint32_t(length), handle);
    }
    RY_IO_TRY(RyIOWriteUInt16(uint16_t(start), handle));
    return RyIOWriteUInt16(uint16_t(length), handle);
}

// Only the range raises the version, taken as doubled whatever the text is: a length of 32,768
// units needs 8100. Metadata does not raise it, and is left out of records below 5500.
uint32_t RyBlock::MinimumStackFileVersion() const
{
    bool long_run = uint64_t(m_start) * 2 > 0xFFFF || uint64_t(m_length) * 2 > 0xFFFF;
    return long_run ? uint32_t(kLongRunFormat) : uint32_t(kRyObjectFileVersionLowest);
}

// Strings and the font name are shared by retaining them. The open count, font, image, width and
// place in the line keep their initial values, so the copy must be opened before it has a font.
RyBlock *RyBlock::Copy() const
{
    std::unique_ptr<RyBlock> copy(new (std::nothrow) RyBlock);
    if (copy == nullptr) return nullptr;
    if (m_attributes != nullptr)
    {
        const RyBlockAttributes &a = *m_attributes;
        copy->m_attributes.reset(new (std::nothrow) RyBlockAttributes);
        // Gives up the whole copy, since flags without their record would claim values that are
        // not there.
        if (copy->m_attributes == nullptr) return nullptr;
        RyBlockAttributes &b = *copy->m_attributes;
        b.foreground = a.foreground;
        b.background = a.background;
        b.link.reset(RyValueRetain(a.link.get()));
        b.image_source.reset(RyValueRetain(a.image_source.get()));
        b.metadata.reset(RyValueRetain(a.metadata.get()));
        b.font_name.reset(RyValueRetain(a.font_name.get()));
        b.font_size = a.font_size;
        b.font_style = a.font_style;
        b.shift = a.shift;
    }
    copy->m_paragraph = m_paragraph;
    copy->m_flags = m_flags;
    copy->m_start = m_start;
    copy->m_length = m_length;
    copy->m_level = m_level;
    return copy.release();
}

// Lets callers read attributes without a null test: a run without a record reads as zeros and
// nulls from one shared constant. The reference holds only until m_attributes is replaced.
const RyBlockAttributes &RyBlock::Own() const
{
    static const RyBlockAttributes kNone;
    return m_attributes != nullptr ? *m_attributes : kNone;
}

/*
 * Copies paragraph attributes and moves them to and from a length-prefixed record. The flags word
 * drives both directions: a field is written or read when its bit is set, in one fixed order, so
 * Save and Load must change together. The word travels in pieces: its low 16 bits first, bits 20
 * to 29 in a packed word shared with three switches, and bits 16 to 19 in an extended word near
 * the end. Load treats the length as a boundary, which lets it accept shorter records and skip a
 * longer one's tail.
 */
#include "controls/field/paragraph_attributes.h"

#include <algorithm>
#include <new>

#include "controls/field/sized_record.h"
#include "objects/io/primitives.h"

namespace
{

enum : uint32_t
{
    // The version affects the metadata string and nothing else; the order of the fields is the
    // same on both sides of it.
    kUnicodeFormat = 7000,
    // The presence bits that bring the packed word.
    kPackedBits = 0x5803,
    // First indent (0x4) and list indent (0x400) together. Both live in first_indent, so either
    // bit, or both at once, brings a single 16-bit value.
    kSharedIndentBits = 0x404,
    kRecordFlagBits = 0xFFFF,
    kExtendedShift = 16,
    kExtendedBits = 0xF,
    // The packed word's low ten bits are flags bits 20 to 29, so the switches start at bit 10. A
    // packed word of 0x0401 gives flag 0x100000 and the vGrid switch.
    kPackedSwitchShift = 10,
};

// Packed word bits 10, 11 and 12 hold vGrid, hGrid and dontWrap, the switches' bits 0 to 2.
constexpr uint16_t kPackedSwitches = 0x7;

// A null source gives null and is no failure, whereas a failed allocation clears x_ok. The flag is
// never set back to true, so several calls can share it and be checked once. An empty array still
// gets one element, which keeps it distinct from an absent one.
template <typename T> std::unique_ptr<T[]> CopyArray(const T *from, uint16_t count, bool &x_ok)
{
    if (from == nullptr) return nullptr;
    std::unique_ptr<T[]> copy(new (std::nothrow) T[count == 0 ? 1 : count]);
    if (copy == nullptr)
    {
        x_ok = false;
        return nullptr;
    }
    std::copy_n(from, count, copy.get());
    return copy;
}

} // namespace

std::unique_ptr<RyParagraphAttributes> RyParagraphAttributes::Copy() const
{
    std::unique_ptr<RyParagraphAttributes> copy(new (std::nothrow) RyParagraphAttributes);
    if (copy == nullptr) return nullptr;
    copy->flags = flags;
    copy->switches = switches;
    copy->border_width = border_width;
    copy->padding = padding;
    copy->first_indent = first_indent;
    copy->left_indent = left_indent;
    copy->right_indent = right_indent;
    copy->space_above = space_above;
    copy->space_below = space_below;
    copy->list_index = list_index;
    copy->background_color = background_color;
    copy->border_color = border_color;
    copy->metadata.reset(RyValueRetain(metadata.get()));
    bool ok = true;
    copy->tab_stop_count = tab_stop_count;
    copy->tab_stops = CopyArray(tab_stops.get(), tab_stop_count, ok);
    copy->tab_alignment_count = tab_alignment_count;
    copy->tab_alignments = CopyArray(tab_alignments.get(), tab_alignment_count, ok);
    // Returning a conditional expression does not move by itself, and a unique_ptr cannot be
    // copied, hence the explicit move. On failure the partly filled copy is freed here.
    return ok ? std::move(copy) : nullptr;
}

// The callback writes the record's body. The indents, spacing and other values go out just when
// their flag is set, so a value changed without its flag is not saved.
RyIOStatus RyParagraphAttributes::Save(RyIOHandle *handle, uint32_t version) const
{
    return RyWriteSizedRecord(
        handle,
        [&](RyIOHandle *out) -> RyIOStatus
        {
            RY_IO_TRY(RyIOWriteUInt16(uint16_t(flags & kRecordFlagBits), out));
            if ((flags & kPackedBits) != 0)
            {
                uint16_t packed =
                    uint16_t((flags & kRyParagraphPackedMask) >> kRyParagraphPackedShift);
                packed |= uint16_t((switches & kPackedSwitches) << kPackedSwitchShift);
                RY_IO_TRY(RyIOWriteUInt16(packed, out));
            }
            if ((flags & kRyParagraphBorderWidth) != 0)
                RY_IO_TRY(RyIOWriteUInt8(border_width, out));
            if ((flags & kSharedIndentBits) != 0) RY_IO_TRY(RyIOWriteInt16(first_indent, out));
            if ((flags & kRyParagraphLeftIndent) != 0) RY_IO_TRY(RyIOWriteInt16(left_indent, out));
            if ((flags & kRyParagraphRightIndent) != 0)
                RY_IO_TRY(RyIOWriteInt16(right_indent, out));
            if ((flags & kRyParagraphSpaceAbove) != 0) RY_IO_TRY(RyIOWriteUInt16(space_above, out));
            if ((flags & kRyParagraphSpaceBelow) != 0) RY_IO_TRY(RyIOWriteUInt16(space_below, out));
            if ((flags & kRyParagraphTabStops) != 0)
            {
                // An announced field must be present even when its array is missing; a count of
                // zero keeps the reader in step.
                uint16_t count = tab_stops != nullptr ? tab_stop_count : 0;
                RY_IO_TRY(RyIOWriteUInt16(count, out));
                for (uint16_t i = 0; i < count; i++)
                    RY_IO_TRY(RyIOWriteUInt16(tab_stops[i], out));
            }
            if ((flags & kRyParagraphBackgroundColor) != 0)
                RY_IO_TRY(RyIOWriteUInt32(background_color, out));
            if ((flags & kRyParagraphBorderColor) != 0)
                RY_IO_TRY(RyIOWriteUInt32(border_color, out));
            if ((flags & kRyParagraphPadding) != 0) RY_IO_TRY(RyIOWriteUInt8(padding, out));
            uint16_t extended = uint16_t((flags >> kExtendedShift) & kExtendedBits);
            // Without extended flags the record ends here, and Load finds fewer than two bytes
            // left.
            if (extended == 0) return kRyIOStatusNormal;
            RY_IO_TRY(RyIOWriteUInt16(extended, out));
            if ((flags & kRyParagraphMetadata) != 0)
                RY_IO_TRY(RyIOWriteStringRef(metadata != nullptr ? metadata.get() : kRyEmptyString,
                                             out, version >= kUnicodeFormat, 2));
            if ((flags & kRyParagraphListIndex) != 0)
                RY_IO_TRY(RyIOWriteUInt16(uint16_t(list_index), out));
            if ((flags & kRyParagraphTabAlign) != 0)
            {
                uint16_t count = tab_alignments != nullptr ? tab_alignment_count : 0;
                RY_IO_TRY(RyIOWriteUInt16(count, out));
                for (uint16_t i = 0; i < count; i++)
                    RY_IO_TRY(RyIOWriteUInt8(uint8_t(tab_alignments[i]), out));
            }
            return kRyIOStatusNormal;
        });
}

// Fields that the flags do not announce are left as they were, which is why the attributes must
// start empty. After an error they hold whatever had been read so far.
RyIOStatus RyParagraphAttributes::Load(RyIOHandle *handle, uint32_t version)
{
    uint32_t length = 0;
    RY_IO_TRY(RyIOReadCompactLength(length, handle));
    // Two bytes are the least a record can have, since the flags word is always written.
    if (length < 2 || !RyIOHandleHasBytes(handle, length)) return kRyIOStatusError;
    // The length counts from just behind itself, so this must be taken before the flags word is
    // read.
    int64_t end = RyIOHandleTell(handle) + length;
    uint16_t word = 0;
    RY_IO_TRY(RyIOReadUInt16(word, handle));
    flags = word;
    if ((flags & kPackedBits) != 0)
    {
        uint16_t packed = 0;
        RY_IO_TRY(RyIOReadUInt16(packed, handle));
        // The mask drops the switches, which the shift would otherwise carry into bits 30 and 31.
        flags |= (uint32_t(packed) << kRyParagraphPackedShift) & kRyParagraphPackedMask;
        switches = uint8_t((packed >> kPackedSwitchShift) & kPackedSwitches);
    }
    if ((flags & kRyParagraphBorderWidth) != 0) RY_IO_TRY(RyIOReadUInt8(border_width, handle));
    if ((flags & kSharedIndentBits) != 0) RY_IO_TRY(RyIOReadInt16(first_indent, handle));
    if ((flags & kRyParagraphLeftIndent) != 0) RY_IO_TRY(RyIOReadInt16(left_indent, handle));
    if ((flags & kRyParagraphRightIndent) != 0) RY_IO_TRY(RyIOReadInt16(right_indent, handle));
    if ((flags & kRyParagraphSpaceAbove) != 0) RY_IO_TRY(RyIOReadUInt16(space_above, handle));
    if ((flags & kRyParagraphSpaceBelow) != 0) RY_IO_TRY(RyIOReadUInt16(space_below, handle));
    if ((flags & kRyParagraphTabStops) != 0)
    {
        RY_IO_TRY(RyIOReadUInt16(tab_stop_count, handle));
        // Checked before allocating, so a damaged count is refused early: 300 stops need 600
        // bytes. This tests the handle's data; the record's own end is checked last.
        if (!RyIOHandleHasBytes(handle, uint64_t(tab_stop_count) * 2)) return kRyIOStatusError;
        tab_stops.reset(new (std::nothrow) uint16_t[tab_stop_count == 0 ? 1 : tab_stop_count]);
        if (tab_stops == nullptr) return kRyIOStatusError;
        for (uint16_t i = 0; i < tab_stop_count; i++)
            RY_IO_TRY(RyIOReadUInt16(tab_stops[i], handle));
    }
    if ((flags & kRyParagraphBackgroundColor) != 0)
        RY_IO_TRY(RyIOReadUInt32(background_color, handle));
    if ((flags & kRyParagraphBorderColor) != 0) RY_IO_TRY(RyIOReadUInt32(border_color, handle));
    if ((flags & kRyParagraphPadding) != 0) RY_IO_TRY(RyIOReadUInt8(padding, handle));
    // An older writer stopped here; a later one adds the extended flags and their fields.
    if (end - RyIOHandleTell(handle) >= 2)
    {
        uint16_t extended = 0;
        RY_IO_TRY(RyIOReadUInt16(extended, handle));
        // Bits above the four known ones are dropped. Their fields would follow the known ones and
        // are passed over by the final seek.
        flags |= uint32_t(extended & kExtendedBits) << kExtendedShift;
        // The hidden flag has no field of its own; the bit itself is the value, mirrored into the
        // switches.
        if ((flags & kRyParagraphHidden) != 0) switches |= kRyParagraphSwitchHidden;
        if ((flags & kRyParagraphMetadata) != 0)
            RY_IO_TRY(RyIOReadStringRef(metadata.out(), handle, version >= kUnicodeFormat, 2));
        if ((flags & kRyParagraphListIndex) != 0)
        {
            uint16_t index = 0;
            RY_IO_TRY(RyIOReadUInt16(index, handle));
            list_index = index;
        }
        if ((flags & kRyParagraphTabAlign) != 0)
        {
            RY_IO_TRY(RyIOReadUInt16(tab_alignment_count, handle));
            if (!RyIOHandleHasBytes(handle, tab_alignment_count)) return kRyIOStatusError;
            tab_alignments.reset(new (std::nothrow)
                                     uint32_t[tab_alignment_count == 0 ? 1 : tab_alignment_count]);
            if (tab_alignments == nullptr) return kRyIOStatusError;
            for (uint16_t i = 0; i < tab_alignment_count; i++)
            {
                uint8_t alignment = 0;
                RY_IO_TRY(RyIOReadUInt8(alignment, handle));
                // Alignments take one byte in the record but 32 bits in memory.
                tab_alignments[i] = alignment;
            }
        }
    }
    // Fields the flags announced ran past the record's own length: it is damaged.
    if (RyIOHandleTell(handle) > end) return kRyIOStatusError;
    // Moves past anything left unread, so the next record starts in the right place.
    return RyIOHandleSeekSet(handle, end);
}

// What a paragraph may set apart from its field: alignment, list style and depth, indents,
// spacing, tab stops and alignments, border, background, grid lines, no-wrap, padding, hidden,
// metadata and a list index; and its stack-file record, which starts with its own length so
// that a reader skips what a later format added at its end.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "objects/io/handle.h"

// Presence bits 0-19 of the flags word; bits 20-21 hold the alignment, 22-25 the list style
// and 26-29 the list depth less one.
enum : uint32_t
{
    kRyParagraphTextAlign = 0x1,
    kRyParagraphListStyle = 0x2,
    kRyParagraphFirstIndent = 0x4,
    kRyParagraphLeftIndent = 0x8,
    kRyParagraphRightIndent = 0x10,
    kRyParagraphSpaceAbove = 0x20,
    kRyParagraphSpaceBelow = 0x40,
    kRyParagraphTabStops = 0x80,
    kRyParagraphBackgroundColor = 0x100,
    kRyParagraphBorderWidth = 0x200,
    kRyParagraphListIndent = 0x400,
    kRyParagraphHGrid = 0x800,
    kRyParagraphVGrid = 0x1000,
    kRyParagraphBorderColor = 0x2000,
    kRyParagraphDontWrap = 0x4000,
    kRyParagraphPadding = 0x8000,
    kRyParagraphHidden = 0x10000,
    kRyParagraphMetadata = 0x20000,
    kRyParagraphListIndex = 0x40000,
    kRyParagraphTabAlign = 0x80000,
    kRyParagraphPackedShift = 20,
    kRyParagraphPackedMask = 0x3FF00000,
};

// Switch bits.
enum : uint8_t
{
    kRyParagraphSwitchVGrid = 0x1,
    kRyParagraphSwitchHGrid = 0x2,
    kRyParagraphSwitchDontWrap = 0x4,
    kRyParagraphSwitchHidden = 0x8,
};

struct RyParagraphAttributes
{
    uint32_t flags = 0;
    uint8_t switches = 0;
    uint8_t border_width = 0;
    uint8_t padding = 0;
    // The first indent and the list indent share this field.
    int16_t first_indent = 0;
    int16_t left_indent = 0;
    int16_t right_indent = 0;
    uint16_t space_above = 0;
    uint16_t space_below = 0;
    uint16_t tab_stop_count = 0;
    std::unique_ptr<uint16_t[]> tab_stops;
    uint32_t list_index = 0;
    // 0xFF in the top byte, then red, green and blue.
    uint32_t background_color = 0;
    uint32_t border_color = 0;
    RyOwned<RyString> metadata;
    uint16_t tab_alignment_count = 0;
    std::unique_ptr<uint32_t[]> tab_alignments;

    // A deep copy; null when memory ran out.
    std::unique_ptr<RyParagraphAttributes> Copy() const;

    // The record: its length, then the fields its flags announce. A write failure answers
    // its status.
    RyIOStatus Save(RyIOHandle *handle, uint32_t version) const;
    // Reads a record into empty attributes. A length that the data cannot hold or that the
    // announced fields overrun is a damaged record (status 2).
    RyIOStatus Load(RyIOHandle *handle, uint32_t version);
};

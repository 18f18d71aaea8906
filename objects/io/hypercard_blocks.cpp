// The blocks of a classic stack's data fork. The two format versions place the same fields at
// different offsets, so each block's offsets are one row of a table with a column per version.
// Every record inside a block (parts, contents, table entries, strings) must lie wholly within
// it: a record that runs past its block fails the import instead of being read.
#include <cstring>

#include "objects/io/hypercard_conversion.h"
#include "objects/io/hypercard_import.h"
#include "objects/io/hypercard_reader_internal.h"

namespace
{

// Turns the blocks that ReadBlocks hands over one at a time into entries of a RyHyperCardStack.
// RyHyperCardParseBlock picks a parser by block type, and each parser reads through the
// bounds-checked RyHyperCardBytes and answers false as soon as a field does not fit, which ends
// the import. ParseStak stores the format version that the layer, bitmap and list offsets depend
// on, so the STAK block has to be handled before those. PAGE blocks are only copied as they
// arrive; RyHyperCardParsePages walks them after the last block, when the entry size from LIST is
// known.
struct VersionOffset
{
    uint16_t v1, v2;
    uint16_t For(uint32_t version) const { return version == 1 ? v1 : v2; }
};

constexpr size_t kStakVersion = 108, kStakHeight = 440, kStakWidth = 442, kStakScript = 1536;
// Where the LIST block stores the size of a page entry, not that size itself.
constexpr VersionOffset kListEntrySize{24, 28};
constexpr size_t kTableCount = 18, kFontsStart = 24, kStylesStart = 26, kStyleSize = 24;

// In each row, parts is where the first part record starts; the other columns each locate a single
// field.
struct LayerOffsets
{
    VersionOffset bitmap, flags, background, part_count, content_count, parts;
};
constexpr LayerOffsets kCardOffsets{{12, 16}, {18, 20}, {32, 36}, {36, 40}, {44, 48}, {50, 54}};
// The zero background column is a filler: ParseLayer reads that field for cards only.
constexpr LayerOffsets kBackgroundOffsets{{12, 16}, {18, 20}, {0, 0}, {32, 36}, {40, 44}, {46, 50}};

// The mask and image entries locate rectangles of four 16-bit values. kBitmapData is where the
// mask's bytes start, with the image's bytes directly behind them.
constexpr VersionOffset kBitmapMask{28, 32}, kBitmapImage{36, 40}, kBitmapMaskSize{52, 56},
    kBitmapData{60, 64};

constexpr uint8_t kPartButton = 1, kPartField = 2;
constexpr size_t kPartFixedSize = 30;

bool ParseStak(RyHyperCardStack &record, const RyHyperCardBytes &block)
{
    uint8_t version = 0;
    uint16_t height = 0, width = 0;
    if (!block.U8(kStakVersion, version) || version > 2) return false;
    // Zero is stored as 1, so the rest of the import meets only versions 1 and 2.
    record.version = version == 0 ? 1 : version;
    if (!block.U16(kStakHeight, height) || !block.U16(kStakWidth, width)) return false;
    // The size is taken from version 2 stacks only, and only when both sides are non-zero;
    // otherwise the record keeps the size it already had.
    if (record.version == 2 && width != 0 && height != 0)
    {
        record.width = width;
        record.height = height;
    }
    std::string script;
    size_t next = 0;
    if (!block.CString(kStakScript, script, next)) return false;
    record.script = RyHyperCardConvertScript(script);
    return true;
}

bool ParseFonts(RyHyperCardStack &record, const RyHyperCardBytes &block)
{
    uint16_t count = 0;
    if (!block.U16(kTableCount, count)) return false;
    size_t offset = kFontsStart;
    for (uint16_t i = 0; i < count; i++)
    {
        RyHyperCardFont font;
        std::string name;
        // The name's start is passed by value while offset itself receives the position after the
        // name's zero, so one variable can serve as both.
        if (!block.U16(offset, font.id) || !block.CString(offset + 2, name, offset)) return false;
        // Entries start at even offsets: a six-letter name in the entry at 24 ends at 33, and the
        // next entry is read from 34.
        offset += offset & 1;
        font.name = RyHyperCardConvertText(name);
        record.fonts.push_back(std::move(font));
    }
    return true;
}

bool ParseStyles(RyHyperCardStack &record, const RyHyperCardBytes &block)
{
    uint16_t count = 0;
    // The whole table is checked against the block before the loop, so a count too large for the
    // block fails before any style is added.
    if (!block.U16(kTableCount, count) || !block.Has(kStylesStart, size_t(count) * kStyleSize))
        return false;
    for (uint16_t i = 0; i < count; i++)
    {
        size_t entry = kStylesStart + size_t(i) * kStyleSize;
        RyHyperCardStyle style;
        if (!block.U16(entry, style.id) || !block.U16(entry + 10, style.font_id) ||
            !block.U16(entry + 12, style.text_style) || !block.U16(entry + 14, style.text_size))
            return false;
        record.styles.push_back(style);
    }
    return true;
}

// Reads the part record at start, whose first word is the size the caller has already fetched. The
// fixed fields fill the first 30 bytes, and the name and script follow as zero-terminated strings.
bool ParsePart(const RyHyperCardBytes &block, size_t start, uint16_t size, RyHyperCardPart &part)
{
    uint8_t high = 0, low = 0;
    uint16_t top = 0, left = 0, bottom = 0, right = 0;
    if (size < kPartFixedSize || !block.Has(start, size)) return false;
    if (!block.U16(start + 2, part.id) || !block.U8(start + 4, part.type) ||
        !block.U8(start + 5, high) || !block.U16(start + 6, top) || !block.U16(start + 8, left) ||
        !block.U16(start + 10, bottom) || !block.U16(start + 12, right) ||
        !block.U8(start + 14, low) || !block.U8(start + 15, part.style) ||
        !block.U16(start + 16, part.title_width) || !block.U16(start + 18, part.icon) ||
        !block.U8(start + 21, part.align) || !block.U16(start + 22, part.font_id) ||
        !block.U16(start + 24, part.text_size) || !block.U16(start + 26, part.text_style) ||
        !block.U16(start + 28, part.text_height))
        return false;
    // The two halves of the flags lie apart, at bytes 5 and 14: 0x80 and 0x01 give 0x8001.
    part.flags = uint16_t(high << 8 | low);
    // Coordinates are signed, so a stored 0xFFF6 becomes -10.
    part.rect = {int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    std::string name, script;
    size_t next = 0;
    // One byte follows the name's zero before the script.
    if (!block.CString(start + kPartFixedSize, name, next) ||
        !block.CString(next + 1, script, next))
        return false;
    part.name = RyHyperCardConvertText(name);
    part.script = RyHyperCardConvertScript(script);
    return true;
}

// Reads one content entry and moves r_offset past it on success, which is how ParseLayer finds the
// next entry and finally the layer's name.
bool ParseContent(const RyHyperCardBytes &block, uint32_t version, size_t &r_offset,
                  RyHyperCardContent &content)
{
    uint16_t part_id = 0;
    if (!block.U16(r_offset, part_id)) return false;
    content.card_part = (part_id & 0x8000) != 0;
    // Card parts are stored under their negated id: 0xFFFB has the high bit set and gives part 5.
    content.part_id = content.card_part ? uint16_t(-part_id) : part_id;
    if (version == 1)
    {
        std::string text;
        size_t next = 0;
        if (!block.CString(r_offset + 2, text, next)) return false;
        content.text = RyHyperCardConvertText(text);
        // Two bytes of id plus the terminating zero make the 3. Version 1 entries are not padded
        // to an even length.
        r_offset += text.size() + 3;
        return true;
    }
    uint16_t length = 0;
    uint8_t marker = 0;
    if (!block.U16(r_offset + 2, length) || !block.Has(r_offset + 4, length) ||
        !block.U8(r_offset + 4, marker))
        return false;
    // Without style runs the marker byte is counted in length but is not text, hence one byte
    // less; a length of zero gives empty text.
    size_t text_start = r_offset + 5, text_length = length == 0 ? 0 : length - 1u;
    if ((marker & 0x80) != 0)
    {
        uint16_t style_length = 0;
        // The marker is the high byte of a word whose low 15 bits give the size of the style data,
        // this word included.
        if (!block.U16(r_offset + 4, style_length)) return false;
        style_length &= 0x7FFF;
        // Both bounds protect the unsigned subtractions below: under 2 the word count would wrap,
        // and over length the text length would.
        if (style_length < 2 || style_length > length) return false;
        size_t words = style_length / 2 - 1;
        // Each run takes two words, a start and a style. A style length of 10 leaves 4 words, so
        // runs are read at r_offset + 6 and + 10 and the text starts at + 14; an unpaired last
        // word is ignored.
        for (size_t w = 0; w + 1 < words; w += 2)
        {
            RyHyperCardStyleRun run;
            if (!block.U16(r_offset + 6 + 2 * w, run.start) ||
                !block.U16(r_offset + 8 + 2 * w, run.style))
                return false;
            content.runs.push_back(run);
        }
        text_start = r_offset + 4 + style_length;
        text_length = length - style_length;
    }
    if (!block.Has(text_start, text_length)) return false;
    content.text = RyHyperCardConvertText(
        std::string(reinterpret_cast<const char *>(block.At(text_start)), text_length));
    // A closing run of style 0 marks the end of the text. RyHyperCardConvertText gives one byte
    // for each byte it reads, so the run starts still fit the converted text and its size fits 16
    // bits.
    if (!content.runs.empty()) content.runs.push_back({uint16_t(content.text.size()), 0});
    // Steps over the id and length words and the data padded to an even size: a length of 5
    // advances by 10.
    r_offset += (size_t(length) + 1) / 2 * 2 + 4;
    return true;
}

// Reads a card or a background. Parts, contents, name and script lie one after another with no
// offsets of their own, so offset is carried through all four and an error in one would misplace
// the rest.
bool ParseLayer(RyHyperCardStack &record, const RyHyperCardBytes &block, bool card)
{
    const LayerOffsets &at = card ? kCardOffsets : kBackgroundOffsets;
    uint32_t version = record.version;
    RyHyperCardLayer layer;
    uint16_t part_count = 0, content_count = 0;
    if (!block.U32(8, layer.id) || !block.U32(at.bitmap.For(version), layer.bitmap_id) ||
        !block.U8(at.flags.For(version), layer.flags) ||
        (card && !block.U32(at.background.For(version), layer.background_id)) ||
        !block.U16(at.part_count.For(version), part_count) ||
        !block.U16(at.content_count.For(version), content_count))
        return false;
    record.RaiseId(layer.id);
    size_t offset = at.parts.For(version);
    for (uint16_t i = 0; i < part_count; i++)
    {
        uint16_t size = 0;
        RyHyperCardPart part;
        // ParsePart refuses sizes under 30, so offset moves forward with every part accepted.
        if (!block.U16(offset, size) || !ParsePart(block, offset, size, part)) return false;
        if (part.type == kPartButton || part.type == kPartField)
        {
            (part.type == kPartButton ? layer.buttons : layer.fields).push_back(std::move(part));
            // Counts the parts that will be given new ids; RyHyperCardReadStack later checks that
            // enough ids remain above max_id.
            record.new_ids++;
        }
        else if (card)
            RyHyperCardLog("Error: Unknown object type %x", size);
        else
            RyHyperCardLog("Error: bad object type %x", size);
        offset += size;
    }
    for (uint16_t i = 0; i < content_count; i++)
    {
        RyHyperCardContent content;
        // Contents found in a background belong to no single card and carry card id 0.
        content.card_id = card ? layer.id : 0;
        if (!ParseContent(block, version, offset, content)) return false;
        layer.contents.push_back(std::move(content));
    }
    std::string name, script;
    if (!block.CString(offset, name, offset) || !block.CString(offset, script, offset))
        return false;
    layer.name = RyHyperCardConvertText(name);
    layer.script = RyHyperCardConvertScript(script);
    (card ? record.cards : record.backgrounds).push_back(std::move(layer));
    return true;
}

// A rectangle's left edge rounded down to a word of 32 pixels and its width up to whole words;
// one whose right lies left of its left, or bottom above its top, is empty.
void WordRect(const RyHyperCardBytes &block, size_t at, int32_t &r_left, int32_t &r_top,
              int32_t &r_width, int32_t &r_height)
{
    uint16_t top = 0, left = 0, bottom = 0, right = 0;
    (void)(block.U16(at, top) && block.U16(at + 2, left) && block.U16(at + 4, bottom) &&
           block.U16(at + 6, right));
    int32_t t = int16_t(top), l = int16_t(left), b = int16_t(bottom), r = int16_t(right);
    // Clearing the low five bits rounds down for negative values too: a left of -5 becomes -32.
    // With a right of 10 the width is then 73 cut to 64.
    r_left = l & ~31;
    r_top = t;
    r_width = r < l || b < t ? 0 : (r - r_left + 31) & ~31;
    r_height = r < l || b < t ? 0 : b - t;
    // An empty side empties the other, so width and height are either both zero or both non-zero.
    if (r_height == 0) r_width = 0;
    if (r_width == 0) r_height = 0;
}

bool ParseBitmap(RyHyperCardStack &record, const RyHyperCardBytes &block)
{
    uint32_t version = record.version, mask_size = 0;
    RyHyperCardBitmap bitmap;
    size_t data = kBitmapData.For(version);
    // The mask rectangle lies directly before the image rectangle in both versions, so the check
    // on the image's 8 bytes covers both, and WordRect can ignore the results of its reads.
    if (!block.U32(8, bitmap.id) || !block.U32(kBitmapMaskSize.For(version), mask_size) ||
        !block.Has(kBitmapImage.For(version), 8) || !block.Has(data, mask_size))
        return false;
    record.RaiseId(bitmap.id);
    WordRect(block, kBitmapMask.For(version), bitmap.mask_left, bitmap.mask_top, bitmap.mask_width,
             bitmap.mask_height);
    WordRect(block, kBitmapImage.For(version), bitmap.image_left, bitmap.image_top,
             bitmap.image_width, bitmap.image_height);
    if (mask_size != 0) bitmap.mask.assign(block.At(data), block.At(data + mask_size));
    // The image has no length field here: it is whatever follows the mask up to the block's end.
    // Both are copied as stored, not decoded.
    bitmap.image.assign(block.At(data + mask_size), block.At(block.Size()));
    record.bitmaps.push_back(std::move(bitmap));
    return true;
}

} // namespace

// Finds the zero within the block and fails when there is none, leaving the outputs untouched.
// r_next is the byte after the zero: "ab" at 10 gives 13, and an empty string there gives 11.
bool RyHyperCardBytes::CString(size_t offset, std::string &r_text, size_t &r_next) const
{
    if (offset >= m_size) return false;
    const void *end = std::memchr(m_bytes + offset, 0, m_size - offset);
    if (end == nullptr) return false;
    size_t length = size_t(static_cast<const uint8_t *>(end) - (m_bytes + offset));
    r_text.assign(reinterpret_cast<const char *>(m_bytes + offset), length);
    r_next = offset + length + 1;
    return true;
}

bool RyHyperCardParseBlock(RyHyperCardStack &record, uint32_t type, const RyHyperCardBytes &block,
                           std::vector<std::vector<uint8_t>> &r_pages)
{
    switch (type)
    {
    case RyHyperCardType("STAK"):
        return ParseStak(record, block);
    case RyHyperCardType("LIST"):
        return block.U16(kListEntrySize.For(record.version), record.page_entry_size);
    case RyHyperCardType("PAGE"):
        record.has_pages = true;
        // The page is copied because ReadBlocks reuses its block buffer for the next block.
        r_pages.emplace_back(block.At(0), block.At(block.Size()));
        return true;
    case RyHyperCardType("FTBL"):
        return ParseFonts(record, block);
    case RyHyperCardType("STBL"):
        return ParseStyles(record, block);
    case RyHyperCardType("BKGD"):
        return ParseLayer(record, block, false);
    case RyHyperCardType("CARD"):
        return ParseLayer(record, block, true);
    case RyHyperCardType("BMAP"):
        return ParseBitmap(record, block);
    // Types that need no parsing, such as FREE or PRNT, are accepted and ignored; ReadBlocks has
    // already dealt with unknown ones.
    default:
        return true;
    }
}

bool RyHyperCardParsePages(RyHyperCardStack &record, const std::vector<std::vector<uint8_t>> &pages)
{
    size_t d = record.page_entry_size;
    // An entry smaller than its card id would name the same card for ever.
    if (!pages.empty() && d < 4) return false;
    for (const std::vector<uint8_t> &page : pages)
    {
        RyHyperCardBytes block(page.data(), page.size());
        for (size_t j = 0;; j++)
        {
            // With 8-byte entries, entry 2 has its id at 40 and its flags at 44.
            size_t id_at = 24 + 4 * (j * (d / 4)), flags_at = 28 + j * d;
            uint32_t id = 0;
            uint8_t flags = 0;
            // Pages carry no entry count here: a page ends at an entry that no longer fits or at a
            // zero id, and neither fails the import.
            if (id_at + 4 > block.Size() || flags_at + 1 > block.Size()) break;
            (void)(block.U32(id_at, id) && block.U8(flags_at, flags));
            if (id == 0) break;
            record.pages.push_back({id, (flags & 0x10) != 0});
        }
    }
    return true;
}

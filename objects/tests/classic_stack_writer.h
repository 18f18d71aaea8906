// A writer of classic card-stack files for the tests and the fuzz seeds, never linked into the
// engine: blocks of either format version from records, a resource fork, and the three
// containers (raw fork, MacBinary II with its header checksum, BinHex 4.0 with run-length
// coding). It keeps its own table of field offsets, so that a reader that took an offset from
// the wrong version disagrees with it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace classic
{

using Bytes = std::vector<uint8_t>;

// Grows the buffer with zeros when the position lies past its end. The other writers rest on this:
// writing at b.size() appends, and any gap that is skipped reads as zero.
inline void Put8(Bytes &b, size_t at, uint8_t v)
{
    if (b.size() < at + 1) b.resize(at + 1);
    b[at] = v;
}
// Big-endian, high byte first, as the whole file format is.
inline void Put16(Bytes &b, size_t at, uint16_t v)
{
    Put8(b, at, uint8_t(v >> 8));
    Put8(b, at + 1, uint8_t(v));
}
inline void Put32(Bytes &b, size_t at, uint32_t v)
{
    Put16(b, at, uint16_t(v >> 16));
    Put16(b, at + 2, uint16_t(v));
}
// Writes the characters alone, with neither length nor terminator, as the four-letter type codes
// need.
inline void PutText(Bytes &b, size_t at, const std::string &text)
{
    for (size_t i = 0; i < text.size(); i++)
        Put8(b, at + i, uint8_t(text[i]));
}
// The two vectors must be different objects, since a vector cannot insert a range of itself.
inline void Append(Bytes &b, const Bytes &more)
{
    b.insert(b.end(), more.begin(), more.end());
}
inline void AppendCString(Bytes &b, const std::string &text)
{
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
}

// A block: size, type, id, then zeros up to size; the size word is set by Finish.
inline Bytes Block(const char *type, uint32_t id, size_t size)
{
    // The size word stays 0 until Finish. A size below 12 still gives 12 bytes, because writing
    // the id grows the buffer.
    Bytes b(size, 0);
    PutText(b, 4, type);
    Put32(b, 8, id);
    return b;
}
// Must come last: whatever is appended afterwards is not counted in the size word, and a reader
// would take it for the next block.
inline Bytes Finish(Bytes b)
{
    Put32(b, 0, uint32_t(b.size()));
    return b;
}

// The offsets that differ between format versions: {version 1, version 2}.
struct Offset
{
    size_t v1, v2;
    // Any value other than 1 selects the version 2 offset.
    size_t In(int version) const { return version == 1 ? v1 : v2; }
};
// The places in a card or background block that the writer fills, counted from the start of the
// block. The last one, parts, is also the length of the fixed head.
struct LayerOffsets
{
    Offset bitmap, flags, background, parts_count, contents_count, parts;
};
// Version 2 puts each field four bytes later than version 1, except the flags, which move by two.
inline const LayerOffsets kCard{{12, 16}, {18, 20}, {32, 36}, {36, 40}, {44, 48}, {50, 54}};
// A background block has no background id, so that pair is 0 and is not used, and the counts and
// parts lie four bytes earlier than in a card.
inline const LayerOffsets kBackground{{12, 16}, {18, 20}, {0, 0}, {32, 36}, {40, 44}, {46, 50}};

// The script starts at 1536, straight after the fixed head. The size is a minimum: a short script
// is padded with zeros to 2048, and a long one makes the block longer.
inline Bytes Stak(int format_byte, uint16_t width, uint16_t height, const std::string &script,
                  size_t size = 2048)
{
    Bytes b = Block("STAK", 0xFFFFFFFF, 1536);
    Put8(b, 108, uint8_t(format_byte));
    // Height comes before width.
    Put16(b, 440, height);
    Put16(b, 442, width);
    AppendCString(b, script);
    // Takes the larger of the two sizes, so the padding can never cut the script off.
    b.resize(b.size() < size ? size : b.size(), 0);
    return Finish(b);
}

// Only the place of the entry size depends on the version; the block has 32 bytes in both.
inline Bytes List(int version, uint16_t entry_size)
{
    Bytes b = Block("LIST", 1, 32);
    Put16(b, Offset{24, 28}.In(version), entry_size);
    return Finish(b);
}

struct PageEntry
{
    uint32_t card_id;
    uint8_t flags;
};
// Entries of size d, as the reader expects them: ids every 4 × (d / 4) bytes, flags every d.
inline Bytes Page(uint32_t id, uint16_t d, const std::vector<PageEntry> &entries, size_t size = 0)
{
    // Entries begin at 24. With d = 8 the ids lie at 24, 32, 40 and the flags at 28, 36, 44.
    Bytes b = Block("PAGE", id, 24);
    for (size_t j = 0; j < entries.size(); j++)
    {
        // The division drops a remainder, so ids and flags drift apart when d is no multiple of 4:
        // with d = 10 the ids are 8 bytes apart and the flags 10.
        Put32(b, 24 + 4 * (j * (d / 4)), entries[j].card_id);
        Put8(b, 28 + j * d, entries[j].flags);
    }
    // Without a size the block ends right after the last flags byte, so two entries of 8 bytes
    // give 24 + 8 + 5 = 37 bytes.
    if (b.size() < size) b.resize(size, 0);
    return Finish(b);
}

struct Font
{
    uint16_t id;
    std::string name;
};
// The count is at 18 and the entries start at 24, each an id and a zero-terminated name.
inline Bytes Ftbl(const std::vector<Font> &fonts)
{
    Bytes b = Block("FTBL", 1, 24);
    Put16(b, 18, uint16_t(fonts.size()));
    for (const Font &font : fonts)
    {
        Bytes entry;
        Put16(entry, 0, font.id);
        AppendCString(entry, font.name);
        // Each entry takes an even number of bytes. "Chicago" gives 2 + 7 + 1 = 10 and needs
        // nothing; a name of six letters gives 9 and gets one more zero.
        if (entry.size() % 2 != 0) entry.push_back(0);
        Append(b, entry);
    }
    return Finish(b);
}

struct Style
{
    uint16_t id, font_id, text_style, text_size;
};
// The count is at 18 as in the font table, but the entries start at 26 and have a fixed 24 bytes.
// Bytes that are not set here stay zero.
inline Bytes Stbl(const std::vector<Style> &styles)
{
    Bytes b = Block("STBL", 1, 26);
    Put16(b, 18, uint16_t(styles.size()));
    for (const Style &style : styles)
    {
        Bytes entry(24, 0);
        Put16(entry, 0, style.id);
        Put16(entry, 10, style.font_id);
        Put16(entry, 12, style.text_style);
        Put16(entry, 14, style.text_size);
        Append(b, entry);
    }
    return Finish(b);
}

struct Part
{
    uint16_t id = 1;
    uint8_t type = 1;
    // Two separate flag bytes, stored at 5 and 14 on either side of the rectangle.
    uint8_t high = 0, low = 0;
    int16_t top = 10, left = 20, bottom = 40, right = 120;
    uint8_t style = 0;
    uint16_t title_width = 0, icon = 0;
    uint8_t align = 0;
    uint16_t font = 0, size = 12, text_style = 0, text_height = 16;
    std::string name, script;
};
// Thirty fixed bytes, then the name and the script. The record is not padded, so the next one may
// start at an odd offset.
inline Bytes PartRecord(const Part &part)
{
    Bytes b(30, 0);
    Put16(b, 2, part.id);
    Put8(b, 4, part.type);
    Put8(b, 5, part.high);
    Put16(b, 6, uint16_t(part.top));
    Put16(b, 8, uint16_t(part.left));
    Put16(b, 10, uint16_t(part.bottom));
    Put16(b, 12, uint16_t(part.right));
    Put8(b, 14, part.low);
    Put8(b, 15, part.style);
    Put16(b, 16, part.title_width);
    Put16(b, 18, part.icon);
    Put8(b, 21, part.align);
    Put16(b, 22, part.font);
    Put16(b, 24, part.size);
    Put16(b, 26, part.text_style);
    Put16(b, 28, part.text_height);
    AppendCString(b, part.name);
    // A second zero stands between the end of the name and the script. Without it the script would
    // start one byte early.
    b.push_back(0);
    AppendCString(b, part.script);
    // Written last because the size covers both strings. It has 16 bits, so a part must stay below
    // 64 KiB.
    Put16(b, 0, uint16_t(b.size()));
    return b;
}

struct Content
{
    // Negative: a card part.
    int part_id = 1;
    std::string text;
    // Pairs of start character and style id. Version 1 has no place for them and they are dropped
    // there.
    std::vector<std::pair<uint16_t, uint16_t>> runs;
};
// Version 1 stores the part id and a zero-terminated text. Version 2 stores the id, a length, the
// style runs and then the text without a terminator.
inline Bytes ContentRecord(const Content &content, int version)
{
    Bytes b;
    // Stored in two's complement, so -2 becomes 0xFFFE.
    Put16(b, 0, uint16_t(int16_t(content.part_id)));
    if (version == 1)
    {
        AppendCString(b, content.text);
        return b;
    }
    Bytes styles;
    if (!content.runs.empty())
    {
        size_t s = 2 + 4 * content.runs.size();
        // The high bit says that style runs follow, and the rest is their size in bytes including
        // this word: two runs give 2 + 8 = 10, stored as 0x800A. Without runs a single zero byte
        // stands in their place.
        Put16(styles, 0, uint16_t(0x8000 | s));
        for (auto [start, style] : content.runs)
        {
            Put16(styles, styles.size(), start);
            Put16(styles, styles.size(), style);
        }
    }
    else
        styles.push_back(0);
    // Counts the styles and the text, but neither the four bytes before them nor the padding.
    // "Odd" with two runs has length 13 and takes 14 bytes.
    size_t length = styles.size() + content.text.size();
    Put16(b, 2, uint16_t(length));
    Append(b, styles);
    b.insert(b.end(), content.text.begin(), content.text.end());
    // Odd lengths are padded to an even number.
    if (length % 2 != 0) b.push_back(0);
    return b;
}

// The tests fill this by position in braces, so the order of the members must not change.
struct Layer
{
    bool card = true;
    uint32_t id = 100;
    uint32_t bitmap = 0, background = 0;
    uint8_t flags = 0;
    std::vector<Part> parts;
    std::vector<Content> contents;
    std::string name, script;
};
inline Bytes LayerBlock(const Layer &layer, int version)
{
    const LayerOffsets &at = layer.card ? kCard : kBackground;
    // The block starts out exactly as long as its fixed head, so the first part appended lands at
    // the offset where parts begin.
    Bytes b = Block(layer.card ? "CARD" : "BKGD", layer.id, at.parts.In(version));
    Put32(b, at.bitmap.In(version), layer.bitmap);
    Put8(b, at.flags.In(version), layer.flags);
    if (layer.card) Put32(b, at.background.In(version), layer.background);
    Put16(b, at.parts_count.In(version), uint16_t(layer.parts.size()));
    Put16(b, at.contents_count.In(version), uint16_t(layer.contents.size()));
    // The order is fixed: parts, contents, name, script. The name has no offset of its own and is
    // found only by walking through as many parts and contents as the counts say.
    for (const Part &part : layer.parts)
        Append(b, PartRecord(part));
    for (const Content &content : layer.contents)
        Append(b, ContentRecord(content, version));
    AppendCString(b, layer.name);
    AppendCString(b, layer.script);
    return Finish(b);
}

struct Rect
{
    uint16_t top, left, bottom, right;
};
inline Bytes Bmap(int version, uint32_t id, Rect mask, Rect image, const Bytes &mask_data,
                  const Bytes &image_data)
{
    // The head has 60 or 64 bytes, with the rectangle of the mask before that of the image.
    Bytes b = Block("BMAP", id, Offset{60, 64}.In(version));
    size_t m = Offset{28, 32}.In(version), i = Offset{36, 40}.In(version);
    for (auto [at, r] : {std::pair{m, mask}, std::pair{i, image}})
    {
        Put16(b, at, r.top);
        Put16(b, at + 2, r.left);
        Put16(b, at + 4, r.bottom);
        Put16(b, at + 6, r.right);
    }
    // The image data has no offset; it starts where the mask data ends, which this length tells.
    Put32(b, Offset{52, 56}.In(version), uint32_t(mask_data.size()));
    Append(b, mask_data);
    Append(b, image_data);
    return Finish(b);
}

inline Bytes Tail()
{
    return Finish(Block("TAIL", 0, 16));
}

struct Resource
{
    std::string type;
    uint16_t id;
    std::string name;
    Bytes data;
};
// A resource fork: header, data (each resource's length, then its bytes), then the map with
// its type list, the references type by type and the name list.
inline Bytes ResourceFork(const std::vector<Resource> &resources)
{
    // Types keep the order of their first appearance, and the references are then grouped in that
    // same order.
    std::vector<std::string> types;
    for (const Resource &r : resources)
        if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
    Bytes data, names, refs, type_list;
    for (const std::string &type : types)
    {
        // Remembers where this type's references start among all references, before any is added.
        size_t count = 0, first = refs.size();
        for (const Resource &r : resources)
        {
            if (r.type != type) continue;
            Bytes ref(12, 0);
            Put16(ref, 0, r.id);
            // The offset is taken before the name is appended, so it points at the length byte.
            // 0xFFFF means the resource has no name.
            Put16(ref, 2, r.name.empty() ? 0xFFFF : uint16_t(names.size()));
            if (!r.name.empty())
            {
                names.push_back(uint8_t(r.name.size()));
                names.insert(names.end(), r.name.begin(), r.name.end());
            }
            // A 24-bit offset from the start of the data to the resource's length word; the high
            // byte is left for attributes, here 0. It must be taken before the next line makes the
            // data grow.
            Put32(ref, 4, uint32_t(data.size()) & 0xFFFFFF);
            Put32(data, data.size(), uint32_t(r.data.size()));
            Append(data, r.data);
            Append(refs, ref);
            count++;
        }
        Bytes entry(8, 0);
        PutText(entry, 0, type);
        // The format stores counts less one, here and for the number of types.
        Put16(entry, 4, uint16_t(count - 1));
        // Counted from the start of the type list, whose first two bytes are the type count. With
        // four types the first references lie at 2 + 32 = 34, and after two of 12 bytes the next
        // type's lie at 58.
        Put16(entry, 6, uint16_t(2 + types.size() * 8 + first));
        Append(type_list, entry);
    }
    Bytes map(30, 0);
    Put16(map, 24, 28);
    // Counted from the start of the map: the fixed 30 bytes, the type entries and the references
    // come before the names.
    Put16(map, 26, uint16_t(30 + type_list.size() + refs.size()));
    Put16(map, 28, uint16_t(types.size() - 1));
    Append(map, type_list);
    Append(map, refs);
    Append(map, names);
    Bytes fork(256, 0);
    Put32(fork, 0, 256);
    Put32(fork, 4, uint32_t(256 + data.size()));
    Put32(fork, 8, uint32_t(data.size()));
    Put32(fork, 12, uint32_t(map.size()));
    Append(fork, data);
    Append(fork, map);
    return fork;
}

// A sampled sound in format 1 or 2: unsigned samples, rate, base note, encode byte.
inline Bytes Sound(int format, const Bytes &samples, uint16_t rate, uint8_t base,
                   uint8_t encode = 0)
{
    Bytes b;
    // The sample header follows the command list, which ends at 20 in format 1 and at 14 in format
    // 2. Its offset is stored in the last long before it.
    size_t header = format == 1 ? 20 : 14;
    Put16(b, 0, uint16_t(format));
    if (format == 1)
        Put32(b, 16, 20);
    else
        Put32(b, 10, uint32_t(header));
    Put32(b, header + 4, uint32_t(samples.size()));
    // The rate is a 16.16 fixed-point number. Only the whole part is written, and the fraction
    // stays 0.
    Put16(b, header + 8, rate);
    Put8(b, header + 20, encode);
    Put8(b, header + 21, base);
    b.resize(header + 22, 0);
    Append(b, samples);
    return b;
}

// The checksum of MacBinary II headers and of BinHex 4.0: CCITT, polynomial 0x1021, from 0.
inline uint16_t Crc(const uint8_t *bytes, size_t size)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < size; i++)
    {
        // Bytes enter at the high end and are shifted out from the top bit. A single byte 0x01
        // gives 0x0100, after seven shifts 0x8000, and the eighth leaves 0x1021.
        crc ^= uint16_t(bytes[i] << 8);
        for (int k = 0; k < 8; k++)
            crc = uint16_t(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

inline Bytes MacBinary(const std::string &name, const Bytes &data, const Bytes &resources,
                       const char *type = "STAK")
{
    Bytes b(128, 0);
    Put8(b, 1, uint8_t(name.size()));
    // The name has the 63 bytes from 2 to 64; the type written next would overwrite a longer one.
    PutText(b, 2, name);
    PutText(b, 65, type);
    PutText(b, 69, "WILD");
    Put32(b, 83, uint32_t(data.size()));
    Put32(b, 87, uint32_t(resources.size()));
    Put8(b, 122, 129);
    Put8(b, 123, 129);
    // Covers bytes 0 to 123, so every header field must be set before this line.
    Put16(b, 124, Crc(b.data(), 124));
    Append(b, data);
    // Rounds up to a multiple of 128 and leaves an exact multiple as it is: 2664 becomes 2688.
    b.resize((b.size() + 127) / 128 * 128, 0);
    Append(b, resources);
    b.resize((b.size() + 127) / 128 * 128, 0);
    return b;
}

// Runs of three or more bytes as byte, 0x90, count; a 0x90 byte itself as 0x90, 0.
inline Bytes RunLengthCode(const Bytes &plain)
{
    Bytes out;
    for (size_t i = 0; i < plain.size();)
    {
        size_t n = 1;
        // The count is stored in one byte, so a longer run is split: 300 equal bytes become 255
        // and 45.
        while (i + n < plain.size() && plain[i + n] == plain[i] && n < 255)
            n++;
        out.push_back(plain[i]);
        // The zero after a literal 0x90 keeps it from being read as a run marker, and it must come
        // before the run's own marker: four of them give 0x90, 0, 0x90, 4.
        if (plain[i] == 0x90) out.push_back(0);
        if (n >= 3)
        {
            out.push_back(0x90);
            out.push_back(uint8_t(n));
        }
        else if (n == 2)
        {
            // A pair is written out as two literals, which for ordinary bytes is shorter than the
            // three bytes of a run.
            out.push_back(plain[i]);
            if (plain[i] == 0x90) out.push_back(0);
        }
        i += n;
    }
    return out;
}

inline std::string BinHex(const std::string &name, const Bytes &data, const Bytes &resources,
                          const char *type = "STAK")
{
    Bytes plain;
    plain.push_back(uint8_t(name.size()));
    plain.insert(plain.end(), name.begin(), name.end());
    plain.push_back(0);
    PutText(plain, plain.size(), type);
    PutText(plain, plain.size(), "WILD");
    Put16(plain, plain.size(), 0);
    Put32(plain, plain.size(), uint32_t(data.size()));
    Put32(plain, plain.size(), uint32_t(resources.size()));
    // The checksum covers the header so far, which for the name "Home" is 24 bytes. It is computed
    // before the two bytes are added.
    Put16(plain, plain.size(), Crc(plain.data(), plain.size()));
    // Each fork carries its own checksum, also when it is empty; the checksum is then 0.
    for (const Bytes &fork : {data, resources})
    {
        Append(plain, fork);
        Put16(plain, plain.size(), Crc(fork.data(), fork.size()));
    }
    // Everything is coded in one go, so a run may cross from the header into a fork. The checksums
    // are taken over the bytes before coding.
    Bytes coded = RunLengthCode(plain);
    static const char alphabet[] =
        "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";
    std::string text = "(This file must be converted with BinHex 4.0)\r\n:";
    // The opening colon counts as the first character of the line, so the first line has 63 coded
    // characters and the later ones 64.
    size_t column = 1;
    auto emit = [&](uint32_t six)
    {
        text += alphabet[six & 63];
        if (++column == 64) text += "\r\n", column = 0;
    };
    size_t i = 0;
    for (; i + 3 <= coded.size(); i += 3)
    {
        // Three bytes make 24 bits, given out as four groups of six from the top.
        uint32_t v = uint32_t(coded[i]) << 16 | uint32_t(coded[i + 1]) << 8 | coded[i + 2];
        for (int k = 3; k >= 0; k--)
            emit(v >> (6 * k));
    }
    size_t left = coded.size() - i;
    if (left > 0)
    {
        uint32_t v = uint32_t(coded[i]) << 16 | (left == 2 ? uint32_t(coded[i + 1]) << 8 : 0);
        // One byte left over gives two characters and two bytes give three, with the missing low
        // bits as 0.
        for (size_t k = 0; k <= left; k++)
            emit(v >> (18 - 6 * k));
    }
    return text + ":\r\n";
}

} // namespace classic

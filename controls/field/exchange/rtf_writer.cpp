// The RTF writer over one export walk: it collects fonts, colours and the structure of each
// list as it writes the document, keeping a stack of character states for the link, metadata
// and background groups a run opens, and the header written from the tables goes in front. A
// font or colour a table gains only after a list label was written in the field's own style
// would have given that label another number, and a list's paragraphs name the list it is
// expected to equal before it is whole: when either proves otherwise, the tables are collected
// by a walk of their own first and the document written by a second.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/kept_changes.h"
#include "controls/field/exchange/markup_buffer.h"
#include "controls/field/exchange/paragraph_walk.h"
#include "controls/field/exchange/plain_bytes.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/exchange/run_texts.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "foundation/text/unicode.h"
#include "objects/appearance/text_style.h"
#include "objects/properties/custom_types.h"
#include "script/exec_context.h"

namespace
{

bool Converts(char16_t unit, std::string &x_bytes)
{
    if (unit < 128 || (unit >= 160 && unit < 256))
    {
        x_bytes += char(unit);
        return true;
    }
    uint8_t byte;
    if (!RyUnicodeMapToWindows1252(unit, byte)) return false;
    x_bytes += char(byte);
    return true;
}

bool IsMark(char16_t unit)
{
    return unit >= 768 && RyUnicodeIsCombiningMark(unit);
}

// One group from units: its length, and whether (and to what) it converts.
uint32_t Group(const char16_t *units, uint32_t count, std::string &x_bytes, bool &r_converts)
{
    uint32_t length = 1;
    while (length < count && IsMark(units[length]))
        length++;
    r_converts = false;
    if (length == 1)
        r_converts = Converts(units[0], x_bytes);
    else if (length == 2 && units[0] >= 'A' && units[0] <= 'z' && units[1] <= 807)
    {
        uint8_t byte;
        r_converts = RyUnicodeComposeToWindows1252(units[0], units[1], byte);
        if (r_converts) x_bytes += char(byte);
    }
    return length;
}

} // namespace

bool RyUnicodeToNativeChunk(const char16_t *units, uint32_t count, std::string &x_bytes,
                            uint32_t &r_consumed)
{
    r_consumed = 0;
    if (count == 0) return false;
    std::string bytes;
    bool first = false;
    r_consumed = Group(units, count, bytes, first);
    while (r_consumed < count)
    {
        std::string more;
        bool converts = false;
        uint32_t length = Group(units + r_consumed, count - r_consumed, more, converts);
        if (converts != first) break;
        bytes += more;
        r_consumed += length;
    }
    if (first) x_bytes += bytes;
    return first;
}

namespace
{

enum : uint8_t
{
    kItalic = 0x01,
    kBold = 0x02,
    kStrike = 0x04,
    kUnderline = 0x08,
    kLowered = 0x10,
    kRaised = 0x20,
    kLink = 0x40,
};

// A piece's character style. The link and metadata texts are the runs' own strings, not
// held: the walk's paragraphs keep them.
struct CharState
{
    RyStringRef link = nullptr;
    RyStringRef metadata = nullptr;
    int32_t font = -1;
    int32_t size = -1;
    int32_t color = -1;
    int32_t background = -1;
    uint8_t flags = 0;
    bool has_link = false;
    bool has_metadata = false;

    bool operator==(const CharState &) const = default;
};

// The groups a run opens (a link, metadata, a background) over the field's text, outermost
// first; at most three deep.
constexpr uint32_t kGroupStates = 4;

// A change of groups and character words between two pieces and the markup it wrote: runs
// styled alike in paragraph after paragraph make the same few changes over and over. The
// states written before and after are known by number: each change numbers the state it
// leaves, and a paragraph's end, where no group is open, numbers the character state it
// leaves by that state, so that paragraph after paragraph starts from the same number.
struct GroupChange
{
    // None before the change is first made.
    uint32_t from_id = 0;
    RyExchangeRunKey key;
    uint32_t to_id = 0;
    uint32_t to_depth = 0;
    CharState to[kGroupStates];
    RyKeptMarkup markup;
    // The change made after this one last time, which is tried first; itself at first.
    GroupChange *following = this;
};
constexpr size_t kKeptChanges = 8;
constexpr size_t kStyledStarts = 4;

// The structure of one list: bits 0-3 its levels, then three bits per level of its style
// less one.
uint32_t Levels(uint32_t signature)
{
    return signature & 0xF;
}
uint32_t LevelStyle(uint32_t signature, uint32_t level)
{
    return ((signature >> (4 + 3 * level)) & 0x7) + 1;
}

void GetUnits(RyStringRef string, std::u16string &r_units)
{
    r_units.clear();
    if (string == nullptr) return;
    r_units.resize(RyStringGetLength(string));
    r_units.resize(RyStringGetChars(string, {0, uint32_t(r_units.size())}, r_units.data()));
}

std::string Format(const char *format, int64_t a, int64_t b = 0, int64_t c = 0)
{
    // Room for the longest list level word with its numbers.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// The bytes that go out as themselves: printable ASCII and 127, but for a backslash or brace.
using PlainBytes = RyPlainBytes<'\\', '{', '}', '\\'>;

// The most a byte becomes: "\line ".
constexpr size_t kLongestEscape = 6;

// The bytes escaped at r_to, which has room for the longest escape of each; the end of what
// was written.
[[gnu::always_inline]] inline char *EscapeNative(const char *bytes, size_t count, char *r_to)
{
    static const char kHex[] = "0123456789ABCDEF";
    char *at = r_to;
    for (size_t i = 0; i < count;)
    {
        size_t plain =
            PlainBytes::Copy(reinterpret_cast<const uint8_t *>(bytes) + i, count - i, at);
        at += plain;
        i += plain;
        if (i == count) break;
        uint8_t byte = uint8_t(bytes[i++]);
        if (byte == 11)
        {
            std::memcpy(at, "\\line ", 6);
            at += 6;
            continue;
        }
        const char escape[] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 0xF]};
        std::memcpy(at, escape, sizeof escape);
        at += sizeof escape;
    }
    return at;
}

void WriteNative(RyMarkupBuffer &x_out, const char *bytes, size_t count)
{
    char *const room = x_out.Room(count * kLongestEscape);
    x_out.Advance(size_t(EscapeNative(bytes, count, room) - room));
}

// A control word with its number and the space that ends it.
void WriteWord(RyMarkupBuffer &x_out, std::string_view word, int64_t number)
{
    x_out.Put(word);
    x_out.PutNumber(number);
    x_out.Put(' ');
}

void WriteCharFormat(RyMarkupBuffer &x_out, const CharState &from, const CharState &to)
{
    auto flag = [&](uint8_t bit, std::string_view on, std::string_view off)
    {
        if (((from.flags ^ to.flags) & bit) != 0) x_out.Put((to.flags & bit) != 0 ? on : off);
    };
    flag(kItalic, "\\i ", "\\i0 ");
    flag(kBold, "\\b ", "\\b0 ");
    flag(kStrike, "\\strike ", "\\strike0 ");
    flag(kUnderline, "\\ul ", "\\ul0 ");
    if (((from.flags ^ to.flags) & (kLowered | kRaised)) != 0)
        x_out.Put((to.flags & kLowered) != 0  ? "\\sub "
                  : (to.flags & kRaised) != 0 ? "\\super "
                                              : "\\nosupersub ");
    if (from.font != to.font) WriteWord(x_out, "\\f", to.font);
    if (from.size != to.size) WriteWord(x_out, "\\fs", to.size);
    if (from.color != to.color) WriteWord(x_out, "\\cf", to.color + 1);
    if (from.background != to.background && to.background != -1)
    {
        x_out.Put("\\cb");
        x_out.PutNumber(to.background + 1);
        WriteWord(x_out, "\\chcbpat", to.background + 1);
    }
}

struct Writer
{
    std::vector<std::u16string> fonts;
    // The font strings met so far, each with the number of its name in the table.
    std::vector<std::pair<RyStringRef, int32_t>> font_numbers;
    std::vector<uint32_t> colors;
    // The distinct lists, each with an override of its own number.
    std::vector<uint32_t> lists;
    // For each paragraph the list it begins or continues, numbered from 1 in the order lists
    // are begun; 0 outside a list.
    std::vector<uint32_t> list_ids;
    // For each list begun, the number of the distinct list its paragraphs name: the one it
    // equals once it ends; before, while writing as collecting, the one it is expected to
    // equal, for its paragraphs name a list before it is whole. Whether an expectation failed,
    // when the document is written again from the whole tables.
    std::vector<uint32_t> list_numbers;
    bool list_expected_otherwise = false;
    uint32_t signature = 0;
    // The levels the skip paragraphs of the list being begun reach, for a list of nothing else.
    uint32_t skip_levels = 0;
    RyMarkupBuffer out;
    CharState default_state;
    // The states written, read out of the change that wrote them (when there is one) only when
    // a new change is worked out or a paragraph ends or starts.
    const GroupChange *written_by = nullptr;
    CharState stack[kGroupStates];
    uint32_t depth = 0;
    GroupChange changes[kKeptChanges];
    size_t next_change = 0;
    // The change made or taken last.
    GroupChange *last_change = &changes[kKeptChanges - 1];
    // The number of the state written (1 before anything is), and the next one given.
    uint32_t written_id = 1;
    uint32_t next_id = 2;
    // The character states paragraphs ended in, with their numbers, the oldest replaced.
    struct EndState
    {
        CharState state;
        uint32_t id = 0;
    } end_states[kKeptChanges];
    size_t next_end_state = 0;
    size_t last_end_state = 0;
    // The last paragraph end from a state a change wrote: the groups it closed, and the state
    // and number it ended in.
    struct ParagraphEnd
    {
        uint32_t from_id = 0;
        RyKeptMarkup markup;
        CharState state;
        uint32_t id = 0;
    } paragraph_end;
    // The character words of the last list label and the state they were written from.
    struct LabelFormat
    {
        uint32_t from_id = 0;
        RyKeptMarkup markup;
    } label_format;
    // The start of a paragraph without attributes, after the first.
    RyKeptMarkup unstyled_start;
    bool has_unstyled_start = false;
    // What the start of a paragraph with attributes of its own is written from: the attributes
    // it writes, the list it names and the state its label's words change from.
    struct StartKey
    {
        // The attributes' numbers, each in bits of its own so that equal words are equal
        // attributes, compared a word at a time.
        uint64_t words[4] = {};

        bool operator==(const StartKey &other) const { return RyExchangeSameBytes(*this, other); }
    };
    // The last few such starts, the oldest replaced: list items and other styled paragraphs
    // repeat a few starts over and over, told apart only by a numbered label's text, which
    // goes between the two parts.
    struct StyledStart
    {
        bool kept = false;
        StartKey key;
        RyKeptMarkup before;
        bool numbered = false;
        RyKeptMarkup after;
    } styled_starts[kStyledStarts];
    size_t next_styled_start = 0;
    // Whether the start being written has a numbered label, and where its text lies in the
    // output.
    bool has_label_text = false;
    size_t label_start = 0;
    size_t label_end = 0;
    uint32_t paragraphs = 0;
    // Collecting alone, writing alone with the tables whole, or both.
    enum Mode
    {
        kCollect,
        kWrite,
        kBoth,
    } mode = kBoth;
    // Whether a list label took the field's style from the tables as they were then.
    bool used_default = false;
    // The field's own font and colours, which runs without their own inherit.
    RyStringRef field_face = nullptr;
    uint16_t field_size = 0;
    uint16_t field_style = kRyTextStylePlain;
    bool field_has_color = false;
    uint32_t field_color = 0;
    uint32_t field_border_color = 0;
    // Kept for their storage: the units of texts being compared or escaped, and the bytes of
    // a piece.
    std::u16string left, right, units;
    std::string bytes, chunk;
    RyExchangeTextChars chars;

    bool SameLink(const CharState &a, const CharState &b)
    {
        return a.has_link == b.has_link && RyExchangeSameUnits(a.link, b.link, left, right);
    }
    bool SameMetadata(const CharState &a, const CharState &b)
    {
        return a.has_metadata == b.has_metadata &&
               RyExchangeSameUnits(a.metadata, b.metadata, left, right);
    }

    // The number of the font in the table, which with add takes it when it is new; else 0.
    int32_t FontNumber(RyStringRef face, bool add)
    {
        for (const auto &known : font_numbers)
            if (known.first == face) return known.second;
        GetUnits(face, units);
        int32_t number = -1;
        for (size_t i = 0; i < fonts.size() && number < 0; i++)
            if (fonts[i] == units) number = int32_t(i);
        if (number < 0 && !add) return 0;
        if (number < 0)
        {
            fonts.push_back(units);
            number = int32_t(fonts.size() - 1);
        }
        font_numbers.emplace_back(face, number);
        return number;
    }
    int32_t AddColor(uint32_t rgb)
    {
        rgb &= 0xFFFFFF;
        for (size_t i = 0; i < colors.size(); i++)
            if (colors[i] == rgb) return int32_t(i);
        colors.push_back(rgb);
        return int32_t(colors.size() - 1);
    }
    // Ends the list being begun, if any: it joins the lists unless an equal one is there. Most
    // paragraphs are outside a list and end none, which is told in place.
    [[gnu::always_inline]] void StoreSignature()
    {
        if ((signature | skip_levels) != 0) StoreList();
    }
    [[gnu::noinline]] void StoreList()
    {
        // Skip paragraphs alone still name a list, one of as many levels as they reach.
        if (signature == 0) signature = skip_levels;
        skip_levels = 0;
        size_t position = 0;
        while (position < lists.size() && lists[position] != signature)
            position++;
        if (position == lists.size()) lists.push_back(signature);
        if (list_numbers.back() != position + 1) list_expected_otherwise = mode == kBoth;
        list_numbers.back() = uint32_t(position) + 1;
        signature = 0;
    }
    // The list a list begun as the signature is expected to become: one equal to it, else the
    // first one it could grow into, for a list gains only deeper levels; else a new one.
    uint32_t ExpectedList() const
    {
        uint32_t levels = Levels(signature);
        uint32_t styles = signature >> 4 & ((1u << 3 * levels) - 1);
        uint32_t grown = 0;
        for (size_t i = 0; i < lists.size(); i++)
        {
            if (lists[i] == signature) return uint32_t(i) + 1;
            if (grown == 0 && Levels(lists[i]) > levels &&
                (lists[i] >> 4 & ((1u << 3 * levels) - 1)) == styles)
                grown = uint32_t(i) + 1;
        }
        return grown != 0 ? grown : uint32_t(lists.size()) + 1;
    }
    // The number of the list the paragraph names, or 0.
    uint32_t ListNumber(uint32_t paragraph) const
    {
        uint32_t id = paragraph < list_ids.size() ? list_ids[paragraph] : 0;
        return id != 0 ? list_numbers[id - 1] : 0;
    }

    // The effective style of a piece; with add, its font and colours join the tables.
    CharState ComputeState(const RyBlock *run, bool add)
    {
        RyTextAttributesView own;
        if (run != nullptr) run->ViewStyleAttributes(own);
        auto has = [&](uint32_t bit) { return (own.mask & bit) != 0; };
        uint16_t style = has(RyTextAttributes::kTextStyle) ? own.text_style : field_style;
        CharState state;
        if ((style & (kRyTextStyleItalic | kRyTextStyleOblique)) != 0) state.flags |= kItalic;
        if (RyTextStyleGetWeight(style) == 7) state.flags |= kBold;
        if ((style & kRyTextStyleStrikeout) != 0) state.flags |= kStrike;
        if ((style & kRyTextStyleUnderline) != 0) state.flags |= kUnderline;
        if ((style & kRyTextStyleLink) != 0) state.flags |= kLink;
        if (has(RyTextAttributes::kTextShift) && own.text_shift > 0) state.flags |= kLowered;
        if (has(RyTextAttributes::kTextShift) && own.text_shift < 0) state.flags |= kRaised;
        RyStringRef face = has(RyTextAttributes::kFontName) ? own.font_name : field_face;
        uint16_t size = has(RyTextAttributes::kTextSize) ? own.text_size : field_size;
        state.size = int32_t(size) * 24 / 16;
        bool has_color = has(RyTextAttributes::kForeground) || field_has_color;
        uint32_t color = has(RyTextAttributes::kForeground) ? own.foreground : field_color;
        state.font = FontNumber(face, add);
        state.color = 0;
        if (add)
        {
            if (has_color) state.color = AddColor(color);
            if (has(RyTextAttributes::kBackground)) state.background = AddColor(own.background);
        }
        else
        {
            auto find = [&](uint32_t rgb)
            {
                for (size_t i = 0; i < colors.size(); i++)
                    if (colors[i] == (rgb & 0xFFFFFF)) return int32_t(i);
                return int32_t(0);
            };
            if (has_color) state.color = find(color);
            if (has(RyTextAttributes::kBackground)) state.background = find(own.background);
        }
        if (has(RyTextAttributes::kLinkText))
        {
            state.has_link = true;
            state.link = own.link_text;
        }
        if (has(RyTextAttributes::kMetadata))
        {
            state.has_metadata = true;
            state.metadata = own.metadata;
        }
        return state;
    }

    // A font name as native characters through the native escaping, so that braces and
    // backslashes in it cannot end its group; what the code page lacks is a "?".
    void WriteEscaped(RyMarkupBuffer &x_out, const std::u16string &x_units)
    {
        bytes.clear();
        for (char16_t unit : x_units)
            if (!Converts(unit, bytes)) bytes += '?';
        WriteNative(x_out, bytes.data(), bytes.size());
    }
    // A link or metadata as the quoted argument of a field instruction, which ends at the
    // first quote not behind a backslash: quotes and backslashes in it go behind one.
    void WriteArgument(RyStringRef string)
    {
        GetUnits(string, units);
        bytes.clear();
        for (char16_t unit : units)
        {
            if (unit == '"' || unit == '\\') bytes += '\\';
            if (!Converts(unit, bytes)) bytes += '?';
        }
        WriteNative(out, bytes.data(), bytes.size());
    }

    static void ListStyle(const RyParagraphStyle &style, uint32_t &r_style, uint32_t &r_level)
    {
        r_style = (style.packed >> 2) & 0xF;
        r_level = std::min<uint32_t>((style.packed >> 6) & 0xF, 8);
    }
    uint32_t BorderColor(const RyParagraphStyle &style) const
    {
        return (style.present_b & 0x40) != 0 ? style.border_color : field_border_color;
    }

    void CollectParagraph(const RyParagraphStyle &paragraph)
    {
        AddColor(BorderColor(paragraph));
        if ((paragraph.present_b & 0x2) != 0) AddColor(paragraph.background_color);
        uint32_t style, level;
        ListStyle(paragraph, style, level);
        if (style == 0)
            StoreSignature();
        else if (style != kRyListStyleSkip && Levels(signature) >= level + 1 &&
                 LevelStyle(signature, level) != style)
        {
            // Another style at a level the list has begins a list holding this level.
            StoreSignature();
        }
        bool begins = style != 0 && signature == 0 && skip_levels == 0;
        if (style == kRyListStyleSkip)
            skip_levels = std::max(skip_levels, level + 1);
        else if (style != 0 && Levels(signature) < level + 1)
        {
            signature = (signature & ~0xFu) | (level + 1);
            signature |= (style - 1) << (4 + 3 * level);
        }
        if (begins) list_numbers.push_back(ExpectedList());
        list_ids.push_back(style != 0 ? uint32_t(list_numbers.size()) : 0);
    }

    // The style of text without runs of its own, numbered from the tables as they stand.
    CharState DefaultState() { return ComputeState(nullptr, false); }
    static bool SameNumbers(const CharState &a, const CharState &b)
    {
        return a.font == b.font && a.color == b.color && a.background == b.background;
    }

    // The header, from the whole tables.
    void WriteHeader(RyMarkupBuffer &x_out)
    {
        x_out.Put("{\\rtf1\\ansi ");
        if (!fonts.empty())
        {
            x_out.Put("{\\fonttbl");
            for (size_t i = 0; i < fonts.size(); i++)
            {
                x_out.Put(Format("{\\f%lld\\fnil \\fcharset0 ", int64_t(i)));
                WriteEscaped(x_out, fonts[i]);
                x_out.Put(";}");
            }
            x_out.Put("}\n");
        }
        if (!colors.empty())
        {
            x_out.Put("{\\colortbl;");
            for (uint32_t rgb : colors)
                x_out.Put(Format("\\red%lld\\green%lld\\blue%lld;", (rgb >> 16) & 0xFF,
                                 (rgb >> 8) & 0xFF, rgb & 0xFF));
            x_out.Put("}\n");
        }
        if (lists.empty()) return;
        x_out.Put("{\\*\\listtable");
        for (size_t list = 0; list < lists.size(); list++)
        {
            x_out.Put("{\\list\n");
            for (uint32_t level = 0; level < Levels(lists[list]); level++)
            {
                uint32_t style = LevelStyle(lists[list], level);
                if (style <= kRyListStyleSquare)
                {
                    static const char *const kNames[] = {"disc", "circle", "square"};
                    static const int64_t kBullets[] = {8226, 9702, 9642};
                    x_out.Put("{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1"
                              "\\levelfollow0{\\*\\levelmarker \\{");
                    x_out.Put(kNames[style - 1]);
                    x_out.Put("\\}}");
                    x_out.Put(Format("{\\leveltext\\'01\\u%lld.;}{\\levelnumbers;}",
                                     kBullets[style - 1]));
                }
                else
                {
                    // Decimal, lower latin, upper latin, lower roman, upper roman.
                    static const int64_t kFormats[] = {0, 4, 3, 2, 1};
                    x_out.Put(Format("{\\listlevel\\levelnfc%lld\\leveljc0\\levelstartat1"
                                     "\\levelfollow0{\\leveltext\\'02\\'0%lld.;}"
                                     "{\\levelnumbers\\'01;}",
                                     kFormats[std::min<uint32_t>(style - 4, 4)], level));
                }
                WriteCharFormat(x_out, CharState(), default_state);
                x_out.Put("}\n");
            }
            x_out.Put(Format("\\listid%lld}\n", int64_t(list + 1)));
        }
        x_out.Put("}\n{\\*\\listoverridetable");
        for (size_t list = 0; list < lists.size(); list++)
            x_out.Put(Format("{\\listoverride\\listid%lld\\listoverridecount0\\ls%lld}\n",
                             int64_t(list + 1), int64_t(list + 1)));
        x_out.Put("}\n");
    }

    // A numbered label's text; a decimal one, the most common, written straight.
    void PutLabelText(uint32_t list_style, uint32_t number)
    {
        if (list_style != kRyListStyleDecimal) return out.Put(RyListLabelText(list_style, number));
        out.PutNumber(number);
        out.Put('.');
    }

    void WriteParagraphStart(const RyExchangeParagraph &paragraph)
    {
        if (!paragraph.is_first) out.Put("\\par ");
        out.Put("\\pard ");
        const RyParagraphStyle &style = *paragraph.style;
        auto color_number = [&](uint32_t rgb)
        {
            for (size_t i = 0; i < colors.size(); i++)
                if (colors[i] == (rgb & 0xFFFFFF)) return int64_t(i + 1);
            return int64_t(0);
        };
        if ((style.present_b & 0x2) != 0)
            WriteWord(out, "\\cbpat", color_number(style.background_color));
        if (style.border_width != 0)
        {
            out.Put("\\box\\brdrw");
            out.PutNumber(style.border_width * 20);
            out.Put("\\brdrcf");
            out.PutNumber(color_number(BorderColor(style)));
            WriteWord(out, "\\brdsp", style.padding * 20);
        }
        uint32_t list_style, level;
        ListStyle(style, list_style, level);
        int64_t first = style.first_indent, left_indent = style.left_indent;
        if (list_style != 0 && (style.present_b & 0x8) != 0)
        {
            int64_t indent = style.list_indent;
            first = -std::abs(indent);
            left_indent = style.left_indent + (int64_t(level) + 1) * indent;
        }
        else if (list_style != 0)
            first = -std::abs(first);
        if (first != 0) WriteWord(out, "\\fi", first * 20);
        if (left_indent != 0) WriteWord(out, "\\li", left_indent * 20);
        if (style.right_indent != 0) WriteWord(out, "\\ri", int64_t(style.right_indent) * 20);
        uint32_t list_id = ListNumber(paragraphs);
        if (list_id != 0)
        {
            out.Put("\\tx");
            out.PutNumber(std::abs(first) * 20);
            out.Put("\\ls");
            out.PutNumber(list_id);
            out.Put("\\ilvl");
            out.PutNumber(level);
            out.Put("{\\listtext\\tab");
            // Labels are in the field's own style, numbered from the tables as they stand;
            // whether the whole tables number it alike is asked at the end.
            if (mode == kBoth && !used_default)
            {
                default_state = DefaultState();
                used_default = true;
            }
            // The field's style, which stays once a label took it, from the state the last
            // paragraph ended in: its words again when that is the state they were written
            // from last.
            if (label_format.from_id == written_id)
                out.Put(label_format.markup);
            else
            {
                size_t mark = out.Size();
                WriteCharFormat(out, stack[depth], default_state);
                label_format.from_id = 0;
                label_format.markup.Assign(out.View().substr(mark));
                label_format.from_id = written_id;
            }
            if (list_style <= kRyListStyleSquare)
            {
                out.Put("\\u");
                out.PutNumber(list_style == kRyListStyleDisc     ? 8226
                              : list_style == kRyListStyleCircle ? 9702
                                                                 : 9642);
                out.Put(".\\tab}");
            }
            else if (list_style == kRyListStyleSkip)
                out.Put("\\tab}");
            else
            {
                out.Put(' ');
                has_label_text = true;
                label_start = out.Size();
                PutLabelText(list_style, uint32_t(paragraph.list_number));
                label_end = out.Size();
                out.Put("\\tab}");
            }
        }
        uint32_t align = style.packed & 0x3;
        if (align == 1) out.Put("\\qc ");
        if (align == 2) out.Put("\\qr ");
        if (style.space_above != 0) WriteWord(out, "\\sb", int64_t(style.space_above) * 20);
        if (style.space_below != 0) WriteWord(out, "\\sa", int64_t(style.space_below) * 20);
        paragraphs++;
    }

    void CloseGroups()
    {
        for (; depth > 0; depth--)
        {
            const CharState &level = stack[depth], &below = stack[depth - 1];
            if (!SameMetadata(level, below)) out.Put("}}");
            if (!SameLink(level, below)) out.Put("}}");
            if (level.background != below.background) out.Put('}');
        }
    }
    void Push(const CharState &state)
    {
        stack[depth + 1] = state;
        depth++;
    }

    void ReadOutWritten()
    {
        if (written_by == nullptr) return;
        depth = written_by->to_depth;
        std::copy(written_by->to, written_by->to + depth + 1, stack);
        written_by = nullptr;
    }
    // The change made before from what is written for a run of the run's style, now what is
    // written; its markup is the caller's to put. Null when there is none.
    [[gnu::always_inline]] const GroupChange *KnownChange(const RyBlock *run)
    {
        return RyFindKeptChange(changes, last_change, written_id, written_by,
                                RyExchangeRunProbe{run});
    }
    // Closes and opens groups and writes the character words from the written state to the
    // piece's, keeping the change for the next time.
    void ChangeGroups(const RyBlock *run)
    {
        // The change about to be replaced may be the one that wrote what is written.
        ReadOutWritten();
        // A run style met again has its fonts and colours in the tables already.
        CharState state = ComputeState(run, mode == kBoth);
        last_change->following = &changes[next_change];
        last_change = &changes[next_change];
        GroupChange &change = changes[next_change];
        next_change = (next_change + 1) % kKeptChanges;
        change.from_id = 0;
        uint32_t from_id = written_id;
        size_t mark = out.Size();
        if (!SameLink(state, stack[depth]) || !SameMetadata(state, stack[depth]) ||
            state.background != stack[depth].background)
            CloseGroups();
        if (state.has_link && !SameLink(state, stack[depth]))
        {
            out.Put("{\\field{\\*\\fldinst ");
            out.Put((state.flags & kLink) != 0 ? "HYPERLINK" : "VNANCHOR");
            out.Put(" \"");
            WriteArgument(state.link);
            out.Put("\"}{\\fldrslt ");
            CharState top = stack[depth];
            top.has_link = true;
            top.link = state.link;
            Push(top);
        }
        if (state.has_metadata && !SameMetadata(state, stack[depth]))
        {
            out.Put("{\\field{\\*\\fldinst VNMETADATA \"");
            WriteArgument(state.metadata);
            out.Put("\"}{\\fldrslt ");
            CharState top = stack[depth];
            top.has_metadata = true;
            top.metadata = state.metadata;
            Push(top);
        }
        if (state.background != stack[depth].background && state.background != -1)
        {
            out.Put('{');
            Push(stack[depth]);
        }
        WriteCharFormat(out, stack[depth], state);
        stack[depth] = state;
        change.to_depth = depth;
        std::copy(stack, stack + depth + 1, change.to);
        change.markup.Assign(out.View().substr(mark));
        change.key = RyExchangeRunKey(run);
        change.to_id = written_id = next_id++;
        change.from_id = from_id;
    }

    StartKey StartKeyOf(const RyParagraphStyle &style) const
    {
        uint64_t background = (style.present_b & 0x2) != 0 ? style.background_color : 0;
        uint64_t border_color = style.border_width != 0 ? BorderColor(style) : 0;
        uint16_t list_indent = (style.present_b & 0x8) != 0 ? uint16_t(style.list_indent) : 0;
        uint64_t list_id = ListNumber(paragraphs);
        uint64_t from_id = list_id != 0 ? written_id : 0;
        StartKey key;
        key.words[0] = (style.packed & 0x3FF) | uint64_t(style.present_b & 0x0A) << 10 |
                       uint64_t(style.border_width) << 16 | uint64_t(style.padding) << 24 |
                       list_id << 32;
        key.words[1] = background | border_color << 32;
        key.words[2] = list_indent | uint64_t(uint16_t(style.first_indent)) << 16 |
                       uint64_t(uint16_t(style.left_indent)) << 32 |
                       uint64_t(uint16_t(style.right_indent)) << 48;
        key.words[3] = style.space_above | uint64_t(style.space_below) << 16 | from_id << 32;
        return key;
    }
    // The start of a paragraph with attributes, after the first, as a kept one wrote it when it
    // was written from the same; the numbers of the colours its words name never change once
    // given, and a label takes its words from the state the key names. It stays out of the
    // walk's loop, so that the piece visits, which are many more, are put in place there.
    [[gnu::noinline]] void WriteStyledStart(const RyExchangeParagraph &paragraph)
    {
        const StartKey key = StartKeyOf(*paragraph.style);
        for (const StyledStart &kept : styled_starts)
        {
            if (!kept.kept || !(kept.key == key)) continue;
            out.Put(kept.before);
            if (kept.numbered)
            {
                uint32_t list_style = 0, level = 0;
                ListStyle(*paragraph.style, list_style, level);
                PutLabelText(list_style, uint32_t(paragraph.list_number));
            }
            out.Put(kept.after);
            paragraphs++;
            return;
        }
        size_t mark = out.Size();
        has_label_text = false;
        WriteParagraphStart(paragraph);
        StyledStart &kept = styled_starts[next_styled_start];
        next_styled_start = (next_styled_start + 1) % kStyledStarts;
        kept.kept = false;
        kept.numbered = has_label_text;
        std::string_view start = out.View().substr(mark);
        if (kept.numbered)
        {
            kept.before.Assign(start.substr(0, label_start - mark));
            kept.after.Assign(start.substr(label_end - mark));
        }
        else
        {
            kept.before.Assign(start);
            kept.after.Assign({});
        }
        kept.key = key;
        kept.kept = true;
    }

    // The walk's visits while writing.
    void BeginParagraph(const RyExchangeParagraph &paragraph)
    {
        ReadOutWritten();
        // A paragraph without attributes of its own, after the first, starts as the last such
        // one did: the numbers of the colours its words name never change once given.
        bool unstyled = !paragraph.has_style && !paragraph.is_first;
        if (unstyled && has_unstyled_start)
        {
            if (mode == kBoth)
            {
                // What collecting the defaults does once their colour is in the table.
                StoreSignature();
                list_ids.push_back(0);
            }
            out.Put(unstyled_start);
            paragraphs++;
            return;
        }
        if (mode == kBoth) CollectParagraph(*paragraph.style);
        if (paragraph.has_style && !paragraph.is_first) return WriteStyledStart(paragraph);
        size_t mark = out.Size();
        WriteParagraphStart(paragraph);
        size_t index = paragraphs - 1;
        if (!unstyled || (index < list_ids.size() && list_ids[index] != 0)) return;
        unstyled_start.Assign(out.View().substr(mark));
        has_unstyled_start = true;
    }
    void EndParagraph(const RyExchangeParagraph &paragraph)
    {
        // A paragraph ending from a state a change wrote ends as the last one from it did.
        if (written_by != nullptr && paragraph_end.from_id == written_id)
        {
            written_by = nullptr;
            out.Put(paragraph_end.markup);
            depth = 0;
            stack[0] = paragraph_end.state;
            written_id = paragraph_end.id;
            if (!paragraph.is_last) out.Put('\n');
            return;
        }
        uint32_t from_id = written_by != nullptr ? written_id : 0;
        ReadOutWritten();
        size_t mark = out.Size();
        CloseGroups();
        EndState *ended = nullptr;
        // The state the last paragraph ended in is tried first.
        for (size_t i = 0; i < kKeptChanges && ended == nullptr; i++)
        {
            EndState &known = end_states[(last_end_state + i) % kKeptChanges];
            if (known.id != 0 && known.state == stack[0])
            {
                last_end_state = (last_end_state + i) % kKeptChanges;
                ended = &known;
            }
        }
        if (ended == nullptr)
        {
            last_end_state = next_end_state;
            ended = &end_states[next_end_state];
            *ended = {stack[0], next_id++};
            next_end_state = (next_end_state + 1) % kKeptChanges;
        }
        written_id = ended->id;
        if (from_id != 0)
        {
            paragraph_end.from_id = 0;
            paragraph_end.markup.Assign(out.View().substr(mark));
            paragraph_end.state = stack[0];
            paragraph_end.id = written_id;
            paragraph_end.from_id = from_id;
        }
        if (!paragraph.is_last) out.Put('\n');
    }
    [[gnu::always_inline]] void Piece(const RyBlock *run, RyStringRef text, bool unicode,
                                      uint32_t start, uint32_t length)
    {
        const GroupChange *known = KnownChange(run);
        chars.Find(text, !unicode);
        if (known != nullptr && !unicode && chars.Native() != nullptr)
        {
            // The change's markup and the escaped text go into room made once.
            size_t count = chars.Count(start, length);
            char *const room = out.Room(known->markup.Padded() + count * kLongestEscape);
            char *at = room + RyMarkupBuffer::CopyKept(known->markup, room);
            at = EscapeNative(chars.Native() + start, count, at);
            out.Advance(size_t(at - room));
            return;
        }
        if (known != nullptr)
            out.Put(known->markup);
        else
            ChangeGroups(run);
        if (!unicode && chars.Native() != nullptr)
            return WriteNative(out, chars.Native() + start, chars.Count(start, length));
        if (!unicode)
        {
            bytes.resize(length);
            bytes.resize(RyStringGetNativeChars(text, {start, length}, bytes.data()));
            WriteNative(out, bytes.data(), bytes.size());
            return;
        }
        // The units where the text keeps them, else a copy.
        const char16_t *from = chars.Units();
        uint32_t count = chars.Count(start, length);
        if (from != nullptr)
            from += start;
        else
        {
            units.resize(length);
            units.resize(RyStringGetChars(text, {start, length}, units.data()));
            from = units.data();
            count = uint32_t(units.size());
        }
        for (uint32_t at = 0; at < count;)
        {
            chunk.clear();
            uint32_t consumed = 0;
            if (RyUnicodeToNativeChunk(from + at, count - at, chunk, consumed))
                WriteNative(out, chunk.data(), chunk.size());
            else
                for (uint32_t i = 0; i < consumed; i++)
                {
                    // The number of \u is a signed 16-bit one: units above 32767 wrap.
                    out.Put("\\u");
                    out.PutNumber(int16_t(from[at + i]));
                    out.Put('?');
                }
            at += consumed;
        }
    }
};

// The first of two walks: the tables alone.
struct Collector
{
    Writer &writer;

    void BeginParagraph(const RyExchangeParagraph &paragraph)
    {
        writer.CollectParagraph(*paragraph.style);
    }
    void Piece(const RyBlock *run, RyStringRef, bool, uint32_t, uint32_t)
    {
        (void)writer.ComputeState(run, true);
    }
    void EndParagraph(const RyExchangeParagraph &) {}
};

// A walk that visits nothing still writes one empty paragraph, in the field's colours.
const RyParagraphStyle kNoParagraphStyle;
const RyExchangeParagraph kEmptyParagraph = {nullptr, &kNoParagraphStyle, false, true, true, 0};

uint32_t EffectiveColor(RyField &field, uint32_t property, bool &r_has)
{
    RyExecContext context;
    RyNamedColor color = {nullptr, {0, 0, 0}, true};
    r_has = field.GetColor(context, property, true, color, false) && !color.empty;
    if (color.name != nullptr) RyValueRelease(color.name);
    if (!r_has) return 0;
    return uint32_t(color.color.red >> 8) << 16 | uint32_t(color.color.green >> 8) << 8 |
           (color.color.blue >> 8);
}

// The field's own font and colours, for the writer.
void TakeFieldStyle(const RyField &field, Writer &x_writer)
{
    auto &object = const_cast<RyField &>(field);
    RyNameRef face = nullptr;
    (void)object.GetEffectiveFontAttrs(face, x_writer.field_size, x_writer.field_style);
    x_writer.field_face = face != nullptr ? RyNameGetString(face) : nullptr;
    x_writer.field_style = field.GetEffectiveTextStyle();
    x_writer.field_color = EffectiveColor(object, kRyPropertyForeColor, x_writer.field_has_color);
    bool has_border = false;
    x_writer.field_border_color = EffectiveColor(object, kRyPropertyBorderColor, has_border);
}

// The tables collected whole by a first walk, the document written by a second.
template <typename Result>
bool ExportInTwoWalks(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                      Result &r_rtf)
{
    Writer writer;
    TakeFieldStyle(field, writer);
    writer.mode = Writer::kCollect;
    Collector collector{writer};
    RyExchangeWalk(field, true, false, first, start, end, collector);
    writer.StoreSignature();
    if (writer.list_ids.empty()) writer.CollectParagraph(kNoParagraphStyle);
    writer.mode = Writer::kWrite;
    writer.default_state = writer.DefaultState();
    writer.WriteHeader(writer.out);
    RyExchangeWalk(field, true, true, first, start, end, writer);
    if (writer.paragraphs == 0) writer.WriteParagraphStart(kEmptyParagraph);
    writer.out.Put("\n}");
    if constexpr (std::is_same_v<Result, RyDataRef>)
        return writer.out.HandOver(r_rtf);
    else
        return RyMarkupJoin(writer.out.View(), {}, r_rtf);
}

template <typename Result>
bool ExportRtf(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
               Result &r_rtf)
{
    Writer writer;
    TakeFieldStyle(field, writer);
    try
    {
        // The header goes in front of the document written first, into room kept for it when
        // the answer takes the buffer's room.
        if constexpr (std::is_same_v<Result, RyDataRef>) writer.out.KeepFrontRoom();
        RyExchangeWalk(field, true, true, first, start, end, writer);
        if (writer.paragraphs == 0)
        {
            writer.CollectParagraph(kNoParagraphStyle);
            writer.WriteParagraphStart(kEmptyParagraph);
        }
        writer.StoreSignature();
        CharState whole = writer.DefaultState();
        if (writer.list_expected_otherwise ||
            (writer.used_default && !Writer::SameNumbers(writer.default_state, whole)))
            return ExportInTwoWalks(field, first, start, end, r_rtf);
        writer.default_state = whole;
        writer.out.Put("\n}");
        RyMarkupBuffer header;
        writer.WriteHeader(header);
        if constexpr (std::is_same_v<Result, RyDataRef>)
            return writer.out.HandOver(header.View(), r_rtf);
        else
            return RyMarkupJoin(header.View(), writer.out.View(), r_rtf);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

} // namespace

bool RyFieldExportRtf(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                      std::string &r_rtf)
{
    return ExportRtf(field, first, start, end, r_rtf);
}

bool RyFieldExportRtf(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                      RyDataRef &r_rtf)
{
    return ExportRtf(field, first, start, end, r_rtf);
}

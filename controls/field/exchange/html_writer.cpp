// The HTML writer over the paragraphs and runs of a range: lists opened and closed as paragraph
// depths change, the paragraph's attributes on its "p", and thirteen inline slots ("a" outermost to
// "font" innermost) kept open across runs while they stay wanted.
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/html_entities.h"
#include "controls/field/exchange/kept_changes.h"
#include "controls/field/exchange/markup_buffer.h"
#include "controls/field/exchange/paragraph_walk.h"
#include "controls/field/exchange/plain_bytes.h"
#include "controls/field/exchange/run_texts.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "objects/appearance/text_style.h"
#include "objects/properties/custom_types.h"
#include "script/exec_context.h"

void RyHtmlEscapeChar(std::string &x_out, uint32_t codepoint, bool attribute)
{
    if (const char *name = RyHtmlEntityName(codepoint))
    {
        x_out += '&';
        x_out += name;
        x_out += ';';
        return;
    }
    // Ampersands in attributes are escaped too, as the reader decodes entities there.
    if (codepoint == '&') return void(x_out += "&amp;");
    if (!attribute && codepoint == '<') return void(x_out += "&lt;");
    if (!attribute && codepoint == '>') return void(x_out += "&gt;");
    if (attribute && codepoint == '"') return void(x_out += "&quot;");
    if (codepoint < 32 || codepoint >= 127)
    {
        x_out += "&#" + std::to_string(codepoint) + ";";
        return;
    }
    x_out += char(codepoint);
}

namespace
{

enum Slot : uint32_t
{
    kA,
    kSpan,
    kItalic,
    kBold,
    kStrike,
    kUnderline,
    kSup,
    kSub,
    kCondensed,
    kExpanded,
    kThreeDBox,
    kBox,
    kFont,
    kSlotCount,
};

const std::string_view kSlotTags[kSlotCount] = {"a",         "span", "i",   "b",         "strike",
                                                "u",         "sup",  "sub", "condensed", "expanded",
                                                "threedbox", "box",  "font"};
const std::string_view kSlotCloseTags[kSlotCount] = {
    "</a>",   "</span>",      "</i>",        "</b>",         "</strike>", "</u>",   "</sup>",
    "</sub>", "</condensed>", "</expanded>", "</threedbox>", "</box>",    "</font>"};
// Markup of a few bytes kept in a block of a fixed size: writing it copies the whole block into
// room made for it and moves on by its size, which costs less than copying a size found out.
struct FixedTag
{
    static constexpr size_t kBlock = 24;
    char bytes[kBlock] = {};
    size_t size = 0;

    constexpr FixedTag(std::string_view text) : size(text.size())
    {
        for (size_t i = 0; i < size; i++)
            bytes[i] = text[i];
    }
    std::string_view View() const { return {bytes, size}; }
};

// Puts fixed tags into room made for them, which the caller then advances over.
struct TagCursor
{
    char *at;

    void Put(const FixedTag &tag)
    {
        std::memcpy(at, tag.bytes, FixedTag::kBlock);
        at += tag.size;
    }
};

// The tag that opens a level of a list of each style: bullets in "ul", numbers in "ol", and a
// level a skip paragraph opens in a "ul" without a type of its own.
constexpr FixedTag kListOpenTags[16] = {{"<ol>\n"},
                                        {"<ul type=\"disc\">\n"},
                                        {"<ul type=\"circle\">\n"},
                                        {"<ul type=\"square\">\n"},
                                        {"<ol type=\"1\">\n"},
                                        {"<ol type=\"a\">\n"},
                                        {"<ol type=\"A\">\n"},
                                        {"<ol type=\"i\">\n"},
                                        {"<ol type=\"I\">\n"},
                                        {"<ul>\n"},
                                        {"<ol>\n"},
                                        {"<ol>\n"},
                                        {"<ol>\n"},
                                        {"<ol>\n"},
                                        {"<ol>\n"},
                                        {"<ol>\n"}};
constexpr FixedTag kBulletListClose{"</ul>"}, kListClose{"</ol>"}, kItemOpen{"<li>\n"},
    kItemClose{"</li>\n"}, kParagraphOpen{"<p>"};
// A paragraph start puts at most one item close, sixteen list closes, sixteen list opens, an
// item and a "p".
constexpr size_t kListTagsRoom = 36 * FixedTag::kBlock;
const std::string_view kAlignNames[] = {"left", "center", "right", "justify"};

bool HasUnits(RyStringRef string)
{
    return string != nullptr && RyStringGetLength(string) != 0;
}

// The inline elements a piece wants, or that are open: a bit per slot, and the values the
// opening tags of "a", "span", "sup" or "sub", and "font" carry, compared only while their
// slot is open. The texts are the runs' own strings, not held: the walk's paragraphs keep
// them.
struct InlineState
{
    RyStringRef link = nullptr;
    RyStringRef metadata = nullptr;
    RyStringRef face = nullptr;
    uint32_t open = 0;
    int32_t shift = 0;
    uint32_t color = 0;
    uint32_t background = 0;
    uint16_t size = 0;
    bool href = false;
    bool has_color = false;
    bool has_background = false;

    bool IsOpen(uint32_t slot) const { return (open & (1u << slot)) != 0; }
    void Open(uint32_t slot) { open |= 1u << slot; }
};

// The open slots innermost last, a slot and one a half-byte each from the low end up.
struct SlotStack
{
    uint64_t packed = 0;
    uint32_t count = 0;

    bool operator==(const SlotStack &) const = default;
    bool Empty() const { return count == 0; }
    void Push(uint32_t slot)
    {
        packed |= uint64_t(slot + 1) << (4 * count);
        count++;
    }
    uint32_t Pop()
    {
        count--;
        uint32_t slot = uint32_t((packed >> (4 * count)) & 0xF) - 1;
        packed &= ~(uint64_t(0xF) << (4 * count));
        return slot;
    }
};

// A change of the inline elements between two pieces, and the markup it wrote: runs styled
// alike in paragraph after paragraph make the same few changes over and over.
struct alignas(256) InlineChange
{
    // What was written before, known by the change that wrote it (none before the change is
    // first made): a number stands for one state and its open slots. And the style of the
    // piece's run.
    uint32_t from_id = 0;
    RyExchangeRunKey key;
    // What was written after, known by this change.
    uint32_t to_id = 0;
    InlineState to;
    SlotStack to_slots;
    RyKeptMarkup markup;
    // The change made after this one last time, which is tried first; itself at first.
    InlineChange *following = this;
};
constexpr size_t kKeptChanges = 8;
// A whole power of two apart, the changes are found by a shift rather than a multiplication.
static_assert(sizeof(InlineChange) == 256);

// Whether a character goes out as itself: printable ASCII that is not markup where it stands.
bool IsPlain(uint32_t unit, bool attribute)
{
    return unit >= 32 && unit < 127 && unit != '&' &&
           (attribute ? unit != '"' : unit != '<' && unit != '>');
}

// The native bytes that go out as themselves in text and in attribute values.
using TextBytes = RyPlainBytes<'&', '<', '>', '\x7F'>;
using AttributeBytes = RyPlainBytes<'&', '"', '&', '\x7F'>;

// A block of units checked and copied at once.
template <typename Unit> struct Lanes
{
    static constexpr size_t kCount = 16 / sizeof(Unit);
    using Vector [[gnu::vector_size(16)]] = Unit;
    using Bytes [[gnu::vector_size(kCount)]] = uint8_t;

    // Whether every character of the block goes out as itself; then its bytes are at r_to.
    static bool Copy(const Unit *from, char *r_to, bool attribute)
    {
        Vector block;
        std::memcpy(&block, from, sizeof block);
        auto plain = ((block - Unit(32)) < Unit(95)) & (block != Unit('&'));
        if (attribute)
            plain &= block != Unit('"');
        else
            plain &= (block != Unit('<')) & (block != Unit('>'));
        uint64_t halves[2];
        std::memcpy(halves, &plain, sizeof halves);
        if ((halves[0] & halves[1]) != ~uint64_t(0)) return false;
        Bytes bytes = __builtin_convertvector(block, Bytes);
        std::memcpy(r_to, &bytes, sizeof bytes);
        return true;
    }
};

bool IsBullet(uint32_t style)
{
    return style >= kRyListStyleDisc && style <= kRyListStyleSquare;
}

// The styles of the open list levels, outermost first: a paragraph's depth is at most 16.
struct ListLevels
{
    uint8_t styles[16] = {};
    uint32_t count = 0;

    bool empty() const { return count == 0; }
    uint32_t size() const { return count; }
    uint32_t back() const { return styles[count - 1]; }
    void push_back(uint32_t style) { styles[count++] = uint8_t(style); }
    void pop_back() { count--; }
};

struct Writer
{
    Writer(const RyField &of, bool with_inherited) : field(of), effective(with_inherited) {}

    const RyField &field;
    bool effective;
    RyMarkupBuffer out;
    // The text being written as units or bytes, a reference being escaped, and the units of
    // two texts being compared, kept for their storage.
    RyExchangeTextChars chars;
    std::u16string units;
    std::string native;
    std::string reference;
    std::u16string left, right;
    ListLevels lists;
    // What is written: the state and open slots of the change that wrote it when there is one,
    // read out into written and open only when a new change is worked out or a paragraph
    // ends, else these two themselves.
    const InlineChange *written_by = nullptr;
    InlineState written;
    SlotStack open;
    // What is written, known by the change that wrote it: kNothingOpen at a paragraph's
    // start, where nothing is open.
    static constexpr uint32_t kNothingOpen = 1;
    uint32_t written_id = kNothingOpen;
    uint32_t next_id = kNothingOpen + 1;
    InlineChange changes[kKeptChanges];
    // The last end of a paragraph but the last from a state a change wrote: the tags it
    // closed and its own.
    struct ParagraphEnd
    {
        uint32_t from_id = 0;
        RyKeptMarkup markup;
    } paragraph_end;
    size_t next_change = 0;
    // The change made or taken last.
    InlineChange *last_change = &changes[kKeptChanges - 1];
    // The field's own font and colour, for the effective form.
    RyStringRef field_face = nullptr;
    uint16_t field_size = 0;
    uint16_t field_style = kRyTextStylePlain;
    bool field_has_color = false;
    uint32_t field_color = 0;

    // Whether the slot is open in one state and not in the other, or open in both with other
    // values.
    bool Differs(uint32_t slot, const InlineState &a, const InlineState &b)
    {
        if (a.IsOpen(slot) != b.IsOpen(slot)) return true;
        if (!a.IsOpen(slot)) return false;
        switch (slot)
        {
        case kA:
            return a.href != b.href || !RyExchangeSameUnits(a.link, b.link, left, right);
        case kSpan:
            return !RyExchangeSameUnits(a.metadata, b.metadata, left, right);
        case kSup:
        case kSub:
            return a.shift != b.shift;
        case kFont:
            return a.size != b.size || a.has_color != b.has_color || a.color != b.color ||
                   a.has_background != b.has_background || a.background != b.background ||
                   !RyExchangeSameUnits(a.face, b.face, left, right);
        default:
            return false;
        }
    }

    // The characters, code point by code point: native bytes, or units where a surrogate
    // pair is one when both halves are there.
    template <typename Unit> void Escaped(const Unit *x_chars, size_t count, bool attribute)
    {
        for (size_t i = 0; i < count;)
        {
            // Stretches that need no reference go out whole, a block of lanes at a time.
            char *at = out.Room(count - i);
            size_t plain = 0;
            if constexpr (sizeof(Unit) == 1)
                plain = attribute ? AttributeBytes::Copy(x_chars + i, count - i, at)
                                  : TextBytes::Copy(x_chars + i, count - i, at);
            else
            {
                while (i + plain + Lanes<Unit>::kCount <= count &&
                       Lanes<Unit>::Copy(x_chars + i + plain, at + plain, attribute))
                    plain += Lanes<Unit>::kCount;
                while (i + plain < count && IsPlain(x_chars[i + plain], attribute))
                {
                    at[plain] = char(x_chars[i + plain]);
                    plain++;
                }
            }
            out.Advance(plain);
            i += plain;
            if (i == count) return;
            uint32_t unit = x_chars[i++];
            if constexpr (sizeof(Unit) == 1)
                unit = RyNativeCharMapToUnicode(char(unit));
            else if (unit >= 0xD800 && unit < 0xDC00 && i < count && x_chars[i] >= 0xDC00 &&
                     x_chars[i] < 0xE000)
                unit = 0x10000 + ((unit - 0xD800) << 10) + (x_chars[i++] - 0xDC00);
            reference.clear();
            RyHtmlEscapeChar(reference, unit, attribute);
            out.Put(reference);
        }
    }
    // [start, start + length) of the text, native text read as its bytes.
    void EscapedText(RyStringRef string, uint32_t start, uint32_t length, bool attribute)
    {
        chars.Find(string);
        if (const char *bytes = chars.Native())
            return Escaped(reinterpret_cast<const uint8_t *>(bytes + start),
                           chars.Count(start, length), attribute);
        if (const char16_t *at = chars.Units())
            return Escaped(at + start, chars.Count(start, length), attribute);
        if (RyStringIsNative(string))
        {
            native.resize(length);
            native.resize(RyStringGetNativeChars(string, {start, length}, native.data()));
            Escaped(reinterpret_cast<const uint8_t *>(native.data()), native.size(), attribute);
            return;
        }
        units.resize(length);
        units.resize(RyStringGetChars(string, {start, length}, units.data()));
        Escaped(units.data(), units.size(), attribute);
    }
    void EscapedString(RyStringRef string, bool attribute)
    {
        if (string != nullptr) EscapedText(string, 0, RyStringGetLength(string), attribute);
    }
    void Attribute(std::string_view name, int64_t value)
    {
        out.Put(' ');
        out.Put(name);
        out.Put("=\"");
        out.PutNumber(value);
        out.Put('"');
    }
    void ColorAttribute(std::string_view name, uint32_t rgb)
    {
        out.Put(name);
        out.PutHexColor(rgb);
        out.Put('"');
    }
    const FixedTag &ClosingTag() const
    {
        return IsBullet(lists.back()) ? kBulletListClose : kListClose;
    }
    void CloseList()
    {
        out.Put(ClosingTag().View());
        lists.pop_back();
    }
    void CloseList(TagCursor &x_tags)
    {
        x_tags.Put(ClosingTag());
        lists.pop_back();
    }
    [[gnu::always_inline]] void BeginParagraph(const RyExchangeParagraph &paragraph)
    {
        // Most paragraphs of most texts are plain ones outside lists.
        if (!effective && !paragraph.has_style && lists.empty())
            return out.Put(std::string_view("<p>"));
        BeginListsAndParagraph(paragraph);
    }
    [[gnu::noinline]] void BeginListsAndParagraph(const RyExchangeParagraph &paragraph)
    {
        const RyParagraphStyle &style = *paragraph.style;
        uint32_t list_style = 0, depth = 0;
        if (paragraph.has_style && (style.present_a & 0x2) != 0 && ((style.packed >> 2) & 0xF) != 0)
        {
            list_style = (style.packed >> 2) & 0xF;
            depth = ((style.packed >> 6) & 0xF) + 1;
        }
        bool skip = list_style == kRyListStyleSkip;
        char *room = out.Room(kListTagsRoom);
        TagCursor tags{room};
        if (!lists.empty() && !(skip && depth == lists.size())) tags.Put(kItemClose);
        while (lists.size() > depth)
            CloseList(tags);
        bool numbered = false;
        if (depth > 0)
        {
            if (lists.size() == depth && !skip && list_style != lists.back()) CloseList(tags);
            while (lists.size() < depth)
            {
                tags.Put(kListOpenTags[list_style]);
                lists.push_back(list_style);
            }
            numbered = !skip && (style.present_c & 0x4) != 0 && style.list_index != 0;
            if (!skip && !numbered) tags.Put(kItemOpen);
        }
        // A list item's own list attributes went on its "li".
        bool list_attributes_only = (style.present_a & ~0x2) == 0 && style.present_b == 0 &&
                                    (style.present_c & ~0x4) == 0 &&
                                    (style.switches & kRyParagraphSwitchHidden) == 0;
        bool plain = !effective && (!paragraph.has_style || list_attributes_only);
        if (plain && !numbered) tags.Put(kParagraphOpen);
        out.Advance(size_t(tags.at - room));
        if (numbered)
        {
            out.Put("<li value=\"");
            out.PutNumber(style.list_index);
            out.Put("\">");
            if (plain) out.Put(kParagraphOpen.View());
        }
        if (plain) return;
        auto a = [&](uint8_t bit) { return effective || (style.present_a & bit) != 0; };
        auto b = [&](uint8_t bit) { return effective || (style.present_b & bit) != 0; };
        out.Put("<p");
        if ((style.present_c & 0x2) != 0 && style.metadata != nullptr)
        {
            out.Put(" metadata=\"");
            EscapedString(style.metadata, true);
            out.Put('"');
        }
        if (a(0x1))
        {
            out.Put(" align=\"");
            out.Put(kAlignNames[style.packed & 0x3]);
            out.Put('"');
        }
        if ((style.present_b & 0x8) != 0)
            Attribute("listindent", style.list_indent);
        else if (a(0x4))
            Attribute("firstindent", style.first_indent);
        if (a(0x8)) Attribute("leftindent", style.left_indent);
        if (a(0x10)) Attribute("rightindent", style.right_indent);
        if (a(0x20)) Attribute("spaceabove", style.space_above);
        if (a(0x40)) Attribute("spacebelow", style.space_below);
        if (a(0x80))
        {
            out.Put(" tabstops=\"");
            for (uint16_t i = 0; i < style.tab_stop_count; i++)
            {
                if (i != 0) out.Put(',');
                out.PutNumber(style.tab_stops[i]);
            }
            out.Put('"');
        }
        if (b(0x1))
        {
            out.Put(" tabalign=\"");
            for (uint16_t i = 0; i < style.tab_alignment_count; i++)
            {
                if (i != 0) out.Put(',');
                out.Put(kAlignNames[style.tab_alignments[i] & 3]);
            }
            out.Put('"');
        }
        if ((style.present_b & 0x2) != 0) ColorAttribute(" bgcolor=\"", style.background_color);
        if (b(0x4)) Attribute("borderwidth", style.border_width);
        if (b(0x40)) ColorAttribute(" bordercolor=\"", style.border_color);
        if (effective || (style.present_c & 0x1) != 0) Attribute("padding", style.padding);
        if (b(0x10))
            out.Put((style.switches & kRyParagraphSwitchHGrid) != 0 ? " hgrid" : " nohgrid");
        if (b(0x20))
            out.Put((style.switches & kRyParagraphSwitchVGrid) != 0 ? " vgrid" : " novgrid");
        if (b(0x80))
            out.Put((style.switches & kRyParagraphSwitchDontWrap) != 0 ? " nowrap" : " wrap");
        if ((style.switches & kRyParagraphSwitchHidden) != 0) out.Put(" hidden");
        out.Put('>');
    }
    void Wanted(const RyTextAttributesView &own, InlineState &r_wanted) const
    {
        if (!effective && own.mask == 0) return;
        auto has = [&](uint32_t bit) { return (own.mask & bit) != 0; };
        bool styled = has(RyTextAttributes::kTextStyle);
        uint16_t style = styled ? own.text_style : effective ? field_style : 0;
        if (styled || effective)
        {
            auto open_if = [&](uint32_t slot, bool wanted)
            {
                if (wanted) r_wanted.Open(slot);
            };
            open_if(kItalic, (style & (kRyTextStyleItalic | kRyTextStyleOblique)) != 0);
            open_if(kBold, RyTextStyleGetWeight(style) == 7);
            open_if(kStrike, (style & kRyTextStyleStrikeout) != 0);
            open_if(kUnderline, (style & kRyTextStyleUnderline) != 0);
            open_if(kBox, (style & kRyTextStyleBox) != 0);
            open_if(kThreeDBox, (style & kRyTextStyleThreeDBox) != 0);
            open_if(kExpanded, RyTextStyleGetWidth(style) == 7);
            open_if(kCondensed, RyTextStyleGetWidth(style) == 3);
        }
        if (has(RyTextAttributes::kTextShift) || effective)
        {
            r_wanted.shift = own.text_shift;
            r_wanted.Open(own.text_shift < 0 ? kSup : kSub);
        }
        if (has(RyTextAttributes::kForeground))
            r_wanted.has_color = true, r_wanted.color = own.foreground & 0xFFFFFF;
        else if (effective && field_has_color)
            r_wanted.has_color = true, r_wanted.color = field_color;
        if (has(RyTextAttributes::kBackground))
            r_wanted.has_background = true, r_wanted.background = own.background & 0xFFFFFF;
        if (has(RyTextAttributes::kFontName))
            r_wanted.face = own.font_name;
        else if (effective)
            r_wanted.face = field_face;
        if (has(RyTextAttributes::kTextSize))
            r_wanted.size = own.text_size;
        else if (effective)
            r_wanted.size = field_size;
        if (r_wanted.has_color || r_wanted.has_background || HasUnits(r_wanted.face) ||
            r_wanted.size != 0)
            r_wanted.Open(kFont);
        bool link_bit = (style & kRyTextStyleLink) != 0;
        if (has(RyTextAttributes::kLinkText) || link_bit)
        {
            r_wanted.Open(kA);
            r_wanted.link = own.link_text;
            r_wanted.href = link_bit;
        }
        if (has(RyTextAttributes::kMetadata))
        {
            r_wanted.Open(kSpan);
            r_wanted.metadata = own.metadata;
        }
    }
    void CloseTag(uint32_t slot) { out.Put(kSlotCloseTags[slot]); }
    void CloseDownTo(uint32_t slot)
    {
        while (!open.Empty())
        {
            uint32_t top = open.Pop();
            CloseTag(top);
            // The values a closed slot kept are never compared.
            written.open &= ~(1u << top);
            if (top == slot && slot > kSpan) return;
        }
    }
    void OpenSlot(uint32_t slot, const InlineState &state)
    {
        switch (slot)
        {
        case kA:
            if (!HasUnits(state.link))
                out.Put("<a>");
            else
            {
                out.Put(state.href ? "<a href=\"" : "<a name=\"");
                EscapedString(state.link, true);
                out.Put("\">");
            }
            break;
        case kSpan:
            out.Put("<span metadata=\"");
            EscapedString(state.metadata, true);
            out.Put("\">");
            break;
        case kSup:
        case kSub:
            out.Put('<');
            out.Put(kSlotTags[slot]);
            out.Put(" shift=\"");
            out.PutNumber(state.shift);
            out.Put("\">");
            break;
        case kFont:
            out.Put("<font");
            if (HasUnits(state.face))
            {
                out.Put(" face=\"");
                EscapedString(state.face, true);
                out.Put('"');
            }
            if (state.size != 0) Attribute("size", state.size);
            if (state.has_color) ColorAttribute(" color=\"", state.color);
            if (state.has_background) ColorAttribute(" bgcolor=\"", state.background);
            out.Put('>');
            break;
        default:
            out.Put('<');
            out.Put(kSlotTags[slot]);
            out.Put('>');
            break;
        }
        open.Push(slot);
        written.Open(slot);
    }
    void ReadOutWritten()
    {
        if (written_by == nullptr) return;
        written = written_by->to;
        open = written_by->to_slots;
        written_by = nullptr;
    }
    // The change made before from what is written for a run of the run's style, now what is
    // written; its markup is the caller's to put. Null when there is none.
    [[gnu::always_inline]] const InlineChange *KnownChange(const RyBlock *run)
    {
        return RyFindKeptChange(changes, last_change, written_id, written_by,
                                RyExchangeRunProbe{run});
    }
    // Closes and opens the slots from what is written to what the run wants, keeping the
    // change for the next time.
    void ChangeInline(const RyBlock *run)
    {
        // The change about to be replaced may be the one that wrote what is written.
        ReadOutWritten();
        RyTextAttributesView own;
        if (run != nullptr) run->ViewStyleAttributes(own);
        InlineState wanted;
        Wanted(own, wanted);
        last_change->following = &changes[next_change];
        last_change = &changes[next_change];
        InlineChange &change = changes[next_change];
        next_change = (next_change + 1) % kKeptChanges;
        change.from_id = 0;
        uint32_t from_id = written_id;
        size_t mark = out.Size();
        // The slots in order, visiting only the open ones.
        for (uint32_t slots = written.open; slots != 0; slots &= slots - 1)
        {
            uint32_t slot = uint32_t(std::countr_zero(slots));
            if (written.IsOpen(slot) && Differs(slot, wanted, written)) CloseDownTo(slot);
        }
        for (uint32_t slots = wanted.open; slots != 0; slots &= slots - 1)
        {
            uint32_t slot = uint32_t(std::countr_zero(slots));
            if (Differs(slot, wanted, written)) OpenSlot(slot, wanted);
        }
        // Every slot still open is wanted with the values it was opened with; every other
        // wanted one was opened just now.
        written = wanted;
        written_id = next_id++;
        change.to = wanted;
        change.to_id = written_id;
        change.to_slots = open;
        change.markup.Assign(out.View().substr(mark));
        change.key = RyExchangeRunKey(run);
        change.from_id = from_id;
    }
    void Piece(const RyBlock *run, RyStringRef text, bool unicode, uint32_t start, uint32_t length)
    {
        const InlineChange *known = KnownChange(run);
        bool image = run != nullptr && run->IsImage();
        if (known != nullptr && !image)
        {
            chars.Find(text, !unicode);
            if (const char *bytes = chars.Native())
            {
                // The change's markup and the stretch of text that needs no reference go into
                // room made once.
                const uint8_t *from = reinterpret_cast<const uint8_t *>(bytes + start);
                size_t count = chars.Count(start, length);
                char *at = out.Room(known->markup.Padded() + count);
                size_t size = RyMarkupBuffer::CopyKept(known->markup, at);
                size_t plain = TextBytes::Copy(from, count, at + size);
                out.Advance(size + plain);
                if (plain < count) Escaped(from + plain, count - plain, false);
                return;
            }
        }
        if (known != nullptr)
            out.Put(known->markup);
        else
            ChangeInline(run);
        if (image)
        {
            out.Put("<img src=\"");
            EscapedString(run->GetImageSource(), true);
            out.Put("\" char=\"");
        }
        EscapedText(text, start, length, image);
        if (image) out.Put("\">");
    }
    void EndParagraph(const RyExchangeParagraph &paragraph)
    {
        // What closed slots held is never compared: a paragraph starts from nothing open.
        if (!paragraph.is_last && written_by != nullptr && paragraph_end.from_id == written_id)
        {
            // It ends as the last paragraph that ended from the state a change wrote.
            written_by = nullptr;
            out.Put(paragraph_end.markup);
            written = {};
            open = {};
            written_id = kNothingOpen;
            return;
        }
        uint32_t from_id = written_by != nullptr ? written_id : 0;
        ReadOutWritten();
        size_t mark = out.Size();
        CloseDownTo(kSlotCount);
        written = {};
        written_id = kNothingOpen;
        if (!paragraph.is_last)
        {
            out.Put("</p>\n");
            if (from_id == 0) return;
            paragraph_end.from_id = 0;
            paragraph_end.markup.Assign(out.View().substr(mark));
            paragraph_end.from_id = from_id;
            return;
        }
        if (lists.empty())
        {
            out.Put("</p>");
            return;
        }
        out.Put("</p>\n</li>\n");
        while (!lists.empty())
            CloseList();
    }
};

template <typename Result>
bool ExportHtml(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                bool effective, Result &r_html)
{
    Writer writer{field, effective};
    if (effective)
    {
        auto &object = const_cast<RyField &>(field);
        RyNameRef face = nullptr;
        uint16_t style = 0;
        (void)object.GetEffectiveFontAttrs(face, writer.field_size, style);
        writer.field_face = face != nullptr ? RyNameGetString(face) : nullptr;
        writer.field_style = field.GetEffectiveTextStyle();
        RyExecContext context;
        RyNamedColor color = {nullptr, {0, 0, 0}, true};
        if (object.GetColor(context, kRyPropertyForeColor, true, color, false) && !color.empty)
        {
            writer.field_has_color = true;
            writer.field_color = uint32_t(color.color.red >> 8) << 16 |
                                 uint32_t(color.color.green >> 8) << 8 | (color.color.blue >> 8);
        }
        if (color.name != nullptr) RyValueRelease(color.name);
    }
    try
    {
        RyExchangeWalk(field, effective, false, first, start, end, writer);
        if constexpr (std::is_same_v<Result, RyDataRef>)
            return writer.out.HandOver(r_html);
        else
            return RyMarkupJoin(writer.out.View(), {}, r_html);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

} // namespace

bool RyFieldExportHtml(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                       bool effective, std::string &r_html)
{
    return ExportHtml(field, first, start, end, effective, r_html);
}

bool RyFieldExportHtml(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                       bool effective, RyDataRef &r_html)
{
    return ExportHtml(field, first, start, end, effective, r_html);
}

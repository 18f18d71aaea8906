// The HTML reader: the dialect the writer makes and a useful part of ordinary HTML (headings,
// line breaks, lists, preformatted text, the common inline elements, entities, a UTF-8
// charset), read into a new paragraph list. Nothing is an error: what is not understood is
// skipped, and deeper nesting than the stacks hold is ignored.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/html_entities.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/appearance/text_style.h"
#include "platform/interface/screen_context.h"
#include "script/property_ids.h"

namespace
{

// The numbers carry meaning. Codes below 17 are blocks and those from 17 on are inline, which
// EndInlineStyles and Pop rely on; the headings run without a gap from kH1 to kH6, because Heading
// uses the distance from kH1 as an index. The values must agree with kTags.
enum Tag : int32_t
{
    kNone = 0,
    kP = 1,
    kLi = 2,
    kH1 = 3,
    kH6 = 8,
    kBlockquote = 9,
    kDt = 10,
    kDd = 11,
    kBr = 12,
    kHr = 13,
    kOl = 14,
    kUl = 15,
    kPre = 16,
    kA = 18,
    kImg = 19,
    kFont = 20,
    kB = 21,
    kI = 22,
    kU = 23,
    kStrike = 24,
    kCondensed = 25,
    kExpanded = 26,
    kBox = 27,
    kThreeDBox = 28,
    kSub = 29,
    kSup = 30,
    kSpan = 31,
    kMeta = 34,
    kEm = 43,
    kStrong = 45,
};

struct TagName
{
    const char *name;
    int32_t code;
};

// The index is the stored value: ParagraphAttributes uses it as it is for a tab alignment and
// shifted left by 9 for a text alignment, so "right" is 2 or 1024. The order must not change.
const char *const kAlignments[] = {"left", "center", "right", "justify"};

// Some names, such as "title" or "table", have a code but no enumerator. Apply does nothing for
// them beyond noting an opening tag, and the text between their tags is read like other text.
const TagName kTags[] = {
    {"p", 1},        {"li", 2},         {"h1", 3},       {"h2", 4},         {"h3", 5},
    {"h4", 6},       {"h5", 7},         {"h6", 8},       {"blockquote", 9}, {"dt", 10},
    {"dd", 11},      {"br", 12},        {"hr", 13},      {"ol", 14},        {"ul", 15},
    {"pre", 16},     {"a", 18},         {"img", 19},     {"font", 20},      {"b", 21},
    {"i", 22},       {"u", 23},         {"strike", 24},  {"condensed", 25}, {"expanded", 26},
    {"box", 27},     {"threedbox", 28}, {"sub", 29},     {"sup", 30},       {"span", 31},
    {"title", 32},   {"head", 33},      {"meta", 34},    {"html", 35},      {"body", 36},
    {"address", 37}, {"big", 38},       {"caption", 39}, {"cite", 40},      {"code", 41},
    {"def", 42},     {"em", 43},        {"small", 44},   {"strong", 45},    {"var", 46},
    {"table", 47},   {"td", 48},        {"th", 49},      {"tr", 50},
};

// The most list levels and style entries kept; deeper ones are ignored.
constexpr size_t kMostLists = 16;
// The count includes the plain entry at the bottom of the stack, so 255 nested entries fit.
constexpr size_t kMostStyles = 256;

bool SameWord(const std::string &a, const char *b)
{
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    // The casts to uint8_t are needed because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    for (size_t i = 0; i < length; i++)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
    return true;
}

int32_t TagCode(const std::string &name)
{
    // An unknown name ends as kNone, for which Apply changes no text, style or list.
    for (const TagName &tag : kTags)
        if (SameWord(name, tag.name)) return tag.code;
    return kNone;
}

// The entity names read: HTML 4's, and "apos".
uint32_t EntityCodepoint(const std::string &name)
{
    // Built once, on first use, by turning RyHtmlEntityName round, so the reader knows each name
    // the writer can get from it. The five names given directly are below 160, where that function
    // answers null. The lookup regards case, since "Dagger" and "dagger" are different characters.
    static const std::unordered_map<std::string, uint32_t> names = []
    {
        std::unordered_map<std::string, uint32_t> table = {
            {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"apos", 39}};
        for (uint32_t codepoint = 160; codepoint <= 0x2666; codepoint++)
            if (const char *entity = RyHtmlEntityName(codepoint)) table[entity] = codepoint;
        return table;
    }();
    auto found = names.find(name);
    // 0 can mean "unknown" because no entry has that code point.
    return found != names.end() ? found->second : 0;
}

// A run's style while reading: what RyTextAttributes carries, in values of its own.
struct Style
{
    // Tells which of the other fields are set, so that a foreground of 0 differs from no
    // foreground at all.
    uint32_t mask = 0;
    uint32_t foreground = 0;
    uint32_t background = 0;
    std::u16string link;
    std::u16string image;
    std::u16string metadata;
    std::u16string font;
    uint16_t style = 0;
    uint16_t size = 0;
    int32_t shift = 0;

    bool operator==(const Style &other) const
    {
        // Append uses this to decide whether text can join the waiting run. A field missing from
        // the comparison would let text go on under the previous style.
        return mask == other.mask && foreground == other.foreground &&
               background == other.background && link == other.link && image == other.image &&
               metadata == other.metadata && font == other.font && style == other.style &&
               size == other.size && shift == other.shift;
    }
    // The named change on the style there is, or on plain when there is none.
    void ChangeStyle(void (*change)(uint16_t &))
    {
        // Without the mask bit the style field holds nothing set, so the change starts from plain.
        // With it the change adds to what outer tags did, which is how an "i" inside a "b" gets
        // both.
        if ((mask & RyTextAttributes::kTextStyle) == 0) style = kRyTextStylePlain;
        mask |= RyTextAttributes::kTextStyle;
        change(style);
    }
};

// A failure is cleared, not reported, so one lost string does not stop the import. ParseColor
// tests the result for null.
RyOwned<RyString> MakeString(const std::u16string &units)
{
    RyOwned<RyString> string;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()))
        RyErrorReset();
    return string;
}

// Turns bytes into UTF-16 and does not fail. With utf8, a sequence that is cut short or has a
// wrong continuation byte gives its first byte as a character of the same number, and reading goes
// on at the next byte. Without utf8 each byte is mapped from Windows-1252.
std::u16string Utf16(const std::string &bytes, bool utf8)
{
    std::u16string units;
    for (size_t i = 0; i < bytes.size();)
    {
        uint32_t codepoint = uint8_t(bytes[i]);
        size_t length = 1;
        if (utf8 && codepoint >= 0xC0)
        {
            // The lead byte tells how many bytes follow and how many of its own bits count. 0xE2
            // has two followers and keeps its low four bits, so E2 82 AC builds up 0x2, 0x82 and
            // then 0x20AC, the euro sign.
            size_t extra = codepoint >= 0xF0 ? 3 : codepoint >= 0xE0 ? 2 : 1;
            uint32_t value = codepoint & (0x3F >> extra);
            bool ok = i + extra < bytes.size();
            for (size_t k = 1; ok && k <= extra; k++)
            {
                uint8_t next = uint8_t(bytes[i + k]);
                ok = (next & 0xC0) == 0x80;
                value = value << 6 | (next & 0x3F);
            }
            if (ok && value <= 0x10FFFF) codepoint = value, length = extra + 1;
        }
        else if (!utf8 || codepoint < 0x80)
            codepoint = RyUnicodeMapFromWindows1252(uint8_t(codepoint));
        if (codepoint >= 0x10000)
        {
            // Past 16 bits the value less 0x10000 is split into two halves of ten bits: 0x1F600
            // becomes 0xD83D and 0xDE00.
            units += char16_t(0xD800 + ((codepoint - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((codepoint - 0x10000) & 0x3FF));
        }
        else
            units += char16_t(codepoint);
        i += length;
    }
    return units;
}

// An empty or unknown colour gives nullopt with the error cleared, and the callers then leave the
// attribute unset.
std::optional<uint32_t> ParseColor(const std::u16string &text)
{
    RyOwned<RyString> string = MakeString(text);
    RyColor color{};
    if (string.get() == nullptr || RyStringIsEmpty(string) ||
        !RyScreenContextGet().ParseColorWithName(string, color, nullptr))
    {
        RyErrorReset();
        return std::nullopt;
    }
    // The channels are 16 bits wide and the upper byte of each is kept, packed as red, green,
    // blue: 0xFFFF, 0x8080 and 0 give 0xFF8000.
    return uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 | (color.blue >> 8);
}

// A number at the start of the text, as the attributes give them; 0 when there is none.
int32_t ParseInteger(const std::u16string &text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        i++;
    bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) i++;
    int64_t value = 0;
    // Holding the value at INT32_MAX on each step keeps a long row of digits from overflowing, and
    // its negation still fits. Reading stops at the first other character, so "12pt" gives 12.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; i++)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), INT32_MAX);
    return int32_t(negative ? -value : value);
}

struct Attribute
{
    std::string name;
    std::u16string value;
    // Tells a bare name from one with an empty value; an "a" tag takes its href or name when this
    // is set.
    bool has_value = false;
};

struct ListLevel
{
    // The number for the first item, or 0 for none. NewParagraph sets it to 0 once it has been
    // used.
    int32_t start;
    uint32_t style;
    // kUl or kOl, so that a closing tag finds the list of its own kind.
    int32_t tag;
};

// Reads the bytes in one pass. Read tells tags, entities, line breaks and text apart; text gathers
// in pending until Flush writes it as a run with pending_style. The top of styles is the style for
// the next text, and lists holds the open lists. Most block tags just set paragraph_pending, and
// the next text makes the paragraph, so empty blocks leave none; an opening "p" makes its
// paragraph at once. Setting failed ends the pass.
struct Reader
{
    RyField &field;
    // A reference, so the bytes must outlive the reader.
    const std::string &in;
    size_t at = 0;
    bool utf8 = false;
    bool meta_may_switch = true;
    // Circular, and not deleted by the reader: RyFieldImportHtml returns it or deletes it.
    RyDListNode *list = nullptr;
    std::u16string pending{};
    // A copy of the style the waiting text was read under, so tags may change the stack before
    // that text is written.
    Style pending_style{};
    struct Entry
    {
        int32_t tag;
        Style style;
    };
    // The plain entry at the bottom is not popped, as both Pop and EndInlineStyles stop above it;
    // styles.back() therefore has an entry to give.
    std::vector<Entry> styles{Entry{kNone, Style{}}};
    // True while the next text has to start a new paragraph, which holds at the start too.
    bool paragraph_pending = true;
    bool pre = false;
    // Set by a known opening tag and cleared by text, so that LineBreak can drop a break directly
    // after the tag.
    bool after_open_tag = false;
    std::vector<ListLevel> lists{};
    bool in_item = false;
    // The "value" of the current "li", or 0 when it gave none.
    int32_t item_value = 0;
    // Paragraphs made in the current item so far; the first one gets the list's style and number.
    uint32_t item_paragraphs = 0;
    bool failed = false;

    RyParagraph *Last() const
    {
        // In a circular list the node before the head is the last one, so no tail pointer is kept.
        return list != nullptr ? static_cast<RyParagraph *>(list->Prev()) : nullptr;
    }
    // Text between a list's opening tag and an "li", or between two items, has no paragraph to go
    // to: Append drops it, and a "p" there makes none.
    bool InListOutsideItem() const { return !lists.empty() && !in_item; }

    // Appends a paragraph and, inside a list, gives it the style, depth and number of the
    // innermost level. It answers null exactly when it has set failed, so callers can simply
    // return.
    RyParagraph *NewParagraph()
    {
        RyParagraph *paragraph = RyFieldAppendParagraph(field, list, nullptr);
        if (paragraph == nullptr)
        {
            failed = true;
            return nullptr;
        }
        paragraph_pending = false;
        if (!lists.empty())
        {
            ListLevel &level = lists.back();
            // A second paragraph in the same item gets the skip style and no number, so the item
            // is not counted twice.
            bool skip = in_item && item_paragraphs != 0;
            bool ok = paragraph->SetListStyle(skip ? kRyListStyleSkip : level.style) &&
                      paragraph->SetListDepth(uint32_t(lists.size()));
            if (!skip && item_value > 0)
                ok = ok && paragraph->SetListIndex(uint32_t(item_value));
            else if (!skip && level.start > 0)
            {
                ok = ok && paragraph->SetListIndex(uint32_t(level.start));
                // Used once: with start="3" the first item gets index 3, and later ones get no
                // index from the list.
                level.start = 0;
            }
            // A list attribute that could not be set is given up, while the paragraph stays.
            if (!ok) RyErrorReset();
            item_paragraphs++;
        }
        return paragraph;
    }
    // Writes the waiting text as one run, then takes the top of the stack as the style of what
    // comes next. That last step also happens when nothing waits, which is how Append moves on to
    // a changed style.
    void Flush()
    {
        if (!pending.empty())
        {
            // The run joins the last paragraph unless a block tag or a break has asked for a new
            // one.
            RyParagraph *paragraph =
                paragraph_pending || Last() == nullptr ? NewParagraph() : Last();
            if (paragraph == nullptr) return;
            RyBlock *run =
                RyFieldAppendRunBytes(*paragraph, pending.data(), uint32_t(pending.size()), true);
            if (run == nullptr)
            {
                failed = true;
                return;
            }
            RyTextAttributes attributes;
            const Style &s = pending_style;
            attributes.mask = s.mask;
            attributes.foreground = s.foreground;
            attributes.background = s.background;
            attributes.link_text = MakeString(s.link);
            attributes.image_source = MakeString(s.image);
            attributes.metadata = MakeString(s.metadata);
            attributes.font_name = MakeString(s.font);
            attributes.text_style = s.style;
            attributes.text_size = s.size;
            attributes.text_shift = s.shift;
            // The text has been added by now, so a style that cannot be set costs the style and
            // not the text.
            if (!run->SetStyleAttributes(attributes)) RyErrorReset();
            pending.clear();
        }
        pending_style = styles.back().style;
    }
    // Inline entries are popped down to the innermost block entry.
    void EndInlineStyles()
    {
        // Codes from 17 on are inline. A "b" left open thus ends with its block, while the entry
        // of a heading or "pre" stays until its own closing tag.
        while (styles.size() > 1 && styles.back().tag >= 17)
            styles.pop_back();
    }
    void BlockBoundary()
    {
        // With no paragraph open and no text waiting there is nothing to end, so several block
        // tags in a row act as one boundary and leave no empty paragraphs between them.
        if (!paragraph_pending || !pending.empty())
        {
            // Must come before paragraph_pending is set, or the waiting text would be split off
            // into a paragraph of its own.
            Flush();
            EndInlineStyles();
            paragraph_pending = true;
        }
    }
    void Append(const std::u16string &units)
    {
        if (InListOutsideItem()) return;
        const Style &top = styles.back().style;
        // A run has one style, so a change writes out the waiting text first. Under an image style
        // that happens even when the styles are equal, so that two images with the same source do
        // not share a run.
        if (!(top == pending_style) || !top.image.empty()) Flush();
        pending += units;
        after_open_tag = false;
    }
    void AppendCodepoint(uint32_t codepoint)
    {
        std::u16string units;
        // A code point past 16 bits becomes a surrogate pair, as in Utf16.
        if (codepoint >= 0x10000)
        {
            units += char16_t(0xD800 + ((codepoint - 0x10000) >> 10));
            units += char16_t(0xDC00 + ((codepoint - 0x10000) & 0x3FF));
        }
        else
            units += char16_t(codepoint);
        Append(units);
    }
    void Push(int32_t tag, const Style &style)
    {
        if (styles.size() < kMostStyles) styles.push_back({tag, style});
    }
    // Pops down to and including the innermost entry of the tag, never past a block entry
    // unless the tag is a block's.
    void Pop(int32_t tag)
    {
        // The index stops at 1, which keeps the bottom entry. Entries above the match go with it,
        // so closing a "b" also ends an "i" left open inside. For an inline tag the search ends at
        // the first block entry: a "b" opened before a "pre" is not closed from within it. Without
        // a match the stack stays as it is.
        for (size_t i = styles.size(); i-- > 1;)
        {
            if (styles[i].tag == tag)
            {
                styles.resize(i);
                return;
            }
            if (tag >= 17 && styles[i].tag < 17) return;
        }
    }

    // Reads the entity at the current "&". Success moves at past the semicolon; failure leaves at
    // and r_codepoint alone, so the caller can take the "&" as text.
    bool ParseEntity(uint32_t &r_codepoint)
    {
        size_t semicolon = in.find(';', at + 1);
        // The limit allows a body of up to 15 characters and keeps a lone "&" from reaching for a
        // semicolon far on in the text.
        if (semicolon == std::string::npos || semicolon - at > 16) return false;
        std::string body = in.substr(at + 1, semicolon - at - 1);
        if (body.empty()) return false;
        uint32_t codepoint = 0;
        if (body[0] == '#')
        {
            // Hexadecimal needs a small "x": "&#x41;" and "&#65;" both give 65.
            bool hex = body.size() > 1 && body[1] == 'x';
            size_t first = hex ? 2 : 1;
            if (first >= body.size()) return false;
            uint64_t value = 0;
            for (size_t i = first; i < body.size(); i++)
            {
                int digit = std::isdigit(uint8_t(body[i])) ? body[i] - '0'
                            : hex && std::isxdigit(uint8_t(body[i]))
                                ? std::tolower(uint8_t(body[i])) - 'a' + 10
                                : -1;
                if (digit < 0) return false;
                // The cap keeps long numbers from overflowing, yet it lies one above the last code
                // point, so a capped value still fails the range test below.
                value = std::min<uint64_t>(value * (hex ? 16 : 10) + uint64_t(digit), 0x110000);
            }
            // References to 0, to surrogates and past the last code point stay text.
            if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return false;
            codepoint = uint32_t(value);
            // Numbers from 128 to 159 are taken as Windows-1252 bytes, as browsers do: 150 gives
            // the en dash, U+2013.
            if (codepoint >= 128 && codepoint < 160)
                codepoint = RyUnicodeMapFromWindows1252(uint8_t(codepoint));
        }
        else if ((codepoint = EntityCodepoint(body)) == 0)
            return false;
        r_codepoint = codepoint;
        at = semicolon + 1;
        return true;
    }
    // An attribute value with its entities decoded, other bytes as characters of their own.
    std::u16string DecodeValue(const std::string &raw)
    {
        std::u16string units;
        // A second reader over the value alone, used for its ParseEntity and its position. It
        // makes no paragraphs, and the field is passed because the member is a reference.
        Reader inner{field, raw};
        for (inner.at = 0; inner.at < raw.size();)
        {
            uint32_t codepoint = 0;
            if (raw[inner.at] == '&' && inner.ParseEntity(codepoint))
            {
                if (codepoint >= 0x10000)
                {
                    units += char16_t(0xD800 + ((codepoint - 0x10000) >> 10));
                    units += char16_t(0xDC00 + ((codepoint - 0x10000) & 0x3FF));
                }
                else
                    units += char16_t(codepoint);
                continue;
            }
            units += char16_t(uint8_t(raw[inner.at++]));
        }
        return units;
    }
    const Attribute *Find(const std::vector<Attribute> &attributes, const char *name) const
    {
        // The search does not stop at a match, so the last of several attributes with one name
        // counts. The pointer leads into the vector and is good while that is unchanged.
        const Attribute *found = nullptr;
        for (const Attribute &attribute : attributes)
            if (SameWord(attribute.name, name)) found = &attribute;
        return found;
    }

    void ParagraphAttributes(RyParagraph &p, const std::vector<Attribute> &attributes)
    {
        // Gathered with &=, which still makes the call on its right, so a refused attribute does
        // not keep later ones from being applied. A repeated attribute is set again, and the last
        // one stands.
        bool ok = true;
        for (const Attribute &a : attributes)
        {
            const std::u16string &v = a.value;
            std::string word(v.begin(), v.end());
            if (SameWord(a.name, "align"))
            {
                for (uint32_t i = 0; i < 4; i++)
                    if (SameWord(word, kAlignments[i])) ok &= p.SetTextAlign(i << 9);
            }
            else if (SameWord(a.name, "metadata"))
                ok &= p.SetMetadataUnlessEmpty(MakeString(v));
            else if (SameWord(a.name, "firstindent"))
                ok &= p.SetFirstIndent(int16_t(ParseInteger(v)));
            else if (SameWord(a.name, "listindent"))
                ok &= p.SetListIndent(int16_t(ParseInteger(v)));
            else if (SameWord(a.name, "leftindent"))
                ok &= p.SetLeftIndent(int16_t(ParseInteger(v)));
            else if (SameWord(a.name, "rightindent"))
                ok &= p.SetRightIndent(int16_t(ParseInteger(v)));
            else if (SameWord(a.name, "spaceabove"))
                ok &= p.SetSpaceAbove(uint16_t(ParseInteger(v)));
            else if (SameWord(a.name, "spacebelow"))
                ok &= p.SetSpaceBelow(uint16_t(ParseInteger(v)));
            else if (SameWord(a.name, "borderwidth"))
                ok &= p.SetBorderWidth(uint8_t(ParseInteger(v)));
            else if (SameWord(a.name, "padding"))
                ok &= p.SetPadding(uint8_t(ParseInteger(v)));
            else if (SameWord(a.name, "bgcolor"))
            {
                // The parsed colour fills the low 24 bits and the top byte is set to 0xFF, unlike
                // the run colours in TagStyle, which leave it 0.
                if (auto color = ParseColor(v)) ok &= p.SetBackgroundColor(0xFF000000u | *color);
            }
            else if (SameWord(a.name, "bordercolor"))
            {
                if (auto color = ParseColor(v)) ok &= p.SetBorderColor(0xFF000000u | *color);
            }
            else if (SameWord(a.name, "tabstops"))
            {
                // Read as the field reads its own: a list with an item that is no number is
                // left out (and recorded), the rest of the paragraph still read.
                RyOwned<RyString> text;
                std::unique_ptr<uint16_t[]> stops;
                uint16_t count = 0;
                if (!RyStringCreateWithChars(v.data(), uint32_t(v.size()), text.out()))
                    ok = false;
                else if (RyField::ParseTabStops(kRyPropertyTabStops, text, stops, count) &&
                         count != 0)
                {
                    std::vector<uint32_t> positions(stops.get(), stops.get() + count);
                    ok &= p.SetTabStops(positions.data(), count);
                }
            }
            else if (SameWord(a.name, "tabalign"))
            {
                std::vector<uint8_t> alignments;
                for (size_t from = 0; from < word.size();)
                {
                    size_t comma = std::min(word.find(',', from), word.size());
                    std::string item = word.substr(from, comma - from);
                    // A word that is no alignment adds nothing, so later ones move up:
                    // "left,x,right" gives 0 and 2.
                    for (uint8_t i = 0; i < 4; i++)
                        if (SameWord(item, kAlignments[i])) alignments.push_back(i);
                    from = comma + 1;
                }
                // The count is passed in 16 bits, so a longer list is left out rather than given a
                // wrong count.
                if (!alignments.empty() && alignments.size() < 65536)
                    ok &= p.SetTabAlignments(alignments.data(), uint16_t(alignments.size()));
            }
            else if (SameWord(a.name, "hgrid") || SameWord(a.name, "nohgrid"))
                ok &= p.SetHGrid(SameWord(a.name, "hgrid"));
            else if (SameWord(a.name, "vgrid") || SameWord(a.name, "novgrid"))
                ok &= p.SetVGrid(SameWord(a.name, "vgrid"));
            else if (SameWord(a.name, "wrap") || SameWord(a.name, "nowrap"))
                ok &= p.SetDontWrap(SameWord(a.name, "nowrap"));
            else if (SameWord(a.name, "hidden"))
                ok &= p.SetHidden(true);
        }
        if (!ok) RyErrorReset();
    }

    // Works out the style inside an inline tag, starting from the current top so that nested tags
    // add up. It changes no state: Apply pushes the result, and popping it at the closing tag
    // brings the outer style back.
    Style TagStyle(int32_t tag, const std::vector<Attribute> &attributes) const
    {
        Style style = styles.back().style;
        switch (tag)
        {
        case kA:
        {
            const Attribute *href = nullptr, *name = nullptr;
            // Whichever of href and name comes last wins, since each clears the other. Both end up
            // as the link text.
            for (const Attribute &a : attributes)
                if (a.has_value && SameWord(a.name, "href"))
                    href = &a, name = nullptr;
                else if (a.has_value && SameWord(a.name, "name"))
                    name = &a, href = nullptr;
            if (href != nullptr || name != nullptr)
            {
                style.mask |= RyTextAttributes::kLinkText;
                style.link = (href != nullptr ? href : name)->value;
            }
            // A named anchor gets the link text without the link style; a tag with an href, or
            // with neither attribute, gets the style.
            if (name == nullptr) style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleLink; });
            break;
        }
        case kFont:
            if (const Attribute *face = Find(attributes, "face"))
                style.mask |= RyTextAttributes::kFontName, style.font = face->value;
            if (const Attribute *color = Find(attributes, "color"))
                if (auto parsed = ParseColor(color->value))
                    style.mask |= RyTextAttributes::kForeground, style.foreground = *parsed;
            if (const Attribute *color = Find(attributes, "bgcolor"))
                if (auto parsed = ParseColor(color->value))
                    style.mask |= RyTextAttributes::kBackground, style.background = *parsed;
            if (const Attribute *size = Find(attributes, "size"))
            {
                int32_t n = ParseInteger(size->value);
                // A sign makes the size a step in kSizes: "+2" gives index 5, which is 20, and
                // "-1" gives index 2, which is 12. Without a sign the number is the size itself,
                // held to 16 bits.
                bool relative =
                    !size->value.empty() && (size->value[0] == u'+' || size->value[0] == u'-');
                static const uint16_t kSizes[] = {8, 10, 12, 14, 17, 20, 25};
                uint16_t value = !relative ? uint16_t(std::clamp(n, 0, 65535))
                                 : n < -4  ? 8
                                 : n == -4 ? 14
                                 : n <= 3  ? kSizes[n + 3]
                                           : uint16_t(std::min(n + 4, 65535));
                // ParseInteger answers 0 for text without a number too, and in both cases the size
                // stays as it was.
                if (n != 0) style.mask |= RyTextAttributes::kTextSize, style.size = value;
            }
            break;
        case kB:
        case kStrong:
            // The low four bits form one value, so they are cleared and replaced, where the flags
            // of the other tags are simply added.
            style.ChangeStyle([](uint16_t &s) { s = uint16_t((s & ~0xFu) | 7); });
            break;
        case kI:
        case kEm:
            style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleItalic; });
            break;
        case kU:
            style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleUnderline; });
            break;
        case kStrike:
            style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleStrikeout; });
            break;
        case kBox:
            style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleBox; });
            break;
        case kThreeDBox:
            style.ChangeStyle([](uint16_t &s) { s |= kRyTextStyleThreeDBox; });
            break;
        case kCondensed:
            // The next four bits are one value as well, so of nested "condensed" and "expanded"
            // tags the inner one wins.
            style.ChangeStyle([](uint16_t &s) { s = uint16_t((s & ~0xF0u) | 0x30); });
            break;
        case kExpanded:
            style.ChangeStyle([](uint16_t &s) { s = uint16_t((s & ~0xF0u) | 0x70); });
            break;
        case kSub:
        case kSup:
        {
            const Attribute *shift = Find(attributes, "shift");
            style.mask |= RyTextAttributes::kTextShift;
            // Without a "shift" attribute the text moves by 4, with a positive number for "sub"
            // and a negative one for "sup".
            style.shift = shift != nullptr ? ParseInteger(shift->value) : tag == kSub ? 4 : -4;
            break;
        }
        case kSpan:
            if (const Attribute *metadata = Find(attributes, "metadata"))
                style.mask |= RyTextAttributes::kMetadata, style.metadata = metadata->value;
            break;
        default:
            break;
        }
        return style;
    }

    // Also called for "blockquote", "dt" and "dd", whose entry repeats the current style. The
    // entry still matters: the closing tag has something to pop, and inline closing tags inside
    // stop at it.
    void Heading(int32_t tag)
    {
        Style style = styles.back().style;
        if (tag >= kH1 && tag <= kH6)
        {
            static const uint16_t kSizes[] = {34, 24, 18, 14, 12, 10};
            style.mask |= RyTextAttributes::kTextSize | RyTextAttributes::kTextStyle;
            // "h2" gives index 1, which is 24. Below, "h5" is the one level that also gets italic.
            style.size = kSizes[tag - kH1];
            style.style = uint16_t(tag == kH1 + 4 ? 0x57 | kRyTextStyleItalic : 0x57);
        }
        Push(tag, style);
    }

    void ListOpen(int32_t tag, const std::vector<Attribute> &attributes)
    {
        // Comes before the new level is pushed, so that waiting text becomes a paragraph of the
        // outer level.
        BlockBoundary();
        in_item = false;
        // Past the limit no level is added, and the items that follow join the innermost list
        // kept.
        if (lists.size() >= kMostLists) return;
        uint32_t style = tag == kUl ? kRyListStyleDisc : kRyListStyleDecimal;
        if (const Attribute *type = Find(attributes, "type"))
        {
            static const char *const kTypes[] = {"disc", "circle", "square", "1",
                                                 "a",    "A",      "i",      "I"};
            std::string word(type->value.begin(), type->value.end());
            for (uint32_t i = 0; i < 8; i++)
            {
                // The letters are told apart by case, as "a" and "A" are different styles; the
                // types before them are not. The style is the index plus one, so "square" gives 3,
                // and an unknown type keeps the tag's default.
                bool exact = i >= 4;
                if (exact ? word == kTypes[i] : SameWord(word, kTypes[i]))
                {
                    style = i + 1;
                    break;
                }
            }
        }
        const Attribute *start = Find(attributes, "start");
        lists.push_back({start != nullptr ? ParseInteger(start->value) : 0, style, tag});
    }

    // Reads one tag from its "<", moves at past its end and hands the parts to Apply. A tag
    // without a ">" takes the rest of the input.
    void Tag()
    {
        size_t close = in.find('>', at);
        // A first guess: a quoted value that contains ">" moves the end further on below.
        size_t end = close == std::string::npos ? in.size() : close;
        size_t i = at + 1;
        bool closing = i < end && in[i] == '/';
        if (closing) i++;
        size_t name_start = i;
        // A slash ends the name as white space does, so "br/" is read as "br".
        while (i < end && !std::isspace(uint8_t(in[i])) && in[i] != '/')
            i++;
        std::string name = in.substr(name_start, i - name_start);
        std::vector<Attribute> attributes;
        while (i < end)
        {
            while (i < end && (std::isspace(uint8_t(in[i])) || in[i] == '/'))
                i++;
            if (i >= end) break;
            Attribute attribute;
            size_t from = i;
            while (i < end && !std::isspace(uint8_t(in[i])) && in[i] != '=')
                i++;
            attribute.name = in.substr(from, i - from);
            if (i < end && in[i] == '=')
            {
                attribute.has_value = true;
                i++;
                std::string raw;
                if (i < end && (in[i] == '"' || in[i] == '\''))
                {
                    char quote = in[i++];
                    size_t stop = in.find(quote, i);
                    // A quoted value may hold ">": the tag ends after it.
                    if (stop == std::string::npos) stop = in.size();
                    raw = in.substr(i, stop - i);
                    i = stop + 1;
                    // Being past the end means that the ">" found before was inside the quotes, so
                    // the search starts again after them. An unclosed quote puts i one past the
                    // input, hence the min.
                    if (i > end)
                    {
                        close = in.find('>', std::min(i, in.size()));
                        end = close == std::string::npos ? in.size() : close;
                    }
                }
                else
                {
                    size_t from_value = i;
                    // White space alone ends an unquoted value, so the slashes of a path stay in
                    // it.
                    while (i < end && !std::isspace(uint8_t(in[i])))
                        i++;
                    raw = in.substr(from_value, i - from_value);
                }
                attribute.value = DecodeValue(raw);
            }
            // Attributes past the 64th are dropped but still read, because the tag's end depends
            // on their quotes.
            if (attributes.size() < 64) attributes.push_back(std::move(attribute));
        }
        at = end < in.size() ? end + 1 : in.size();
        Apply(TagCode(name), closing, attributes);
    }

    void Apply(int32_t tag, bool closing, const std::vector<Attribute> &attributes)
    {
        // A closing or unknown tag clears the flag, so a line break after it can still count as a
        // space.
        after_open_tag = !closing && tag != kNone;
        switch (tag)
        {
        case kP:
            BlockBoundary();
            if (closing || InListOutsideItem()) return;
            // The boundary has written any waiting text but may have popped inline styles since;
            // this call brings pending_style up to date.
            Flush();
            // The attributes need a paragraph to go to, so it is made now, and an empty "p"
            // therefore leaves an empty paragraph.
            if (RyParagraph *paragraph = NewParagraph())
                ParagraphAttributes(*paragraph, attributes);
            return;
        case kLi:
            BlockBoundary();
            in_item = !closing;
            if (!closing)
            {
                const Attribute *value = Find(attributes, "value");
                item_value = value != nullptr ? ParseInteger(value->value) : 0;
                // Starting from 0 lets the item's first paragraph take the list's style and
                // number.
                item_paragraphs = 0;
            }
            return;
        case kBlockquote:
        case kDt:
        case kDd:
        // The codes 3 to 7 are "h1" to "h5", and kH6 completes the range that Heading gives sizes
        // to.
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case kH6:
            BlockBoundary();
            if (closing)
                Pop(tag);
            else
            {
                Heading(tag);
                // The boundary has already written the waiting text, so this restyles nothing that
                // was read before.
                pending_style = styles.back().style;
            }
            return;
        case kBr:
        case kHr:
        {
            if (closing) return;
            // The text before the break has to reach its paragraph first. If paragraph_pending is
            // still set afterwards, no paragraph is open and the break adds none.
            Flush();
            RyParagraph *before = Last();
            RyParagraph *next =
                paragraph_pending ? nullptr : RyFieldAppendParagraph(field, list, nullptr);
            if (next != nullptr && before != nullptr)
            {
                // The new paragraph goes on from the one before: it copies the attributes, but its
                // list index is set to 0 and a listed one gets the skip style, so the item's
                // number is not repeated.
                bool listed = before->HasAttributes() && before->GetListStyle() != kRyListStyleNone;
                if (!next->CopyAttributes(*before) ||
                    (next->HasAttributes() && !next->SetListIndexRaw(0)) ||
                    (listed && !next->SetListStyle(kRyListStyleSkip)))
                    RyErrorReset();
                next->DropEmptyAttributes();
            }
            else if (next == nullptr && !paragraph_pending)
                failed = true;
            return;
        }
        case kUl:
        case kOl:
            if (!closing)
            {
                ListOpen(tag, attributes);
                return;
            }
            BlockBoundary();
            // Closes the innermost list of this kind together with the lists opened inside it.
            // When none is open the levels stay as they are.
            for (size_t i = lists.size(); i-- > 0;)
                if (lists[i].tag == tag)
                {
                    lists.resize(i);
                    break;
                }
            in_item = false;
            return;
        case kPre:
            if (!closing)
            {
                pre = true;
                // The style is unchanged; the entry marks the block, so that inline closing tags
                // inside do not end styles opened before it. The tag itself starts no paragraph.
                Push(kPre, styles.back().style);
            }
            else
            {
                pre = false;
                Pop(kPre);
            }
            return;
        case kImg:
        {
            if (closing) return;
            Style style = styles.back().style;
            const Attribute *source = Find(attributes, "src");
            style.mask |= RyTextAttributes::kImageSource;
            style.image = source != nullptr ? source->value : std::u16string();
            // An image is a run of text that carries an image source. Pushing its style first
            // makes Append write out the earlier text, and the Flush after it ends the run before
            // the entry is popped. Without a "char" attribute the text is a single space.
            Push(kImg, style);
            const Attribute *text = Find(attributes, "char");
            Append(text != nullptr && !text->value.empty() ? text->value : u" ");
            Flush();
            Pop(kImg);
            pending_style = styles.back().style;
            return;
        }
        case kMeta:
        {
            // Only a declaration of the charset decides: a "content" that names none (a
            // generator's name, a viewport) leaves the mode as it was.
            if (closing || !meta_may_switch) return;
            auto lower = [](const std::u16string &text)
            {
                std::string value(text.begin(), text.end());
                std::transform(value.begin(), value.end(), value.begin(),
                               [](unsigned char c) { return char(std::tolower(c)); });
                return value;
            };
            // A "charset" attribute goes before "content", where "text/html; charset=utf-8" turns
            // UTF-8 on and another charset turns it off. Text before the tag is already converted,
            // so the change affects what follows.
            if (const Attribute *charset = Find(attributes, "charset"))
                utf8 = lower(charset->value).find("utf-8") != std::string::npos;
            else if (const Attribute *content = Find(attributes, "content"))
                if (std::string value = lower(content->value);
                    value.find("charset=") != std::string::npos)
                    utf8 = value.find("utf-8") != std::string::npos;
            return;
        }
        default:
            // Leaves the tags from "a" to "span" other than "img", and "em" and "strong". Other
            // codes, kNone among them, change nothing here.
            if (tag >= kA && tag != kImg && tag != kMeta && tag <= kEm + 2 &&
                (tag <= kSpan || tag == kEm || tag == kStrong))
            {
                if (closing)
                    Pop(tag);
                else
                    Push(tag, TagStyle(tag, attributes));
            }
            return;
        }
    }

    // Inside "pre" a break ends the paragraph. Elsewhere it becomes a space, and just when text is
    // waiting, so breaks between blocks add nothing.
    void LineBreak()
    {
        // A carriage return, a line feed or the pair is one break; outside "pre" every break
        // in a row is one.
        size_t first = at;
        auto one = [this]()
        {
            if (in[at] == '\r' && at + 1 < in.size() && in[at + 1] == '\n') at++;
            at++;
        };
        one();
        if (!pre)
            while (at < in.size() && (in[at] == '\r' || in[at] == '\n'))
                one();
        // A break directly after an opening tag, before a closing tag or at the end of the input
        // is dropped, inside "pre" too.
        bool ignored = after_open_tag || at >= in.size() ||
                       (at + 1 < in.size() && in[at] == '<' && in[at + 1] == '/');
        (void)first;
        if (ignored) return;
        if (pre)
        {
            Flush();
            // If the flag is still set after the Flush, the line was empty and gets an empty
            // paragraph: a, two breaks and b make three paragraphs.
            if (paragraph_pending && NewParagraph() == nullptr) return;
            paragraph_pending = true;
        }
        else if (!pending.empty())
            Append(u" ");
    }

    void Read()
    {
        while (at < in.size() && !failed)
        {
            char c = in[at];
            // A "<" or "&" before white space or at the end of the input is plain text, as in "a <
            // b".
            bool followed = at + 1 < in.size() && !std::isspace(uint8_t(in[at + 1]));
            if (c == '<' && followed)
                Tag();
            else if (c == '&' && followed)
            {
                uint32_t codepoint = 0;
                if (ParseEntity(codepoint))
                    AppendCodepoint(codepoint);
                else
                {
                    // Takes the "&" alone, so the characters after it are read as ordinary text.
                    Append(u"&");
                    at++;
                }
            }
            else if (c == '\r' || c == '\n')
                LineBreak();
            else
            {
                // A "<" or "&" that starts nothing is the first character of the text.
                size_t from = at++;
                // One byte has been taken already, so each pass moves forward even when it begins
                // on a stop character.
                while (at < in.size() && in[at] != '<' && in[at] != '&' && in[at] != '\r' &&
                       in[at] != '\n')
                    at++;
                // The stop characters are ASCII and do not occur inside a UTF-8 sequence, so no
                // character is cut between two pieces.
                Append(Utf16(in.substr(from, at - from), utf8));
            }
        }
        Flush();
        // Input without any text still gives one empty paragraph, which leaves a null list to mean
        // failure.
        if (list == nullptr && !failed) NewParagraph();
    }
};

void DeleteList(RyDListNode *list)
{
    // Takes the last node each time and relies on RemoveFrom to set list to null after the final
    // one.
    while (list != nullptr)
        delete RyDListNode::RemoveFrom(list->Prev(), list);
}

} // namespace

RyDListNode *RyFieldImportHtml(RyField &field, const std::string &bytes, bool utf8)
{
    Reader reader{field, bytes};
    reader.utf8 = utf8;
    // A caller that gives UTF-8 knows its bytes, so a charset named in the text, perhaps from
    // before a conversion, must not override it.
    reader.meta_may_switch = !utf8;
    reader.Read();
    if (reader.failed)
    {
        // The paragraphs made so far are deleted, so a cut-off text is not returned.
        DeleteList(reader.list);
        RyErrorReset();
        return nullptr;
    }
    for (RyDListNode *node = reader.list; node != nullptr;)
    {
        static_cast<RyParagraph *>(node)->MergeEqualBlocks();
        node = node->Next();
        // The list is circular and has no null end, so coming back to the head ends the loop.
        if (node == reader.list) break;
    }
    return reader.list;
}

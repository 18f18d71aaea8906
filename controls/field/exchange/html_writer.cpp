// The HTML writer over the export walk: lists opened and closed as paragraph depths change,
// the paragraph's attributes on its "p", and thirteen inline slots ("a" outermost to "font"
// innermost) kept open across runs while they stay wanted.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/exchange/html.h"
#include "controls/field/exchange/html_entities.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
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

const char *const kSlotTags[kSlotCount] = {"a",         "span", "i",   "b",         "strike",
                                           "u",         "sup",  "sub", "condensed", "expanded",
                                           "threedbox", "box",  "font"};
const char *const kListTypes[] = {"", "disc", "circle", "square", "1", "a", "A", "i", "I"};
const char *const kAlignNames[] = {"left", "center", "right", "justify"};

// What a slot writes: open, and the values its opening tag carries.
struct SlotState
{
    bool open = false;
    std::u16string text;
    bool href = false;
    int32_t shift = 0;
    std::u16string face;
    uint16_t size = 0;
    bool has_color = false;
    uint32_t color = 0;
    bool has_background = false;
    uint32_t background = 0;

    // Back to closed with nothing, keeping the strings' storage.
    void Reset()
    {
        open = href = has_color = has_background = false;
        text.clear();
        face.clear();
        shift = 0;
        size = 0;
        color = background = 0;
    }
    bool operator==(const SlotState &other) const
    {
        return open == other.open && text == other.text && href == other.href &&
               shift == other.shift && face == other.face && size == other.size &&
               has_color == other.has_color && color == other.color &&
               has_background == other.has_background && background == other.background;
    }
};

std::u16string Units(RyStringRef string)
{
    std::u16string units;
    if (string == nullptr) return units;
    units.resize(RyStringGetLength(string));
    units.resize(RyStringGetChars(string, {0, uint32_t(units.size())}, units.data()));
    return units;
}

// The units, code point by code point; a surrogate pair is one when both halves are there.
void WriteEscaped(std::string &x_out, const std::u16string &units, bool attribute)
{
    for (size_t i = 0; i < units.size(); i++)
    {
        // Stretches of printable ASCII that needs no reference go out whole.
        size_t plain = i;
        while (plain < units.size() && units[plain] >= 32 && units[plain] < 127 &&
               units[plain] != '&' && units[plain] != '<' && units[plain] != '>' &&
               units[plain] != '"')
            plain++;
        if (plain != i)
        {
            size_t at = x_out.size();
            x_out.resize(at + (plain - i));
            for (size_t k = i; k < plain; k++)
                x_out[at + (k - i)] = char(units[k]);
            i = plain - 1;
            continue;
        }
        uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
        {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            i++;
        }
        RyHtmlEscapeChar(x_out, unit, attribute);
    }
}

std::string Hex(uint32_t rgb)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%2.2X%2.2X%2.2X", (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF,
                  rgb & 0xFF);
    return buffer;
}

bool IsBullet(uint32_t style)
{
    return style >= kRyListStyleDisc && style <= kRyListStyleSquare;
}

struct Writer
{
    const RyField &field;
    bool effective;
    std::string out;
    // The text of the piece being written and what its slots want, kept for their storage.
    std::u16string units;
    SlotState wanted[kSlotCount];
    std::vector<uint32_t> lists;
    SlotState written[kSlotCount];
    std::vector<uint32_t> open;
    // The field's own font and colour, for the effective form.
    std::u16string field_face;
    uint16_t field_size = 0;
    uint16_t field_style = kRyTextStylePlain;
    bool field_has_color = false;
    uint32_t field_color = 0;

    void Attribute(const char *name, int64_t value)
    {
        out += ' ';
        out += name;
        out += "=\"" + std::to_string(value) + "\"";
    }
    void CloseList()
    {
        out += IsBullet(lists.back()) ? "</ul>" : "</ol>";
        lists.pop_back();
    }
    void BeginParagraph(const RyFieldExportData &data)
    {
        const RyParagraphStyle &style = data.paragraph_style;
        uint32_t list_style = 0, depth = 0;
        if (data.has_paragraph_style && (style.present_a & 0x2) != 0 &&
            ((style.packed >> 2) & 0xF) != 0)
        {
            list_style = (style.packed >> 2) & 0xF;
            depth = ((style.packed >> 6) & 0xF) + 1;
        }
        bool skip = list_style == kRyListStyleSkip;
        if (!lists.empty() && !(skip && depth == lists.size())) out += "</li>\n";
        while (lists.size() > depth)
            CloseList();
        if (depth > 0)
        {
            if (lists.size() == depth && !skip && list_style != lists.back()) CloseList();
            while (lists.size() < depth)
            {
                // A level a skip paragraph opens has no type of its own.
                const char *type = list_style < std::size(kListTypes) ? kListTypes[list_style] : "";
                out += IsBullet(list_style) || skip ? "<ul" : "<ol";
                if (*type != '\0') out += std::string(" type=\"") + type + "\"";
                out += ">\n";
                lists.push_back(list_style);
            }
            if (!skip)
            {
                if ((style.present_c & 0x4) != 0 && style.list_index != 0)
                    out += "<li value=\"" + std::to_string(style.list_index) + "\">";
                else
                    out += "<li>\n";
            }
        }
        if (!effective && !data.has_paragraph_style)
        {
            out += "<p>";
            return;
        }
        auto a = [&](uint8_t bit) { return effective || (style.present_a & bit) != 0; };
        auto b = [&](uint8_t bit) { return effective || (style.present_b & bit) != 0; };
        out += "<p";
        if ((style.present_c & 0x2) != 0 && style.metadata != nullptr)
        {
            out += " metadata=\"";
            WriteEscaped(out, Units(style.metadata), true);
            out += "\"";
        }
        if (a(0x1)) out += std::string(" align=\"") + kAlignNames[style.packed & 0x3] + "\"";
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
            out += " tabstops=\"";
            for (uint16_t i = 0; i < style.tab_stop_count; i++)
            {
                if (i != 0) out += ',';
                out += std::to_string(style.tab_stops[i]);
            }
            out += "\"";
        }
        if (b(0x1))
        {
            out += " tabalign=\"";
            for (uint16_t i = 0; i < style.tab_alignment_count; i++)
                out += std::string(i != 0 ? "," : "") + kAlignNames[style.tab_alignments[i] & 3];
            out += "\"";
        }
        if ((style.present_b & 0x2) != 0) out += " bgcolor=\"" + Hex(style.background_color) + "\"";
        if (b(0x4)) Attribute("borderwidth", style.border_width);
        if (b(0x40)) out += " bordercolor=\"" + Hex(style.border_color) + "\"";
        if (effective || (style.present_c & 0x1) != 0) Attribute("padding", style.padding);
        if (b(0x10)) out += (style.switches & kRyParagraphSwitchHGrid) != 0 ? " hgrid" : " nohgrid";
        if (b(0x20)) out += (style.switches & kRyParagraphSwitchVGrid) != 0 ? " vgrid" : " novgrid";
        if (b(0x80))
            out += (style.switches & kRyParagraphSwitchDontWrap) != 0 ? " nowrap" : " wrap";
        if ((style.switches & kRyParagraphSwitchHidden) != 0) out += " hidden";
        out += ">";
    }
    void Wanted(const RyFieldExportData &data, SlotState (&r_wanted)[kSlotCount]) const
    {
        if (!effective && !data.has_run_style) return;
        RyTextAttributes own;
        if (data.run != nullptr) data.run->GetStyleAttributes(own);
        auto has = [&](uint32_t bit) { return (own.mask & bit) != 0; };
        bool styled = has(RyTextAttributes::kTextStyle);
        uint16_t style = styled ? own.text_style : effective ? field_style : 0;
        if (styled || effective)
        {
            r_wanted[kItalic].open = (style & (kRyTextStyleItalic | kRyTextStyleOblique)) != 0;
            r_wanted[kBold].open = RyTextStyleGetWeight(style) == 7;
            r_wanted[kStrike].open = (style & kRyTextStyleStrikeout) != 0;
            r_wanted[kUnderline].open = (style & kRyTextStyleUnderline) != 0;
            r_wanted[kBox].open = (style & kRyTextStyleBox) != 0;
            r_wanted[kThreeDBox].open = (style & kRyTextStyleThreeDBox) != 0;
            r_wanted[kExpanded].open = RyTextStyleGetWidth(style) == 7;
            r_wanted[kCondensed].open = RyTextStyleGetWidth(style) == 3;
        }
        if (has(RyTextAttributes::kTextShift) || effective)
        {
            int32_t shift = own.text_shift;
            SlotState &slot = r_wanted[shift < 0 ? kSup : kSub];
            slot.open = true;
            slot.shift = shift;
        }
        SlotState &font = r_wanted[kFont];
        if (has(RyTextAttributes::kForeground))
            font.has_color = true, font.color = own.foreground & 0xFFFFFF;
        else if (effective && field_has_color)
            font.has_color = true, font.color = field_color;
        if (has(RyTextAttributes::kBackground))
            font.has_background = true, font.background = own.background & 0xFFFFFF;
        if (has(RyTextAttributes::kFontName))
            font.face = Units(own.font_name);
        else if (effective)
            font.face = field_face;
        if (has(RyTextAttributes::kTextSize))
            font.size = own.text_size;
        else if (effective)
            font.size = field_size;
        font.open = font.has_color || font.has_background || !font.face.empty() || font.size != 0;
        bool link_bit = (style & kRyTextStyleLink) != 0;
        if (has(RyTextAttributes::kLinkText) || link_bit)
        {
            r_wanted[kA].open = true;
            r_wanted[kA].text = Units(own.link_text);
            r_wanted[kA].href = link_bit;
        }
        if (has(RyTextAttributes::kMetadata))
        {
            r_wanted[kSpan].open = true;
            r_wanted[kSpan].text = Units(own.metadata);
        }
    }
    void CloseDownTo(uint32_t slot)
    {
        while (!open.empty())
        {
            uint32_t top = open.back();
            open.pop_back();
            out += std::string("</") + kSlotTags[top] + ">";
            written[top] = {};
            if (top == slot && slot > kSpan) return;
        }
    }
    void OpenSlot(uint32_t slot, const SlotState &state)
    {
        switch (slot)
        {
        case kA:
            if (state.text.empty())
                out += "<a>";
            else
            {
                out += state.href ? "<a href=\"" : "<a name=\"";
                WriteEscaped(out, state.text, true);
                out += "\">";
            }
            break;
        case kSpan:
            out += "<span metadata=\"";
            WriteEscaped(out, state.text, true);
            out += "\">";
            break;
        case kSup:
        case kSub:
            out += std::string("<") + kSlotTags[slot] + " shift=\"" + std::to_string(state.shift) +
                   "\">";
            break;
        case kFont:
            out += "<font";
            if (!state.face.empty())
            {
                out += " face=\"";
                WriteEscaped(out, state.face, true);
                out += "\"";
            }
            if (state.size != 0) out += " size=\"" + std::to_string(state.size) + "\"";
            if (state.has_color) out += " color=\"" + Hex(state.color) + "\"";
            if (state.has_background) out += " bgcolor=\"" + Hex(state.background) + "\"";
            out += ">";
            break;
        default:
            out += std::string("<") + kSlotTags[slot] + ">";
            break;
        }
        open.push_back(slot);
        written[slot] = state;
    }
    void Piece(const RyFieldExportData &data)
    {
        for (SlotState &slot : wanted)
            slot.Reset();
        Wanted(data, wanted);
        for (uint32_t slot = 0; slot < kSlotCount; slot++)
            if (!(wanted[slot] == written[slot]) && written[slot].open) CloseDownTo(slot);
        for (uint32_t slot = 0; slot < kSlotCount; slot++)
            if (wanted[slot].open && !(wanted[slot] == written[slot])) OpenSlot(slot, wanted[slot]);
        units.resize(data.length);
        units.resize(RyStringGetChars(data.text, {data.start, data.length}, units.data()));
        if (data.run != nullptr && data.run->IsImage())
        {
            out += "<img src=\"";
            WriteEscaped(out, Units(data.run->GetImageSource()), true);
            out += "\" char=\"";
            WriteEscaped(out, units, true);
            out += "\">";
        }
        else
            WriteEscaped(out, units, false);
    }
    void EndParagraph(const RyFieldExportData &data)
    {
        CloseDownTo(kSlotCount);
        if (!data.is_last_paragraph)
        {
            out += "</p>\n";
            return;
        }
        if (lists.empty())
        {
            out += "</p>";
            return;
        }
        out += "</p>\n</li>\n";
        while (!lists.empty())
            CloseList();
    }
};

bool Event(void *context, RyFieldExportEvent event, const RyFieldExportData &data)
{
    auto &writer = *static_cast<Writer *>(context);
    try
    {
        switch (event)
        {
        case kRyFieldExportBeginParagraph:
            writer.BeginParagraph(data);
            break;
        case kRyFieldExportNativeText:
        case kRyFieldExportUnicodeText:
            writer.Piece(data);
            break;
        case kRyFieldExportEndParagraph:
            writer.EndParagraph(data);
            break;
        case kRyFieldExportLineBreak:
            break;
        }
    }
    catch (const std::bad_alloc &)
    {
        // The export fails whole rather than answering a cut text.
        return false;
    }
    return true;
}

} // namespace

bool RyFieldExportHtml(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                       bool effective, std::string &r_html)
{
    Writer writer{field, effective, {}, {}, {}, {}, {}, {}, {}};
    if (effective)
    {
        auto &object = const_cast<RyField &>(field);
        RyNameRef face = nullptr;
        uint16_t style = 0;
        (void)object.GetEffectiveFontAttrs(face, writer.field_size, style);
        writer.field_face = face != nullptr ? Units(RyNameGetString(face)) : std::u16string();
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
    uint32_t flags = kRyFieldExportParagraphs | kRyFieldExportRuns | kRyFieldExportParagraphStyles |
                     kRyFieldExportRunStyles;
    if (effective) flags |= kRyFieldExportEffective;
    try
    {
        if (!RyFieldExportParagraphs(&field, flags, first, start, end, Event, &writer))
            return false;
        r_html = std::move(writer.out);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    return true;
}

// Buttons and fields of classic stacks. A part's flags word holds the format's own bits (the
// high byte stored at offset 5, the low one at 14); each is mapped to the engine's flag of the
// same meaning here, once, by name. Check boxes, radio buttons and pop-ups drop the alignment
// and the icon, as the format draws them with neither.
#include "controls/classic/part_conversion.h"

#include <algorithm>

#include "controls/button/button.h"
#include "controls/classic/stack_builder.h"
#include "controls/field/block.h"
#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "stack/card/data.h"
#include "stack/control/scrollbar_control.h"
#include "stack/core/templates.h"

namespace
{

// The format's part flags: high byte.
constexpr uint16_t kPartLocked = 0x0100, kPartAutoTab = 0x0200, kPartFixedLines = 0x0400,
                   kPartShared = 0x0800, kPartDontSearch = 0x1000, kPartDontWrap = 0x2000,
                   kPartHidden = 0x8000, kPartDisabled = 0x0100;
// Low byte.
constexpr uint16_t kPartMultipleHilites = 0x10, kPartWideMargins = 0x20, kPartShowLines = 0x40,
                   kPartAutoSelect = 0x80, kPartNoSharedHilite = 0x10, kPartAutoHilite = 0x20,
                   kPartHilite = 0x40, kPartShowName = 0x80, kPartFamily = 0x0F;
// This bit is tested in a part's text style, not in its flags word. RyHyperCardConvertStyle has no
// case for it, so OutlineInWhite handles it through the text colour.
constexpr uint16_t kOutlineStyle = 0x800;
// The alignment is compared as an unsigned byte, so right alignment is 255, the byte pattern of
// -1.
constexpr uint8_t kAlignCenter = 1, kAlignRight = 255;

// Engine flag bits of fields and buttons.
constexpr uint32_t kCentered = 0x200, kRightAligned = 0x400, kMultipleHilites = 0x1000000,
                   kShowLines = 0x80000, kLockText = 0x40000, kAutoTab = 0x4000,
                   kShowName = 0x40000, kShowIcon = 0x20000;
// Template bits a field drops before the part's own are added. They include kLockText, kAutoTab
// and kShowLines, so those come from the file alone and not from the template.
constexpr uint32_t kFieldClearedFlags =
    0x1 | 0x2 | 0x4 | 0x20 | 0x40 | 0x80 | 0x4000 | 0x8000 | 0x10000 | 0x40000 | 0x80000 | 0x100000;
// The opposite of the field mask: a button keeps only these template bits. kShowName, kShowIcon
// and the two alignment bits are not among them and start at zero.
constexpr uint32_t kButtonKeptFlags =
    0x8 | 0x10 | 0x100 | 0x800 | 0x1000 | 0x4000 | 0x8000 | 0x0FF80000;
constexpr uint32_t kFocusBorder = 2;
constexpr uint32_t kAllFontAttributes = 7;
// Must equal the plain value RyHyperCardConvertStyle returns (0x55), since SetPartFont and
// StyleFont compare its result with this to recognise plain text.
constexpr uint16_t kPlainStyle = 85;

enum FieldStyle : uint8_t
{
    kFieldTransparent = 0,
    kFieldOpaque = 1,
    kFieldRectangle = 2,
    kFieldShadow = 4,
    kFieldScrolling = 7,
};

enum ButtonStyle : uint8_t
{
    kButtonTransparent = 0,
    kButtonOpaque = 1,
    kButtonRectangle = 2,
    kButtonRoundRect = 3,
    kButtonShadow = 4,
    kButtonCheckBox = 5,
    kButtonRadio = 6,
    kButtonStandard = 8,
    kButtonDefault = 9,
    kButtonOval = 10,
    kButtonPopup = 11,
};

// The length is passed along, so the text need not end at a zero byte. Failure gives an empty
// holder, which callers must test with get() before use.
RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()))
        return RyOwned<RyString>();
    return string;
}

// An empty name leaves the clone with the name it has. A failure only clears the error, so the
// part is still converted.
void SetName(RyObject &object, const std::string &name)
{
    if (!name.empty() && !object.SetNameFromCString(name.c_str())) RyErrorReset();
}

void SetScript(RyObject &object, const std::string &script)
{
    if (script.empty()) return;
    RyOwned<RyString> text = Text(script);
    if (text.get() != nullptr) object.SetScript(text.get());
}

// Both edges of the file's rectangle count as inside, hence the + 1: left 10 and right 109 make a
// width of 100. With grow 2 the result starts at 8 and is 104 wide.
RyRectangle PartRect(const RyHyperCardPart &part, int32_t grow)
{
    int32_t width = int32_t(part.rect.right) - part.rect.left + 1,
            height = int32_t(part.rect.bottom) - part.rect.top + 1;
    // An inverted rectangle would give a negative size, which the cast to uint16_t below would
    // turn into a huge one: left 50 and right 40 give -9, or 65527 once cast.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    return {int16_t(part.rect.left - grow), int16_t(part.rect.top - grow),
            uint16_t(width + 2 * grow), uint16_t(height + 2 * grow)};
}

// The part's font: the FTBL name with its size and style, else helvetica unless the part is
// the format's default 12-point plain.
void SetFont(RyObject &object, const std::string &name, uint16_t size, uint16_t style)
{
    RyOwned<RyString> text = Text(name);
    RyOwned<RyName> font;
    if (text.get() == nullptr || !RyNameCreate(text.get(), font.out()))
    {
        // Without a font name nothing is set at all, so the object keeps the size and style it had
        // as well.
        RyErrorReset();
        return;
    }
    object.SetFontAttributes(kAllFontAttributes, font.get(), size, style);
}

void SetPartFont(const RyHyperCardStack &record, const RyHyperCardPart &part, RyObject &object)
{
    uint16_t style = RyHyperCardConvertStyle(part.text_style);
    // The search does not stop at a match, so the last font with the id wins. A null name
    // afterwards means the stack's font table lacks the id.
    const std::string *name = nullptr;
    for (const RyHyperCardFont &font : record.fonts)
        if (font.id == part.font_id) name = &font.name;
    // Only an unknown font at 12-point plain is left alone. Unknown at 14 points becomes helvetica
    // 14, and a known font is set even at 12-point plain.
    if (name == nullptr && part.text_size == 12 && style == kPlainStyle) return;
    SetFont(object, name != nullptr ? *name : "helvetica", part.text_size, style);
}

void OutlineInWhite(const RyHyperCardPart &part, RyObject &object)
{
    if ((part.text_style & kOutlineStyle) == 0) return;
    RyColor white = {};
    white.red = white.green = white.blue = 0xFFFF;
    object.SetColor(0, white, nullptr);
}

// The font a style-table entry sets: its font's name, its size and its style, each only when
// the entry has one; an unknown style id sets nothing.
struct RunFont
{
    // A null name, a zero size and a zero style each mean that the entry sets no such attribute;
    // ApplyRuns skips a run where all three are so.
    RyOwned<RyName> name;
    uint16_t size = 0, style = 0;
};

RunFont StyleFont(const RyHyperCardStack &record, uint16_t id)
{
    RunFont font;
    for (const RyHyperCardStyle &style : record.styles)
    {
        if (style.id != id) continue;
        for (const RyHyperCardFont &entry : record.fonts)
            if (style.font_id != 0xFFFF && entry.id == style.font_id)
            {
                RyOwned<RyString> text = Text(entry.name);
                if (text.get() == nullptr || !RyNameCreate(text.get(), font.name.out()))
                    RyErrorReset();
            }
        if (style.text_size != 0xFFFF) font.size = style.text_size;
        uint16_t converted = RyHyperCardConvertStyle(style.text_style);
        // Plain, which is also what 0xFFFF converts to, stays 0 and so counts as no style.
        if (converted != kPlainStyle) font.style = converted;
    }
    return font;
}

// The style runs of a content over the field's paragraphs of that card. Run offsets count the
// whole text, line ends included, so a run that crosses a line end goes on in the next
// paragraph.
void ApplyRuns(const RyHyperCardStack &record, const RyHyperCardContent &content, RyField &field)
{
    // Shared text has a single record, under id 0; otherwise each card has its own. The flag is
    // read from the field, so SetFlags must have run before this.
    uint32_t id = (field.GetFlags() & kRyFieldFlagSharedText) != 0 ? 0 : content.card_id;
    RyCardData *data = RyCardDataFind(field.GetCardData(), id);
    auto *first =
        data != nullptr ? static_cast<RyParagraph *>(data->GetParagraphs(&field)) : nullptr;
    // A run ends where the next one starts, so the last run serves only as an end mark and at
    // least two are needed to cover any text.
    if (first == nullptr || content.runs.size() < 2) return;
    for (size_t r = 0; r + 1 < content.runs.size(); r++)
    {
        RunFont font = StyleFont(record, content.runs[r].style);
        if (font.name.get() == nullptr && font.size == 0 && font.style == 0) continue;
        uint32_t from = content.runs[r].start, to = content.runs[r + 1].start;
        // The offset in the whole text at which the current paragraph starts. For paragraphs of 3
        // and 4 characters and a run from 2 to 6, the first gives start 2, end 3 and a block at 2
        // of length 1; then at becomes 4, and the second gives a block at 0 of length 2.
        uint32_t at = 0;
        RyParagraph *paragraph = first;
        do
        {
            uint32_t length = RyStringGetLength(paragraph->GetText());
            uint32_t start = std::max(from, at), end = std::min(to, at + length);
            if (start < end)
            {
                auto *block = new (std::nothrow) RyBlock;
                // Blocks already appended stay, so running out of memory loses only the remaining
                // styling and not the text.
                if (block == nullptr) return;
                block->SetFont(font.name.get(), font.size, font.style);
                block->SetRange(start - at, end - start);
                paragraph->AppendBlock(block);
            }
            // The extra one is the line end, which run offsets count but the paragraph's text does
            // not hold.
            at += length + 1;
            paragraph = paragraph->GetNext();
        } while (paragraph != first && at < to);
    }
}

template <typename Control> Control *FromTemplate(uint32_t index)
{
    // The cast gives null both for a missing template and for one of another class, so callers
    // have one failure to test. The clone is the caller's to place or release.
    auto *model = dynamic_cast<Control *>(RyTemplateGet(index));
    if (model == nullptr) return nullptr;
    return static_cast<Control *>(model->Clone(false, 0, false));
}

// A scrolling field's vertical bar: the scrollbar template's copy, which leaves the messages
// and the focus to its field.
void GiveScrollbar(RyField &field)
{
    auto *bar = FromTemplate<RyScrollbarControl>(kRyTemplateScrollbar);
    if (bar == nullptr) return;
    bar->SetReceivesMessages(false);
    bar->SetFlag(false, kRyObjectFlagTraversalOn);
    field.AttachVScrollbar(bar);
}

// Any value other than the two known ones, left alignment included, adds no bit.
uint32_t Aligned(uint32_t flags, uint8_t align)
{
    if (align == kAlignCenter) return flags | kCentered;
    if (align == kAlignRight) return flags | kRightAligned;
    return flags;
}

} // namespace

// Clones the field template, gathers all flags in a local and writes them once. The contents come
// last because ApplyRuns needs both the final shared-text flag and the paragraphs SetText makes.
// The caller attaches the returned field.
RyControl *RyHyperCardConvertField(const RyHyperCardStack &record, const RyHyperCardPart &part,
                                   const std::vector<const RyHyperCardContent *> &contents,
                                   RyObject *owner, uint32_t id)
{
    RyField *field = FromTemplate<RyField>(kRyTemplateField);
    if (field == nullptr) return nullptr;
    field->SetOwner(owner);
    SetName(*field, part.name);
    // The file's part id is kept as the alternate id, while the id proper is the new one drawn by
    // the builder's NewId.
    field->SetAltId(part.id);
    field->SetId(id);
    SetScript(*field, part.script);
    // The field is grown by the border on each side, so that the text area inside still matches
    // the file's rectangle.
    field->SetRect(PartRect(part, kFocusBorder));
    field->SetTextHeight(part.text_height);
    SetPartFont(record, part, *field);
    uint32_t flags = field->GetFlags() & ~kFieldClearedFlags;
    uint16_t low = part.flags & 0xFF, high = part.flags & 0xFF00;
    int16_t margin = (low & kPartWideMargins) != 0 ? 14 : 8;
    field->SetMargins({kRyMarginsFour, {margin, margin, margin, margin}});
    if ((low & kPartMultipleHilites) != 0) flags |= kMultipleHilites;
    if ((low & kPartAutoSelect) != 0)
        flags |= uint32_t(kRyFieldFlagListBehavior) | kRyObjectFlagTraversalOn;
    if ((low & kPartShowLines) != 0) flags |= kShowLines;
    if ((high & kPartLocked) != 0)
    {
        flags |= kLockText;
        // A locked field leaves the focus order unless it also selects lines, in which case the
        // step above has just turned traversal on and it must stay on.
        if ((low & kPartAutoSelect) == 0) flags &= ~kRyObjectFlagTraversalOn;
    }
    if ((high & kPartAutoTab) != 0) flags |= kAutoTab;
    if ((high & kPartFixedLines) != 0) flags &= ~kRyFieldFlagFixedLineHeight;
    // Shared text locks the field as well, but leaves the traversal flag as the steps above set
    // it.
    if ((high & kPartShared) != 0) flags |= kLockText | kRyFieldFlagSharedText;
    if ((high & kPartDontSearch) != 0) flags |= kRyFieldFlagDontSearch;
    if ((high & kPartDontWrap) != 0) flags |= kRyFieldFlagDontWrap;
    if ((high & kPartHidden) != 0) flags &= ~kRyObjectFlagVisible;
    flags = Aligned(flags, part.align);
    // The template's 0x20, 0x40 and 0x80 were cleared above, so a style that omits one of them
    // does not inherit it. An unknown style adds nothing.
    switch (part.style)
    {
    case kFieldTransparent:
        flags |= 0x100;
        break;
    case kFieldOpaque:
        flags |= 0x140;
        break;
    case kFieldRectangle:
        flags |= 0x160;
        break;
    case kFieldShadow:
        flags |= 0xE0;
        break;
    case kFieldScrolling:
        // Has to come after the show-lines bit was mapped, since a scrolling field drops it
        // whatever the file says.
        flags = (flags & ~kShowLines) | 0x160;
        break;
    default:
        break;
    }
    field->SetFlags(flags);
    // The test for an existing bar keeps a field that already has one from getting a second.
    if (part.style == kFieldScrolling && field->GetVScrollbar() == nullptr) GiveScrollbar(*field);
    OutlineInWhite(part, *field);
    // Each content stands alone: one that cannot be stored is dropped with its style runs, and the
    // next is still tried.
    for (const RyHyperCardContent *content : contents)
    {
        RyOwned<RyString> text = Text(content->text);
        if (text.get() == nullptr || !field->SetText(content->card_id, text.get()))
            RyErrorReset();
        else
            ApplyRuns(record, *content, *field);
    }
    return field;
}

// Follows the same path as a field, but the style chosen in the switch also decides whether
// alignment and icon apply, and the contents may be either text or hilites.
RyControl *RyHyperCardConvertButton(const RyHyperCardStack &record, const RyHyperCardPart &part,
                                    const std::vector<const RyHyperCardContent *> &contents,
                                    RyObject *owner, uint32_t id)
{
    RyButton *button = FromTemplate<RyButton>(kRyTemplateButton);
    if (button == nullptr) return nullptr;
    button->SetOwner(owner);
    SetName(*button, part.name);
    button->SetAltId(part.id);
    button->SetId(id);
    button->SetRect(PartRect(part, 0));
    SetScript(*button, part.script);
    uint32_t flags = button->GetFlags() & kButtonKeptFlags;
    // The same bits mean other things than in a field: 0x0100 is disabled here and locked there,
    // 0x10 is an unshared hilite here and multiple hilites there.
    uint16_t low = part.flags & 0xFF, high = part.flags & 0xFF00;
    uint16_t family = low & kPartFamily;
    button->SetFamily(family);
    // The file's bit is inverted: set means that each card has its own hilite.
    bool shared = (low & kPartNoSharedHilite) == 0;
    if (shared) flags |= kRyButtonFlagSharedHilite;
    if ((low & kPartShowName) != 0) flags |= kShowName;
    // A button in a family (1 to 15) hilites on its own even when the file's auto-hilite bit is
    // clear.
    if ((low & kPartAutoHilite) != 0 || family != 0) flags |= kRyButtonFlagAutoHilite;
    if ((high & kPartHidden) != 0) flags &= ~kRyObjectFlagVisible;
    if ((high & kPartDisabled) != 0) flags |= kRyObjectFlagDisabled;
    bool plain = true;
    uint16_t label_width = 0;
    // The template's low style bits and top four bits were masked off above, so they do not mix
    // with those the style adds here.
    switch (part.style)
    {
    case kButtonTransparent:
        flags |= 0x107;
        break;
    case kButtonOpaque:
        flags |= 0x40000147;
        break;
    case kButtonRectangle:
        flags |= 0xE0000167;
        break;
    case kButtonRoundRect:
        flags |= 0x40000061;
        break;
    case kButtonShadow:
        flags |= 0xC00000E7;
        break;
    case kButtonCheckBox:
        flags |= 0x103;
        plain = false;
        break;
    case kButtonRadio:
        flags |= 0x104;
        plain = false;
        break;
    case kButtonStandard:
        flags |= 0xE0000160;
        break;
    case kButtonDefault:
        flags |= 0xE0000160 | kRyButtonFlagDefault;
        break;
    case kButtonOval:
        flags |= 0x40000006;
        break;
    case kButtonPopup:
        flags |= 0x20000365;
        // The menu's items are the button's text, its content; the label keeps the width
        // the file gives its title.
        button->SetMenuMode(kRyMenuModeOption);
        label_width = part.title_width;
        // For a pop-up the record's icon number is the chosen menu item, which is why it must not
        // be mapped to an icon below.
        button->SetMenuHistoryQuietly(part.icon);
        plain = false;
        break;
    default:
        break;
    }
    if (plain) flags = Aligned(flags, part.align);
    // Zero means no icon. An id among the file's own icons is kept; otherwise 1002 gives 379 by
    // the built-in table, and an id found in neither gives 330.
    uint32_t icon = plain ? RyHyperCardMapIcon(record, part.icon) : 0;
    if (icon != 0)
    {
        RyButtonIcons icons;
        icons.icon = icon;
        if (!button->SetIcons(&icons)) RyErrorReset();
        flags |= kShowIcon;
        // A button with an icon ignores the part's own font and size; its line height of 12 is the
        // same four thirds of the size as in the other branch.
        SetFont(*button, "textfont", 9, kPlainStyle);
        button->SetTextHeight(12);
    }
    else
    {
        // Line height is four thirds of the size in whole numbers: 12 gives 16, and 10 gives 13.
        button->SetTextHeight(uint16_t(part.text_size * 4 / 3));
        SetPartFont(record, part, *button);
    }
    // The hilites go where the flags say: one shared record, or one per card.
    button->SetFlags(flags);
    // Set for every style, so anything but a pop-up gets 0 in place of the template's width.
    button->SetLabelWidth(label_width);
    OutlineInWhite(part, *button);
    for (const RyHyperCardContent *content : contents)
    {
        // With a shared hilite, or for card 0, the content is the button's text. Otherwise it is
        // that card's hilite, stored as text: "1" is on and anything else is off.
        if (shared || content->card_id == 0)
        {
            RyOwned<RyString> text = Text(content->text);
            if (text.get() != nullptr) button->SetText(text.get());
        }
        else if (!button->SetHiliteForCard(content->card_id, content->text == "1"))
            RyErrorReset();
    }
    // Id 0 is the shared record, filled from the part's own hilite bit. Without sharing that bit
    // is not used, as the hilites come from the contents.
    if (shared && !button->SetHiliteForCard(0, (low & kPartHilite) != 0)) RyErrorReset();
    return button;
}

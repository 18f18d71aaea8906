// A stack shown as a button's menu: made from the controls a menu builder hands it, one card
// of the given size, and asked which of its items a typed accelerator, the mouse or the keys
// choose.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/native_theme.h"
#include "stack/card/card.h"
#include "stack/control/button_control.h"
#include "stack/control/field_control.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/window/engine_view.h"

RyMenuButtons::~RyMenuButtons()
{
    for (RyObjectHandle *handle : m_buttons)
        RyObjectHandle::Release(handle);
}

bool RyMenuButtons::Add(RyObject *button)
{
    try
    {
        m_buttons.push_back(RyObjectHandle::Retain(button->GetHandle()));
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

void RyMenuButtons::Remove(RyObject *button)
{
    auto found =
        std::find_if(m_buttons.begin(), m_buttons.end(),
                     [&](RyObjectHandle *handle) { return RyObjectHandle::Get(handle) == button; });
    if (found == m_buttons.end()) return;
    RyObjectHandle::Release(*found);
    m_buttons.erase(found);
}

size_t RyMenuButtons::Count() const
{
    return size_t(std::count_if(m_buttons.begin(), m_buttons.end(),
                                [](RyObjectHandle *handle)
                                { return RyObjectHandle::IsValid(handle); }));
}

RyObject *RyMenuButtons::First() const
{
    for (RyObjectHandle *handle : m_buttons)
        if (RyObject *button = RyObjectHandle::Get(handle)) return button;
    return nullptr;
}

namespace
{

constexpr uint32_t kThemeKindMenus = 6;

// The theme's menu colours, "r,g,b" texts of 8-bit channels, for the colours the button leaves
// to its look: its text, highlight, background and border, in the order the theme keeps them.
void TakeThemeMenuColors(RyStack &stack, const RyObject *button)
{
    static const uint32_t kSlots[4] = {kRyColorFore, kRyColorHilite, kRyColorBack, kRyColorBorder};
    RyWidgetInfo info = {kRyWidgetMenu, 0, 0, 0, kRyWidgetDataNone, nullptr, nullptr};
    for (uint32_t i = 0; i < 4; i++)
    {
        uint32_t index;
        if (button != nullptr &&
            (button->GetColorIndex(kSlots[i], index) || button->GetPatternIndex(kSlots[i], index)))
            continue;
        const char *text = nullptr;
        unsigned red, green, blue;
        char end;
        if (!RyNativeThemeGet().GetPropertyString(info, i, text) || text == nullptr ||
            std::sscanf(text, "%u,%u,%u%c", &red, &green, &blue, &end) != 3 || red > 255 ||
            green > 255 || blue > 255)
            continue;
        stack.SetColor(kSlots[i],
                       {uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257)}, nullptr);
    }
}

} // namespace

bool RyStack::BuildMenu(RyControl *const *controls, uint32_t count, uint16_t width, uint16_t height,
                        const RyObject *button)
{
    SetMenu(true);
    SetReceivesMessages(false);
    SetFlag(false, kRyStackFlagResizable);
    const uint16_t limits[4] = {width, height, width, height};
    SetSizeLimits(limits);
    // The card is the template card's copy, and hears nothing either.
    auto *model = static_cast<RyCard *>(RyTemplateGet(kRyTemplateCard));
    RyCard *card = model != nullptr ? model->Clone(false, false, this) : new (std::nothrow) RyCard;
    if (card == nullptr) return RyErrorThrowOutOfMemory();
    card->SetReceivesMessages(false);
    card->SetId(NextObjectId());
    AddCard(card);
    card->SetFlag(true, kRyObjectFlagShowBorder);
    for (uint32_t n = 0; n < 8; n++)
    {
        uint32_t index;
        if (GetColorIndex(n, index)) RemoveColor(n, index);
    }
    // A list of fields draws a thin flat frame, as every menu does in the Macintosh look.
    bool field_first = count > 0 && controls[0]->GetType() == kRyTypeField;
    bool themed = RyActiveThemeKind() == kThemeKindMenus;
    if ((field_first && RyLookAndFeel != kRyLookMotif) || RyLookAndFeel == kRyLookMacintosh ||
        themed)
    {
        card->SetBorderWidth(1);
        card->SetFlag(false, kRyObjectFlagThreeD);
    }
    if (themed && !field_first) TakeThemeMenuColors(*this, button);
    for (uint32_t i = 0; i < count; i++)
    {
        controls[i]->SetId(NextObjectId());
        controls[i]->SetReceivesMessages(false);
        card->AttachControl(controls[i], nullptr);
    }
    SetRect({0, 0, width, height});
    return true;
}

namespace
{

// The menu stacks one accelerator search has entered: a cascade that leads back to a menu
// already searched finds nothing more there, so menus that form a cycle end the search.
std::vector<const RyStack *> s_searched;

} // namespace

bool RyStack::FindAcceleratorItem(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                                  bool &r_disabled)
{
    bool outermost = s_searched.empty();
    if (std::find(s_searched.begin(), s_searched.end(), this) != s_searched.end()) return false;
    try
    {
        s_searched.push_back(this);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    bool found = SearchAccelerators(key, modifiers, r_pick, r_disabled);
    if (outermost) s_searched.clear();
    return found;
}

bool RyStack::SearchAccelerators(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                                 bool &r_disabled)
{
    RyCard *card = GetCurrentCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    if (ref != nullptr) do
        {
            if (RyButtonControl *button = RyButtonControlOf(ref->GetControl()))
                if (button->FindAcceleratorItem(key, modifiers, r_pick, r_disabled)) return true;
            ref = ref->GetNext();
        } while (ref != first);
    return false;
}

namespace
{

// The card's controls in order, with their 1-based numbers, until the callback answers true.
template <typename F> RyControl *FindOnCard(RyCard *card, F &&found, uint16_t &r_number)
{
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    uint16_t number = 0;
    if (ref != nullptr) do
        {
            number++;
            if (found(ref->GetControl()))
            {
                r_number = number;
                return ref->GetControl();
            }
            ref = ref->GetNext();
        } while (ref != first);
    return nullptr;
}

bool PickOf(RyControl *control, RyStringRef &r_pick)
{
    RyButtonControl *item = RyButtonControlOf(control);
    return item != nullptr && item->GetMenuItemPick(r_pick);
}

// A field in a menu chooses its selected text, numbered by the line the selection starts on;
// nothing when it has no selection.
bool FieldPick(RyFieldControl &field, uint32_t part, RyStringRef &r_pick, uint16_t &r_line)
{
    uint32_t start = 0, end = 0;
    RyOwned<RyString> text;
    if (!field.GetSelectionRange(false, start, end) || !field.ExportText(part, text.out()))
        return false;
    uint32_t length = RyStringGetLength(text);
    uint32_t line = 1;
    for (uint32_t i = 0; i < start && i < length; i++)
        if (RyStringGetCharAtIndex(text, i) == '\n' && line < UINT16_MAX) line++;
    field.GetSelectedText(r_pick);
    if (r_pick == nullptr) r_pick = RyValueRetain(kRyEmptyString);
    r_line = uint16_t(line);
    return true;
}

bool Contains(const RyRectangle &rect, int32_t x, int32_t y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + int32_t(rect.width) &&
           y < rect.y + int32_t(rect.height);
}

} // namespace

bool RyStack::MenuMouseUp(int16_t x, int16_t y, RyStringRef &r_pick, uint16_t &r_item)
{
    r_pick = nullptr;
    RyCard *card = GetCurrentCard();
    uint16_t number = 0;
    RyControl *item = FindOnCard(
        card,
        [&](RyControl *control) {
            return (control->GetFlags() & kRyObjectFlagVisible) != 0 &&
                   Contains(control->GetRect(), x, y);
        },
        number);
    // A release away from every item chooses the highlighted one.
    if (item == nullptr && card != nullptr)
        if (RyControl *focused = card->GetFocusedControl())
            item = FindOnCard(
                card, [&](RyControl *control) { return control == focused; }, number);
    if (item == nullptr) return false;
    if (RyFieldControl *field = RyFieldControlOf(item))
        return FieldPick(*field, card->GetId(), r_pick, r_item);
    if (!PickOf(item, r_pick)) return false;
    r_item = number;
    return true;
}

bool RyStack::MenuKeyDown(const char *text, uint32_t key, RyStringRef &r_pick, uint16_t &r_item)
{
    r_pick = nullptr;
    RyCard *card = GetCurrentCard();
    if (card == nullptr) return false;
    if (!IsMenu())
    {
        (void)card->KeyDown(text, key);
        return false;
    }
    RyControl *focused = card->GetFocusedControl();
    uint16_t number = 0;
    bool reported =
        focused != nullptr &&
        FindOnCard(
            card, [&](RyControl *control) { return control == focused; }, number) != nullptr &&
        PickOf(focused, r_pick);
    if (reported) r_item = number;
    // The highlighted item hears the key, then the highlight goes as the menu closes.
    (void)card->KeyDown(text, key);
    card->KeyFocusOut();
    return reported;
}

RyControl *RyStack::FindMnemonicButton(uint32_t key) const
{
    return dynamic_cast<RyControl *>(m_mnemonics.Find(key));
}

bool RyStack::MoveMenuHighlight(bool forward)
{
    RyCard *card = GetCurrentCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    if (first == nullptr) return false;
    RyControl *focused = card->GetFocusedControl();
    // The walk starts beside the highlighted item, or at an end when there is none.
    RyCardControlRef *ref = forward ? first : first->GetPrev();
    if (focused != nullptr)
    {
        RyCardControlRef *at = first;
        while (at->GetControl() != focused && at->GetNext() != first)
            at = at->GetNext();
        if (at->GetControl() == focused) ref = forward ? at->GetNext() : at->GetPrev();
    }
    for (RyCardControlRef *stop = ref;;)
    {
        RyStringRef pick = nullptr;
        bool enabled = PickOf(ref->GetControl(), pick);
        RyValueRelease(pick);
        if (enabled)
        {
            if (ref->GetControl() != focused) card->FocusControl(ref->GetControl());
            return true;
        }
        ref = forward ? ref->GetNext() : ref->GetPrev();
        if (ref == stop) return false;
    }
}

void RyStack::SetMenuOffsetForItem(uint16_t item, int16_t fallback)
{
    m_menu_item_offset = fallback;
    uint16_t counted = 0, number = 0;
    RyControl *found = FindOnCard(
        GetCurrentCard(), [&](RyControl *) { return ++counted == item; }, number);
    if (found != nullptr)
        m_menu_item_offset = int16_t(found->GetRect().y + found->GetRect().height / 2);
}

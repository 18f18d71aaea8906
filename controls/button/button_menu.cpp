// A button's menu built from its text: one item button per line, a submenu stack for each
// cascade, separators for lines that begin with "-", and the accelerators of a pulldown's items
// entered for the owning button. Each level becomes a menu stack when the parser leaves it, laid
// out as the engine's looks lay menus out without a native theme.
#include <algorithm>
#include <memory>
#include <new>

#include "controls/button/button.h"
#include "controls/button/menu_string.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/appearance/font_cache.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/modes/variant_factories.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

namespace
{

// Rectangle style, opaque, threeD, visible, traversalOn, autoArm, sharedHilite, showName,
// showHilite and armBorder, left-aligned.
constexpr uint32_t kItemFlags = 0x20156947;
// Rectangle style, disabled, visible, threeD and showBorder.
constexpr uint32_t kSeparatorFlags = 0x1927;
constexpr uint32_t kMenuThemeClass = 9;
constexpr int32_t kCheckRoom = 13;
constexpr uint16_t kSeparatorHeight = 2;
constexpr int32_t kSeparatorGap = 2;
// The themed pop-up menu's layout: its edge, the room its check and arrow columns add, the
// items' margins, and its separators' place, size and advance.
constexpr int16_t kThemedEdge = 3;
// Equals the two margins, 32 + 17, so an item widened by it keeps the passed width for its label
// and accelerator.
constexpr int32_t kThemedExtraWidth = 49;
constexpr int16_t kThemedLeftMargin = 32, kThemedRightMargin = 17;
constexpr int16_t kThemedSeparatorLeft = 31;
constexpr int32_t kThemedSeparatorInset = 28;
// Set one below the running y and advanced by 10, a separator leaves 1 free above its 6 and 3
// below.
constexpr uint16_t kThemedSeparatorHeight = 6;
constexpr int32_t kThemedSeparatorAdvance = 10;
constexpr uint32_t kThemeKindMenus = 6;
// Level 0 is the button's own menu. AddItem indexes the array by m_depth without a bounds check,
// relying on RyMenuItemLevel to stay within the limit.
constexpr uint32_t kMostLevels = kRyMenuDepthLimit + 1;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn it negative.
int16_t Clamp16(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}

// Whether any line of the text starts with "!" or "(!": then every item is a check box.
bool HasCheckLines(RyStringRef text)
{
    uint32_t length = RyStringGetLength(text);
    // Each pass begins at the first character of a line. For "a\n!b" start goes from 0 to the line
    // break at 1, then to 2, where "!" is found; empty text gives false.
    for (uint32_t start = 0; start < length;)
    {
        char16_t first = RyStringGetCharAtIndex(text, start);
        // The test of start + 1 keeps a "(" that ends the text from being read past.
        if (first == u'!' || (first == u'(' && start + 1 < length &&
                              RyStringGetCharAtIndex(text, start + 1) == u'!'))
            return true;
        while (start < length && RyStringGetCharAtIndex(text, start) != u'\n')
            start++;
        start++;
    }
    return false;
}

// The accelerator table compares typed keys lower-cased; key names and other codes stay.
uint32_t LoweredKey(uint32_t key)
{
    return key >= 'A' && key <= 'Z' ? key + ('a' - 'A') : key;
}

RyOwned<RyString> StringOf(std::u16string_view units)
{
    RyOwned<RyString> string;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()))
    {
        // Callers get an empty string, not null, when creation fails. The retain supplies the
        // reference that reset takes over.
        RyErrorReset();
        string.reset(RyValueRetain(kRyEmptyString));
    }
    return string;
}

} // namespace

// Keeps the chain of open levels, from the button's menu down to the submenu now being filled. A
// level can be sized only once its last line is known, so FinishLevel runs when a shallower line
// or End closes it, deepest first.
class RyButtonMenuBuilder : public RyMenuBuilder
{
  public:
    // The destructor releases m_font, so GetFont must hand over a reference that the builder may
    // give up.
    RyButtonMenuBuilder(RyButton &button, uint32_t item_flags)
        : m_button(button), m_item_flags(item_flags), m_font(button.GetFont()),
          m_text_height(button.GetEffectiveTextHeight())
    {
        m_levels[0].owner = &button;
    }
    ~RyButtonMenuBuilder() override
    {
        // Items of levels that never became stacks (out of memory) go with the builder.
        for (Level &level : m_levels)
            for (RyButton *item : level.items)
                delete item;
        if (m_font != nullptr) RyFontRelease(m_font);
    }
    bool AddItem(const RyMenuItem &item) override;
    void End(bool has_names) override;

  private:
    struct Level
    {
        // The button whose m_menu_stack will hold this level's stack: the menu button itself at
        // level 0, otherwise the item the submenu hangs from.
        RyButton *owner = nullptr;
        std::vector<RyButton *> items;
        // The number given to radio items; AddItem raises it at a separator, so radio lines on
        // either side of one form separate families.
        uint16_t family = 1;
        int32_t widest_label = 0;
        int32_t widest_accelerator = 0;
        // The width needed by items that own submenus, added by FinishLevel as each submenu
        // closes.
        int32_t least_width = 0;
    };
    int32_t Measure(RyStringRef text) const
    {
        return RyFontMeasureTextRounded(m_font, text, RyGAffineTransformMakeIdentity());
    }
    void FinishLevel();
    // Places the level's items as the look's pop-up menu does; the menu's size.
    RyRectangle LayOutThemedLevel(Level &level, int32_t width);

    RyButton &m_button;
    uint32_t m_item_flags;
    RyFont *m_font;
    uint16_t m_text_height;
    // Index of the deepest open level. It falls to -1 when level 0 is finished, and AddItem then
    // refuses further lines.
    int32_t m_depth = 0;
    Level m_levels[kMostLevels];
};

// Returns true when the line was not taken, because the menu is finished or memory ran out, and
// false when it was.
bool RyButtonMenuBuilder::AddItem(const RyMenuItem &item)
{
    if (m_depth < 0) return true;
    Level *level = &m_levels[m_depth];
    // Passing -1 marks the very first line, which has no item above it. It must land on level 0,
    // since opening a level takes items.back() as the owner.
    int32_t previous = level->items.empty() && m_depth == 0 ? -1 : m_depth;
    int32_t target = int32_t(RyMenuItemLevel(item.depth, previous));
    // One line opens at most one level, however deep its target: from level 0, a target of 3 still
    // gives level 1.
    if (target > m_depth)
    {
        Level &opened = m_levels[++m_depth];
        // The slot may have served an earlier submenu at this depth, whose widths and family
        // number must not carry over.
        opened = Level();
        opened.owner = level->items.back();
        level = &opened;
    }
    // A shallower line closes the levels below it, deepest first: going from level 2 to 0 finishes
    // 2, then 1. The level pointer is stale afterwards and is taken again.
    while (target < m_depth)
        FinishLevel();
    level = &m_levels[m_depth];

    auto *made = new (std::nothrow) RyButton;
    if (made == nullptr)
    {
        RyErrorReset();
        return true;
    }
    try
    {
        level->items.push_back(made);
    }
    catch (const std::bad_alloc &)
    {
        // The item is in no list yet, so neither the builder's destructor nor a stack would free
        // it.
        delete made;
        return true;
    }
    std::u16string label(item.label);
    std::replace(label.begin(), label.end(), u'\t', u' ');
    // A view into label or the parsed tag, so label must stay unchanged until the last use of name
    // below. The tag, where there is one, becomes the item's name and so what GetPick reports.
    std::u16string_view name = item.tag.empty() ? std::u16string_view(label) : item.tag;
    RyOwned<RyString> name_text = StringOf(name);
    RyOwned<RyName> item_name;
    if (!RyNameCreate(name_text, item_name.out()))
        RyErrorReset();
    else
        made->SetName(item_name);
    made->SetMenuMouseButton(m_button.GetMenuMouseButton());
    made->m_item_kind = kRyButtonItemKindItem;
    made->SetThemeClass(kMenuThemeClass);
    // The name decides, so on a tagged line the tag's first character counts, not the label's.
    if (!name.empty() && name[0] == u'-')
    {
        made->SetFlags(kSeparatorFlags);
        made->m_item_kind = kRyButtonItemKindSeparator;
        made->SetRect({0, 0, 0, kSeparatorHeight});
        // A separator ends a radio family.
        level->family++;
        // Returning here keeps the separator's text out of the level's width.
        return false;
    }
    made->SetFlags(m_item_flags | (m_button.GetFlags() & kRyObjectFlagDisabled));
    made->SetRect({0, 0, 0, uint16_t(m_text_height + 4)});
    if (item.disabled) made->SetFlag(true, kRyObjectFlagDisabled);
    if (item.hilited && !made->SetHiliteForCard(0, true)) RyErrorReset();
    if (item.radio)
    {
        made->SetFamily(level->family);
        made->SetFlags((made->GetFlags() & ~kRyButtonStyleMask) | kRyButtonStyleRadio);
    }
    if (item.menu_mode != kRyMenuModeOption) made->SetMnemonic(uint8_t(item.mnemonic));
    uint8_t modifiers = item.accelerator_modifiers;
    // An unnamed key needs Control or Alt: a letter with Shift alone is not entered. A named key
    // is accepted without modifiers.
    if (item.menu_mode == kRyMenuModePulldown && item.accelerator_key != 0 &&
        ((modifiers & (kRyMenuModifierControl | kRyMenuModifierAlt)) != 0 ||
         !item.accelerator_name.empty()))
    {
        // The lowered code goes to the table and the item, while the shown text keeps the written
        // case: "S" is stored as 115 but reads "Ctrl+S".
        uint32_t key = LoweredKey(item.accelerator_key);
        // Entered for the menu button, not the item. ActivateMenu later searches the menu for the
        // item, and DetachMenu removes the entries by the same button.
        if (RyOpenStacks != nullptr &&
            !RyOpenStacks->AddAccelerator(&m_button, m_button.GetControlStack(), key, modifiers))
            RyErrorReset();
        made->SetAcceleratorKey(uint16_t(key));
        made->SetAcceleratorModifiers(modifiers);
        std::u16string shown;
        if ((modifiers & kRyMenuModifierControl) != 0) shown += u"Ctrl+";
        if ((modifiers & kRyMenuModifierAlt) != 0) shown += u"Alt+";
        if ((modifiers & kRyMenuModifierShift) != 0) shown += u"Shift+";
        uint32_t shown_key = item.accelerator_key;
        if (!item.accelerator_name.empty())
            shown += item.accelerator_name;
        else if (shown_key <= 126)
            shown += char16_t(shown_key);
        made->SetAcceleratorText(StringOf(shown));
    }
    RyOwned<RyString> label_text = StringOf(label);
    // Labels and accelerators form two columns, so their maxima are kept apart. Labels of 40 and
    // 60 with accelerators of 30 and 10 need 60 + 30, more than either line alone.
    level->widest_label = std::max(level->widest_label, Measure(label_text));
    level->widest_accelerator =
        std::max(level->widest_accelerator, Measure(made->GetAcceleratorText()));
    made->SetLabel(label_text);
    return false;
}

// A width of 100 becomes 149: items run from 3 to 152, the menu is 155 wide, and a separator from
// 31 with width 121 ends at 152 too, flush with the items.
RyRectangle RyButtonMenuBuilder::LayOutThemedLevel(Level &level, int32_t width)
{
    // The look's pop-up menu keeps a column for check marks at the left of every item and one
    // for the cascade arrow at the right, and sets separators into the labels' column.
    width += kThemedExtraWidth;
    int32_t y = kThemedEdge;
    for (RyButton *item : level.items)
    {
        if (item->m_item_kind == kRyButtonItemKindSeparator)
        {
            item->SetRect({kThemedSeparatorLeft, Clamp16(y + 1),
                           uint16_t(std::max(width - kThemedSeparatorInset, 0)),
                           kThemedSeparatorHeight});
            y += kThemedSeparatorAdvance;
            continue;
        }
        const int16_t(&margins)[4] = item->GetMargins();
        auto height = uint16_t(std::min(item->GetRect().height + 2, 65535));
        item->SetMargin(2, Clamp16(margins[2] + 2));
        item->SetMargin(3, Clamp16(margins[3] + 2));
        item->SetMargin(0, kThemedLeftMargin);
        item->SetMargin(1, kThemedRightMargin);
        item->SetRect({kThemedEdge, Clamp16(y), uint16_t(std::clamp(width, 0, 65535)), height});
        y += height;
    }
    return {0, 0, uint16_t(std::clamp(width + 2 * kThemedEdge, 0, 65535)),
            uint16_t(std::clamp(y + kThemedEdge, 0, 65535))};
}

void RyButtonMenuBuilder::FinishLevel()
{
    int32_t depth = m_depth;
    Level &level = m_levels[depth];
    // The parent level is still open, so it can take in the width of this submenu's owner: its
    // name plus 16.
    if (depth > 0)
        m_levels[depth - 1].least_width = std::max(
            m_levels[depth - 1].least_width, Measure(RyNameGetString(level.owner->GetName())) + 16);
    // Lowered before any early return, so the loops in AddItem and End finish even when no stack
    // can be made.
    m_depth--;
    int32_t width = std::max(level.widest_label + level.widest_accelerator + 12, level.least_width);
    bool mac = RyLookAndFeel == kRyLookMacintosh;
    int32_t edge = mac ? 1 : 2;
    const int16_t(&margins)[4] = m_button.GetMargins();
    uint32_t style = m_item_flags & kRyButtonStyleMask;
    RyRectangle menu;
    if (RyActiveThemeKind() == kThemeKindMenus)
        menu = LayOutThemedLevel(level, width);
    else
    {
        width += margins[0] + margins[1];
        if (style == kRyButtonStyleCheckbox) width += margins[0] + kCheckRoom;
        // Keeps the menu near the width of its button: one of 120 by 22 gives at least 120 - 22 -
        // 12 = 86.
        if (mac && m_button.GetMenuMode() == kRyMenuModeOption)
            width =
                std::max(width, int32_t(m_button.GetRect().width) - m_button.GetRect().height - 12);
        int32_t y = edge;
        for (RyButton *item : level.items)
        {
            bool separator = item->m_item_kind == kRyButtonItemKindSeparator;
            int32_t gap = separator ? kSeparatorGap : 0;
            item->SetRect(
                {int16_t(edge), int16_t(y + gap), uint16_t(width), item->GetRect().height});
            // A separator of height 2 with a gap of 2 on both sides advances y by 6.
            y += item->GetRect().height + 2 * gap;
        }
        menu = {0, 0, uint16_t(2 * edge + width), uint16_t(y + edge)};
    }
    RyStack *stack = nullptr;
    if (!RyModeCreateStack(stack))
    {
        RyErrorReset();
        return;
    }
    stack->SetOwner(m_button.GetControlStack() != nullptr ? m_button.GetControlStack()->GetOwner()
                                                          : nullptr);
    // The items draw in the font they were measured in: the button's, which the menu stack, not
    // owned by the button, would not inherit.
    RyNameRef face = nullptr;
    uint16_t size = 0, text_style = 0;
    (void)m_button.GetEffectiveFontAttrs(face, size, text_style);
    stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontStyle | kRyObjectFontSize, face, size,
                             text_style);
    // BuildMenu wants an array of RyControl pointers, and a vector of RyButton pointers cannot
    // stand in for one, so each pointer is converted in the copy.
    auto controls = std::make_unique<RyControl *[]>(level.items.size());
    std::copy(level.items.begin(), level.items.end(), controls.get());
    if (!stack->BuildMenu(controls.get(), uint32_t(level.items.size()), menu.width, menu.height,
                          &m_button))
    {
        RyErrorReset();
        delete stack;
        return;
    }
    // The stack holds the items now; left in the list, they would be deleted again by the
    // builder's destructor.
    level.items.clear();
    if (RyDispatcher != nullptr) RyDispatcher->AppendButtonMenuStack(stack);
    RyButton *owner = level.owner;
    if (depth > 0)
    {
        // The owner becomes a cascade only once its submenu exists; after a failure above it stays
        // an ordinary item.
        owner->SetFlags((owner->GetFlags() & ~kRyButtonStyleMask) | kRyButtonStyleMenu);
        owner->SetMenuMode(kRyMenuModeCascade);
    }
    RyObjectHandle::AssignFromObject(owner->m_menu_stack, stack);
    if (!stack->AddMenuButton(owner)) RyErrorReset();
    if (depth > 0)
    {
        // As a cascade the owner lost its check box style, so its left margin makes the same room
        // by hand: margins of 4 and 4 give 4 + 4 + 13 = 21. The themed layout overwrites this when
        // the parent level finishes.
        if (style == kRyButtonStyleCheckbox || style == kRyButtonStyleRadio)
            owner->SetMargin(0, int16_t(owner->GetMargins()[0] + margins[0] + kCheckRoom));
    }
}

void RyButtonMenuBuilder::End(bool has_names)
{
    m_button.m_pick_by_name = has_names;
    while (m_depth >= 0)
        FinishLevel();
    // Must follow the loop, because it walks the button's menu stack, which level 0 sets last.
    m_button.SetMenuItemsPickByName(true);
}

RyStack *RyButton::GetMenuStack() const
{
    // The cast is unchecked, so nothing but a RyStack may be assigned to m_menu_stack.
    return static_cast<RyStack *>(RyObjectHandle::Get(m_menu_stack));
}

void RyButton::SetMenuItemsPickByName(bool on)
{
    RyStack *stack = GetMenuStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    // The controls form a ring whose last entry leads back to the first, so the end test comes
    // after the step. Items without a submenu end the recursion.
    if (ref != nullptr) do
        {
            if (auto *item = dynamic_cast<RyButton *>(ref->GetControl()))
            {
                item->m_pick_by_name = on;
                item->SetMenuItemsPickByName(on);
            }
            ref = ref->GetNext();
        } while (ref != first);
}

// Builds the menu on first need and keeps it until DetachMenu. The answer comes from GetMenuStack
// after building, since the builders report failure only by leaving no stack.
bool RyButton::FindMenu()
{
    if (GetMenuStack() != nullptr) return true;
    RyStringRef text = GetText();
    if (RyStringIsEmpty(text) || (GetFlags() & kRyButtonStyleMask) != kRyButtonStyleMenu ||
        m_menu_mode == kRyMenuModeTabbed || !RyNameIsEmpty(GetMenuName()))
        return false;
    if (UsesListMenu())
    {
        BuildListMenu(text);
        return GetMenuStack() != nullptr;
    }
    uint32_t flags = kItemFlags;
    if (HasCheckLines(text)) flags = (flags & ~kRyButtonStyleMask) | kRyButtonStyleCheckbox;
    RyButtonMenuBuilder builder(*this, flags);
    if (!RyParseMenuString(text, builder, m_menu_mode)) RyErrorReset();
    return GetMenuStack() != nullptr;
}

void RyButton::DetachMenu(bool also_when_empty)
{
    RyStack *stack = GetMenuStack();
    if (stack == nullptr || HasState(kRyButtonStateMenuOpen))
    {
        RyObjectHandle::AssignFromObject(m_menu_stack, nullptr);
        return;
    }
    // With neither a menu name nor text, the stack and its handle are left in place unless the
    // caller asks otherwise.
    if (RyNameIsEmpty(GetMenuName()) && RyStringIsEmpty(GetText()) && !also_when_empty) return;
    if (RyDispatcher != nullptr) RyDispatcher->RemoveButtonMenuStack(stack);
    if (RyOpenStacks != nullptr) RyOpenStacks->RemoveAccelerators(this, nullptr);
    stack->RemoveMenuButton(this);
    // Its items may be running a handler: the stack goes between events.
    if (RyStacksToDelete == nullptr || !RyStacksToDelete->Add(stack))
    {
        RyErrorReset();
        delete stack;
    }
    RyObjectHandle::AssignFromObject(m_menu_stack, nullptr);
}

// The caller receives its own reference and must release it, as RyOwned does for the callers here.
void RyButton::GetPick(RyStringRef &r_pick) const
{
    RyNameRef name = GetName();
    if (m_pick_by_name && !RyNameIsEmpty(name))
        r_pick = RyValueRetain(RyNameGetString(name));
    else
        r_pick = RyValueRetain(GetDisplayLabel());
}

// A cascade passes the search to its submenu and puts its own pick in front, so "One" under
// "Recent" gives "Recent|One". A disabled item still counts as found, with r_disabled set.
bool RyButton::FindAcceleratorItem(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                                   bool &r_disabled)
{
    if (m_menu_mode == kRyMenuModeCascade)
    {
        RyStack *submenu = GetMenuStack();
        RyOwned<RyString> below;
        if (submenu == nullptr ||
            !submenu->FindAcceleratorItem(key, modifiers, below.out(), r_disabled))
            return false;
        RyOwned<RyString> own;
        GetPick(own.out());
        if (!RyStringFormat(r_pick, "%@|%@", own.get(), below.get()))
        {
            RyErrorReset();
            return false;
        }
        return true;
    }
    // The key must match exactly, and items store it lowered. Modifier bits above the lowest three
    // are ignored: 9 compares as 1.
    if (m_item_kind != kRyButtonItemKindItem || m_accelerator_key == 0 ||
        key != m_accelerator_key || m_accelerator_modifiers != (modifiers & 7))
        return false;
    GetPick(r_pick);
    r_disabled = (GetFlags() & kRyObjectFlagDisabled) != 0;
    return true;
}

bool RyButton::ActivateForKey(uint32_t key)
{
    Activate(key);
    // The key counts as handled whatever Activate did, even on a disabled button.
    return true;
}

bool RyButton::ActivateMenu(uint32_t key)
{
    // False lets Activate go on as for an ordinary button. With a menu the result is true, even
    // when no item matched or the match was disabled.
    if (!FindMenu()) return false;
    RyOwned<RyString> pick;
    bool disabled = false;
    if (GetMenuStack()->FindAcceleratorItem(key, RyInputState.modifiers, pick.out(), disabled))
    {
        if (!disabled) DeliverPick(pick, false);
    }
    else if ((RyInputState.modifiers & kRyMenuModifierAlt) != 0)
    {
        (void)RyObjectSendWithIntegers(*this, "mouseDown", {m_menu_mouse_button});
        // The message goes out before the menu opens, in the same order as a mouse press in
        // MouseDown.
        OpenMenu(true);
    }
    return true;
}

/*
 * Keeps a button's label, text, icons and hilites, and carries them through opening, closing,
 * copying and a move to another card. Hilites lie in a ring of records keyed by card id, with id 0
 * for a shared one; HiliteId picks the key for both reading and writing. A new text or label is
 * first compared with the old one, then what was derived from the old one is withdrawn, and the
 * new value is stored before anything is built from it. The first Open registers the mnemonic and
 * makes the entry field, and the last Close takes both back.
 */
#include "controls/button/button.h"
#include "stack/core/stack.h"

#include <new>

#include "controls/field/card_data_ring.h"
#include "controls/field/field.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"

namespace
{

// Centred text, traversalOn, autoHilite, sharedHilite, showName, armBorder, hiliteFill and
// hiliteBorder.
constexpr uint32_t kNewButtonFlags = 0xE005A200;

} // namespace

// Adds to the flags the base constructor set rather than replacing them.
RyButton::RyButton()
{
    SetFlags(GetFlags() | kNewButtonFlags);
}

// The menu stack, entry field, icon image, pick handler and hover state are not copied and start
// at their defaults, so the copy never refers to the source's. The hilite records are copied for
// this button, as each button deletes its own ring.
RyButton::RyButton(const RyButton &source)
    : RyButtonControl(source), m_label(RyValueRetain(source.m_label.get())),
      m_text(RyValueRetain(source.m_text.get())),
      m_menu_name(RyValueRetain(source.m_menu_name.get())),
      m_accelerator_text(RyValueRetain(source.m_accelerator_text.get())),
      m_label_width(source.m_label_width), m_family(source.m_family),
      m_menu_history(source.m_menu_history), m_menu_lines(source.m_menu_lines),
      m_accelerator_key(source.m_accelerator_key), m_icon_gravity(source.m_icon_gravity),
      m_menu_mode(source.m_menu_mode), m_menu_mouse_button(source.m_menu_mouse_button),
      m_accelerator_modifiers(source.m_accelerator_modifiers), m_mnemonic(source.m_mnemonic),
      m_item_kind(source.m_item_kind), m_pick_by_name(source.m_pick_by_name)
{
    // A copy that ran out of memory has fewer hilites or no icons, never damaged ones.
    if (!RyCardDataCopyRing(source.m_card_data, this, m_card_data)) m_card_data = nullptr;
    (void)SetIcons(source.m_icons.get());
}

RyButton::~RyButton()
{
    // A button deleted with its menu open lets the pointer and the menu go first.
    CloseMenu(false, false);
    // These go in the destructor's body, while the members they work on still exist.
    DetachMenu(true);
    DestroyComboField();
    ForgetIconImage();
    RyCardData::DeleteRing(m_card_data);
}

uint32_t RyButton::Open()
{
    uint32_t count = RyButtonControl::Open();
    // The control's open clears the shown hilite; the current card's record says what it is.
    if (GetHiliteForCard(0)) SetState(true, kRyButtonStateHilited);
    // Opens are counted, and only the first one registers and creates; a second would enter them
    // twice.
    if (count == 1)
    {
        RegisterMnemonic();
        CreateComboField();
        RyCard *card = GetCard();
        if ((GetFlags() & kRyButtonFlagDefault) != 0 && card != nullptr)
        {
            card->SetActingDefaultButton(this);
            ChangeState(true, kRyButtonStateDefault);
        }
    }
    // Comes after the state bits are set, because the icon shown depends on them.
    UpdateIcon();
    return count;
}

uint32_t RyButton::Close()
{
    // Tested before the base class lowers the count, so 1 means that this is the last close.
    if (GetOpenCount() == 1)
    {
        UnregisterMnemonic();
        DestroyComboField();
        ForgetIconImage();
        m_hover = false;
        if (RyCard *card = GetCard()) card->ForgetButton(this);
        ChangeState(false, kRyButtonStateDefault);
    }
    return RyButtonControl::Close();
}

RyStringRef RyButton::GetText() const
{
    return m_text != nullptr ? m_text.get() : kRyEmptyString;
}

void RyButton::SetText(RyStringRef text)
{
    if (RyStringIsEqualTo(text, GetText(), kRyStringOptionExact)) return;
    // A new text is a new menu: the old stack goes, and an open button builds the new one.
    DetachMenu(true);
    m_text.reset(RyValueRetain(text));
    SetFlag(!RyStringIsEmpty(GetText()), kRyButtonFlagText);
    // The new text must be stored by now, since the menu is built from it. A closed button builds
    // nothing here.
    if (GetOpenCount() != 0 && !RyStringIsEmpty(GetText())) (void)FindMenu();
    RedrawAll();
}

RyStringRef RyButton::GetLabel() const
{
    return m_label != nullptr ? m_label.get() : kRyEmptyString;
}

void RyButton::SetLabel(RyStringRef label)
{
    // What was typed into a combo box has to reach the label first, or the comparison below would
    // be with an outdated one.
    SyncLabelFromField();
    if (RyStringIsEqualTo(label, GetLabel(), kRyStringOptionExact)) return;
    // The mnemonic is a character of the label, so it is withdrawn while the old label can still
    // tell which one was entered.
    UnregisterMnemonic();
    m_label.reset(RyValueRetain(label));
    SetFlag(!RyStringIsEmpty(GetLabel()), kRyButtonFlagLabel);
    // A combo box shows its label in its entry field.
    if (m_combo_field != nullptr && !m_combo_field->SetText(0, GetLabel(), false)) RyErrorReset();
    RegisterMnemonic();
    RedrawAll();
}

RyStringRef RyButton::GetDisplayLabel() const
{
    // SetLabel keeps this flag in step with the label, so setting an empty label brings the name
    // back.
    if ((GetFlags() & kRyButtonFlagLabel) != 0) return GetLabel();
    return RyNameGetString(GetName());
}

RyNameRef RyButton::GetMenuName() const
{
    return m_menu_name != nullptr ? m_menu_name.get() : kRyEmptyName;
}

void RyButton::SetMenuName(RyNameRef name)
{
    m_menu_name.reset(RyValueRetain(name));
}

bool RyButton::SetIcons(const RyButtonIcons *icons)
{
    if (icons == nullptr)
    {
        m_icons.reset();
        return true;
    }
    // The copy is made before the old icons go, so running out of memory leaves them as they were.
    auto *made = new (std::nothrow) RyButtonIcons(*icons);
    if (made == nullptr) return false;
    m_icons.reset(made);
    return true;
}

// With a shared hilite the key is 0 whatever the part. Otherwise part 1005 gives 1005, and part 0
// gives the id of the button's card, or 0 when it has none.
uint32_t RyButton::HiliteId(uint32_t part_id) const
{
    if ((GetFlags() & kRyButtonFlagSharedHilite) != 0) return 0;
    if (part_id != 0) return part_id;
    RyCard *card = const_cast<RyButton *>(this)->GetCard();
    return card != nullptr ? card->GetId() : 0;
}

bool RyButton::ShowsCard(uint32_t id)
{
    RyCard *card = GetCard();
    return id == 0 || (card != nullptr && card->GetId() == id);
}

// A card without a record reads as not hilited, and reading does not create one.
bool RyButton::GetHiliteForCard(uint32_t part_id) const
{
    RyCardData *record = RyCardDataFind(m_card_data, HiliteId(part_id));
    return record != nullptr && record->hilite;
}

// Creates the card's record on first use, even to store false. False is returned only when that
// allocation fails, and then nothing has changed.
bool RyButton::SetHiliteForCard(uint32_t part_id, bool hilite)
{
    uint32_t id = HiliteId(part_id);
    RyCardData *record = RyCardDataFind(m_card_data, id);
    if (record == nullptr)
    {
        record = new (std::nothrow) RyCardData(id);
        if (record == nullptr) return false;
        RyCardDataAppend(m_card_data, record);
    }
    bool changed = record->hilite != hilite;
    record->hilite = hilite;
    // Only what the current card shows needs drawing again.
    if (!ShowsCard(id)) return true;
    // The record alone cannot tell whether to redraw. A mixed button is recorded as true, so
    // setting true leaves the record unchanged but clears the mixed state, which the comparison of
    // state words catches.
    uint32_t shown = GetState();
    SetState(hilite, kRyButtonStateHilited);
    SetState(false, kRyButtonStateMixed);
    if (changed || GetState() != shown) RedrawAll();
    return true;
}

// Null when out of memory. Without attach the copy is not placed, and placement and invisible go
// unused.
RyControl *RyButton::Clone(bool attach, uint32_t placement, bool invisible)
{
    RyButton *copy = new (std::nothrow) RyButton(*this);
    if (copy != nullptr && attach) copy->Place(placement, invisible);
    return copy;
}

// Hands out a copy whatever the second argument says, so the button keeps its own record; null
// when the card has none.
RyCardData *RyButton::TakeCardData(uint32_t card_id, bool)
{
    RyCardData *record = RyCardDataFind(m_card_data, card_id);
    return record != nullptr ? record->Copy(this) : nullptr;
}

void RyButton::ReplaceCardData(RyCardData *&x_list, uint32_t card_id)
{
    RyCardDataTakeOver(m_card_data, x_list, card_id);
}

void RyButton::RekeyFirstCardData(uint32_t card_id)
{
    // A button arriving on a card keeps one hilite, for that card; a shared hilite stays the
    // record of every card, id 0, or the button would lose it.
    RyCardData *first = RyCardData::TakeFirst(m_card_data);
    // The first record is already out of the ring, so only the others are deleted.
    RyCardData::DeleteRing(m_card_data);
    if (first == nullptr) return;
    first->SetId((GetFlags() & kRyButtonFlagSharedHilite) != 0 ? 0 : card_id);
    RyCardDataAppend(m_card_data, first);
}

void RyButton::ChangeCardDataId(uint32_t old_id, uint32_t new_id)
{
    if (RyCardData *record = RyCardDataFind(m_card_data, old_id)) record->SetId(new_id);
}

void RyButton::PruneCardData()
{
    // With no stack to check the cards against, every record stays.
    if (RyStack *stack = GetControlStack())
        RyCardData::DropUnplaced(m_card_data, *stack, *this,
                                 (GetFlags() & kRyButtonFlagSharedHilite) != 0);
}

// The maker returns null when out of memory, so whoever creates a control by its kind has to allow
// for that.
void RyButtonRegisterKind()
{
    RyControlKindRegister(kRyKindButton,
                          []() -> RyControl * { return new (std::nothrow) RyButton; });
}

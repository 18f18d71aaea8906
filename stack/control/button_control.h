// What scripts ask of a button: its text (the lines of its menu), which chunk expressions
// read and put into. The button class lives with the other controls, which build on this
// library; stack files get buttons from the kind table (kind byte 8).
#pragma once

#include "foundation/values/value.h"
#include "stack/control/control.h"

class RyExecContext;

// The button's style, in the low bits of its flags.
enum : uint32_t
{
    kRyButtonStyleMask = 0x7,
    kRyButtonStyleCheckbox = 3,
    kRyButtonStyleRadio = 4,
};

class RyButtonControl : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }

    // Never null: a button without text answers the empty string.
    virtual RyStringRef GetText() const = 0;
    virtual void SetText(RyStringRef text) = 0;
    // The hilite on a card: part is a card id, 0 for the current card; a shared hilite ignores
    // it. Setting it redraws the button when what it shows changed; false when out of memory.
    virtual bool GetHiliteForCard(uint32_t part) const = 0;
    [[nodiscard]] virtual bool SetHiliteForCard(uint32_t part, bool hilite) = 0;
    // A button of a menu bar attaches its menu to the screen's menu bar again, rebuilding it
    // first when asked; buttons that show no menu there have nothing to do.
    virtual void FindMenu(bool) {}
    // The chosen line of the button's menu as the selection functions give it: its text, "char
    // S to E of button N" and "line L of button N". A button that keeps no menu answers empty.
    virtual void GetSelectedText(RyStringRef &r_text) { r_text = RyValueRetain(kRyEmptyString); }
    virtual void DescribeSelectedChunk(RyExecContext &, RyStringRef &r_text)
    {
        r_text = RyValueRetain(kRyEmptyString);
    }
    virtual void DescribeSelectedLine(RyExecContext &, RyStringRef &r_text)
    {
        r_text = RyValueRetain(kRyEmptyString);
    }
    // An item of a menu stack bound to the key with the modifiers answers its pick (a cascade
    // the pick of its submenu's item after its own name and "|") and whether it is disabled.
    virtual bool FindAcceleratorItem(uint32_t, uint16_t, RyStringRef &, bool &) { return false; }
    // The accelerator table's key for the button: true when the button acted on it itself (as
    // if clicked, or, with a menu, picking the item the key names); false leaves it to the table.
    virtual bool ActivateForKey(uint32_t) { return false; }
    // An enabled item of a built menu answers what choosing it reports; others false.
    virtual bool GetMenuItemPick(RyStringRef &) { return false; }
    // Shows or takes away the default ring of the card's current default button, the card
    // asking as the focus moves between its buttons.
    virtual void SetDefaultState(bool) {}
    // The family of buttons the button's hilite belongs to; 0 for none.
    virtual uint16_t GetFamily() const { return 0; }
    // Radio buttons keep one hilite among the radio buttons of their group.
    bool IsRadioStyle() const { return (GetFlags() & kRyButtonStyleMask) == kRyButtonStyleRadio; }

  protected:
    RyButtonControl() = default;
    RyButtonControl(const RyButtonControl &source) : RyControl(source) {}
};

// The object as a button with text, or null for any other object.
inline RyButtonControl *RyButtonControlOf(RyObject *object)
{
    return dynamic_cast<RyButtonControl *>(object);
}

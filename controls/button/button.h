// The button control: a label and a text (the lines of its menu), icons, margins, a menu with
// its mode, history and accelerator, and one hilite per card unless the hilite is shared.
// This holds what scripts and stack files need of it so far; it is drawn as its rectangle and
// opens no menu yet.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "stack/control/button_control.h"

struct RyCardData;

// Button flag bits of the object flags word.
enum : uint32_t
{
    kRyButtonFlagAutoArm = 0x4000,
    kRyButtonFlagAutoHilite = 0x8000,
    kRyButtonFlagSharedHilite = 0x10000,
    kRyButtonFlagDefault = 0x80000,
    kRyButtonFlagLabel = 0x200000,
    kRyButtonFlagDefaultMargins = 0x400000,
    kRyButtonFlagText = 0x800000,
    kRyButtonFlagLabelWidth = 0x1000000,
    kRyButtonFlagIcons = 0x2000000,
    kRyButtonFlagMenuLines = 0x4000000,
};

// Menu modes.
enum : uint8_t
{
    kRyMenuModeTabbed = 1,
    kRyMenuModePulldown = 7,
    kRyMenuModePopup = 8,
    kRyMenuModeOption = 9,
    kRyMenuModeCascade = 10,
    kRyMenuModeComboBox = 11,
};

// The icon ids of a button that shows icons.
struct RyButtonIcons
{
    uint32_t armed = 0;
    uint32_t disabled = 0;
    uint32_t hilite = 0;
    uint32_t icon = 0;
    uint32_t visited = 0;
    uint32_t hover = 0;
};

class RyButton : public RyButtonControl
{
  public:
    // A centred, bordered button that takes the focus and hilites itself on a click.
    RyButton();
    ~RyButton() override;

    RyStringRef GetText() const override;
    void SetText(RyStringRef text) override;
    // Never null; the name is shown while there is no label.
    RyStringRef GetLabel() const;
    void SetLabel(RyStringRef label);
    RyNameRef GetMenuName() const;
    void SetMenuName(RyNameRef name);
    uint8_t GetMenuMode() const { return m_menu_mode; }
    void SetMenuMode(uint8_t mode) { m_menu_mode = mode; }
    uint16_t GetLabelWidth() const { return m_label_width; }
    // The width kept for the label before a pop-up's item; 0 keeps none and saves none.
    void SetLabelWidth(uint16_t width)
    {
        m_label_width = width;
        SetFlag(width != 0, kRyButtonFlagLabelWidth);
    }
    uint16_t GetMenuHistory() const { return m_menu_history; }
    void SetMenuHistory(uint16_t history) { m_menu_history = history; }
    // Line menuHistory of the text: its 0-based start and its length without the line end;
    // {0, 0} when the text has no such line.
    RyRange GetHistoryLineRange() const;
    // A combo box shows its label; any other button its line menuHistory.
    void GetSelectedText(RyStringRef &r_text) override;
    void DescribeSelectedChunk(RyExecContext &context, RyStringRef &r_text) override;
    void DescribeSelectedLine(RyExecContext &context, RyStringRef &r_text) override;
    uint16_t GetFamily() const override { return m_family; }
    void SetFamily(uint16_t family) { m_family = family; }
    uint16_t GetAcceleratorKey() const { return m_accelerator_key; }
    void SetAcceleratorKey(uint16_t key) { m_accelerator_key = key; }
    uint8_t GetAcceleratorModifiers() const { return m_accelerator_modifiers; }
    void SetAcceleratorModifiers(uint8_t modifiers) { m_accelerator_modifiers = modifiers; }
    uint8_t GetMnemonic() const { return m_mnemonic; }
    void SetMnemonic(uint8_t mnemonic) { m_mnemonic = mnemonic; }
    uint32_t GetIconGravity() const { return m_icon_gravity; }
    void SetIconGravity(uint32_t gravity) { m_icon_gravity = gravity & 0x1F; }
    // The icon ids, null while the button has none; SetIcons(null) removes them.
    const RyButtonIcons *GetIcons() const { return m_icons.get(); }
    [[nodiscard]] bool SetIcons(const RyButtonIcons *icons);
    bool GetHiliteForCard(uint32_t part_id) const override;
    [[nodiscard]] bool SetHiliteForCard(uint32_t part_id, bool hilite) override;
    // The hilite property: a radio button that becomes hilited in a group unhilites the
    // group's other radio buttons on that card; false when out of memory.
    [[nodiscard]] bool SetHilite(uint32_t part_id, bool hilite);
    // Acts as if clicked, from the keyboard or an accelerator: an auto-hilite radio button
    // becomes hilited on the current card, a check box turns over, and "mouseUp" is sent
    // with 1. A disabled button, or one with a menu, does nothing here (menus are not built).
    void Activate();
    const RyPropertyTable *GetPropertyTable() const override;
    RyCardData *GetCardData() const { return m_card_data; }

    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    RyCardData *TakeCardData(uint32_t card_id, bool copy) override;
    void ReplaceCardData(RyCardData *&x_list, uint32_t card_id) override;
    void RekeyFirstCardData(uint32_t card_id) override;
    void ChangeCardDataId(uint32_t old_id, uint32_t new_id) override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

  private:
    RyButton(const RyButton &source);
    RyIOStatus WriteText(RyStringRef text, RyIOHandle *handle, uint32_t version);
    RyIOStatus ReadText(RyOwned<RyString> &r_text, RyIOHandle *handle, uint32_t version);
    uint32_t HiliteId(uint32_t part_id) const;

    RyOwned<RyString> m_label;
    RyOwned<RyString> m_text;
    RyOwned<RyName> m_menu_name;
    RyOwned<RyString> m_accelerator_text;
    std::unique_ptr<RyButtonIcons> m_icons;
    RyCardData *m_card_data = nullptr;
    uint16_t m_label_width = 0;
    uint16_t m_family = 0;
    uint16_t m_menu_history = 1;
    uint16_t m_menu_lines = 0;
    uint16_t m_accelerator_key = 0;
    uint32_t m_icon_gravity = 0;
    uint8_t m_menu_mode = 0;
    uint8_t m_menu_mouse_button = 1;
    uint8_t m_accelerator_modifiers = 0;
    uint8_t m_mnemonic = 0;
};

// Makes the stack-file readers build buttons for their kind byte.
void RyButtonRegisterKind();

// The button control: a label and a text (the lines of its menu), icons, margins, a menu with
// its mode, history and accelerator, and one hilite per card unless the hilite is shared.
// It draws itself in the engine's four looks, takes keys and the mouse, and builds its menu
// from its text and opens it as a menu window.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "stack/control/button_control.h"

struct RyBitmap;
struct RyButtonDrawState;
struct RyCardData;
class RyField;
class RyImage;

// Button flag bits of the object flags word.
enum : uint32_t
{
    kRyButtonFlagAutoArm = 0x4000,
    kRyButtonFlagAutoHilite = 0x8000,
    kRyButtonFlagSharedHilite = 0x10000,
    kRyButtonFlagShowIcon = 0x20000,
    kRyButtonFlagShowName = 0x40000,
    kRyButtonFlagDefault = 0x80000,
    kRyButtonFlagShowHilite = 0x100000,
    kRyButtonFlagLabel = 0x200000,
    kRyButtonFlagDefaultMargins = 0x400000,
    kRyButtonFlagText = 0x800000,
    kRyButtonFlagLabelWidth = 0x1000000,
    kRyButtonFlagIcons = 0x2000000,
    kRyButtonFlagMenuLines = 0x4000000,
    kRyButtonFlagArmFill = 0x10000000,
    kRyButtonFlagArmBorder = 0x20000000,
    kRyButtonFlagHiliteFill = 0x40000000,
    kRyButtonFlagHiliteBorder = 0x80000000,
};

// Button bits of the object state word.
enum : uint32_t
{
    kRyButtonStateHilited = 0x40,
    kRyButtonStateArmed = 0x2000,
    kRyButtonStateMenuOpen = 0x4000,
    // Drawn with the default ring: the card's current default button.
    kRyButtonStateDefault = 0x10000,
    kRyButtonStateMixed = 0x100000,
    kRyButtonStateVisited = 0x400000,
};

// The style word's values, and the names the style property adds over them.
enum : uint32_t
{
    kRyButtonStyleStandard = 0,
    kRyButtonStyleRoundRect = 1,
    kRyButtonStyleMenu = 5,
    kRyButtonStyleOval = 6,
    kRyButtonStyleRectangle = 7,
    kRyButtonStylePopup = 8,
    kRyButtonStyleTransparent = 9,
    kRyButtonStyleShadow = 10,
    kRyButtonStyleOpaque = 11,
};

// The hilite property's values: "mixed" reads and saves as true but shows its own state.
enum RyButtonHilite : uint8_t
{
    kRyButtonHiliteOff = 0,
    kRyButtonHiliteOn = 1,
    kRyButtonHiliteMixed = 2,
};

// The menu lines a combo box or option list shows when none are set.
constexpr uint16_t kRyButtonDefaultMenuLines = 5;
// What a button is to the menu it belongs to.
enum : uint8_t
{
    kRyButtonItemKindNone = 0,
    kRyButtonItemKindItem = 1,
    kRyButtonItemKindSeparator = 2,
};

// Icon indexes, in record order.
enum : uint32_t
{
    kRyButtonIconArmed = 0,
    kRyButtonIconDisabled = 1,
    kRyButtonIconHilite = 2,
    kRyButtonIconPlain = 3,
    kRyButtonIconVisited = 4,
    kRyButtonIconHover = 5,
    kRyButtonIconCount = 6,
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

    uint32_t &At(uint32_t index);
    bool AnySet() const { return armed | disabled | hilite | icon | visited | hover; }
};

class RyButton;

// What a chunk's menu items are made: enabled or disabled, checked (or chosen) or not.
enum RyButtonMenuItemEdit : uint32_t
{
    kRyButtonMenuItemDisable,
    kRyButtonMenuItemEnable,
    kRyButtonMenuItemHilite,
    kRyButtonMenuItemUnhilite,
};

// What the tile cache may use in place of drawing a button: nothing, the icon's locked pixels at
// a rectangle, or the button's own drawing over its rectangle.
enum RyButtonLayerKind : uint32_t
{
    kRyButtonLayerNone = 0,
    kRyButtonLayerImage = 2,
    kRyButtonLayerDraw = 3,
};
struct RyButtonLayerContent
{
    uint32_t kind;
    RyImage *image;
    RyBitmap *bitmap;
    RyRectangle rect;
};

// Asked first about every pick of a button's menu (popup menus of other modules): true when it
// took the pick, so no message goes.
class RyButtonPickHandler
{
  public:
    virtual bool Handle(RyButton &button, RyStringRef pick, RyStringRef previous) = 0;

  protected:
    ~RyButtonPickHandler() = default;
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
    // The label, else the name: what the button shows.
    RyStringRef GetDisplayLabel() const;
    RyNameRef GetMenuName() const;
    void SetMenuName(RyNameRef name);
    uint8_t GetMenuMode() const { return m_menu_mode; }
    void SetMenuMode(uint8_t mode);
    // The style property: the style word read back by the flags it sets ("popup" is stored as
    // "menu" and reads "popup" only where the stack uses the old addressing).
    uint32_t GetStyle() const;
    void SetStyle(uint32_t style);
    uint16_t GetMenuLines() const { return m_menu_lines; }
    // No lines (null) is the default, which the record then leaves out.
    void SetMenuLines(const uint16_t *lines);
    uint8_t GetMenuMouseButton() const { return m_menu_mouse_button; }
    void SetMenuMouseButton(uint8_t button) { m_menu_mouse_button = button; }
    RyStringRef GetAcceleratorText() const;
    void SetAcceleratorText(RyStringRef text);
    // The acceleratorKey property: a character, a key name ("f5"), or no value (null) for none.
    [[nodiscard]] bool GetAcceleratorKeyText(RyStringRef &r_text) const;
    void SetAcceleratorKeyText(RyStringRef text);
    // The acceleratorModifiers property's set: command is stored as control, option as alt.
    void SetAcceleratorModifierSet(uint32_t set);
    // The hilite property on a card (part 0: the current card): mixed shows its own state
    // and is kept as true.
    [[nodiscard]] bool SetHiliteValue(uint32_t part_id, RyButtonHilite hilite);
    // Radio buttons of the same non-zero family with the same owner unhilite on the card.
    void UnhiliteFamily(uint32_t part_id);
    // The id at an icon index, 0 with no record; setting any id turns showIcon on, all six
    // at 0 turn it off and free the record.
    uint32_t GetIconId(uint32_t index) const;
    [[nodiscard]] bool SetIcon(uint32_t index, uint32_t id);
    // An icon given by an image's name: the id of the image the lookup finds, else 0.
    [[nodiscard]] bool SetIconByName(uint32_t index, RyNameRef name);
    // The image the state shows (disabled, armed, hilited, hovered, visited, else the plain
    // icon), found while the button is open; null without one.
    void UpdateIcon();
    RyImage *GetIconImage() const { return m_icon_image; }
    bool ImageChanged(RyObject *image, bool going) override;
    // An icon-only button (no name, border, fill or shadow showing) gives the tile cache its
    // icon, locked until ReleaseLayerContent; any other its drawing.
    RyButtonLayerContent GetLayerContent();
    void ReleaseLayerContent(const RyButtonLayerContent &content);
    // A change of hover or hilite: an icon-only button redraws only when an icon follows it.
    void RedrawForHover();
    bool IsHovered() const { return m_hover; }
    // The menuHistory property: chooses line n and reports the pick; nothing with no text.
    void SetMenuHistory(uint32_t n);
    // The lines of the text that the code units start to end touch get the edit's marks; the
    // text changes (and the menu with it) only when a mark does. False when out of memory.
    [[nodiscard]] bool EditMenuItems(uint32_t start, uint32_t end, RyButtonMenuItemEdit edit);
    uint16_t GetLabelWidth() const { return m_label_width; }
    // The width kept for the label before a pop-up's item; 0 keeps none and saves none.
    void SetLabelWidth(uint16_t width)
    {
        m_label_width = width;
        SetFlag(width != 0, kRyButtonFlagLabelWidth);
    }
    uint16_t GetMenuHistory() const { return m_menu_history; }
    // Stores menuHistory without any message; a change marks the button edited.
    void SetMenuHistoryQuietly(uint16_t history);
    // An option menu or combo box shows line menuHistory as its label (a missing or empty line
    // makes it 1 and the label empty); whether the label changed.
    bool UpdateLabelFromHistory();
    // Opens the menu as a menu window at the button, grabbing the pointer when asked; nothing
    // while the button is closed, with no stack under the mouse, or without a menu.
    void OpenMenu(bool grab);
    // Opens the menu of a button on no card as a popup with its top left at the screen point,
    // the pointer grabbed for the menu's own window and the input routed to the button in
    // screen coordinates: a menu with no button or stack under the mouse. False when the
    // button has a card, no menu, or the window does not open.
    bool OpenMenuOnScreen(RyPoint at);
    // Closes the open menu: with drop_focus its highlight goes, with disarm the button is
    // disarmed. An object in menu mode leaves its own menu mode instead.
    void CloseMenu(bool drop_focus, bool disarm) override;
    bool IsCascadingMenu() const override
    {
        return m_menu_mode == kRyMenuModeCascade && GetMenuStack() != nullptr;
    }
    // A choice of the menu: a submenu item's climbs to the top button as a queued "menuPick"
    // of the whole path; any other goes to the pick handler, else as "menuPick", and "mouseUp"
    // when that was not handled.
    void SendMenuPick(RyStringRef pick);
    // Tabs and option lines: the pick handler, else "menuPick" with the new and, when given,
    // the previous line.
    void SendMenuPickWithPrevious(RyStringRef pick, RyStringRef previous);
    void SetPickHandler(RyButtonPickHandler *handler) { m_pick_handler = handler; }
    // Whether the menu stack exists and is open.
    bool IsMenuStackOpen() const;
    bool GetMenuItemPick(RyStringRef &r_pick) override;
    // The character of the label at the mnemonic's place, lower case for ASCII letters; 0 for
    // none.
    uint32_t GetMnemonicCharacter() const;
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
    // The mnemonic is entered in the open stacks' tables while the button is open.
    void SetMnemonic(uint8_t mnemonic);
    uint32_t Open() override;
    uint32_t Close() override;
    // The rectangle, and a combo box's entry field laid out inside it.
    void SetRect(const RyRectangle &rect) override;
    // A combo box's entry field while the button is open; null otherwise.
    RyField *GetComboField() const { return m_combo_field; }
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
    void Activate(uint32_t key = 0);
    bool ActivateForKey(uint32_t key) override;
    // The menu stack of a menu-style button, built from the text on first need; false when
    // the button has none.
    using RyButtonControl::FindMenu;
    bool FindMenu();
    // Drops the menu stack; a generated one goes between events. Without also_when_empty a
    // generated menu stays while the text is empty.
    void DetachMenu(bool also_when_empty);
    RyStack *GetMenuStack() const;
    // The list field of a combo box's or Windows 95 option menu's list menu; null for other
    // menus and before the menu is built.
    RyField *GetListField() const;
    uint8_t GetItemKind() const { return m_item_kind; }
    bool PicksByName() const { return m_pick_by_name; }
    // What a pick of this item reports: its name when picks are by name, else its label.
    void GetPick(RyStringRef &r_pick) const;
    bool FindAcceleratorItem(uint32_t key, uint16_t modifiers, RyStringRef &r_pick,
                             bool &r_disabled) override;
    const RyPropertyTable *GetPropertyTable() const override;
    RyCardData *GetCardData() const { return m_card_data; }
    // What the content asks for (formattedWidth, formattedHeight); 0 while closed.
    uint32_t GetFormattedWidth();
    uint32_t GetFormattedHeight();
    // The width of a tabbed button's row of tabs.
    int32_t GetTabsWidth();

    // The default property: an open button becomes, or stops being, its card's default button
    // at once (button_default.cpp).
    void SetDefault(bool on);
    void SetDefaultState(bool on) override;
    // The ring the button draws outside its rectangle: the default ring, and Motif's focus
    // border.
    uint16_t GetFocusOutset() const override;
    void KeyFocusIn() override;
    void KeyFocusOut() override;
    bool KeyDown(const char *text, uint32_t key) override;
    bool MouseDown(uint32_t button) override;
    bool MouseMove(int16_t x, int16_t y) override;
    bool MouseUp(uint32_t button, bool released_outside) override;
    void MouseUnfocus() override;
    // The 0-based tab under the last mouse position, tabs laid out from start_x; the number of
    // tabs past the last one, -1 off the button.
    int32_t TabUnderPoint(int32_t start_x);
    // The tab a held press is on while the pointer stays on it and tabs track presses, drawn
    // pressed; -1 for none.
    int32_t GetPressedTab();
    // The tab under the pointer of a tabbed button the theme draws, drawn hot; -1 for none.
    int32_t GetHotTab() const;

    void Draw(RyContext &context, const RyRectangle &dirty, bool isolated, bool sprite) override;
    // The state bits of a request for a widget type of the native theme: disabled, else
    // pressed with the mouse inside (a push button only when hilited), then checked, hot,
    // focused, and pressed for any hilited push button.
    uint32_t GetWidgetState(uint32_t type);
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override;
    RyCardData *TakeCardData(uint32_t card_id, bool copy) override;
    void ReplaceCardData(RyCardData *&x_list, uint32_t card_id) override;
    void RekeyFirstCardData(uint32_t card_id) override;
    void ChangeCardDataId(uint32_t old_id, uint32_t new_id) override;
    // With a shared hilite only the shared record stays.
    void PruneCardData() override;

    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    RyIOStatus SaveExtensions(RyObjectOutputStream &stream, uint32_t part,
                              uint32_t version) override;
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;
    RyIOStatus LoadExtensions(RyObjectInputStream &stream, uint32_t version,
                              uint32_t byte_count) override;

  private:
    RyButton(const RyButton &source);
    uint32_t ChooseIconId() const;
    void ForgetIconImage();
    bool IsIconOnly();
    // Whether the button shows the default ring as its card's current default button.
    bool IsCurrentDefault() const { return HasState(kRyButtonStateDefault); }
    // On the focus: a push button with a border becomes the default the Return key activates,
    // taking the ring from the card's own default when the card has one; on its loss the ring
    // goes back.
    void TakeDefaultWithFocus();
    void ReturnDefaultWithFocus();
    // Whether the button sets colour (or pattern) slot itself rather than inheriting it.
    bool SetsOwnColor(uint32_t slot) const;
    // The native theme's part (button_decorations.cpp): whether a theme is present and draws
    // the widget type, and the widget drawn over a rectangle; false when the theme declined.
    bool ThemeSupports(uint32_t type) const;
    bool DrawThemeWidget(RyContext &context, uint32_t type, uint32_t state, const RyRectangle &rect,
                         uint32_t data_kind, const void *data);
    // A menu bar's pulldown as the look's bar item, a generated menu's entry as its pop-up item
    // with check mark and cascade arrow; false when the button is neither or the look declined.
    bool DrawThemeMenuEntry(RyButtonDrawState &state);
    // A pulldown of the group that is its stack's menu bar.
    bool IsMenuBarEntry();
    void DrawFace(RyButtonDrawState &state);
    // The push-button face of the theme, or of the Macintosh emulation without one.
    void DrawThemedFace(RyButtonDrawState &state);
    void DrawLabel(RyButtonDrawState &state);
    void DrawIndicator(RyButtonDrawState &state);
    void DrawIconAt(RyButtonDrawState &state, int32_t x, int32_t y);
    // The icon placed in the content rectangle by the gravity, label or not.
    void DrawGravityIcon(RyButtonDrawState &state);
    // The icon of a button that drew no label, at the content's centre.
    void DrawLooseIcon(RyButtonDrawState &state);
    // The sunken frame with the drop-down arrow at its right end, of combo boxes and of
    // option menus in the Windows 95 look.
    void DrawComboFrame(RyButtonDrawState &state);
    // An option menu's decoration in the look; the label's clip it leaves.
    RyRectangle DrawOptionDecoration(RyButtonDrawState &state);
    // A cascade item's arrow, shifted a pixel right and down for a disabled label's first pass.
    void DrawCascadeArrow(RyButtonDrawState &state, int32_t shift);
    // A tabbed button's row of tabs and the pane below it; the face shrinks to the pane.
    void DrawTabs(RyButtonDrawState &state);
    // The Macintosh emulation's shapes.
    void DrawMacBevelBox(RyContext &context, const RyRectangle &rect, bool disabled);
    void DrawMacArrowsBox(RyContext &context, const RyRectangle &rect, bool disabled, bool open);
    void DrawMacDefaultRing(RyContext &context, const RyRectangle &rect, bool disabled);
    void DrawMacFace(RyContext &context, const RyRectangle &face, bool hilited, bool disabled);
    void DrawMacCheckBox(RyButtonDrawState &state, const RyRectangle &box, bool pressed);
    // Whether the mnemonic's underline is drawn under the label now.
    bool ShowsMnemonic();
    // One line of the label at its baseline, with the accelerator text and the mnemonic's
    // underline; characters_before counts the label's characters on the lines above.
    void DrawLabelLine(RyContext &context, RyFont *font, int16_t x, int16_t y,
                       const RyRectangle &face, RyStringRef text, RyRange line,
                       uint32_t characters_before);
    RyIOStatus WriteText(RyStringRef text, RyIOHandle *handle, uint32_t version);
    RyIOStatus ReadText(RyOwned<RyString> &r_text, RyIOHandle *handle, uint32_t version);
    uint32_t HiliteId(uint32_t part_id) const;
    // Whether the card id is the one the button shows: always with a shared hilite.
    bool ShowsCard(uint32_t id);
    // Asks the pick handler, else sends "menuPick"; "mouseUp" follows an unhandled one when
    // asked.
    void DeliverPick(RyStringRef pick, bool mouse_up_when_unhandled);
    // Line n becomes menuHistory at once and is reported with the previous one (a tab chosen by
    // a press).
    void ChooseLine(uint32_t line);
    // The events while the menu is open (button_menu_input.cpp).
    bool MenuKeyDown(const char *text, uint32_t key);
    bool MenuMouseDown(uint32_t button);
    bool MenuMouseMove(int16_t x, int16_t y);
    bool MenuMouseUp(uint32_t button);
    // The chosen item of the open menu, as a release or a key reports it: an option or combo
    // box takes it as its label first.
    void TakeMenuChoice(RyStringRef pick, uint16_t item);
    // The last mouse position in the open menu's card coordinates.
    RyPoint PointInMenu(RyStack &menu) const;
    // The pulldown of the card after (or before) this one that takes over the open menu bar.
    RyButton *NextPulldown(bool forward);
    // Alt and a key no item of the open menu has: the menu of the button whose mnemonic it is
    // opens in this one's place; false when no visible, enabled button has it.
    bool OpenMenuOf(uint32_t key);
    void SwitchMenuTo(RyButton &next);
    // Combo boxes, and option buttons in the Windows 95 look, show their lines in one list
    // field (button_list_menu.cpp).
    bool UsesListMenu() const;
    void BuildListMenu(RyStringRef text);
    // A press at the list's scrollbar, at the right of the button's span, goes to the list.
    bool ListMenuPressesScrollbar() const;
    // The line under the point (in the menu's coordinates) hilited; held outside the list, the
    // press scrolls it by a line.
    void ListMenuMouseMove(RyField &list, RyPoint point);
    void ListMenuMoveHilite(RyField &list, bool forward);
    // The entry field of an open combo box (button_combo_field.cpp), over the face but for the
    // arrow's square; the label follows what is typed into it.
    void CreateComboField();
    void DestroyComboField();
    void LayoutComboField();
    void SyncLabelFromField();
    bool ComboFieldContains(int16_t x, int16_t y) const;
    // The label's character at the mnemonic in the open stacks' tables (button_mnemonic.cpp);
    // buttons with a menu are also in the menu mnemonics.
    void RegisterMnemonic();
    void UnregisterMnemonic();
    // A press turns the hilite over at once (Motif, icons, push buttons) rather than on the
    // release inside (check boxes and radio buttons in the other looks).
    bool PressToggles() const;
    bool IsTabbed() const;
    bool CanFocus() const;
    void TakeFocus();
    // A press on the tabs chooses the tab under it at once, or, where tabs track presses,
    // only when released on the same tab (button_tabs_input.cpp).
    void PressTab();
    void ReleaseTab();
    void ChooseTab(int32_t tab);
    // A move over a tabbed button the theme draws finds the tab under the pointer and redraws
    // when it changed; leaving the button forgets it.
    void TrackHotTab();
    static void ForgetHotTab();
    // How much wider than its label a tab lies in the row.
    int32_t GetTabSpacing();
    bool IsMenuPress(uint32_t button) const;
    // Keeps the time of the press that opened the menu, which a quick release leaves open.
    static void NoteOpeningPress();
    void ApplyReleaseHilite(bool inside);
    void SetMenuItemsPickByName(bool on);
    // An accelerator typed for a button with a menu picks the item it names; false without a
    // menu.
    bool ActivateMenu(uint32_t key);

    RyOwned<RyString> m_label;
    RyOwned<RyString> m_text;
    RyOwned<RyName> m_menu_name;
    RyOwned<RyString> m_accelerator_text;
    std::unique_ptr<RyButtonIcons> m_icons;
    RyCardData *m_card_data = nullptr;
    uint16_t m_label_width = 0;
    uint16_t m_family = 0;
    uint16_t m_menu_history = 1;
    uint16_t m_menu_lines = kRyButtonDefaultMenuLines;
    uint16_t m_accelerator_key = 0;
    uint32_t m_icon_gravity = 0;
    uint8_t m_menu_mode = 0;
    uint8_t m_menu_mouse_button = 1;
    uint8_t m_accelerator_modifiers = 0;
    uint8_t m_mnemonic = 0;
    uint8_t m_item_kind = kRyButtonItemKindNone;
    bool m_pick_by_name = false;
    // A choice below this menu already reported the pick: the release only closes.
    bool m_suppress_pick = false;
    // A pulldown released once on itself stays open; the second click closes it.
    bool m_second_click = false;
    // The press went to the menu stack (a list's scrollbar): its moves and release follow it.
    bool m_forwarded = false;
    // The open-menu depth when this button's menu opened.
    uint32_t m_open_depth = 0;
    RyButtonPickHandler *m_pick_handler = nullptr;
    RyObjectHandle *m_menu_stack = nullptr;
    RyField *m_combo_field = nullptr;
    // The icon shown, of which the button is a referrer; not owned.
    RyImage *m_icon_image = nullptr;
    // The pointer is over the button.
    bool m_hover = false;
    // The press went to the combo box's entry field, which follows its drag.
    bool m_combo_pressed = false;

    friend class RyButtonMenuBuilder;
};

// Makes the stack-file readers build buttons for their kind byte.
void RyButtonRegisterKind();

// The Macintosh look's radio indicator pictures, 16 by 16 GIFs drawn here: 0 off, 1 off while
// pressed, 2 on, 3 on while pressed. Made on first use and kept for the life of the program;
// null when one could not be made.
enum : uint32_t
{
    kRyRadioPictureOff = 0,
    kRyRadioPicturePressed = 1,
    kRyRadioPictureOn = 2,
};
RyImage *RyButtonGetRadioPicture(uint32_t which);

// Whether a press on tabs is chosen on its release, the tab under the pointer drawn pressed
// until then: in the Macintosh look without a theme, or under a theme that draws tabs and
// tracks them.
bool RyButtonUsesTabTracking();

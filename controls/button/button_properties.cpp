// The button table over the control table: the style and its flags, the label, the menu
// settings, the accelerator, the icons and the hilite with its mixed state. Rows that only
// store a value read it back as stored; the others go through the button's own setters.
#include <iterator>

#include "controls/button/button.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "objects/utilities/numbers.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_slots.h"
#include "stack/control/properties.h"

namespace
{

using Flags = RyObjectPropertyAccessors;

// The cast checks nothing. It holds because RyButton::GetPropertyTable hands this table out for
// buttons, so the target's object must be a RyButton; reusing one of these accessors in the table
// of another class would break it.
RyButton &ButtonOf(const RyPropertyTarget &target)
{
    return *static_cast<RyButton *>(target.object);
}

// Turns a failed call into a script error: the pending error is dropped first, so that it does not
// linger for a later caller, and the script learns of the failure through the status alone. It
// returns nothing, so void accessors can write "return Failed(context)".
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// The slot behind the pointer has no type of its own, so T must match the row's property type:
// bool for a Bool row, uint32_t for UInt32, Enum and Set rows, RyStringRef for strings, uint8_t
// for the tri-state. A narrower field is cast after the read, not read as its own width. Optional
// rows pass null for no value, which has to be tested before calling this.
template <typename T> T ValueOf(const void *value)
{
    return *static_cast<const T *>(value);
}

// Run-time states shown as booleans.
template <uint32_t Bit>
void GetState(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = ButtonOf(target).HasState(Bit);
}

// The state bit is a template argument because a row holds a bare function pointer with no room
// for extra data; each state gets an instantiation of its own.
template <uint32_t Bit>
void SetState(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyButton &button = ButtonOf(target);
    // Setting a state to what it already is ends here, so a script that repeats itself causes no
    // redraw.
    if (button.HasState(Bit) == ValueOf<bool>(value)) return;
    button.SetState(ValueOf<bool>(value), Bit);
    button.RedrawAll();
}

void GetStyle(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetStyle();
}

void SetStyle(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetStyle(ValueOf<uint32_t>(value));
}

// One body serves both label rows: the plain row reads the label as stored, the effective row
// reads the text the button displays. The string is retained because the reader receives a
// reference of its own, as in the other string and name getters here.
template <bool Effective>
void GetLabel(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyButton &button = ButtonOf(target);
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(Effective ? button.GetDisplayLabel() : button.GetLabel());
}

// Both label rows share this setter, so setting the effective label changes the stored one.
void SetLabel(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetLabel(ValueOf<RyStringRef>(value));
}

// The slot is a full uint32_t even where the button keeps fewer bits, so the value is widened on
// the way out; writing it through a 16-bit pointer would leave half of the slot unset.
void GetLabelWidth(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetLabelWidth();
}

void SetLabelWidth(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint32_t width = ValueOf<uint32_t>(value);
    // The width is held to 16 bits by clamping: 70000 is stored as 65535, where the bare cast
    // would wrap it to 4464.
    ButtonOf(target).SetLabelWidth(uint16_t(width > 0xFFFF ? 0xFFFF : width));
    ButtonOf(target).RedrawAll();
}

// The row for this property reads the flag directly but writes through the button's own setter, so
// it is spelled out in the table instead of using FlagRow.
void SetDefault(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetDefault(ValueOf<bool>(value));
}

void GetFamily(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetFamily();
}

void SetFamily(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetFamily(uint16_t(ValueOf<uint32_t>(value)));
}

void GetMenuHistory(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetMenuHistory();
}

void SetMenuHistory(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint32_t history = ValueOf<uint32_t>(value);
    // The button keeps the history in 16 bits. Without the limit, 65537 in a text with that many
    // lines would be stored as 1.
    ButtonOf(target).SetMenuHistory(history > 0xFFFF ? 0xFFFF : history);
}

// Measured from the button at each read. Both rows that use it have a null setter, so the
// formatted size cannot be set through this table.
template <bool Width>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyButton &button = ButtonOf(target);
    *static_cast<int32_t *>(r_value) =
        int32_t(Width ? button.GetFormattedWidth() : button.GetFormattedHeight());
}

// The outer dereference reaches the optional slot and the inner one the number it holds. A number
// is written in every case; the slot is not made empty here, unlike in GetAcceleratorKey.
void GetMenuLines(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    **static_cast<RyPropertyOptionalSlot<uint32_t> *>(r_value) = ButtonOf(target).GetMenuLines();
}

void SetMenuLines(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    // Null means that the script gave no value, which the button is told by a null pointer instead
    // of a number such as 0.
    if (value == nullptr)
    {
        ButtonOf(target).SetMenuLines(nullptr);
        return;
    }
    uint32_t lines = ValueOf<uint32_t>(value);
    // Clamped for the 16-bit setter, so 70000 becomes 65535. The setter gets the address of this
    // local, which is good only until the call returns.
    uint16_t stored = uint16_t(lines > 0xFFFF ? 0xFFFF : lines);
    ButtonOf(target).SetMenuLines(&stored);
}

void GetMenuMouseButton(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetMenuMouseButton();
}

void SetMenuMouseButton(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetMenuMouseButton(uint8_t(ValueOf<uint32_t>(value)));
}

void GetMenuName(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyNameRef *>(r_value) = RyValueRetain(ButtonOf(target).GetMenuName());
}

void SetMenuName(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetMenuName(ValueOf<RyNameRef>(value));
}

void GetMenuMode(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetMenuMode();
}

void SetMenuMode(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetMenuMode(uint8_t(ValueOf<uint32_t>(value)));
}

void GetAcceleratorText(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(ButtonOf(target).GetAcceleratorText());
}

void SetAcceleratorText(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetAcceleratorText(ValueOf<RyStringRef>(value));
}

// Three outcomes must stay apart: a failure sets the error status and leaves the slot untouched,
// success with null text empties the slot, and success with text fills it. The text is passed on
// without another retain, since it comes from an out parameter and not from a borrowed field.
void GetAcceleratorKey(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    auto &slot = *static_cast<RyPropertyOptionalSlot<RyStringRef> *>(r_value);
    RyStringRef text = nullptr;
    if (!ButtonOf(target).GetAcceleratorKeyText(text)) return Failed(context);
    if (text == nullptr)
        slot = nullptr;
    else
        *slot = text;
}

// The null test comes before ValueOf, which would otherwise read through a null pointer; a null
// string then tells the button that there is no key.
void SetAcceleratorKey(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetAcceleratorKeyText(value != nullptr ? ValueOf<RyStringRef>(value)
                                                            : nullptr);
}

void GetAcceleratorModifiers(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    // The stored bits are those of the set's first three members.
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetAcceleratorModifiers();
}

void SetAcceleratorModifiers(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetAcceleratorModifierSet(ValueOf<uint32_t>(value));
}

void GetMnemonic(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetMnemonic();
}

// The button's setter takes the old mnemonic out of the stacks' tables and registers the new one,
// but asks for no redraw, so that is done here.
void SetMnemonic(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    uint32_t mnemonic = ValueOf<uint32_t>(value);
    // The mnemonic is kept in one byte: 300 is stored as 255, where the bare cast would give 44.
    ButtonOf(target).SetMnemonic(uint8_t(mnemonic > 0xFF ? 0xFF : mnemonic));
    ButtonOf(target).RedrawAll();
}

void GetText(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(ButtonOf(target).GetText());
}

void SetText(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetText(ValueOf<RyStringRef>(value));
}

void GetIconGravity(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = ButtonOf(target).GetIconGravity();
}

void SetIconGravity(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ButtonOf(target).SetIconGravity(ValueOf<uint32_t>(value));
    ButtonOf(target).RedrawAll();
}

// An icon as scripts give it: an image id, or the name of an image the button looks up.
struct IconValue
{
    // Used when name is null; ParseIcon leaves it 0 when it fills in a name.
    uint32_t id;
    // Owned by the value when ParseIcon created it, and released by FreeIcon. GetIcon leaves it
    // null.
    RyNameRef name;
};

// Reports the id alone, whichever way the icon was set, so an icon set by name reads back as a
// number. With a null name the value owns nothing.
template <uint32_t Index>
void GetIcon(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<IconValue *>(r_value) = {ButtonOf(target).GetIconId(Index), nullptr};
}

template <uint32_t Index>
void SetIcon(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    const auto &icon = *static_cast<const IconValue *>(value);
    RyButton &button = ButtonOf(target);
    // A name takes precedence over the id. The text "1004" arrives as id 1004 with a null name and
    // goes to SetIcon; "arrow" arrives as a name with id 0 and goes to SetIconByName.
    bool done = icon.name != nullptr ? button.SetIconByName(Index, icon.name)
                                     : button.SetIcon(Index, icon.id);
    if (!done) Failed(context);
}

// Reads as on or off, not as mixed, even though the type can express it. The target's part id
// selects the card whose hilite is asked for.
void GetHilite(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint8_t *>(r_value) =
        ButtonOf(target).GetHiliteForCard(target.part_id) ? kRyButtonHiliteOn : kRyButtonHiliteOff;
}

void SetHilite(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    if (!ButtonOf(target).SetHiliteValue(target.part_id, RyButtonHilite(ValueOf<uint8_t>(value))))
        Failed(context);
}

// The rows of a chunk of the text: its lines' menu items hilited, disabled or enabled.
template <RyButtonMenuItemEdit On, RyButtonMenuItemEdit Off>
void SetMenuItems(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    // The range is the target's character range in the button's text, and the boolean picks which
    // of the two edits is applied to it. The enabled row passes the disabled row's pair the other
    // way round, so setting enabled to false and disabled to true make the same edit.
    if (!ButtonOf(target).EditMenuItems(target.start, target.end, ValueOf<bool>(value) ? On : Off))
        Failed(context);
}

// A row for a range of characters rather than the whole button. Its getter is null: these
// properties can be set on a chunk but not read from it through this table.
constexpr RyPropertyInfo ChunkRow(uint32_t id, RyPropertySetter setter)
{
    return {id,    false, kRyPropertyTypeBool,      nullptr, nullptr, setter,
            false, false, kRyPropertyModeCharacters};
}

// An icon is given by its image's id; a name that names no image gives none.
void ParseIcon(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto &icon = *static_cast<IconValue *>(r_value);
    // Both fields are filled before anything can fail, so FreeIcon finds either a null name or a
    // name created here, and not whatever the memory held before.
    icon = {0, nullptr};
    if (RyParseUInt32(text, icon.id)) return;
    // Text that is no number is taken as a name, with id put back to 0 whatever the failed parse
    // left in it.
    icon.id = 0;
    if (!RyNameCreate(text, icon.name)) Failed(context);
}

// Writes the id and ignores the name, which suits the values GetIcon produces; a button with icon
// id 0 gives "0".
void FormatIcon(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    if (!RyStringFormat(r_text, "%d", int(static_cast<const IconValue *>(value)->id)))
        Failed(context);
}

void FreeIcon(RyExecContext &, void *value)
{
    auto &icon = *static_cast<IconValue *>(value);
    RyValueRelease(icon.name);
    // Cleared so that the value no longer points to a name it has given up.
    icon.name = nullptr;
}

// The words match in any case, so "TRUE" is on. For other text the error is thrown and the result
// is left unwritten, so the caller must look at the context before using the value.
void ParseTriState(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto &hilite = *static_cast<uint8_t *>(r_value);
    if (RyStringIsEqualToCString(text, "mixed", kRyStringOptionCaseless))
        hilite = kRyButtonHiliteMixed;
    else if (RyStringIsEqualToCString(text, "true", kRyStringOptionCaseless))
        hilite = kRyButtonHiliteOn;
    else if (RyStringIsEqualToCString(text, "false", kRyStringOptionCaseless))
        hilite = kRyButtonHiliteOff;
    else
        // 352 is what scripts have always been given for a hilite that is no boolean.
        context.Throw(kRyExecErrorBadShadow, RyValueOf(text));
}

void FormatTriState(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    uint8_t hilite = ValueOf<uint8_t>(value);
    // Mixed is tested first, since it also differs from off and would otherwise come out as
    // "true". A value that is neither mixed nor off counts as on.
    const char *word = hilite == kRyButtonHiliteMixed ? "mixed"
                       : hilite != kRyButtonHiliteOff ? "true"
                                                      : "false";
    if (!RyStringCreateWithCString(word, r_text)) Failed(context);
}

// The tri-state is a plain byte that owns nothing, yet its type still supplies a function for this
// place.
void FreeNothing(RyExecContext &, void *) {}

// The size and the three functions must agree on IconValue, since they share it only through a
// void pointer; changing the struct means checking ParseIcon, FormatIcon, FreeIcon, GetIcon and
// SetIcon together.
constexpr RyPropertyCustomInfo kIconType = {"Interface.ButtonIcon", sizeof(IconValue), ParseIcon,
                                            FormatIcon, FreeIcon};
// The same agreement holds here for one byte: GetHilite writes a uint8_t and SetHilite reads one,
// so neither may use a wider type.
constexpr RyPropertyCustomInfo kTriStateType = {"Interface.TriState", sizeof(uint8_t),
                                                ParseTriState, FormatTriState, FreeNothing};

// These numbers pass unchanged to and from the button's icon gravity, so renumbering an entry
// changes what an existing setting means; "center", for one, is stored as 9.
constexpr RyEnumElement kGravities[] = {{"", 0, false},
                                        {"left", 1, false},
                                        {"top", 2, false},
                                        {"right", 3, false},
                                        {"bottom", 4, false},
                                        {"topLeft", 5, false},
                                        {"topRight", 6, false},
                                        {"bottomLeft", 7, false},
                                        {"bottomRight", 8, false},
                                        {"center", 9, false},
                                        {"resize", 10, false},
                                        {"resizeAspect", 11, false},
                                        {"resizeAspectFill", 12, false}};
// The count comes from the array itself, so a new gravity needs no second edit. The icon gravity
// row keeps this table's address.
const RyEnumTable kGravityEnum = {"Interface.ButtonGravity", std::size(kGravities), kGravities};

// The plain and the effective row of a property, in that order.
constexpr RyPropertyInfo EffectiveRow(uint32_t id, bool effective, RyPropertyValueType type,
                                      RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, effective, type, nullptr, getter, setter, true, false, kRyPropertyModeObject};
}

// For flags whose change needs nothing beyond the object's general flag accessors. A flag that
// must go through a setter of the button needs a row of its own, as the default property has.
template <uint32_t Bit> constexpr RyPropertyInfo FlagRow(uint32_t id)
{
    return RyPropertyRow(id, kRyPropertyTypeBool, nullptr, Flags::GetFlag<Bit, false>,
                         Flags::SetFlag<Bit, false>);
}

// A property may have more than one row: the label has a plain and an effective one, and the
// hilite has one for the whole button, with the tri-state type, and one for chunks of the text,
// with a plain boolean. The chunk rows for disabled and enabled act on menu items, not on the
// button itself.
constexpr RyPropertyInfo kButtonRows[] = {
    RyPropertyRow(kRyPropertyStyle, kRyPropertyTypeEnum, &kRyButtonStyleEnum, GetStyle, SetStyle),
    FlagRow<kRyButtonFlagAutoArm>(kRyPropertyAutoArm),
    FlagRow<kRyButtonFlagAutoHilite>(kRyPropertyAutoHilite),
    FlagRow<kRyButtonFlagArmBorder>(kRyPropertyArmBorder),
    FlagRow<kRyButtonFlagArmFill>(kRyPropertyArmFill),
    FlagRow<kRyButtonFlagHiliteBorder>(kRyPropertyHiliteBorder),
    FlagRow<kRyButtonFlagHiliteFill>(kRyPropertyHiliteFill),
    FlagRow<kRyButtonFlagShowHilite>(kRyPropertyShowHilite),
    RyPropertyRow(kRyPropertyArmed, kRyPropertyTypeBool, nullptr, GetState<kRyButtonStateArmed>,
                  SetState<kRyButtonStateArmed>),
    FlagRow<kRyButtonFlagSharedHilite>(kRyPropertySharedHilite),
    FlagRow<kRyButtonFlagShowIcon>(kRyPropertyShowIcon),
    FlagRow<kRyButtonFlagShowName>(kRyPropertyShowName),
    EffectiveRow(kRyPropertyLabel, false, kRyPropertyTypeString, GetLabel<false>, SetLabel),
    EffectiveRow(kRyPropertyLabel, true, kRyPropertyTypeString, GetLabel<true>, SetLabel),
    RyPropertyRow(kRyPropertyLabelWidth, kRyPropertyTypeUInt32, nullptr, GetLabelWidth,
                  SetLabelWidth),
    RyPropertyRow(kRyPropertyFamily, kRyPropertyTypeUInt32, nullptr, GetFamily, SetFamily),
    RyPropertyRow(kRyPropertyVisited, kRyPropertyTypeBool, nullptr, GetState<kRyButtonStateVisited>,
                  SetState<kRyButtonStateVisited>),
    RyPropertyRow(kRyPropertyMenuHistory, kRyPropertyTypeUInt32, nullptr, GetMenuHistory,
                  SetMenuHistory),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormatted<true>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr, GetFormatted<false>,
                  nullptr),
    RyPropertyRow(kRyPropertyMenuLines, kRyPropertyTypeOptionalUInt32, nullptr, GetMenuLines,
                  SetMenuLines),
    RyPropertyRow(kRyPropertyMenuMouseButton, kRyPropertyTypeUInt32, nullptr, GetMenuMouseButton,
                  SetMenuMouseButton),
    RyPropertyRow(kRyPropertyMenuName, kRyPropertyTypeName, nullptr, GetMenuName, SetMenuName),
    RyPropertyRow(kRyPropertyAcceleratorText, kRyPropertyTypeString, nullptr, GetAcceleratorText,
                  SetAcceleratorText),
    RyPropertyRow(kRyPropertyAcceleratorKey, kRyPropertyTypeOptionalString, nullptr,
                  GetAcceleratorKey, SetAcceleratorKey),
    RyPropertyRow(kRyPropertyAcceleratorModifiers, kRyPropertyTypeSet, &kRyAcceleratorModifiersSet,
                  GetAcceleratorModifiers, SetAcceleratorModifiers),
    RyPropertyRow(kRyPropertyMnemonic, kRyPropertyTypeUInt32, nullptr, GetMnemonic, SetMnemonic),
    RyPropertyRow(kRyPropertyDefault, kRyPropertyTypeBool, nullptr,
                  Flags::GetFlag<kRyButtonFlagDefault, false>, SetDefault),
    RyPropertyRow(kRyPropertyText, kRyPropertyTypeString, nullptr, GetText, SetText),
    RyPropertyRow(kRyPropertyIconGravity, kRyPropertyTypeEnum, &kGravityEnum, GetIconGravity,
                  SetIconGravity),
    RyPropertyRow(kRyPropertyIcon, kRyPropertyTypeCustom, &kIconType, GetIcon<kRyButtonIconPlain>,
                  SetIcon<kRyButtonIconPlain>),
    RyPropertyRow(kRyPropertyArmedIcon, kRyPropertyTypeCustom, &kIconType,
                  GetIcon<kRyButtonIconArmed>, SetIcon<kRyButtonIconArmed>),
    RyPropertyRow(kRyPropertyDisabledIcon, kRyPropertyTypeCustom, &kIconType,
                  GetIcon<kRyButtonIconDisabled>, SetIcon<kRyButtonIconDisabled>),
    RyPropertyRow(kRyPropertyHilitedIcon, kRyPropertyTypeCustom, &kIconType,
                  GetIcon<kRyButtonIconHilite>, SetIcon<kRyButtonIconHilite>),
    RyPropertyRow(kRyPropertyVisitedIcon, kRyPropertyTypeCustom, &kIconType,
                  GetIcon<kRyButtonIconVisited>, SetIcon<kRyButtonIconVisited>),
    RyPropertyRow(kRyPropertyHoverIcon, kRyPropertyTypeCustom, &kIconType,
                  GetIcon<kRyButtonIconHover>, SetIcon<kRyButtonIconHover>),
    RyPropertyRow(kRyPropertyHilite, kRyPropertyTypeCustom, &kTriStateType, GetHilite, SetHilite),
    RyPropertyRow(kRyPropertyMenuMode, kRyPropertyTypeEnum, &kRyButtonMenuModeEnum, GetMenuMode,
                  SetMenuMode),
    ChunkRow(kRyPropertyHilite, SetMenuItems<kRyButtonMenuItemHilite, kRyButtonMenuItemUnhilite>),
    ChunkRow(kRyPropertyDisabled, SetMenuItems<kRyButtonMenuItemDisable, kRyButtonMenuItemEnable>),
    ChunkRow(kRyPropertyEnabled, SetMenuItems<kRyButtonMenuItemEnable, kRyButtonMenuItemDisable>),
};

// Built at compile time from the rows above together with the control table, whose index count
// sizes it. That count is a template argument and so must be a compile-time constant. A row added
// above is taken into the index without further edits.
constexpr auto kButtonIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kButtonRows, kRyControlPropertyTable);
constexpr RyPropertyTable kButtonTable = RyPropertyTableMake(kButtonRows, kButtonIndex);

} // namespace

// All buttons share this one constant table, so the pointer stays good for the whole run and the
// caller must not free it. Values particular to a button come from the target given to each
// accessor.
const RyPropertyTable *RyButton::GetPropertyTable() const
{
    return &kButtonTable;
}

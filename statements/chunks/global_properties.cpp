// The global property table. Each row's id is the id of its property word in the factor
// table (synonyms such as "itemdelimiter" for "itemdel" share it). The delimiters read and
// write the running context; a row whose engine routine has not come yet has no getter and
// no setter: reading it is execution error 456, setting it 448, until its module fills the
// accessors in. The type information of sets,
// enumerations and custom types is given with those accessors.
#include "statements/chunks/global_properties.h"

#include "exec/clipboard/pasteboard.h"
#include "exec/date/date.h"
#include "exec/engine/debugging.h"
#include "exec/engine/engine.h"
#include "exec/files/files.h"
#include "exec/interface/dialog.h"
#include "exec/interface/interface.h"
#include "exec/interface/interface_values.h"
#include "exec/interface/multimedia.h"
#include "exec/interface/printing.h"
#include "exec/network/network.h"
#include "exec/network/server.h"
#include "modules/extension/extension_registry.h"
#include "script/property_ids.h"
#include "script/property_slots.h"

#include <algorithm>
#include <vector>

namespace
{

// Accessors of string rows over the engine's routines.
template <void (*Get)(RyExecContext &, RyStringRef &)>
void StringGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // The slot arrives untyped, because rows of all types share one getter signature, and the cast
    // restores the string reference that the routine fills in. The compiler cannot check this, so
    // a row using this accessor has to declare kRyPropertyTypeString.
    Get(context, *static_cast<RyStringRef *>(r_value));
}

// The engine routine is a template argument, so each instantiation is a distinct plain function
// whose address can sit in a constexpr row. The target is ignored, since these rows take no key
// and the routine needs no object.
template <void (*Set)(RyExecContext &, RyStringRef)>
void StringSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const RyStringRef *>(value));
}

// Accessors of rows of other types over the engine's routines.
template <typename T, void (*Get)(RyExecContext &, T &)>
void TypedGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // T is the storage type behind the row's declared type, so the two have to agree: uint16_t
    // goes with kRyPropertyTypeUInt16, and a custom type goes with the record its description
    // stands for. T may also be an array or a pointer. For int32_t[2] the routine receives a
    // reference to both numbers at once; for int16_t *, used by the print page number, it receives
    // the pointer itself and can set that to null.
    Get(context, *static_cast<T *>(r_value));
}

// For engine routines that take their argument by value. Enumerations, sets and some custom types
// go through here too, with T as uint32_t, since their slots hold plain numbers.
template <typename T, void (*Set)(RyExecContext &, T)>
void TypedSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const T *>(value));
}

// Differs from TypedSetter in passing the slot by const reference. The array types need this form:
// a by-value parameter written as int32_t[2] is really an int32_t *, to which the const array in
// the slot does not convert. The record types use it as well, so a setting such as
// RyNumberFormatSetting is not copied on its way to the engine.
template <typename T, void (*Set)(RyExecContext &, const T &)>
void RecordSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const T *>(value));
}

// For a property addressed by key, as in the library mapping's row. The key comes from the target
// and not from the slot. The row has to carry the array flag, since that flag is what makes
// RyPropertyFindInfo choose it for keyed access.
template <void (*Get)(RyExecContext &, RyNameRef, RyStringRef &)>
void KeyedStringGetter(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    Get(context, target.key, *static_cast<RyStringRef *>(r_value));
}

// Stores one entry: the key names it and the slot holds its text. The same property written
// without a key uses a different row with a plain StringSetter, because the single string then
// carries both parts.
template <void (*Set)(RyExecContext &, RyNameRef, RyStringRef)>
void KeyedStringSetter(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    Set(context, target.key, *static_cast<const RyStringRef *>(value));
}

// Takes both engine routines as template arguments, so a boolean row needs only the property's id.
// The two cannot be given in the wrong order, since the first must take a bool & and the second a
// bool.
template <void (*Get)(RyExecContext &, bool &), void (*Set)(RyExecContext &, bool)>
constexpr RyPropertyInfo BoolRow(uint32_t id)
{
    // The fields by position are the id, whether this row is the effective form, the value type,
    // the type's description, the getter, the setter, whether the property has an effective form
    // at all, whether the row is keyed, and the mode. The two flags after the setter are both
    // booleans, so exchanging them in a row would compile and show only as a failed lookup.
    return {
        id,    false, kRyPropertyTypeBool,  nullptr, TypedGetter<bool, Get>, TypedSetter<bool, Set>,
        false, false, kRyPropertyModeObject};
}

// A row whose type is described by its set, enumeration or custom type.
constexpr RyPropertyInfo TypedRow(uint32_t id, RyPropertyValueType type, const void *info,
                                  RyPropertyGetter getter, RyPropertySetter setter)
{
    // info is an untyped pointer, so nothing here ties it to type: the caller has to pass a set's
    // description with kRyPropertyTypeSet, an enumeration's with kRyPropertyTypeEnum and a custom
    // type's with kRyPropertyTypeCustom. Either accessor may be null; the system appearance row,
    // for instance, passes nullptr as its setter.
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeObject};
}

// The overloads of Row differ by argument count: four arguments name both accessors, three give a
// row without a setter, two a row without accessors. A null accessor may also be given explicitly,
// as the unkeyed library mapping does for its getter, which makes that row write-only.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, RyPropertyGetter getter,
                             RyPropertySetter setter)
{
    // The null after the type is the description. The types built here, such as strings, numbers,
    // points and lists, need none, because the type value alone says how the slot is laid out.
    return {id, false, type, nullptr, getter, setter, false, false, kRyPropertyModeObject};
}

// A read-only row.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, RyPropertyGetter getter)
{
    // With a null setter the row is still found by a lookup, so whoever uses it has to test the
    // accessor for the wanted direction and not only the row.
    return {id, false, type, nullptr, getter, nullptr, false, false, kRyPropertyModeObject};
}

// Accessors of the dialog rows: booleans, any value, and lists of strings.
template <void (*Get)(RyExecContext &, bool &)>
void BoolGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // This does the same as TypedGetter with T set to bool. The two forms are interchangeable in a
    // row; BoolRow uses the other one.
    Get(context, *static_cast<bool *>(r_value));
}

template <void (*Set)(RyExecContext &, bool)>
void BoolSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const bool *>(value));
}

// For rows of kRyPropertyTypeAny, whose slot holds a value reference of no fixed kind. What kind
// of value comes back is decided by the engine routine alone.
template <void (*Get)(RyExecContext &, RyValueRef &)>
void ValueGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    Get(context, *static_cast<RyValueRef *>(r_value));
}

// No conversion happens at this level, so the routine has to cope with whatever kind of value the
// script supplied.
template <void (*Set)(RyExecContext &, RyValueRef)>
void ValueSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const RyValueRef *>(value));
}

// A list slot is a count and a pointer to the first element, and both go to the routine as
// non-const references. The routine therefore supplies the array as well as its length; a count
// that does not match the array would mislead whoever reads the slot next.
template <void (*Get)(RyExecContext &, uint32_t &, RyStringRef *&)>
void StringListGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // The element type in the cast has to be the one that the row's list type implies, here
    // strings for kRyPropertyTypeLinesOfStrings; otherwise the elements would be read with the
    // wrong size.
    auto *slot = static_cast<RyPropertyListSlot<RyStringRef> *>(r_value);
    Get(context, slot->count, slot->elements);
}

// The same pattern for doubles, used with kRyPropertyTypeLinesOfDoubles. The one row that uses it,
// the screen pixel scales, has no setter, so there is no matching setter template.
template <void (*Get)(RyExecContext &, uint32_t &, double *&)>
void DoubleListGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    auto *slot = static_cast<RyPropertyListSlot<double> *>(r_value);
    Get(context, slot->count, slot->elements);
}

// Count and elements travel as separate arguments, and the elements are const, so the routine can
// read the array but not replace strings in it. A count of zero describes an empty list, in which
// case no element may be read.
template <void (*Set)(RyExecContext &, uint32_t, const RyStringRef *)>
void StringListSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    auto *slot = static_cast<const RyPropertyListSlot<RyStringRef> *>(value);
    Set(context, slot->count, slot->elements);
}

// Accessors of the paint rows: optional 16-bit numbers (null for empty) and lists of numbers.
template <void (*Get)(RyExecContext &, uint16_t *&)>
void OptionalUInt16Getter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // The slot is itself a pointer to a 16-bit number, and binding it by reference is what lets
    // the last line clear it. Its element type is signed although the rows that use this getter
    // are unsigned.
    auto &slot = *static_cast<RyPropertyOptionalSlot<int16_t> *>(r_value);
    // Only the pointer's type changes, not the bits it points at: 65535 written through it
    // occupies the same two bytes that read as -1 through the signed type. C++ allows a signed
    // integer to be accessed through its unsigned counterpart, so this view does not break the
    // aliasing rules.
    auto *value = reinterpret_cast<uint16_t *>(slot);
    // The routine is given value, a local copy of the slot's pointer. A number has to be written
    // through that pointer to reach the slot's storage; pointing value at some other number would
    // have no effect on the slot.
    Get(context, value);
    // A null set by the routine changes only the local copy, so emptiness has to be carried over
    // to the slot by hand. Without this line an empty pattern would be read as whatever number the
    // storage held.
    if (value == nullptr) slot = nullptr;
}

// This is not the mirror image of the getter. There the argument is the address of the slot's
// pointer; here it is the optional pointer itself, so null means empty and is forwarded to the
// routine without a test.
template <void (*Set)(RyExecContext &, const uint16_t *)>
void OptionalUInt16Setter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, static_cast<const uint16_t *>(value));
}

// Fills a list of 32-bit numbers for kRyPropertyTypeItemsOfUInts, the type of the dashes row. That
// the numbers are joined with commas and not line ends follows from the row's type and not from
// anything done here.
template <void (*Get)(RyExecContext &, uint32_t &, uint32_t *&)>
void UIntListGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    auto *slot = static_cast<RyPropertyListSlot<uint32_t> *>(r_value);
    Get(context, slot->count, slot->elements);
}

// Passes the numbers on as they are. Neither their count nor their size is checked here, so a
// limit on a dash pattern is for the engine routine to apply.
template <void (*Set)(RyExecContext &, uint32_t, const uint32_t *)>
void UIntListSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    auto *slot = static_cast<const RyPropertyListSlot<uint32_t> *>(value);
    Set(context, slot->count, slot->elements);
}

// The dialog rows are named constants that the table below copies in by value. Lookups return the
// address of the copy in the table, so comparing a looked-up row with the address of this constant
// would not match.
constexpr RyPropertyInfo kFileSelectorRow = Row(kRyPropertySystemFileSelector, kRyPropertyTypeBool,
                                                BoolGetter<RyExecDialog::GetSystemFileSelector>,
                                                BoolSetter<RyExecDialog::SetSystemFileSelector>);
constexpr RyPropertyInfo kColorSelectorRow =
    Row(kRyPropertySystemColorSelector, kRyPropertyTypeBool,
        BoolGetter<RyExecDialog::GetSystemColorSelector>,
        BoolSetter<RyExecDialog::SetSystemColorSelector>);
// The Any type means that the slot holds a RyValueRef, which is what both value accessors cast to.
// Declaring this row as a string would leave the cast wrong without a compile error.
constexpr RyPropertyInfo kDialogDataRow =
    Row(kRyPropertyDialogData, kRyPropertyTypeAny, ValueGetter<RyExecDialog::GetDialogData>,
        ValueSetter<RyExecDialog::SetDialogData>);
// Readable and writable as a list, unlike the other row of this type, the font files in use, which
// has no setter. Getter and setter use the same slot layout of a count and an array, so a list
// fetched through this row has the form that a store expects.
constexpr RyPropertyInfo kColorDialogColorsRow =
    Row(kRyPropertyColorDialogColors, kRyPropertyTypeLinesOfStrings,
        StringListGetter<RyExecDialog::GetColorDialogColors>,
        StringListSetter<RyExecDialog::SetColorDialogColors>);

// A drag or clipboard data property, keyed or whole: the pasteboard routines tell the two
// apart by whether the target carries a key.
template <uint32_t kProperty>
void PasteboardGetter(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    // The property's id is a template argument because a getter is not told which row called it.
    // Each of the six data properties thus has its own instantiation, while GetData receives the
    // id as an ordinary argument and does the work for all of them.
    RyExecPasteboard::GetData(context, kProperty, target.key, *static_cast<RyValueRef *>(r_value));
}

template <uint32_t kProperty>
void PasteboardSetter(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyExecPasteboard::SetData(context, kProperty, target.key,
                              *static_cast<const RyValueRef *>(value));
}

// keyed becomes the row's array flag, the only field in which the two rows of a property differ.
// Each property needs both, because RyPropertyFindInfo demands an exact match on that flag: with
// only the keyed row, asking for the property as a whole would find nothing. With six properties
// the table therefore holds twelve such rows.
template <uint32_t kProperty> constexpr RyPropertyInfo PasteboardRow(bool keyed)
{
    // The id in the row and the id compiled into both accessors come from the same template
    // argument, so they cannot drift apart.
    return {kProperty,
            false,
            kRyPropertyTypeAny,
            nullptr,
            PasteboardGetter<kProperty>,
            PasteboardSetter<kProperty>,
            false,
            keyed,
            kRyPropertyModeObject};
}

// A name for one instantiation of StringGetter. The row that uses it takes the three-argument form
// of Row, so the address has no setter.
constexpr RyPropertyGetter kAddress = StringGetter<RyExecEngine::GetAddress>;

// The drag image offset, empty while no drag image is set.
void DragImageOffsetGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // The slot holds a RyPoint *, and the routine is given that pointer itself instead of a local
    // copy. That is why, unlike in OptionalUInt16Getter, no null is copied back afterwards.
    RyExecPasteboard::GetDragImageOffset(context, *static_cast<RyPoint **>(r_value));
}

// Here value is the optional point itself and not the address of a pointer to it, so a null value
// is the empty offset.
void DragImageOffsetSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    RyExecPasteboard::SetDragImageOffset(context, static_cast<const RyPoint *>(value));
}

// An optional number like the patterns, but the slot is already viewed as a pointer to uint32_t,
// so it can be passed on directly without the signed-to-unsigned detour of OptionalUInt16Getter.
void CursorGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // A double pointer, since the slot holds a pointer that is null for an empty cursor and
    // otherwise leads to the number. Casting to a single pointer here would treat the pointer's
    // own bytes as the number.
    RyExecInterface::GetCursor(context, *static_cast<uint32_t **>(r_value));
}

// An empty cursor arrives as a null value and is forwarded without a test, so the routine has to
// accept null.
void CursorSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    RyExecInterface::SetCursor(context, static_cast<const uint32_t *>(value));
}

// A row without accessors still matters to lookups: the property is known, with its value type,
// and RyPropertyFindInfo returns the row where an id without rows gives null. Callers can thus
// tell a property that cannot be accessed from one that the table does not contain.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type)
{
    // Of the three nulls, the first is the type's description and the other two are the getter and
    // the setter.
    return {id, false, type, nullptr, nullptr, nullptr, false, false, kRyPropertyModeObject};
}

// The names of the loaded extensions, newest first.
void LoadedExtensionsGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    // The slot holds a proper list reference, matching kRyPropertyTypeProperLinesOfStrings. This
    // differs from the count and pointer used for the other lists of strings, so this getter and
    // StringListGetter cannot stand in for each other, although both kinds of row are read as
    // lines.
    RyExtensionListLoaded(context, *static_cast<RyProperListRef *>(r_value));
}

} // namespace

// Rows are grouped by value type, and the position of a group has no effect on lookups, which go
// through the index below. Order matters only between rows with the same id, where the earlier one
// is tried first. Some different ids share accessors: line size, pen width and pen height all read
// and write the one line size, so setting one of them changes what the other two report. The fill
// back and the pen back likewise share a single value.
const RyPropertyInfo kRyGlobalProperties[] = {
    // 1 boolean
    BoolRow<RyExecEngine::GetCaseSensitive, RyExecEngine::SetCaseSensitive>(
        kRyPropertyCaseSensitive),
    BoolRow<RyExecEngine::GetFormSensitive, RyExecEngine::SetFormSensitive>(
        kRyPropertyFormSensitive),
    BoolRow<RyExecEngine::GetConvertOctals, RyExecEngine::SetConvertOctals>(
        kRyPropertyConvertOctals),
    BoolRow<RyExecEngine::GetWholeMatches, RyExecEngine::SetWholeMatches>(kRyPropertyWholeMatches),
    BoolRow<RyExecEngine::GetUseSystemDate, RyExecEngine::SetUseSystemDate>(
        kRyPropertyUseSystemDate),
    BoolRow<RyExecEngine::GetUseUnicode, RyExecEngine::SetUseUnicode>(kRyPropertyUseUnicode),
    BoolRow<RyExecPrinting::GetPrintCollate, RyExecPrinting::SetPrintCollate>(
        kRyPropertyPrintCollate),
    BoolRow<RyExecPrinting::GetPrintColors, RyExecPrinting::SetPrintColors>(kRyPropertyPrintColors),
    BoolRow<RyExecPrinting::GetPrintRowsFirst, RyExecPrinting::SetPrintRowsFirst>(
        kRyPropertyPrintRowsFirst),
    BoolRow<RyExecPrinting::GetPrintRotated, RyExecPrinting::SetPrintRotated>(
        kRyPropertyPrintRotated),
    BoolRow<RyExecPrinting::GetPrintCardBorders, RyExecPrinting::SetPrintCardBorders>(
        kRyPropertyPrintCardBorders),
    Row(kRyPropertyBufferHiddenImages, kRyPropertyTypeBool),
    kFileSelectorRow,
    kColorSelectorRow,
    BoolRow<RyExecInterface::GetSystemPrintSelector, RyExecInterface::SetSystemPrintSelector>(
        kRyPropertySystemPrintSelector),
    BoolRow<RyExecEngine::GetAllowInterrupts, RyExecEngine::SetAllowInterrupts>(
        kRyPropertyAllowInterrupts),
    BoolRow<RyExecEngine::GetExplicitVariables, RyExecEngine::SetExplicitVariables>(
        kRyPropertyExplicitVariables),
    BoolRow<RyExecEngine::GetPreserveVariables, RyExecEngine::SetPreserveVariables>(
        kRyPropertyPreserveVariables),
    BoolRow<RyExecPasteboard::GetAcceptDrop, RyExecPasteboard::SetAcceptDrop>(
        kRyPropertyAcceptDrop),
    BoolRow<RyExecInterface::GetAllowInlineInput, RyExecInterface::SetAllowInlineInput>(
        kRyPropertyAllowInlineInput),
    Row(kRyPropertyAllowDatagramBroadcasts, kRyPropertyTypeBool,
        TypedGetter<bool, RyNetworkGetAllowDatagramBroadcasts>,
        TypedSetter<bool, RyNetworkSetAllowDatagramBroadcasts>),
    BoolRow<RyExecInterface::GetFilled, RyExecInterface::SetFilled>(kRyPropertyFilled),
    BoolRow<RyExecInterface::GetRoundEnds, RyExecInterface::SetRoundEnds>(kRyPropertyRoundEnds),
    BoolRow<RyExecInterface::GetEditBackground, RyExecInterface::SetEditBackground>(
        kRyPropertyEditBackground),
    BoolRow<RyExecInterface::GetLockScreen, RyExecInterface::SetLockScreen>(kRyPropertyLockScreen),
    BoolRow<RyExecInterface::GetEditMenus, RyExecInterface::SetEditMenus>(kRyPropertyEditMenus),
    BoolRow<RyExecInterface::GetMultiEffect, RyExecInterface::SetMultiEffect>(
        kRyPropertyMultiEffect),
    BoolRow<RyExecInterface::GetUserModify, RyExecInterface::SetUserModify>(kRyPropertyUserModify),
    BoolRow<RyExecInterface::GetUnderlineLinks, RyExecInterface::SetUnderlineLinks>(
        kRyPropertyShowGroups),
    BoolRow<RyExecInterface::GetSelectGroupedControls, RyExecInterface::SetSelectGroupedControls>(
        kRyPropertySelectGroupedControls),
    BoolRow<RyExecInterface::GetShowInvisibles, RyExecInterface::SetShowInvisibles>(
        kRyPropertyShowInvisibles),
    BoolRow<RyExecEngine::GetSecureMode, RyExecEngine::SetSecureMode>(kRyPropertySecureMode),
    Row(kRyPropertyHideConsoleWindows, kRyPropertyTypeBool),
    BoolRow<RyExecInterface::GetLockCursor, RyExecInterface::SetLockCursor>(kRyPropertyLockCursor),
    BoolRow<RyExecInterface::GetLockErrorDialogs, RyExecInterface::SetLockErrorDialogs>(
        kRyPropertyLockErrorDialogs),
    BoolRow<RyExecInterface::GetLockMenus, RyExecInterface::SetLockMenus>(kRyPropertyLockMenus),
    BoolRow<RyExecInterface::GetLockMessages, RyExecInterface::SetLockMessages>(
        kRyPropertyLockMessages),
    BoolRow<RyExecInterface::GetLockMoves, RyExecInterface::SetLockMoves>(kRyPropertyLockMoves),
    BoolRow<RyExecInterface::GetLockRecent, RyExecInterface::SetLockRecent>(kRyPropertyLockRecent),
    BoolRow<RyExecDate::GetTwelveHourTime, RyExecDate::SetTwelveHourTime>(
        kRyPropertyTwelveHourTime),
    BoolRow<RyExecMultimedia::GetDontUseQT, RyExecMultimedia::SetDontUseQT>(kRyPropertyDontUseQT),
    BoolRow<RyExecMultimedia::GetDontUseQTEffects, RyExecMultimedia::SetDontUseQTEffects>(
        kRyPropertyDontUseQTEffects),
    BoolRow<RyExecInterface::GetLongWindowTitles, RyExecInterface::SetLongWindowTitles>(
        kRyPropertyLongWindowTitles),
    BoolRow<RyExecInterface::GetBlindTyping, RyExecInterface::SetBlindTyping>(
        kRyPropertyBlindTyping),
    BoolRow<RyExecInterface::GetPowerKeys, RyExecInterface::SetPowerKeys>(kRyPropertyPowerKeys),
    BoolRow<RyExecInterface::GetTextArrows, RyExecInterface::SetTextArrows>(kRyPropertyTextArrows),
    BoolRow<RyExecInterface::GetScreenNoPixmaps, RyExecInterface::SetScreenNoPixmaps>(
        kRyPropertyScreenNoPixmaps),
    BoolRow<RyExecInterface::GetLowResolutionTimers, RyExecInterface::SetLowResolutionTimers>(
        kRyPropertyLowResolutionTimers),
    BoolRow<RyExecInterface::GetNavigationArrows, RyExecInterface::SetNavigationArrows>(
        kRyPropertyNavigationArrows),
    BoolRow<RyExecInterface::GetPointerFocus, RyExecInterface::SetPointerFocus>(
        kRyPropertyPointerFocus),
    BoolRow<RyExecInterface::GetEmacsKeyBindings, RyExecInterface::SetEmacsKeyBindings>(
        kRyPropertyEmacsKeyBindings),
    BoolRow<RyExecInterface::GetRaiseMenus, RyExecInterface::SetRaiseMenus>(kRyPropertyRaiseMenus),
    BoolRow<RyExecInterface::GetActivatePalettes, RyExecInterface::SetActivatePalettes>(
        kRyPropertyActivatePalettes),
    BoolRow<RyExecInterface::GetHidePalettes, RyExecInterface::SetHidePalettes>(
        kRyPropertyHidePalettes),
    BoolRow<RyExecInterface::GetRaisePalettes, RyExecInterface::SetRaisePalettes>(
        kRyPropertyRaisePalettes),
    BoolRow<RyExecInterface::GetRaiseWindows, RyExecInterface::SetRaiseWindows>(
        kRyPropertyRaiseWindows),
    BoolRow<RyExecInterface::GetHideBackdrop, RyExecInterface::SetHideBackdrop>(
        kRyPropertyHideBackdrop),
    BoolRow<RyExecInterface::GetDontUseNS, RyExecInterface::SetDontUseNS>(kRyPropertyDontUseNS),
    Row(kRyPropertyProportionalThumbs, kRyPropertyTypeBool),
    BoolRow<RyExecInterface::GetScreenSharedMemory, RyExecInterface::SetScreenSharedMemory>(
        kRyPropertyScreenSharedMemory),
    BoolRow<RyExecInterface::GetRelayerGroupedControls, RyExecInterface::SetRelayerGroupedControls>(
        kRyPropertyRelayerGroupedControls),
    BoolRow<RyExecInterface::GetScreenVcSharedMemory, RyExecInterface::SetScreenVcSharedMemory>(
        kRyPropertyScreenVCSharedMemory),
    BoolRow<RyExecInterface::GetMultiple, RyExecInterface::SetMultiple>(kRyPropertyMultiple),
    BoolRow<RyExecMultimedia::GetRecording, RyExecMultimedia::SetRecording>(kRyPropertyRecording),
    BoolRow<RyExecDebugging::GetTraceAbort, RyExecDebugging::SetTraceAbort>(kRyPropertyTraceAbort),
    BoolRow<RyExecDebugging::GetTraceReturn, RyExecDebugging::SetTraceReturn>(
        kRyPropertyTraceReturn),

    Row(kRyPropertyMessageMessages, kRyPropertyTypeBool,
        BoolGetter<RyExecDebugging::GetMessageMessages>,
        BoolSetter<RyExecDebugging::SetMessageMessages>),
    BoolRow<RyExecInterface::GetCentered, RyExecInterface::SetCentered>(kRyPropertyCentered),
    BoolRow<RyExecInterface::GetGrid, RyExecInterface::SetGrid>(kRyPropertyGrid),
    BoolRow<RyExecInterface::GetUsePixelScaling, RyExecInterface::SetUsePixelScaling>(
        kRyPropertyUsePixelScaling),
    // 11 string
    Row(kRyPropertyItemDelimiter, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetItemDelimiter>, StringSetter<RyExecEngine::SetItemDelimiter>),
    Row(kRyPropertyColumnDelimiter, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetColumnDelimiter>,
        StringSetter<RyExecEngine::SetColumnDelimiter>),
    Row(kRyPropertyRowDelimiter, kRyPropertyTypeString, StringGetter<RyExecEngine::GetRowDelimiter>,
        StringSetter<RyExecEngine::SetRowDelimiter>),
    Row(kRyPropertyLineDelimiter, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetLineDelimiter>, StringSetter<RyExecEngine::SetLineDelimiter>),
    Row(kRyPropertyPrintTitle, kRyPropertyTypeString, StringGetter<RyExecPrinting::GetPrintTitle>,
        StringSetter<RyExecPrinting::SetPrintTitle>),
    Row(kRyPropertyPrinterName, kRyPropertyTypeString, StringGetter<RyExecPrinting::GetPrinterName>,
        StringSetter<RyExecPrinting::SetPrinterName>),
    Row(kRyPropertyPrintFontTable, kRyPropertyTypeString,
        StringGetter<RyExecPrinting::GetPrintFontTable>,
        StringSetter<RyExecPrinting::SetPrintFontTable>),
    Row(kRyPropertyPrintCommand, kRyPropertyTypeString,
        StringGetter<RyExecPrinting::GetPrintCommand>,
        StringSetter<RyExecPrinting::SetPrintCommand>),
    Row(kRyPropertySessionSavePath, kRyPropertyTypeString,
        StringGetter<RyExecServer::GetSessionSavePath>,
        StringSetter<RyExecServer::SetSessionSavePath>),
    Row(kRyPropertySessionCookieName, kRyPropertyTypeString,
        StringGetter<RyExecServer::GetSessionCookieName>,
        StringSetter<RyExecServer::SetSessionCookieName>),
    Row(kRyPropertySessionId, kRyPropertyTypeString, StringGetter<RyExecServer::GetSessionId>,
        StringSetter<RyExecServer::SetSessionId>),
    {kRyPropertyVurLibraryMapping, false, kRyPropertyTypeString, nullptr,
     KeyedStringGetter<RyExecEngine::GetVurLibraryMapping>,
     KeyedStringSetter<RyExecEngine::SetVurLibraryMapping>, false, true,
     kRyPropertyModeObject}, // keyed
    // Without a key: a library name and its path joined by a colon.
    Row(kRyPropertyVurLibraryMapping, kRyPropertyTypeString, nullptr,
        StringSetter<RyExecEngine::SetVurLibraryMappingText>),
    Row(kRyPropertyHcImportStat, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetHcImportStat>,
        StringSetter<RyExecInterface::SetHcImportStat>),
    Row(kRyPropertyScriptTextFont, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetScriptTextFont>,
        StringSetter<RyExecInterface::SetScriptTextFont>),
    Row(kRyPropertyFileType, kRyPropertyTypeString),
    Row(kRyPropertyRecordCompression, kRyPropertyTypeString,
        StringGetter<RyExecMultimedia::GetRecordCompression>,
        StringSetter<RyExecMultimedia::SetRecordCompression>),
    Row(kRyPropertyRecordInput, kRyPropertyTypeString,
        StringGetter<RyExecMultimedia::GetRecordInput>,
        StringSetter<RyExecMultimedia::SetRecordInput>),
    Row(kRyPropertyStackFileType, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetStackFileType>,
        StringSetter<RyExecInterface::SetStackFileType>),
    Row(kRyPropertyIconMenu, kRyPropertyTypeString, StringGetter<RyExecInterface::GetIconMenu>,
        StringSetter<RyExecInterface::SetIconMenu>),
    Row(kRyPropertyStatusIconToolTip, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetStatusIconToolTip>,
        StringSetter<RyExecInterface::SetStatusIconToolTip>),
    Row(kRyPropertyStatusIconMenu, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetStatusIconMenu>,
        StringSetter<RyExecInterface::SetStatusIconMenu>),
    Row(kRyPropertyStackFiles, kRyPropertyTypeString, StringGetter<RyExecInterface::GetStackFiles>,
        StringSetter<RyExecInterface::SetStackFiles>),
    Row(kRyPropertyMenuBar, kRyPropertyTypeString, StringGetter<RyExecInterface::GetMenuBar>,
        StringSetter<RyExecInterface::SetMenuBar>),
    Row(kRyPropertyBufferMode, kRyPropertyTypeString, StringGetter<RyExecInterface::GetBufferMode>,
        StringSetter<RyExecInterface::SetBufferMode>),
    Row(kRyPropertyFtpProxy, kRyPropertyTypeString, StringGetter<RyNetworkGetFtpProxy>,
        StringSetter<RyNetworkSetFtpProxy>),
    Row(kRyPropertyHttpProxy, kRyPropertyTypeAny, ValueGetter<RyNetworkGetHttpProxy>,
        ValueSetter<RyNetworkSetHttpProxy>),
    Row(kRyPropertyHttpHeaders, kRyPropertyTypeAny, ValueGetter<RyNetworkGetHttpHeaders>,
        ValueSetter<RyNetworkSetHttpHeaders>),
    Row(kRyPropertySerialControlString, kRyPropertyTypeString),
    Row(kRyPropertyDefaultStack, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetDefaultStack>,
        StringSetter<RyExecInterface::SetDefaultStack>),
    Row(kRyPropertyColorMap, kRyPropertyTypeString, StringGetter<RyExecInterface::GetColormap>,
        StringSetter<RyExecInterface::SetColormap>),
    Row(kRyPropertyVideoClipPlayer, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetVideoClipPlayer>,
        StringSetter<RyExecInterface::SetVideoClipPlayer>),
    Row(kRyPropertyShellCommand, kRyPropertyTypeString),
    Row(kRyPropertySslCertificates, kRyPropertyTypeString,
        StringGetter<RyNetworkGetSslCertificates>, StringSetter<RyNetworkSetSslCertificates>),
    Row(kRyPropertyTraceStack, kRyPropertyTypeString, StringGetter<RyExecDebugging::GetTraceStack>,
        StringSetter<RyExecDebugging::SetTraceStack>),
    Row(kRyPropertyBeepSound, kRyPropertyTypeString, StringGetter<RyExecInterface::GetBeepSound>,
        StringSetter<RyExecInterface::SetBeepSound>),
    Row(kRyPropertyTool, kRyPropertyTypeString, StringGetter<RyExecInterface::GetTool>,
        StringSetter<RyExecInterface::SetTool>),
    Row(kRyPropertyDefaultNetworkInterface, kRyPropertyTypeString,
        StringGetter<RyNetworkGetDefaultNetworkInterface>,
        StringSetter<RyNetworkSetDefaultNetworkInterface>),
    Row(kRyPropertyDebugContext, kRyPropertyTypeString,
        StringGetter<RyExecDebugging::GetDebugContext>,
        StringSetter<RyExecDebugging::SetDebugContext>),
    Row(kRyPropertyBreakpoints, kRyPropertyTypeString,
        StringGetter<RyExecDebugging::GetBreakpoints>,
        StringSetter<RyExecDebugging::SetBreakpoints>),
    Row(kRyPropertyWatchedVariables, kRyPropertyTypeString,
        StringGetter<RyExecDebugging::GetWatchedVariables>,
        StringSetter<RyExecDebugging::SetWatchedVariables>),
    Row(kRyPropertyLogMessage, kRyPropertyTypeString, StringGetter<RyExecEngine::GetLogMessage>,
        StringSetter<RyExecEngine::SetLogMessage>),
    Row(kRyPropertyAvailablePrinters, kRyPropertyTypeString,
        StringGetter<RyExecPrinting::GetAvailablePrinters>), // read-only
    Row(kRyPropertyScriptExecutionErrors, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetScriptExecutionErrors>),
    Row(kRyPropertyScriptParsingErrors, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetScriptParsingErrors>),
    Row(kRyPropertyRecentCards, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetRecentCards>), // read-only
    Row(kRyPropertyRecentNames, kRyPropertyTypeString,
        StringGetter<RyExecInterface::GetRecentNames>), // read-only
    Row(kRyPropertyUrlResponse, kRyPropertyTypeString, StringGetter<RyNetworkGetUrlResponse>),
    Row(kRyPropertyAddress, kRyPropertyTypeString, kAddress), // read-only
    Row(kRyPropertyLibraries, kRyPropertyTypeString, StringGetter<RyExecEngine::GetLibraries>,
        nullptr),                                             // read-only
    Row(kRyPropertyEngine, kRyPropertyTypeString),            // read-only
    Row(kRyPropertyHome, kRyPropertyTypeString),              // read-only
    Row(kRyPropertyDocuments, kRyPropertyTypeString),         // read-only
    Row(kRyPropertyDesktop, kRyPropertyTypeString),           // read-only
    Row(kRyPropertyTemporary, kRyPropertyTypeString),         // read-only
    Row(kRyPropertyNetworkInterfaces, kRyPropertyTypeString), // read-only
    Row(kRyPropertyExecutionContexts, kRyPropertyTypeString,
        StringGetter<RyExecDebugging::GetExecutionContexts>), // read-only
    Row(kRyPropertyDefaultFolder, kRyPropertyTypeString,
        StringGetter<RyExecFiles::GetDefaultFolder>, StringSetter<RyExecFiles::SetDefaultFolder>),
    // 5 16-bit unsigned integer
    Row(kRyPropertyVurRuntimeBehaviour, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetVurRuntimeBehaviour>,
        TypedSetter<uint16_t, RyExecInterface::SetVurRuntimeBehaviour>),
    Row(kRyPropertyScriptTextSize, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetScriptTextSize>,
        TypedSetter<uint16_t, RyExecInterface::SetScriptTextSize>),
    Row(kRyPropertyUmask, kRyPropertyTypeUInt16),
    Row(kRyPropertyRecordSampleSize, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecMultimedia::GetRecordSampleSize>,
        TypedSetter<uint16_t, RyExecMultimedia::SetRecordSampleSize>),
    Row(kRyPropertyRecordChannels, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecMultimedia::GetRecordChannels>,
        TypedSetter<uint16_t, RyExecMultimedia::SetRecordChannels>),
    Row(kRyPropertyDragDelta, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetDragDelta>,
        TypedSetter<uint16_t, RyExecInterface::SetDragDelta>),
    Row(kRyPropertyPolySides, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetPolySides>,
        TypedSetter<uint16_t, RyExecInterface::SetPolySides>),
    Row(kRyPropertyLineSize, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetLineSize>,
        TypedSetter<uint16_t, RyExecInterface::SetLineSize>),
    Row(kRyPropertyPenWidth, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetLineSize>,
        TypedSetter<uint16_t, RyExecInterface::SetLineSize>),
    Row(kRyPropertyPenHeight, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetLineSize>,
        TypedSetter<uint16_t, RyExecInterface::SetLineSize>),
    Row(kRyPropertyRoundHeight, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetRoundRadius>,
        TypedSetter<uint16_t, RyExecInterface::SetRoundRadius>),
    Row(kRyPropertyStartAngle, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetStartAngle>,
        TypedSetter<uint16_t, RyExecInterface::SetStartAngle>),
    Row(kRyPropertyArcAngle, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetArcAngle>,
        TypedSetter<uint16_t, RyExecInterface::SetArcAngle>),
    Row(kRyPropertyPlayLoudness, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecMultimedia::GetPlayLoudness>,
        TypedSetter<uint16_t, RyExecMultimedia::SetPlayLoudness>),
    Row(kRyPropertyUserLevel, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetUserLevel>,
        TypedSetter<uint16_t, RyExecInterface::SetUserLevel>),
    Row(kRyPropertyQtIdleRate, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecMultimedia::GetQtIdleRate>,
        TypedSetter<uint16_t, RyExecMultimedia::SetQtIdleRate>),
    Row(kRyPropertyIdleRate, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetIdleRate>,
        TypedSetter<uint16_t, RyExecInterface::SetIdleRate>),
    Row(kRyPropertyIdleTicks, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetIdleTicks>,
        TypedSetter<uint16_t, RyExecInterface::SetIdleTicks>),
    Row(kRyPropertyBlinkRate, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetBlinkRate>,
        TypedSetter<uint16_t, RyExecInterface::SetBlinkRate>),
    Row(kRyPropertyRepeatRate, kRyPropertyTypeUInt16),
    Row(kRyPropertyRepeatDelay, kRyPropertyTypeUInt16),
    Row(kRyPropertyTypingRate, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetTypingRate>,
        TypedSetter<uint16_t, RyExecInterface::SetTypingRate>),
    Row(kRyPropertySyncRate, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetSyncRate>,
        TypedSetter<uint16_t, RyExecInterface::SetSyncRate>),
    Row(kRyPropertyEffectRate, kRyPropertyTypeUInt16),
    Row(kRyPropertyDoubleClickDelta, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetDoubleClickDelta>,
        TypedSetter<uint16_t, RyExecInterface::SetDoubleClickDelta>),
    Row(kRyPropertyDoubleClickInterval, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetDoubleClickInterval>,
        TypedSetter<uint16_t, RyExecInterface::SetDoubleClickInterval>),
    Row(kRyPropertyToolTipDelay, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetToolTipDelay>,
        TypedSetter<uint16_t, RyExecInterface::SetToolTipDelay>),
    Row(kRyPropertyExtendKey, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetExtendKey>,
        TypedSetter<uint16_t, RyExecInterface::SetExtendKey>),
    Row(kRyPropertyJpegQuality, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetJpegQuality>,
        TypedSetter<uint16_t, RyExecInterface::SetJpegQuality>),
    Row(kRyPropertySoundChannel, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetSoundChannel>,
        TypedSetter<uint16_t, RyExecInterface::SetSoundChannel>),
    Row(kRyPropertyMultiSpace, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetMultiSpace>,
        TypedSetter<uint16_t, RyExecInterface::SetMultiSpace>),
    Row(kRyPropertyTraceDelay, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecDebugging::GetTraceDelay>,
        TypedSetter<uint16_t, RyExecDebugging::SetTraceDelay>),
    Row(kRyPropertyTraceUntil, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecDebugging::GetTraceUntil>,
        TypedSetter<uint16_t, RyExecDebugging::SetTraceUntil>),
    Row(kRyPropertyGridSize, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetGridSize>,
        TypedSetter<uint16_t, RyExecInterface::SetGridSize>),
    Row(kRyPropertySlices, kRyPropertyTypeUInt16, TypedGetter<uint16_t, RyExecInterface::GetSlices>,
        TypedSetter<uint16_t, RyExecInterface::SetSlices>),
    Row(kRyPropertyMoveSpeed, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetMoveSpeed>,
        TypedSetter<uint16_t, RyExecInterface::SetMoveSpeed>),
    Row(kRyPropertyDragSpeed, kRyPropertyTypeUInt16,
        TypedGetter<uint16_t, RyExecInterface::GetDragSpeed>,
        TypedSetter<uint16_t, RyExecInterface::SetDragSpeed>),
    // 8 32-bit unsigned integer
    Row(kRyPropertySessionLifetime, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecServer::GetSessionLifetime>,
        TypedSetter<uint32_t, RyExecServer::SetSessionLifetime>),
    Row(kRyPropertyDragImage, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecPasteboard::GetDragImage>,
        TypedSetter<uint32_t, RyExecPasteboard::SetDragImage>),
    Row(kRyPropertyStatusIcon, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecInterface::GetStatusIcon>,
        TypedSetter<uint32_t, RyExecInterface::SetStatusIcon>),
    {kRyPropertyStackLimit, false, kRyPropertyTypeUInt32, nullptr,
     TypedGetter<uint32_t, RyExecEngine::GetStackLimit>,
     TypedSetter<uint32_t, RyExecEngine::SetStackLimit>, true, false, kRyPropertyModeObject},
    Row(kRyPropertyImageCacheLimit, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecInterface::GetImageCacheLimit>,
        TypedSetter<uint32_t, RyExecInterface::SetImageCacheLimit>),
    Row(kRyPropertyIcon, kRyPropertyTypeUInt32, TypedGetter<uint32_t, RyExecInterface::GetIcon>,
        TypedSetter<uint32_t, RyExecInterface::SetIcon>),
    Row(kRyPropertyDefaultCursor, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecInterface::GetDefaultCursor>,
        TypedSetter<uint32_t, RyExecInterface::SetDefaultCursor>),
    Row(kRyPropertyRecursionLimit, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecEngine::GetRecursionLimit>,
        TypedSetter<uint32_t, RyExecEngine::SetRecursionLimit>),
    Row(kRyPropertyBrush, kRyPropertyTypeUInt32, TypedGetter<uint32_t, RyExecInterface::GetBrush>,
        TypedSetter<uint32_t, RyExecInterface::SetBrush>),
    Row(kRyPropertyEraser, kRyPropertyTypeUInt32, TypedGetter<uint32_t, RyExecInterface::GetEraser>,
        TypedSetter<uint32_t, RyExecInterface::SetEraser>),
    Row(kRyPropertySpray, kRyPropertyTypeUInt32, TypedGetter<uint32_t, RyExecInterface::GetSpray>,
        TypedSetter<uint32_t, RyExecInterface::SetSpray>),
    {kRyPropertyStackLimit, true, kRyPropertyTypeUInt32, nullptr,
     TypedGetter<uint32_t, RyExecEngine::GetEffectiveStackLimit>, nullptr, true, false,
     kRyPropertyModeObject}, // effective, read-only
    Row(kRyPropertyImageCacheUsage, kRyPropertyTypeUInt32,
        TypedGetter<uint32_t, RyExecInterface::GetImageCacheUsage>), // read-only
    // 2 16-bit signed integer
    Row(kRyPropertyCenturyCutoff, kRyPropertyTypeInt16,
        TypedGetter<int16_t, RyExecEngine::GetCenturyCutoff>,
        TypedSetter<int16_t, RyExecEngine::SetCenturyCutoff>),
    Row(kRyPropertyPrintCopies, kRyPropertyTypeInt16,
        TypedGetter<int16_t, RyExecPrinting::GetPrintCopies>,
        TypedSetter<int16_t, RyExecPrinting::SetPrintCopies>),
    Row(kRyPropertyBeepLoudness, kRyPropertyTypeInt16,
        TypedGetter<int16_t, RyExecInterface::GetBeepLoudness>,
        TypedSetter<int16_t, RyExecInterface::SetBeepLoudness>),
    Row(kRyPropertyBeepPitch, kRyPropertyTypeInt16,
        TypedGetter<int16_t, RyExecInterface::GetBeepPitch>,
        TypedSetter<int16_t, RyExecInterface::SetBeepPitch>),
    Row(kRyPropertyBeepDuration, kRyPropertyTypeInt16,
        TypedGetter<int16_t, RyExecInterface::GetBeepDuration>,
        TypedSetter<int16_t, RyExecInterface::SetBeepDuration>),
    // 3 32-bit signed integer
    Row(kRyPropertyRandomSeed, kRyPropertyTypeInt32),
    // 9 double
    Row(kRyPropertyPrintPaperScale, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecPrinting::GetPrintPaperScale>,
        TypedSetter<double, RyExecPrinting::SetPrintPaperScale>),
    Row(kRyPropertyPrintScale, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecPrinting::GetPrintScale>,
        TypedSetter<double, RyExecPrinting::SetPrintScale>),
    Row(kRyPropertyRecordRate, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecMultimedia::GetRecordRate>,
        TypedSetter<double, RyExecMultimedia::SetRecordRate>),
    Row(kRyPropertySocketTimeoutInterval, kRyPropertyTypeDouble,
        TypedGetter<double, RyNetworkGetSocketTimeoutInterval>,
        TypedSetter<double, RyNetworkSetSocketTimeoutInterval>),
    Row(kRyPropertyScreenGamma, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetScreenGamma>,
        TypedSetter<double, RyExecInterface::SetScreenGamma>),
    Row(kRyPropertyPixelScale, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetPixelScale>,
        TypedSetter<double, RyExecInterface::SetPixelScale>),
    Row(kRyPropertySystemPixelScale, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetSystemPixelScale>),
    Row(kRyPropertyScreenPixelScale, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetScreenPixelScale>),
    // 0 any value
    kDialogDataRow,
    Row(kRyPropertyFillBack, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetPaintBack>,
        ValueSetter<RyExecInterface::SetPaintBack>),
    Row(kRyPropertyPenBack, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetPaintBack>,
        ValueSetter<RyExecInterface::SetPaintBack>),
    Row(kRyPropertyTextFont, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyTextHeight, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyTextSize, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyTextStyle, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyPrintTextAlign, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyPrintTextFont, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyPrintTextHeight, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyPrintTextSize, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    Row(kRyPropertyPrintTextStyle, kRyPropertyTypeAny, ValueGetter<RyExecInterface::GetEmptyValue>,
        ValueSetter<RyExecInterface::SetIgnoredValue>),
    PasteboardRow<kRyPropertyClipboardData>(true), // keyed
    PasteboardRow<kRyPropertyDragData>(true),      // keyed
    PasteboardRow<kRyPropertyClipboardData>(false),
    PasteboardRow<kRyPropertyDragData>(false),
    PasteboardRow<kRyPropertyRawClipboardData>(true), // keyed
    PasteboardRow<kRyPropertyRawClipboardData>(false),
    PasteboardRow<kRyPropertyRawDragData>(true), // keyed
    PasteboardRow<kRyPropertyRawDragData>(false),
    PasteboardRow<kRyPropertyFullClipboardData>(true), // keyed
    PasteboardRow<kRyPropertyFullClipboardData>(false),
    PasteboardRow<kRyPropertyFullDragData>(true), // keyed
    PasteboardRow<kRyPropertyFullDragData>(false),
    Row(kRyPropertyTextAlign, kRyPropertyTypeAny,
        ValueGetter<RyExecInterface::GetEmptyValue>), // read-only
    // 24 custom type
    TypedRow(kRyPropertyNumberFormat, kRyPropertyTypeCustom, &kRyNumberFormatType,
             TypedGetter<RyNumberFormatSetting, RyExecEngine::GetNumberFormat>,
             RecordSetter<RyNumberFormatSetting, RyExecEngine::SetNumberFormat>),
    TypedRow(kRyPropertyPrinterOutput, kRyPropertyTypeCustom, &kRyPrintingOutputType,
             TypedGetter<RyPrintingOutput, RyExecPrinting::GetPrinterOutput>,
             RecordSetter<RyPrintingOutput, RyExecPrinting::SetPrinterOutput>),
    TypedRow(kRyPropertyPrintRanges, kRyPropertyTypeCustom, &kRyPrintingPageRangesType,
             TypedGetter<RyPrintingPageRanges, RyExecPrinting::GetPrintRanges>,
             RecordSetter<RyPrintingPageRanges, RyExecPrinting::SetPrintRanges>),
    TypedRow(kRyPropertyBackdrop, kRyPropertyTypeCustom, &kRyInterfaceBackdropType,
             TypedGetter<RyInterfaceBackdrop, RyExecInterface::GetBackdrop>,
             RecordSetter<RyInterfaceBackdrop, RyExecInterface::SetBackdrop>),
    TypedRow(kRyPropertyRecordFormat, kRyPropertyTypeCustom, &kRyMultimediaRecordFormatType,
             TypedGetter<uint32_t, RyExecMultimedia::GetRecordFormat>,
             TypedSetter<uint32_t, RyExecMultimedia::SetRecordFormat>),
    TypedRow(kRyPropertyBrushColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetBrushColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetBrushColor>),
    TypedRow(kRyPropertyPenColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetPenColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetPenColor>),
    TypedRow(kRyPropertyAccentColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetAccentColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetAccentColor>),
    TypedRow(kRyPropertyHiliteColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetHiliteColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetHiliteColor>),
    TypedRow(kRyPropertyLinkColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetLinkColor>),
    TypedRow(kRyPropertyLinkHiliteColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkHiliteColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetLinkHiliteColor>),
    TypedRow(kRyPropertyLinkVisitedColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkVisitedColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetLinkVisitedColor>),
    TypedRow(kRyPropertyStackFileVersion, kRyPropertyTypeCustom, &kRyInterfaceStackFileVersionType,
             TypedGetter<uint32_t, RyExecInterface::GetStackFileVersion>,
             TypedSetter<uint32_t, RyExecInterface::SetStackFileVersion>),
    TypedRow(kRyPropertySelectionHandleColor, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetSelectionHandleColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetSelectionHandleColor>),
    // 23 enumeration
    TypedRow(kRyPropertyPrintPaperOrientation, kRyPropertyTypeEnum, &kRyPrintingOrientationEnum,
             TypedGetter<uint32_t, RyExecPrinting::GetPrintPaperOrientation>,
             TypedSetter<uint32_t, RyExecPrinting::SetPrintPaperOrientation>),
    TypedRow(kRyPropertyPrintDuplex, kRyPropertyTypeEnum, &kRyPrintingDuplexEnum,
             TypedGetter<uint32_t, RyExecPrinting::GetPrintDuplex>,
             TypedSetter<uint32_t, RyExecPrinting::SetPrintDuplex>),
    TypedRow(kRyPropertyErrorMode, kRyPropertyTypeEnum, &kRyServerErrorModeEnum,
             TypedGetter<uint32_t, RyExecServer::GetErrorMode>,
             TypedSetter<uint32_t, RyExecServer::SetErrorMode>),
    TypedRow(kRyPropertyOutputLineEndings, kRyPropertyTypeEnum, &kRyServerOutputLineEndingsEnum,
             TypedGetter<uint32_t, RyExecServer::GetOutputLineEndings>,
             TypedSetter<uint32_t, RyExecServer::SetOutputLineEndings>),
    TypedRow(kRyPropertyOutputTextEncoding, kRyPropertyTypeEnum, &kRyServerOutputTextEncodingEnum,
             TypedGetter<uint32_t, RyExecServer::GetOutputTextEncoding>,
             TypedSetter<uint32_t, RyExecServer::SetOutputTextEncoding>),
    TypedRow(kRyPropertyLookAndFeel, kRyPropertyTypeEnum, &kRyInterfaceLookAndFeelEnum,
             TypedGetter<uint32_t, RyExecInterface::GetLookAndFeel>,
             TypedSetter<uint32_t, RyExecInterface::SetLookAndFeel>),
    TypedRow(kRyPropertyDragAction, kRyPropertyTypeEnum, &kRyPasteboardDragActionEnum,
             TypedGetter<uint32_t, RyExecPasteboard::GetDragAction>,
             TypedSetter<uint32_t, RyExecPasteboard::SetDragAction>),
    TypedRow(kRyPropertyProcessType, kRyPropertyTypeEnum, &kRyInterfaceProcessTypeEnum,
             TypedGetter<uint32_t, RyExecInterface::GetProcessType>,
             TypedSetter<uint32_t, RyExecInterface::SetProcessType>),
    TypedRow(kRyPropertyPlayDestination, kRyPropertyTypeEnum, &kRyMultimediaPlayDestinationEnum,
             TypedGetter<uint32_t, RyExecMultimedia::GetPlayDestination>,
             TypedSetter<uint32_t, RyExecMultimedia::SetPlayDestination>),
    TypedRow(kRyPropertyPaintCompression, kRyPropertyTypeEnum, &kRyInterfacePaintCompressionEnum,
             TypedGetter<uint32_t, RyExecInterface::GetPaintCompression>,
             TypedSetter<uint32_t, RyExecInterface::SetPaintCompression>),
    TypedRow(kRyPropertySelectionMode, kRyPropertyTypeEnum, &kRyInterfaceSelectionModeEnum,
             TypedGetter<uint32_t, RyExecInterface::GetSelectionMode>,
             TypedSetter<uint32_t, RyExecInterface::SetSelectionMode>),
    TypedRow(kRyPropertySystemAppearance, kRyPropertyTypeEnum, &kRyInterfaceSystemAppearanceEnum,
             TypedGetter<uint32_t, RyExecInterface::GetSystemAppearance>, nullptr), // read-only
    // 22 set of named flags
    TypedRow(kRyPropertyAllowableDragActions, kRyPropertyTypeSet,
             &kRyPasteboardAllowableDragActionsSet,
             TypedGetter<uint32_t, RyExecPasteboard::GetAllowableDragActions>,
             TypedSetter<uint32_t, RyExecPasteboard::SetAllowableDragActions>),
    TypedRow(kRyPropertySecurityPermissions, kRyPropertyTypeSet, &kRySecurityCategoriesSet,
             TypedGetter<uint32_t, RyExecEngine::GetSecurityPermissions>,
             TypedSetter<uint32_t, RyExecEngine::SetSecurityPermissions>),
    TypedRow(kRyPropertyPrinterFeatures, kRyPropertyTypeSet, &kRyPrintingFeaturesSet,
             TypedGetter<uint32_t, RyExecPrinting::GetPrinterFeatures>, nullptr), // read-only
    TypedRow(kRyPropertySecurityCategories, kRyPropertyTypeSet, &kRySecurityCategoriesSet,
             TypedGetter<uint32_t, RyExecEngine::GetSecurityCategories>,
             nullptr), // read-only
    // 14 rectangle
    Row(kRyPropertyWindowBoundingRect, kRyPropertyTypeRectangle,
        TypedGetter<RyRectangle, RyExecInterface::GetWindowBoundingRect>,
        TypedSetter<RyRectangle, RyExecInterface::SetWindowBoundingRect>),
    Row(kRyPropertyPrintPaperRectangle, kRyPropertyTypeRectangle,
        TypedGetter<RyRectangle, RyExecPrinting::GetPrintPaperRectangle>), // read-only
    Row(kRyPropertyPrintRectangle, kRyPropertyTypeRectangle,
        TypedGetter<RyRectangle, RyExecPrinting::GetPrintRectangle>), // read-only
    // 16 point
    Row(kRyPropertyScreenMouseLoc, kRyPropertyTypePoint,
        TypedGetter<RyPoint, RyExecInterface::GetScreenMouseLoc>,
        TypedSetter<RyPoint, RyExecInterface::SetScreenMouseLoc>),
    // 17 point of two 16-bit numbers
    Row(kRyPropertyPrintPaperSize, kRyPropertyTypeInt16Point,
        TypedGetter<int32_t[2], RyExecPrinting::GetPrintPaperSize>,
        RecordSetter<int32_t[2], RyExecPrinting::SetPrintPaperSize>),
    Row(kRyPropertyPrintGutters, kRyPropertyTypeInt16Point,
        TypedGetter<int32_t[2], RyExecPrinting::GetPrintGutters>,
        RecordSetter<int32_t[2], RyExecPrinting::SetPrintGutters>),
    // 18 rectangle of four 16-bit numbers
    Row(kRyPropertyPrintMargins, kRyPropertyTypeInt16Rectangle,
        TypedGetter<int32_t[4], RyExecPrinting::GetPrintMargins>,
        RecordSetter<int32_t[4], RyExecPrinting::SetPrintMargins>),
    // 12 data
    Row(kRyPropertyPrinterSettings, kRyPropertyTypeData,
        TypedGetter<RyDataRef, RyExecPrinting::GetPrinterSettings>,
        TypedSetter<RyDataRef, RyExecPrinting::SetPrinterSettings>),
    // 36 name
    Row(kRyPropertyDefaultMenuBar, kRyPropertyTypeName,
        TypedGetter<RyNameRef, RyExecInterface::GetDefaultMenubar>,
        TypedSetter<RyNameRef, RyExecInterface::SetDefaultMenubar>),
    // 27 optional 16-bit signed integer
    Row(kRyPropertyPrintPageNumber, kRyPropertyTypeOptionalInt16,
        TypedGetter<int16_t *, RyExecPrinting::GetPrintPageNumber>), // read-only
    // 28 optional 16-bit unsigned integer
    Row(kRyPropertyBrushPattern, kRyPropertyTypeOptionalUInt16,
        OptionalUInt16Getter<RyExecInterface::GetBrushPattern>,
        OptionalUInt16Setter<RyExecInterface::SetBrushPattern>),
    Row(kRyPropertyPenPattern, kRyPropertyTypeOptionalUInt16,
        OptionalUInt16Getter<RyExecInterface::GetPenPattern>,
        OptionalUInt16Setter<RyExecInterface::SetPenPattern>),
    // 29 optional 32-bit unsigned integer
    Row(kRyPropertyCursor, kRyPropertyTypeOptionalUInt32, CursorGetter, CursorSetter),
    // 33 optional point
    Row(kRyPropertyDragImageOffset, kRyPropertyTypeOptionalPoint, DragImageOffsetGetter,
        DragImageOffsetSetter),
    // 37 proper list of strings, read as lines
    Row(kRyPropertyLoadedExtensions, kRyPropertyTypeProperLinesOfStrings, LoadedExtensionsGetter),
    // 38 list of strings, read as lines
    kColorDialogColorsRow,
    Row(kRyPropertyFontFilesInUse, kRyPropertyTypeLinesOfStrings,
        StringListGetter<RyExecInterface::GetFontFilesInUse>), // read-only
    // 41 list of doubles, one per line
    Row(kRyPropertyScreenPixelScales, kRyPropertyTypeLinesOfDoubles,
        DoubleListGetter<RyExecInterface::GetScreenPixelScales>),
    // 44 list of unsigned integers, comma separated
    Row(kRyPropertyDashes, kRyPropertyTypeItemsOfUInts, UIntListGetter<RyExecInterface::GetDashes>,
        UIntListSetter<RyExecInterface::SetDashes>),
};

// The count is taken next to the definition because the array's bound comes from its initializer
// list, and sizeof needs that bound. It follows the table when rows are added or removed. Dividing
// by the size of the first element gives a number of rows and not of bytes.
const size_t kRyGlobalPropertyCount = sizeof(kRyGlobalProperties) / sizeof(kRyGlobalProperties[0]);

namespace
{

// The rows in order of id (table order within an id) and, for each id, where its rows begin:
// every access of a global property looks its row up, and a walk through the table cost the
// later rows hundreds of comparisons.
struct RowIndex
{
    // Pointers, not copies: they lead into kRyGlobalProperties, which has static storage, so they
    // stay valid for the whole run. The results of RyPropertyFindInfo point to the same rows.
    // There is one entry for every row of the table, including rows without accessors.
    std::vector<const RyPropertyInfo *> rows;
    // Indexed by property id; the rows for an id occupy the positions from starts[id] up to but
    // excluding starts[id + 1]. Equal neighbours mean that the id has no row. The last entry is
    // the total number of rows, so that the largest id has an end too.
    std::vector<uint32_t> starts;
};

// Builds the index on first use and hands out the same object afterwards. The table is read only
// that once, so it has to stay unchanged while the program runs, which its const ensures.
const RowIndex &Index()
{
    // A function-local static is initialized once, even if several threads arrive together, and
    // later calls skip the work. The lambda is called on the spot, which lets the index be const
    // although filling it takes several steps.
    static const RowIndex index = []
    {
        // Filled in four steps: collect the rows and find the largest id, sort, count the rows per
        // id, and add the counts up. The counting does not depend on the sorting, but the
        // resulting ranges only fit rows that are in order of id.
        RowIndex made;
        uint32_t largest = 0;
        for (const RyPropertyInfo &row : kRyGlobalProperties)
        {
            // The address taken is that of the table's element, which is why the loop variable has
            // to be a reference. With a copy, the pointers would refer to the loop's own variable,
            // gone after each pass.
            made.rows.push_back(&row);
            // The largest id sets the length of starts, so the size of that vector grows with the
            // highest id and not with the number of rows. A single row with a very large id would
            // make it long and mostly repetitive.
            largest = std::max(largest, row.property_id);
        }
        // Stable, so rows sharing an id keep the order they have in the table. RyPropertyFindInfo
        // returns the first row that fits, and with a plain std::sort the choice between two
        // fitting rows would no longer be settled by the table. The stack limit, for one, keeps
        // its plain row ahead of its effective row.
        std::stable_sort(made.rows.begin(), made.rows.end(),
                         [](const RyPropertyInfo *a, const RyPropertyInfo *b)
                         { return a->property_id < b->property_id; });
        // Two more than the largest id: one because ids count from 0, one for the closing entry
        // after the last id. A largest id of 4 gives six entries, 0 to 5. The widening to size_t
        // comes before the addition, so the sum is not computed in 32 bits where size_t is wider.
        // The entries begin at zero because the next loop counts by increment.
        made.starts.assign(size_t(largest) + 2, 0);
        // Each row is counted one slot above its id, so that after the summing a slot holds the
        // number of rows with smaller ids. For rows with ids 2, 2 and 4 the counts are 0, 0, 0, 2,
        // 0, 1.
        for (const RyPropertyInfo *row : made.rows)
            made.starts[row->property_id + 1]++;
        // Turns the counts into running totals. The counts 0, 0, 0, 2, 0, 1 become 0, 0, 0, 2, 2,
        // 3: id 2 has positions 0 and 1, id 3 runs from 2 to 2 and is empty, and id 4 has position
        // 2. The loop has to go upwards, since each step relies on the finished total before it,
        // and starting at 1 keeps id - 1 in range.
        for (size_t id = 1; id < made.starts.size(); id++)
            made.starts[id] += made.starts[id - 1];
        return made;
    }();
    // The reference is to a static object, so it stays valid after the call and callers need no
    // copy of the vectors.
    return index;
}

} // namespace

// Answers with the row for one form of a property, or null when the table has none. The cost is a
// subscript into starts plus a walk over the few rows that share the id. A result does not promise
// that the property can be read or written: its getter or setter may be null, and the caller has
// to test the one it wants.
const RyPropertyInfo *RyPropertyFindInfo(uint32_t property_id, bool effective, bool keyed)
{
    const RowIndex &index = Index();
    // The loop reads starts at property_id + 1, so that position has to exist. With a largest id
    // of 4 and thus six entries, id 4 compares 5 with 6 and goes on, while id 5 compares 6 with 6
    // and gives null.
    if (property_id + 1 >= index.starts.size()) return nullptr;
    // For an id within the range but without rows, both bounds are equal and the loop ends at
    // once. The library mapping, the stack limit and the six pasteboard properties have two rows
    // each, which is where the test inside has something to choose from.
    for (uint32_t at = index.starts[property_id]; at < index.starts[property_id + 1]; at++)
    {
        // at is a position in the sorted order and not in the table, so the row has to be reached
        // through the pointer stored in rows.
        const RyPropertyInfo &row = *index.rows[at];
        // The keyed flag has to match exactly, so a keyed request never settles for the row of the
        // whole property, or the reverse. The effective flag counts only for properties that have
        // an effective form: the stack limit has a row for each, and the flag picks between them.
        // For an ordinary row it is ignored, so asking for the effective item delimiter yields the
        // plain item delimiter row.
        if (row.array == keyed && (!row.has_effective || row.effective == effective)) return &row;
    }
    // Reached for an id with no rows and for one whose rows do not offer the requested form, such
    // as the item delimiter with a key. The two cases look the same to the caller.
    return nullptr;
}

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
#include "exec/network/network.h"
#include "modules/extension/extension_registry.h"
#include "script/property_slots.h"

namespace
{

// Accessors of string rows over the engine's routines.
template <void (*Get)(RyExecContext &, RyStringRef &)>
void StringGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    Get(context, *static_cast<RyStringRef *>(r_value));
}

template <void (*Set)(RyExecContext &, RyStringRef)>
void StringSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const RyStringRef *>(value));
}

// Accessors of rows of other types over the engine's routines.
template <typename T, void (*Get)(RyExecContext &, T &)>
void TypedGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    Get(context, *static_cast<T *>(r_value));
}

template <typename T, void (*Set)(RyExecContext &, T)>
void TypedSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const T *>(value));
}

template <typename T, void (*Set)(RyExecContext &, const T &)>
void RecordSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const T *>(value));
}

template <void (*Get)(RyExecContext &, RyNameRef, RyStringRef &)>
void KeyedStringGetter(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    Get(context, target.key, *static_cast<RyStringRef *>(r_value));
}

template <void (*Set)(RyExecContext &, RyNameRef, RyStringRef)>
void KeyedStringSetter(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    Set(context, target.key, *static_cast<const RyStringRef *>(value));
}

template <void (*Get)(RyExecContext &, bool &), void (*Set)(RyExecContext &, bool)>
constexpr RyPropertyInfo BoolRow(uint32_t id)
{
    return {
        id,    false, kRyPropertyTypeBool,  nullptr, TypedGetter<bool, Get>, TypedSetter<bool, Set>,
        false, false, kRyPropertyModeObject};
}

// A row whose type is described by its set, enumeration or custom type.
constexpr RyPropertyInfo TypedRow(uint32_t id, RyPropertyValueType type, const void *info,
                                  RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeObject};
}

constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, RyPropertyGetter getter,
                             RyPropertySetter setter)
{
    return {id, false, type, nullptr, getter, setter, false, false, kRyPropertyModeObject};
}

// A read-only row.
constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type, RyPropertyGetter getter)
{
    return {id, false, type, nullptr, getter, nullptr, false, false, kRyPropertyModeObject};
}

// Accessors of the dialog rows: booleans, any value, and lists of strings.
template <void (*Get)(RyExecContext &, bool &)>
void BoolGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    Get(context, *static_cast<bool *>(r_value));
}

template <void (*Set)(RyExecContext &, bool)>
void BoolSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const bool *>(value));
}

template <void (*Get)(RyExecContext &, RyValueRef &)>
void ValueGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    Get(context, *static_cast<RyValueRef *>(r_value));
}

template <void (*Set)(RyExecContext &, RyValueRef)>
void ValueSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    Set(context, *static_cast<const RyValueRef *>(value));
}

template <void (*Get)(RyExecContext &, uint32_t &, RyStringRef *&)>
void StringListGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    auto *slot = static_cast<RyPropertyListSlot<RyStringRef> *>(r_value);
    Get(context, slot->count, slot->elements);
}

template <void (*Get)(RyExecContext &, uint32_t &, double *&)>
void DoubleListGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    auto *slot = static_cast<RyPropertyListSlot<double> *>(r_value);
    Get(context, slot->count, slot->elements);
}

template <void (*Set)(RyExecContext &, uint32_t, const RyStringRef *)>
void StringListSetter(RyExecContext &context, const RyPropertyTarget &, const void *value)
{
    auto *slot = static_cast<const RyPropertyListSlot<RyStringRef> *>(value);
    Set(context, slot->count, slot->elements);
}

constexpr RyPropertyInfo kFileSelectorRow =
    Row(138, kRyPropertyTypeBool, BoolGetter<RyExecDialog::GetSystemFileSelector>,
        BoolSetter<RyExecDialog::SetSystemFileSelector>);
constexpr RyPropertyInfo kColorSelectorRow =
    Row(139, kRyPropertyTypeBool, BoolGetter<RyExecDialog::GetSystemColorSelector>,
        BoolSetter<RyExecDialog::SetSystemColorSelector>);
constexpr RyPropertyInfo kDialogDataRow =
    Row(115, kRyPropertyTypeAny, ValueGetter<RyExecDialog::GetDialogData>,
        ValueSetter<RyExecDialog::SetDialogData>);
constexpr RyPropertyInfo kColorDialogColorsRow =
    Row(638, kRyPropertyTypeLinesOfStrings, StringListGetter<RyExecDialog::GetColorDialogColors>,
        StringListSetter<RyExecDialog::SetColorDialogColors>);

// A drag or clipboard data property, keyed or whole: the pasteboard routines tell the two
// apart by whether the target carries a key.
template <uint32_t kProperty>
void PasteboardGetter(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyExecPasteboard::GetData(context, kProperty, target.key, *static_cast<RyValueRef *>(r_value));
}

template <uint32_t kProperty>
void PasteboardSetter(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyExecPasteboard::SetData(context, kProperty, target.key,
                              *static_cast<const RyValueRef *>(value));
}

template <uint32_t kProperty> constexpr RyPropertyInfo PasteboardRow(bool keyed)
{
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

constexpr RyPropertyGetter kAddress = StringGetter<RyExecEngine::GetAddress>;

constexpr RyPropertyInfo Row(uint32_t id, RyPropertyValueType type)
{
    return {id, false, type, nullptr, nullptr, nullptr, false, false, kRyPropertyModeObject};
}

// The form read and written with a key in square brackets.
constexpr RyPropertyInfo KeyedRow(uint32_t id, RyPropertyValueType type)
{
    return {id, false, type, nullptr, nullptr, nullptr, false, true, kRyPropertyModeObject};
}

// The names of the loaded extensions, newest first.
void LoadedExtensionsGetter(RyExecContext &context, const RyPropertyTarget &, void *r_value)
{
    RyExtensionListLoaded(context, *static_cast<RyProperListRef *>(r_value));
}

} // namespace

const RyPropertyInfo kRyGlobalProperties[] = {
    // 1 boolean
    BoolRow<RyExecEngine::GetCaseSensitive, RyExecEngine::SetCaseSensitive>(9),
    BoolRow<RyExecEngine::GetFormSensitive, RyExecEngine::SetFormSensitive>(10),
    BoolRow<RyExecEngine::GetConvertOctals, RyExecEngine::SetConvertOctals>(12),
    BoolRow<RyExecEngine::GetWholeMatches, RyExecEngine::SetWholeMatches>(18),
    BoolRow<RyExecEngine::GetUseSystemDate, RyExecEngine::SetUseSystemDate>(19),
    BoolRow<RyExecEngine::GetUseUnicode, RyExecEngine::SetUseUnicode>(20),
    Row(106, kRyPropertyTypeBool), // printcollate
    Row(104, kRyPropertyTypeBool), // printcolors
    Row(92, kRyPropertyTypeBool),  // printrowsfirst
    Row(91, kRyPropertyTypeBool),  // printrotated
    Row(88, kRyPropertyTypeBool),  // printcardborders
    Row(132, kRyPropertyTypeBool), // bufferhiddenimages
    kFileSelectorRow,              // systemfileselector
    kColorSelectorRow,             // systemcolorselector
    Row(140, kRyPropertyTypeBool), // systemprintselector
    BoolRow<RyExecEngine::GetAllowInterrupts, RyExecEngine::SetAllowInterrupts>(135),
    BoolRow<RyExecEngine::GetExplicitVariables, RyExecEngine::SetExplicitVariables>(136),
    BoolRow<RyExecEngine::GetPreserveVariables, RyExecEngine::SetPreserveVariables>(137),
    Row(116, kRyPropertyTypeBool), // acceptdrop
    BoolRow<RyExecInterface::GetAllowInlineInput, RyExecInterface::SetAllowInlineInput>(191),
    Row(633, kRyPropertyTypeBool, TypedGetter<bool, RyNetworkGetAllowDatagramBroadcasts>,
        TypedSetter<bool, RyNetworkSetAllowDatagramBroadcasts>),
    Row(283, kRyPropertyTypeBool), // filled
    Row(296, kRyPropertyTypeBool), // roundends
    Row(25, kRyPropertyTypeBool),  // editbackground
    Row(35, kRyPropertyTypeBool),  // lockscreen
    Row(148, kRyPropertyTypeBool), // editmenus
    Row(134, kRyPropertyTypeBool), // multieffect
    Row(318, kRyPropertyTypeBool), // usermodify
    Row(177, kRyPropertyTypeBool), // showgroups
    BoolRow<RyExecInterface::GetSelectGroupedControls, RyExecInterface::SetSelectGroupedControls>(
        170),
    Row(159, kRyPropertyTypeBool), // showinvisibles
    BoolRow<RyExecEngine::GetSecureMode, RyExecEngine::SetSecureMode>(145),
    Row(155, kRyPropertyTypeBool), // hideconsolewindows
    Row(29, kRyPropertyTypeBool),  // lockcursor
    Row(30, kRyPropertyTypeBool),  // lockerrordialogs
    Row(31, kRyPropertyTypeBool),  // lockmenus
    Row(32, kRyPropertyTypeBool),  // lockmessages
    Row(33, kRyPropertyTypeBool),  // lockmoves
    Row(34, kRyPropertyTypeBool),  // lockrecent
    BoolRow<RyExecDate::GetTwelveHourTime, RyExecDate::SetTwelveHourTime>(44),
    Row(57, kRyPropertyTypeBool), // dontuseqt
    Row(58, kRyPropertyTypeBool), // dontuseqteffects
    Row(61, kRyPropertyTypeBool), // longwindowtitles
    Row(62, kRyPropertyTypeBool), // blindtyping
    Row(63, kRyPropertyTypeBool), // powerkeys
    Row(65, kRyPropertyTypeBool), // textarrows
    Row(68, kRyPropertyTypeBool), // screennopixmaps
    Row(70, kRyPropertyTypeBool), // lowresolutiontimers
    BoolRow<RyExecInterface::GetNavigationArrows, RyExecInterface::SetNavigationArrows>(64),
    Row(69, kRyPropertyTypeBool),  // pointerfocus
    Row(167, kRyPropertyTypeBool), // emacskeybindings
    Row(71, kRyPropertyTypeBool),  // raisemenus
    Row(72, kRyPropertyTypeBool),  // activatepalettes
    Row(73, kRyPropertyTypeBool),  // hidepalettes
    Row(74, kRyPropertyTypeBool),  // raisepalettes
    Row(195, kRyPropertyTypeBool), // raisewindows
    Row(193, kRyPropertyTypeBool), // hidebackdrop
    Row(56, kRyPropertyTypeBool),  // dontusens
    Row(75, kRyPropertyTypeBool),  // proportionalthumbs
    Row(76, kRyPropertyTypeBool),  // screensharedmemory
    Row(169, kRyPropertyTypeBool), // relayergroupedcontrols
    Row(77, kRyPropertyTypeBool),  // screenvcsharedmemory
    Row(287, kRyPropertyTypeBool), // multiple
    Row(178, kRyPropertyTypeBool), // recording
    Row(79, kRyPropertyTypeBool),  // traceabort
    Row(81, kRyPropertyTypeBool),  // tracereturn
    // messagemessages
    Row(188, kRyPropertyTypeBool, BoolGetter<RyExecDebugging::GetMessageMessages>,
        BoolSetter<RyExecDebugging::SetMessageMessages>),
    BoolRow<RyExecInterface::GetCentered, RyExecInterface::SetCentered>(281), // centered
    Row(284, kRyPropertyTypeBool),                                            // grid
    BoolRow<RyExecInterface::GetUsePixelScaling, RyExecInterface::SetUsePixelScaling>(
        641), // usepixelscaling
    // 11 string
    Row(13, kRyPropertyTypeString, StringGetter<RyExecEngine::GetItemDelimiter>,
        StringSetter<RyExecEngine::SetItemDelimiter>), // itemdel
    Row(14, kRyPropertyTypeString, StringGetter<RyExecEngine::GetColumnDelimiter>,
        StringSetter<RyExecEngine::SetColumnDelimiter>), // columndel
    Row(16, kRyPropertyTypeString, StringGetter<RyExecEngine::GetRowDelimiter>,
        StringSetter<RyExecEngine::SetRowDelimiter>), // rowdel
    Row(15, kRyPropertyTypeString, StringGetter<RyExecEngine::GetLineDelimiter>,
        StringSetter<RyExecEngine::SetLineDelimiter>), // linedel
    Row(103, kRyPropertyTypeString),                   // printtitle
    Row(94, kRyPropertyTypeString),                    // printername
    Row(87, kRyPropertyTypeString),                    // printfonttable
    Row(86, kRyPropertyTypeString),                    // printcommand
    Row(204, kRyPropertyTypeString),                   // sessionsavepath
    Row(206, kRyPropertyTypeString),                   // sessioncookiename
    Row(207, kRyPropertyTypeString),                   // sessionid
    {746, false, kRyPropertyTypeString, nullptr,
     KeyedStringGetter<RyExecEngine::GetVurLibraryMapping>,
     KeyedStringSetter<RyExecEngine::SetVurLibraryMapping>, false, true,
     kRyPropertyModeObject},         // vurlibrarymapping[key]
    Row(124, kRyPropertyTypeString), // hcimportstat
    Row(125, kRyPropertyTypeString), // scripttextfont
    Row(141, kRyPropertyTypeString), // filetype
    Row(182, kRyPropertyTypeString), // recordcompression
    Row(184, kRyPropertyTypeString), // recordinput
    Row(142, kRyPropertyTypeString), // stackfiletype
    Row(198, kRyPropertyTypeString), // iconmenu
    Row(201, kRyPropertyTypeString), // statusicontooltip
    Row(200, kRyPropertyTypeString), // statusiconmenu
    Row(27, kRyPropertyTypeString),  // stackfiles
    Row(369, kRyPropertyTypeString), // menubar
    Row(131, kRyPropertyTypeString), // buffermode
    Row(156, kRyPropertyTypeString, StringGetter<RyNetworkGetFtpProxy>,
        StringSetter<RyNetworkSetFtpProxy>),
    Row(158, kRyPropertyTypeAny, ValueGetter<RyNetworkGetHttpProxy>,
        ValueSetter<RyNetworkSetHttpProxy>),
    Row(157, kRyPropertyTypeAny, ValueGetter<RyNetworkGetHttpHeaders>,
        ValueSetter<RyNetworkSetHttpHeaders>),
    Row(146, kRyPropertyTypeString), // serialcontrolstring
    Row(26, kRyPropertyTypeString),  // defaultstack
    Row(67, kRyPropertyTypeString),  // colormap
    Row(78, kRyPropertyTypeString),  // vcplayer
    Row(84, kRyPropertyTypeString),  // shellcommand
    Row(192, kRyPropertyTypeString, StringGetter<RyNetworkGetSslCertificates>,
        StringSetter<RyNetworkSetSslCertificates>),
    Row(82, kRyPropertyTypeString),  // tracestack
    Row(40, kRyPropertyTypeString),  // beepsound
    Row(147, kRyPropertyTypeString), // tool
    Row(210, kRyPropertyTypeString, StringGetter<RyNetworkGetDefaultNetworkInterface>,
        StringSetter<RyNetworkSetDefaultNetworkInterface>), // defaultnetworkinterface
    Row(186, kRyPropertyTypeString, StringGetter<RyExecDebugging::GetDebugContext>,
        StringSetter<RyExecDebugging::SetDebugContext>), // debugcontext
    Row(185, kRyPropertyTypeString),                     // breakpoints
    Row(189, kRyPropertyTypeString),                     // watchedvariables
    Row(190, kRyPropertyTypeString, StringGetter<RyExecEngine::GetLogMessage>,
        StringSetter<RyExecEngine::SetLogMessage>), // logmessage
    Row(85, kRyPropertyTypeString),                 // availableprinters, read-only
    Row(208, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetScriptExecutionErrors>), // scriptexecutionerrors
    Row(209, kRyPropertyTypeString,
        StringGetter<RyExecEngine::GetScriptParsingErrors>), // scriptparsingerrors
    Row(330, kRyPropertyTypeString),                         // recentcards, read-only
    Row(331, kRyPropertyTypeString),                         // backlist, read-only
    Row(619, kRyPropertyTypeString, StringGetter<RyNetworkGetUrlResponse>), // urlresponse
    Row(213, kRyPropertyTypeString, kAddress),                              // address, read-only
    Row(214, kRyPropertyTypeString, StringGetter<RyExecEngine::GetLibraries>,
        nullptr),                    // libraries, read-only
    Row(625, kRyPropertyTypeString), // engine, read-only
    Row(629, kRyPropertyTypeString), // home, read-only
    Row(627, kRyPropertyTypeString), // documents, read-only
    Row(628, kRyPropertyTypeString), // desktop, read-only
    Row(626, kRyPropertyTypeString), // temporary, read-only
    Row(215, kRyPropertyTypeString), // networkinterfaces, read-only
    Row(187, kRyPropertyTypeString), // executioncontexts, read-only
    Row(43, kRyPropertyTypeString, StringGetter<RyExecFiles::GetDefaultFolder>,
        StringSetter<RyExecFiles::SetDefaultFolder>), // defaultfolder
    // 5 16-bit unsigned integer
    Row(618, kRyPropertyTypeUInt16), // vurruntimebehaviour
    Row(126, kRyPropertyTypeUInt16), // scripttextsize
    Row(130, kRyPropertyTypeUInt16), // umask
    Row(181, kRyPropertyTypeUInt16), // recordsamplesize
    Row(180, kRyPropertyTypeUInt16), // recordchannels
    Row(119, kRyPropertyTypeUInt16, TypedGetter<uint16_t, RyExecInterface::GetDragDelta>,
        TypedSetter<uint16_t, RyExecInterface::SetDragDelta>), // dragdelta
    Row(293, kRyPropertyTypeUInt16),                           // polysides
    Row(286, kRyPropertyTypeUInt16),                           // linesize
    Row(151, kRyPropertyTypeUInt16),                           // penwidth
    Row(152, kRyPropertyTypeUInt16),                           // penheight
    Row(527, kRyPropertyTypeUInt16),                           // roundheight
    Row(525, kRyPropertyTypeUInt16),                           // startangle
    Row(526, kRyPropertyTypeUInt16),                           // arcangle
    Row(41, kRyPropertyTypeUInt16),                            // playloudness
    Row(312, kRyPropertyTypeUInt16),                           // userlevel
    Row(194, kRyPropertyTypeUInt16),                           // qtidlerate
    Row(46, kRyPropertyTypeUInt16),                            // idlerate
    Row(47, kRyPropertyTypeUInt16),                            // idleticks
    Row(49, kRyPropertyTypeUInt16),                            // blinkrate
    Row(51, kRyPropertyTypeUInt16),                            // repeatrate
    Row(52, kRyPropertyTypeUInt16),                            // repeatdelay
    Row(53, kRyPropertyTypeUInt16),                            // typingrate
    Row(54, kRyPropertyTypeUInt16),                            // syncrate
    Row(55, kRyPropertyTypeUInt16),                            // effectrate
    Row(60, kRyPropertyTypeUInt16, TypedGetter<uint16_t, RyExecInterface::GetDoubleClickDelta>,
        TypedSetter<uint16_t, RyExecInterface::SetDoubleClickDelta>), // doubleclickdelta
    Row(59, kRyPropertyTypeUInt16, TypedGetter<uint16_t, RyExecInterface::GetDoubleClickInterval>,
        TypedSetter<uint16_t, RyExecInterface::SetDoubleClickInterval>), // doubleclickinterval
    Row(368, kRyPropertyTypeUInt16, TypedGetter<uint16_t, RyExecInterface::GetToolTipDelay>,
        TypedSetter<uint16_t, RyExecInterface::SetToolTipDelay>), // tooltipdelay
    Row(66, kRyPropertyTypeUInt16),                               // extendkey
    Row(164, kRyPropertyTypeUInt16),                              // jpegquality
    Row(168, kRyPropertyTypeUInt16),                              // soundchannel
    Row(288, kRyPropertyTypeUInt16),                              // multispace
    Row(80, kRyPropertyTypeUInt16),                               // tracedelay
    Row(83, kRyPropertyTypeUInt16),                               // traceuntil
    Row(285, kRyPropertyTypeUInt16),                              // gridsize
    Row(294, kRyPropertyTypeUInt16),                              // slices
    Row(24, kRyPropertyTypeUInt16),                               // movespeed
    Row(23, kRyPropertyTypeUInt16),                               // dragspeed
    // 8 32-bit unsigned integer
    Row(205, kRyPropertyTypeUInt32), // sessionlifetime
    Row(121, kRyPropertyTypeUInt32), // dragimage
    Row(199, kRyPropertyTypeUInt32), // statusicon
    {623, false, kRyPropertyTypeUInt32, nullptr, TypedGetter<uint32_t, RyExecEngine::GetStackLimit>,
     TypedSetter<uint32_t, RyExecEngine::SetStackLimit>, true, false,
     kRyPropertyModeObject},         // stacklimit
    Row(211, kRyPropertyTypeUInt32), // imagecachelimit
    Row(474, kRyPropertyTypeUInt32), // icon
    Row(22, kRyPropertyTypeUInt32),  // defaultcursor
    Row(50, kRyPropertyTypeUInt32, TypedGetter<uint32_t, RyExecEngine::GetRecursionLimit>,
        TypedSetter<uint32_t, RyExecEngine::SetRecursionLimit>), // recursionlimit
    Row(277, kRyPropertyTypeUInt32),                             // brush
    Row(282, kRyPropertyTypeUInt32),                             // eraser
    Row(295, kRyPropertyTypeUInt32),                             // spray
    {623, true, kRyPropertyTypeUInt32, nullptr,
     TypedGetter<uint32_t, RyExecEngine::GetEffectiveStackLimit>, nullptr, true, false,
     kRyPropertyModeObject},         // stacklimit effective, read-only
    Row(212, kRyPropertyTypeUInt32), // imagecacheusage, read-only
    // 2 16-bit signed integer
    Row(11, kRyPropertyTypeInt16, TypedGetter<int16_t, RyExecEngine::GetCenturyCutoff>,
        TypedSetter<int16_t, RyExecEngine::SetCenturyCutoff>), // centurycutoff
    Row(105, kRyPropertyTypeInt16),                            // printcopies
    Row(37, kRyPropertyTypeInt16),                             // beeploudness
    Row(38, kRyPropertyTypeInt16),                             // beeppitch
    Row(39, kRyPropertyTypeInt16),                             // beepduration
    // 3 32-bit signed integer
    Row(161, kRyPropertyTypeInt32), // randomseed
    // 9 double
    Row(101, kRyPropertyTypeDouble), // printpaperscale
    Row(93, kRyPropertyTypeDouble),  // printscale
    Row(179, kRyPropertyTypeDouble), // recordrate
    Row(160, kRyPropertyTypeDouble, TypedGetter<double, RyNetworkGetSocketTimeoutInterval>,
        TypedSetter<double, RyNetworkSetSocketTimeoutInterval>),
    Row(129, kRyPropertyTypeDouble), // screengamma
    Row(639, kRyPropertyTypeDouble, TypedGetter<double, RyExecInterface::GetPixelScale>,
        TypedSetter<double, RyExecInterface::SetPixelScale>), // pixelscale
    Row(640, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetSystemPixelScale>), // systempixelscale
    Row(642, kRyPropertyTypeDouble,
        TypedGetter<double, RyExecInterface::GetScreenPixelScale>), // screenpixelscale
    // 0 any value
    kDialogDataRow,               // dialogdata
    Row(280, kRyPropertyTypeAny), // fillback
    Row(291, kRyPropertyTypeAny), // penback
    Row(298, kRyPropertyTypeAny), // textfont
    Row(299, kRyPropertyTypeAny), // textheight
    Row(300, kRyPropertyTypeAny), // textsize
    Row(661, kRyPropertyTypeAny), // textstyle
    Row(110, kRyPropertyTypeAny), // printtextalign
    Row(111, kRyPropertyTypeAny), // printtextfont
    Row(112, kRyPropertyTypeAny), // printtextheight
    Row(113, kRyPropertyTypeAny), // printtextsize
    Row(114, kRyPropertyTypeAny), // printtextstyle
    PasteboardRow<123>(true),     // clipboarddata[key]
    PasteboardRow<118>(true),     // dragdata[key]
    PasteboardRow<123>(false),    // clipboarddata
    PasteboardRow<118>(false),    // dragdata
    PasteboardRow<736>(true),     // rawclipboarddata[key]
    PasteboardRow<736>(false),    // rawclipboarddata
    PasteboardRow<737>(true),     // rawdragdata[key]
    PasteboardRow<737>(false),    // rawdragdata
    PasteboardRow<738>(true),     // fullclipboarddata[key]
    PasteboardRow<738>(false),    // fullclipboarddata
    PasteboardRow<739>(true),     // fulldragdata[key]
    PasteboardRow<739>(false),    // fulldragdata
    Row(297, kRyPropertyTypeAny), // textalign, read-only
    // 24 custom type
    TypedRow(17, kRyPropertyTypeCustom, &kRyNumberFormatType,
             TypedGetter<RyNumberFormatSetting, RyExecEngine::GetNumberFormat>,
             RecordSetter<RyNumberFormatSetting, RyExecEngine::SetNumberFormat>), // numberformat
    Row(96, kRyPropertyTypeCustom),                                               // printeroutput
    Row(108, kRyPropertyTypeCustom),                                              // printranges
    TypedRow(133, kRyPropertyTypeCustom, &kRyInterfaceBackdropType,
             TypedGetter<RyInterfaceBackdrop, RyExecInterface::GetBackdrop>,
             RecordSetter<RyInterfaceBackdrop, RyExecInterface::SetBackdrop>), // backdrop
    Row(183, kRyPropertyTypeCustom),                                           // recordformat
    Row(278, kRyPropertyTypeCustom),                                           // brushcolor
    Row(289, kRyPropertyTypeCustom),                                           // pencolor
    TypedRow(163, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetAccentColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetAccentColor>), // accentcolor
    TypedRow(241, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetHiliteColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetHiliteColor>), // hilitecolor
    TypedRow(174, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkColor>,
             RecordSetter<RyInterfaceNamedColor, RyExecInterface::SetLinkColor>), // linkcolor
    TypedRow(175, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkHiliteColor>,
             RecordSetter<RyInterfaceNamedColor,
                          RyExecInterface::SetLinkHiliteColor>), // linkhilitecolor
    TypedRow(176, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetLinkVisitedColor>,
             RecordSetter<RyInterfaceNamedColor,
                          RyExecInterface::SetLinkVisitedColor>), // linkvisitedcolor
    TypedRow(143, kRyPropertyTypeCustom, &kRyInterfaceStackFileVersionType,
             TypedGetter<uint32_t, RyExecInterface::GetStackFileVersion>,
             TypedSetter<uint32_t, RyExecInterface::SetStackFileVersion>), // stackfileversion
    TypedRow(171, kRyPropertyTypeCustom, &kRyInterfaceNamedColorType,
             TypedGetter<RyInterfaceNamedColor, RyExecInterface::GetSelectionHandleColor>,
             RecordSetter<RyInterfaceNamedColor,
                          RyExecInterface::SetSelectionHandleColor>), // selectionhandlecolor
    // 23 enumeration
    Row(100, kRyPropertyTypeEnum), // printpaperorientation
    Row(107, kRyPropertyTypeEnum), // printduplex
    Row(197, kRyPropertyTypeEnum), // errormode
    Row(203, kRyPropertyTypeEnum), // outputlineendings
    Row(202, kRyPropertyTypeEnum), // outputtextencoding
    Row(127, kRyPropertyTypeEnum), // lookandfeel
    Row(120, kRyPropertyTypeEnum), // dragaction
    Row(196, kRyPropertyTypeEnum), // processtype
    Row(42, kRyPropertyTypeEnum),  // playdestination
    Row(166, kRyPropertyTypeEnum), // paintcompression
    TypedRow(172, kRyPropertyTypeEnum, &kRyInterfaceSelectionModeEnum,
             TypedGetter<uint32_t, RyExecInterface::GetSelectionMode>,
             TypedSetter<uint32_t, RyExecInterface::SetSelectionMode>),
    Row(748, kRyPropertyTypeEnum), // systemappearance, read-only
    // 22 set of named flags
    Row(117, kRyPropertyTypeSet), // allowabledragactions
    TypedRow(621, kRyPropertyTypeSet, &kRySecurityCategoriesSet,
             TypedGetter<uint32_t, RyExecEngine::GetSecurityPermissions>,
             TypedSetter<uint32_t, RyExecEngine::SetSecurityPermissions>), // securitypermissions
    Row(97, kRyPropertyTypeSet), // printerfeatures, read-only
    TypedRow(622, kRyPropertyTypeSet, &kRySecurityCategoriesSet,
             TypedGetter<uint32_t, RyExecEngine::GetSecurityCategories>,
             nullptr), // securitycategories, read-only
    // 14 rectangle
    Row(173, kRyPropertyTypeRectangle), // windowboundingrect
    Row(102, kRyPropertyTypeRectangle), // printpaperrect, read-only
    Row(98, kRyPropertyTypeRectangle),  // printrect, read-only
    // 16 point
    Row(128, kRyPropertyTypePoint), // screenmouseloc
    // 17 point of two 16-bit numbers
    Row(99, kRyPropertyTypeInt16Point), // printpapersize
    Row(89, kRyPropertyTypeInt16Point), // printgutters
    // 18 rectangle of four 16-bit numbers
    Row(90, kRyPropertyTypeInt16Rectangle), // printmargins
    // 12 data
    Row(95, kRyPropertyTypeData), // printersettings
    // 36 name
    Row(162, kRyPropertyTypeName, TypedGetter<RyNameRef, RyExecInterface::GetDefaultMenubar>,
        TypedSetter<RyNameRef, RyExecInterface::SetDefaultMenubar>), // defaultmenubar
    // 27 optional 16-bit signed integer
    Row(109, kRyPropertyTypeOptionalInt16), // printpagenumber, read-only
    // 28 optional 16-bit unsigned integer
    Row(279, kRyPropertyTypeOptionalUInt16), // brushpattern
    Row(290, kRyPropertyTypeOptionalUInt16), // penpat
    // 29 optional 32-bit unsigned integer
    Row(21, kRyPropertyTypeOptionalUInt32), // cursor
    // 33 optional point
    Row(122, kRyPropertyTypeOptionalPoint), // dragimageoffset
    // 37 proper list of strings, read as lines
    Row(735, kRyPropertyTypeProperLinesOfStrings, LoadedExtensionsGetter), // loadedextensions
    // 38 list of strings, read as lines
    kColorDialogColorsRow,                   // colordialogcolors
    Row(216, kRyPropertyTypeLinesOfStrings), // fontfilesinuse, read-only
    // 41 list of doubles, one per line
    Row(643, kRyPropertyTypeLinesOfDoubles,
        DoubleListGetter<RyExecInterface::GetScreenPixelScales>), // screenpixelscales
    // 44 list of unsigned integers, comma separated
    Row(533, kRyPropertyTypeItemsOfUInts), // dashes
};

const size_t kRyGlobalPropertyCount = sizeof(kRyGlobalProperties) / sizeof(kRyGlobalProperties[0]);

const RyPropertyInfo *RyPropertyFindInfo(uint32_t property_id, bool effective, bool keyed)
{
    for (const RyPropertyInfo &row : kRyGlobalProperties)
        if (row.property_id == property_id && row.array == keyed &&
            (!row.has_effective || row.effective == effective))
            return &row;
    return nullptr;
}

// Parsing the property forms and reading and writing engine-wide properties through the
// global property table.
#include "statements/chunks/property.h"

#include <algorithm>
#include <cstdio>

#include "exec/date/date.h"
#include "exec/files/files.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/property_names.h"
#include "statements/chunks/global_properties.h"
#include "statements/language/statement_words.h"

namespace
{

enum : uint16_t
{
    kParseErrorAdjective = 122,
    kParseErrorToolParenthesis = 125,
    kParseErrorFunctionWithoutAdjective = 144,
    kParseErrorWrongWordAfter = 145,
    kParseErrorNothingAfter = 146,
    kParseErrorTarget = 290,
    kParseErrorObjectKey = 291,
    kParseErrorNameOrId = 292,
    kParseErrorNumberOfNothing = 293,
    kParseErrorNothingAfterOf = 294,
    kParseErrorNothingAfterThe = 295,
    kParseErrorNotAProperty = 296,
    kParseErrorNoTarget = 297,
    kParseErrorNumberOfWord = 298,
    kParseErrorKey = 442,
    kParseErrorKeyClose = 443,
    kExecErrorKey = 422,
    kExecErrorNotSet = 448,
    kExecErrorNotSetOnTarget = 449,
    kExecErrorNotRead = 456,
};

// Property ids the parse reads.
enum : uint32_t
{
    kShort = 1,
    kAbbreviated = 2,
    kLong = 3,
    kInternet = 4,
    kEffective = 5,
    kEnglish = 6,
    kSystem = 7,
    kWorking = 8,
    kFolder = 43,
    kTool = 147,
    kName = 217,
    kId = 221,
    kNumber = 226,
    kMarked = 403,
    kEngineFolder = 625,
    kHomeFolder = 629,
    kObjectIds = 650,
    kUrl = 662,
};

// Function ids the adjective forms read.
enum : uint16_t
{
    kFunctionDate = 50,
    kFunctionDateFormat = 51,
    kFunctionFolders = 54,
    kFunctionFiles = 70,
    kFunctionMilliseconds = 129,
    kFunctionMonthNames = 131,
    kFunctionOwner = 159,
    kFunctionScreenRect = 187,
    kFunctionScreenRects = 188,
    kFunctionSeconds = 192,
    kFunctionTicks = 237,
    kFunctionTime = 238,
    kFunctionWeekdayNames = 256,
};

enum : uint16_t
{
    kChunkUrl = 30,
    kChunkBackground = 45,
    kChunkCard = 46,
    kPluralMarked = 47,
    kPluralFirstControl = 49,
    kPluralFirstText = 61,
    kOfId = 8,
};

constexpr uint16_t kGlobalOnly[] = {
    9,   // casesensitive
    10,  // formsensitive
    11,  // centurycutoff
    12,  // convertoctals
    13,  // itemdel
    14,  // columndel
    15,  // linedel
    16,  // rowdel
    18,  // wholematches
    19,  // usesystemdate
    20,  // useunicode
    21,  // cursor
    22,  // defaultcursor
    23,  // dragspeed
    24,  // movespeed
    26,  // defaultstack
    28,  // lockcolormap
    29,  // lockcursor
    30,  // lockerrordialogs
    31,  // lockmenus
    32,  // lockmessages
    33,  // lockmoves
    34,  // lockrecent
    37,  // beeploudness
    38,  // beeppitch
    39,  // beepduration
    40,  // beepsound
    43,  // defaultfolder
    44,  // twelvehourtime
    45,  // privatecolors
    46,  // idlerate
    47,  // idleticks
    49,  // blinkrate
    50,  // recursionlimit
    51,  // repeatrate
    52,  // repeatdelay
    53,  // typingrate
    54,  // syncrate
    55,  // effectrate
    56,  // dontusens
    58,  // dontuseqteffects
    59,  // doubleclickinterval
    60,  // doubleclickdelta
    61,  // longwindowtitles
    62,  // blindtyping
    63,  // powerkeys
    64,  // navigationarrows
    65,  // textarrows
    66,  // extendkey
    67,  // colormap
    68,  // screennopixmaps
    69,  // pointerfocus
    70,  // lowresolutiontimers
    71,  // raisemenus
    72,  // activatepalettes
    73,  // hidepalettes
    74,  // raisepalettes
    75,  // proportionalthumbs
    76,  // screensharedmemory
    77,  // screenvcsharedmemory
    78,  // vcplayer
    79,  // traceabort
    80,  // tracedelay
    81,  // tracereturn
    82,  // tracestack
    83,  // traceuntil
    84,  // shellcommand
    85,  // availableprinters
    86,  // printcommand
    87,  // printfonttable
    88,  // printcardborders
    89,  // printgutters
    90,  // printmargins
    91,  // printrotated
    92,  // printrowsfirst
    93,  // printscale
    94,  // printername
    95,  // printersettings
    96,  // printeroutput
    97,  // printerfeatures
    98,  // printrect
    99,  // printpapersize
    100, // printpaperorientation
    101, // printpaperscale
    102, // printpaperrect
    103, // printtitle
    104, // printcolors
    105, // printcopies
    106, // printcollate
    107, // printduplex
    108, // printranges
    109, // printpagenumber
    110, // printtextalign
    111, // printtextfont
    112, // printtextheight
    113, // printtextsize
    114, // printtextstyle
    115, // dialogdata
    116, // acceptdrop
    117, // allowabledragactions
    119, // dragdelta
    120, // dragaction
    121, // dragimage
    122, // dragimageoffset
    124, // hcimportstat
    125, // scripttextfont
    126, // scripttextsize
    127, // lookandfeel
    128, // screenmouseloc
    129, // screengamma
    130, // umask
    131, // buffermode
    132, // bufferhiddenimages
    133, // backdrop
    134, // multieffect
    135, // allowinterrupts
    136, // explicitvariables
    137, // preservevariables
    138, // systemfileselector
    139, // systemcolorselector
    140, // systemprintselector
    141, // filetype
    142, // stackfiletype
    143, // stackfileversion
    145, // securemode
    146, // serialcontrolstring
    149, // editscripts
    150, // colorworld
    153, // allowkeyinfield
    154, // remapcolor
    155, // hideconsolewindows
    156, // ftpproxy
    157, // httpheaders
    158, // httpproxy
    160, // sockettimeoutinterval
    161, // randomseed
    162, // defaultmenubar
    164, // jpegquality
    167, // emacskeybindings
    168, // soundchannel
    169, // relayergroupedcontrols
    171, // selectionhandlecolor
    172, // selectionmode
    173, // windowboundingrect
    178, // recording
    179, // recordrate
    180, // recordchannels
    181, // recordsamplesize
    182, // recordcompression
    183, // recordformat
    184, // recordinput
    185, // breakpoints
    186, // debugcontext
    187, // executioncontexts
    188, // messagemessages
    189, // watchedvariables
    190, // logmessage
    191, // allowinlineinput
    192, // sslcertificates
    193, // hidebackdrop
    194, // qtidlerate
    195, // raisewindows
    196, // processtype
    197, // errormode
    198, // iconmenu
    199, // statusicon
    200, // statusiconmenu
    201, // statusicontooltip
    202, // outputtextencoding
    203, // outputlineendings
    204, // sessionsavepath
    205, // sessionlifetime
    206, // sessioncookiename
    207, // sessionid
    208, // scriptexecutionerrors
    209, // scriptparsingerrors
    210, // defaultnetworkinterface
    211, // imagecachelimit
    212, // imagecacheusage
    213, // address
    214, // libraries
    215, // networkinterfaces
    216, // fontfilesinuse
    277, // brush
    281, // centered
    282, // eraser
    284, // grid
    285, // gridsize
    287, // multiple
    288, // multispace
    294, // slices
    295, // spray
    312, // userlevel
    318, // usermodify
    368, // tooltipdelay
    588, // allowfieldredraw
    618, // vurruntimebehaviour
    619, // urlresponse
    621, // securitypermissions
    622, // securitycategories
    623, // stacklimit
    625, // engine
    626, // temporary
    627, // documents
    628, // desktop
    629, // home
    633, // allowdatagrambroadcasts
    638, // colordialogcolors
    639, // pixelscale
    640, // systempixelscale
    641, // usepixelscaling
    642, // screenpixelscale
    643, // screenpixelscales
    735, // loadedextensions
    748, // systemappearance
};

constexpr uint16_t kOptionalKey[] = {
    118, // dragdata
    123, // clipboarddata
    736, // rawclipboarddata
    737, // rawdragdata
    738, // fullclipboarddata
    739, // fulldragdata
    746, // vurlibrarymapping
};

constexpr uint16_t kGlobalOrObject[] = {
    17,  // numberformat
    25,  // editbackground
    27,  // stackfiles
    35,  // lockscreen
    41,  // playloudness
    42,  // playdestination
    57,  // dontuseqt
    147, // tool
    148, // editmenus
    151, // penwidth
    152, // penheight
    159, // showinvisibles
    163, // accentcolor
    166, // paintcompression
    170, // selectgroupedcontrols
    174, // linkcolor
    175, // linkhilitecolor
    176, // linkvisitedcolor
    177, // showgroups
    241, // hilitecolor
    278, // brushcolor
    279, // brushpattern
    280, // fillback
    283, // filled
    286, // linesize
    289, // pencolor
    290, // penpat
    291, // penback
    293, // polysides
    296, // roundends
    297, // textalign
    298, // textfont
    299, // textheight
    300, // textsize
    330, // recentcards
    331, // backlist
    369, // menubar
    474, // icon
    525, // startangle
    526, // arcangle
    527, // roundheight
    533, // dashes
    661, // textstyle
};
template <size_t N> bool Holds(const uint16_t (&ids)[N], uint32_t id)
{
    return id <= UINT16_MAX && std::binary_search(ids, ids + N, uint16_t(id));
}

// The factor-table row of the current token when it is a word, or null.
const RyKeywordRow *FactorRow(RyTokenScanner &scanner)
{
    const RyKeywordRow *row = nullptr;
    if (scanner.GetLastClass() != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal)
        return nullptr;
    return row;
}

bool IsRow(const RyKeywordRow *row, RyKeywordType type, uint32_t id)
{
    return row != nullptr && row->type == type && row->id == id;
}

bool IsOfOrOn(const RyKeywordRow *row)
{
    return row != nullptr && row->type == kRyKeywordTypeOf;
}

bool IsDateOrTimeFunction(uint16_t id)
{
    switch (id)
    {
    case kFunctionDate:
    case kFunctionDateFormat:
    case kFunctionFolders:
    case kFunctionFiles:
    case kFunctionMilliseconds:
    case kFunctionMonthNames:
    case kFunctionSeconds:
    case kFunctionTicks:
    case kFunctionTime:
    case kFunctionWeekdayNames:
        return true;
    default:
        return false;
    }
}

// A text the foundation could not copy: the failure ends the read or write.
bool OutOfMemory(RyExecContext &context)
{
    RyErrorReset();
    context.Throw(kExecErrorKey);
    return false;
}

} // namespace

RyParseStatus RyProperty::ParseKey(RyTokenScanner &scanner, uint16_t bad_code, uint16_t close_code)
{
    RyTokenClass token_class;
    RyParseStatus status = scanner.Next(token_class);
    if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
    if (token_class != kRyCharClassOpenBracket)
    {
        (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    RyExpression *key = nullptr;
    status = scanner.ParseExpression(false, true, key);
    m_key.reset(key);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, bad_code);
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        token_class != kRyCharClassCloseBracket)
        return RyStatementFail(scanner, close_code);
    return kRyParseStatusNormal;
}

RyParseStatus RyProperty::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorNothingAfterThe);
    const RyKeywordRow *row = FactorRow(scanner);
    if (IsRow(row, kRyKeywordTypeProperty, kEffective))
    {
        m_effective = true;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorNothingAfterThe);
        row = FactorRow(scanner);
    }
    if (row != nullptr)
    {
        if (row->type == kRyKeywordTypeProperty)
            m_which = row->id;
        else if (IsRow(row, kRyKeywordTypePluralChunk, kPluralMarked))
            m_which = kMarked;
        else if (the_form && IsRow(row, kRyKeywordTypeChunk, kChunkUrl))
            m_which = kUrl;
        else
            return RyStatementFail(scanner, kParseErrorNotAProperty);
    }
    else
    {
        if (token_class != kRyCharClassIdentifier)
            return RyStatementFail(scanner, kParseErrorNotAProperty);
        RyNameRef word = scanner.GetTokenName();
        RyVariableRef *variable = nullptr;
        if (scanner.FindVariable(word, variable))
        {
            m_variable.reset(variable);
            m_which = kNamedByVariable;
            if (m_variable->ParseArrayIndexes(scanner) != kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        else
        {
            m_which = kCustom;
            m_custom_name.reset(RyValueRetain(word));
            if (ParseKey(scanner, kParseErrorObjectKey, kParseErrorObjectKey) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        // Without "the" and "of" the words are no property: the expression parser reads them
        // another way.
        if (!the_form || scanner.Next(token_class) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!IsOfOrOn(FactorRow(scanner))) return kRyParseStatusError;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorNothingAfterOf);
        (void)scanner.Backup();
        m_target.reset(new (std::nothrow) RyChunk(false));
        if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorTarget);
        return kRyParseStatusNormal;
    }
    if (m_which >= kEngineFolder && m_which <= kHomeFolder) return ParseFolder(scanner);
    switch (m_which)
    {
    case kShort:
    case kAbbreviated:
    case kLong:
    case kInternet:
    case kEnglish:
    case kSystem:
    case kWorking:
    {
        RyParseStatus status = ParseAdjective(scanner);
        if (status != kRyParseStatusNormal || m_function != 0) return status;
        break;
    }
    default:
        break;
    }
    return ParseByKind(scanner, the_form);
}

RyParseStatus RyProperty::ParseFolder(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorNothingAfter);
    if (!IsRow(FactorRow(scanner), kRyKeywordTypeProperty, kFolder))
        return RyStatementFail(scanner, kParseErrorWrongWordAfter);
    return kRyParseStatusNormal;
}

RyParseStatus RyProperty::ParseAdjective(RyTokenScanner &scanner)
{
    uint32_t adjective = m_which;
    RyTokenClass token_class;
    auto next_row = [&]() -> const RyKeywordRow *
    {
        if (scanner.Next(token_class) != kRyParseStatusNormal) return nullptr;
        const RyKeywordRow *row = FactorRow(scanner);
        if (row == nullptr) (void)scanner.Backup();
        return row;
    };
    // A second adjective word may follow the first: "long system", "english", "internet".
    auto follows = [&](uint32_t id)
    {
        RyTokenScanner::Mark mark = scanner.GetMark();
        if (scanner.Next(token_class) == kRyParseStatusNormal &&
            IsRow(FactorRow(scanner), kRyKeywordTypeProperty, id))
            return true;
        scanner.ReturnTo(mark);
        return false;
    };
    if (adjective == kSystem)
        m_which = 2000 + kSystem;
    else if (follows(kSystem))
        m_which = 2000 + adjective;
    else if (adjective == kEnglish || adjective == kWorking)
        m_which = 1000 + adjective;
    else if (follows(kEnglish) || follows(kWorking))
        m_which = 1000 + adjective;
    else if (follows(kInternet))
        m_which = kInternet;

    RyTokenScanner::Mark before = scanner.GetMark();
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorNothingAfter);
    scanner.ReturnTo(before);
    const RyKeywordRow *row = next_row();
    if (row == nullptr) return RyStatementFail(scanner, kParseErrorWrongWordAfter);
    if (row->type == kRyKeywordTypeFunction)
    {
        if (IsDateOrTimeFunction(row->id))
        {
            if (m_which == kInternet && row->id != kFunctionDate)
                return RyStatementFail(scanner, kParseErrorAdjective);
            m_function = row->id;
            return kRyParseStatusNormal;
        }
        if (row->id == kFunctionOwner && adjective >= kShort && adjective <= kLong)
        {
            m_which = 357 + adjective;
            return kRyParseStatusNormal;
        }
        if (row->id == kFunctionScreenRect || row->id == kFunctionScreenRects)
        {
            if (adjective != kWorking) return RyStatementFail(scanner, kParseErrorAdjective);
            m_function = kFunctionScreenRect;
            if (row->id == kFunctionScreenRects) m_which = 1003;
            return kRyParseStatusNormal;
        }
        return RyStatementFail(scanner, kParseErrorFunctionWithoutAdjective);
    }
    if (row->type == kRyKeywordTypeProperty && (row->id == kName || row->id == kId) &&
        adjective >= kShort && adjective <= kLong)
    {
        m_which = row->id + adjective;
        return kRyParseStatusNormal;
    }
    if (row->type == kRyKeywordTypeProperty) return RyStatementFail(scanner, kParseErrorNameOrId);
    return RyStatementFail(scanner, kParseErrorWrongWordAfter);
}

RyParseStatus RyProperty::ParseByKind(RyTokenScanner &scanner, bool the_form)
{
    if (Holds(kGlobalOnly, m_which)) return kRyParseStatusNormal;
    if (Holds(kOptionalKey, m_which)) return ParseKey(scanner, kParseErrorKey, kParseErrorKeyClose);
    RyTokenClass token_class;
    if (m_which == kTool)
    {
        RyTokenScanner::Mark mark = scanner.GetMark();
        if (scanner.Next(token_class) == kRyParseStatusNormal &&
            token_class == kRyCharClassOpenParenthesis)
        {
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                token_class != kRyCharClassCloseParenthesis)
                return RyStatementFail(scanner, kParseErrorToolParenthesis);
        }
        else
            scanner.ReturnTo(mark);
    }
    if (m_which == kTool || Holds(kGlobalOrObject, m_which))
    {
        RyTokenScanner::Mark mark = scanner.GetMark();
        RyParseStatus status = scanner.Next(token_class);
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        bool of = IsRow(FactorRow(scanner), kRyKeywordTypeOf, kOfId);
        scanner.ReturnTo(mark);
        if (!of && m_which <= kObjectIds) return kRyParseStatusNormal;
    }
    return ParseObjectPart(scanner, the_form);
}

RyParseStatus RyProperty::ParseObjectPart(RyTokenScanner &scanner, bool the_form)
{
    if (ParseKey(scanner, kParseErrorObjectKey, kParseErrorObjectKey) != kRyParseStatusNormal)
        return kRyParseStatusError;
    RyTokenClass token_class;
    RyTokenScanner::Mark mark = scanner.GetMark();
    RyParseStatus status = scanner.Next(token_class);
    bool parenthesis = status == kRyParseStatusNormal && token_class == kRyCharClassOpenParenthesis;
    bool of = status == kRyParseStatusNormal && IsOfOrOn(FactorRow(scanner));
    if (!parenthesis && !of)
    {
        scanner.ReturnTo(mark);
        if (!the_form)
        {
            // The property word is a variable's name here.
            RyVariableRef *variable = nullptr;
            if (!scanner.FindOrCreateLiteralVariable(scanner.GetTokenName(), variable))
                return RyStatementFail(scanner, kParseErrorNoTarget);
            m_variable.reset(variable);
            return kRyParseStatusNormal;
        }
    }
    mark = scanner.GetMark();
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorNothingAfterOf);
    scanner.ReturnTo(mark);
    if (m_which == kNumber)
    {
        bool done = false;
        status = ParseNumberOf(scanner, done);
        if (status != kRyParseStatusNormal || done) return status;
    }
    m_target.reset(new (std::nothrow) RyChunk(false));
    if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kParseErrorTarget);
    if (parenthesis && (scanner.Next(token_class) != kRyParseStatusNormal ||
                        token_class != kRyCharClassCloseParenthesis))
        return RyStatementFail(scanner, kParseErrorTarget);
    return kRyParseStatusNormal;
}

RyParseStatus RyProperty::ParseNumberOf(RyTokenScanner &scanner, bool &r_done)
{
    RyTokenClass token_class;
    RyTokenScanner::Mark start = scanner.GetMark();
    (void)scanner.Next(token_class);
    const RyKeywordRow *row = FactorRow(scanner);
    uint16_t qualifier = 0;
    if (IsRow(row, kRyKeywordTypeChunk, kChunkCard) ||
        IsRow(row, kRyKeywordTypeChunk, kChunkBackground))
    {
        qualifier = row->id;
        (void)scanner.Next(token_class);
        row = FactorRow(scanner);
        if (row == nullptr || row->type != kRyKeywordTypePluralChunk ||
            row->id < kPluralFirstControl)
        {
            // Not a count of one kind of control: an ordinary target follows.
            scanner.ReturnTo(start);
            return kRyParseStatusNormal;
        }
    }
    if (row == nullptr || row->type != kRyKeywordTypePluralChunk)
    {
        scanner.ReturnTo(start);
        return kRyParseStatusNormal;
    }
    m_plural = row->id;
    m_qualifier = qualifier;
    r_done = true;
    RyTokenScanner::Mark after = scanner.GetMark();
    if (m_plural == kPluralMarked &&
        (scanner.Next(token_class) != kRyParseStatusNormal ||
         !IsRow(FactorRow(scanner), kRyKeywordTypePluralChunk, kChunkCard)))
        scanner.ReturnTo(after);
    after = scanner.GetMark();
    RyParseStatus status = scanner.Next(token_class);
    row = status == kRyParseStatusNormal ? FactorRow(scanner) : nullptr;
    if (row != nullptr && (row->type == kRyKeywordTypeOf || row->type == kRyKeywordTypeIn))
    {
        RyTokenScanner::Mark before_the = scanner.GetMark();
        bool the = scanner.Next(token_class) == kRyParseStatusNormal &&
                   FactorRow(scanner) != nullptr && FactorRow(scanner)->type == kRyKeywordTypeThe;
        if (!the) scanner.ReturnTo(before_the);
        // The chunk steps back over a "the" it is told of, so it hears only of one it follows.
        m_target.reset(new (std::nothrow) RyChunk(false));
        if (m_target == nullptr || m_target->Parse(scanner, the) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kParseErrorTarget);
        return kRyParseStatusNormal;
    }
    if (m_plural >= kPluralFirstText)
        return RyStatementFail(scanner, status == kRyParseStatusNormal
                                            ? kParseErrorNumberOfWord
                                            : kParseErrorNumberOfNothing);
    // Objects of this card: a chunk without levels.
    if (status == kRyParseStatusNormal) scanner.ReturnTo(after);
    m_target.reset(new (std::nothrow) RyChunk(false));
    if (m_target == nullptr) return RyStatementFail(scanner, kParseErrorTarget);
    return kRyParseStatusNormal;
}

bool RyProperty::FindGlobalRow(RyExecContext &context, const RyPropertyInfo *&r_row,
                               RyOwned<RyName> &r_key)
{
    if (m_key != nullptr && !context.EvalExprAsName(m_key.get(), kExecErrorKey, r_key.out()))
        return false;
    bool keyed = r_key != nullptr && !RyNameIsEmpty(r_key);
    r_row = RyPropertyFindInfo(m_which, m_effective, keyed);
    return true;
}

RyPropertySite *RyProperty::GetSite()
{
    if (m_site == nullptr && m_target != nullptr && m_plural == 0 && m_function == 0 &&
        m_variable == nullptr && m_key == nullptr && m_custom_name == nullptr &&
        m_which != kCustom && m_which != kNamedByVariable)
        m_site.reset(new (std::nothrow) RyPropertySite(m_which, m_effective));
    return m_site.get();
}

void RyProperty::Eval(RyExecContext &context, RyExecValue &r_value)
{
    context.SetPosition(GetLine(), GetColumn());
    if (m_variable != nullptr && m_which != kNamedByVariable)
    {
        m_variable->Eval(context, r_value);
        return;
    }
    if (m_function != 0)
    {
        EvalAdjectiveForm(context, r_value);
        return;
    }
    if (m_target == nullptr && m_plural == 0)
    {
        const RyPropertyInfo *row = nullptr;
        RyOwned<RyName> key;
        if (!FindGlobalRow(context, row, key)) return;
        if (row == nullptr || row->getter == nullptr)
        {
            context.Throw(kExecErrorNotRead);
            return;
        }
        RyPropertyTarget target = {nullptr, 0, key != nullptr ? key.get() : kRyEmptyName};
        context.FetchProperty(*row, target, r_value);
        return;
    }
    if (m_plural != 0)
    {
        uint32_t count = 0;
        m_target->CountChunks(context, m_plural, m_qualifier, count);
        if (context.HasError()) return;
        r_value = RyExecValueEmpty();
        r_value.uint_value = count;
        r_value.type = kRyExecValueTypeUInt;
        return;
    }
    if (RyPropertySite *site = GetSite(); site != nullptr)
    {
        if (!m_target->SetOrGetProperty(context, *site, m_which, true, r_value))
            NotAccessed(context, kExecErrorNotRead);
        return;
    }
    uint32_t which;
    RyOwned<RyName> name, key;
    if (!GetPropertyName(context, which, name, key)) return;
    RyNameRef key_name = key != nullptr ? key.get() : kRyEmptyName;
    bool read = which == kCustom
                    ? m_target->GetCustomProperty(context, name, key_name, r_value)
                    : m_target->GetProperty(context, which, key_name, m_effective, r_value);
    if (!read) NotAccessed(context, kExecErrorNotRead);
}

void RyProperty::EvalAdjectiveForm(RyExecContext &context, RyExecValue &r_value)
{
    int32_t form = int32_t(m_which);
    bool long_form = m_which % 1000 == kLong;
    RyOwned<RyString> text;
    using Clock = void (*)(RyExecContext &, double &);
    Clock clock = nullptr;
    switch (m_function)
    {
    case kFunctionDate:
        RyExecDate::GetDateText(context, form, text.out());
        break;
    case kFunctionDateFormat:
        RyExecDate::GetDateFormat(context, form, text.out());
        break;
    case kFunctionFolders:
        (long_form ? RyExecFiles::GetLongFolders : RyExecFiles::GetFolders)(context, text.out());
        break;
    case kFunctionFiles:
        (long_form ? RyExecFiles::GetLongFiles : RyExecFiles::GetFiles)(context, text.out());
        break;
    case kFunctionMonthNames:
        RyExecDate::GetMonthNames(context, form, text.out());
        break;
    case kFunctionTime:
        RyExecDate::GetTimeText(context, form, text.out());
        break;
    case kFunctionWeekdayNames:
        RyExecDate::GetWeekdayNames(context, form, text.out());
        break;
    case kFunctionMilliseconds:
        clock = long_form ? RyExecDate::GetLongMilliseconds : RyExecDate::GetMilliseconds;
        break;
    case kFunctionSeconds:
        clock = long_form ? RyExecDate::GetLongSeconds : RyExecDate::GetSeconds;
        break;
    case kFunctionTicks:
        clock = long_form ? RyExecDate::GetLongTicks : RyExecDate::GetTicks;
        break;
    default:
        // The screen rectangles come with the screen's interface routines.
        fputs("RyProperty: ERROR bad function in eval\n", stderr);
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (context.HasError()) return;
    if (clock != nullptr)
    {
        double number = 0;
        clock(context, number);
        if (context.HasError()) return;
        r_value = RyExecValueEmpty();
        r_value.number = number;
        r_value.type = kRyExecValueTypeDouble;
        return;
    }
    if (text == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueSetWithValueRef(r_value, RyValueOf(text.take()));
}

void RyProperty::NotAccessed(RyExecContext &context, uint16_t code)
{
    RyExecErrors->Add(code, GetLine(), GetColumn());
    context.SetStatus(kRyExecStatusError);
}

bool RyProperty::GetPropertyName(RyExecContext &context, uint32_t &r_which, RyOwned<RyName> &r_name,
                                 RyOwned<RyName> &r_key)
{
    if (m_which != kNamedByVariable)
    {
        if (m_key != nullptr && !context.EvalExprAsName(m_key.get(), kExecErrorKey, r_key.out()))
            return false;
        r_which = m_which;
        if (m_custom_name != nullptr) r_name.reset(RyValueRetain(m_custom_name.get()));
        return true;
    }
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_variable.get(), kExecErrorKey, text.out())) return false;
    // "name[key]" names the property and its key; the key may stand in double quotes.
    uint32_t length = RyStringGetLength(text);
    uint32_t open = 0;
    while (open < length && RyStringGetCharAtIndex(text, open) != u'[')
        open++;
    uint32_t name_end = length;
    if (open < length && length > open + 1 && RyStringGetCharAtIndex(text, length - 1) == u']')
    {
        uint32_t first = open + 1, last = length - 1;
        if (last - first >= 2 && RyStringGetCharAtIndex(text, first) == u'"' &&
            RyStringGetCharAtIndex(text, last - 1) == u'"')
        {
            first++;
            last--;
        }
        RyOwned<RyString> key_text;
        if (!RyStringCopySubstring(text, RyRange{first, last - first}, key_text.out()) ||
            !RyNameCreate(key_text, r_key.out()))
            return OutOfMemory(context);
        name_end = open;
    }
    RyOwned<RyString> name_text;
    if (!RyStringCopySubstring(text, RyRange{0, name_end}, name_text.out()) ||
        !RyNameCreate(name_text, r_name.out()))
        return OutOfMemory(context);
    r_which = RyPropertyIdOfName(name_text);
    if (r_which != kCustom) r_name.reset();
    return true;
}

void RyProperty::SetConstant(RyExecContext &context, const RyExecValue &value)
{
    if (RyPropertySite *site = GetSite(); site != nullptr)
    {
        context.SetPosition(GetLine(), GetColumn());
        // Storing through the site only reads the value.
        RyExecValue borrowed = value;
        bool stored = m_target->SetOrGetProperty(context, *site, m_which, false, borrowed);
        if (!stored && context.HasError()) NotAccessed(context, kExecErrorNotSetOnTarget);
        return;
    }
    RyExecValue owned = value;
    if (RyExecValueIsValueRef(owned.type) && owned.value != nullptr) RyValueRetain(owned.value);
    Set(context, owned);
}

void RyProperty::Set(RyExecContext &context, RyExecValue &x_value)
{
    context.SetPosition(GetLine(), GetColumn());
    if (m_variable != nullptr && m_which != kNamedByVariable)
    {
        m_variable->SetExecValue(context, x_value, kRyStoreReplace);
        return;
    }
    if (RyPropertySite *site = GetSite(); site != nullptr)
    {
        bool stored = m_target->SetOrGetProperty(context, *site, m_which, false, x_value);
        RyExecValueRelease(x_value);
        if (!stored && context.HasError()) NotAccessed(context, kExecErrorNotSetOnTarget);
        return;
    }
    if (m_target != nullptr)
    {
        uint32_t which;
        RyOwned<RyName> name, key;
        bool stored = false;
        if (GetPropertyName(context, which, name, key))
        {
            RyNameRef key_name = key != nullptr ? key.get() : kRyEmptyName;
            stored = which == kCustom
                         ? m_target->SetCustomProperty(context, name, key_name, x_value)
                         : m_target->SetProperty(context, which, key_name, m_effective, x_value);
        }
        RyExecValueRelease(x_value);
        if (!stored && context.HasError()) NotAccessed(context, kExecErrorNotSetOnTarget);
        return;
    }
    const RyPropertyInfo *row = nullptr;
    RyOwned<RyName> key;
    if (!FindGlobalRow(context, row, key))
    {
        RyExecValueRelease(x_value);
        return;
    }
    if (row == nullptr || row->setter == nullptr)
    {
        RyExecValueRelease(x_value);
        context.Throw(kExecErrorNotSet);
        return;
    }
    RyPropertyTarget target = {nullptr, 0, key != nullptr ? key.get() : kRyEmptyName};
    context.StoreProperty(*row, target, x_value);
    RyExecValueRelease(x_value);
}

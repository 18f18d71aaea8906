// Parsing the property forms and reading and writing engine-wide properties through the
// global property table.
#include "statements/chunks/property.h"

#include <cstdio>

#include "exec/date/date.h"
#include "exec/files/files.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/property_names.h"
#include "statements/chunks/global_properties.h"
#include "statements/language/statement_words.h"

namespace
{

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

// The plural ids are ordered, and ParseNumberOf relies on it: from 49 up a plural may follow a
// card or background qualifier, and from 61 up it cannot stand without "of" or "in". A new id has
// to keep these ranges.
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

// The factor-table row of the current token when it is a word, or null.
const RyKeywordRow *FactorRow(RyTokenScanner &scanner)
{
    // Null covers both a token that is no word and a word missing from the table. Parse tells the
    // two apart by the token class, since only an unknown word can be a variable or a custom
    // property.
    const RyKeywordRow *row = nullptr;
    if (scanner.GetLastClass() != kRyCharClassIdentifier ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal)
        return nullptr;
    return row;
}

// The type has to match along with the id, because ids repeat across types: 46 is looked for both
// as a chunk and as a plural chunk.
bool IsRow(const RyKeywordRow *row, RyKeywordType type, uint32_t id)
{
    return row != nullptr && row->type == type && row->id == id;
}

// Compares the type alone, so every word filed under it passes. ParseByKind is stricter and asks
// for kOfId too.
bool IsOfOrOn(const RyKeywordRow *row)
{
    return row != nullptr && row->type == kRyKeywordTypeOf;
}

// The functions ParseAdjective accepts without a rule of their own, apart from the internet form's
// limit to the date. Each id here needs a case in EvalAdjectiveForm, or the property parses and
// then ends in that switch's default branch.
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
    // The foundation's pending error is cleared and replaced by a script error. The result is
    // false so that a caller can return it directly.
    RyErrorReset();
    context.Throw(kRyExecErrorKey);
    return false;
}

} // namespace

// Reads an optional key in square brackets into m_key. Success does not mean there is a key: when
// no token follows, or one other than an opening bracket, m_key stays null and the status is
// normal. bad_code reports a bad expression, close_code a missing closing bracket.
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
    // Owned before the status is checked, so an expression handed back along with a failure is
    // still released.
    m_key.reset(key);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, bad_code);
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        token_class != kRyCharClassCloseBracket)
        return RyStatementFail(scanner, close_code);
    return kRyParseStatusNormal;
}

// Settles what the words after "the" mean and records it in m_which, m_function, m_variable,
// m_custom_name and m_target, the fields Eval and Set later branch on. A table word goes on to the
// folder, adjective or kind parsers; an unknown word becomes a variable holding a property name,
// or a custom property, and needs a target.
RyParseStatus RyProperty::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorNothingAfterThe);
    const RyKeywordRow *row = FactorRow(scanner);
    // "effective" is a prefix and not the property itself, so it only sets the flag, and the word
    // after it is looked up afresh.
    if (IsRow(row, kRyKeywordTypeProperty, kRyPropertyEffective))
    {
        m_effective = true;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorNothingAfterThe);
        row = FactorRow(scanner);
    }
    if (row != nullptr)
    {
        // Two words the table files as chunks are properties too: the marked plural in either
        // form, and the URL word only after "the".
        if (row->type == kRyKeywordTypeProperty)
            m_which = row->id;
        else if (IsRow(row, kRyKeywordTypePluralChunk, kPluralMarked))
            m_which = kRyPropertyMark;
        else if (the_form && IsRow(row, kRyKeywordTypeChunk, kChunkUrl))
            m_which = kRyPropertyUrl;
        else
            return RyStatementFail(scanner, kRyParseErrorNotAProperty);
    }
    else
    {
        if (token_class != kRyCharClassIdentifier)
            return RyStatementFail(scanner, kRyParseErrorNotAProperty);
        RyNameRef word = scanner.GetTokenName();
        RyVariableRef *variable = nullptr;
        // An existing variable wins over a custom property of the same name. With p holding
        // "width", "the p of" a target reads the width, and GetPropertyName finds that out at run
        // time. Brackets after such a word index the variable; after a custom name they hold the
        // property's key.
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
            if (ParseKey(scanner, kRyParseErrorObjectKey, kRyParseErrorObjectKey) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        // Without "the" and "of" the words are no property: the expression parser reads them
        // another way.
        if (!the_form || scanner.Next(token_class) != kRyParseStatusNormal)
            return kRyParseStatusError;
        if (!IsOfOrOn(FactorRow(scanner))) return kRyParseStatusError;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorNothingAfterOf);
        (void)scanner.Backup();
        m_target.reset(new (std::nothrow) RyChunk(false));
        if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorTarget);
        return kRyParseStatusNormal;
    }
    // Relies on the ids from kRyPropertyEngine to kRyPropertyHome being one unbroken run.
    if (m_which >= kRyPropertyEngine && m_which <= kRyPropertyHome) return ParseFolder(scanner);
    switch (m_which)
    {
    case kRyPropertyShort:
    case kRyPropertyAbbreviated:
    case kRyPropertyLong:
    case kRyPropertyInternet:
    case kRyPropertyEnglish:
    case kRyPropertySystem:
    case kRyPropertyWorking:
    {
        RyParseStatus status = ParseAdjective(scanner);
        // With m_function set the form is complete and takes no target. Otherwise the adjective
        // has been folded into m_which, as for a long name, and ParseByKind goes on with that
        // combined id.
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
        return RyStatementFail(scanner, kRyParseErrorNothingAfter);
    if (!IsRow(FactorRow(scanner), kRyKeywordTypeProperty, kRyPropertyDefaultFolder))
        return RyStatementFail(scanner, kRyParseErrorWrongWordAfter);
    // The second word is checked but not stored: m_which keeps the first one, and with no target
    // Eval and Set look it up in the global table.
    return kRyParseStatusNormal;
}

// Folds one or two adjectives and the word they qualify into m_which and m_function. English and
// working forms add 1000 to the adjective's id, system forms 2000. For "the long system date"
// m_which becomes 2000 + kRyPropertyLong and m_function kFunctionDate, and EvalAdjectiveForm takes
// the sum apart again.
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
        // A word that does not match is given back, so that the tests chained below all look at
        // the same token.
        RyTokenScanner::Mark mark = scanner.GetMark();
        if (scanner.Next(token_class) == kRyParseStatusNormal &&
            IsRow(FactorRow(scanner), kRyKeywordTypeProperty, id))
            return true;
        scanner.ReturnTo(mark);
        return false;
    };
    if (adjective == kRyPropertySystem)
        m_which = 2000 + kRyPropertySystem;
    else if (follows(kRyPropertySystem))
        m_which = 2000 + adjective;
    else if (adjective == kRyPropertyEnglish || adjective == kRyPropertyWorking)
        m_which = 1000 + adjective;
    else if (follows(kRyPropertyEnglish) || follows(kRyPropertyWorking))
        m_which = 1000 + adjective;
    else if (follows(kRyPropertyInternet))
        m_which = kRyPropertyInternet;

    // Looks ahead only to give the end of the text its own error; a word that is there but unknown
    // is reported after next_row.
    RyTokenScanner::Mark before = scanner.GetMark();
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorNothingAfter);
    scanner.ReturnTo(before);
    const RyKeywordRow *row = next_row();
    if (row == nullptr) return RyStatementFail(scanner, kRyParseErrorWrongWordAfter);
    if (row->type == kRyKeywordTypeFunction)
    {
        if (IsDateOrTimeFunction(row->id))
        {
            // The plain internet form exists for the date alone; the other functions are refused
            // here rather than at run time.
            if (m_which == kRyPropertyInternet && row->id != kFunctionDate)
                return RyStatementFail(scanner, kRyParseErrorBadParameter);
            m_function = row->id;
            return kRyParseStatusNormal;
        }
        if (row->id == kFunctionOwner && adjective >= kRyPropertyShort &&
            adjective <= kRyPropertyLong)
        {
            // The ids of the short, abbreviated and long owner lie at the owner's id plus the
            // adjective's. m_function stays 0, so Parse goes on to read the object whose owner is
            // meant.
            m_which = kRyPropertyOwner + adjective;
            return kRyParseStatusNormal;
        }
        if (row->id == kFunctionScreenRect || row->id == kFunctionScreenRects)
        {
            if (adjective != kRyPropertyWorking)
                return RyStatementFail(scanner, kRyParseErrorBadParameter);
            // Both words share one function id. The plural is told apart by overwriting m_which
            // with 1003, which EvalAdjectiveForm tests for.
            m_function = kFunctionScreenRect;
            if (row->id == kFunctionScreenRects) m_which = 1003;
            return kRyParseStatusNormal;
        }
        return RyStatementFail(scanner, kRyParseErrorFunctionWithoutAdjective);
    }
    if (row->type == kRyKeywordTypeProperty &&
        (row->id == kRyPropertyName || row->id == kRyPropertyId) && adjective >= kRyPropertyShort &&
        adjective <= kRyPropertyLong)
    {
        // The same sum as for the owner, and it replaces m_which whole, so a 1000 or 2000 added
        // above is dropped.
        m_which = row->id + adjective;
        return kRyParseStatusNormal;
    }
    if (row->type == kRyKeywordTypeProperty) return RyStatementFail(scanner, kRyParseErrorNameOrId);
    return RyStatementFail(scanner, kRyParseErrorWrongWordAfter);
}

// Decides from the property's kind whether a target is read. Purely global properties end here,
// keyed ones take only a bracketed key, and those that can be either are settled by looking ahead
// for "of". Everything else goes to ParseObjectPart.
RyParseStatus RyProperty::ParseByKind(RyTokenScanner &scanner, bool the_form)
{
    RyPropertyParseKind kind = RyPropertyParseKindOf(m_which);
    if (kind == kRyPropertyParseGlobal) return kRyParseStatusNormal;
    if (kind == kRyPropertyParseGlobalKeyed)
        return ParseKey(scanner, kRyParseErrorKey, kRyParseErrorNoCloseBracket);
    RyTokenClass token_class;
    if (m_which == kRyPropertyTool)
    {
        // The tool may be written with an empty pair of parentheses. Once the opening one is read,
        // anything but the closing one is an error, with no return to the mark.
        RyTokenScanner::Mark mark = scanner.GetMark();
        if (scanner.Next(token_class) == kRyParseStatusNormal &&
            token_class == kRyCharClassOpenParenthesis)
        {
            if (scanner.Next(token_class) != kRyParseStatusNormal ||
                token_class != kRyCharClassCloseParenthesis)
                return RyStatementFail(scanner, kRyParseErrorNoCloseParenthesis);
        }
        else
            scanner.ReturnTo(mark);
    }
    if (m_which == kRyPropertyTool || kind == kRyPropertyParseGlobalOrObject)
    {
        RyTokenScanner::Mark mark = scanner.GetMark();
        RyParseStatus status = scanner.Next(token_class);
        // Nothing follows the word, so it can only be the global property.
        if (status != kRyParseStatusNormal) return kRyParseStatusNormal;
        bool of = IsRow(FactorRow(scanner), kRyKeywordTypeOf, kOfId);
        scanner.ReturnTo(mark);
        // Past the document file name's id the word is an object's property without "of" too.
        if (!of && m_which <= kRyPropertyDocumentFileName) return kRyParseStatusNormal;
    }
    return ParseObjectPart(scanner, the_form);
}

// Reads the key, the link to the object and the object itself. The link is either a word such as
// "of" or an opening parenthesis, as in "width(target)", which then needs its closing one after
// the target.
RyParseStatus RyProperty::ParseObjectPart(RyTokenScanner &scanner, bool the_form)
{
    if (ParseKey(scanner, kRyParseErrorObjectKey, kRyParseErrorObjectKey) != kRyParseStatusNormal)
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
                return RyStatementFail(scanner, kRyParseErrorBadProperty);
            // m_which keeps the property's id and does not become kNamedByVariable. By that
            // difference Eval and Set know that the variable itself is read or written, and not a
            // property it names.
            m_variable.reset(variable);
            return kRyParseStatusNormal;
        }
    }
    mark = scanner.GetMark();
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorNothingAfterOf);
    scanner.ReturnTo(mark);
    // "The number of" may begin a count or ask for one object's number. ParseNumberOf tries the
    // count first and, if it is none, gives its tokens back for the ordinary target below.
    if (m_which == kRyPropertyNumber)
    {
        bool done = false;
        status = ParseNumberOf(scanner, done);
        if (status != kRyParseStatusNormal || done) return status;
    }
    m_target.reset(new (std::nothrow) RyChunk(false));
    if (m_target == nullptr || m_target->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorTarget);
    if (parenthesis && (scanner.Next(token_class) != kRyParseStatusNormal ||
                        token_class != kRyCharClassCloseParenthesis))
        return RyStatementFail(scanner, kRyParseErrorTarget);
    return kRyParseStatusNormal;
}

// Recognises a count of chunks or objects. r_done turns true as soon as a plural is found, and
// errors after that are final. Before that point the scanner is returned to the start and the
// status is normal, so the caller can parse a single target from the same words.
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
        // "card" or "background" before a control plural narrows the count to that layer and is
        // kept as the qualifier. Before anything else, as in "card 1", it begins an ordinary
        // target.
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
    // A plural id other than 0 is what makes Eval count, and it also keeps GetSite from building a
    // site.
    m_plural = row->id;
    m_qualifier = qualifier;
    r_done = true;
    RyTokenScanner::Mark after = scanner.GetMark();
    // The marked plural may be followed by the plural with the card's id, which adds nothing and
    // is skipped. Any other word is given back, as it may be the "of" or "in" tested next.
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
            return RyStatementFail(scanner, kRyParseErrorTarget);
        return kRyParseStatusNormal;
    }
    // Text plurals have no default container, so a missing "of" or "in" is an error, with separate
    // codes for a wrong word and for nothing at all.
    if (m_plural >= kPluralFirstText)
        return RyStatementFail(scanner, status == kRyParseStatusNormal
                                            ? kRyParseErrorNumberOfWord
                                            : kRyParseErrorNumberOfNothing);
    // Objects of this card: a chunk without levels.
    if (status == kRyParseStatusNormal) scanner.ReturnTo(after);
    // The empty chunk is needed even though it names nothing: Eval calls CountChunks on m_target
    // without a null test whenever m_plural is set.
    m_target.reset(new (std::nothrow) RyChunk(false));
    if (m_target == nullptr) return RyStatementFail(scanner, kRyParseErrorTarget);
    return kRyParseStatusNormal;
}

// Evaluates the key, if there is one, and finds the matching row of the global table. False means
// that the key failed to evaluate. An unknown property still returns true with a null row, which
// callers have to test.
bool RyProperty::FindGlobalRow(RyExecContext &context, const RyPropertyInfo *&r_row,
                               RyOwned<RyName> &r_key)
{
    if (m_key != nullptr && !context.EvalExprAsName(m_key.get(), kRyExecErrorKey, r_key.out()))
        return false;
    // An empty key counts as none, so a property written with [""] gets the row without the array
    // flag.
    bool keyed = r_key != nullptr && !RyNameIsEmpty(r_key);
    r_row = RyPropertyFindInfo(m_which, m_effective, keyed);
    return true;
}

// Builds the site on first use and keeps it for later reads and writes. It suits only a property
// whose id was fixed in parsing and which has a target and no key, because m_which and m_effective
// are copied into it once. Null also comes back when the allocation fails, and callers then take
// the general path by name and key.
RyPropertySite *RyProperty::GetSite()
{
    if (m_site == nullptr && m_target != nullptr && m_plural == 0 && m_function == 0 &&
        m_variable == nullptr && m_key == nullptr && m_custom_name == nullptr &&
        m_which != kCustom && m_which != kNamedByVariable)
        m_site.reset(new (std::nothrow) RyPropertySite(m_which, m_effective));
    return m_site.get();
}

// The order of the tests matters. A word that turned out to be a variable comes first, since its
// m_which still looks like a property; adjective forms come before the global lookup, because they
// have no target either and would be searched for in the table.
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
        // A row without a getter is a property that can only be set, and it is reported just like
        // an unknown one.
        if (row == nullptr || row->getter == nullptr)
        {
            context.Throw(kRyExecErrorNotRead);
            return;
        }
        // The target borrows the key's name, so the key has to outlive the fetch.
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
            NotAccessed(context, kRyExecErrorNotRead);
        return;
    }
    // The general path, for keys, custom names and names held in variables, which may differ from
    // one evaluation to the next.
    uint32_t which;
    RyOwned<RyName> name, key;
    if (!GetPropertyName(context, which, name, key)) return;
    RyNameRef key_name = key != nullptr ? key.get() : kRyEmptyName;
    bool read = which == kCustom
                    ? m_target->GetCustomProperty(context, name, key_name, r_value)
                    : m_target->GetProperty(context, which, key_name, m_effective, r_value);
    if (!read) NotAccessed(context, kRyExecErrorNotRead);
}

void RyProperty::EvalAdjectiveForm(RyExecContext &context, RyExecValue &r_value)
{
    // The date functions get the whole code, with its 1000 or 2000, while the test for "long"
    // takes the remainder, so 2000 + kRyPropertyLong still counts as long.
    int32_t form = int32_t(m_which);
    bool long_form = m_which % 1000 == kRyPropertyLong;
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
        // The clocks are only chosen here and called after the switch, since they give a number
        // while the other cases fill the text.
        clock = long_form ? RyExecDate::GetLongMilliseconds : RyExecDate::GetMilliseconds;
        break;
    case kFunctionSeconds:
        clock = long_form ? RyExecDate::GetLongSeconds : RyExecDate::GetSeconds;
        break;
    case kFunctionTicks:
        clock = long_form ? RyExecDate::GetLongTicks : RyExecDate::GetTicks;
        break;
    case kFunctionScreenRect:
        // "the working screenRect(s)": the displays' areas less the panels and docks.
        RyExecInterface::EvalScreenRects(context, true, m_which == 1003, m_effective, text.out());
        break;
    default:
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
    // No text and no error raised either: the read still has to fail, as there is nothing to put
    // in r_value.
    if (text == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // take() passes the text's reference on to r_value; with a plain get the text would be
    // released on return while r_value still pointed to it.
    RyExecValueSetWithValueRef(r_value, RyValueOf(text.take()));
}

// Adds an error at the property's own line and column and stops execution with an error status,
// leaving errors already in the list in place.
void RyProperty::NotAccessed(RyExecContext &context, uint16_t code)
{
    RyExecErrors->Add(code, GetLine(), GetColumn());
    context.SetStatus(kRyExecStatusError);
}

// Works out which property is meant at run time. r_which is a built-in id with r_name null, or
// kCustom with the name in r_name; r_key stays null when there is no key. False means that
// evaluation failed or memory ran out.
bool RyProperty::GetPropertyName(RyExecContext &context, uint32_t &r_which, RyOwned<RyName> &r_name,
                                 RyOwned<RyName> &r_key)
{
    if (m_which != kNamedByVariable)
    {
        if (m_key != nullptr && !context.EvalExprAsName(m_key.get(), kRyExecErrorKey, r_key.out()))
            return false;
        r_which = m_which;
        if (m_custom_name != nullptr) r_name.reset(RyValueRetain(m_custom_name.get()));
        return true;
    }
    RyOwned<RyString> text;
    if (!context.EvalExprAsString(m_variable.get(), kRyExecErrorKey, text.out())) return false;
    // "name[key]" names the property and its key; the key may stand in double quotes.
    uint32_t length = RyStringGetLength(text);
    // Traced for uStyle["bold"], 14 characters long: open is 6, the key runs from 7 up to 13,
    // dropping the quotes makes that 8 up to 12, and so the key is bold and the name the first 6
    // characters. Without a closing bracket at the very end the whole text is the name.
    uint32_t open = 0;
    while (open < length && RyStringGetCharAtIndex(text, open) != u'[')
        open++;
    uint32_t name_end = length;
    if (open < length && length > open + 1 && RyStringGetCharAtIndex(text, length - 1) == u']')
    {
        uint32_t first = open + 1, last = length - 1;
        // At least two characters are needed, or a lone quote would count as both the opening and
        // the closing one, and last would fall below first and wrap the unsigned length.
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
    // A name is kept only for a custom property; for a built-in one the id says it all.
    if (r_which != kCustom) r_name.reset();
    return true;
}

// Stores a value that the caller keeps, so the same constant can be stored again and again. The
// site path borrows it without touching its reference count.
void RyProperty::SetConstant(RyExecContext &context, const RyExecValue &value)
{
    if (RyPropertySite *site = GetSite(); site != nullptr)
    {
        context.SetPosition(GetLine(), GetColumn());
        // Storing through the site only reads the value.
        RyExecValue borrowed = value;
        bool stored = m_target->SetOrGetProperty(context, *site, m_which, false, borrowed);
        if (!stored && context.HasError()) NotAccessed(context, kRyExecErrorNotSetOnTarget);
        return;
    }
    RyExecValue owned = value;
    // Set releases what it is given, so it gets a reference of its own and the caller's stays
    // intact. Types that hold no value reference need none.
    if (RyExecValueIsValueRef(owned.type) && owned.value != nullptr) RyValueRetain(owned.value);
    Set(context, owned);
}

// Takes x_value over, unlike SetConstant. The property paths release it before they return, on
// failure as well, and a new branch has to do the same.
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
        // A store that fails without raising an error passes quietly, whereas Eval reports every
        // read that fails.
        if (!stored && context.HasError()) NotAccessed(context, kRyExecErrorNotSetOnTarget);
        return;
    }
    if (m_target != nullptr)
    {
        uint32_t which;
        RyOwned<RyName> name, key;
        // Starts as false so that a name or key that cannot be worked out ends in the same release
        // and report as a refused store.
        bool stored = false;
        if (GetPropertyName(context, which, name, key))
        {
            RyNameRef key_name = key != nullptr ? key.get() : kRyEmptyName;
            stored = which == kCustom
                         ? m_target->SetCustomProperty(context, name, key_name, x_value)
                         : m_target->SetProperty(context, which, key_name, m_effective, x_value);
        }
        RyExecValueRelease(x_value);
        if (!stored && context.HasError()) NotAccessed(context, kRyExecErrorNotSetOnTarget);
        return;
    }
    const RyPropertyInfo *row = nullptr;
    RyOwned<RyName> key;
    if (!FindGlobalRow(context, row, key))
    {
        RyExecValueRelease(x_value);
        return;
    }
    // A row without a setter is a read-only property, and it is reported just like an unknown one.
    if (row == nullptr || row->setter == nullptr)
    {
        RyExecValueRelease(x_value);
        context.Throw(kRyExecErrorNotSet);
        return;
    }
    RyPropertyTarget target = {nullptr, 0, key != nullptr ? key.get() : kRyEmptyName};
    context.StoreProperty(*row, target, x_value);
    RyExecValueRelease(x_value);
}

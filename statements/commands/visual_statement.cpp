#include "statements/commands/visual_statement.h"

#include <new>

#include "exec/interface/interface.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// The rows of the effect table the clause tells apart.
constexpr uint16_t kWordEffect = 1;
constexpr uint16_t kFirstDirection = 3;
constexpr uint16_t kLastDirection = 13;
constexpr uint16_t kFirstEffect = 14;
constexpr uint16_t kLastEffect = 28;
constexpr uint16_t kCurl = 47;
constexpr uint16_t kFlip = 48;
constexpr uint16_t kVery = 29;
constexpr uint16_t kVerySlow = 30;
constexpr uint16_t kSlow = 31;
constexpr uint16_t kFast = 33;
constexpr uint16_t kVeryFast = 34;
constexpr uint16_t kFirstImage = 37;
constexpr uint16_t kLastImage = 41;
constexpr uint16_t kWith = 42;
constexpr uint16_t kNormalSpeed = 32;

bool IsEffectWord(uint16_t id)
{
    return (id >= kFirstEffect && id <= kLastEffect) || id == kCurl || id == kFlip;
}

// The next token's row in the effect table; null (the token given back) for anything else,
// with r_word telling whether the token was a word or a quoted literal at all.
const RyKeywordRow *NextEffectWord(RyTokenScanner &scanner, bool &r_word)
{
    r_word = false;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return nullptr;
    r_word = token_class == kRyCharClassIdentifier || token_class == kRyCharClassLiteral;
    const RyKeywordRow *row = nullptr;
    if (!r_word || scanner.LookupKeyword(kRyKeywordTableVisualEffects, row) != kRyParseStatusNormal)
    {
        (void)scanner.Backup();
        return nullptr;
    }
    return row;
}

// Passes tokens up to the next "and" or the end of the statement, so that a bad parameter
// leaves the ones after it readable.
void SkipToNextParameter(RyTokenScanner &scanner)
{
    RyTokenClass token_class;
    while (!RyStatementAtEnd(scanner) && !RyStatement::ElseFollows(scanner) &&
           scanner.Next(token_class) == kRyParseStatusNormal)
        if (token_class == kRyCharClassIdentifier && scanner.IsToken("and"))
        {
            (void)scanner.Backup();
            return;
        }
}

// A value held for one run: freed on every way out.
struct ParameterList
{
    RyExecVisualEffectParameter *items = nullptr;
    uint32_t count = 0;
    ~ParameterList()
    {
        for (uint32_t i = 0; i < count; i++)
            RyExecInterface::FreeVisualEffectParameter(items[i]);
        delete[] items;
    }
};

} // namespace

RyParseStatus RyVisualStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    bool word;
    const RyKeywordRow *row = NextEffectWord(scanner, word);
    if (row != nullptr && row->id != kWordEffect) (void)scanner.Backup();
    row = NextEffectWord(scanner, word);
    if (!word) return RyStatementFail(scanner, kRyParseErrorVisualName);
    if (row != nullptr)
    {
        if (row->id != kWordEffect) m_words.effect = row->id;
        (void)scanner.Backup();
    }
    RyExpression *name = nullptr;
    RyParseStatus status = scanner.ParseExpression(true, false, name);
    m_name.reset(name);
    if (status != kRyParseStatusNormal) return RyStatementFail(scanner, kRyParseErrorVisualName);
    if (auto *literal = dynamic_cast<RyLiteral *>(name); literal != nullptr)
    {
        RyValueRef value = literal->GetValue();
        RyValueTypeCode kind = RyValueGetTypeCode(value);
        if (kind == kRyValueTypeCodeName)
            m_literal_name.reset(RyValueRetain(RyNameGetString(RyValueAs<RyName>(value))));
        else if (kind == kRyValueTypeCodeString && !RyStringIsMutable(RyValueAs<RyString>(value)))
            m_literal_name.reset(RyValueRetain(RyValueAs<RyString>(value)));
    }
    return ParseModifiers(scanner);
}

RyParseStatus RyVisualStatement::ParseModifiers(RyTokenScanner &scanner)
{
    for (;;)
    {
        // "else" ends the clause, so a one-line if goes on with its else part.
        if (ElseFollows(scanner)) return kRyParseStatusNormal;
        bool word;
        const RyKeywordRow *row = NextEffectWord(scanner, word);
        if (!word) return kRyParseStatusNormal;
        if (row == nullptr) return RyStatementFail(scanner, kRyParseErrorVisualName);
        uint16_t id = row->id;
        if (id >= kFirstDirection && id <= kLastDirection)
        {
            if (m_words.direction != 0)
                return RyStatementFail(scanner, kRyParseErrorVisualDirection);
            m_words.direction = id;
        }
        else if (id == kVery || (id >= kSlow && id <= kFast))
        {
            if (m_words.speed == kVery && id != kVery)
                m_words.speed = id == kFast ? kVeryFast : kVerySlow;
            else
                m_words.speed = id;
        }
        else if (id >= kFirstImage && id <= kLastImage)
            m_words.image = id;
        else if (id == kWith)
            return ParseParameters(scanner);
        else if (IsEffectWord(id) && m_words.effect == 0)
            m_words.effect = id;
    }
}

RyParseStatus RyVisualStatement::ParseParameters(RyTokenScanner &scanner)
{
    if (RyStatementSkipWord(scanner, {"sound"}))
    {
        RyExpression *sound = nullptr;
        RyParseStatus status = scanner.ParseExpression(true, false, sound);
        m_sound.reset(sound);
        if (status != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorVisualName);
        if (!RyStatementSkipWord(scanner, {"and"})) return kRyParseStatusNormal;
    }
    // Appended in the order written; values are single factors, since "and" joins them.
    std::unique_ptr<Parameter> *tail = &m_parameters;
    do
    {
        RyTokenClass token_class;
        auto parameter = std::unique_ptr<Parameter>(new (std::nothrow) Parameter);
        if (parameter == nullptr) return RyStatementFail(scanner, kRyParseErrorVisualParameter);
        bool named = !RyStatementAtEnd(scanner) &&
                     scanner.Next(token_class) == kRyParseStatusNormal &&
                     token_class == kRyCharClassIdentifier &&
                     RyStringCopy(scanner.GetTokenString(), parameter->name.out());
        RyExpression *value = nullptr;
        if (named)
        {
            parameter->by_id = RyStatementSkipWord(scanner, {"id"});
            if (!RyStatementAtEnd(scanner))
            {
                RyErrorLock++;
                named = scanner.ParseExpression(true, false, value) == kRyParseStatusNormal;
                RyErrorLock--;
            }
            else
                named = false;
        }
        parameter->value.reset(value);
        if (!named)
        {
            (void)RyStatementFail(scanner, kRyParseErrorVisualParameter);
            SkipToNextParameter(scanner);
            continue;
        }
        *tail = std::move(parameter);
        tail = &(*tail)->next;
        m_parameter_count++;
    } while (RyStatementSkipWord(scanner, {"and"}));
    return kRyParseStatusNormal;
}

const RyVisualStatement *RyVisualStatement::NameClause(RyExecContext &context, RyStringRef text)
{
    if (m_seen_text != nullptr &&
        (m_seen_text.get() == text || RyStringIsEqualTo(m_seen_text, text, kRyStringOptionExact)))
        return m_seen_clause.get();
    m_seen_clause.reset();
    m_seen_text.reset();
    m_merged = false;
    auto clause = std::unique_ptr<RyVisualStatement>(new (std::nothrow) RyVisualStatement);
    if (clause == nullptr) return nullptr;
    RyTokenScanner scanner;
    RyErrorLock++;
    bool parsed = scanner.InitWithContext(context.GetObject(), context.GetHandlerList(),
                                          context.GetHandler(), text) &&
                  clause->Parse(scanner) == kRyParseStatusNormal;
    if (!parsed) RyErrorReset();
    RyErrorLock--;
    m_seen_text.reset(RyValueRetain(text));
    if (parsed) m_seen_clause = std::move(clause);
    return m_seen_clause.get();
}

bool RyVisualStatement::EvalParameters(RyExecContext &context, const Parameter *first,
                                       bool literals_only, RyExecVisualEffectParameter *r_items,
                                       uint32_t &r_count) const
{
    for (const Parameter *parameter = first; parameter != nullptr;
         parameter = parameter->next.get())
    {
        // What a name's text holds is never run: only its literal values count.
        if (literals_only && dynamic_cast<RyLiteral *>(parameter->value.get()) == nullptr) continue;
        RyOwned<RyString> value;
        if (!context.EvalExprAsString(parameter->value.get(), kRyExecErrorVisualEffect,
                                      value.out()) ||
            !RyExecInterface::MakeVisualEffectParameter(context, parameter->name, value,
                                                        parameter->by_id, r_items[r_count]))
        {
            if (context.GetStatus() != kRyExecStatusError) context.Throw(kRyExecErrorOutOfMemory);
            return false;
        }
        r_count++;
    }
    return true;
}

void RyVisualStatement::Exec(RyExecContext &context)
{
    // A literal name is the statement's own for the whole run: it is lent, not retained.
    RyOwned<RyString> evaluated, sound;
    RyStringRef name = m_literal_name.get();
    if (name == nullptr)
    {
        if (!context.EvalExprAsString(m_name.get(), kRyExecErrorVisualEffect, evaluated.out()))
            return;
        name = evaluated.get();
    }
    if (m_sound != nullptr &&
        !context.EvalExprAsString(m_sound.get(), kRyExecErrorVisualEffect, sound.out()))
        return;
    // What the name's text adds to the statement's own words, worked out once per text.
    const RyVisualStatement *text =
        m_seen_text.get() == name ? m_seen_clause.get() : NameClause(context, name);
    if (!m_merged)
    {
        m_merged = true;
        m_merged_words = m_words;
        if (text != nullptr)
        {
            if (text->m_words.effect != 0) m_merged_words.effect = text->m_words.effect;
            if (text->m_words.direction != 0) m_merged_words.direction = text->m_words.direction;
            if (text->m_words.speed != kNormalSpeed) m_merged_words.speed = text->m_words.speed;
            if (text->m_words.image != 0) m_merged_words.image = text->m_words.image;
        }
    }
    const Words words = m_merged_words;
    const bool from_text = text != nullptr && text->m_parameters != nullptr;
    const Parameter *parameters = from_text ? text->m_parameters.get() : m_parameters.get();
    uint32_t capacity = from_text ? text->m_parameter_count : m_parameter_count;
    ParameterList list;
    if (capacity != 0)
    {
        list.items = new (std::nothrow) RyExecVisualEffectParameter[capacity];
        if (list.items == nullptr)
        {
            context.Throw(kRyExecErrorOutOfMemory);
            return;
        }
        if (!EvalParameters(context, parameters, from_text, list.items, list.count)) return;
    }
    RyExecVisualEffect effect;
    RyExecInterface::InitVisualEffectRecord(effect, name, sound, list.items, list.count,
                                            words.effect, words.direction, words.speed,
                                            words.image);
    RyExecInterface::ExecVisualEffect(context, effect);
    RyExecInterface::FreeVisualEffectRecord(effect);
}

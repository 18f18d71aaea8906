// "visual" ["effect"] name [modifier]... ["with" ["sound" expression ["and"]] parameter
// ["and" parameter]...]: names the transition the next card change or screen unlock plays.
// The words of the clause are kept as the effect table's ids. The name's text is read again
// when the statement runs, so that a name held in a variable ("wipe left") brings its own
// words; that reading records no error and evaluates nothing but literals, and it is redone
// only when the text changed. hide, show and unlock parse their effect clause with this node.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/values/owned.h"
#include "script/node_parts.h"

struct RyExecVisualEffectParameter;

class RyVisualStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

    // The words the clause gave, as ids of the effect table (0 for none; speed 32 "normal").
    struct Words
    {
        uint16_t effect = 0;
        uint16_t direction = 0;
        uint16_t speed = 32;
        uint16_t image = 0;
    };
    const Words &GetWords() const { return m_words; }

  private:
    // One "with" parameter: its name, whether "id" came before the value, and the value.
    struct Parameter
    {
        RyOwned<RyString> name;
        bool by_id = false;
        RyExpressionSlot value;
        std::unique_ptr<Parameter> next;
    };
    // The modifiers and the "with" part after the name.
    RyParseStatus ParseModifiers(RyTokenScanner &scanner);
    RyParseStatus ParseParameters(RyTokenScanner &scanner);
    // The clause the name's text holds, parsed again when the text is not the one seen last.
    const RyVisualStatement *NameClause(RyExecContext &context, RyStringRef text);
    // The parameters of the run: the statement's own, or the name text's literals. False when
    // a value cannot be evaluated (623) or memory runs out.
    [[nodiscard]] bool EvalParameters(RyExecContext &context, const Parameter *first,
                                      bool literals_only, RyExecVisualEffectParameter *r_items,
                                      uint32_t &r_count) const;

    RyExpressionSlot m_name;
    // The name's text when it is written as a literal, read without evaluating it each run.
    RyOwned<RyString> m_literal_name;
    RyExpressionSlot m_sound;
    Words m_words;
    std::unique_ptr<Parameter> m_parameters;
    uint32_t m_parameter_count = 0;
    // The last name text read again, and what it held.
    RyOwned<RyString> m_seen_text;
    std::unique_ptr<RyVisualStatement> m_seen_clause;
    // The statement's words merged with those of the text last read; cleared when another
    // text is read.
    bool m_merged = false;
    Words m_merged_words;
};

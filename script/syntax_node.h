// The two bases of every syntax node. A parsed script is a tree: statements chained through
// their next link, expressions holding their operands. Every part has exactly one owner and
// deleting a node deletes what it owns; a statement never follows its next link when it is
// deleted, so whoever holds a chain frees it with RyStatement::DeleteList.
#pragma once

#include <cstdint>

#include "script/token_scanner.h"

class RyExecContext;
struct RyExecValue;
struct RyContainer;
class RyVariableRef;
class RyParameter;
class RyChunk;

// Binding strengths of the expression parser: higher binds tighter.
enum RyPrecedence : uint32_t
{
    // An open "(" whose ")" has not been read yet, so nothing reduces across it.
    kRyPrecedenceOpenGroup = 1,
    kRyPrecedenceOr = 2,
    kRyPrecedenceAnd = 3,
    kRyPrecedenceBitOr = 4,
    kRyPrecedenceBitXor = 5,
    kRyPrecedenceBitAnd = 6,
    kRyPrecedenceEquality = 7,
    kRyPrecedenceComparison = 8,
    kRyPrecedenceConcatenation = 9,
    kRyPrecedenceAddition = 10,
    kRyPrecedenceMultiplication = 11,
    kRyPrecedencePower = 12,
    kRyPrecedencePrefix = 13,
    // A complete operand: a value, a function, a chunk, a property or a closed group.
    kRyPrecedenceFactor = 14,
};

class RyExpression
{
  public:
    RyExpression() = default;
    RyExpression(const RyExpression &) = delete;
    RyExpression &operator=(const RyExpression &) = delete;
    // Deletes both operands without recursing once per level, so a tree of any depth is freed
    // on a small stack.
    virtual ~RyExpression();

    // Records the position and answers 1. `the_form` tells that "the" came before the word.
    virtual RyParseStatus Parse(RyTokenScanner &scanner, bool the_form);
    // Every node that can be evaluated overrides it. The base reports the mistake on standard
    // error and fails the evaluation, so one statement fails and the engine goes on.
    virtual void Eval(RyExecContext &context, RyExecValue &r_value);
    virtual bool EvalContainer(RyExecContext &context, RyContainer &r_container);
    virtual RyVariableRef *GetRootVariable();
    // The number an operand always reads as, whatever the context; false for one that must be
    // evaluated.
    virtual bool GetConstantNumber(double &r_number) const;
    // The name an operand always reads as (a literal word or quoted text), borrowed; null for
    // one that must be evaluated. A lookup by it needs no text made and no name found.
    virtual RyNameRef GetConstantName() const;

    // Where the node starts, as the user counts: the line and column of the token it is made on.
    void InitPosition(const RyTokenScanner &scanner);

    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    uint32_t GetPrecedence() const { return m_precedence; }
    void SetPrecedence(uint32_t precedence) { m_precedence = precedence; }
    RyExpression *GetParent() const { return m_parent; }
    void SetParent(RyExpression *parent) { m_parent = parent; }
    RyExpression *GetLeft() const { return m_left; }
    RyExpression *GetRight() const { return m_right; }
    // The node takes ownership of the operand; what it held before is the caller's again.
    void SetLeft(RyExpression *left) { m_left = left; }
    void SetRight(RyExpression *right) { m_right = right; }
    RyExpression *TakeLeft();
    RyExpression *TakeRight();

    // The parameter lists of function nodes. Each records its position first. The counted
    // forms delete what they parsed and fail without an error of their own when the count is
    // wrong; then only the errors of ParseParameters are in the parse-error list.
    static constexpr uint32_t kMaxParameters = 7;
    // "(" then up to seven expressions separated by "," then ")". Expressions parsed before an
    // error stay in the array for the caller.
    RyParseStatus ParseParameters(RyTokenScanner &scanner, RyExpression *(&r_array)[kMaxParameters],
                                  uint32_t &r_count);
    RyParseStatus ParseNoParams(RyTokenScanner &scanner);
    RyParseStatus ParseOptionalParam(RyTokenScanner &scanner, bool the_form,
                                     RyExpression *&r_first);
    RyParseStatus ParseOneParam(RyTokenScanner &scanner, bool the_form, RyExpression *&r_first);
    RyParseStatus ParseOptionalOneOrTwoParams(RyTokenScanner &scanner, bool the_form,
                                              RyExpression *&r_first, RyExpression *&r_second);
    RyParseStatus ParseOneOrTwoParams(RyTokenScanner &scanner, bool the_form,
                                      RyExpression *&r_first, RyExpression *&r_second);
    RyParseStatus ParseTwoParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                 RyExpression *&r_second);
    RyParseStatus ParseTwoOrThreeParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                        RyExpression *&r_second, RyExpression *&r_third);
    RyParseStatus ParseThreeParams(RyTokenScanner &scanner, RyExpression *&r_first,
                                   RyExpression *&r_second, RyExpression *&r_third);
    RyParseStatus ParseFourOrFiveParams(RyTokenScanner &scanner, RyExpression *(&r_params)[5]);
    RyParseStatus ParseSixParams(RyTokenScanner &scanner, RyExpression *(&r_params)[6]);
    // Between `min` and `max` expressions into `r_outputs`; slots beyond the count are null.
    RyParseStatus ParseParamsInRange(RyTokenScanner &scanner, uint32_t min, uint32_t max,
                                     RyExpression **r_outputs);
    // "of" and an expression (one factor when `required`). Without "of": 123 when required,
    // else success with no expression.
    RyParseStatus ParseOfForm(RyTokenScanner &scanner, bool required, RyExpression *&r_expression);
    // "(" then any number of parameters separated by "," then ")", appended to the chain at
    // `x_first`, which keeps what was parsed whatever the answer.
    RyParseStatus ParseParameterList(RyTokenScanner &scanner, RyParameter *&x_first);
    // Deletes parsed parameters, last first.
    static void DeleteParameters(RyExpression **array, uint32_t count);

  private:
    uint16_t m_line = 0;
    uint16_t m_column = 0;
    uint32_t m_precedence = kRyPrecedenceFactor;
    // The node above while the tree is built; not owned.
    RyExpression *m_parent = nullptr;
    RyExpression *m_left = nullptr;
    RyExpression *m_right = nullptr;
};

class RyStatement
{
  public:
    RyStatement() = default;
    RyStatement(const RyStatement &) = delete;
    RyStatement &operator=(const RyStatement &) = delete;
    virtual ~RyStatement() = default;

    // Records the position and answers 1.
    virtual RyParseStatus Parse(RyTokenScanner &scanner);
    // The base reports the mistake on standard error and changes nothing.
    virtual void Exec(RyExecContext &context);

    void InitPosition(const RyTokenScanner &scanner);
    uint16_t GetLine() const { return m_line; }
    uint16_t GetColumn() const { return m_column; }
    RyStatement *GetNext() const { return m_next; }
    void SetNext(RyStatement *next) { m_next = next; }

    // Deletes every statement of a chain, reading each next link before deleting its node.
    static void DeleteList(RyStatement *first);
    // Takes the chunk chain out of the slot, leaving it empty, then deletes every chunk. It and
    // ParseTargetList are the chunk node's, defined beside it in the statements library, which
    // alone makes chunks.
    static void DeleteChunkChain(RyChunk *&x_slot);

    // The list parsers commands share. Each records at most one error and answers 0 at the
    // first fault; "else" ends every list, so a one-line if can go on with its else part.
    // Targets joined by "and", each a chunk parsed with the destination flag, chained to the
    // slot; a following "to" ends the list too.
    static RyParseStatus ParseTargetList(RyTokenScanner &scanner, RyChunk *&x_first,
                                         bool destination);
    // Arguments separated by commas, without parentheses, appended to the chain at the slot.
    static RyParseStatus ParseParameterList(RyTokenScanner &scanner, RyParameter *&x_first);
    // Modifier key words separated by commas: shift 1, command or control 2, option or alt 4.
    static RyParseStatus ParseModifierKeys(RyTokenScanner &scanner, uint16_t &x_mask);
    // An optional "in", an expression and a unit word: the function id of "milliseconds",
    // "seconds" or "ticks", ticks when no unit follows. The expression is the caller's.
    static RyParseStatus ParseTimeClause(RyTokenScanner &scanner, RyExpression *&r_expression,
                                         uint16_t &r_unit);
    // Whether the next token is "else", which is put back; nothing else is consumed.
    static bool ElseFollows(RyTokenScanner &scanner);
    static constexpr uint16_t kTimeUnitMilliseconds = 129;
    static constexpr uint16_t kTimeUnitSeconds = 192;
    static constexpr uint16_t kTimeUnitTicks = 237;

  private:
    uint16_t m_line = 0;
    uint16_t m_column = 0;
    RyStatement *m_next = nullptr;
};

// A value written in the script: a number, a quoted string, a constant or a plain word.
class RyLiteral : public RyExpression
{
  public:
    // Takes over one reference to the value.
    explicit RyLiteral(RyValueRef value);
    ~RyLiteral() override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool GetConstantNumber(double &r_number) const override;
    RyNameRef GetConstantName() const override;
    RyValueRef GetValue() const { return m_value; }

  private:
    RyValueRef m_value;
    double m_number = 0;
    bool m_is_number = false;
};

// "," between two operands where commas join: the two texts joined by one ",".
class RyCommaOperator : public RyExpression
{
  public:
    RyCommaOperator() { SetPrecedence(kRyPrecedenceConcatenation); }
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

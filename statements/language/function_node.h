// The base of the built-in function nodes and the ways a function may be written: after "the"
// with "of", or with an argument list in parentheses. Every function binds as a factor, so a
// call always binds tighter than any operator.
#pragma once

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// The text of an evaluated operand, valid while the holder keeps the operand's value.
class RyTextOperand
{
  public:
    RyTextOperand() = default;
    RyTextOperand(const RyTextOperand &) = delete;
    RyTextOperand &operator=(const RyTextOperand &) = delete;
    ~RyTextOperand() { RyExecValueRelease(m_value); }
    operator RyStringRef() const { return m_text; }

  private:
    friend class RyFunction;
    RyExecValue m_value = RyExecValueEmpty();
    RyStringRef m_text = nullptr;
};

class RyFunction : public RyExpression
{
  public:
    RyFunction() { SetPrecedence(kRyPrecedenceFactor); }

  protected:
    // After "the" nothing more is read; without it "(" and ")" must follow at once. Anything
    // else records 141, after the list's own error.
    RyParseStatus ParseNoArguments(RyTokenScanner &scanner, bool the_form);
    // After "the" the "of" operand (one factor), without it a list of exactly one argument. The
    // end of the line records 123; any other failure the function's own code.
    RyParseStatus ParseOneArgument(RyTokenScanner &scanner, bool the_form, uint16_t code,
                                   RyExpression *&r_argument);
    // The object a function takes: "of" and a reference (with or without "the" before the
    // keyword), else the reference in parentheses. "(" missing records 124, a reference that
    // does not parse 142, ")" missing 125.
    RyParseStatus ParseObjectArgument(RyTokenScanner &scanner, RyChunkSlot &r_object);
    // The same for an object a function may go without: after "the" and without "of", or with
    // ")" right after "(", there is none and the slot stays empty.
    RyParseStatus ParseOptionalObjectArgument(RyTokenScanner &scanner, bool the_form,
                                              RyChunkSlot &r_object);
    // "(" and any number of parameters; a failure records the function's code at its own
    // position, without a hint.
    RyParseStatus ParseFreeList(RyTokenScanner &scanner, uint16_t code, RyParameter *&x_first);
    // An operand as text for a routine that only reads it: the text of a literal or of a
    // frozen text is borrowed from the operand's value; anything else converts as
    // EvalExprAsString would. False, with `code` recorded, on failure.
    [[nodiscard]] static bool EvalText(RyExecContext &context, RyExpression *expression,
                                       uint16_t code, RyTextOperand &r_text);

  private:
    RyParseStatus ParseObject(RyTokenScanner &scanner, bool optional, bool the_form,
                              RyChunkSlot &r_object);
};

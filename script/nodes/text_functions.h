// The text, digest, binary-record and rounding functions: one node per function, each parsing
// its written form with its own parse code and evaluating its operands with their own codes
// before it calls its routine.
#pragma once

#include "script/nodes/math_functions.h"

// "length" and "len": the number of characters of a text.
class RyLengthFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;
};

// The code of the first character (or two bytes under useunicode) of any value.
class RyCharToNumFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;
};

// The character of a code.
class RyNumToCharFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;
};

// A C-style format filled with the further parameters; its literals keep their backslashes
// for the routine to read.
class RyFormatFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyParameterChain parameters;
};

// A digest of the argument's bytes, as data.
class RyDigestFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyDataRef, RyDataRef &);
    RyDigestFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;

  private:
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

class RyMd5DigestFunction : public RyDigestFunction
{
  public:
    RyMd5DigestFunction();
};

class RySha1DigestFunction : public RyDigestFunction
{
  public:
    RySha1DigestFunction();
};

// A binary record unpacked into the containers that follow the format and the bytes; the
// result is how many values were converted.
class RyBinaryDecodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyParameterChain parameters;
};

// A value rounded half away from zero, to an optional number of decimal places.
class RyRoundFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot value;
    RyExpressionSlot precision;
};

class RyMaxFunction : public RyStatisticsFunction
{
  public:
    RyMaxFunction();
};

class RyMinFunction : public RyStatisticsFunction
{
  public:
    RyMinFunction();
};

// The keys of an array, one a line; a value that is no array has none.
class RyKeysFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot argument;
};

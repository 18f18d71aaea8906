// The text, digest, binary-record and rounding functions: one node per function, each parsing
// its written form with its own parse code and evaluating its operands with their own codes
// before it calls its routine.
#pragma once

#include "statements/functions/conversion_function.h"
#include "statements/functions/math_functions.h"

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

class RyMd5DigestFunction : public RyConversionFunction<RyDataRef, RyDataRef>
{
  public:
    RyMd5DigestFunction();
};

class RySha1DigestFunction : public RyConversionFunction<RyDataRef, RyDataRef>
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
    // The drag or clipboard data property whose keys are asked, or 0 for the argument's.
    uint32_t data_property = 0;
};

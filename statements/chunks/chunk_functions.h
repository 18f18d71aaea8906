// The text and chunk functions: the offsets of a text among the chunks of another, regular
// expression matching and replacing, case mapping, merging, and the conversions between
// characters, code points, bytes and numbers. Each parses its written form with its own parse
// code and evaluates its operands with their own codes before it calls its routine.
#pragma once

#include "statements/chunks/chunk.h"
#include "statements/functions/conversion_function.h"
#include "statements/language/function_node.h"

// "offset", "lineOffset", "itemOffset", "wordOffset" and the rest: where a text is first
// found, counted in chunks of the factory's kind after an optional number skipped.
class RyChunkOffsetFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // 61 to 71: line to byte.
    uint32_t chunk_type = 0;

  private:
    RyExpressionSlot m_needle;
    RyExpressionSlot m_text;
    RyExpressionSlot m_skip;
};

// "matchText" and "matchChunk": whether a regular expression matches, its groups (or their
// character positions) stored into the containers after the pattern.
class RyMatchFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool chunk = false;
    RyParameterChain parameters;
};

// Every match of a regular expression in a text replaced.
class RyReplaceTextFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_text;
    RyExpressionSlot m_pattern;
    RyExpressionSlot m_replacement;
};

// A text in the normalisation form its second argument names.
class RyNormalizeTextFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_text;
    RyExpressionSlot m_form;
};

// A Unicode property of a character, by the property's name.
class RyCodepointPropertyFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_character;
    RyExpressionSlot m_property;
};

// The width of a text in an object's font, or its size or bounds as the mode asks.
class RyMeasureTextFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // Set by the factory for "measureUnicodeText": the text's bytes are UTF-16.
    bool unicode = false;

  private:
    RyExpressionSlot m_text;
    RyChunkSlot m_object;
    RyExpressionSlot m_mode;
};

class RyToUpperFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyToUpperFunction();
};

class RyToLowerFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyToLowerFunction();
};

class RyMergeFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyMergeFunction();
};

class RyBidiDirectionFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyBidiDirectionFunction();
};

// A function of one text argument with an unsigned result.
class RyTextToNumberFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef, uint32_t &);
    RyTextToNumberFunction(uint16_t parse_code, uint16_t code, Routine routine, bool is_signed)
        : m_parse_code(parse_code), m_code(code), m_routine(routine), m_signed(is_signed)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
    // Whether the result is tagged as an integer rather than unsigned.
    bool m_signed;
};

class RyNativeCharToNumFunction : public RyTextToNumberFunction
{
  public:
    RyNativeCharToNumFunction();
};

class RyCodepointToNumFunction : public RyTextToNumberFunction
{
  public:
    RyCodepointToNumFunction();
};

class RyByteToNumFunction : public RyTextToNumberFunction
{
  public:
    RyByteToNumFunction();
};

// A function of one unsigned argument with a text result.
class RyNumberToTextFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, uint32_t, RyStringRef &);
    RyNumberToTextFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

class RyNumToNativeCharFunction : public RyNumberToTextFunction
{
  public:
    RyNumToNativeCharFunction();
};

class RyNumToCodepointFunction : public RyNumberToTextFunction
{
  public:
    RyNumToCodepointFunction();
};

// The byte of a number, as data.
class RyNumToByteFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
};

// Whether a text reads as a number.
class RyIsNumberFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
};

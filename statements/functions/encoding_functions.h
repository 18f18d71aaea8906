// The functions that turn text into bytes and back, pack records, compress, change number
// bases, digest, identify and encode arrays. Each parses its written form with its own parse
// code and evaluates its operands with their own codes, in the order the language defines,
// before it calls its routine; a failing operand calls nothing.
#pragma once

#include "statements/functions/conversion_function.h"
#include "statements/language/function_node.h"

class RyBase64EncodeFunction : public RyConversionFunction<RyDataRef, RyStringRef>
{
  public:
    RyBase64EncodeFunction();
};

class RyBase64DecodeFunction : public RyConversionFunction<RyStringRef, RyDataRef>
{
  public:
    RyBase64DecodeFunction();
};

class RyUrlEncodeFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyUrlEncodeFunction();
};

class RyUrlDecodeFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyUrlDecodeFunction();
};

class RyCompressFunction : public RyConversionFunction<RyDataRef, RyDataRef>
{
  public:
    RyCompressFunction();
};

class RyDecompressFunction : public RyConversionFunction<RyDataRef, RyDataRef>
{
  public:
    RyDecompressFunction();
};

class RyIsoToMacFunction : public RyConversionFunction<RyDataRef, RyDataRef>
{
  public:
    RyIsoToMacFunction();
};

class RyMacToIsoFunction : public RyConversionFunction<RyDataRef, RyDataRef>
{
  public:
    RyMacToIsoFunction();
};

// Text to bytes in a named encoding and back; without a name, "native".
class RyTextEncodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot text;
    RyExpressionSlot encoding;
};

class RyTextDecodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot bytes;
    RyExpressionSlot encoding;
};

// UTF-16 bytes of a text and back; the language forms convert from and to the bytes of a
// language's character set.
class RyUniEncodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot value;
    RyExpressionSlot language;
};

class RyUniDecodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot bytes;
    RyExpressionSlot language;
};

// A binary record packed from a format and the values that follow it.
class RyBinaryEncodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyParameterChain parameters;
};

// The digest of bytes under a named algorithm; the name is evaluated first.
class RyMessageDigestFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot bytes;
    RyExpressionSlot algorithm;
};

class RyRandomBytesFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot count;
};

// A random identifier, or one made from a namespace and a name by MD5 or SHA-1.
class RyUuidFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot kind;
    RyExpressionSlot name_space;
    RyExpressionSlot name;
};

// A number's digits in another base; the target base is evaluated first.
class RyBaseConvertFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot number;
    RyExpressionSlot source_base;
    RyExpressionSlot target_base;
};

// An array as bytes, optionally in the form of an older stack-file version, and back.
class RyArrayEncodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot array;
    RyExpressionSlot version;
};

class RyArrayDecodeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot bytes;
};

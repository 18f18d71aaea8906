// The byte, record, digest, identifier, base and array-encoding functions.
#include "statements/functions/encoding_functions.h"

#include "exec/engine/engine.h"
#include "exec/math/math.h"
#include "exec/security/security.h"
#include "exec/text/arrays.h"
#include "exec/text/filters.h"
#include "exec/text/strings.h"
#include "foundation/strings/string_compare.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"

namespace
{

// Parses and evaluates the functions that turn values into bytes or text and back. Parse moves the
// operand expressions into the node's slots; Eval turns them into owned values, calls a routine of
// the exec layer and stores its answer in r_value. The eight conversion functions supply just two
// codes and a routine to a shared base. One group of codes is reported while parsing, the other
// thrown while evaluating. When an operand fails or a routine raises an error, Eval returns
// without touching r_value, so its caller has to ask the context.
enum : uint16_t
{
    kParseErrorBase64Decode = 25,
    kParseErrorBase64Encode = 26,
    kParseErrorBaseConvert = 27,
    kParseErrorBinaryEncode = 29,
    kParseErrorCompress = 54,
    kParseErrorDecompress = 74,
    kParseErrorIsoToMac = 208,
    kParseErrorMacToIso = 227,
    kParseErrorUrlDecode = 437,
    kParseErrorUrlEncode = 438,
    kParseErrorArrayDecode = 476,
    kParseErrorArrayEncode = 477,
    kParseErrorRandomBytes = 497,
    kParseErrorUuid = 524,
    kParseErrorMessageDigest = 578,

    kExecErrorBase64Decode = 37,
    kExecErrorBase64Encode = 38,
    kExecErrorBaseConvertTarget = 39,
    kExecErrorBaseConvertNumber = 40,
    kExecErrorBaseConvertSource = 41,
    kExecErrorBinaryEncodeValue = 50,
    kExecErrorBinaryEncodeFormat = 51,
    kExecErrorCompress = 114,
    kExecErrorDecompress = 140,
    kExecErrorIsoToMac = 274,
    kExecErrorMacToIso = 296,
    kExecErrorUrlDecode = 614,
    kExecErrorUrlEncode = 615,
    kExecErrorArrayEncode = 669,
    kExecErrorArrayDecode = 671,
    kExecErrorRandomBytes = 717,
    kExecErrorUuidKind = 783,
    kExecErrorUuidArguments = 784,
    kExecErrorUuidUnknownKind = 785,
    kExecErrorUuidNamespace = 786,
    kExecErrorUuidName = 788,
    kExecErrorMessageDigestType = 901,
    kExecErrorMessageDigestBytes = 902,
};

// A parse that failed without its own error gets the function's code at the scanner.
RyParseStatus WithCode(RyParseStatus status, uint16_t code, RyTokenScanner &scanner)
{
    // Any status but normal leaves as an error, so callers of WithCode pass on just two outcomes.
    if (status == kRyParseStatusNormal) return status;
    RyParseErrors->AddFromScanner(code, scanner);
    return kRyParseStatusError;
}

// The static type of the reference picks the overload, and with it the type tag that tells a
// reader how to take the value. No reference is retained here: ownership passes to r_value, so a
// shared constant must be retained before it is stored.
void Store(RyStringRef text, RyExecValue &r_value)
{
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

void Store(RyDataRef bytes, RyExecValue &r_value)
{
    r_value.value = RyValueOf(bytes);
    r_value.type = kRyExecValueTypeDataRef;
}

void Store(RyArrayRef array, RyExecValue &r_value)
{
    r_value.value = RyValueOf(array);
    r_value.type = kRyExecValueTypeArrayRef;
}

} // namespace

// The arguments are the parse code, the execution code and the routine, in that order. Both codes
// come from the same enum, so swapping them would still compile. The template arguments in the
// header name the operand type first and the result type second.
RyBase64EncodeFunction::RyBase64EncodeFunction()
    : RyConversionFunction(kParseErrorBase64Encode, kExecErrorBase64Encode,
                           RyExecFilters::EvalBase64Encode)
{
}

RyBase64DecodeFunction::RyBase64DecodeFunction()
    : RyConversionFunction(kParseErrorBase64Decode, kExecErrorBase64Decode,
                           RyExecFilters::EvalBase64Decode)
{
}

RyUrlEncodeFunction::RyUrlEncodeFunction()
    : RyConversionFunction(kParseErrorUrlEncode, kExecErrorUrlEncode, RyExecFilters::EvalUrlEncode)
{
}

RyUrlDecodeFunction::RyUrlDecodeFunction()
    : RyConversionFunction(kParseErrorUrlDecode, kExecErrorUrlDecode, RyExecFilters::EvalUrlDecode)
{
}

RyCompressFunction::RyCompressFunction()
    : RyConversionFunction(kParseErrorCompress, kExecErrorCompress, RyExecFilters::EvalCompress)
{
}

RyDecompressFunction::RyDecompressFunction()
    : RyConversionFunction(kParseErrorDecompress, kExecErrorDecompress,
                           RyExecFilters::EvalDecompress)
{
}

RyIsoToMacFunction::RyIsoToMacFunction()
    : RyConversionFunction(kParseErrorIsoToMac, kExecErrorIsoToMac, RyExecFilters::EvalIsoToMac)
{
}

RyMacToIsoFunction::RyMacToIsoFunction()
    : RyConversionFunction(kParseErrorMacToIso, kExecErrorMacToIso, RyExecFilters::EvalMacToIso)
{
}

RyParseStatus RyBinaryEncodeFunction::Parse(RyTokenScanner &scanner, bool)
{
    RyParseStatus status = ParseFreeList(scanner, kParseErrorBinaryEncode, parameters.Slot());
    // A list that parses but holds nothing is refused here because Eval uses the first parameter
    // as the format without a null check.
    if (status == kRyParseStatusNormal && parameters.GetFirst() == nullptr)
    {
        // The error is placed at the function's own line and column, not at the point the scanner
        // has reached after the list.
        RyParseErrors->Add(kParseErrorBinaryEncode, GetLine(), GetColumn());
        return kRyParseStatusError;
    }
    return status;
}

void RyBinaryEncodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyParameter *first = parameters.GetFirst();
    RyOwned<RyString> format;
    // The format is evaluated before the values, so when both are bad the format's code is the one
    // thrown.
    if (!first->EvalAsString(context, format.out()))
    {
        context.Throw(kExecErrorBinaryEncodeFormat);
        return;
    }
    RyParameterValues values;
    // The chain starts at the second parameter, so the format is not among the values handed to
    // the routine.
    if (!values.Eval(context, first->GetNext(), kExecErrorBinaryEncodeValue)) return;
    RyDataRef bytes = nullptr;
    RyExecFilters::EvalBinaryEncode(context, format, values.Get(), values.GetCount(), bytes);
    if (context.HasError() || bytes == nullptr) return;
    Store(bytes, r_value);
}

RyParseStatus RyMessageDigestFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    // The form with "the" is refused before an operand is read, which leaves both slots empty.
    if (the_form)
    {
        InitPosition(scanner);
        RyParseErrors->AddFromScanner(kParseErrorMessageDigest, scanner);
        return kRyParseStatusError;
    }
    RyExpression *first = nullptr, *second = nullptr;
    RyParseStatus status = ParseTwoParams(scanner, first, second);
    // The slots take the expressions before the status is looked at, so an operand that was parsed
    // ahead of a failure belongs to the node and is freed with it.
    bytes.reset(first);
    algorithm.reset(second);
    return WithCode(status, kParseErrorMessageDigest, scanner);
}

void RyMessageDigestFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyName> type;
    // The order decides which error a script sees: if both operands are bad, the algorithm's code
    // is thrown and the bytes are not evaluated.
    if (!context.EvalExprAsName(algorithm.get(), kExecErrorMessageDigestType, type.out())) return;
    RyOwned<RyData> data;
    if (!context.EvalExprAsData(bytes.get(), kExecErrorMessageDigestBytes, data.out())) return;
    RyDataRef digest = nullptr;
    RyExecFilters::EvalMessageDigest(context, data, type, digest);
    if (context.HasError() || digest == nullptr) return;
    Store(digest, r_value);
}

RyParseStatus RyRandomBytesFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    // The parse code goes into the call, so unlike the functions with two or three operands this
    // one does not need WithCode.
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorRandomBytes, parsed);
    count.reset(parsed);
    return status;
}

void RyRandomBytesFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t wanted;
    if (!context.EvalExprAsUInt(count.get(), kExecErrorRandomBytes, wanted)) return;
    RyDataRef bytes = nullptr;
    RyExecSecurity::EvalRandomBytes(context, wanted, bytes);
    // A null result alone does not end the call here, as it does in the other functions: it goes
    // on to be replaced by empty data.
    if (context.HasError()) return;
    // A soft failure leaves the reason in the result and answers empty.
    Store(bytes != nullptr ? bytes : RyValueRetain(kRyEmptyData), r_value);
}

RyParseStatus RyUuidFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    // With "the" all three slots stay empty, which Eval reads as a request for a random
    // identifier, the same as an empty argument list.
    if (the_form) return kRyParseStatusNormal;
    // Zeroed, because all three entries are moved into slots whatever the count: with one argument
    // the second and third must be null.
    RyExpression *outputs[kMaxParameters] = {};
    uint32_t found = 0;
    RyParseStatus status = ParseParameters(scanner, outputs, found);
    // Two arguments would be a namespace without a name. Refusing them here means a namespace
    // always comes with a name, so Eval tests the namespace and uses the name unchecked.
    if (status == kRyParseStatusNormal && (found == 0 || found == 1 || found == 3))
    {
        kind.reset(outputs[0]);
        name_space.reset(outputs[1]);
        name.reset(outputs[2]);
        return status;
    }
    // No slot has taken the expressions on this path, so they have to be deleted here or they
    // would leak.
    DeleteParameters(outputs, found);
    RyParseErrors->AddFromScanner(kParseErrorUuid, scanner);
    return kRyParseStatusError;
}

void RyUuidFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef uuid = nullptr;
    if (kind == nullptr)
        RyExecEngine::EvalRandomUuid(context, uuid);
    else
    {
        RyOwned<RyString> type;
        if (!context.EvalExprAsString(kind.get(), kExecErrorUuidKind, type.out())) return;
        // The kind is compared without regard to case, so "MD5" and "md5" choose the same branch.
        bool md5 = RyStringIsEqualToCString(type, "md5", kRyStringOptionCaseless);
        bool sha1 = RyStringIsEqualToCString(type, "sha1", kRyStringOptionCaseless);
        if (RyStringIsEqualToCString(type, "random", kRyStringOptionCaseless))
        {
            // The kind is known only at run time, so a call with "random", a namespace and a name
            // passes Parse and is turned down here.
            if (name_space != nullptr)
            {
                context.Throw(kExecErrorUuidArguments);
                return;
            }
            RyExecEngine::EvalRandomUuid(context, uuid);
        }
        else if (md5 || sha1)
        {
            // The reverse case: a call with "md5" alone has one argument, which Parse accepts, but
            // there is nothing to make the identifier from.
            if (name_space == nullptr)
            {
                context.Throw(kExecErrorUuidArguments);
                return;
            }
            RyOwned<RyString> space, text;
            // The namespace is evaluated first, and if it fails the name is not evaluated at all.
            if (!context.EvalExprAsString(name_space.get(), kExecErrorUuidNamespace, space.out()) ||
                !context.EvalExprAsString(name.get(), kExecErrorUuidName, text.out()))
                return;
            if (md5)
                RyExecEngine::EvalMD5Uuid(context, space, text, uuid);
            else
                RyExecEngine::EvalSHA1Uuid(context, space, text, uuid);
        }
        else
        {
            context.Throw(kExecErrorUuidUnknownKind);
            return;
        }
    }
    if (context.HasError() || uuid == nullptr) return;
    Store(uuid, r_value);
}

RyParseStatus RyBaseConvertFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    if (the_form)
    {
        InitPosition(scanner);
        RyParseErrors->AddFromScanner(kParseErrorBaseConvert, scanner);
        return kRyParseStatusError;
    }
    RyExpression *first = nullptr, *second = nullptr, *third = nullptr;
    RyParseStatus status = ParseThreeParams(scanner, first, second, third);
    number.reset(first);
    source_base.reset(second);
    target_base.reset(third);
    return WithCode(status, kParseErrorBaseConvert, scanner);
}

void RyBaseConvertFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    uint32_t target, source;
    // Target base, source base, number: this order runs against the written one and fixes which
    // code is thrown when several operands are bad.
    if (!context.EvalExprAsUInt(target_base.get(), kExecErrorBaseConvertTarget, target) ||
        !context.EvalExprAsUInt(source_base.get(), kExecErrorBaseConvertSource, source))
        return;
    RyOwned<RyString> digits;
    if (!context.EvalExprAsString(number.get(), kExecErrorBaseConvertNumber, digits.out())) return;
    // A base beyond 32 bits is as wrong as 37: the routine answers 41 and 39 for both.
    int32_t from = source > 0x7FFFFFFFu ? 0 : int32_t(source);
    // The highest base passed through is 2147483647; 2147483648 would turn negative in the cast
    // and becomes 0 instead.
    int32_t to = target > 0x7FFFFFFFu ? 0 : int32_t(target);
    RyStringRef converted = nullptr;
    RyExecMath::EvalBaseConvert(context, digits, from, to, converted);
    if (context.HasError() || converted == nullptr) return;
    Store(converted, r_value);
}

RyParseStatus RyArrayEncodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    InitPosition(scanner);
    RyExpression *first = nullptr, *second = nullptr;
    // With one argument second stays null, and the empty version slot marks the version as not
    // given.
    RyParseStatus status = ParseOneOrTwoParams(scanner, the_form, first, second);
    array.reset(first);
    version.reset(second);
    return WithCode(status, kParseErrorArrayEncode, scanner);
}

void RyArrayEncodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyArray> elements;
    if (!context.EvalExprAsArray(array.get(), kExecErrorArrayEncode, elements.out())) return;
    RyOwned<RyString> form;
    // Array and version share one execution code, so the code alone does not tell which of them
    // failed.
    if (!context.EvalOptionalExprAsNullableString(version.get(), kExecErrorArrayEncode, form.out()))
        return;
    RyDataRef bytes = nullptr;
    RyExecArrays::EvalArrayEncode(context, elements, form, bytes);
    if (context.HasError() || bytes == nullptr) return;
    Store(bytes, r_value);
}

RyParseStatus RyArrayDecodeFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    RyExpression *parsed = nullptr;
    // The operand is moved into its slot whatever the status, so the node owns it even after a
    // failed parse.
    RyParseStatus status = ParseOneArgument(scanner, the_form, kParseErrorArrayDecode, parsed);
    bytes.reset(parsed);
    return status;
}

void RyArrayDecodeFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyOwned<RyData> data;
    if (!context.EvalExprAsData(bytes.get(), kExecErrorArrayDecode, data.out())) return;
    RyArrayRef decoded = nullptr;
    RyExecArrays::EvalArrayDecode(context, data, decoded);
    // The context is asked first, but a null array without an error also ends the call with
    // r_value unchanged.
    if (context.HasError() || decoded == nullptr) return;
    Store(decoded, r_value);
}

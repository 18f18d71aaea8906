// The value holders of new-style externals and their conversions: a value goes in or comes out
// in the form the options word names, numbers and text converting as a script would see them.
#include "objects/externals/variables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "objects/engine/state.h"
#include "script/value_helpers.h"
#include "script/variable.h"

namespace
{

// The context and the `it` variable of the external call now running, both null while no
// RyExternalCallScope is alive. They are plain globals without locking.
RyExecContext *s_context = nullptr;
RyExternalVariable *s_it = nullptr;

// The low eight bits of the options word name the value form. The bits from 26 up carry the
// conversion settings read below.
uint32_t TypeOf(uint32_t options)
{
    return options & 0xFF;
}

// Drops whatever failure the engine left pending: the interface answers codes only.
RyExternalError Failed(RyExternalError code = kRyExternalErrorOutOfMemory)
{
    RyErrorReset();
    return code;
}

// Turns the true or false of SetValue into an answer code. A refused store clears the pending
// engine error and answers out of memory.
RyExternalError Store(RyExternalVariable &variable, RyValueRef value)
{
    return variable.SetValue(value) ? kRyExternalErrorNone : Failed();
}

// Reads the top two bits of the options: 0 leaves the choice to the current context, 1 forces case
// to matter, 2 and 3 ignore case. So 0x40000000 >> 30 is 1, case-sensitive whatever the script has
// set.
bool CaseSensitive(uint32_t options)
{
    switch (options >> 30)
    {
    case 0:
        return RyExternalCurrentContext().IsCaseSensitive();
    case 1:
        return true;
    default:
        return false;
    }
}

// Bits 28 and 29 work like the case bits: 0 asks the context, 1 turns octal reading on, 2 and 3
// turn it off. The mask with 3 is needed here because the case bits sit directly above.
bool OctalsOn(uint32_t options)
{
    switch ((options >> 28) & 3)
    {
    case 0:
        return RyExternalCurrentContext().HasFlag(kRyExecFlagConvertOctals);
    case 1:
        return true;
    default:
        return false;
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// An unsigned magnitude in hexadecimal after "0x", octal, or decimal; *r_end past the digits.
// False on overflow past 32 bits.
bool ParseMagnitude(const char *&x_at, const char *end, bool octal, uint64_t &r_value,
                    bool &r_digits)
{
    uint32_t base = 10;
    // The prefix counts only when both characters lie before the end. "0x" with nothing after it
    // is consumed and then reports no digits, which callers answer as not a number.
    if (end - x_at >= 2 && x_at[0] == '0' && (x_at[1] == 'x' || x_at[1] == 'X'))
    {
        base = 16;
        x_at += 2;
    }
    else if (octal && x_at < end && *x_at == '0')
        base = 8;
    // 64 bits leave room for one step beyond the limit: the value is at most 0xFFFFFFFF before
    // each step, so value * 16 + 15 cannot wrap before the check sees it.
    uint64_t value = 0;
    r_digits = false;
    // With "0x1F" the loop makes 1, then 1 * 16 + 15 = 31. With octal on, "017" makes 0, 1, then 1
    // * 8 + 7 = 15.
    for (; x_at < end; x_at++)
    {
        char c = *x_at;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = uint32_t(c - 'A' + 10);
        else
            break;
        // An 8 or 9 in an octal number ends the digits instead of failing here. "09" stops with
        // value 0 at the 9, and the caller then rejects the text for the character left over.
        if (digit >= base) break;
        value = value * base + digit;
        // 4294967295 passes and 4294967296 fails. On failure r_value is not written, so callers
        // must return before reading it.
        if (value > 0xFFFFFFFFull) return false;
        r_digits = true;
    }
    r_value = value;
    return true;
}

// Reads the whole text as a 32-bit integer, allowing blanks around it, one sign and a fraction of
// zeros: " -12.00 " gives -12. Nothing is written to r_value unless the text converts.
RyExternalError TextToInteger(const char *at, const char *end, uint32_t options, bool is_signed,
                              int64_t &r_value)
{
    while (at < end && IsBlank(*at))
        at++;
    if (at == end) return kRyExternalErrorNotANumber;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    // Must be worked out before ParseMagnitude, which moves past the prefix. It keeps a fraction
    // from being accepted after hexadecimal digits, so "0x10.0" is not a number.
    bool hex = end - at >= 2 && at[0] == '0' && (at[1] == 'x' || at[1] == 'X');
    uint64_t magnitude;
    bool digits;
    if (!ParseMagnitude(at, end, OctalsOn(options), magnitude, digits))
        return kRyExternalErrorOverflow;
    if (!digits) return kRyExternalErrorNotANumber;
    // A fraction is allowed as long as its digits are zeros: "12.00" is 12, while "12.05" answers
    // not an integer at the 5. A point that ends the text, as in "12.", is not a number.
    if (!hex && at < end && *at == '.')
    {
        at++;
        if (at == end) return kRyExternalErrorNotANumber;
        for (; at < end && *at >= '0' && *at <= '9'; at++)
            if (*at != '0') return kRyExternalErrorNotAnInteger;
    }
    while (at < end && IsBlank(*at))
        at++;
    // Anything left after the trailing blanks spoils the whole text, so "12 apples" is refused
    // instead of read as 12.
    if (at != end) return kRyExternalErrorNotANumber;
    // "-0" is accepted as the unsigned 0, but "-1" overflows.
    if (!is_signed && negative && magnitude != 0) return kRyExternalErrorOverflow;
    int64_t value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    // The magnitude may use all 32 bits, so the signed range needs its own check after the sign is
    // applied: "-2147483648" fits and "2147483648" overflows.
    if (is_signed && (value < INT32_MIN || value > INT32_MAX)) return kRyExternalErrorOverflow;
    r_value = value;
    return kRyExternalErrorNone;
}

// Accepts a real that lies within kEpsilon of a whole number, so small rounding errors from
// arithmetic do not make an integer unreadable. Anything further off, such as 2.5, answers not an
// integer.
RyExternalError RealToInteger(double real, bool is_signed, int64_t &r_value)
{
    constexpr double kEpsilon = 2.220446049250313e-15;
    // Working on the magnitude makes the tolerance the same on both sides of zero. The sign is put
    // back before the range check.
    double magnitude = std::fabs(real);
    double whole = std::floor(magnitude);
    double fraction = magnitude - whole;
    if (fraction >= kEpsilon)
    {
        // A fraction just under 1 belongs to the next whole number. For 2.9999999999999996 floor
        // gives 2 and the gap to 1 is about 4.4e-16, below kEpsilon, so the result is 3.
        if (1.0 - fraction >= kEpsilon) return kRyExternalErrorNotAnInteger;
        whole += 1;
    }
    double value = real < 0 ? -whole : whole;
    // The limits are compared as doubles, which hold them exactly, before the cast, because
    // converting an out-of-range double to an integer is undefined in C++.
    if (is_signed ? (value < -2147483648.0 || value > 2147483647.0)
                  : (value < 0 || value > 4294967295.0))
        return kRyExternalErrorOverflow;
    r_value = int64_t(value);
    return kRyExternalErrorNone;
}

// Reads the whole text as a real. Hexadecimal and octal go through ParseMagnitude and so keep its
// 32-bit limit, while other text goes to strtod. r_value is written only on success, so a failed
// fetch leaves the caller's number alone.
RyExternalError TextToReal(const char *at, const char *end, uint32_t options, double &r_value)
{
    while (at < end && IsBlank(*at))
        at++;
    bool negative = false;
    // The sign is taken here so that it also works before a prefix: "-0x10" is read as 16 and
    // negated to -16.
    if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
    if (at == end) return kRyExternalErrorNotANumber;
    double value;
    if ((end - at >= 2 && at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) ||
        (OctalsOn(options) && *at == '0'))
    {
        uint64_t magnitude;
        bool digits;
        if (!ParseMagnitude(at, end, OctalsOn(options), magnitude, digits))
            return kRyExternalErrorOverflow;
        if (!digits) return kRyExternalErrorNotANumber;
        value = double(magnitude);
    }
    else
    {
        // strtod needs a terminated string, and the text is bounded only by its end pointer, so it
        // is copied. At most 383 characters fit, and characters beyond them other than blanks are
        // left over and make the text not a number.
        char buffer[384];
        size_t length = std::min<size_t>(size_t(end - at), sizeof buffer - 1);
        memcpy(buffer, at, length);
        buffer[length] = 0;
        char *stop = nullptr;
        value = strtod(buffer, &stop);
        if (stop == buffer) return kRyExternalErrorNotANumber;
        // Moves the original pointer by as much as strtod used in the copy, so the leftover check
        // below works on the caller's text. For "1e3x" it stops at the x and the text is refused.
        at += stop - buffer;
    }
    while (at < end && IsBlank(*at))
        at++;
    if (at != end) return kRyExternalErrorNotANumber;
    r_value = negative ? -value : value;
    return kRyExternalErrorNone;
}

// The text form of the value as native characters the caller frees.
RyExternalError NativeTextOf(RyValueRef value, uint32_t options, char *&r_chars, uint32_t &r_count)
{
    // The intermediate string is released on return. Only the native characters pass to the
    // caller, and only when the answer is no error.
    RyOwned<RyString> text;
    RyExternalError error = RyExternalValueToText(value, options, text.out());
    if (error != kRyExternalErrorNone) return error;
    if (!RyStringNormalizeAndConvertToNative(text, r_chars, r_count)) return Failed();
    return kRyExternalErrorNone;
}

RyExternalError FetchInteger(RyValueRef value, uint32_t options, bool is_signed, int64_t &r_value)
{
    // Numbers skip the text form, so the number format in the options or the context cannot cost
    // them digits or turn them into something unreadable.
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        return RealToInteger(RyNumberFetchAsReal(RyValueAs<RyNumber>(value)), is_signed, r_value);
    char *chars = nullptr;
    uint32_t count = 0;
    RyExternalError error = NativeTextOf(value, options, chars, count);
    if (error != kRyExternalErrorNone) return error;
    error = TextToInteger(chars, chars + count, options, is_signed, r_value);
    // Freed whether or not the parse succeeded, since the caller gets only the integer.
    RyMemoryDeallocate(chars);
    return error;
}

// Decodes text of the string forms 5 to 10 and 22.
RyExternalError StringFromForm(uint32_t type, const void *value, RyStringRef &r_string)
{
    bool made;
    // Counted forms pass their length on, so a zero inside the text does not end it. The C string
    // forms are measured up to their first zero and therefore need a terminator. On success the
    // caller owns r_string.
    switch (type)
    {
    case kRyExternalValueNativeChars:
    {
        auto *text = static_cast<const RyExternalString *>(value);
        made = RyStringCreateWithNativeChars(text->buffer, text->length, r_string);
        break;
    }
    case kRyExternalValueNativeCString:
    {
        auto *text = static_cast<const char *>(value);
        made = RyStringCreateWithNativeChars(text, uint32_t(strlen(text)), r_string);
        break;
    }
    case kRyExternalValueUtf8Chars:
    {
        auto *text = static_cast<const RyExternalString *>(value);
        made = RyStringCreateWithBytes(text->buffer, text->length, kRyStringEncodingUTF8, false,
                                       r_string);
        break;
    }
    case kRyExternalValueUtf8CString:
    {
        auto *text = static_cast<const char *>(value);
        made = RyStringCreateWithBytes(text, uint32_t(strlen(text)), kRyStringEncodingUTF8, false,
                                       r_string);
        break;
    }
    case kRyExternalValueUtf16Chars:
    {
        auto *text = static_cast<const RyExternalUnicodeString *>(value);
        made = RyStringCreateWithChars(reinterpret_cast<const char16_t *>(text->buffer),
                                       text->length, r_string);
        break;
    }
    case kRyExternalValueUtf16CString:
    {
        auto *text = static_cast<const char16_t *>(value);
        // Counts 16-bit units, not characters: a surrogate pair adds 2.
        uint32_t length = 0;
        while (text[length] != 0)
            length++;
        made = RyStringCreateWithChars(text, length, r_string);
        break;
    }
    case kRyExternalValueNativeChar:
        made = RyStringCreateWithNativeChars(static_cast<const char *>(value), 1, r_string);
        break;
    default:
        return kRyExternalErrorBadValueType;
    }
    return made ? kRyExternalErrorNone : Failed();
}

bool IsStringForm(uint32_t type)
{
    // Relies on the string forms being numbered in one unbroken run from native chars to UTF-16 C
    // string, with the single native character standing apart.
    return (type >= kRyExternalValueNativeChars && type <= kRyExternalValueUtf16CString) ||
           type == kRyExternalValueNativeChar;
}

// The text of the string forms 5 to 10 and 22 into the caller's output.
RyExternalError FetchText(RyExternalVariable &variable, uint32_t options, void *r_value)
{
    RyOwned<RyString> text;
    RyExternalError error = RyExternalValueToText(variable.GetValue(), options, text.out());
    if (error != kRyExternalErrorNone) return error;
    // The variable goes along as the owner, so the native characters are kept by it. A pointer
    // fetched this way lasts until the variable's next native text fetch or its end.
    return RyExternalTextToForm(text, TypeOf(options), r_value, &variable);
}

// The array a holder's value is, for element operations: null for the empty value, error 14
// for anything else.
RyExternalError ArrayOf(RyExternalVariable &variable, RyArrayRef &r_array)
{
    RyValueRef value = variable.GetValue();
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
    {
        // The array is borrowed from the variable. It must not be changed in place or used after
        // the variable gets another value, so the callers that modify it work on a copy.
        r_array = RyValueAs<RyArray>(value);
        return kRyExternalErrorNone;
    }
    // An empty value counts as an array without keys, which lets a fresh variable be counted,
    // iterated or given its first key.
    if (RyValueIsEmpty(value))
    {
        r_array = nullptr;
        return kRyExternalErrorNone;
    }
    return kRyExternalErrorNotAnArray;
}

RyExternalError KeyOf(uint32_t options, void *key, RyNameRef &r_name)
{
    uint32_t type = TypeOf(options);
    // Keys are accepted only as terminated text, native or UTF-8. The form is checked before the
    // pointer, so a wrong form is reported even when the key is null.
    if (type != kRyExternalValueNativeCString && type != kRyExternalValueUtf8CString)
        return kRyExternalErrorBadValueType;
    if (key == nullptr) return kRyExternalErrorNoValue;
    RyOwned<RyString> text;
    RyExternalError error = StringFromForm(type, key, text.out());
    if (error != kRyExternalErrorNone) return error;
    // The name is a new reference that the caller must release. The callers here hold it in a
    // RyOwned.
    return RyNameCreate(text, r_name) ? kRyExternalErrorNone : Failed();
}

RyExternalVariable *NewTemporary(RyValueRef value)
{
    // Gives null instead of throwing when memory runs out, so each caller must check before using
    // the result. The caller ends its use with Release.
    return new (std::nothrow) RyExternalValueVariable(value, true);
}

} // namespace

RyExternalVariable::~RyExternalVariable()
{
    // The buffer goes with the variable, so native text fetched from it must not be read after the
    // last Release.
    RyMemoryDeallocate(m_buffer);
}

void RyExternalVariable::Release()
{
    // The variable may be gone after this call, so neither the pointer nor a handle made from it
    // may be used unless the caller holds another reference.
    if (--m_references == 0) delete this;
}

void RyExternalVariable::AdoptBuffer(char *buffer)
{
    // A variable keeps one buffer at a time. Taking a new one frees the last, which ends the life
    // of pointers handed out from it.
    RyMemoryDeallocate(m_buffer);
    m_buffer = buffer;
}

// A null value becomes the empty string, so reading a new variable always finds a value to look
// at.
RyExternalValueVariable::RyExternalValueVariable(RyValueRef value, bool temporary)
    : m_value(RyValueRetain(value != nullptr ? value : RyValueOf(kRyEmptyString))),
      m_temporary(temporary)
{
}

bool RyExternalValueVariable::SetValue(RyValueRef value)
{
    // The new value is retained before the old one is let go, so storing the value the variable
    // already holds cannot destroy it halfway.
    m_value.reset(RyValueRetain(value));
    return true;
}

RyValueRef RyExternalReferenceVariable::GetValue() const
{
    // Reads through to the script's container or variable on each call, so changes the script
    // makes are seen. The container wins when set; otherwise m_variable must not be null.
    RyValueRef value =
        m_container != nullptr ? m_container->GetValueRef() : m_variable->GetValueRef();
    // A script variable without a value reads as the empty string, which spares the callers a null
    // check.
    return value != nullptr ? value : RyValueOf(kRyEmptyString);
}

bool RyExternalReferenceVariable::SetValue(RyValueRef value)
{
    // Writes go to the same place that GetValue reads, so the script sees the new value directly.
    return m_container != nullptr ? m_container->SetValue(value) : m_variable->SetValue(value);
}

RyExecContext &RyExternalCurrentContext()
{
    // The running call comes first, since its context holds the settings of the script that made
    // the call. The engine's default context serves between calls.
    if (s_context != nullptr) return *s_context;
    if (RyEngineDefaultContext != nullptr) return *RyEngineDefaultContext;
    // Before start-up and in tools without an engine: settings of a fresh context, made once
    // and kept, since externals may ask at any time.
    static RyExecContext *s_fallback = new RyExecContext;
    return *s_fallback;
}

// Saves the outer call's context and `it` before replacing them, so a nested external call can run
// and hand them back. Scopes must end in the reverse order of their start, as local objects do.
RyExternalCallScope::RyExternalCallScope(RyExecContext &context, RyExternalVariable *it)
    : m_outer_context(s_context), m_outer_it(s_it)
{
    s_context = &context;
    s_it = it;
}

RyExternalCallScope::~RyExternalCallScope()
{
    s_context = m_outer_context;
    s_it = m_outer_it;
}

RyExternalVariable *RyExternalCurrentIt()
{
    return s_it;
}

// Writes text in one string form. Memory put into r_result belongs to the caller, except that
// native text is kept by the owner when one is given. The UTF-8 and UTF-16 forms leave their
// memory to the caller even with an owner.
RyExternalError RyExternalTextToForm(RyStringRef text, uint32_t type, void *r_result,
                                     RyExternalVariable *owner)
{
    switch (type)
    {
    case kRyExternalValueNativeChars:
    case kRyExternalValueNativeCString:
    case kRyExternalValueNativeChar:
    {
        char *chars = nullptr;
        uint32_t count = 0;
        if (!RyStringNormalizeAndConvertToNative(text, chars, count)) return Failed();
        // One character is copied out, so the buffer can go at once. Empty text gives a zero
        // character, not an error.
        if (type == kRyExternalValueNativeChar)
        {
            *static_cast<char *>(r_result) = count > 0 ? chars[0] : '\0';
            RyMemoryDeallocate(chars);
            return kRyExternalErrorNone;
        }
        if (owner != nullptr)
        {
            // A zero inside the text would make a C string reader stop early, so it is refused.
            // "a", zero, "b" has count 3, and memchr finds the zero at offset 1. The counted form
            // passes, as its reader has the length.
            if (type == kRyExternalValueNativeCString && memchr(chars, 0, count) != nullptr)
            {
                RyMemoryDeallocate(chars);
                return kRyExternalErrorNotACString;
            }
            // From here the variable frees the characters, so the caller must not. This also frees
            // the text of its previous native fetch.
            owner->AdoptBuffer(chars);
        }
        if (type == kRyExternalValueNativeChars)
            *static_cast<RyExternalString *>(r_result) = {chars, count};
        else
            *static_cast<char **>(r_result) = chars;
        return kRyExternalErrorNone;
    }
    case kRyExternalValueUtf8Chars:
    case kRyExternalValueUtf8CString:
    {
        char *bytes = nullptr;
        uint32_t count = 0;
        if (!RyStringConvertToUTF8(text, bytes, count)) return Failed();
        if (type == kRyExternalValueUtf8Chars)
            *static_cast<RyExternalString *>(r_result) = {bytes, count};
        else
            *static_cast<char **>(r_result) = bytes;
        return kRyExternalErrorNone;
    }
    case kRyExternalValueUtf16Chars:
    case kRyExternalValueUtf16CString:
    {
        uint32_t length = RyStringGetLength(text);
        char16_t *units = nullptr;
        // The extra unit holds the terminating zero, so text of 5 units allocates 6. The length
        // reported in the counted form stays 5.
        if (!RyMemoryAllocateUnits(size_t(length) + 1, units)) return Failed();
        RyStringGetChars(text, {0, length}, units);
        units[length] = 0;
        if (type == kRyExternalValueUtf16Chars)
            *static_cast<RyExternalUnicodeString *>(r_result) = {
                reinterpret_cast<const uint16_t *>(units), length};
        else
            *static_cast<uint16_t **>(r_result) = reinterpret_cast<uint16_t *>(units);
        return kRyExternalErrorNone;
    }
    default:
        return kRyExternalErrorBadValueType;
    }
}

// On success r_text is a reference of the caller's own, including where the value already is text
// and is merely retained. Values without a text form, such as arrays, answer not a string.
RyExternalError RyExternalValueToText(RyValueRef value, uint32_t options, RyStringRef &r_text)
{
    bool made = true;
    // A null pointer is treated as the empty value, so it gives empty text.
    switch (value != nullptr ? RyValueGetTypeCode(value) : kRyValueTypeCodeNull)
    {
    case kRyValueTypeCodeNull:
        r_text = RyValueRetain(kRyEmptyString);
        break;
    case kRyValueTypeCodeBoolean:
        made = RyStringCreateWithCString(value == RyValueOf(kRyTrue) ? "true" : "false", r_text);
        break;
    case kRyValueTypeCodeNumber:
    {
        double real = RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
        // Bits 26 and 27 choose the number format. For 0.1, setting 1 gives "0.100000", 2 gives
        // "1.000000e-01" and 3 gives "0.1". Setting 0 leaves it to the current context.
        switch ((options >> 26) & 3)
        {
        case 0:
            made = RyExternalCurrentContext().FormatReal(real, r_text);
            break;
        case 1:
            made = RyStringFormat(r_text, "%f", real);
            break;
        case 2:
            made = RyStringFormat(r_text, "%e", real);
            break;
        default:
            made = RyStringFormat(r_text, "%0.16g", real);
            break;
        }
        break;
    }
    case kRyValueTypeCodeName:
        r_text = RyValueRetain(RyNameGetString(RyValueAs<RyName>(value)));
        break;
    case kRyValueTypeCodeString:
        r_text = RyValueRetain(RyValueAs<RyString>(value));
        break;
    case kRyValueTypeCodeData:
    {
        auto data = RyValueAs<RyData>(value);
        // The bytes are taken as native characters one for one, with the length passed on so that
        // zeros inside survive.
        made = RyStringCreateWithNativeChars(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                             RyDataGetLength(data), r_text);
        break;
    }
    default:
        return kRyExternalErrorNotAString;
    }
    return made ? kRyExternalErrorNone : Failed();
}

RyExternalError RyExternalVariableCreate(RyExternalVariableRef *r_variable)
{
    if (r_variable == nullptr) return kRyExternalErrorNoValue;
    // The new variable starts with the empty string, and the caller has to release it.
    RyExternalVariable *variable = NewTemporary(nullptr);
    if (variable == nullptr) return kRyExternalErrorOutOfMemory;
    *r_variable = variable->AsRef();
    return kRyExternalErrorNone;
}

RyExternalError RyExternalVariableRetain(RyExternalVariableRef variable)
{
    if (variable == nullptr) return kRyExternalErrorNoVariable;
    RyExternalVariable::FromRef(variable)->Retain();
    return kRyExternalErrorNone;
}

RyExternalError RyExternalVariableRelease(RyExternalVariableRef variable)
{
    if (variable == nullptr) return kRyExternalErrorNoVariable;
    RyExternalVariable::FromRef(variable)->Release();
    return kRyExternalErrorNone;
}

RyExternalError RyExternalVariableQuery(RyExternalVariableRef ref, uint32_t tag, void *r_result)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (r_result == nullptr) return kRyExternalErrorNoValue;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    RyValueRef value = variable.GetValue();
    switch (tag)
    {
    case 1:
        *static_cast<bool *>(r_result) = variable.IsTemporary();
        return kRyExternalErrorNone;
    case 2:
        *static_cast<bool *>(r_result) = variable.IsTransient();
        return kRyExternalErrorNone;
    case 3:
    {
        uint32_t kind = 0;
        // Each value falls in one class: 1 for what reads as plain text, booleans and data
        // included, 2 for numbers, 4 for arrays, and 0 for the rest.
        switch (RyValueGetTypeCode(value))
        {
        case kRyValueTypeCodeNull:
        case kRyValueTypeCodeBoolean:
        case kRyValueTypeCodeName:
        case kRyValueTypeCodeString:
        case kRyValueTypeCodeData:
            kind = 1;
            break;
        case kRyValueTypeCodeNumber:
            kind = 2;
            break;
        case kRyValueTypeCodeArray:
            kind = 4;
            break;
        default:
            break;
        }
        *static_cast<uint32_t *>(r_result) = kind;
        return kRyExternalErrorNone;
    }
    case 4:
        *static_cast<uint32_t *>(r_result) = variable.IsTemporary() ? variable.GetReferences() : 0;
        return kRyExternalErrorNone;
    case 5:
        *static_cast<bool *>(r_result) =
            RyValueGetTypeCode(value) == kRyValueTypeCodeArray || RyValueIsEmpty(value);
        return kRyExternalErrorNone;
    case 6:
    {
        // The empty value counts as a sequence. An array does when its indexes 1 to the key count
        // are all there, which leaves no room for another key: keys 1, 2, 4 give a count of 3,
        // index 3 is missing, and the answer is false.
        bool sequence = RyValueIsEmpty(value);
        if (!sequence && RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
        {
            auto array = RyValueAs<RyArray>(value);
            sequence = true;
            for (uint32_t index = 1; sequence && index <= RyArrayGetCount(array); index++)
            {
                RyValueRef element = nullptr;
                sequence = RyArrayFetchValueAtIndex(array, int32_t(index), element);
            }
        }
        *static_cast<bool *>(r_result) = sequence;
        return kRyExternalErrorNone;
    }
    case 7:
        *static_cast<bool *>(r_result) = RyValueIsEmpty(value);
        return kRyExternalErrorNone;
    default:
        return kRyExternalErrorBadVariableQuery;
    }
}

RyExternalError RyExternalVariableClear(RyExternalVariableRef ref)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    // Only the value is replaced. The variable and the buffer of an earlier native fetch stay, so
    // text already handed out can still be read.
    return Store(*RyExternalVariable::FromRef(ref), RyValueOf(kRyEmptyString));
}

RyExternalError RyExternalVariableExchange(RyExternalVariableRef left_ref,
                                           RyExternalVariableRef right_ref)
{
    if (left_ref == nullptr || right_ref == nullptr) return kRyExternalErrorNoVariable;
    RyExternalVariable &left = *RyExternalVariable::FromRef(left_ref);
    RyExternalVariable &right = *RyExternalVariable::FromRef(right_ref);
    // The left value must be held on its own, because storing into the left variable drops its
    // reference and could free the value before it reaches the right one.
    RyOwned<RyValue> held(RyValueRetain(left.GetValue()));
    RyExternalError error = Store(left, right.GetValue());
    if (error != kRyExternalErrorNone) return error;
    return Store(right, held);
}

RyExternalError RyExternalVariableStore(RyExternalVariableRef ref, uint32_t options, void *value)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (value == nullptr) return kRyExternalErrorNoValue;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    uint32_t type = TypeOf(options);
    switch (type)
    {
    case kRyExternalValueVariable:
    {
        // For this form the pointer is the other variable's handle itself, not the address of one.
        auto other = static_cast<RyExternalVariableRef>(value);
        return Store(variable, RyExternalVariable::FromRef(other)->GetValue());
    }
    case kRyExternalValueBoolean:
        return Store(variable, RyValueOf(*static_cast<bool *>(value) ? kRyTrue : kRyFalse));
    case kRyExternalValueInteger:
    case kRyExternalValueCardinal:
    case kRyExternalValueReal:
    {
        RyOwned<RyNumber> number;
        bool made =
            type == kRyExternalValueInteger
                ? RyNumberCreateWithInteger(*static_cast<int32_t *>(value), number.out())
            : type == kRyExternalValueCardinal
                ? RyNumberCreateWithUnsignedInteger(*static_cast<uint32_t *>(value), number.out())
                : RyNumberCreateWithReal(*static_cast<double *>(value), number.out());
        // The local holder releases its reference on return, so the number lives on only through
        // the variable.
        return made ? Store(variable, RyValueOf(number.get())) : Failed();
    }
    default:
    {
        if (!IsStringForm(type)) return kRyExternalErrorBadValueType;
        RyOwned<RyString> text;
        RyExternalError error = StringFromForm(type, value, text.out());
        return error != kRyExternalErrorNone ? error : Store(variable, RyValueOf(text.get()));
    }
    }
}

RyExternalError RyExternalVariableFetch(RyExternalVariableRef ref, uint32_t options, void *r_value)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (r_value == nullptr) return kRyExternalErrorNoValue;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    RyValueRef value = variable.GetValue();
    uint32_t type = TypeOf(options);
    switch (type)
    {
    case kRyExternalValueVariable:
        // r_value is the handle of a variable that receives the value as it is, without
        // conversion, so arrays can be fetched this way too.
        return Store(*RyExternalVariable::FromRef(static_cast<RyExternalVariableRef>(r_value)),
                     value);
    case kRyExternalValueBoolean:
    {
        // A real boolean is settled by comparing it with the shared true object. Other values must
        // read as "true" or "false" in any mix of case: "TRUE" works, while the number 1 becomes
        // "1" and answers not a boolean.
        if (RyValueGetTypeCode(value) == kRyValueTypeCodeBoolean)
        {
            *static_cast<bool *>(r_value) = value == RyValueOf(kRyTrue);
            return kRyExternalErrorNone;
        }
        RyOwned<RyString> text;
        RyExternalError error = RyExternalValueToText(value, options, text.out());
        if (error != kRyExternalErrorNone) return error;
        if (RyStringIsEqualToCString(text, "true", kRyStringOptionCaseless))
            *static_cast<bool *>(r_value) = true;
        else if (RyStringIsEqualToCString(text, "false", kRyStringOptionCaseless))
            *static_cast<bool *>(r_value) = false;
        else
            return kRyExternalErrorNotABoolean;
        return kRyExternalErrorNone;
    }
    case kRyExternalValueInteger:
    case kRyExternalValueCardinal:
    {
        int64_t integer = 0;
        RyExternalError error =
            FetchInteger(value, options, type == kRyExternalValueInteger, integer);
        if (error != kRyExternalErrorNone) return error;
        // FetchInteger has already checked the range for the form asked for, so neither cast can
        // lose bits.
        if (type == kRyExternalValueInteger)
            *static_cast<int32_t *>(r_value) = int32_t(integer);
        else
            *static_cast<uint32_t *>(r_value) = uint32_t(integer);
        return kRyExternalErrorNone;
    }
    case kRyExternalValueReal:
    {
        // Numbers are handed over directly at full precision. Going through text would round them
        // to the number format in force.
        if (RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
        {
            *static_cast<double *>(r_value) = RyNumberFetchAsReal(RyValueAs<RyNumber>(value));
            return kRyExternalErrorNone;
        }
        char *chars = nullptr;
        uint32_t count = 0;
        RyExternalError error = NativeTextOf(value, options, chars, count);
        if (error != kRyExternalErrorNone) return error;
        error = TextToReal(chars, chars + count, options, *static_cast<double *>(r_value));
        RyMemoryDeallocate(chars);
        return error;
    }
    default:
        if (!IsStringForm(type)) return kRyExternalErrorBadValueType;
        return FetchText(variable, options, r_value);
    }
}

RyExternalError RyExternalVariableAppend(RyExternalVariableRef ref, uint32_t options, void *value)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (value == nullptr) return kRyExternalErrorNoValue;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    uint32_t type = TypeOf(options);
    RyOwned<RyString> current;
    // The old value becomes text first, by the same options as the tail, so appending to an array
    // answers not a string and leaves the variable unchanged.
    RyExternalError error = RyExternalValueToText(variable.GetValue(), options, current.out());
    if (error != kRyExternalErrorNone) return error;
    RyOwned<RyString> tail;
    switch (type)
    {
    case kRyExternalValueVariable:
        // The tail is made before anything is stored, so a variable can be appended to itself:
        // "ab" becomes "abab".
        error = RyExternalValueToText(
            RyExternalVariable::FromRef(static_cast<RyExternalVariableRef>(value))->GetValue(),
            options, tail.out());
        break;
    case kRyExternalValueBoolean:
        error =
            RyStringCreateWithCString(*static_cast<bool *>(value) ? "true" : "false", tail.out())
                ? kRyExternalErrorNone
                : Failed();
        break;
    case kRyExternalValueInteger:
        // Integers are written in plain decimal and ignore the number format, whereas reals below
        // go through a number object to follow it.
        error = RyStringFormat(tail.out(), "%d", *static_cast<int32_t *>(value)) ? 0 : Failed();
        break;
    case kRyExternalValueCardinal:
        error = RyStringFormat(tail.out(), "%u", *static_cast<uint32_t *>(value)) ? 0 : Failed();
        break;
    case kRyExternalValueReal:
    {
        RyOwned<RyNumber> number;
        if (!RyNumberCreateWithReal(*static_cast<double *>(value), number.out())) return Failed();
        error = RyExternalValueToText(RyValueOf(number.get()), options, tail.out());
        break;
    }
    default:
        if (!IsStringForm(type)) return kRyExternalErrorBadValueType;
        error = StringFromForm(type, value, tail.out());
        break;
    }
    if (error != kRyExternalErrorNone) return error;
    RyOwned<RyString> joined;
    // Appends to a copy, since the current string may be shared with other holders, which must not
    // see the change. "ab" with the integer 12 gives a new "ab12".
    if (!RyStringMutableCopy(current, joined.out()) || !RyStringAppend(joined, tail))
        return Failed();
    return Store(variable, RyValueOf(joined.get()));
}

RyExternalError RyExternalVariablePrepend(RyExternalVariableRef, uint32_t, void *)
{
    return kRyExternalErrorNotImplemented;
}

RyExternalError RyExternalVariableEdit(RyExternalVariableRef, uint32_t, void *, uint32_t, uint32_t)
{
    return kRyExternalErrorNotImplemented;
}

RyExternalError RyExternalVariableCountKeys(RyExternalVariableRef ref, uint32_t *r_count)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (r_count == nullptr) return kRyExternalErrorNoValue;
    RyArrayRef array = nullptr;
    RyExternalError error = ArrayOf(*RyExternalVariable::FromRef(ref), array);
    if (error != kRyExternalErrorNone) return error;
    *r_count = array != nullptr ? RyArrayGetCount(array) : 0;
    return kRyExternalErrorNone;
}

RyExternalError RyExternalVariableIterateKeys(RyExternalVariableRef ref, uint64_t *x_iterator,
                                              uint32_t options, void *r_key,
                                              RyExternalVariableRef *r_element)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (x_iterator == nullptr) return kRyExternalErrorNoIterator;
    RyArrayRef array = nullptr;
    RyExternalError error = ArrayOf(*RyExternalVariable::FromRef(ref), array);
    // With no array to walk, the iterator is set to 0. For an empty value this is a normal end
    // with no error; another non-array value also answers not an array.
    if (error != kRyExternalErrorNone || array == nullptr)
    {
        *x_iterator = 0;
        return error;
    }
    // Without a place for the key nothing is fetched and the iterator does not move.
    if (r_key == nullptr) return r_element != nullptr ? kRyExternalErrorNoVariable : 0;
    RyNameRef key = nullptr;
    RyValueRef element = nullptr;
    // At the end of the array the answer is no error, with r_key and r_element left as they were,
    // so the caller cannot tell the end by the code alone.
    if (!RyArrayIterate(array, *x_iterator, key, element)) return kRyExternalErrorNone;
    uint32_t type = TypeOf(options);
    // A stack holder lets the key go through the ordinary fetch for booleans and numbers. Those
    // forms copy their result out, so nothing points into the holder when it goes.
    RyExternalValueVariable key_holder(RyValueOf(key));
    switch (type)
    {
    case kRyExternalValueVariable:
        error = Store(*RyExternalVariable::FromRef(static_cast<RyExternalVariableRef>(r_key)),
                      RyValueOf(key));
        break;
    case kRyExternalValueBoolean:
    case kRyExternalValueInteger:
    case kRyExternalValueCardinal:
    case kRyExternalValueReal:
        error = RyExternalVariableFetch(key_holder.AsRef(), options, r_key);
        break;
    case kRyExternalValueNativeChars:
    case kRyExternalValueNativeCString:
    case kRyExternalValueUtf8CString:
    {
        // The holder of the key's text lives as long as the element variable.
        RyExternalVariable *text = NewTemporary(RyValueOf(key));
        if (text == nullptr) return kRyExternalErrorOutOfMemory;
        // Both native forms are fetched as a C string, and the counted form is then built from it
        // with strlen. Replacing only the low eight bits keeps the conversion settings of the
        // options.
        uint32_t form =
            type == kRyExternalValueUtf8CString ? type : uint32_t(kRyExternalValueNativeCString);
        const char *chars = nullptr;
        error = RyExternalVariableFetch(text->AsRef(), (options & ~0xFFu) | form, &chars);
        if (error == kRyExternalErrorNone && type == kRyExternalValueNativeChars)
            *static_cast<RyExternalString *>(r_key) = {chars, uint32_t(strlen(chars))};
        else if (error == kRyExternalErrorNone)
            *static_cast<const char **>(r_key) = chars;
        // UTF-8 text is not kept by its holder, so the holder can go at once while the bytes
        // remain for the caller to free.
        if (form == kRyExternalValueUtf8CString)
            text->Release();
        else if (error == kRyExternalErrorNone)
        {
            // A native key's buffer belongs to its holder, kept until the next key.
            static RyExternalVariable *s_last_key = nullptr;
            // One holder is shared by the iterations of all variables. Fetching a native key from
            // any array therefore ends the life of the last one, and a caller that needs a key
            // longer must copy it.
            if (s_last_key != nullptr) s_last_key->Release();
            s_last_key = text;
        }
        else
            text->Release();
        break;
    }
    default:
        return kRyExternalErrorBadValueType;
    }
    if (error != kRyExternalErrorNone) return error;
    if (r_element != nullptr)
    {
        // The element comes as a temporary variable that the caller must release. It holds the
        // value, not the place in the array, so storing into it leaves the array as it was.
        RyExternalVariable *holder = NewTemporary(element);
        if (holder == nullptr) return kRyExternalErrorOutOfMemory;
        *r_element = holder->AsRef();
    }
    return kRyExternalErrorNone;
}

RyExternalError RyExternalVariableRemoveKey(RyExternalVariableRef ref, uint32_t options, void *key)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    RyOwned<RyName> name;
    RyExternalError error = KeyOf(options, key, name.out());
    if (error != kRyExternalErrorNone) return error;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    // Unlike counting and iterating, removal does not take the empty value for an array without
    // keys.
    if (RyValueGetTypeCode(variable.GetValue()) != kRyValueTypeCodeArray)
        return kRyExternalErrorNotAnArray;
    RyOwned<RyArray> copy;
    // The array may be shared with script variables, so the key is removed from a copy that
    // replaces the value only when removal succeeds. On failure the variable keeps its old array.
    if (!RyArrayMutableCopy(RyValueAs<RyArray>(variable.GetValue()), copy.out())) return Failed();
    if (!RyArrayRemoveValue(copy, CaseSensitive(options), name)) return Failed(32);
    return Store(variable, RyValueOf(copy.get()));
}

RyExternalError RyExternalVariableLookupKey(RyExternalVariableRef ref, uint32_t options, void *key,
                                            int ensure, RyExternalVariableRef *r_element)
{
    if (ref == nullptr) return kRyExternalErrorNoVariable;
    if (r_element == nullptr) return kRyExternalErrorNoValue;
    RyOwned<RyName> name;
    RyExternalError error = KeyOf(options, key, name.out());
    if (error != kRyExternalErrorNone) return error;
    RyExternalVariable &variable = *RyExternalVariable::FromRef(ref);
    RyArrayRef array = nullptr;
    error = ArrayOf(variable, array);
    if (error != kRyExternalErrorNone) return error;
    *r_element = nullptr;
    // A key that is not found is no error: without ensure the caller gets a null element and must
    // test for it. Once the key and the variable have passed their checks, r_element is set.
    if (array == nullptr && ensure == 0) return kRyExternalErrorNone;
    bool case_sensitive = CaseSensitive(options);
    RyValueRef element = nullptr;
    if (array == nullptr || !RyArrayFetchValue(array, case_sensitive, name, element))
    {
        if (ensure == 0) return kRyExternalErrorNone;
        RyOwned<RyArray> copy;
        // To ensure a missing key, the array is copied, or created when the value was empty, and
        // the key is added with the empty string. The variable changes only after that has worked.
        bool made = array != nullptr ? RyArrayMutableCopy(array, copy.out())
                                     : RyArrayCreateMutable(copy.out());
        if (!made || !RyArrayStoreValue(copy, case_sensitive, name, RyValueOf(kRyEmptyString)))
            return Failed();
        error = Store(variable, RyValueOf(copy.get()));
        if (error != kRyExternalErrorNone) return error;
        element = RyValueOf(kRyEmptyString);
    }
    // As in iteration, the result is a temporary variable with the element's value, for the caller
    // to release. Changing it does not write back to the array, even for a key just added.
    RyExternalVariable *holder = NewTemporary(element);
    if (holder == nullptr) return kRyExternalErrorOutOfMemory;
    *r_element = holder->AsRef();
    return kRyExternalErrorNone;
}

// What the current token is: its name, and its rows in the keyword tables and among the
// built-in constants.
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/text/unicode.h"
#include "script/builtin_constants.h"
#include "script/keyword_index.h"
#include "script/token_scanner.h"

// The name is made when first asked for and kept in m_token_name until ClearToken releases it. The
// caller gets no reference of its own, so it must retain the name to use it after the scanner
// moves on.
RyNameRef RyTokenScanner::GetTokenName()
{
    if (m_token_name == nullptr &&
        !RyNameCreateWithChars(m_units + m_token_text, m_token_length, m_token_name))
    {
        // Back to null, so that ClearToken has nothing half made to release and a later call tries
        // again.
        m_token_name = nullptr;
        return kRyEmptyName;
    }
    return m_token_name;
}

RyStringRef RyTokenScanner::GetTokenString()
{
    return RyNameGetString(GetTokenName());
}

// Units are paired one to one with the characters of the text, so the lengths must agree before
// the loop starts. Simple case folding maps one codepoint to one and keeps that pairing: "PUT"
// matches "put".
bool RyTokenScanner::IsToken(const char *text) const
{
    uint32_t length = uint32_t(std::strlen(text));
    if (length != m_token_length) return false;
    const char16_t *units = m_units + m_token_text;
    for (uint32_t i = 0; i < length; i++)
    {
        uint32_t left = units[i];
        uint32_t right = RyNativeCharMapToUnicode(text[i]);
        if (left == right) continue;
        if (RyUnicodeGetCodepointProperty(left, kRyUnicodePropertySimpleCaseFolding) !=
            RyUnicodeGetCodepointProperty(right, kRyUnicodePropertySimpleCaseFolding))
            return false;
    }
    return true;
}

// No NUL is written, since a token of exactly kRyKeywordNameCapacity units fills the buffer.
// Callers have to go by r_length.
bool RyTokenScanner::NativeToken(char (&r_native)[kRyKeywordNameCapacity], uint32_t &r_length) const
{
    // This limit also keeps the loop below inside the buffer.
    if (m_token_length == 0 || m_token_length > kRyKeywordNameCapacity) return false;
    // Keywords are native words, so a character with no native form matches none of them.
    const char16_t *units = m_units + m_token_text;
    for (uint32_t i = 0; i < m_token_length; i++)
        r_native[i] = units[i] < 0x80 ? char(units[i]) : RyUnicodeCharToNativeOrQuestion(units[i]);
    r_length = m_token_length;
    return true;
}

RyParseStatus RyTokenScanner::LookupKeyword(RyKeywordTableIndex table,
                                            const RyKeywordRow *&r_row) const
{
    char native[kRyKeywordNameCapacity];
    uint32_t length;
    // A quoted word is text and not a keyword, even when it is spelled like one.
    if (m_last_class == kRyCharClassLiteral || !NativeToken(native, length))
        return kRyParseStatusNoMatch;
    const RyKeywordRow *row = RyKeywordIndexLookup(table, native, length);
    if (row == nullptr) return kRyParseStatusNoMatch;
    r_row = row;
    return kRyParseStatusNormal;
}

// Takes the next token if it is the wanted keyword and steps back over it otherwise. An id of 0
// accepts any row of the given type.
RyParseStatus RyTokenScanner::SkipKeyword(RyKeywordTableIndex table, RyKeywordType type,
                                          uint16_t id)
{
    RyTokenClass token_class;
    RyParseStatus status = Next(token_class);
    // At the end of a line or script no token was read, so a Backup here would step back over the
    // token before it.
    if (status != kRyParseStatusNormal) return status;
    switch (token_class)
    {
    case kRyCharClassOperator:
    case kRyCharClassMinus:
    case kRyCharClassOpenParenthesis:
    case kRyCharClassCloseParenthesis:
    case kRyCharClassIdentifier:
    {
        // Set only by a match, so the status has to be tested before the row is looked at.
        const RyKeywordRow *row;
        if (LookupKeyword(table, row) == kRyParseStatusNormal && row->type == type &&
            (id == 0 || row->id == id))
            return kRyParseStatusNormal;
        break;
    }
    default:
        break;
    }
    Backup();
    return kRyParseStatusNoMatch;
}

// NoMatch means that the token names no constant. Error means that the constant was found but its
// value could not be copied, so callers must not treat the two alike.
RyParseStatus RyTokenScanner::LookupBuiltinConstant(RyValueRef &r_value) const
{
    char native[kRyKeywordNameCapacity];
    uint32_t length;
    if (m_last_class == kRyCharClassLiteral || !NativeToken(native, length))
        return kRyParseStatusNoMatch;
    const RyBuiltinConstant *constant = RyBuiltinConstantLookup(native, length);
    if (constant == nullptr) return kRyParseStatusNoMatch;
    return RyBuiltinConstantCopyValue(*constant, r_value) ? kRyParseStatusNormal
                                                          : kRyParseStatusError;
}

// Tells whether the token, as written, spells the constant's value, so that name and value are the
// same text. The class of the token plays no part.
bool RyTokenScanner::IsSelfNamedConstant() const
{
    char native[kRyKeywordNameCapacity];
    uint32_t length;
    if (!NativeToken(native, length)) return false;
    const RyBuiltinConstant *constant = RyBuiltinConstantLookup(native, length);
    // Finding the constant is not enough. The token must have the very bytes of its name, so for a
    // constant named "true" the token "TRUE" fails here.
    if (constant == nullptr || std::memcmp(constant->name, native, length) != 0) return false;
    switch (constant->kind)
    {
    case kRyBuiltinConstantTrue:
    case kRyBuiltinConstantFalse:
    case kRyBuiltinConstantInfinity:
        return true;
    case kRyBuiltinConstantString:
        return std::strcmp(constant->text, constant->name) == 0;
    default:
        return false;
    }
}

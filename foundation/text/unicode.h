// Unicode services over ICU: character properties, normalisation, case mapping, collation,
// boundary rules and the single-byte code pages. Runs of text are UTF-16 units with a count;
// text results come in new buffers that the caller frees with RyMemoryDeallocate.
#pragma once

#include "foundation/api.h"

struct RyLocale;
typedef RyLocale *RyLocaleRef;

// An ICU collator, set up by collator flags.
struct RyUnicodeCollator;
typedef RyUnicodeCollator *RyUnicodeCollatorRef;

// The foundation's property numbers: 0 to 56 the binary properties in ICU's order, 57 to 78 the
// enumerated ones, 79 the general category mask, 80 the numeric value, 81 to 86 code-point
// valued and 87 to 94 string valued properties.
enum RyUnicodeProperty : uint32_t
{
    kRyUnicodePropertyAlphabetic = 0,
    kRyUnicodePropertyGraphemeBase = 10,
    kRyUnicodePropertyIdContinue = 15,
    kRyUnicodePropertyIdStart = 16,
    kRyUnicodePropertyLowercase = 22,
    kRyUnicodePropertyUppercase = 30,
    kRyUnicodePropertyWhiteSpace = 31,
    kRyUnicodePropertyPosixAlnum = 44,
    kRyUnicodePropertyPosixBlank = 45,
    kRyUnicodePropertyPosixGraph = 46,
    kRyUnicodePropertyPosixPrint = 47,
    kRyUnicodePropertyPosixXdigit = 48,
    kRyUnicodePropertyLastBinary = 56,
    kRyUnicodePropertyBidiClass = 57,
    kRyUnicodePropertyGeneralCategory = 62,
    kRyUnicodePropertyJoiningType = 64,
    kRyUnicodePropertyLineBreak = 65,
    kRyUnicodePropertyGraphemeClusterBreak = 75,
    kRyUnicodePropertyWordBreak = 77,
    kRyUnicodePropertyLastEnumerated = 78,
    kRyUnicodePropertyGeneralCategoryMask = 79,
    kRyUnicodePropertyNumericValue = 80,
    kRyUnicodePropertyBidiMirroringGlyph = 81,
    kRyUnicodePropertySimpleCaseFolding = 82,
    kRyUnicodePropertySimpleLowercaseMapping = 83,
    kRyUnicodePropertySimpleTitlecaseMapping = 84,
    kRyUnicodePropertySimpleUppercaseMapping = 85,
    kRyUnicodePropertyBidiPairedBracket = 86,
    kRyUnicodePropertyAge = 87,
    kRyUnicodePropertyCaseFolding = 88,
    kRyUnicodePropertyIsoComment = 89,
    kRyUnicodePropertyLowercaseMapping = 90,
    kRyUnicodePropertyName = 91,
    kRyUnicodePropertyTitlecaseMapping = 92,
    kRyUnicodePropertyUnicode1Name = 93,
    kRyUnicodePropertyUppercaseMapping = 94,
};

// Element types of RyUnicodeGetProperties.
enum RyUnicodePropertyOutput : uint32_t
{
    kRyUnicodePropertyOutputBoolean = 0,
    kRyUnicodePropertyOutputUInt8 = 1,
    kRyUnicodePropertyOutputUInt16 = 2,
    kRyUnicodePropertyOutputUInt32 = 3,
    kRyUnicodePropertyOutputFloat = 4,
    kRyUnicodePropertyOutputDouble = 5,
    kRyUnicodePropertyOutputCodepoint = 6,
    kRyUnicodePropertyOutputString = 7,
};

// Collator flags: the low four bits the strength (1 primary, 2 secondary, 3 tertiary,
// 4 quaternary, 15 identical, anything else the locale's default) and three switches.
enum : uint32_t
{
    kRyUnicodeCollateStrengthMask = 0x0F,
    kRyUnicodeCollateNormalise = 0x10,
    kRyUnicodeCollateNumeric = 0x20,
    kRyUnicodeCollateShifted = 0x40,
};

// Properties of one code point. Numbers outside a getter's kind answer its neutral value.
RY_API [[nodiscard]] bool RyUnicodeGetBinaryProperty(uint32_t codepoint, uint32_t property);
RY_API int32_t RyUnicodeGetIntegerProperty(uint32_t codepoint, uint32_t property);
RY_API double RyUnicodeGetFloatProperty(uint32_t codepoint, uint32_t property);
RY_API uint32_t RyUnicodeGetCodepointProperty(uint32_t codepoint, uint32_t property);
// The text of a string-valued property in a buffer that the next call replaces; null for a
// property without text.
RY_API const char16_t *RyUnicodeGetStringProperty(uint32_t codepoint, uint32_t property);
RY_API const char *RyUnicodeGetPropertyValueName(uint32_t property, int32_t value);

RY_API [[nodiscard]] bool RyUnicodeIsAlphabetic(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsLowercase(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsUppercase(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsTitlecase(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsWhitespace(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsPunctuation(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsDigit(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsHexDigit(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsAlphanumeric(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsBlank(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsControl(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsGraphic(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsPrinting(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsIdentifierInitial(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsIdentifierContinue(uint32_t codepoint);

// One element per code unit: both units of a surrogate pair get the pair's property. String
// elements stay valid until the next call of this function or of RyUnicodeGetStringProperty.
RY_API [[nodiscard]] bool RyUnicodeGetProperties(const char16_t *units, uint32_t count,
                                                 uint32_t property, uint32_t output_type,
                                                 void *r_elements);

// Normalisation forms; the results carry no terminator.
RY_API [[nodiscard]] bool RyUnicodeNormaliseNFC(const char16_t *units, uint32_t count,
                                                char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeNormaliseNFD(const char16_t *units, uint32_t count,
                                                char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeNormaliseNFKC(const char16_t *units, uint32_t count,
                                                 char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeNormaliseNFKD(const char16_t *units, uint32_t count,
                                                 char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeIsNormalisedNFC(const char16_t *units, uint32_t count);
RY_API [[nodiscard]] bool RyUnicodeIsNormalisedNFD(const char16_t *units, uint32_t count);
RY_API [[nodiscard]] bool RyUnicodeIsNormalisedNFKC(const char16_t *units, uint32_t count);
RY_API [[nodiscard]] bool RyUnicodeIsNormalisedNFKD(const char16_t *units, uint32_t count);

// Case mapping; the results end with a NUL unit that the count leaves out.
RY_API [[nodiscard]] bool RyUnicodeLowercase(RyLocaleRef locale, const char16_t *units,
                                             uint32_t count, char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeUppercase(RyLocaleRef locale, const char16_t *units,
                                             uint32_t count, char16_t *&r_units, uint32_t &r_count);
RY_API [[nodiscard]] bool RyUnicodeTitlecase(RyLocaleRef locale, const char16_t *units,
                                             uint32_t count, char16_t *&r_units, uint32_t &r_count);
// Every code point replaced by its simple lowercase mapping.
RY_API [[nodiscard]] bool RyUnicodeFold(const char16_t *units, uint32_t count, char16_t *&r_units,
                                        uint32_t &r_count);

// Boundary rules and line-breaking tables.
RY_API [[nodiscard]] bool RyUnicodeIsGraphemeBoundary(uint32_t first, uint32_t second);
RY_API [[nodiscard]] bool RyUnicodeIsWordBoundary(uint32_t before_first, uint32_t first,
                                                  uint32_t second, uint32_t after_second);
// 0 other, 1 Katakana, 2 ALetter, 3 MidLetter, 4 MidNum, 5 MidNumLet, 6 Numeric, 7 ExtendNumLet.
RY_API uint32_t RyUnicodeGetWordBreakClass(uint32_t codepoint);
// Bit 0: no break before the character; bit 1: no break after it.
RY_API uint32_t RyUnicodeGetLineBreakGroup(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeAllowsBreakAnywhere(uint32_t codepoint);
RY_API [[nodiscard]] bool RyUnicodeIsCombiningMark(uint32_t codepoint);

// Single-byte code pages.
RY_API uint32_t RyUnicodeMapFromWindows1252(uint8_t byte);
RY_API [[nodiscard]] bool RyUnicodeMapToWindows1252(uint32_t codepoint, uint8_t &r_byte);
RY_API [[nodiscard]] bool RyUnicodeComposeToWindows1252(uint32_t base, uint32_t mark,
                                                        uint8_t &r_byte);
RY_API uint32_t RyUnicodeMapFromMacRoman(uint8_t byte);
RY_API [[nodiscard]] bool RyUnicodeMapToMacRoman(uint32_t codepoint, uint8_t &r_byte);
RY_API [[nodiscard]] bool RyUnicodeComposeToMacRoman(uint32_t base, uint32_t mark, uint8_t &r_byte);
// Bytes of the code page ICU knows by converter_name as UTF-16: the units written (at most
// capacity; units may be null to measure), or -1 when there is no such converter. What the
// code page cannot map becomes its substitution character.
RY_API int32_t RyUnicodeDecodeCodePage(const char *converter_name, const char *bytes,
                                       uint32_t count, char16_t *units, uint32_t capacity);
RY_API [[nodiscard]] bool RyUnicodeMapToISO885915(uint32_t codepoint, uint8_t &r_byte);
RY_API [[nodiscard]] bool RyUnicodeComposeToISO885915(uint32_t base, uint32_t mark,
                                                      uint8_t &r_byte);

// Collation.
RY_API [[nodiscard]] bool RyUnicodeCreateCollator(RyLocaleRef locale, uint32_t flags,
                                                  RyUnicodeCollatorRef &r_collator);
RY_API void RyUnicodeDestroyCollator(RyUnicodeCollatorRef collator);
RY_API uint32_t RyUnicodeCollatorFlagsForOptions(uint32_t options);
RY_API int32_t RyUnicodeCollate(RyLocaleRef locale, uint32_t flags, const char16_t *left,
                                uint32_t left_count, const char16_t *right, uint32_t right_count);
RY_API int32_t RyUnicodeCollateWithCollator(RyUnicodeCollatorRef collator, const char16_t *left,
                                            uint32_t left_count, const char16_t *right,
                                            uint32_t right_count);
RY_API [[nodiscard]] bool RyUnicodeCreateSortKey(RyLocaleRef locale, uint32_t flags,
                                                 const char16_t *units, uint32_t count,
                                                 uint8_t *&r_bytes, uint32_t &r_length);
RY_API [[nodiscard]] bool RyUnicodeCollatorCreateSortKey(RyUnicodeCollatorRef collator,
                                                         const char16_t *units, uint32_t count,
                                                         uint8_t *&r_bytes, uint32_t &r_length);

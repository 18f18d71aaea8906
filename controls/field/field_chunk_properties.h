// The rows of a field's table for pieces of its text (the text font of char 3 to 9, the style
// of a word): their accessors, each reading the target's range of code units through the run
// walks, and the run writers the setters share with the exchange formats.
#pragma once

#include <cstdint>

#include "controls/field/block.h"
#include "script/property_table.h"

// One attribute of one run, as a set of a character property stores it; false when memory
// ran out. A null or empty value unsets.
struct RyFieldRunWriters
{
    static bool TextFont(RyBlock &block, RyStringRef name);
    static bool TextSize(RyBlock &block, const uint16_t *size);
    // 0 unsets.
    static bool TextStyle(RyBlock &block, uint16_t style);
    static bool TextShift(RyBlock &block, int16_t shift);
    static bool Foreground(RyBlock &block, const RyColor *color);
    static bool Background(RyBlock &block, const RyColor *color);
    // Stored as one value for equal texts, so that runs compare them by identity.
    static bool LinkText(RyBlock &block, RyStringRef text);
    static bool ImageSource(RyBlock &block, RyStringRef text);
    static bool Metadata(RyBlock &block, RyStringRef text);
};

// The value of the range properties: first and last, counted from 1; its text is one
// "first,last" line per range.
struct RyFieldRange
{
    int32_t first;
    int32_t last;
};
struct RyFieldRanges
{
    RyFieldRange *ranges;
    uint32_t count;
};
extern const RyPropertyCustomInfo kRyFieldRangesType;

struct RyFieldChunkAccessors
{
    using Context = RyExecContext;
    using Target = RyPropertyTarget;
    static void GetTextFont(Context &context, const Target &target, void *r_value);
    static void GetEffectiveTextFont(Context &context, const Target &target, void *r_value);
    static void SetTextFont(Context &context, const Target &target, const void *value);
    static void GetTextSize(Context &context, const Target &target, void *r_value);
    static void GetEffectiveTextSize(Context &context, const Target &target, void *r_value);
    static void SetTextSize(Context &context, const Target &target, const void *value);
    static void GetTextStyle(Context &context, const Target &target, void *r_value);
    static void GetEffectiveTextStyle(Context &context, const Target &target, void *r_value);
    static void SetTextStyle(Context &context, const Target &target, const void *value);
    // One style of the set, named by the target's key.
    static void GetTextStyleKey(Context &context, const Target &target, void *r_value);
    static void GetEffectiveTextStyleKey(Context &context, const Target &target, void *r_value);
    static void SetTextStyleKey(Context &context, const Target &target, const void *value);
    static void GetTextShift(Context &context, const Target &target, void *r_value);
    static void GetEffectiveTextShift(Context &context, const Target &target, void *r_value);
    static void SetTextShift(Context &context, const Target &target, const void *value);
    template <bool Foreground, bool Effective>
    static void GetColor(Context &context, const Target &target, void *r_value)
    {
        GetColorOf(context, target, Foreground, Effective, r_value);
    }
    template <bool Foreground>
    static void SetColor(Context &context, const Target &target, const void *value)
    {
        SetColorOf(context, target, Foreground, value);
    }
    static void GetFlagged(Context &context, const Target &target, void *r_value);
    static void SetFlagged(Context &context, const Target &target, const void *value);
    static void GetVisited(Context &context, const Target &target, void *r_value);
    static void SetVisited(Context &context, const Target &target, const void *value);
    static void GetLinkText(Context &context, const Target &target, void *r_value);
    static void SetLinkText(Context &context, const Target &target, const void *value);
    static void GetImageSource(Context &context, const Target &target, void *r_value);
    static void SetImageSource(Context &context, const Target &target, const void *value);
    static void GetMetadata(Context &context, const Target &target, void *r_value);
    static void SetMetadata(Context &context, const Target &target, const void *value);
    // The text of the range in its plain, labelled and formatted forms, as strings and as
    // UTF-16 data; setting the plain forms replaces the range.
    template <uint32_t Form> static void GetText(Context &context, const Target &target, void *r)
    {
        GetTextOf(context, target, Form, false, r);
    }
    template <uint32_t Form>
    static void GetUnicodeText(Context &context, const Target &target, void *r_value)
    {
        GetTextOf(context, target, Form, true, r_value);
    }
    static void SetText(Context &context, const Target &target, const void *value);
    static void SetUnicodeText(Context &context, const Target &target, const void *value);
    // The styled-text array of the range, or with Whole of the part's whole text, and the
    // array read into paragraphs that take their place.
    template <bool Whole, bool Formatted, bool Effective>
    static void GetStyledText(Context &context, const Target &target, void *r_value)
    {
        GetStyledTextOf(context, target, Whole, Formatted, Effective, r_value);
    }
    template <bool Whole>
    static void SetStyledText(Context &context, const Target &target, const void *value)
    {
        SetStyledTextOf(context, target, Whole, value);
    }
    // The HTML of the range, or of the whole text, as data.
    template <bool Whole, bool Effective>
    static void GetHtmlText(Context &context, const Target &target, void *r_value)
    {
        GetHtmlTextOf(context, target, Whole, Effective, r_value);
    }
    // HTML read into paragraphs that take the range's place, or the whole text's; refused
    // while the field is reading text into paragraphs.
    template <bool Whole>
    static void SetHtmlText(Context &context, const Target &target, const void *value)
    {
        SetHtmlTextOf(context, target, Whole, value);
    }
    // The RTF of the range, or of the whole text, as data; and RTF read into paragraphs that
    // take the range's place, or the whole text's.
    template <bool Whole>
    static void GetRtfText(Context &context, const Target &target, void *r_value)
    {
        GetRtfTextOf(context, target, Whole, r_value);
    }
    template <bool Whole>
    static void SetRtfText(Context &context, const Target &target, const void *value)
    {
        SetRtfTextOf(context, target, Whole, value);
    }
    // The flagged stretches of the range in characters relative to its start, and setting
    // them: the range unflagged, then each stretch flagged. With Whole, of the whole text.
    template <bool Whole>
    static void GetFlaggedRanges(Context &context, const Target &target, void *r_value)
    {
        GetFlaggedRangesOf(context, target, Whole, r_value);
    }
    template <bool Whole>
    static void SetFlaggedRanges(Context &context, const Target &target, const void *value)
    {
        SetFlaggedRangesOf(context, target, Whole, value);
    }
    // "unicode" when the range's text cannot be native text.
    static void GetEncoding(Context &context, const Target &target, void *r_value);
    // Where the range lies laid out, in card coordinates: the top of its first line, the
    // leftmost and rightmost x its lines reach, the height down to the bottom of the line of
    // its end, and all four as a rectangle; 0 for a field that is not open.
    template <uint32_t Part>
    static void GetFormatted(Context &context, const Target &target, void *r_value)
    {
        GetFormattedOf(context, target, Part, r_value);
    }
    static void GetCharIndex(Context &context, const Target &target, void *r_value);
    static void GetLineIndex(Context &context, const Target &target, void *r_value);

  private:
    static void GetColorOf(Context &context, const Target &target, bool foreground, bool effective,
                           void *r_value);
    static void SetColorOf(Context &context, const Target &target, bool foreground,
                           const void *value);
    static void GetTextOf(Context &context, const Target &target, uint32_t form, bool units,
                          void *r_value);
    static void GetFormattedOf(Context &context, const Target &target, uint32_t part,
                               void *r_value);
    static void GetHtmlTextOf(Context &context, const Target &target, bool whole, bool effective,
                              void *r_value);
    static void GetRtfTextOf(Context &context, const Target &target, bool whole, void *r_value);
    static void SetRtfTextOf(Context &context, const Target &target, bool whole, const void *value);
    static void SetHtmlTextOf(Context &context, const Target &target, bool whole,
                              const void *value);
    static void GetFlaggedRangesOf(Context &context, const Target &target, bool whole,
                                   void *r_value);
    static void SetFlaggedRangesOf(Context &context, const Target &target, bool whole,
                                   const void *value);
    static void GetStyledTextOf(Context &context, const Target &target, bool whole, bool formatted,
                                bool effective, void *r_value);
    static void SetStyledTextOf(Context &context, const Target &target, bool whole,
                                const void *value);
};

// A row of the character chunks: plain only, or one of separate plain and effective forms, or
// keyed.
constexpr RyPropertyInfo RyFieldChunkRow(uint32_t id, RyPropertyValueType type, const void *info,
                                         RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeCharacters};
}

constexpr RyPropertyInfo RyFieldChunkFormRow(uint32_t id, bool effective, bool keyed,
                                             RyPropertyValueType type, const void *info,
                                             RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, effective, type, info, getter, setter, true, keyed, kRyPropertyModeCharacters};
}

// Delimited list text of property values. The pieces are found once, from the left, and every
// element is built from its piece; nothing half-built is handed back on failure.
#include "script/property_lists.h"

#include <cmath>
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "script/number_text.h"

namespace
{

// Turns arrays of strings, integers, reals and points into delimited text and back. The format
// functions share FormatList, which appends each element to a temporary list and joins it at the
// end; a failed append ends the work, and the list is released on the way out. The parse functions
// cut the text with PiecesOf and convert it piece by piece, through ParseList except for strings,
// whose elements hold references that need releasing. On success the caller owns the string or
// array it receives.
template <typename Append>
bool FormatList(uint32_t count, char delimiter, RyStringRef &r_string, Append append)
{
    if (count == 0)
    {
        r_string = RyValueRetain(kRyEmptyString);
        return true;
    }
    RyOwned<RyList> list;
    if (!RyListCreateMutable(delimiter, list.out())) return false;
    for (uint32_t i = 0; i < count; i++)
        if (!append(list.get(), i)) return false;
    return RyListCopyAsString(list, r_string);
}

// The pieces between delimiters; a trailing delimiter adds a last empty piece only when asked.
bool PiecesOf(RyStringRef string, char delimiter, bool trailing_empty,
              std::vector<RyRange> &r_pieces)
{
    uint32_t length = RyStringGetLength(string);
    // Empty text has no pieces, even with trailing_empty.
    if (length == 0) return true;
    // push_back may throw; the exception becomes a pending error here, so callers only have to
    // test the result.
    try
    {
        // With ',' the text "a,b," has length 4 and gives {0,1} and {2,1}; start then equals the
        // length, and trailing_empty decides whether {4,0} follows. An inner empty piece is kept
        // either way: "a,,b" gives {0,1}, {2,0} and {3,1}.
        uint32_t start = 0;
        for (;;)
        {
            uint32_t found;
            if (!RyStringFirstIndexOfChar(string, uint8_t(delimiter), start, kRyStringOptionExact,
                                          found))
            {
                r_pieces.push_back({start, length - start});
                return true;
            }
            r_pieces.push_back({start, found - start});
            start = found + 1;
            if (start == length)
            {
                if (trailing_empty) r_pieces.push_back({start, 0});
                return true;
            }
        }
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

// Builds one element per piece into a new array.
template <typename T, typename Parse>
bool ParseList(RyStringRef string, char delimiter, bool trailing_empty, uint32_t &r_count,
               T *&r_elements, Parse parse)
{
    std::vector<RyRange> pieces;
    if (!PiecesOf(string, delimiter, trailing_empty, pieces)) return false;
    T *elements = nullptr;
    if (!pieces.empty() && !RyMemoryNewArray(pieces.size(), elements)) return false;
    for (size_t i = 0; i < pieces.size(); i++)
    {
        RyOwned<RyString> piece;
        if (!RyStringCopySubstring(string, pieces[i], piece.out()) ||
            !parse(piece.get(), elements[i]))
        {
            // Frees the array alone, so T must be a type whose elements own nothing; string
            // references need the loop in RyPropertyParseStringList.
            RyMemoryDeleteArray(elements);
            return false;
        }
    }
    r_count = uint32_t(pieces.size());
    r_elements = elements;
    return true;
}

bool ParseUInt(RyStringRef piece, uint32_t &r_value)
{
    // An empty piece counts as 0, so "1,,3" reads as 1, 0, 3.
    if (RyStringIsEmpty(piece))
    {
        r_value = 0;
        return true;
    }
    double real;
    // The range is tested before the cast, which is undefined for a double outside it. The floor
    // test refuses fractions such as 1.5, and also NaN, which never equals itself.
    if (!RyTypeConvertStringToReal(piece, false, real) || real < 0 || real > 4294967295.0 ||
        std::floor(real) != real)
        return false;
    r_value = uint32_t(real);
    return true;
}

} // namespace

bool RyPropertyFormatStringList(const RyStringRef *elements, uint32_t count, char delimiter,
                                RyStringRef &r_string)
{
    return FormatList(count, delimiter, r_string,
                      [&](RyListRef list, uint32_t i)
                      { return RyListAppend(list, RyValueOf(elements[i])); });
}

bool RyPropertyFormatUIntList(const uint32_t *elements, uint32_t count, char delimiter,
                              RyStringRef &r_string)
{
    return FormatList(count, delimiter, r_string,
                      [&](RyListRef list, uint32_t i)
                      { return RyListAppendFormat(list, "%u", elements[i]); });
}

bool RyPropertyFormatRealList(const double *elements, uint32_t count, char delimiter,
                              RyStringRef &r_string)
{
    return FormatList(count, delimiter, r_string,
                      [&](RyListRef list, uint32_t i)
                      {
                          // As numbers read everywhere else: "1", "1.5", at most six decimals.
                          RyOwned<RyString> number;
                          // Width 1 adds no padding here, and forced 0 lets all trailing zeros go:
                          // 0.25 is printed as "0.250000" and cut to "0.25", while 0.1234567 is
                          // rounded to "0.123457".
                          return RyFormatReal(elements[i], 1, 6, 0, number.out()) &&
                                 RyListAppend(list, RyValueOf(number.get()));
                      });
}

bool RyPropertyFormatPointList(const RyPoint *elements, uint32_t count, char delimiter,
                               RyStringRef &r_string)
{
    return FormatList(count, delimiter, r_string,
                      [&](RyListRef list, uint32_t i)
                      {
                          const RyPoint &point = elements[i];
                          // The separator point is written as an empty element, since
                          // RyPropertyParsePointList reads an empty piece as that point.
                          if (point.x == kRyPropertySeparatorPoint.x &&
                              point.y == kRyPropertySeparatorPoint.y)
                              return RyListAppendNativeChars(list, "", 0);
                          // The comma inside a point is fixed, so the delimiter has to be another
                          // character for the text to read back.
                          return RyListAppendFormat(list, "%d,%d", point.x, point.y);
                      });
}

bool RyPropertyParseStringList(RyStringRef string, char delimiter, uint32_t &r_count,
                               RyStringRef *&r_elements)
{
    std::vector<RyRange> pieces;
    // The last empty piece is asked for: "a,b," gives three strings, the third empty, where the
    // number and point lists ignore that final delimiter.
    if (!PiecesOf(string, delimiter, true, pieces)) return false;
    RyStringRef *elements = nullptr;
    if (!pieces.empty() && !RyMemoryNewArray(pieces.size(), elements)) return false;
    for (size_t i = 0; i < pieces.size(); i++)
        if (!RyStringCopySubstring(string, pieces[i], elements[i]))
        {
            // Only the first i elements hold a reference to release at this point, while the array
            // is freed whole.
            RyPropertyFreeStringList(elements, uint32_t(i));
            return false;
        }
    r_count = uint32_t(pieces.size());
    r_elements = elements;
    return true;
}

void RyPropertyFreeStringList(RyStringRef *elements, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++)
        RyValueRelease(elements[i]);
    RyMemoryDeleteArray(elements);
}

bool RyPropertyParseUIntList(RyStringRef string, char delimiter, uint32_t &r_count,
                             uint32_t *&r_elements)
{
    return ParseList(string, delimiter, false, r_count, r_elements, ParseUInt);
}

bool RyPropertyParseRealList(RyStringRef string, char delimiter, uint32_t &r_count,
                             double *&r_elements)
{
    return ParseList(string, delimiter, false, r_count, r_elements,
                     [](RyStringRef piece, double &r_value)
                     {
                         // Set first, so an empty piece succeeds as 0 without reaching the
                         // conversion.
                         r_value = 0;
                         return RyStringIsEmpty(piece) ||
                                RyTypeConvertStringToReal(piece, false, r_value);
                     });
}

bool RyPropertyParsePointList(RyStringRef string, char delimiter, bool loose, uint32_t &r_count,
                              RyPoint *&r_elements)
{
    return ParseList(string, delimiter, false, r_count, r_elements,
                     [loose](RyStringRef piece, RyPoint &r_point)
                     {
                         int16_t x, y;
                         // RyParsePoint rounds and clamps, so "40000,2.5" becomes 32767,3. It sets
                         // x and y only when it succeeds.
                         if (!RyStringIsEmpty(piece) && RyParsePoint(piece, x, y))
                         {
                             r_point = {x, y};
                             return true;
                         }
                         r_point = kRyPropertySeparatorPoint;
                         // Loose reading turns a malformed piece into a separator; strict reading
                         // accepts only an empty one and otherwise fails the whole list.
                         return loose || RyStringIsEmpty(piece);
                     });
}

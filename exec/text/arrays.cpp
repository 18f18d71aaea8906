// Array commands and functions. Texts are assembled in UTF-16 buffers and made strings once;
// a failed allocation anywhere sets the status to error and leaves the output untouched.
#include "exec/text/arrays.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_split.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

namespace
{

// Carries out the script's key listing, array tests, splits, combines and set commands. The set
// and column splits fill a mutable array and answer with a copy of it; the combines gather the
// array's pairs, order them where the command calls for it, and append to one buffer that becomes
// a string at the end. The set commands share one routine, which calls itself for nested arrays in
// the recursive forms. The context supplies delimiters and compare options and receives the
// failure status, and the commands that grow buffers turn a thrown allocation failure into that
// status.
void Fail(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// The buffer grows first and the characters are copied straight into its new tail, so the range
// must lie within the string. Growing may throw std::bad_alloc, which is left to the commands to
// catch.
void Append(std::u16string &x_buffer, RyStringRef string, RyRange range)
{
    size_t at = x_buffer.size();
    x_buffer.resize(at + range.length);
    RyStringGetChars(string, range, x_buffer.data() + at);
}

void Append(std::u16string &x_buffer, RyStringRef string)
{
    Append(x_buffer, string, {0, RyStringGetLength(string)});
}

// Sets the status itself on failure, so a command that ends with this call need not check the
// answer.
bool MakeString(RyExecContext &context, const std::u16string &buffer, RyStringRef &r_result)
{
    if (RyStringCreateWithChars(buffer.data(), uint32_t(buffer.size()), r_result)) return true;
    Fail(context);
    return false;
}

bool IsArray(RyValueRef value)
{
    return RyValueGetTypeCode(value) == kRyValueTypeCodeArray;
}

// The ranges of the pieces of the text between delimiters; the empty text has none, and a
// delimiter at the very end makes no empty last piece.
std::vector<RyRange> Pieces(RyExecContext &context, RyStringRef text, RyStringRef delimiter)
{
    std::vector<RyRange> pieces;
    uint32_t length = RyStringGetLength(text), step = RyStringGetLength(delimiter), start = 0;
    RyStringOptions options = context.GetCompareOptions();
    // With "," as delimiter, "a,,b," gives {0, 1}, {2, 0} and {3, 1}: the doubled comma makes an
    // empty piece, and after the last one start is 5, the length, which ends the loop.
    while (start < length)
    {
        uint32_t index;
        // An empty delimiter is never searched for. start moves on by step, so a match of no
        // length could leave it in place and the loop would not end; the whole text becomes one
        // piece instead.
        if (step == 0 || !RyStringFirstIndexOfStringInRange(
                             text, delimiter, {start, length - start}, options, index))
            index = length;
        pieces.push_back({start, index - start});
        start = index + step;
    }
    return pieces;
}

// An integer's decimal text.
void AppendIndex(std::u16string &x_buffer, int32_t index)
{
    // The longest text, "-2147483648", takes 11 characters. Digits are written from the end
    // towards the front, which leaves room before them for the sign.
    char digits[12];
    char *end = digits + sizeof digits;
    // The sign is dropped in unsigned arithmetic, because negating the lowest int32_t as a signed
    // number would overflow; here it becomes 2147483648.
    char *first =
        RyWriteDecimalDigitsBackwards(index < 0 ? 0u - uint32_t(index) : uint32_t(index), end);
    if (index < 0) *--first = '-';
    x_buffer.append(first, end);
}

// References taken from an array without retaining them: a pair is good only while that array is
// alive and unchanged.
struct Pair
{
    RyNameRef key;
    RyValueRef value;
};

std::vector<Pair> PairsOf(RyArrayRef array)
{
    std::vector<Pair> pairs;
    pairs.reserve(RyArrayGetCount(array));
    uint64_t cursor = 0;
    Pair pair;
    while (RyArrayIterate(array, cursor, pair.key, pair.value))
        pairs.push_back(pair);
    return pairs;
}

// Appends nothing when the conversion fails, and leaves it to the caller to set the status.
bool AppendValueText(RyExecContext &context, std::u16string &x_buffer, RyValueRef value)
{
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return false;
    Append(x_buffer, text);
    return true;
}

} // namespace

void RyExecArrays::EvalKeys(RyExecContext &context, RyArrayRef array, RyStringRef &r_result)
{
    try
    {
        std::u16string buffer;
        uint64_t cursor = 0;
        RyNameRef key;
        RyStringRef text;
        int32_t index;
        RyValueRef value;
        // Each key's text as the table holds it: listing the keys names none of them.
        for (bool first = true; RyArrayIterateKeyTexts(array, cursor, key, text, index, value);
             first = false)
        {
            if (!first) buffer += u'\n';
            // A key arrives as a name, as a text or, when both are null, as a number, so the tests
            // must come in this order with the index last.
            if (key != nullptr)
                Append(buffer, RyNameGetString(key));
            else if (text != nullptr)
                Append(buffer, text);
            else
                AppendIndex(buffer, index);
        }
        MakeString(context, buffer, r_result);
    }
    catch (const std::bad_alloc &)
    {
        Fail(context);
    }
}

void RyExecArrays::EvalIsAnArray(RyExecContext &, RyValueRef value, bool &r_result)
{
    // The type is tested first because the cast to an array holds only for a value that is one.
    r_result = IsArray(value) && !RyArrayIsEmpty(RyValueAs<RyArray>(value));
}

void RyExecArrays::EvalIsNotAnArray(RyExecContext &context, RyValueRef value, bool &r_result)
{
    bool is;
    EvalIsAnArray(context, value, is);
    r_result = !is;
}

void RyExecArrays::EvalIsAmongTheKeysOf(RyExecContext &context, RyNameRef key, RyArrayRef array,
                                        bool &r_result)
{
    RyValueRef element;
    // Only whether the key was found matters; the element is fetched because the call wants
    // somewhere to put it, so a key with an empty value still counts.
    r_result = RyArrayFetchValue(array, context.IsCaseSensitive(), key, element);
}

void RyExecArrays::EvalIsNotAmongTheKeysOf(RyExecContext &context, RyNameRef key, RyArrayRef array,
                                           bool &r_result)
{
    bool among;
    EvalIsAmongTheKeysOf(context, key, array, among);
    r_result = !among;
}

void RyExecArrays::ExecSplit(RyExecContext &context, RyStringRef text,
                             RyStringRef element_delimiter, RyStringRef key_delimiter,
                             RyArrayRef &r_result)
{
    if (!RyStringSplit(text, element_delimiter, key_delimiter, context.GetCompareOptions(),
                       r_result))
        Fail(context);
}

void RyExecArrays::ExecSplitAsSet(RyExecContext &context, RyStringRef text, RyStringRef delimiter,
                                  RyArrayRef &r_result)
{
    // The pieces are those of a plain split, each made a key.
    RyOwned<RyArray> pieces, set;
    if (!RyStringSplit(text, delimiter, nullptr, context.GetCompareOptions(), pieces.out()) ||
        !RyArrayCreateMutable(set.out()))
        return Fail(context);
    bool case_sensitive = context.IsCaseSensitive();
    uint64_t cursor = 0;
    RyNameRef index;
    RyValueRef piece;
    // Pieces that make the same key fall together, since storing again replaces the value: "a,b,a"
    // split at commas gives the two keys a and b. In a caseless context "A" and "a" are one key as
    // well.
    while (RyArrayIterate(pieces, cursor, index, piece))
    {
        RyOwned<RyName> key;
        if (!context.ConvertToName(piece, key.out()) ||
            !RyArrayStoreValue(set, case_sensitive, key, RyValueOf(kRyTrue)))
            return Fail(context);
    }
    if (!RyArrayCopy(set, r_result)) Fail(context);
}

void RyExecArrays::ExecSplitByColumn(RyExecContext &context, RyStringRef text, RyArrayRef &r_result)
{
    try
    {
        RyStringRef row_delimiter = context.GetRowDelimiter();
        RyStringRef column_delimiter = context.GetColumnDelimiter();
        std::vector<std::u16string> columns;
        std::vector<RyRange> rows = Pieces(context, text, row_delimiter);
        // Each column's text grows by one cell per row. Rows of "a b", "c" and "d e", with a space
        // between columns, make column 1 the lines a, c, d and column 2 the lines b, an empty one,
        // and e.
        for (uint32_t row = 0; row < rows.size(); row++)
        {
            RyOwned<RyString> line;
            if (!RyStringCopySubstring(text, rows[row], line.out())) return Fail(context);
            std::vector<RyRange> cells = Pieces(context, line, column_delimiter);
            for (size_t k = 0; k < cells.size(); k++)
            {
                // k rises by one and columns grows by one, so k is never beyond the size: it
                // either names a column already there or the next one to add.
                if (k == columns.size())
                {
                    // A column first met in row r begins with r empty cells.
                    columns.emplace_back();
                    for (uint32_t i = 0; i < row; i++)
                        Append(columns[k], row_delimiter);
                }
                else
                    Append(columns[k], row_delimiter);
                Append(columns[k], line, cells[k]);
            }
            // The row fell short of these columns: each gets an empty cell.
            for (size_t k = cells.size(); k < columns.size(); k++)
                Append(columns[k], row_delimiter);
        }
        RyOwned<RyArray> array;
        if (!RyArrayCreateMutable(array.out())) return Fail(context);
        // Columns are counted from 0 here but keyed from 1, so columns[0] goes under key 1. The
        // keys are all numbers, so the case-sensitive store makes no difference.
        for (size_t k = 0; k < columns.size(); k++)
        {
            RyOwned<RyString> column;
            RyOwned<RyName> key;
            if (!MakeString(context, columns[k], column.out()) ||
                !RyNameCreateWithIndex(int32_t(k + 1), key.out()) ||
                !RyArrayStoreValue(array, true, key, RyValueOf(column.get())))
                return Fail(context);
        }
        if (!RyArrayCopy(array, r_result)) Fail(context);
    }
    catch (const std::bad_alloc &)
    {
        Fail(context);
    }
}

void RyExecArrays::ExecCombine(RyExecContext &context, RyArrayRef array,
                               RyStringRef element_delimiter, RyStringRef key_delimiter,
                               RyStringRef &r_result)
{
    try
    {
        std::vector<Pair> pairs = PairsOf(array);
        // The comparison is exact whatever the context's options are, so a caseless context gives
        // the same order. PairsOf yields the array's own order, which is why the pairs are sorted
        // here.
        std::sort(pairs.begin(), pairs.end(),
                  [](const Pair &a, const Pair &b)
                  {
                      return RyStringCompareTo(RyNameGetString(a.key), RyNameGetString(b.key),
                                               kRyStringOptionExact) < 0;
                  });
        std::u16string buffer;
        for (size_t i = 0; i < pairs.size(); i++)
        {
            if (i > 0) Append(buffer, element_delimiter);
            // A null delimiter leaves the keys out altogether, while an empty one still writes
            // each key directly before its value.
            if (key_delimiter != nullptr)
            {
                Append(buffer, RyNameGetString(pairs[i].key));
                Append(buffer, key_delimiter);
            }
            if (!AppendValueText(context, buffer, pairs[i].value)) return Fail(context);
        }
        MakeString(context, buffer, r_result);
    }
    catch (const std::bad_alloc &)
    {
        Fail(context);
    }
}

void RyExecArrays::ExecCombineByRow(RyExecContext &context, RyArrayRef array, RyStringRef &r_result)
{
    // Goes through the sorted combine, so the lines follow key text and not number: the values of
    // keys 1, 2 and 10 come out as 1, 10, 2.
    ExecCombine(context, array, context.GetRowDelimiter(), nullptr, r_result);
}

void RyExecArrays::ExecCombineAsSet(RyExecContext &context, RyArrayRef array, RyStringRef delimiter,
                                    RyStringRef &r_result)
{
    try
    {
        std::u16string buffer;
        // Keys are joined in the array's iteration order, with no sorting, and the values are
        // ignored.
        std::vector<Pair> pairs = PairsOf(array);
        for (size_t i = 0; i < pairs.size(); i++)
        {
            if (i > 0) Append(buffer, delimiter);
            Append(buffer, RyNameGetString(pairs[i].key));
        }
        MakeString(context, buffer, r_result);
    }
    catch (const std::bad_alloc &)
    {
        Fail(context);
    }
}

void RyExecArrays::ExecCombineByColumn(RyExecContext &context, RyArrayRef array,
                                       RyStringRef &r_result)
{
    try
    {
        struct Column
        {
            double index;
            RyValueRef value;
        };
        std::vector<Column> columns;
        for (const Pair &pair : PairsOf(array))
        {
            double index;
            // Written as a negated test so that a NaN fails too. Truncation comes first, so 0.5
            // counts as 0 and is refused, while 2.7 counts as column 2.
            if (!RyTypeConvertStringToReal(RyNameGetString(pair.key), false, index) ||
                !(std::trunc(index) > 0))
                return Fail(context);
            columns.push_back({std::trunc(index), pair.value});
        }
        std::sort(columns.begin(), columns.end(),
                  [](const Column &a, const Column &b) { return a.index < b.index; });
        // Only gaps between neighbours count, so the list must be sorted by now. Keys 3 and 4
        // pass, as the first need not be 1; keys 1, 2 and 4 leave a step of 2 and give the empty
        // text.
        for (size_t i = 1; i < columns.size(); i++)
            if (columns[i].index - columns[i - 1].index > 1)
            {
                r_result = RyValueRetain(kRyEmptyString);
                return;
            }
        RyStringRef row_delimiter = context.GetRowDelimiter();
        // The ranges in cells point into these strings, so the texts have to stay alive until the
        // last row is assembled.
        std::vector<RyOwned<RyString>> texts(columns.size());
        std::vector<std::vector<RyRange>> cells(columns.size());
        for (size_t k = 0; k < columns.size(); k++)
        {
            if (!context.ConvertToString(columns[k].value, texts[k].out())) return Fail(context);
            cells[k] = Pieces(context, texts[k], row_delimiter);
        }
        std::u16string buffer;
        // Runs until a row to which no column adds a cell; the line built for that row is thrown
        // away. Columns of "a", "b" and of "c" alone give a line with a and c, then one with b and
        // an empty cell. An array with no columns stops at once and gives the empty text.
        for (size_t row = 0;; row++)
        {
            bool contributed = false;
            std::u16string line;
            for (size_t k = 0; k < columns.size(); k++)
            {
                if (k > 0) Append(line, context.GetColumnDelimiter());
                if (row < cells[k].size())
                {
                    Append(line, texts[k], cells[k][row]);
                    // An empty cell counts as well, so a blank line inside a column does not end
                    // the loop early.
                    contributed = true;
                }
            }
            if (!contributed) break;
            if (row > 0) Append(buffer, row_delimiter);
            buffer += line;
        }
        MakeString(context, buffer, r_result);
    }
    catch (const std::bad_alloc &)
    {
        Fail(context);
    }
}

namespace
{

enum class SetOperation
{
    kUnion,
    kIntersect,
    kDifference,
    kSymmetricDifference,
};

// Declared ahead because the two functions call each other: this one hands two arrays to
// CombineArrays, which comes back here for the values under a shared key.
bool CombineSets(RyExecContext &context, SetOperation operation, bool recursive, RyValueRef left,
                 RyValueRef right, RyValueRef &r_result);

// Both operands are arrays: a copy of the left one changed key by key.
bool CombineArrays(RyExecContext &context, SetOperation operation, bool recursive, RyArrayRef left,
                   RyArrayRef right, RyValueRef &r_result)
{
    bool case_sensitive = context.IsCaseSensitive();
    RyOwned<RyArray> result;
    if (!RyArrayMutableCopy(left, result.out())) return false;
    if (operation == SetOperation::kIntersect)
    {
        uint64_t cursor = 0;
        RyNameRef key;
        RyValueRef value, other;
        // The loop walks left while keys are removed from result, so the iteration is not
        // disturbed by the changes.
        while (RyArrayIterate(left, cursor, key, value))
        {
            if (!RyArrayFetchValue(right, case_sensitive, key, other))
            {
                if (!RyArrayRemoveValue(result, case_sensitive, key)) return false;
                continue;
            }
            // Without recursion a shared key keeps the left value, which the copy already holds.
            if (!recursive) continue;
            RyOwned<RyValue> merged;
            if (!CombineSets(context, operation, true, value, other, merged.out()) ||
                !RyArrayStoreValue(result, case_sensitive, key, merged))
                return false;
        }
    }
    else
    {
        uint64_t cursor = 0;
        RyNameRef key;
        RyValueRef value, mine;
        while (RyArrayIterate(right, cursor, key, value))
        {
            // Looked up in left, which never changes, and not in result, so keys stored or removed
            // earlier in the loop have no bearing on the answer.
            bool held = RyArrayFetchValue(left, case_sensitive, key, mine);
            bool stored = true;
            switch (operation)
            {
            // A key on both sides keeps its left value, unless the recursive form merges the two.
            case SetOperation::kUnion:
                if (!held)
                    stored = RyArrayStoreValue(result, case_sensitive, key, value);
                else if (recursive)
                {
                    RyOwned<RyValue> merged;
                    stored = CombineSets(context, operation, true, mine, value, merged.out()) &&
                             RyArrayStoreValue(result, case_sensitive, key, merged);
                }
                break;
            case SetOperation::kDifference:
                if (held) stored = RyArrayRemoveValue(result, case_sensitive, key);
                break;
            case SetOperation::kSymmetricDifference:
                stored = held ? RyArrayRemoveValue(result, case_sensitive, key)
                              : RyArrayStoreValue(result, case_sensitive, key, value);
                break;
            // Handled by the branch above; the case is here so that the switch names every
            // operation.
            case SetOperation::kIntersect:
                break;
            }
            if (!stored) return false;
        }
    }
    RyArrayRef copy;
    if (!RyArrayCopy(result, copy)) return false;
    r_result = RyValueOf(copy);
    return true;
}

// False when memory runs out, or when a recursion left the status at error.
bool CombineSets(RyExecContext &context, SetOperation operation, bool recursive, RyValueRef left,
                 RyValueRef right, RyValueRef &r_result)
{
    bool left_array = IsArray(left), right_array = IsArray(right);
    if (left_array && right_array)
        return CombineArrays(context, operation, recursive, RyValueAs<RyArray>(left),
                             RyValueAs<RyArray>(right), r_result) &&
               context.Succeeded();
    // The left operand is the answer unless a case below replaces it, so a difference with a
    // non-array on either side gives the left one back.
    RyValueRef answer = left;
    switch (operation)
    {
    case SetOperation::kUnion:
    case SetOperation::kSymmetricDifference:
        if (right_array) answer = right;
        break;
    case SetOperation::kIntersect:
        if (left_array) answer = RyValueOf(kRyEmptyString);
        break;
    case SetOperation::kDifference:
        break;
    }
    // The answer is a borrowed operand or a shared constant, so it is retained; the caller then
    // owns one reference, just as it owns the new copy made for two arrays.
    r_result = RyValueRetain(answer);
    return true;
}

void SetCommand(RyExecContext &context, SetOperation operation, bool recursive, RyValueRef left,
                RyValueRef right, RyValueRef &r_result)
{
    // Collected in a local first, so the caller's output stays untouched on failure.
    RyValueRef result;
    if (!CombineSets(context, operation, recursive, left, right, result))
    {
        Fail(context);
        return;
    }
    r_result = result;
}

} // namespace

void RyExecArrays::ExecUnion(RyExecContext &context, RyValueRef left, RyValueRef right,
                             RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kUnion, false, left, right, r_result);
}

// With {x: 1} on the left and {y: 2} on the right under the same key, this leaves both x and y
// there; the plain union would keep {x: 1} alone.
void RyExecArrays::ExecUnionRecursively(RyExecContext &context, RyValueRef left, RyValueRef right,
                                        RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kUnion, true, left, right, r_result);
}

void RyExecArrays::ExecIntersect(RyExecContext &context, RyValueRef left, RyValueRef right,
                                 RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kIntersect, false, left, right, r_result);
}

// With {x: 1, y: 2} on the left and {x: 9} on the right under the same key, this leaves {x: 1};
// the plain form would keep the left array whole.
void RyExecArrays::ExecIntersectRecursively(RyExecContext &context, RyValueRef left,
                                            RyValueRef right, RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kIntersect, true, left, right, r_result);
}

// Keys a, b less keys b, c leave a; the right side's c plays no part.
void RyExecArrays::ExecDifference(RyExecContext &context, RyValueRef left, RyValueRef right,
                                  RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kDifference, false, left, right, r_result);
}

// Keys a, b against b, c leave a and c, each with the value from the side that held it.
void RyExecArrays::ExecSymmetricDifference(RyExecContext &context, RyValueRef left,
                                           RyValueRef right, RyValueRef &r_result)
{
    SetCommand(context, SetOperation::kSymmetricDifference, false, left, right, r_result);
}

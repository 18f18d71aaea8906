// Arrays read as grids: the extents of comma-separated integer keys, matrices of numbers, their
// product and transpose, and the dot product of two vectors keyed alike. Shapes are computed in
// 64 bits, so a rectangle whose area does not fit 32 bits is never mistaken for a small one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "exec/text/arrays.h"
#include "foundation/collections/array.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"

namespace
{

// Codes for wrong operands, handed to context.Throw by the Eval functions. Where a result text or
// array cannot be built, those functions set kRyExecStatusError instead.
enum : uint16_t
{
    kExecErrorMatrixMultiply = 305,
    kExecErrorTranspose = 601,
    kExecErrorDotProduct = 891,
};

using A = RyExecArrays;

int32_t ClampToInt32(double number)
{
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return INT32_MAX;
    if (number <= -2147483648.0) return INT32_MIN;
    return int32_t(number);
}

// Writes the canonical spelling of a cell's key, such as "2,-3", with no spaces or leading zeros.
// The lookups in ArrayToMatrix and TransposeArray therefore find a cell only if the array spells
// its key this way.
bool GridKey(int64_t row, int64_t column, RyNameRef &r_key)
{
    // Callers pass coordinates that lie within the int32_t range, so the longest text is 11 + 1 +
    // 11 characters plus the terminator, which fits.
    char text[32];
    int length = snprintf(text, sizeof text, "%lld,%lld", (long long)row, (long long)column);
    return RyNameCreateWithNativeChars(text, uint32_t(length), r_key);
}

// The rectangle a two-dimensional array spans, when its keys could fill it exactly.
bool GridShape(RyArrayRef array, int32_t &r_first_row, uint32_t &r_rows, int32_t &r_first_column,
               uint32_t &r_columns)
{
    A::Extent *extents;
    uint32_t dimensions;
    if (!A::ComputeExtents(array, extents, dimensions))
    {
        // Running out of memory is reported like any other array that is not a grid, so no pending
        // error is left behind for the caller.
        RyErrorReset();
        return false;
    }
    bool grid = dimensions == 2;
    if (grid)
    {
        // Widened before subtracting, since the span from INT32_MIN to INT32_MAX does not fit 32
        // bits.
        int64_t rows = int64_t(extents[0].maximum) - extents[0].minimum + 1;
        int64_t columns = int64_t(extents[1].maximum) - extents[1].minimum + 1;
        // Compares area with key count: "1,1", "1,2" and "2,1" span 2 x 2 = 4 cells but are 3
        // keys, so they are no grid. Equality does not prove that each cell exists, because "1,1"
        // and "01,1" are two keys for one position; callers still have to check every fetch.
        grid = uint64_t(rows) * uint64_t(columns) == RyArrayGetCount(array);
        r_first_row = extents[0].minimum;
        r_rows = uint32_t(rows);
        r_first_column = extents[1].minimum;
        r_columns = uint32_t(columns);
    }
    delete[] extents;
    return grid;
}

} // namespace

// Splits a key at its commas into one integer per part, so "2,-3" gives {2, -3} and a count of 2.
// On success the caller owns r_parts and frees it with delete[]. An empty key succeeds with a null
// r_parts and a count of 0. A part that does not parse is stored as 0 and clears r_all_numeric,
// but is not a failure; only running out of memory returns false.
bool RyExecArrays::ParseIndexKey(RyNameRef key, int32_t *&r_parts, uint32_t &r_count,
                                 bool &r_all_numeric)
{
    RyStringRef text = RyNameGetString(key);
    uint32_t length = RyStringGetLength(text);
    r_parts = nullptr;
    r_count = 0;
    r_all_numeric = true;
    if (length == 0) return true;
    uint32_t count = 1;
    for (uint32_t i = 0; i < length; i += 1)
        count += RyStringGetCharAtIndex(text, i) == u',' ? 1 : 0;
    int32_t *parts = new (std::nothrow) int32_t[count];
    if (parts == nullptr) return RyErrorThrowOutOfMemory();
    uint32_t start = 0, part = 0;
    // Runs one step past the last character, so that the end of the text closes the final part
    // just as a comma closes the others.
    for (uint32_t i = 0; i <= length; i += 1)
    {
        if (i < length && RyStringGetCharAtIndex(text, i) != u',') continue;
        RyOwned<RyNumber> number;
        if (RyNumberParseOffset(text, start, i - start, number.out()))
            parts[part] = ClampToInt32(RyNumberFetchAsReal(number));
        else
        {
            // The failed parse is an expected answer here, so its error must not outlive the loop.
            RyErrorReset();
            parts[part] = 0;
            r_all_numeric = false;
        }
        part += 1;
        start = i + 1;
    }
    r_parts = parts;
    r_count = count;
    return true;
}

// Finds the smallest and largest index in each dimension over all keys. True with null extents and
// a count of 0 means that the array is empty or its keys do not agree on a numeric shape; false
// means that memory ran out, and then the outputs are not set. The caller frees the extents with
// delete[].
bool RyExecArrays::ComputeExtents(RyArrayRef array, Extent *&r_extents, uint32_t &r_count)
{
    Extent *extents = nullptr;
    uint32_t dimensions = 0;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
    {
        int32_t *parts;
        uint32_t count;
        bool numeric;
        if (!ParseIndexKey(key, parts, count, numeric))
        {
            delete[] extents;
            return false;
        }
        // The first key fixes the number of dimensions and later ones must match it: "1,2"
        // followed by "3" does not fit, nor does a key with a part that is not a number.
        bool fits = count != 0 && numeric && (extents == nullptr || count == dimensions);
        if (fits && extents == nullptr)
        {
            extents = new (std::nothrow) Extent[count];
            if (extents == nullptr)
            {
                delete[] parts;
                return RyErrorThrowOutOfMemory();
            }
            dimensions = count;
            for (uint32_t i = 0; i < count; i += 1)
                extents[i] = {parts[i], parts[i]};
        }
        else if (fits)
            for (uint32_t i = 0; i < count; i += 1)
            {
                if (parts[i] < extents[i].minimum) extents[i].minimum = parts[i];
                if (parts[i] > extents[i].maximum) extents[i].maximum = parts[i];
            }
        delete[] parts;
        // One unfitting key discards everything gathered so far, and the scan stops there, with
        // null and 0 as the answer.
        if (!fits)
        {
            delete[] extents;
            extents = nullptr;
            dimensions = 0;
            break;
        }
    }
    r_extents = extents;
    r_count = dimensions;
    return true;
}

// Allocates header and values as one zeroed block, to be freed with DeleteMatrix. A false return
// has two forms: too many cells throws no error, while a failed allocation does.
bool RyExecArrays::NewMatrix(uint32_t rows, int32_t first_row, uint32_t columns,
                             int32_t first_column, Matrix *&r_matrix)
{
    uint64_t count = uint64_t(rows) * columns;
    if (count > UINT32_MAX) return false;
    // The size counts the first value as part of Matrix itself, so only count - 1 more are added;
    // the test for 0 keeps that subtraction from wrapping.
    size_t size = sizeof(Matrix) + (count == 0 ? 0 : size_t(count - 1)) * sizeof(double);
    Matrix *matrix = static_cast<Matrix *>(calloc(1, size));
    if (matrix == nullptr) return RyErrorThrowOutOfMemory();
    matrix->rows = rows;
    matrix->first_row = first_row;
    matrix->columns = columns;
    matrix->first_column = first_column;
    r_matrix = matrix;
    return true;
}

// Pairs with the calloc in NewMatrix, so delete must not be used on a matrix. Null is accepted,
// which EvalMatrixMultiply relies on when an operand was never converted.
void RyExecArrays::DeleteMatrix(Matrix *matrix)
{
    free(matrix);
}

// Reads the cells in row order by rebuilding each key from the shape. A missing cell or a value
// that is not a number frees the partly filled matrix, clears the error and returns false, leaving
// r_matrix as it was.
bool RyExecArrays::ArrayToMatrix(RyExecContext &context, RyArrayRef array, Matrix *&r_matrix)
{
    int32_t first_row, first_column;
    uint32_t rows, columns;
    if (!GridShape(array, first_row, rows, first_column, columns)) return false;
    Matrix *matrix = nullptr;
    if (!NewMatrix(rows, first_row, columns, first_column, matrix))
    {
        RyErrorReset();
        return false;
    }
    for (uint32_t r = 0; r < rows; r += 1)
        for (uint32_t c = 0; c < columns; c += 1)
        {
            RyOwned<RyName> key;
            RyValueRef value;
            if (!GridKey(int64_t(first_row) + r, int64_t(first_column) + c, key.out()) ||
                !RyArrayFetchValue(array, true, key, value) ||
                !context.ConvertToReal(value, matrix->values[uint64_t(r) * columns + c]))
            {
                RyErrorReset();
                DeleteMatrix(matrix);
                return false;
            }
        }
    r_matrix = matrix;
    return true;
}

// The inverse of ArrayToMatrix: the first row and column are added back, so the keys begin where
// the matrix says. A failure leaves its error pending for the caller to clear, and the partly
// built array is dropped by its owner.
bool RyExecArrays::MatrixToArray(const Matrix &matrix, RyArrayRef &r_array)
{
    RyOwned<RyArray> array;
    if (!RyArrayCreateMutable(array.out())) return false;
    for (uint32_t r = 0; r < matrix.rows; r += 1)
        for (uint32_t c = 0; c < matrix.columns; c += 1)
        {
            RyOwned<RyName> key;
            RyOwned<RyNumber> number;
            if (!GridKey(int64_t(matrix.first_row) + r, int64_t(matrix.first_column) + c,
                         key.out()) ||
                !RyNumberCreateWithReal(matrix.values[uint64_t(r) * matrix.columns + c],
                                        number.out()) ||
                !RyArrayStoreValue(array, true, key, RyValueOf(number.get())))
                return false;
        }
    r_array = array.take();
    return true;
}

bool RyExecArrays::MultiplyMatrices(const Matrix &left, const Matrix &right, Matrix *&r_product)
{
    // Besides the usual rule that left columns equal right rows, both operands must start at the
    // same row and column index, since the product takes over those starting indexes.
    if (left.columns != right.rows || left.first_row != right.first_row ||
        left.first_column != right.first_column)
        return false;
    Matrix *product = nullptr;
    // Operands that fit can still have a product that does not: 70000 x 1 times 1 x 70000 needs
    // 4.9 billion cells, which NewMatrix refuses.
    if (!NewMatrix(left.rows, left.first_row, right.columns, left.first_column, product))
        return false;
    for (uint32_t i = 0; i < left.rows; i += 1)
        for (uint32_t j = 0; j < right.columns; j += 1)
        {
            double sum = 0;
            for (uint32_t k = 0; k < left.columns; k += 1)
                sum += left.values[uint64_t(i) * left.columns + k] *
                       right.values[uint64_t(k) * right.columns + j];
            product->values[uint64_t(i) * right.columns + j] = sum;
        }
    r_product = product;
    return true;
}

// Moves values from "r,c" to "c,r" without converting them, so cells need not be numbers. An array
// that is not a full grid, including an empty one, returns false with r_transposed untouched.
bool RyExecArrays::TransposeArray(RyArrayRef array, RyArrayRef &r_transposed)
{
    int32_t first_row, first_column;
    uint32_t rows, columns;
    if (!GridShape(array, first_row, rows, first_column, columns)) return false;
    RyOwned<RyArray> transposed;
    if (!RyArrayCreateMutable(transposed.out()))
    {
        RyErrorReset();
        return false;
    }
    for (uint32_t r = 0; r < rows; r += 1)
        for (uint32_t c = 0; c < columns; c += 1)
        {
            RyOwned<RyName> key, swapped;
            RyValueRef value;
            int64_t row = int64_t(first_row) + r, column = int64_t(first_column) + c;
            if (!GridKey(row, column, key.out()) || !RyArrayFetchValue(array, true, key, value) ||
                !GridKey(column, row, swapped.out()) ||
                !RyArrayStoreValue(transposed, true, swapped, value))
            {
                RyErrorReset();
                return false;
            }
        }
    r_transposed = transposed.take();
    return true;
}

void RyExecArrays::EvalExtents(RyExecContext &context, RyArrayRef array, RyStringRef &r_result)
{
    Extent *extents;
    uint32_t count;
    RyOwned<RyString> lines;
    if (!ComputeExtents(array, extents, count) || !RyStringCreateMutable(0, lines.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // Each dimension gives one line "minimum,maximum", so keys spanning 1 to 2 and 0 to 4 give
    // "1,2" and "0,4". With no extents the loop does not run and the text stays empty.
    bool built = true;
    for (uint32_t i = 0; i < count && built; i += 1)
    {
        char line[32];
        int length = snprintf(line, sizeof line, "%s%d,%d", i == 0 ? "" : "\n", extents[i].minimum,
                              extents[i].maximum);
        built = RyStringAppendNativeChars(lines, line, uint32_t(length));
    }
    delete[] extents;
    if (!built || !RyStringCopyAndRelease(lines, r_result))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The string's reference was already given up by RyStringCopyAndRelease, so the owner must let
    // go of it or it would be released twice.
    lines.forget();
}

void RyExecArrays::EvalMatrixMultiply(RyExecContext &context, RyArrayRef left, RyArrayRef right,
                                      RyArrayRef &r_result)
{
    // Two empty arrays multiply to an empty array; with just one empty, the test below fails and
    // the error is thrown.
    if (RyArrayIsEmpty(left) && RyArrayIsEmpty(right))
    {
        r_result = RyValueRetain(kRyEmptyArray);
        return;
    }
    Matrix *a = nullptr, *b = nullptr, *product = nullptr;
    // Evaluation stops at the first failure, so a, b and product stay null from that point on, and
    // both operands can be deleted on every path.
    bool fits = !RyArrayIsEmpty(left) && !RyArrayIsEmpty(right) &&
                ArrayToMatrix(context, left, a) && ArrayToMatrix(context, right, b) &&
                MultiplyMatrices(*a, *b, product);
    DeleteMatrix(a);
    DeleteMatrix(b);
    if (!fits)
    {
        RyErrorReset();
        context.Throw(kExecErrorMatrixMultiply);
        return;
    }
    bool built = MatrixToArray(*product, r_result);
    DeleteMatrix(product);
    if (!built)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecArrays::EvalTranspose(RyExecContext &context, RyArrayRef array, RyArrayRef &r_result)
{
    if (!TransposeArray(array, r_result)) context.Throw(kExecErrorTranspose);
}

// Walks the keys of left and looks each one up in right, so the order of keys does not matter. A
// key missing from right, or a value that is not a number, throws and leaves r_result unset. An
// empty left gives 0.
void RyExecArrays::EvalVectorDotProduct(RyExecContext &context, RyArrayRef left, RyArrayRef right,
                                        double &r_result)
{
    double sum = 0;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value, other;
    while (RyArrayIterate(left, cursor, key, value))
    {
        double a, b;
        if (!context.ConvertToReal(value, a) ||
            !RyArrayFetchValue(right, context.IsCaseSensitive(), key, other) ||
            !context.ConvertToReal(other, b))
        {
            RyErrorReset();
            context.Throw(kExecErrorDotProduct);
            return;
        }
        sum += a * b;
    }
    r_result = sum;
}

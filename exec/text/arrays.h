// The script's array operations: keys, the array tests, split and combine in their forms, and
// the set commands. Keys are looked up and stored case-sensitively exactly when the context's
// compare options are not caseless.
#pragma once

#include "script/exec_context.h"

struct RyExecArrays
{
    // The keys in iteration order, one a line.
    static void EvalKeys(RyExecContext &context, RyArrayRef array, RyStringRef &r_result);
    // An empty array is not an array.
    static void EvalIsAnArray(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsNotAnArray(RyExecContext &context, RyValueRef value, bool &r_result);
    static void EvalIsAmongTheKeysOf(RyExecContext &context, RyNameRef key, RyArrayRef array,
                                     bool &r_result);
    static void EvalIsNotAmongTheKeysOf(RyExecContext &context, RyNameRef key, RyArrayRef array,
                                        bool &r_result);

    // Elements under 1, 2, 3 … or, with a key delimiter (null for none), under their keys.
    static void ExecSplit(RyExecContext &context, RyStringRef text, RyStringRef element_delimiter,
                          RyStringRef key_delimiter, RyArrayRef &r_result);
    // Column k of the rows under key k, a row that falls short giving the column an empty cell.
    static void ExecSplitByColumn(RyExecContext &context, RyStringRef text, RyArrayRef &r_result);
    // Every piece a key holding true.
    static void ExecSplitAsSet(RyExecContext &context, RyStringRef text, RyStringRef delimiter,
                               RyArrayRef &r_result);

    // The elements in the order of their key texts compared exactly, so 10 comes before 2.
    static void ExecCombine(RyExecContext &context, RyArrayRef array, RyStringRef element_delimiter,
                            RyStringRef key_delimiter, RyStringRef &r_result);
    static void ExecCombineByRow(RyExecContext &context, RyArrayRef array, RyStringRef &r_result);
    // Keys must be numbers above 0 (the status is error otherwise) and consecutive (the empty
    // text otherwise); each value is a column of lines.
    static void ExecCombineByColumn(RyExecContext &context, RyArrayRef array,
                                    RyStringRef &r_result);
    static void ExecCombineAsSet(RyExecContext &context, RyArrayRef array, RyStringRef delimiter,
                                 RyStringRef &r_result);

    // Set commands on keys; values are never compared. When an operand is no array, union and
    // symmetric difference answer the right one if it is an array, intersect of an array with
    // a non-array answers the empty text, and otherwise the left one comes back unchanged.
    static void ExecUnion(RyExecContext &context, RyValueRef left, RyValueRef right,
                          RyValueRef &r_result);
    static void ExecUnionRecursively(RyExecContext &context, RyValueRef left, RyValueRef right,
                                     RyValueRef &r_result);
    static void ExecIntersect(RyExecContext &context, RyValueRef left, RyValueRef right,
                              RyValueRef &r_result);
    static void ExecIntersectRecursively(RyExecContext &context, RyValueRef left, RyValueRef right,
                                         RyValueRef &r_result);
    static void ExecDifference(RyExecContext &context, RyValueRef left, RyValueRef right,
                               RyValueRef &r_result);
    static void ExecSymmetricDifference(RyExecContext &context, RyValueRef left, RyValueRef right,
                                        RyValueRef &r_result);

    // Index keys, extents and matrices (exec/math/matrices.cpp). An index key is integers joined by
    // commas; an array is a matrix when its keys are "row,column" and fill a whole rectangle.
    struct Extent
    {
        int32_t minimum, maximum;
    };
    // Row-major values, element (r, c) at (r - first_row) * columns + (c - first_column); made
    // by NewMatrix as one block and freed with DeleteMatrix.
    struct Matrix
    {
        uint32_t rows;
        int32_t first_row;
        uint32_t columns;
        int32_t first_column;
        double values[1];
    };
    // The parts of the key (new[], the caller's; null for an empty key). A part that is not a
    // number counts as 0 and clears r_all_numeric; others take their integer value, clamped to
    // 32 bits. False only when memory runs out.
    [[nodiscard]] static bool ParseIndexKey(RyNameRef key, int32_t *&r_parts, uint32_t &r_count,
                                            bool &r_all_numeric);
    // One extent per dimension (new[], the caller's); a count of 0 when the array is empty or a
    // key is empty, not numeric, or of another dimension than the first. False when out of memory.
    [[nodiscard]] static bool ComputeExtents(RyArrayRef array, Extent *&r_extents,
                                             uint32_t &r_count);
    // False when the shape does not fit 32 bits or memory runs out.
    [[nodiscard]] static bool NewMatrix(uint32_t rows, int32_t first_row, uint32_t columns,
                                        int32_t first_column, Matrix *&r_matrix);
    static void DeleteMatrix(Matrix *matrix);
    // False when the array is not a matrix of numbers.
    [[nodiscard]] static bool ArrayToMatrix(RyExecContext &context, RyArrayRef array,
                                            Matrix *&r_matrix);
    [[nodiscard]] static bool MatrixToArray(const Matrix &matrix, RyArrayRef &r_array);
    // False when the shapes do not fit (columns against rows, and the same first row and column).
    [[nodiscard]] static bool MultiplyMatrices(const Matrix &left, const Matrix &right,
                                               Matrix *&r_product);
    // The values themselves under swapped keys; false when the array is not a matrix.
    [[nodiscard]] static bool TransposeArray(RyArrayRef array, RyArrayRef &r_transposed);

    // One line "minimum,maximum" per dimension, or the empty text.
    static void EvalExtents(RyExecContext &context, RyArrayRef array, RyStringRef &r_result);
    // 305 for an empty operand beside a full one, a non-matrix or shapes that do not fit.
    static void EvalMatrixMultiply(RyExecContext &context, RyArrayRef left, RyArrayRef right,
                                   RyArrayRef &r_result);
    // 601 when the array is not a matrix.
    static void EvalTranspose(RyExecContext &context, RyArrayRef array, RyArrayRef &r_result);
    // 891 when a key of the first is missing from the second or a value is not a number.
    static void EvalVectorDotProduct(RyExecContext &context, RyArrayRef left, RyArrayRef right,
                                     double &r_result);

    // Array encoding (array_encoding.cpp): the byte 6 and the array as one tagged value,
    // or for a version below 7.0 (a version text; null for none) the byte 5 and the array in
    // the object streams' form; 632 for a version text that is none. Decoding takes either
    // form, and the byte 2 alone is the empty array; bytes that do not decode fail.
    static void EvalArrayEncode(RyExecContext &context, RyArrayRef array, RyStringRef version,
                                RyDataRef &r_data);
    static void EvalArrayDecode(RyExecContext &context, RyDataRef data, RyArrayRef &r_array);
};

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
};

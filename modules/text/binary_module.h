// The binary module's C handlers: putting, joining and comparing data values. Less and
// greater compare bytewise, a prefix being less than what it begins.
#pragma once

#include "foundation/api.h"

// A target holding nothing counts as the empty data; it is replaced only on success.
RY_API [[nodiscard]] bool RyBinaryExecPutBytesBefore(RyDataRef source, RyValueRef &x_target);
RY_API [[nodiscard]] bool RyBinaryExecPutBytesAfter(RyDataRef source, RyValueRef &x_target);
RY_API [[nodiscard]] bool RyBinaryEvalConcatenateBytes(RyDataRef left, RyDataRef right,
                                                       RyDataRef &r_output);
RY_API [[nodiscard]] bool RyBinaryEvalIsEqualTo(RyDataRef left, RyDataRef right, bool &r_output);
RY_API [[nodiscard]] bool RyBinaryEvalIsNotEqualTo(RyDataRef left, RyDataRef right, bool &r_output);
RY_API [[nodiscard]] bool RyBinaryEvalIsLessThan(RyDataRef left, RyDataRef right, bool &r_output);
RY_API [[nodiscard]] bool RyBinaryEvalIsGreaterThan(RyDataRef left, RyDataRef right,
                                                    bool &r_output);
RY_API [[nodiscard]] bool RyDataEvalEmpty(RyDataRef &r_output);

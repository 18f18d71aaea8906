// The string module's C handlers (and the one the assert module binds): putting, replacing,
// joining, case mapping and comparing strings. Every test and search is exact: code units as
// they are, no case folding and no normalisation.
#pragma once

#include "foundation/api.h"

// A target holding nothing counts as the empty string; it is replaced only on success.
RY_API [[nodiscard]] bool RyStringExecPutStringBefore(RyStringRef source, RyValueRef &x_target);
RY_API [[nodiscard]] bool RyStringExecPutStringAfter(RyStringRef source, RyValueRef &x_target);
RY_API [[nodiscard]] bool RyStringExecReplace(RyStringRef pattern, RyStringRef replacement,
                                              RyStringRef &x_target);
RY_API [[nodiscard]] bool RyStringEvalConcatenate(RyStringRef left, RyStringRef right,
                                                  RyStringRef &r_output);
RY_API [[nodiscard]] bool RyStringEvalConcatenateWithSpace(RyStringRef left, RyStringRef right,
                                                           RyStringRef &r_output);
RY_API [[nodiscard]] bool RyStringEvalLowercaseOf(RyStringRef source, RyStringRef &r_output);
RY_API [[nodiscard]] bool RyStringEvalUppercaseOf(RyStringRef source, RyStringRef &r_output);
RY_API [[nodiscard]] bool RyStringEvalIsEqualTo(RyStringRef left, RyStringRef right,
                                                bool &r_output);
RY_API [[nodiscard]] bool RyStringEvalIsNotEqualTo(RyStringRef left, RyStringRef right,
                                                   bool &r_output);
RY_API [[nodiscard]] bool RyStringEvalIsLessThan(RyStringRef left, RyStringRef right,
                                                 bool &r_output);
RY_API [[nodiscard]] bool RyStringEvalIsGreaterThan(RyStringRef left, RyStringRef right,
                                                    bool &r_output);
RY_API [[nodiscard]] bool RyStringEvalEmpty(RyStringRef &r_output);

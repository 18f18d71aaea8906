// Records: one value for each field of a record type, every value conforming to its field's
// type. Fields are found by name, caselessly.
#pragma once

#include "foundation/values/value.h"

// Declares how records are built, copied, read, changed, walked and turned into arrays and back.
// Each function answers with a bool that the compiler warns about when it is ignored, and results
// come back through reference parameters.
RY_API [[nodiscard]] bool RyRecordCreate(RyTypeInfoRef type, const RyValueRef *values,
                                         uint32_t count, RyRecordRef &r_record);
RY_API [[nodiscard]] bool RyRecordCreateMutable(RyTypeInfoRef type, RyRecordRef &r_record);
RY_API [[nodiscard]] bool RyRecordCopy(RyRecordRef record, RyRecordRef &r_copy);
RY_API [[nodiscard]] bool RyRecordCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy);
// RyValueMutableCopy answers false for records, so a mutable copy of one has to be asked for here.
RY_API [[nodiscard]] bool RyRecordMutableCopy(RyRecordRef record, RyRecordRef &r_copy);
RY_API [[nodiscard]] bool RyRecordMutableCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy);
// RyValueIsMutable answers false for a record whatever its state, so this is the call to ask.
RY_API [[nodiscard]] bool RyRecordIsMutable(RyRecordRef record);
RY_API [[nodiscard]] bool RyRecordFetchValue(RyRecordRef record, RyNameRef field,
                                             RyValueRef &r_value);
RY_API [[nodiscard]] bool RyRecordStoreValue(RyRecordRef record, RyNameRef field, RyValueRef value);
RY_API [[nodiscard]] bool RyRecordIterate(RyRecordRef record, uint32_t &x_cursor,
                                          RyNameRef &r_field, RyValueRef &r_value);
RY_API [[nodiscard]] bool RyRecordEncodeAsArray(RyRecordRef record, RyArrayRef &r_array);
RY_API [[nodiscard]] bool RyRecordDecodeFromArray(RyArrayRef array, RyTypeInfoRef type,
                                                  RyRecordRef &r_record);

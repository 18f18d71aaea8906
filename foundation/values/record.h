// Records: one value for each field of a record type, every value conforming to its field's
// type. Fields are found by name, caselessly.
#pragma once

#include "foundation/values/value.h"

RY_API bool RyRecordCreate(RyTypeInfoRef type, const RyValueRef *values, uint32_t count,
                           RyRecordRef &r_record);
RY_API bool RyRecordCreateMutable(RyTypeInfoRef type, RyRecordRef &r_record);
RY_API bool RyRecordCopy(RyRecordRef record, RyRecordRef &r_copy);
RY_API bool RyRecordCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy);
RY_API bool RyRecordMutableCopy(RyRecordRef record, RyRecordRef &r_copy);
RY_API bool RyRecordMutableCopyAndRelease(RyRecordRef record, RyRecordRef &r_copy);
RY_API bool RyRecordIsMutable(RyRecordRef record);
RY_API bool RyRecordFetchValue(RyRecordRef record, RyNameRef field, RyValueRef &r_value);
RY_API bool RyRecordStoreValue(RyRecordRef record, RyNameRef field, RyValueRef value);
RY_API bool RyRecordIterate(RyRecordRef record, uint32_t &x_cursor, RyNameRef &r_field,
                            RyValueRef &r_value);
RY_API bool RyRecordEncodeAsArray(RyRecordRef record, RyArrayRef &r_array);
RY_API bool RyRecordDecodeFromArray(RyArrayRef array, RyTypeInfoRef type, RyRecordRef &r_record);

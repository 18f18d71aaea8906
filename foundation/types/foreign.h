// Foreign values: blocks of C data (numbers, booleans, pointers, structures) carried inside
// foundation values, described by foreign types whose descriptors convert them to and from
// ordinary values and give libffi their layout.
#pragma once

#include "foundation/values/value.h"

// One code per C element of a foreign type's layout.
enum RyForeignLayoutCode : uint8_t
{
    kRyForeignLayoutVoid = 0,
    kRyForeignLayoutBool = 1,
    kRyForeignLayoutUInt8 = 2,
    kRyForeignLayoutSInt8 = 3,
    kRyForeignLayoutUInt16 = 4,
    kRyForeignLayoutSInt16 = 5,
    kRyForeignLayoutUInt32 = 6,
    kRyForeignLayoutSInt32 = 7,
    kRyForeignLayoutUInt64 = 8,
    kRyForeignLayoutSInt64 = 9,
    kRyForeignLayoutFloat = 10,
    kRyForeignLayoutDouble = 11,
    kRyForeignLayoutPointer = 12,
};

// What a foreign type knows about its C data. The descriptor handed to the callbacks is the
// copy held inside the foreign type information.
struct RyForeignTypeDescriptor
{
    size_t size;
    // kRyNullTypeInfo when the type extends none, or converts to no value type.
    RyTypeInfoRef base;
    RyTypeInfoRef bridge;
    const uint8_t *layout;
    size_t layout_size;
    // May be null: the contents then start zero-filled.
    bool (*initialize)(void *contents);
    void (*finalize)(void *contents);
    // May be null: the contents are then always defined.
    bool (*defined)(const void *contents);
    bool (*move)(const RyForeignTypeDescriptor *descriptor, void *source, void *target);
    bool (*copy)(const RyForeignTypeDescriptor *descriptor, const void *source, void *target);
    bool (*equal)(const RyForeignTypeDescriptor *descriptor, const void *left, const void *right,
                  bool &r_equal);
    bool (*hash)(const RyForeignTypeDescriptor *descriptor, const void *contents, uint32_t &r_hash);
    // A value of the bridge type made from the contents; may be null.
    bool (*import_value)(const RyForeignTypeDescriptor *descriptor, void *contents, bool release,
                         RyValueRef &r_value);
    // The contents written from a value of the bridge type; with release set, the value's
    // reference is consumed on success. May be null.
    bool (*export_value)(const RyForeignTypeDescriptor *descriptor, RyValueRef value, bool release,
                         void *contents);
    bool (*describe)(const RyForeignTypeDescriptor *descriptor, const void *contents,
                     RyStringRef &r_description);
    // What the contents widen to when passed to a variadic C function (kRyNullTypeInfo for
    // nothing), and the widening itself, done in place.
    RyTypeInfoRef promoted_type;
    void (*promote)(void *contents);
};

RY_API [[nodiscard]] bool RyForeignValueCreate(RyTypeInfoRef type, const void *contents,
                                               RyForeignValueRef &r_value);
// The C data's ownership passes to the new value.
RY_API [[nodiscard]] bool RyForeignValueCreateAndRelease(RyTypeInfoRef type, void *contents,
                                                         RyForeignValueRef &r_value);
RY_API [[nodiscard]] bool RyForeignValueExport(RyTypeInfoRef type, RyValueRef value,
                                               RyForeignValueRef &r_value);
RY_API void *RyForeignValueGetContentsPtr(RyForeignValueRef value);

// A new unnamed structure type whose fields the characters of the layout string give.
RY_API [[nodiscard]] bool RyAggregateTypeInfo(RyStringRef layout, RyTypeInfoRef &r_type);

// The built-in C types, named "__builtin__." and their short names.
RY_API RyTypeInfoRef kRyBoolTypeInfo;
RY_API RyTypeInfoRef kRyCBoolTypeInfo;
RY_API RyTypeInfoRef kRyCCharTypeInfo;
RY_API RyTypeInfoRef kRyCSCharTypeInfo;
RY_API RyTypeInfoRef kRyCUCharTypeInfo;
RY_API RyTypeInfoRef kRyCSShortTypeInfo;
RY_API RyTypeInfoRef kRyCUShortTypeInfo;
RY_API RyTypeInfoRef kRyCSIntTypeInfo;
RY_API RyTypeInfoRef kRyCUIntTypeInfo;
RY_API RyTypeInfoRef kRyCSLongTypeInfo;
RY_API RyTypeInfoRef kRyCULongTypeInfo;
RY_API RyTypeInfoRef kRyCSLongLongTypeInfo;
RY_API RyTypeInfoRef kRyCULongLongTypeInfo;
RY_API RyTypeInfoRef kRySInt8TypeInfo;
RY_API RyTypeInfoRef kRyUInt8TypeInfo;
RY_API RyTypeInfoRef kRySInt16TypeInfo;
RY_API RyTypeInfoRef kRyUInt16TypeInfo;
RY_API RyTypeInfoRef kRySInt32TypeInfo;
RY_API RyTypeInfoRef kRyUInt32TypeInfo;
RY_API RyTypeInfoRef kRySInt64TypeInfo;
RY_API RyTypeInfoRef kRyUInt64TypeInfo;
RY_API RyTypeInfoRef kRySIntTypeInfo;
RY_API RyTypeInfoRef kRyUIntTypeInfo;
RY_API RyTypeInfoRef kRySIntSizeTypeInfo;
RY_API RyTypeInfoRef kRyUIntSizeTypeInfo;
RY_API RyTypeInfoRef kRySIntPtrTypeInfo;
RY_API RyTypeInfoRef kRyUIntPtrTypeInfo;
RY_API RyTypeInfoRef kRyNaturalSIntTypeInfo;
RY_API RyTypeInfoRef kRyNaturalUIntTypeInfo;
RY_API RyTypeInfoRef kRyFloatTypeInfo;
RY_API RyTypeInfoRef kRyDoubleTypeInfo;
RY_API RyTypeInfoRef kRyNaturalFloatTypeInfo;
RY_API RyTypeInfoRef kRyPointerTypeInfo;

RY_API RyTypeInfoRef RyForeignBoolTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCBoolTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCCharTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCSCharTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCUCharTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCSShortTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCUShortTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCSIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCUIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCSLongTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCULongTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCSLongLongTypeInfo(void);
RY_API RyTypeInfoRef RyForeignCULongLongTypeInfo(void);
RY_API RyTypeInfoRef RyForeignSInt8TypeInfo(void);
RY_API RyTypeInfoRef RyForeignUInt8TypeInfo(void);
RY_API RyTypeInfoRef RyForeignSInt16TypeInfo(void);
RY_API RyTypeInfoRef RyForeignUInt16TypeInfo(void);
RY_API RyTypeInfoRef RyForeignSInt32TypeInfo(void);
RY_API RyTypeInfoRef RyForeignUInt32TypeInfo(void);
RY_API RyTypeInfoRef RyForeignSInt64TypeInfo(void);
RY_API RyTypeInfoRef RyForeignUInt64TypeInfo(void);
RY_API RyTypeInfoRef RyForeignSIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignUIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignSIntSizeTypeInfo(void);
RY_API RyTypeInfoRef RyForeignUIntSizeTypeInfo(void);
RY_API RyTypeInfoRef RyForeignSIntPtrTypeInfo(void);
RY_API RyTypeInfoRef RyForeignUIntPtrTypeInfo(void);
RY_API RyTypeInfoRef RyForeignNaturalSIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignNaturalUIntTypeInfo(void);
RY_API RyTypeInfoRef RyForeignFloatTypeInfo(void);
RY_API RyTypeInfoRef RyForeignDoubleTypeInfo(void);
RY_API RyTypeInfoRef RyForeignNaturalFloatTypeInfo(void);
RY_API RyTypeInfoRef RyForeignPointerTypeInfo(void);

RY_API RyTypeInfoRef kRyForeignImportErrorTypeInfo;
RY_API RyTypeInfoRef kRyForeignExportErrorTypeInfo;
RY_API RyTypeInfoRef kRyForeignAggregateExportErrorTypeInfo;

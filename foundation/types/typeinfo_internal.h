// The layout of type information, and what the modules that create kinds of type information
// share with the type information core.
#pragma once

#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"

// libffi's descriptions of C types and the handler types' cache of call interfaces; the
// foreign and handler modules include libffi themselves.
typedef struct _ffi_type ffi_type;
struct RyHandlerCallInterface;

constexpr uint32_t kRyTypeInfoFlagForeignHandler = 0x100;
constexpr uint32_t kRyTypeInfoFlagVariadic = 0x200;

struct RyTypeInfo : RyValue
{
    union
    {
        struct
        {
            RyValueCustomCallbacks callbacks;
            RyTypeInfoRef base;
        } custom;
        struct
        {
            RyNameRef name;
            RyTypeInfoRef bound;
        } named;
        struct
        {
            RyNameRef domain;
            RyStringRef message;
        } error;
        struct
        {
            RyTypeInfoRef base;
        } optional;
        struct
        {
            RyNameRef name;
            RyTypeInfoRef target;
        } alias;
        struct
        {
            RyRecordTypeInfoField *fields;
            uint32_t count;
        } record;
        struct
        {
            RyHandlerTypeInfoField *parameters;
            uint32_t count;
            RyTypeInfoRef return_type;
            // The return type's libffi type, then the parameters' (built on first use), and
            // one call interface per calling convention asked for, newest first.
            ffi_type **layout_types;
            RyHandlerCallInterface *call_interfaces;
        } handler;
        struct
        {
            // Holds its own copy of the layout codes and references to the types it names.
            RyForeignTypeDescriptor descriptor;
            ffi_type *layout_type;
        } foreign;
    };
};

// The size of a type information cell, whatever the kind.
constexpr size_t kRyTypeInfoCellSize = 152;
static_assert(sizeof(RyTypeInfo) <= kRyTypeInfoCellSize);

// The kind byte of a type information.
inline RyTypeInfoKind RyTypeInfoKindOf(const RyTypeInfo *type)
{
    return RyTypeInfoKind(type->flags & 0xFF);
}

// A zero-filled type information cell of the given kind.
bool RyTypeInfoAllocate(RyTypeInfoKind kind, RyTypeInfoRef &r_type);
// Hands a freshly built type to the uniquing table and answers the unique instance; the cell
// is released when that fails.
bool RyTypeInfoUnique(RyTypeInfoRef type, RyTypeInfoRef &r_type);
// Makes the named type of a name and binds it to a new unnamed type, whose reference it
// consumes in every case.
bool RyTypeInfoBindNamed(RyNameRef name, RyTypeInfoRef unnamed, RyTypeInfoRef &r_type);

// The libffi type of a foreign type's layout.
RY_API ffi_type *RyForeignTypeInfoGetLayoutType(RyTypeInfoRef type);

bool RyTypeInfoInitialize(void);
void RyTypeInfoFinalize(void);
void RyTypeInfoDestroy(RyTypeInfoRef type);
void RyForeignTypeInfoDestroy(RyTypeInfoRef type);
void RyHandlerTypeInfoDestroyCallInterfaces(RyTypeInfoRef type);
uint32_t RyTypeInfoHash(RyTypeInfoRef type);
bool RyTypeInfoIsEqualTo(RyTypeInfoRef left, RyTypeInfoRef right);
bool RyTypeInfoDescribe(RyTypeInfoRef type, RyStringRef &r_description);

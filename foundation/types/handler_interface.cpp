// The call interfaces of handler types: the libffi types of a signature, built once, and one
// prepared call interface per calling convention asked for.
#include "foundation/strings/strings.h"
#include "foundation/types/handler_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"

namespace
{

// The named type whose missing binding made a resolution fail.
RyTypeInfoRef UnboundTypeOf(RyTypeInfoRef type)
{
    while (!RyTypeInfoIsNamed(type))
        type = RyTypeInfoIsAlias(type) ? RyAliasTypeInfoGetTarget(type)
                                       : RyOptionalTypeInfoGetBaseTypeInfo(type);
    return type;
}

bool BuildLayoutTypes(RyTypeInfoRef type)
{
    uint32_t count = type->handler.count;
    ffi_type **types;
    if (!RyMemoryNewArray(count + 1, types)) return false;
    RyResolvedTypeInfo resolved;
    if (!RyHandlerResolveSignatureType(type->handler.return_type, resolved))
    {
        RyMemoryDeleteArray(types);
        return false;
    }
    if (resolved.named_type == kRyNullTypeInfo)
        types[0] = &ffi_type_void;
    else if (RyTypeInfoIsForeign(resolved.type))
        types[0] = RyForeignTypeInfoGetLayoutType(resolved.type);
    else
        types[0] = &ffi_type_pointer;
    // Values that are not C data, and every out or in-out argument, travel as pointers.
    for (uint32_t i = 0; i < count; i++)
    {
        const RyHandlerTypeInfoField &parameter = type->handler.parameters[i];
        if (!RyHandlerResolveSignatureType(parameter.type, resolved))
        {
            RyMemoryDeleteArray(types);
            return false;
        }
        if (parameter.mode == kRyHandlerTypeFieldModeIn && RyTypeInfoIsForeign(resolved.type))
            types[i + 1] = RyForeignTypeInfoGetLayoutType(resolved.type);
        else
            types[i + 1] = &ffi_type_pointer;
    }
    type->handler.layout_types = types;
    return true;
}

// Both conventions that compiled modules can name are this platform's C convention.
bool PlatformAbi(int32_t abi, ffi_abi &r_abi)
{
    if (abi != kRyHandlerAbiDefault && abi != kRyHandlerAbiLongDouble) return false;
    r_abi = FFI_DEFAULT_ABI;
    return true;
}

} // namespace

bool RyHandlerResolveSignatureType(RyTypeInfoRef type, RyResolvedTypeInfo &r_resolved)
{
    if (RyTypeInfoResolve(type, r_resolved)) return true;
    return RyErrorThrowUnboundType(UnboundTypeOf(type));
}

bool RyHandlerTypeInfoGetLayoutType(RyTypeInfoRef type, int32_t abi, ffi_cif *&r_interface)
{
    type = RyTypeInfoFollowNamed(type);
    for (RyHandlerCallInterface *node = type->handler.call_interfaces; node != nullptr;
         node = node->next)
        if (node->abi == abi)
        {
            r_interface = &node->cif;
            return true;
        }
    if (type->handler.layout_types == nullptr && !BuildLayoutTypes(type)) return false;
    RyHandlerCallInterface *node;
    if (!RyMemoryNew(node)) return false;
    ffi_abi platform_abi;
    if (!PlatformAbi(abi, platform_abi) ||
        ffi_prep_cif(&node->cif, platform_abi, type->handler.count, type->handler.layout_types[0],
                     type->handler.layout_types + 1) != FFI_OK)
    {
        RyMemoryDelete(node);
        return RyErrorThrowGeneric(RySTR("unexpected libffi failure"));
    }
    node->abi = abi;
    node->next = type->handler.call_interfaces;
    type->handler.call_interfaces = node;
    r_interface = &node->cif;
    return true;
}

void RyHandlerTypeInfoDestroyCallInterfaces(RyTypeInfoRef type)
{
    RyHandlerCallInterface *node = type->handler.call_interfaces;
    while (node != nullptr)
    {
        RyHandlerCallInterface *next = node->next;
        RyMemoryDelete(node);
        node = next;
    }
    RyMemoryDeleteArray(type->handler.layout_types);
}

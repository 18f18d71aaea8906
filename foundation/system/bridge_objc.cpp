// The Objective-C bridge on a platform without the runtime: an object type whose values hold
// a null pointer, and three pointer-sized foreign types that bridge to it.
#include "foundation/system/bridge_objc.h"

#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/types/foreign.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

RyTypeInfoRef kRyObjcObjectTypeInfo = nullptr;
RyTypeInfoRef kRyObjcIdTypeInfo = nullptr;
RyTypeInfoRef kRyObjcRetainedIdTypeInfo = nullptr;
RyTypeInfoRef kRyObjcAutoreleasedIdTypeInfo = nullptr;

namespace
{

void *HeldPointer(RyValueRef object)
{
    return *static_cast<void **>(RyCustomValueGetPayload(static_cast<RyObjcObjectRef>(object)));
}

bool CreateObject(RyObjcObjectRef &r_object)
{
    // The payload starts zero-filled, which is the null pointer every object holds here.
    return RyValueCreateCustom(kRyObjcObjectTypeInfo, sizeof(void *), r_object);
}

bool CopyObject(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool ObjectIsEqual(RyValueRef left, RyValueRef right)
{
    return left == right || HeldPointer(left) == HeldPointer(right);
}

uint32_t HashObject(RyValueRef value)
{
    return RyHashPointer(HeldPointer(value));
}

bool DescribeObject(RyValueRef value, RyStringRef &r_description)
{
    return RyStringFormat(r_description, "<objc object %p>", HeldPointer(value));
}

const RyValueCustomCallbacks kObjectCallbacks = {
    0, nullptr, CopyObject, ObjectIsEqual, HashObject, DescribeObject, nullptr, nullptr,
};

void *ContentsPointer(const void *contents)
{
    return *static_cast<void *const *>(contents);
}

void FinalizeId(void *) {}

bool MoveId(const RyForeignTypeDescriptor *, void *source, void *target)
{
    *static_cast<void **>(target) = ContentsPointer(source);
    return true;
}

bool CopyId(const RyForeignTypeDescriptor *, const void *source, void *target)
{
    *static_cast<void **>(target) = ContentsPointer(source);
    return true;
}

// Without a runtime no two ids can be told apart.
bool IdIsEqual(const RyForeignTypeDescriptor *, const void *, const void *, bool &r_equal)
{
    r_equal = true;
    return true;
}

bool HashId(const RyForeignTypeDescriptor *, const void *contents, uint32_t &r_hash)
{
    r_hash = RyHashPointer(ContentsPointer(contents));
    return true;
}

bool ImportId(const RyForeignTypeDescriptor *, void *, bool, RyValueRef &r_value)
{
    RyObjcObjectRef object;
    if (!CreateObject(object)) return false;
    r_value = object;
    return true;
}

bool FinishExport(RyValueRef value, bool release, void *pointer, void *contents)
{
    *static_cast<void **>(contents) = pointer;
    if (release) RyValueRelease(value);
    return true;
}

bool ExportId(const RyForeignTypeDescriptor *, RyValueRef value, bool release, void *contents)
{
    return FinishExport(value, release, HeldPointer(value), contents);
}

bool ExportNull(const RyForeignTypeDescriptor *, RyValueRef value, bool release, void *contents)
{
    return FinishExport(value, release, nullptr, contents);
}

bool DescribeId(const RyForeignTypeDescriptor *, const void *contents, RyStringRef &r_text)
{
    return RyStringFormat(r_text, "<objc id %p>", ContentsPointer(contents));
}

bool DescribeRetainedId(const RyForeignTypeDescriptor *, const void *contents, RyStringRef &r_text)
{
    return RyStringFormat(r_text, "<objc retained id %p>", ContentsPointer(contents));
}

bool DescribeAutoreleasedId(const RyForeignTypeDescriptor *, const void *contents,
                            RyStringRef &r_text)
{
    return RyStringFormat(r_text, "<objc autoreleased id %p>", ContentsPointer(contents));
}

struct IdType
{
    RyTypeInfoRef *constant;
    const char *name;
    decltype(RyForeignTypeDescriptor::export_value) export_value;
    decltype(RyForeignTypeDescriptor::describe) describe;
};

const IdType kIdTypes[] = {
    {&kRyObjcIdTypeInfo, "com.vantrel.objc.Id", ExportId, DescribeId},
    {&kRyObjcRetainedIdTypeInfo, "com.vantrel.objc.RetainedId", ExportNull, DescribeRetainedId},
    {&kRyObjcAutoreleasedIdTypeInfo, "com.vantrel.objc.AutoreleasedId", ExportNull,
     DescribeAutoreleasedId},
};

const uint8_t kIdLayout[] = {kRyForeignLayoutPointer};

bool CreateNamedCustomType(const char *text, const RyValueCustomCallbacks *callbacks,
                           RyTypeInfoRef &r_type)
{
    RyOwned<RyName> name;
    return RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, callbacks, r_type);
}

bool CreateNamedForeignType(const char *text, const RyForeignTypeDescriptor *descriptor,
                            RyTypeInfoRef &r_type)
{
    RyOwned<RyName> name;
    return RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()) &&
           RyNamedForeignTypeInfoCreate(name, descriptor, r_type);
}

} // namespace

bool RyObjcInitialize(void)
{
    if (!CreateNamedCustomType("com.vantrel.objc.ObjcObject", &kObjectCallbacks,
                               kRyObjcObjectTypeInfo))
        return false;
    RyForeignTypeDescriptor descriptor = {};
    descriptor.size = sizeof(void *);
    descriptor.base = kRyNullTypeInfo;
    descriptor.bridge = kRyObjcObjectTypeInfo;
    descriptor.layout = kIdLayout;
    descriptor.layout_size = sizeof kIdLayout;
    descriptor.finalize = FinalizeId;
    descriptor.move = MoveId;
    descriptor.copy = CopyId;
    descriptor.equal = IdIsEqual;
    descriptor.hash = HashId;
    descriptor.import_value = ImportId;
    descriptor.promoted_type = kRyNullTypeInfo;
    for (const IdType &type : kIdTypes)
    {
        descriptor.export_value = type.export_value;
        descriptor.describe = type.describe;
        if (!CreateNamedForeignType(type.name, &descriptor, *type.constant)) return false;
    }
    return true;
}

void RyObjcFinalize(void)
{
    for (const IdType &type : kIdTypes)
    {
        RyValueRelease(*type.constant);
        *type.constant = nullptr;
    }
    RyValueRelease(kRyObjcObjectTypeInfo);
    kRyObjcObjectTypeInfo = nullptr;
}

RyTypeInfoRef RyObjcObjectTypeInfo(void)
{
    return kRyObjcObjectTypeInfo;
}

RyTypeInfoRef RyObjcIdTypeInfo(void)
{
    return kRyObjcIdTypeInfo;
}

RyTypeInfoRef RyObjcRetainedIdTypeInfo(void)
{
    return kRyObjcRetainedIdTypeInfo;
}

RyTypeInfoRef RyObjcAutoreleasedIdTypeInfo(void)
{
    return kRyObjcAutoreleasedIdTypeInfo;
}

bool RyObjcObjectCreateWithId(void *, RyObjcObjectRef &r_object)
{
    return CreateObject(r_object);
}

bool RyObjcObjectCreateWithRetainedId(void *, RyObjcObjectRef &r_object)
{
    return CreateObject(r_object);
}

bool RyObjcObjectCreateWithAutoreleasedId(void *, RyObjcObjectRef &r_object)
{
    return CreateObject(r_object);
}

void *RyObjcObjectGetId(RyObjcObjectRef object)
{
    return HeldPointer(object);
}

void *RyObjcObjectGetRetainedId(RyObjcObjectRef)
{
    return nullptr;
}

void *RyObjcObjectGetAutoreleasedId(RyObjcObjectRef)
{
    return nullptr;
}

bool RyObjcCreateDelegate(RyStringRef, RyArrayRef, RyObjcObjectRef &)
{
    return false;
}

bool RyObjcCreateDelegateWithContext(RyStringRef, RyArrayRef, RyValueRef, RyObjcObjectRef &)
{
    return false;
}

bool RyObjcCreateInformalDelegate(RyProperListRef, RyArrayRef, RyObjcObjectRef &)
{
    return false;
}

bool RyObjcCreateInformalDelegateWithContext(RyProperListRef, RyArrayRef, RyValueRef,
                                             RyObjcObjectRef &)
{
    return false;
}

RyObjcObjectRef RyObjcObjectCreateActionProxy(RyHandlerRef, RyValueRef)
{
    RyObjcObjectRef proxy;
    if (!CreateObject(proxy)) return nullptr;
    return proxy;
}

void *RyObjcObjectGetActionProxySelector(RyObjcObjectRef)
{
    return nullptr;
}

// The JavaScript-object custom type: an id and the function that lets go of it. Values are
// equal when their ids are, and copies share the one value, so the release runs once.
#include "objects/engine/js_object.h"

#include "foundation/strings/format.h"
#include "foundation/values/custom.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"

RyTypeInfoRef kRyJSObjectTypeInfo = nullptr;

namespace
{

struct Payload
{
    void *id;
    RyJSObjectRelease release;
};

// A custom value is a value whose payload follows its header; the public interface hands out
// the two pointer types apart.
Payload &PayloadOf(RyValueRef value)
{
    return *static_cast<Payload *>(
        RyCustomValueGetPayload(reinterpret_cast<RyCustomValueRef>(value)));
}

void Destroy(RyValueRef value)
{
    Payload &payload = PayloadOf(value);
    if (payload.release != nullptr) payload.release(payload.id);
}

bool Copy(RyValueRef value, bool release, RyValueRef &r_copy)
{
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool IsEqual(RyValueRef left, RyValueRef right)
{
    return PayloadOf(left).id == PayloadOf(right).id;
}

uint32_t Hash(RyValueRef value)
{
    return RyHashUSize(reinterpret_cast<uintptr_t>(PayloadOf(value).id));
}

bool Describe(RyValueRef value, RyStringRef &r_description)
{
    return RyStringFormat(r_description, "<javascript object %d>",
                          int(reinterpret_cast<intptr_t>(PayloadOf(value).id)));
}

const RyValueCustomCallbacks kCallbacks = {
    0, Destroy, Copy, IsEqual, Hash, Describe, nullptr, nullptr,
};

} // namespace

bool RyJSObjectTypeInfoInitialize()
{
    if (kRyJSObjectTypeInfo != nullptr) return true;
    const char kName[] = "com.vantrel.emscripten.JSObject";
    RyOwned<RyName> name;
    return RyNameCreateWithNativeChars(kName, sizeof kName - 1, name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kCallbacks, kRyJSObjectTypeInfo);
}

bool RyJSObjectCreate(void *id, RyJSObjectRelease release, RyValueRef &r_value)
{
    if (kRyJSObjectTypeInfo == nullptr)
        return RyErrorThrowGeneric(RySTR("the JavaScript object type is not made"));
    RyCustomValueRef value;
    if (!RyValueCreateCustom(kRyJSObjectTypeInfo, sizeof(Payload), value)) return false;
    r_value = reinterpret_cast<RyValueRef>(value);
    PayloadOf(r_value) = Payload{id, release};
    return true;
}

void *RyJSObjectGetID(RyValueRef value)
{
    return PayloadOf(value).id;
}

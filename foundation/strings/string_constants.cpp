// The constant strings, the uniqued literals of RySTR and the string's place among the values.
#include <new>
#include <unordered_set>

#include "foundation/strings/format.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"

// Creates the shared constant strings at start-up, interns the literals RySTR is asked for and
// releases both at shut-down. RyStringInitialize must succeed before RySTR is called, because
// RySTR inserts into s_literals, which is created there and deleted in RyStringFinalize. The
// globals and the set hold their own references, so whoever reads a string from them borrows it.
RyStringRef kRyTrueString = nullptr;
RyStringRef kRyFalseString = nullptr;
RyStringRef kRyMixedString = nullptr;
RyStringRef kRyCommaString = nullptr;
RyStringRef kRyLineEndString = nullptr;
RyStringRef kRyTabString = nullptr;
RyStringRef kRyNulString = nullptr;
RyStringRef kRyStringAsciiUnits[kRyStringAsciiUnitCount] = {};

namespace
{

struct Constant
{
    RyStringRef *variable;
    const char *chars;
    uint32_t length;
};

// The lengths are written out: measuring up to the first zero byte would give 0 for "\0", which is
// a string of one character.
const Constant kConstants[] = {
    {&kRyTrueString, "true", 4}, {&kRyFalseString, "false", 5}, {&kRyMixedString, "mixed", 5},
    {&kRyCommaString, ",", 1},   {&kRyLineEndString, "\n", 1},  {&kRyTabString, "\t", 1},
    {&kRyNulString, "\0", 1},
};

// Every string RySTR has answered, each holding the one reference that keeps it alive until
// shut-down.
std::unordered_set<RyStringRef> *s_literals = nullptr;

} // namespace

bool RyStringInitialize(void)
{
    // An empty string that exists already gains a reference here, which balances the release in
    // RyStringFinalize.
    if (kRyEmptyString != nullptr)
        RyValueRetain(kRyEmptyString);
    else
    {
        void *buffer;
        if (!RyMemoryNew(1, buffer)) return false;
        if (!RyStringCreateWithBuffer(0, buffer, 0, 0, kRyEmptyString))
        {
            RyMemoryDeallocate(buffer);
            return false;
        }
    }
    for (const Constant &constant : kConstants)
        if (!RyStringCreateWithNativeChars(constant.chars, constant.length, *constant.variable))
            return false;
    // The index is the character's code, so entry 65 is "A".
    for (uint32_t unit = 0; unit < kRyStringAsciiUnitCount; unit++)
    {
        char native = char(unit);
        if (!RyStringCreateWithNativeChars(&native, 1, kRyStringAsciiUnits[unit])) return false;
    }
    s_literals = new (std::nothrow) std::unordered_set<RyStringRef>;
    if (s_literals == nullptr) return RyErrorThrowOutOfMemory();
    RyStringRecyclingStart();
    return true;
}

void RyStringFinalize(void)
{
    if (s_literals != nullptr)
    {
        // The set hashes pointers, not characters, so it can be destroyed after its strings are
        // released.
        for (RyStringRef literal : *s_literals)
            RyValueRelease(literal);
        delete s_literals;
        s_literals = nullptr;
    }
    for (const Constant &constant : kConstants)
    {
        RyValueRelease(*constant.variable);
        *constant.variable = nullptr;
    }
    for (RyStringRef &unit : kRyStringAsciiUnits)
    {
        RyValueRelease(unit);
        unit = nullptr;
    }
    RyValueRelease(kRyEmptyString);
    kRyEmptyString = nullptr;
    RyStringRecyclingStop();
}

// Answers a borrowed string that stays valid until RyStringFinalize, or null on failure.
RyStringRef RySTR(const char *literal)
{
    RyOwned<RyString> string;
    RyValueRef unique;
    if (!RyStringCreateWithCString(literal, string.out()) ||
        !RyValueInterAndRelease(string, unique))
        return nullptr;
    // Interning has taken over the reference; without this the owner would release it a second
    // time.
    string.forget();
    auto *interned = static_cast<RyStringRef>(unique);
    bool inserted;
    try
    {
        inserted = s_literals->insert(interned).second;
    }
    catch (const std::bad_alloc &)
    {
        RyValueRelease(interned);
        RyErrorThrowOutOfMemory();
        return nullptr;
    }
    // A second RySTR("x") interns to the string already in the set, so its extra reference is
    // dropped and the set's one remains.
    if (!inserted) RyValueRelease(interned);
    return interned;
}

bool RyStringDescribe(RyStringRef string, RyStringRef &r_description)
{
    return RyStringFormat(r_description, "\"%@\"", string);
}

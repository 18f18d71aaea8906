// Callers made per shim signature: the value path of a direct shim call with the parameters'
// kinds known when the caller is compiled, so that a call visits each parameter once, in order,
// with no walk over masks and no looking up of kinds. The shim generator makes one for each
// signature of values and scalars; a handler takes it when the shim is decided, once the kinds
// its own type gives agree with the signature's, and answers exactly as the general value path.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "vm/direct_shim_parts.h"

// How a shim parameter passes: a scalar or a value, and as itself or by reference (out or in-out,
// as the handler's type says).
enum class RyShimPart : uint8_t
{
    Scalar,
    ScalarReference,
    Value,
    ValueReference,
};

typedef RyScriptDirectResult (*RyScriptShapedCaller)(RyScriptExecution &x_execution,
                                                     RyScriptForeignHandlerDefinition *handler,
                                                     uint32_t result_register,
                                                     const uint32_t *registers);

// A row's caller and the shape it was made for: a bit per value parameter, a bit per parameter
// by reference, the count, and whether the result is a value.
struct RyBuiltinShapedShim
{
    RyScriptShapedCaller call;
    uint16_t values;
    uint16_t references;
    uint8_t count;
    bool value_result;
};

// Whether a decided value shim has the shape the caller was made for.
bool RyScriptShapedShimFits(const RyBuiltinShapedShim &shaped, const RyScriptDirectShim &direct);

namespace ry_direct_shim
{

// Calls each with the indices in order while it answers true, as a loop unrolled.
template <typename Step, size_t... kIndices>
inline bool EachWhile(Step &&step, std::index_sequence<kIndices...>)
{
    return (step(std::integral_constant<size_t, kIndices>{}) && ...);
}

constexpr bool IsValuePart(RyShimPart part)
{
    return part == RyShimPart::Value || part == RyShimPart::ValueReference;
}

} // namespace ry_direct_shim

template <bool kValueResult, RyShimPart... kParts>
RyScriptDirectResult RyScriptShapedCall(RyScriptExecution &x_execution,
                                        RyScriptForeignHandlerDefinition *handler,
                                        uint32_t result_register, const uint32_t *registers)
{
    using namespace ry_direct_shim;
    constexpr size_t kCount = sizeof...(kParts);
    static constexpr std::array<RyShimPart, kCount> kShape = {kParts...};
    constexpr auto kIndices = std::make_index_sequence<kCount>{};
    RyScriptDirectShim &direct = handler->direct;
    RyScriptFrame *frame = x_execution.frame;
    uint64_t storage[kCount + 1] = {};
    RyValueRef values[kCount + 1] = {};
    void *slots[kCount + 1];
    void *pointers[kCount + 1];
    // The scalars and the in-out values first, where one this path cannot take still stops it
    // with nothing held.
    bool taken = EachWhile(
        [&](auto index)
        {
            constexpr RyShimPart kPart = kShape[index];
            if constexpr (kPart == RyShimPart::Value)
            {
                pointers[index] = &values[index];
                return true;
            }
            else if constexpr (kPart == RyShimPart::ValueReference)
            {
                slots[index] = &values[index];
                pointers[index] = &slots[index];
                return direct.modes[index] != kRyHandlerTypeFieldModeInOut ||
                       TakesValue(direct, index, frame->slots[registers[index]]);
            }
            else if constexpr (kPart == RyShimPart::ScalarReference)
            {
                slots[index] = &storage[index];
                pointers[index] = &slots[index];
                return direct.modes[index] != kRyHandlerTypeFieldModeInOut ||
                       ScalarArgument(frame, direct, index, registers[index], storage[index]);
            }
            else
            {
                pointers[index] = &storage[index];
                return ScalarArgument(frame, direct, index, registers[index], storage[index]);
            }
        },
        kIndices);
    if (!taken) return kRyScriptDirectNotPossible;
    // In values next, so that an in-out register that is also an in argument is not lent.
    taken = EachWhile(
        [&](auto index)
        {
            if constexpr (kShape[index] != RyShimPart::Value)
                return true;
            else
                return InValue(direct, index, frame, registers[index], values[index]) &&
                       TakesValue(direct, index, values[index]);
        },
        kIndices);
    if (!taken)
    {
        RyErrorReset();
        EachWhile(
            [&](auto index)
            {
                if constexpr (kShape[index] == RyShimPart::Value)
                    if (values[index] != nullptr) RyValueRelease(values[index]);
                return true;
            },
            kIndices);
        return kRyScriptDirectNotPossible;
    }
    uint32_t lent = 0;
    EachWhile(
        [&](auto index)
        {
            if constexpr (kShape[index] == RyShimPart::ValueReference)
                if (direct.modes[index] == kRyHandlerTypeFieldModeInOut)
                {
                    RyValueRef &slot = frame->slots[registers[index]];
                    if (slot->references == 1)
                    {
                        values[index] = slot;
                        slot = nullptr;
                        lent |= 1u << index;
                    }
                    else
                        values[index] = RyScriptHold(slot);
                }
            return true;
        },
        kIndices);
    void *result = kValueResult ? static_cast<void *>(&values[kCount]) : &storage[kCount];
    reinterpret_cast<RyBuiltinShim>(handler->function)(result, pointers);
    bool ok = !RyErrorIsPending();
    if (!ok)
        // A failing callee leaves its in-out values as they were given.
        EachWhile(
            [&](auto index)
            {
                if constexpr (kShape[index] == RyShimPart::ValueReference)
                    if ((lent & (1u << index)) != 0 && frame->slots[registers[index]] == nullptr)
                    {
                        frame->slots[registers[index]] = values[index];
                        values[index] = nullptr;
                    }
                return true;
            },
            kIndices);
    // Every value held here now has one reference of ours; those delivered go into their
    // registers with it.
    auto deliver_value = [&](uint32_t index, uint32_t reg)
    {
        RyValueRef value = values[index];
        values[index] = nullptr;
        if (value == nullptr) return RyScriptStoreRegister(x_execution, reg, kRyNull);
        return RyScriptStoreTakenRegister(x_execution, reg, value);
    };
    if (ok)
    {
        if constexpr (kValueResult)
            ok = deliver_value(kCount, result_register);
        else
            ok = Deliver(x_execution, direct, kCount, result_register, &storage[kCount]);
    }
    if (ok)
        ok = EachWhile(
            [&](auto index)
            {
                if constexpr (kShape[index] == RyShimPart::ValueReference)
                    return deliver_value(index, registers[index]);
                else if constexpr (kShape[index] == RyShimPart::ScalarReference)
                    return Deliver(x_execution, direct, index, registers[index], &storage[index]);
                else
                    return true;
            },
            kIndices);
    EachWhile(
        [&](auto index)
        {
            if constexpr (IsValuePart(kShape[index]))
                if (values[index] != nullptr) RyValueRelease(values[index]);
            return true;
        },
        kIndices);
    if constexpr (kValueResult)
        if (values[kCount] != nullptr) RyValueRelease(values[kCount]);
    return ok ? kRyScriptDirectDone : kRyScriptDirectFailed;
}

/*
 * Exercises handlers from two sides: invoked with arrays or lists of values, and called from C
 * through function pointers made for their signature. A test builds a signature, binds a callback
 * table and a pointer to its Probe to it, and sets in the Probe what the callback shall answer.
 * The callback records its arguments there, so the test can check both what arrived and what came
 * back. The Probe lives in the test's own frame and has to outlive the calls made through the
 * handler or its function pointer.
 */
#include <ffi.h>

#include <vector>

#include "foreign_test_support.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/handler_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/number_internal.h"

namespace
{

// What a test handler saw and what it answers; the handler's context points at it.
struct Probe
{
    // Counts failing calls too, since Invoke raises it before it looks at the reply; a count of 0
    // proves that the callback was not reached.
    int calls = 0;
    // Holds the arguments of the latest call, each with a reference of its own, so they can be
    // examined after the caller has let go of them.
    std::vector<RyOwned<RyValue>> received;
    // Answered with one more reference; null makes the invoke fail with an error.
    RyValueRef reply = kRyNull;
    // Stored over the first argument before answering.
    RyValueRef replacement = nullptr;
};

// Answers as the Probe directs. The context is storage that holds a `Probe *`, not the Probe
// itself, hence the double indirection. A null reply returns before the replacement step, so a
// failing call leaves both the arguments and r_result as they were.
bool Invoke(void *context, RyValueRef *arguments, uint32_t count, RyValueRef &r_result)
{
    Probe *probe = *static_cast<Probe **>(context);
    probe->calls++;
    probe->received.clear();
    for (uint32_t i = 0; i < count; i++)
        probe->received.emplace_back(RyValueRetain(arguments[i]));
    if (probe->reply == nullptr) return RyErrorThrowGeneric(RySTR("the handler failed"));
    if (probe->replacement != nullptr)
    {
        // The argument slot owns a reference, so the old value is released and the new one
        // retained. A test that sets `replacement` must pass at least one argument.
        RyValueRelease(arguments[0]);
        arguments[0] = RyValueRetain(probe->replacement);
    }
    r_result = RyValueRetain(probe->reply);
    return true;
}

// Needs nothing from the context; the caller gets a reference to the copied string and has to
// release it.
bool Describe(void *, RyStringRef &r_description)
{
    return RyStringCopy(RySTR("test handler"), r_description);
}

// The two tables differ in the describe entry alone; without one, a handler's description is
// "<handler>". A handler gives back the address of its table, as the first test checks, so the
// tables are static and outlive the handlers.
const RyHandlerCallbacks kCallbacks = {sizeof(Probe *), nullptr, Invoke, nullptr, nullptr};
const RyHandlerCallbacks kDescribedCallbacks = {sizeof(Probe *), nullptr, Invoke, Describe,
                                                nullptr};

// An empty parameter list is valid and gives the type of a handler without parameters.
RyOwned<RyTypeInfo> Signature(std::vector<RyHandlerTypeInfoField> parameters,
                              RyTypeInfoRef return_type)
{
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyHandlerTypeInfoCreate(parameters.data(), int32_t(parameters.size()), return_type,
                                        type.out()));
    return type;
}

// `&probe` is the address of this function's own parameter, which is gone after the return. The
// handler therefore has to keep the pointer's bytes, whose size the callback table states, and not
// the address.
RyOwned<RyHandler> MakeHandler(RyTypeInfoRef type, Probe *probe,
                               const RyHandlerCallbacks *callbacks = &kCallbacks)
{
    RyOwned<RyHandler> handler;
    EXPECT_TRUE(RyHandlerCreate(type, callbacks, &probe, handler.out()));
    return handler;
}

std::u16string Description(RyValueRef value)
{
    RyOwned<RyString> description;
    EXPECT_TRUE(RyValueCopyDescription(value, description.out()));
    return TextOf(description);
}

// Nothing checks `Function` against the handler's signature. The caller must name the C types that
// the signature stands for, such as int8_t for kRySInt8TypeInfo, or the call itself is undefined.
template <typename Function> Function FunctionOf(RyHandlerRef handler)
{
    void *function = nullptr;
    EXPECT_TRUE(RyHandlerGetFunctionPtr(handler, function));
    return reinterpret_cast<Function>(function);
}

} // namespace

TEST(Handler, CreateInvokeAndDescribe)
{
    RyOwned<RyTypeInfo> type =
        Signature({{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyAnyTypeInfo);
    Probe probe;
    probe.reply = kRyOne;
    RyOwned<RyHandler> handler = MakeHandler(type, &probe);
    EXPECT_EQ(RyValueGetTypeInfo(handler), type.get());
    EXPECT_EQ(RyHandlerGetCallbacks(handler), &kCallbacks);
    EXPECT_EQ(*static_cast<Probe **>(RyHandlerGetContext(handler)), &probe);

    RyValueRef arguments[] = {kRyTrue};
    RyOwned<RyValue> result;
    ASSERT_TRUE(RyHandlerInvoke(handler, arguments, 1, result.out()));
    EXPECT_EQ(result.get(), kRyOne);
    ASSERT_TRUE(RyHandlerExternalInvoke(handler, arguments, 1, result.out()));
    // Both ways of invoking reach the same callback, so the count is 2 after one call of each.
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(probe.received[0].get(), kRyTrue);

    EXPECT_EQ(Description(handler), u"<handler>");
    EXPECT_EQ(Description(MakeHandler(type, &probe, &kDescribedCallbacks)), u"test handler");
    RyOwned<RyHandler> other = MakeHandler(type, &probe);
    // The two handlers share type, callbacks and context and still differ: equality goes by
    // identity, and the hash below, taken from the address, agrees with that.
    EXPECT_FALSE(RyValueIsEqualTo(handler, other));
    EXPECT_EQ(RyValueHash(handler), RyHashPointer(handler.get()));
}

TEST(Handler, InvokeWithList)
{
    RyOwned<RyTypeInfo> type = Signature({{kRyAnyTypeInfo, kRyHandlerTypeFieldModeInOut},
                                          {kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}},
                                         kRyAnyTypeInfo);
    Probe probe;
    RyOwned<RyHandler> handler = MakeHandler(type, &probe);
    RyValueRef elements[] = {kRyZero, kRyTrue};
    RyProperListRef list;
    ASSERT_TRUE(RyProperListCreate(elements, 2, list));
    // Kept for comparing addresses. It holds no reference, so it must not be read through once the
    // list has been replaced.
    RyProperListRef original = list;

    // A failing handler hands its error back and leaves the list alone.
    probe.reply = nullptr;
    // Starts out non-null so that the null check below proves that the failing call cleared it.
    RyValueRef result = kRyTrue;
    RyOwned<RyError> error(RyHandlerTryToInvokeWithList(handler, list, result));
    ASSERT_NE(error.get(), nullptr);
    EXPECT_EQ(TextOf(RyErrorGetMessage(error)), u"the handler failed");
    // The error is returned to the caller instead of being left in the pending slot.
    EXPECT_FALSE(RyErrorIsPending());
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(list, original);
    // A count of 1 shows that the failed call left no extra reference on the list.
    EXPECT_EQ(RyValueGetRetainCount(list), 1u);

    // What the handler stores into its arguments comes back in a new list.
    probe.reply = kRyOne;
    probe.replacement = kRyMinusOne;
    // A null return means success; the result then carries a reference, released below.
    EXPECT_EQ(RyHandlerTryToExternalInvokeWithList(handler, list, result), nullptr);
    EXPECT_EQ(result, kRyOne);
    RyValueRelease(result);
    ASSERT_NE(list, original);
    ASSERT_EQ(RyProperListGetLength(list), 2u);
    EXPECT_EQ(RyProperListFetchElementAtIndex(list, 0), kRyMinusOne);
    // The second element, which the handler did not touch, is carried over into the new list.
    EXPECT_EQ(RyProperListFetchElementAtIndex(list, 1), kRyTrue);
    RyValueRelease(list);
}

TEST(Handler, CallInterfacesAreCachedPerCallingConvention)
{
    RyOwned<RyTypeInfo> type = Signature({{kRySInt32TypeInfo, kRyHandlerTypeFieldModeIn},
                                          {kRySInt32TypeInfo, kRyHandlerTypeFieldModeOut},
                                          {kRyStringTypeInfo, kRyHandlerTypeFieldModeIn},
                                          {kRyDoubleTypeInfo, kRyHandlerTypeFieldModeIn}},
                                         kRyNullTypeInfo);
    ffi_cif *first;
    ASSERT_TRUE(RyHandlerTypeInfoGetLayoutType(type, kRyHandlerAbiDefault, first));
    EXPECT_EQ(first->abi, FFI_DEFAULT_ABI);
    ASSERT_EQ(first->nargs, 4u);
    EXPECT_EQ(first->rtype, &ffi_type_void);
    // An in parameter of a C number type is passed by value, while an out parameter of the same
    // type becomes a pointer to it. The string travels as a pointer too, being a reference.
    EXPECT_EQ(first->arg_types[0], &ffi_type_sint32);
    EXPECT_EQ(first->arg_types[1], &ffi_type_pointer);
    EXPECT_EQ(first->arg_types[2], &ffi_type_pointer);
    EXPECT_EQ(first->arg_types[3], &ffi_type_double);
    ffi_cif *again;
    ASSERT_TRUE(RyHandlerTypeInfoGetLayoutType(type, kRyHandlerAbiDefault, again));
    // Asking again with the same convention must give the same object, not an equal one.
    EXPECT_EQ(again, first);
    ffi_cif *second;
    ASSERT_TRUE(RyHandlerTypeInfoGetLayoutType(type, kRyHandlerAbiLongDouble, second));
    EXPECT_NE(second, first);
    // The conventions have call interfaces of their own but share one array of argument types.
    EXPECT_EQ(second->arg_types, first->arg_types);

    ffi_cif *unknown;
    EXPECT_FALSE(RyHandlerTypeInfoGetLayoutType(type, 7, unknown));
    // CatchError also empties the pending slot, so the next failure is seen by itself.
    EXPECT_EQ(CatchError().message, u"unexpected libffi failure");

    RyOwned<RyTypeInfo> unbound;
    ASSERT_TRUE(RyNamedTypeInfoCreate(ForeignTestName("test.NotYetBound"), unbound.out()));
    RyOwned<RyTypeInfo> optional;
    // Wrapping the unbound name in an optional does not hide it: the signature can be built, and
    // the error comes when its layout is asked for.
    ASSERT_TRUE(RyOptionalTypeInfoCreate(unbound, optional.out()));
    RyOwned<RyTypeInfo> returns_unbound = Signature({}, optional);
    EXPECT_FALSE(RyHandlerTypeInfoGetLayoutType(returns_unbound, kRyHandlerAbiDefault, unknown));
    EXPECT_EQ(CatchError().type, kRyUnboundTypeErrorTypeInfo);

    RyOwned<RyTypeInfo> returns_foreign = Signature({}, kRyUInt16TypeInfo);
    ffi_cif *foreign;
    ASSERT_TRUE(RyHandlerTypeInfoGetLayoutType(returns_foreign, kRyHandlerAbiDefault, foreign));
    EXPECT_EQ(foreign->rtype, &ffi_type_uint16);
}

TEST(HandlerClosure, FunctionPointersAreMadeOncePerHandlerValue)
{
    RyOwned<RyTypeInfo> type = Signature({}, kRyNullTypeInfo);
    Probe probe;
    RyOwned<RyHandler> first = MakeHandler(type, &probe);
    RyOwned<RyHandler> second = MakeHandler(type, &probe);
    void *a;
    void *b;
    void *c;
    ASSERT_TRUE(RyHandlerGetFunctionPtr(first, a));
    // The convention 99 has no effect here, because the handler already has its function pointer
    // from the line above and gives it out again.
    ASSERT_TRUE(RyHandlerGetFunctionPtrWithAbi(first, 99, b));
    ASSERT_TRUE(RyHandlerGetFunctionPtr(second, c));
    EXPECT_EQ(a, b);
    // Equal type and context are not enough to share a function pointer; it belongs to the handler
    // value.
    EXPECT_NE(a, c);
}

TEST(HandlerClosure, CallsFromCConvertArgumentsAndResult)
{
    RyOwned<RyTypeInfo> type = Signature({{kRySInt32TypeInfo, kRyHandlerTypeFieldModeIn},
                                          {kRyPointerTypeInfo, kRyHandlerTypeFieldModeIn},
                                          {kRyStringTypeInfo, kRyHandlerTypeFieldModeIn},
                                          {kRyFloatTypeInfo, kRyHandlerTypeFieldModeIn}},
                                         kRySInt8TypeInfo);
    Probe probe;
    RyOwned<RyNumber> answer = ForeignTestNumber(-42);
    // The Probe's reply is a bare reference, so `answer` has to stay alive for as long as calls
    // are made.
    probe.reply = answer;
    RyOwned<RyHandler> handler = MakeHandler(type, &probe);
    auto call = FunctionOf<int8_t (*)(int32_t, void *, RyStringRef, float)>(handler);
    RyOwned<RyString> text = MakeNative("text");

    EXPECT_EQ(call(41, nullptr, text, 0.5f), -42);
    ASSERT_EQ(probe.received.size(), 4u);
    EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(probe.received[0].get())), 41);
    // A null C pointer arrives as the null value, not as a foreign value that holds null.
    EXPECT_EQ(probe.received[1].get(), kRyNull);
    // The string arrives as the very object the C caller passed.
    EXPECT_EQ(probe.received[2].get(), static_cast<RyValueRef>(text.get()));
    // 0.5 is exact as a float, so widening it to double allows an exact comparison.
    EXPECT_EQ(RyNumberFetchAsReal(static_cast<RyNumberRef>(probe.received[3].get())), 0.5);

    int anchor = 0;
    EXPECT_EQ(call(-1, &anchor, text, 0), -42);
    RyValueRef pointer = probe.received[1].get();
    ASSERT_EQ(RyValueGetTypeCode(pointer), kRyValueTypeCodeForeignValue);
    EXPECT_EQ(RyValueGetTypeInfo(pointer), kRyPointerTypeInfo);
    // The foreign value's contents are the pointer itself, so one dereference gives the address of
    // `anchor`.
    EXPECT_EQ(*static_cast<void **>(
                  RyForeignValueGetContentsPtr(static_cast<RyForeignValueRef>(pointer))),
              &anchor);
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(HandlerClosure, ValuesThatAreNotCDataTravelAsReferences)
{
    RyOwned<RyTypeInfo> type =
        Signature({{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyStringTypeInfo);
    Probe probe;
    RyOwned<RyString> reply = MakeNative("reply");
    probe.reply = reply;
    RyOwned<RyHandler> handler = MakeHandler(type, &probe);
    auto call = FunctionOf<RyStringRef (*)(RyValueRef)>(handler);
    // The C caller receives a reference of its own.
    RyOwned<RyString> result(call(kRyTrue));
    EXPECT_EQ(result.get(), reply.get());
    // One reference belongs to `reply` and one to `result`; the Probe's copy of the pointer does
    // not count.
    EXPECT_EQ(RyValueGetRetainCount(reply), 2u);

    // The Probe still answers with the string, but this signature has no C result to put it in;
    // the test counts the call.
    RyOwned<RyTypeInfo> returns_nothing = Signature({}, kRyNullTypeInfo);
    RyOwned<RyHandler> procedure = MakeHandler(returns_nothing, &probe);
    FunctionOf<void (*)()>(procedure)();
    EXPECT_EQ(probe.calls, 2);
}

TEST(HandlerClosure, TheFunctionPointerKeepsItsHandlerAlive)
{
    RyOwned<RyTypeInfo> type = Signature({}, kRyUInt32TypeInfo);
    Probe probe;
    probe.reply = kRyOne;
    Probe *context = &probe;
    // A bare reference instead of an owning one, so that the test can give it up halfway through.
    RyHandlerRef handler;
    ASSERT_TRUE(RyHandlerCreate(type, &kCallbacks, &context, handler));
    void *function;
    ASSERT_TRUE(RyHandlerGetFunctionPtr(handler, function));
    // One reference is the test's and the other the function pointer's. After the release below,
    // the second is what keeps the handler usable.
    EXPECT_EQ(RyValueGetRetainCount(handler), 2u);
    RyValueRelease(handler);
    EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(function)(), 1u);
    EXPECT_EQ(probe.calls, 1);
}

TEST(HandlerClosure, FailuresGiveZeroAndStayPending)
{
    RyOwned<RyTypeInfo> type = Signature({}, kRySInt8TypeInfo);
    Probe probe;
    RyOwned<RyHandler> handler = MakeHandler(type, &probe);
    auto call = FunctionOf<int8_t (*)()>(handler);

    // A C caller has no way to receive an error, so it gets 0 while the error waits in the pending
    // slot. Each case catches it before the next begins.
    probe.reply = nullptr;
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(CatchError().message, u"the handler failed");

    // A result that does not fit the C type.
    RyOwned<RyNumber> too_big = ForeignTestNumber(300);
    probe.reply = too_big;
    EXPECT_EQ(call(), 0);
    EXPECT_EQ(CatchError().type, kRyForeignExportErrorTypeInfo);

    // A result of the wrong kind.
    RyOwned<RyString> text = MakeNative("300");
    probe.reply = text;
    EXPECT_EQ(call(), 0);
    CaughtError caught = CatchError();
    EXPECT_EQ(caught.type, kRyForeignExportErrorTypeInfo);
    EXPECT_TRUE(caught.message.ends_with(u"value: type mismatch"));
}

TEST(HandlerClosure, SignaturesAClosureCannotServe)
{
    Probe probe;
    probe.reply = kRyOne;

    // 17 parameters are one more than a closure serves. Making the type, the handler and the
    // function pointer still succeeds; the error comes with the call.
    std::vector<RyHandlerTypeInfoField> many(17, {kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn});
    RyOwned<RyTypeInfo> wide = Signature(many, kRyNullTypeInfo);
    RyOwned<RyHandler> handler = MakeHandler(wide, &probe);
    using Wide = void (*)(RyValueRef, RyValueRef, RyValueRef, RyValueRef, RyValueRef, RyValueRef,
                          RyValueRef, RyValueRef, RyValueRef, RyValueRef, RyValueRef, RyValueRef,
                          RyValueRef, RyValueRef, RyValueRef, RyValueRef, RyValueRef);
    RyValueRef v = kRyNull;
    FunctionOf<Wide>(handler)(v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v);
    CaughtError caught = CatchError();
    EXPECT_EQ(caught.type, kRyUnimplementedErrorTypeInfo);
    EXPECT_EQ(caught.message, u"closures only supported for handlers with at most 16 parameters");
    // The refusal happens before the callback is reached.
    EXPECT_EQ(probe.calls, 0);

    RyOwned<RyTypeInfo> with_out = Signature(
        {{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}, {kRyAnyTypeInfo, kRyHandlerTypeFieldModeOut}},
        kRySInt32TypeInfo);
    RyOwned<RyHandler> out_handler = MakeHandler(with_out, &probe);
    RyValueRef slot = nullptr;
    // The out parameter takes a real slot so that the C call is well formed, although the closure
    // refuses it and returns 0.
    EXPECT_EQ(FunctionOf<int32_t (*)(RyValueRef, RyValueRef *)>(out_handler)(kRyTrue, &slot), 0);
    caught = CatchError();
    EXPECT_EQ(caught.type, kRyUnimplementedErrorTypeInfo);
    EXPECT_EQ(caught.message, u"closures only support in arguments");
    EXPECT_EQ(probe.calls, 0);
}

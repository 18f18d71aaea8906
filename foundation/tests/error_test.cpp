/*
 * Exercises error values and the slot that holds the pending one. Templates are expanded against
 * an info array of named values, either directly or when a message is read from an error. Throw
 * functions return false and leave their error in the slot; peeking borrows it, and catching hands
 * it over to the test, which then releases it. The slot outlasts a single call, so each test that
 * throws empties it again by a catch or a reset.
 */
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

// A null info array is accepted and stands for no values at all. A failed expansion is recorded as
// a test failure, but the holder is still returned.
RyOwned<RyString> Expand(const char16_t *message_template, RyArrayRef info)
{
    RyOwned<RyString> source = MakeString(message_template);
    RyOwned<RyString> message;
    EXPECT_TRUE(RyErrorExpandMessage(source, info, message.out()));
    return message;
}

RyOwned<RyError> ErrorWithMessage(const char *text)
{
    RyOwned<RyError> error;
    EXPECT_TRUE(
        RyErrorCreateWithMessage(kRyGenericErrorTypeInfo, RySTR(text), nullptr, error.out()));
    return error;
}

} // namespace

TEST(Error, MessageTemplatesExpand)
{
    RyOwned<RyString> broken = MakeNative("broken");
    RyOwned<RyNumber> three;
    ASSERT_TRUE(RyNumberCreateWithInteger(3, three.out()));
    RyOwned<RyError> holder;
    // Names and values alternate until a null name ends the list.
    ASSERT_TRUE(RyErrorCreateS(
        holder.out(), kRyGenericErrorTypeInfo, "reason", static_cast<RyValueRef>(broken), "count",
        static_cast<RyValueRef>(three), "absent", static_cast<RyValueRef>(nullptr), nullptr));
    RyArrayRef info = RyErrorGetInfo(holder);
    ASSERT_NE(info, nullptr);
    // The null value adds no entry: three pairs go in and two are stored, so "absent" later
    // expands to nothing, like a name that was never given.
    EXPECT_EQ(RyArrayGetCount(info), 2u);

    // Names match whatever their case, and an unknown name gives empty text. A doubled percent
    // gives one, and a percent before anything but a brace stays as it is. An unclosed "%{abc"
    // keeps just the name, while "x%{", with nothing after the brace, stays whole.
    struct Row
    {
        const char16_t *message_template;
        bool with_info;
        const char16_t *expected;
    } rows[] = {
        {u"%{reason}", true, u"broken"},
        {u"%{REASON}!", true, u"broken!"},
        {u"%{reason}", false, u""},
        {u"a%{count}b", true, u"a3b"},
        {u"%{absent}", true, u""},
        {u"%{missing} x", true, u" x"},
        {u"100%%", true, u"100%"},
        {u"50%", true, u"50%"},
        {u"%{abc", true, u"abc"},
        {u"x%{", true, u"x%{"},
        {u"%{}", true, u""},
        {u"%d%", true, u"%d%"},
        {u"caf\u00E9 \u4E00", true, u"caf\u00E9 \u4E00"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(TextOf(Expand(row.message_template, row.with_info ? info : nullptr)),
                  row.expected)
            << std::string(row.message_template,
                           row.message_template +
                               std::char_traits<char16_t>::length(row.message_template));
}

TEST(Error, ThrowReplacesAndReleasesThePendingError)
{
    // The retain comes before the temporary holder drops its reference at the end of the
    // statement, so each raw pointer starts with a count of one.
    RyErrorRef first = RyValueRetain(ErrorWithMessage("first").get());
    RyErrorRef second = RyValueRetain(ErrorWithMessage("second").get());

    // The slot adds its own reference, taking the count from 1 to 2; throwing the second error
    // gives that one back.
    EXPECT_FALSE(RyErrorThrow(first));
    EXPECT_EQ(RyValueGetRetainCount(first), 2u);
    EXPECT_FALSE(RyErrorThrow(second));
    EXPECT_EQ(RyValueGetRetainCount(first), 1u);
    EXPECT_EQ(RyErrorPeek(), second);
    RyValueRelease(first);

    // The slot holds its own reference, so the error outlives the caller's.
    RyValueRelease(second);
    ASSERT_TRUE(RyErrorIsPending());
    EXPECT_EQ(TextOf(RyErrorGetMessage(RyErrorPeek())), u"second");

    // Catching passes on the slot's reference without adding one, so a single release balances it.
    RyErrorRef caught;
    ASSERT_TRUE(RyErrorCatch(caught));
    EXPECT_EQ(caught, second);
    EXPECT_FALSE(RyErrorIsPending());
    EXPECT_EQ(RyErrorPeek(), nullptr);
    RyValueRelease(caught);

    // A marker that is never followed shows that a catch with nothing pending leaves its output
    // alone; a null here could not be told from a null written by the call.
    RyErrorRef untouched = reinterpret_cast<RyErrorRef>(0x1);
    EXPECT_FALSE(RyErrorCatch(untouched));
    EXPECT_EQ(untouched, reinterpret_cast<RyErrorRef>(0x1));

    RyErrorThrowGeneric(RySTR("dropped"));
    RyErrorReset();
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(Error, ThrowFunctionsUseTheCoreTypes)
{
    RyOwned<RyTypeInfo> unbound;
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("test.Unbound", 12, name.out()));
    ASSERT_TRUE(RyNamedTypeInfoCreate(name, unbound.out()));

    // Lambdas without captures convert to plain function pointers, so every case shares one
    // signature, though only the unbound case uses the type.
    struct Case
    {
        bool (*raise)(RyTypeInfoRef);
        RyTypeInfoRef type;
        const char16_t *message;
    } cases[] = {
        {[](RyTypeInfoRef) { return RyErrorThrowGeneric(RySTR("why")); }, kRyGenericErrorTypeInfo,
         u"why"},
        {[](RyTypeInfoRef) { return RyErrorThrowUnimplemented(RySTR("not yet")); },
         kRyUnimplementedErrorTypeInfo, u"not yet"},
        {[](RyTypeInfoRef type) { return RyErrorThrowUnboundType(type); },
         kRyUnboundTypeErrorTypeInfo, u"attempt to use unbound named type test.Unbound"},
        {[](RyTypeInfoRef) { return RyErrorThrowOutOfMemory(); }, kRyOutOfMemoryErrorTypeInfo,
         u"out of memory"},
        {[](RyTypeInfoRef)
         {
             return RyErrorThrowGenericWithMessage(RySTR("%{a}-%{b}"), "a",
                                                   static_cast<RyValueRef>(RySTR("x")), "b",
                                                   static_cast<RyValueRef>(RySTR("y")), nullptr);
         },
         kRyGenericErrorTypeInfo, u"x-y"},
    };
    for (const Case &test : cases)
    {
        EXPECT_FALSE(test.raise(unbound));
        RyErrorRef error;
        ASSERT_TRUE(RyErrorCatch(error));
        EXPECT_EQ(RyValueGetTypeInfo(error), test.type);
        EXPECT_EQ(TextOf(RyErrorGetMessage(error)), test.message);
        EXPECT_EQ(TextOf(RyNameGetString(RyErrorGetDomain(error))), u"runtime");
        RyValueRelease(error);
    }
}

TEST(Error, OutOfMemoryNeedsNoMemory)
{
    RyErrorThrowOutOfMemory();
    // Peeking takes no reference, so the count read next belongs to the slot and the error's
    // permanent owner alone. Throwing the same error again must leave it unchanged.
    RyErrorRef preallocated = RyErrorPeek();
    uint32_t references = RyValueGetRetainCount(preallocated);
    RyErrorThrowOutOfMemory();
    EXPECT_EQ(RyErrorPeek(), preallocated);
    EXPECT_EQ(RyValueGetRetainCount(preallocated), references);

    // Any allocation failure leaves exactly this error pending.
    RyErrorReset();
    void *block = nullptr;
    EXPECT_FALSE(RyMemoryAllocate(SIZE_MAX / 2, block));
    EXPECT_EQ(RyErrorPeek(), preallocated);
    // SIZE_MAX / 2 times 4 is more than size_t can hold, and this too has to end in the same
    // out-of-memory error.
    EXPECT_FALSE(RyMemoryNewArray(SIZE_MAX / 2, 4, block));
    EXPECT_EQ(RyErrorPeek(), preallocated);
    RyErrorReset();
}

TEST(Error, BacktraceFramesInTheOrderAdded)
{
    RyOwned<RyError> error = ErrorWithMessage("trace");
    RyOwned<RyString> outer = MakeNative("outer");
    RyOwned<RyString> inner = MakeNative("inner");
    // Level 0 is the frame added first, here the inner one, and later frames get higher levels.
    ASSERT_TRUE(RyErrorUnwind(error, inner, 3, 4));
    ASSERT_TRUE(RyErrorUnwind(error, outer, 10, 20));
    EXPECT_EQ(RyErrorGetDepth(error), 2u);
    EXPECT_EQ(RyErrorGetTargetAtLevel(error, 0), inner.get());
    EXPECT_EQ(RyErrorGetRowAtLevel(error, 0), 3u);
    EXPECT_EQ(RyErrorGetColumnAtLevel(error, 1), 20u);
    // With two frames only levels 0 and 1 exist; beyond them the getters give null or zero instead
    // of failing.
    EXPECT_EQ(RyErrorGetTargetAtLevel(error, 2), nullptr);
    EXPECT_EQ(RyErrorGetRowAtLevel(error, 2), 0u);
    EXPECT_EQ(RyErrorGetColumnAtLevel(error, 7), 0u);
    // One reference is the test's and one the backtrace's, so reading a target adds none.
    EXPECT_EQ(RyValueGetRetainCount(inner), 2u);
}

TEST(Error, NamedErrorTypesBindOnce)
{
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("test.SampleError", 16, name.out()));
    RyOwned<RyName> upper;
    ASSERT_TRUE(RyNameCreateWithNativeChars("TEST.SAMPLEERROR", 16, upper.out()));
    RyOwned<RyName> domain;
    ASSERT_TRUE(RyNameCreateWithNativeChars("test", 4, domain.out()));
    RyOwned<RyTypeInfo> type;
    ASSERT_TRUE(RyNamedErrorTypeInfoCreate(name, domain, RySTR("sample %{what}"), type.out()));

    RyOwned<RyTypeInfo> again;
    // The name differs from the bound one only in case, which counts as the same name. The message
    // shows the first spelling for both, and the first template stays in force.
    EXPECT_FALSE(RyNamedErrorTypeInfoCreate(upper, domain, RySTR("another template"), again.out()));
    RyErrorRef error;
    ASSERT_TRUE(RyErrorCatch(error));
    EXPECT_EQ(TextOf(RyErrorGetMessage(error)),
              u"Can't bind typeinfo test.SampleError: already bound to test.SampleError");
    RyValueRelease(error);
    EXPECT_EQ(TextOf(RyErrorTypeInfoGetMessage(type)), u"sample %{what}");

    RyOwned<RyError> sample;
    ASSERT_TRUE(RyErrorCreateS(sample.out(), type, "what", static_cast<RyValueRef>(RySTR("text")),
                               nullptr));
    EXPECT_EQ(TextOf(RyErrorGetMessage(sample)), u"sample text");
    EXPECT_EQ(RyErrorGetDomain(sample), domain.get());
}

// Variables as tagged bytes: what survives the way out and back, the byte form itself, and
// bad bytes refused without touching the variable. Copies made like another variable, and
// deferred variables computed on the first read through a reference.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "exec_test_support.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace
{

class VariableKindsTest : public ExecTest
{
  protected:
    // ASSERT macros can stand only in functions that return void, so the helpers check with
    // EXPECT. The variable goes straight into a unique_ptr, so a test that ends early at a failed
    // ASSERT still deletes it.
    std::unique_ptr<RyVariable> Make()
    {
        RyVariable *variable = nullptr;
        EXPECT_TRUE(RyVariable::Create(variable));
        return std::unique_ptr<RyVariable>(variable);
    }
    // Copies the bytes out, so that EXPECT_EQ compares length and contents instead of two
    // references.
    static std::vector<uint8_t> Bytes(RyDataRef data)
    {
        const uint8_t *bytes = RyDataGetBytePtr(data);
        return std::vector<uint8_t>(bytes, bytes + RyDataGetLength(data));
    }
    // An empty vector may give a null pointer with a length of 0. The "no bytes" row comes through
    // here, so creation has to succeed for that pair too.
    static RyOwned<RyData> Data(const std::vector<uint8_t> &bytes)
    {
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
        return data;
    }
    static RyOwned<RyName> Name(const char *text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
        return name;
    }
};

TEST_F(VariableKindsTest, TheByteForm)
{
    auto variable = Make();
    RyOwned<RyData> bytes;
    ASSERT_TRUE(variable->EncodeValue(bytes.out()));
    // A variable that was never set is a lone tag byte, with nothing after it.
    EXPECT_EQ(Bytes(bytes), (std::vector<uint8_t>{2}));

    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithChars(u"h\u00E9", 2, text.out()));
    ASSERT_TRUE(variable->SetValue(RyValueOf(text.get())));
    ASSERT_TRUE(variable->EncodeValue(bytes.out()));
    // The two units of the text become three UTF-8 bytes, 'h' C3 A9. The length after the tag
    // counts those bytes, not the units, and is itself four bytes with the lowest first.
    EXPECT_EQ(Bytes(bytes), (std::vector<uint8_t>{3, 3, 0, 0, 0, 'h', 0xC3, 0xA9}));

    variable->SetNumber(1.0);
    ASSERT_TRUE(variable->EncodeValue(bytes.out()));
    // 1.0 as a double is 0x3FF0000000000000. Its eight bytes follow the tag with the lowest first,
    // so F0 and 3F come last.
    EXPECT_EQ(Bytes(bytes), (std::vector<uint8_t>{4, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

// The outer array holds another array and a string, so decoding has to rebuild a value inside a
// value, and the path of two names has to reach -2.5 through both levels.
TEST_F(VariableKindsTest, AnArrayComesBackWhole)
{
    RyOwned<RyArray> inner, outer;
    RyOwned<RyNumber> number;
    ASSERT_TRUE(RyArrayCreateMutable(inner.out()));
    ASSERT_TRUE(RyNumberCreateWithReal(-2.5, number.out()));
    ASSERT_TRUE(RyArrayStoreValue(inner, false, Name("n"), RyValueOf(number.get())));
    ASSERT_TRUE(RyArrayCreateMutable(outer.out()));
    ASSERT_TRUE(RyArrayStoreValue(outer, false, Name("inner"), RyValueOf(inner.get())));
    ASSERT_TRUE(RyArrayStoreValue(outer, false, Name("t"), RyValueOf(TestString("x").get())));
    auto variable = Make();
    ASSERT_TRUE(variable->SetValue(RyValueOf(outer.get())));
    RyOwned<RyData> bytes;
    ASSERT_TRUE(variable->EncodeValue(bytes.out()));

    auto copy = Make();
    // Decoding goes into a second variable, so what is read below can have come only from the
    // bytes.
    ASSERT_TRUE(copy->DecodeValue(bytes));
    RyValueRef value = copy->GetValueRef();
    ASSERT_EQ(RyValueGetTypeCode(value), kRyValueTypeCodeArray);
    RyKeyPath path{nullptr, 0};
    // A path is made of plain name references. The names are taken out of their owners here and
    // released by hand at the end of the test.
    RyNameRef keys[] = {Name("inner").take(), Name("n").take()};
    path = {keys, 2};
    RyValueRef n = copy->FetchOnPath(path, false);
    ASSERT_EQ(RyValueGetTypeCode(n), kRyValueTypeCodeNumber);
    EXPECT_EQ(RyNumberFetchAsReal(RyValueAs<RyNumber>(n)), -2.5);
    RyNameRef t[] = {Name("t").take()};
    RyExecContext context;
    RyOwned<RyString> text;
    ASSERT_TRUE(context.ConvertToString(copy->FetchOnPath({t, 1}, false), text.out()));
    EXPECT_EQ(Utf8(text), "x");
    for (RyNameRef key : keys)
        RyValueRelease(key);
    RyValueRelease(t[0]);
}

// Deleting an element changes the array in place when only the variable holds it, as a store
// does; an array someone else holds too is copied first, so that the holder keeps every element.
TEST_F(VariableKindsTest, DeletingAnElementCopiesOnlyAnArrayHeldElsewhere)
{
    auto variable = Make();
    // The key is stored as "B" and removed as "b", so the count going from 3 to 2 also shows that
    // Remove matches names without regard to case.
    RyOwned<RyName> keys[] = {Name("a"), Name("B"), Name("c")};
    RyOwned<RyNumber> number;
    ASSERT_TRUE(RyNumberCreateWithInteger(1, number.out()));
    for (RyOwned<RyName> &key : keys)
    {
        RyNameRef path[] = {key.get()};
        // The first store meets a variable that holds no array yet and has to make one. The next
        // two add to it.
        ASSERT_TRUE(variable->StoreOnPath({path, 1}, false, RyValueOf(number.get())));
    }
    RyExecContext context;
    // A plain reference, not a counted one. Counting it would make the test a second holder, and
    // the removal would then have to copy the array.
    RyValueRef before = variable->GetValueRef();
    RyOwned<RyName> caseless = Name("b");
    RyNameRef b[] = {caseless.get()};
    variable->Remove(context, {b, 1});
    EXPECT_FALSE(context.HasError());
    EXPECT_EQ(variable->GetValueRef(), before);
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(variable->GetValueRef())), 2u);
    RyValueRef found;
    EXPECT_FALSE(
        RyArrayFetchValue(RyValueAs<RyArray>(variable->GetValueRef()), false, caseless, found));

    RyOwned<RyValue> holder;
    // From here the array has two holders. Removing "a" must leave the variable with "c" alone,
    // while the holder still has both "a" and "c".
    ASSERT_TRUE(RyValueCopy(variable->GetValueRef(), holder.out()));
    RyNameRef a[] = {keys[0].get()};
    variable->Remove(context, {a, 1});
    EXPECT_FALSE(context.HasError());
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(variable->GetValueRef())), 1u);
    EXPECT_FALSE(
        RyArrayFetchValue(RyValueAs<RyArray>(variable->GetValueRef()), false, keys[0], found));
    EXPECT_EQ(RyArrayGetCount(RyValueAs<RyArray>(holder.get())), 2u);
    EXPECT_TRUE(RyArrayFetchValue(RyValueAs<RyArray>(holder.get()), false, keys[0], found));
}

// The variable holds 7 before each attempt, so a decoder that stored part of a value before
// finding the fault would show up as a changed number.
TEST_F(VariableKindsTest, BadBytesChangeNothing)
{
    // Lengths and counts are four bytes, lowest first. The long text row claims 9 bytes and brings
    // 1. The last row counts one element, names it with the single byte 'k' and ends where the tag
    // of its value should stand.
    struct Row
    {
        const char *name;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {"no bytes", {}},
        {"an unknown kind", {6}},
        {"data is no kind of its own", {1}},
        {"text longer than the bytes", {3, 9, 0, 0, 0, 'a'}},
        {"a short number", {4, 0, 0, 0}},
        {"bytes after the value", {2, 2}},
        {"an array counting more than it holds", {5, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"an element without a value", {5, 1, 0, 0, 0, 1, 0, 0, 0, 'k'}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        auto variable = Make();
        variable->SetNumber(7);
        EXPECT_FALSE(variable->DecodeValue(Data(row.bytes)));
        EXPECT_TRUE(RyErrorIsPending());
        // Without the reset, the next row would find this error still pending and pass even if its
        // own decode raised none.
        RyErrorReset();
        EXPECT_EQ(RyNumberFetchAsReal(RyValueAs<RyNumber>(variable->GetValueRef())), 7);
    }
    // Arrays nested without end are refused, not followed down the stack.
    std::vector<uint8_t> deep;
    // Each turn adds an array of one element whose name has length 0, so the next turn becomes its
    // value, and the final 2 is the innermost one. No count or length runs past the 900001 bytes,
    // which leaves the depth as the thing to refuse.
    for (int i = 0; i < 100000; i++)
        deep.insert(deep.end(), {5, 1, 0, 0, 0, 0, 0, 0, 0});
    deep.push_back(2);
    auto variable = Make();
    EXPECT_FALSE(variable->DecodeValue(Data(deep)));
    RyErrorReset();
}

TEST_F(VariableKindsTest, CreateLikeCopiesNameAndValue)
{
    RyVariable *global;
    ASSERT_TRUE(RyVariableEnsureGlobal(Name("gLikeSource"), global));
    global->SetNumber(4);
    RyVariable *like;
    ASSERT_TRUE(RyVariable::CreateLike(global, like));
    // The copy belongs to the test and is deleted with it. The global that EnsureGlobal gave is
    // not the test's to delete.
    std::unique_ptr<RyVariable> held(like);
    EXPECT_TRUE(RyNameIsEqualToCaseless(like->GetName(), global->GetName()));
    EXPECT_FALSE(like->IsGlobal());
    like->SetNumber(5);
    // Setting the copy to 5 leaves the source at 4, so the two share a name but not a value.
    EXPECT_EQ(RyNumberFetchAsReal(RyValueAs<RyNumber>(global->GetValueRef())), 4);

    std::unique_ptr<RyVariable> named;
    RyVariable *made;
    ASSERT_TRUE(RyVariable::CreateWithName(Name("tWord"), made));
    named.reset(made);
    named->SetUnquotedLiteral();
    // The pointer is used again here. The first copy is already owned by its unique_ptr, so
    // overwriting the pointer loses nothing.
    ASSERT_TRUE(RyVariable::CreateLike(named.get(), like));
    std::unique_ptr<RyVariable> literal(like);
    EXPECT_TRUE(literal->IsUnquotedLiteral());
}

struct Computation
{
    int calls = 0;
    bool succeeds = true;
    // The context is the Computation whose address went to CreateDeferred. The value is set before
    // the outcome is returned, so a failing computation leaves 42 behind as well, and the last
    // check of the test holds for each row.
    static bool Compute(void *context, RyVariable *variable)
    {
        auto *computation = static_cast<Computation *>(context);
        computation->calls++;
        variable->SetNumber(42);
        return computation->succeeds;
    }
};

TEST_F(VariableKindsTest, DeferredVariablesAreComputedOnceOnFirstRead)
{
    struct Row
    {
        const char *name;
        bool succeeds;
        bool through_container;
    } rows[] = {
        {"read", true, false},
        {"resolved as a container", true, true},
        {"a failing computation", false, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Declared before the variable, so it is destroyed after it. The variable keeps its
        // address until the first read.
        Computation computation{0, row.succeeds};
        RyVariable *made;
        ASSERT_TRUE(
            RyVariable::CreateDeferred(Name("tLater"), &Computation::Compute, &computation, made));
        std::unique_ptr<RyVariable> variable(made);
        EXPECT_TRUE(variable->IsDeferred());
        std::unique_ptr<RyVariableRef> reference(variable->CreateReference());
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(computation.calls, 0);
        for (int i = 0; i < 2; i++)
        {
            // Each read gets a fresh context, so an error from the first cannot be taken for one
            // from the second.
            RyExecContext context;
            // Starts empty so that the release below has a proper value to work on when the
            // container branch leaves it unused.
            RyExecValue value = RyExecValueEmpty();
            RyContainer container;
            if (row.through_container)
                EXPECT_TRUE(reference->EvalContainer(context, container));
            else
                reference->Eval(context, value);
            // A failing computation is reported once, at i = 0. At i = 1 the variable is no longer
            // deferred, and the 42 it was left with is read like a plain value.
            EXPECT_EQ(context.HasError(), !row.succeeds && i == 0);
            RyExecValueRelease(value);
        }
        EXPECT_EQ(computation.calls, 1);
        EXPECT_FALSE(variable->IsDeferred());
        EXPECT_EQ(RyNumberFetchAsReal(RyValueAs<RyNumber>(variable->GetValueRef())), 42);
    }
    // A plain variable's reference reads it as it is.
    auto plain = Make();
    plain->SetNumber(1);
    std::unique_ptr<RyVariableRef> reference(plain->CreateReference());
    // The cast gives null for a reference of another type, which shows that CreateReference picks
    // the deferred kind only for deferred variables.
    EXPECT_EQ(dynamic_cast<RyDeferredVariableRef *>(reference.get()), nullptr);
}

} // namespace

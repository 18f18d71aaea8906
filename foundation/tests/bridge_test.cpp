/*
 * Checks how the Java and Objective-C bridges behave in a process that has no real Java machine or
 * Objective-C objects behind them. The Java tests follow the operations across the start of the
 * machine, then compare wrapped references, look up error types by name and match handler types
 * against JNI signature strings. The Objective-C tests show that wrappers, ids and delegates can
 * be asked for but yield null pointers or plain failure. The tests share process-wide state: the
 * Java object type, the started machine and the pending error. An error that a test provokes has
 * to be taken with Caught() before the test ends, because the fixture's teardown fails on a
 * leftover one.
 */
#include <cstring>
#include <functional>
#include <string>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/system/bridge_java.h"
#include "foundation/system/bridge_objc.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/name.h"
#include "test_support.h"

namespace
{

// The name of the pending error's type and its message, or "" when nothing is pending.
std::string Caught()
{
    // Catching also clears the pending error, so a second call straight after the first gives "".
    // The caught error belongs to this function and is released below.
    RyErrorRef error;
    if (!RyErrorCatch(error)) return "";
    std::u16string message = TextOf(RyErrorGetMessage(error));
    // The type is reached through the error, so both texts are copied out before the release.
    std::u16string name = TextOf(RyNameGetString(RyNamedTypeInfoGetName(error->type)));
    RyValueRelease(error);
    // Each UTF-16 unit is narrowed to one char, so only ASCII names and messages come through
    // unchanged.
    return std::string(name.begin(), name.end()) + ": " +
           std::string(message.begin(), message.end());
}

// Turns a failed description into the text "<fails>" and leaves any error pending, so that a test
// can examine it separately with Caught().
std::u16string Describe(RyValueRef value)
{
    RyOwned<RyString> description;
    if (!RyValueCopyDescription(value, description.out())) return u"<fails>";
    return TextOf(description);
}

// Builds a type from its name alone; whether a real type stands behind the name is for the caller
// to ask. The checks are EXPECT because a function that returns a value cannot use ASSERT.
RyOwned<RyTypeInfo> NamedType(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyNamedTypeInfoCreate(name, type.out()));
    return type;
}

class BridgeTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The VM's Java module makes the object type when it starts.
        if (RyJavaGetObjectTypeInfo() == nullptr)
        {
            // Created only while it is missing: a second creation fails and leaves an error
            // pending, which would then fail the teardown.
            ASSERT_TRUE(RyJavaCreateJavaObjectTypeInfo());
        }
    }
    // Caught() clears what it reports, so a forgotten error fails the test that left it and does
    // not spill into the next one.
    void TearDown() override { EXPECT_EQ(Caught(), ""); }

    // The reference is treated as an opaque address. The tests pass pointers to local ints and
    // compare them without reading through them.
    RyOwned<RyCustomValue> JavaObject(void *reference)
    {
        RyOwned<RyCustomValue> object;
        EXPECT_TRUE(RyJavaObjectCreate(reference, object.out()));
        return object;
    }
};

// Compared whole with the result of Caught(), so it has to follow that layout: type name, colon,
// space, message, letter for letter.
const char kNotSupported[] =
    "vantrel.java.JRENotSupported: Java Runtime Environment no supported with current "
    "configuration";

} // namespace

// The machine starts once per process and never stops, so this test checks both sides.
TEST_F(BridgeTest, JavaOperationsAreUnsupportedUntilTheMachineStartsThenSimplyFail)
{
    int referent;
    RyOwned<RyCustomValue> object = JavaObject(&referent);
    // Before the start a description fails too, but silently, unlike the operations below, which
    // raise an error.
    EXPECT_EQ(Describe(object), u"<fails>");
    EXPECT_EQ(Caught(), "");

    // Both loops write to these same three variables. The null checks at the end therefore cover
    // every call made before and after the start.
    RyStringRef string = nullptr;
    RyDataRef data = nullptr;
    RyJavaObjectRef converted = nullptr;
    // Each operation answers false (or null) with the "not supported" error.
    const std::function<bool()> kOperations[] = {
        [&]
        {
            // The method id is a pointer, so the comparison turns it into the same yes or no
            // answer that the other operations give.
            return RyJavaGetMethodId(nullptr, kRyEmptyString, kRyEmptyString, kRyEmptyString,
                                     kRyJavaCallTypeStatic) != nullptr;
        },
        [&]
        {
            return RyJavaCallJNIMethod(nullptr, nullptr, kRyJavaCallTypeStatic, nullptr, nullptr,
                                       nullptr, 0);
        },
        [&] { return RyJavaGetJObjectClassName(object, string); },
        [&] { return RyJavaConvertJStringToStringRef(object, string); },
        [&] { return RyJavaConvertStringRefToJString(kRyEmptyString, converted); },
        [&] { return RyJavaConvertJByteArrayToDataRef(object, data); },
        [&] { return RyJavaConvertDataRefToJByteArray(kRyEmptyData, converted); },
    };
    // Caught() empties the pending error on each pass, so every operation has to raise its own and
    // cannot pass on the error of the one before.
    for (const auto &operation : kOperations)
    {
        EXPECT_FALSE(operation());
        EXPECT_EQ(Caught(), kNotSupported);
    }

    ASSERT_TRUE(RyJavaVMInitialize());
    // Starting a machine that already runs has to succeed as well.
    ASSERT_TRUE(RyJavaVMInitialize());
    // The same calls still fail, but the "not supported" error is gone: a caller now sees only
    // false.
    for (const auto &operation : kOperations)
    {
        EXPECT_FALSE(operation());
        EXPECT_EQ(Caught(), "");
    }
    EXPECT_EQ(Describe(object), u"<java: not supported>");
    EXPECT_EQ(string, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(converted, nullptr);
}

TEST_F(BridgeTest, JavaObjectsCompareByTheirReference)
{
    // Only the addresses matter: a and b wrap the same one, c another. Equal wrappers must also
    // hash alike, or hashed lookups would miss them.
    int first, second;
    RyOwned<RyCustomValue> a = JavaObject(&first);
    RyOwned<RyCustomValue> b = JavaObject(&first);
    RyOwned<RyCustomValue> c = JavaObject(&second);
    EXPECT_EQ(RyJavaObjectGetObject(a), &first);
    EXPECT_TRUE(RyValueIsEqualTo(a, b));
    EXPECT_EQ(RyValueHash(a), RyValueHash(b));
    EXPECT_FALSE(RyValueIsEqualTo(a, c));
    EXPECT_EQ(RyValueGetTypeInfo(a), RyJavaGetObjectTypeInfo());

    // The object type is made once; asking again fails and keeps it.
    RyTypeInfoRef type = RyJavaGetObjectTypeInfo();
    EXPECT_FALSE(RyJavaCreateJavaObjectTypeInfo());
    // This checks that the refusal raised an error and also clears it for the teardown.
    EXPECT_NE(Caught(), "");
    EXPECT_EQ(RyJavaGetObjectTypeInfo(), type);
}

TEST_F(BridgeTest, JavaErrorTypesExistFromStartUp)
{
    const char *const kNames[] = {
        "vantrel.java.NativeMethodIdError",
        "vantrel.java.NativeMethodCallError",
        "vantrel.java.BindingStringSignatureError",
        "vantrel.java.CouldNotInitialiseJREError",
        "vantrel.java.JRENotSupported",
        "vantrel.java.InterfaceCallbackSignatureError",
    };
    for (const char *name : kNames)
    {
        // The type is made from the name only, so being bound shows that the bridge registered a
        // real type under that name without this test creating it.
        RyOwned<RyTypeInfo> type = NamedType(name);
        // ASSERT, because the lines below use the bound type and would have nothing to work on.
        ASSERT_TRUE(RyNamedTypeInfoIsBound(type)) << name;
        RyTypeInfoRef bound = RyNamedTypeInfoGetBoundTypeInfo(type);
        ASSERT_TRUE(RyTypeInfoIsError(bound)) << name;
        EXPECT_EQ(TextOf(RyNameGetString(RyErrorTypeInfoGetDomain(bound))), u"java");
    }
}

TEST_F(BridgeTest, JavaSignaturesMatchHandlerTypes)
{
    RyTypeInfoRef object = RyJavaGetObjectTypeInfo();
    // A type bound to the object type conforms to it, so it counts as an object.
    RyOwned<RyName> alias_name;
    // The count is the length of "JavaString", 10 characters, and must change together with the
    // text.
    ASSERT_TRUE(RyNameCreateWithNativeChars("JavaString", 10, alias_name.out()));
    RyOwned<RyTypeInfo> alias;
    ASSERT_TRUE(RyAliasTypeInfoCreate(alias_name, object, alias.out()));
    const struct
    {
        // These pointers are borrowed. The alias stays valid because its owner above lives until
        // the test ends.
        std::vector<RyTypeInfoRef> parameters;
        RyTypeInfoRef return_type;
        // One parameter can take several characters: "(Ljava/lang/String;I)" is an object followed
        // by an int, and "([[Ljava/lang/String;)" is a single object. Without the closing
        // semicolon the class name has no end, and the row expects a mismatch.
        const char16_t *parameter_signature;
        const char16_t *return_signature;
        // Decides where matching begins. Instance, nonvirtual, getter and setter calls have a
        // receiver first that no code describes, so {object, 32-bit integer} meets "(I)" for a
        // setter. Static calls and constructors match from the first parameter.
        RyJavaCallType call_type;
        bool matches;
    } kCases[] = {
        {{kRySInt32TypeInfo, kRyDoubleTypeInfo},
         kRySInt64TypeInfo,
         u"(ID)",
         u"J",
         kRyJavaCallTypeStatic,
         true},
        // An instance call skips the receiver, so "I" meets the double.
        {{kRySInt32TypeInfo, kRyDoubleTypeInfo},
         kRySInt64TypeInfo,
         u"(ID)",
         u"J",
         kRyJavaCallTypeInstance,
         false},
        {{object, kRySInt16TypeInfo, kRyBoolTypeInfo},
         kRyNullTypeInfo,
         u"(SZ)",
         u"V",
         kRyJavaCallTypeInstance,
         true},
        {{kRySInt8TypeInfo, kRyFloatTypeInfo},
         kRyFloatTypeInfo,
         u"(BF)",
         u"F",
         kRyJavaCallTypeNonvirtual,
         false},
        {{object, kRySInt8TypeInfo, kRyFloatTypeInfo},
         kRyFloatTypeInfo,
         u"(BF)",
         u"F",
         kRyJavaCallTypeNonvirtual,
         true},
        // The codes left over are not looked at; missing ones fail.
        {{kRySInt32TypeInfo}, kRyNullTypeInfo, u"(IJ)", u"V", kRyJavaCallTypeStatic, true},
        {{kRySInt32TypeInfo, kRySInt32TypeInfo},
         kRyNullTypeInfo,
         u"(I)",
         u"V",
         kRyJavaCallTypeStatic,
         false},
        {{kRySInt32TypeInfo}, kRyNullTypeInfo, u"I", u"V", kRyJavaCallTypeStatic, false},
        // Arrays and objects.
        {{object}, kRyNullTypeInfo, u"([I)", u"V", kRyJavaCallTypeStatic, true},
        {{kRySInt32TypeInfo}, kRyNullTypeInfo, u"([I)", u"V", kRyJavaCallTypeStatic, false},
        {{object, kRySInt32TypeInfo},
         kRyNullTypeInfo,
         u"(Ljava/lang/String;I)",
         u"V",
         kRyJavaCallTypeStatic,
         true},
        {{alias}, kRyNullTypeInfo, u"([[Ljava/lang/String;)", u"V", kRyJavaCallTypeStatic, true},
        {{object}, kRyNullTypeInfo, u"(Ljava/lang/String)", u"V", kRyJavaCallTypeStatic, false},
        {{kRyCCharTypeInfo}, kRyNullTypeInfo, u"(C)", u"V", kRyJavaCallTypeStatic, false},
        {{kRySInt32TypeInfo}, kRyNullTypeInfo, u"(X)", u"V", kRyJavaCallTypeStatic, false},
        {{}, object, u"()", u"Ljava/lang/Object;", kRyJavaCallTypeStatic, true},
        {{}, object, u"()", u"[B", kRyJavaCallTypeStatic, true},
        {{}, kRySInt32TypeInfo, u"()", u"J", kRyJavaCallTypeStatic, false},
        // Constructors answer an object and setters nothing, whatever the return signature.
        {{kRySInt32TypeInfo}, object, u"(I)", u"V", kRyJavaCallTypeConstructor, true},
        {{kRySInt32TypeInfo}, kRySInt32TypeInfo, u"(I)", u"I", kRyJavaCallTypeConstructor, false},
        {{object, kRySInt32TypeInfo}, kRyNullTypeInfo, u"(I)", u"I", kRyJavaCallTypeSetter, true},
        {{object, kRySInt32TypeInfo},
         kRySInt32TypeInfo,
         u"(I)",
         u"I",
         kRyJavaCallTypeSetter,
         false},
        {{kRyDoubleTypeInfo}, kRyNullTypeInfo, u"(D)", u"", kRyJavaCallTypeStaticSetter, true},
        {{object}, kRyDoubleTypeInfo, u"()", u"D", kRyJavaCallTypeGetter, true},
        {{}, kRyDoubleTypeInfo, u"()", u"D", kRyJavaCallTypeStaticGetter, true},
        // An interface binding matches any signature.
        {{kRyStringTypeInfo}, kRyStringTypeInfo, u"(Q)", u"", kRyJavaCallTypeInterface, true},
    };
    for (const auto &c : kCases)
    {
        // Every parameter is passed in mode "in", so the rows differ only in types, signatures and
        // call type.
        std::vector<RyHandlerTypeInfoField> fields;
        for (RyTypeInfoRef type : c.parameters)
            fields.push_back({type, kRyHandlerTypeFieldModeIn});
        RyOwned<RyTypeInfo> signature;
        ASSERT_TRUE(RyHandlerTypeInfoCreate(fields.data(), int32_t(fields.size()), c.return_type,
                                            signature.out()));
        RyOwned<RyString> parameters = MakeString(c.parameter_signature);
        RyOwned<RyString> return_signature = MakeString(c.return_signature);
        // On failure the signature's length is printed instead of its text, 4 for "(ID)", together
        // with the call type; use both to find the row.
        EXPECT_EQ(RyJavaCheckSignature(signature, parameters, return_signature, c.call_type),
                  c.matches)
            << std::u16string(c.parameter_signature).size() << " kind " << c.call_type;
        // A mismatch must raise exactly this error and a match none. Reading it here also clears
        // it before the next row.
        EXPECT_EQ(Caught(), c.matches ? ""
                                      : "vantrel.java.BindingStringSignatureError: Java binding "
                                        "string does not match foreign handler signature or "
                                        "signature not supported");
    }
}

TEST_F(BridgeTest, VariadicSignaturesNeverMatch)
{
    RyHandlerTypeInfoField fields[] = {{kRySInt32TypeInfo, kRyHandlerTypeFieldModeIn},
                                       {kRyAnyTypeInfo, kRyHandlerTypeFieldModeVariadic}};
    RyOwned<RyTypeInfo> signature;
    ASSERT_TRUE(RyHandlerTypeInfoCreate(fields, 2, kRyNullTypeInfo, signature.out()));
    // The interface call is the telling one: it accepts any signature otherwise, so its failure
    // must come from the variadic field.
    for (RyJavaCallType call_type : {kRyJavaCallTypeStatic, kRyJavaCallTypeInterface})
    {
        EXPECT_FALSE(
            RyJavaCheckSignature(signature, MakeString(u"(I)"), MakeString(u"V"), call_type));
        EXPECT_NE(Caught(), "");
    }
}

TEST_F(BridgeTest, ObjcObjectsHoldNoObject)
{
    int referent;
    using Create = bool (*)(void *, RyObjcObjectRef &);
    // The three ways of handing over an id are run through the same checks, since none of them may
    // keep the pointer.
    for (Create create :
         {Create(RyObjcObjectCreateWithId), Create(RyObjcObjectCreateWithRetainedId),
          Create(RyObjcObjectCreateWithAutoreleasedId)})
    {
        RyOwned<RyCustomValue> object;
        ASSERT_TRUE(create(&referent, object.out()));
        EXPECT_EQ(RyValueGetTypeInfo(object), RyObjcObjectTypeInfo());
        // The object was created from a real address, yet all three getters answer null.
        EXPECT_EQ(RyObjcObjectGetId(object), nullptr);
        EXPECT_EQ(RyObjcObjectGetRetainedId(object), nullptr);
        EXPECT_EQ(RyObjcObjectGetAutoreleasedId(object), nullptr);
        // rfind with position 0 tests for a prefix, which leaves the rest of the description open.
        EXPECT_EQ(Describe(object).rfind(u"<objc object ", 0), 0u);
    }

    RyOwned<RyCustomValue> a, b;
    ASSERT_TRUE(RyObjcObjectCreateWithId(&referent, a.out()));
    ASSERT_TRUE(RyObjcObjectCreateWithId(nullptr, b.out()));
    // One was made from an address and the other from null; as neither keeps its pointer, they are
    // equal and hash alike.
    EXPECT_TRUE(RyValueIsEqualTo(a, b));
    EXPECT_EQ(RyValueHash(a), RyValueHash(b));

    // Null arguments are enough to get a proxy, which then answers null for its id and its
    // selector.
    RyOwned<RyCustomValue> proxy(RyObjcObjectCreateActionProxy(nullptr, nullptr));
    ASSERT_NE(proxy.get(), nullptr);
    EXPECT_EQ(RyObjcObjectGetId(proxy), nullptr);
    EXPECT_EQ(RyObjcObjectGetActionProxySelector(proxy), nullptr);
}

TEST_F(BridgeTest, ObjcDelegatesFailWithoutAnError)
{
    // Passed to all four calls and checked once at the end, so none of them may store anything in
    // it. That no error is raised is checked by the teardown.
    RyObjcObjectRef delegate = nullptr;
    EXPECT_FALSE(RyObjcCreateDelegate(kRyEmptyString, kRyEmptyArray, delegate));
    EXPECT_FALSE(RyObjcCreateDelegateWithContext(kRyEmptyString, kRyEmptyArray, kRyNull, delegate));
    EXPECT_FALSE(RyObjcCreateInformalDelegate(kRyEmptyProperList, kRyEmptyArray, delegate));
    EXPECT_FALSE(RyObjcCreateInformalDelegateWithContext(kRyEmptyProperList, kRyEmptyArray, kRyNull,
                                                         delegate));
    EXPECT_EQ(delegate, nullptr);
}

TEST_F(BridgeTest, ObjcIdTypesBridgeToTheObjectType)
{
    const struct
    {
        RyTypeInfoRef type;
        const char16_t *name;
        const char16_t *description;
    } kTypes[] = {
        {RyObjcIdTypeInfo(), u"com.vantrel.objc.Id", u"<objc id "},
        {RyObjcRetainedIdTypeInfo(), u"com.vantrel.objc.RetainedId", u"<objc retained id "},
        {RyObjcAutoreleasedIdTypeInfo(), u"com.vantrel.objc.AutoreleasedId",
         u"<objc autoreleased id "},
    };
    int first, second;
    RyOwned<RyCustomValue> object;
    ASSERT_TRUE(RyObjcObjectCreateWithId(&first, object.out()));
    for (const auto &t : kTypes)
    {
        EXPECT_EQ(TextOf(RyNameGetString(RyNamedTypeInfoGetName(t.type))), t.name);
        EXPECT_TRUE(RyTypeInfoConforms(t.type, RyObjcObjectTypeInfo()));

        // Two ids holding different pointers cannot be told apart.
        void *left = &first, *right = &second;
        RyOwned<RyForeignValue> a, b;
        // The contents of an id value are one pointer, so creation is given the address of the
        // variable holding it, not the pointer itself.
        ASSERT_TRUE(RyForeignValueCreate(t.type, &left, a.out()));
        ASSERT_TRUE(RyForeignValueCreate(t.type, &right, b.out()));
        EXPECT_TRUE(RyValueIsEqualTo(a, b));
        EXPECT_EQ(Describe(a).rfind(t.description, 0), 0u);

        // Exporting an object value gives a null pointer; importing gives a new object value.
        RyOwned<RyForeignValue> exported;
        ASSERT_TRUE(RyForeignValueExport(t.type, object, exported.out()));
        // The contents are themselves a pointer, hence the cast to a pointer to a pointer before
        // reading.
        EXPECT_EQ(*static_cast<void **>(RyForeignValueGetContentsPtr(exported)), nullptr);
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(t.type);
        RyOwned<RyValue> imported;
        // The source holds the address of first, but the imported object still answers null below,
        // so the pointer is dropped on the way in as well.
        ASSERT_TRUE(descriptor->import_value(descriptor, RyForeignValueGetContentsPtr(a), false,
                                             imported.out()));
        EXPECT_EQ(RyValueGetTypeInfo(imported), RyObjcObjectTypeInfo());
        EXPECT_EQ(RyObjcObjectGetId(static_cast<RyObjcObjectRef>(imported.get())), nullptr);
    }
}

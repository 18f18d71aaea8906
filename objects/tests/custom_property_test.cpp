// Custom properties through their getProp and setProp handlers and the stored sets.
#include <gtest/gtest.h>

#include "objects/object/object.h"
#include "script/tests/exec_script_support.h"

namespace
{

class CustomPropertyTest : public ScriptRunTest
{
  protected:
    static RyOwned<RyName> N(const char *text)
    {
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
        return name;
    }
    bool Set(RyExecContext &context, const char *set, const char *property, const char *value)
    {
        return object.SetCustomProperty(context, N(set), N(property), nullptr,
                                        RyValueOf(TestString(value).get()));
    }
    std::string Get(RyExecContext &context, const char *set, const char *property)
    {
        RyValueRef value;
        if (!object.GetCustomProperty(context, N(set), N(property), nullptr, value))
            return "(failed)";
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(value, text.out()));
        RyValueRelease(value);
        return Utf8(text);
    }
};

TEST_F(CustomPropertyTest, HandlersAndStoredValues)
{
    ASSERT_EQ(Compile("global gKey, gValue\n"
                      "getprop answered\nreturn \"from handler\"\nend answered\n"
                      "getprop colours\nput \"ran\" into gKey\npass colours\nend colours\n"
                      "setprop guarded v\nthrow \"no\"\nend guarded\n"
                      "setprop noted v\nput v into gValue\npass noted\nend noted"),
              "");
    RyExecContext context(&object);
    EXPECT_EQ(Get(context, "", "missing"), "");
    EXPECT_TRUE(Set(context, "", "plain", "1"));
    EXPECT_EQ(Get(context, "", "plain"), "1");
    EXPECT_EQ(Get(context, "", "answered"), "from handler");

    // A set's handler is named after the set.
    EXPECT_TRUE(Set(context, "colours", "sky", "blue"));
    EXPECT_EQ(Get(context, "colours", "sky"), "blue");
    EXPECT_EQ(Global("gKey"), "ran");
    EXPECT_EQ(Get(context, "", "sky"), "");

    // A passing setProp handler sees the value, and it is stored.
    EXPECT_TRUE(Set(context, "", "noted", "seen"));
    EXPECT_EQ(Global("gValue"), "seen");
    EXPECT_EQ(Get(context, "", "noted"), "seen");

    // A failing one leaves the stored value alone.
    RyLockMessages = true;
    EXPECT_TRUE(Set(context, "", "guarded", "old"));
    RyLockMessages = false;
    EXPECT_FALSE(Set(context, "", "guarded", "new"));
    RyExecErrors->Clear();
    RyLockMessages = true;
    EXPECT_EQ(Get(context, "", "guarded"), "old");
    // With messages locked the stored values are read directly.
    EXPECT_EQ(Get(context, "", "answered"), "");
    RyLockMessages = false;
    RyValueRef unused = nullptr;
    EXPECT_FALSE(object.GetCustomProperty(context, N(""), N("plain"), N("key"), unused));
}

TEST_F(CustomPropertyTest, SetsAreCreatedAfterTheCurrentOne)
{
    RyCustomPropertySetList &sets = object.GetCustomPropertySets();
    EXPECT_TRUE(RyNameIsEmpty(sets.GetCurrentName()));
    RyCustomPropertySet *made;
    ASSERT_TRUE(sets.FindOrCreate(N("y"), false, made));
    ASSERT_TRUE(sets.FindOrCreate(N("x"), false, made));
    // The unnamed set came first and stays current; each new set goes right after it.
    RyCustomPropertySet *current = sets.Find(kRyEmptyName, true);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(RyNameIsEmpty(current->GetName()));
    ASSERT_NE(current->GetNext(), nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(current->GetNext()->GetName())), "x");
    EXPECT_EQ(sets.Find(N("X"), false), made);
}

} // namespace

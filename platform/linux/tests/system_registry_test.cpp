// The registry functions of the services, over a store in a fresh folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "exec/files/files.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/network/network_settings.h"
#include "objects/system/facade.h"
#include "platform/linux/system_services_windows.h"
#include "testing/temporary_folder.h"

namespace
{

// Hands ownership of the new string to the caller. The check is an EXPECT because gtest's ASSERT
// macros can only be used in functions that return void.
RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// Takes counted UTF-16 units rather than a C string, so text with NULs inside goes in whole: the
// four units of "a\0b\0" stay four.
RyOwned<RyString> Units(const std::u16string &units)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(units.data(), uint32_t(units.size()), string.out()));
    return string;
}

// Sizes the buffer from the string's own length before the copy, so embedded and final NULs come
// back and can be compared.
std::u16string UnitsOf(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, RyRange{0, uint32_t(units.size())}, units.data());
    return units;
}

// Narrows each UTF-16 unit to one char, so the result is the same text only for ASCII. Names or
// values with other characters are compared through UnitsOf instead.
std::string Utf8(RyStringRef string)
{
    std::string text;
    for (char16_t unit : UnitsOf(string))
        text += char(unit);
    return text;
}

// Points the registry functions at a store file in a folder of the test's own. Gtest builds a new
// fixture object for each test, so no test sees keys that another one set.
class Registry : public testing::Test
{
  protected:
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so no test runs without the
        // services object.
        ASSERT_TRUE(RySystemServicesCreate());
        RyWindowsSetRegistryPath(m_folder.PathOf("registry.db").c_str());
    }
    // Runs before m_folder is destroyed, so the path setting does not outlive the folder object it
    // points into.
    void TearDown() override { RyWindowsSetRegistryPath(nullptr); }

    // The error text of a set.
    std::string Set(const char *key, RyValueRef value, const char *type)
    {
        RyOwned<RyString> error;
        // True means only that the call was carried out: a refused path such as an unknown root
        // also returns true and puts its reason in the error text. A test that expects false has
        // to call the function itself, as BinaryTypesNeedData does.
        EXPECT_TRUE(RySystemSetRegistry(Text(key), value, Text(type), error.out()));
        return Utf8(error);
    }
    // Owns its value, so a test can go on reading it after Query has returned. The texts are plain
    // copies.
    struct Answer
    {
        RyOwned<RyValue> value;
        std::string type;
        std::string error;
    };
    Answer Query(const char *key)
    {
        Answer answer;
        RyOwned<RyString> type, error;
        EXPECT_TRUE(RySystemQueryRegistry(Text(key), answer.value.out(), type.out(), error.out()));
        answer.type = Utf8(type);
        answer.error = Utf8(error);
        return answer;
    }
    // Overwrites r_error on each call, so one variable can serve several listings in a test. An
    // empty error with an empty list means that the key exists but has no sub-keys.
    std::string List(const char *key, std::string &r_error)
    {
        RyOwned<RyString> list, error;
        EXPECT_TRUE(RySystemListRegistry(Text(key), list.out(), error.out()));
        r_error = Utf8(error);
        return Utf8(list);
    }
    std::string Delete(const char *key)
    {
        RyOwned<RyString> error;
        EXPECT_TRUE(RySystemDeleteRegistry(Text(key), error.out()));
        return Utf8(error);
    }

    RyTemporaryFolder m_folder{"ry_registry"};
};

TEST_F(Registry, SetQueryListDeleteRoundTrip)
{
    RyOwned<RyString> value = Text("Vantrel");
    EXPECT_EQ(Set("HKEY_CURRENT_USER\\Software\\Ry\\Name", RyValueOf(value.get()), "string"), "");
    // The key was stored as "Software\Ry" and is asked for as "software\RY" under a lower-case
    // root, so this passes only if look-up ignores case.
    Answer answer = Query("hkey_current_user\\software\\RY\\Name");
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.type, "string");
    ASSERT_EQ(RyValueGetTypeCode(answer.value), kRyValueTypeCodeString);
    EXPECT_EQ(Utf8(RyValueAs<RyString>(answer.value)), "Vantrel");

    std::string error;
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software", error), "Ry");
    EXPECT_EQ(error, "");
    EXPECT_EQ(Delete("HKEY_CURRENT_USER\\Software\\Ry"), "");
    // Deleting the key takes its values along. The answer is "bad key", for a key that is gone,
    // and not "can't find key", which a missing value in an existing key gives.
    EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Ry\\Name").error, "bad key");
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software", error), "");
    EXPECT_EQ(Delete("HKEY_CURRENT_USER\\Software\\Ry"), "could not delete key");
}

TEST_F(Registry, DeleteTakesAKeyWithAFinalBackslash)
{
    RyOwned<RyString> value = Text("v");
    const char *app = "HKEY_CURRENT_USER\\Software\\Uninstall\\App";
    // Two paths lie under App, one of them in a sub-key, and the third under its neighbour Other.
    // The delete has to take the first two and spare the third.
    for (const char *path : {"HKEY_CURRENT_USER\\Software\\Uninstall\\App\\DisplayName",
                             "HKEY_CURRENT_USER\\Software\\Uninstall\\App\\Sub\\x",
                             "HKEY_CURRENT_USER\\Software\\Uninstall\\Other\\y"})
        ASSERT_EQ(Set(path, RyValueOf(value.get()), "sz"), "") << path;
    EXPECT_EQ(Delete((std::string(app) + "\\").c_str()), "");
    EXPECT_EQ(Query((std::string(app) + "\\DisplayName").c_str()).error, "bad key");
    EXPECT_EQ(Query((std::string(app) + "\\Sub\\x").c_str()).error, "bad key");
    std::string error;
    // A listing accepts the final backslash too, and the one name left shows that the delete
    // stopped at App.
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software\\Uninstall\\", error), "Other");
    EXPECT_EQ(error, "");
    // A root followed by separators alone names no key: the root is never deleted.
    EXPECT_EQ(Delete("HKEY_CURRENT_USER\\\\"), "no key");
    // The refused delete must have left the tree under the root alone, so Uninstall is still
    // listed.
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software", error), "Uninstall");
}

TEST_F(Registry, PathErrors)
{
    // Each path goes through both a query and a set, because the two word the same mistake
    // differently.
    struct Row
    {
        const char *name;
        const char *path;
        const char *query_error;
        const char *set_error;
    };
    // In "HKEY_CURRENT_USER\x" no key stands between the root and the value name: a query looks
    // for x in the root itself and misses it, while a set refuses the path. For the missing key
    // the query fails, but the set creates the key and so reports nothing.
    const Row rows[] = {
        {"no backslash", "HKEY_CURRENT_USER", "no key", "bad key specified"},
        {"unknown root", "HKEY_NOWHERE\\Software\\x", "bad key", "bad key"},
        {"one backslash", "HKEY_CURRENT_USER\\x", "can't find key", "bad key specified"},
        {"missing key", "HKEY_CURRENT_USER\\Nothing\\x", "bad key", ""},
    };
    RyOwned<RyString> value = Text("v");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The query has to come first: the set of the last row creates the key "Nothing", and a
        // query after it would find the value.
        EXPECT_EQ(Query(row.path).error, row.query_error);
        EXPECT_EQ(Set(row.path, RyValueOf(value.get()), "sz"), row.set_error);
    }
    EXPECT_EQ(Delete("HKEY_CURRENT_USER"), "no key");
    EXPECT_EQ(Delete("HKEY_NOWHERE\\x"), "bad key");
    std::string error;
    EXPECT_EQ(List("HKEY_NOWHERE\\x", error), "");
    EXPECT_EQ(error, "bad key");
}

TEST_F(Registry, MissingValueSetsErrorNumberTwo)
{
    RyOwned<RyString> value = Text("v");
    // Stores a neighbour first so that the key Ry exists. Without it the query for b would answer
    // "bad key" instead of reporting a missing value.
    ASSERT_EQ(Set("HKEY_CURRENT_USER\\Software\\Ry\\a", RyValueOf(value.get()), "sz"), "");
    // Cleared so that the number read below can only come from the query.
    RySystemSetErrno(0);
    EXPECT_EQ(Query("HKEY_CURRENT_USER\\Software\\Ry\\b").error, "can't find key");
    EXPECT_EQ(RySystemGetErrno(), 2);
}

// The last part of a query's path is the value name, so "HKEY_LOCAL_MACHINE\Software" asks the
// root for a value called Software. No such value was set, but a key of that name exists, and that
// gives type "none" with empty text instead of an error.
TEST_F(Registry, AKeyNamedAsAValueAnswersTypeNone)
{
    RyOwned<RyString> value = Text("v");
    ASSERT_EQ(Set("HKEY_LOCAL_MACHINE\\Software\\Ry\\a", RyValueOf(value.get()), "sz"), "");
    Answer answer = Query("HKEY_LOCAL_MACHINE\\Software");
    EXPECT_EQ(answer.error, "");
    EXPECT_EQ(answer.type, "none");
    EXPECT_EQ(Utf8(RyValueAs<RyString>(answer.value)), "");
}

TEST_F(Registry, TextValuesByType)
{
    // The texts are counted strings, since a bare literal would end at its first NUL and hide the
    // differences these rows are about.
    struct Row
    {
        const char *name;
        const char *type;
        std::u16string stored;
        std::u16string answered;
        const char *type_name;
    };
    // The counts show what each type does to final NULs: "string" stores five units and answers
    // four, "multisz" stores four and answers the same four, and "link" stores two and answers
    // three, with one NUL added.
    const Row rows[] = {
        {"multi-string keeps one NUL", "multisz", std::u16string(u"a\0b\0", 4),
         std::u16string(u"a\0b\0", 4), "multisz"},
        {"string loses its NULs", "string", std::u16string(u"text\0", 5), u"text", "string"},
        {"expandable string is not expanded", "expandsz", u"$HOME", u"$HOME", "expandsz"},
        {"link keeps everything", "link", std::u16string(u"l\0", 2), std::u16string(u"l\0\0", 3),
         "link"},
        {"unknown type is a string", "whatever", u"caf\u00e9 \u4e2d", u"caf\u00e9 \u4e2d",
         "string"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyString> value = Units(row.stored);
        // All rows write the same value name, so each set also has to replace the type and the
        // text that the row before left.
        ASSERT_EQ(Set("HKEY_CURRENT_USER\\Software\\Ry\\v", RyValueOf(value.get()), row.type), "");
        Answer answer = Query("HKEY_CURRENT_USER\\Software\\Ry\\v");
        EXPECT_EQ(answer.type, row.type_name);
        ASSERT_EQ(RyValueGetTypeCode(answer.value), kRyValueTypeCodeString);
        EXPECT_EQ(UnitsOf(RyValueAs<RyString>(answer.value)), row.answered);
    }
}

TEST_F(Registry, BinaryTypesNeedData)
{
    const char *key = "HKEY_CURRENT_USER\\Software\\Ry\\q";
    RyOwned<RyString> text = Text("12345678");
    RyOwned<RyString> error;
    // Called directly because the Set helper expects true. Text offered for a binary type fails
    // the call itself, even though its eight characters would match the size of a qword.
    EXPECT_FALSE(RySystemSetRegistry(Text(key), RyValueOf(text.get()), Text("qword"), error.out()));
    RyOwned<RyData> data;
    // The last byte is zero, so a store that trimmed final NULs from binary data, as it does for
    // strings, would answer seven bytes.
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 0};
    ASSERT_TRUE(RyDataCreateWithBytes(bytes, 8, data.out()));
    EXPECT_EQ(Set(key, RyValueOf(data.get()), "qword"), "");
    Answer answer = Query(key);
    EXPECT_EQ(answer.type, "qword");
    ASSERT_EQ(RyValueGetTypeCode(answer.value), kRyValueTypeCodeData);
    EXPECT_EQ(RyDataGetLength(RyValueAs<RyData>(answer.value)), 8u);
    EXPECT_EQ(memcmp(RyDataGetBytePtr(RyValueAs<RyData>(answer.value)), bytes, 8), 0);
}

TEST_F(Registry, EmptyValueDeletesIt)
{
    const char *key = "HKEY_CURRENT_USER\\Software\\Ry\\gone";
    RyOwned<RyString> value = Text("x");
    ASSERT_EQ(Set(key, RyValueOf(value.get()), "sz"), "");
    // Setting empty text removes the value but keeps its key, which is why the query below says
    // "can't find key" and not "bad key". A second removal finds nothing and reports that.
    EXPECT_EQ(Set(key, RyValueOf(kRyEmptyString), "sz"), "");
    EXPECT_EQ(Query(key).error, "can't find key");
    EXPECT_EQ(Set(key, RyValueOf(kRyEmptyString), "sz"), "can't delete value");
}

TEST_F(Registry, ViewsShareOneRootAndNamesKeepTheirUnicode)
{
    RyOwned<RyString> value = Text("v"), sz = Text("sz");
    RyOwned<RyString> error, list, type;
    // Written through the _64 root, listed through the _32 root and queried through the plain one:
    // the three names must reach the same keys.
    ASSERT_TRUE(RySystemSetRegistry(Units(u"HKEY_LOCAL_MACHINE_64\\Software\\\u00dcber\\v"),
                                    RyValueOf(value.get()), sz, error.out()));
    EXPECT_EQ(Utf8(error), "");
    ASSERT_TRUE(
        RySystemListRegistry(Text("HKEY_LOCAL_MACHINE_32\\Software"), list.out(), error.out()));
    EXPECT_EQ(UnitsOf(list), u"\u00dcber");
    RyOwned<RyValue> answer;
    // The key was stored with a capital U umlaut and is asked for with the small one, so ignoring
    // case has to cover letters beyond ASCII.
    ASSERT_TRUE(RySystemQueryRegistry(Units(u"HKEY_LOCAL_MACHINE\\Software\\\u00fcBER\\v"),
                                      answer.out(), type.out(), error.out()));
    EXPECT_EQ(Utf8(error), "");
    EXPECT_EQ(Utf8(RyValueAs<RyString>(answer)), "v");
}

// A plain TEST, since these two functions are used without a store.
TEST(RegistryTypes, NamesAndNumbers)
{
    EXPECT_EQ(RyRegistryTypeFromName(Text("DWORD")), 4u);
    EXPECT_EQ(RyRegistryTypeFromName(Text("dwordbigendian")), 5u);
    // An unknown name and a null one both fall back to 1, the string type. This is why the type
    // "whatever" in TextValuesByType comes back as "string".
    EXPECT_EQ(RyRegistryTypeFromName(Text("nonsense")), 1u);
    EXPECT_EQ(RyRegistryTypeFromName(nullptr), 1u);
    EXPECT_STREQ(RyRegistryTypeName(4), "dword");
    EXPECT_STREQ(RyRegistryTypeName(11), "qword");
    // A number without a name gives an empty string and not null; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(RyRegistryTypeName(9), "");
}

} // namespace

namespace
{

// The engine's HTTP proxy setting as text, "(none)" when it holds nothing.
std::string HttpProxy()
{
    RyValueRef proxy = RyNetworkSettingsGetHttpProxy();
    // Null and an empty string are different answers: null means that no proxy is set, while "" is
    // a setting a script made on purpose.
    if (proxy == nullptr) return "(none)";
    EXPECT_EQ(RyValueGetTypeCode(proxy), kRyValueTypeCodeString);
    return Utf8(RyValueAs<RyString>(proxy));
}

} // namespace

// Plays start-up four times: without a store, with the proxy turned off, with it turned on, and
// with a script's own setting. Nothing is reset between the first three, so an earlier "(none)"
// must not stick past the next Initialize.
TEST_F(Registry, StartUpTakesTheSystemProxyOnlyWhenItsSettingsTurnOneOn)
{
    // Ends in a backslash so that a value name can be appended directly.
    const char kSettings[] =
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";
    // No store: start-up reads nothing and makes no store.
    RyNetworkSettingsReset();
    ASSERT_TRUE(RySystemServicesGet()->Initialize());
    EXPECT_EQ(HttpProxy(), "(none)");
    EXPECT_FALSE(std::filesystem::exists(m_folder.PathOf("registry.db")));

    RyOwned<RyString> server = Text("proxy.test:3128");
    RyOwned<RyData> off, on;
    // The length is passed because the bytes are mostly NULs. A dword is stored with its low byte
    // first, so "\1\0\0\0" is 1.
    ASSERT_TRUE(RyDataCreateWithBytes("\0\0\0\0", 4, off.out()));
    ASSERT_TRUE(RyDataCreateWithBytes("\1\0\0\0", 4, on.out()));
    EXPECT_EQ(
        Set((std::string(kSettings) + "ProxyServer").c_str(), RyValueOf(server.get()), "string"),
        "");
    EXPECT_EQ(Set((std::string(kSettings) + "ProxyEnable").c_str(), RyValueOf(off.get()), "dword"),
              "");
    ASSERT_TRUE(RySystemServicesGet()->Initialize());
    EXPECT_EQ(HttpProxy(), "(none)");
    EXPECT_EQ(Set((std::string(kSettings) + "ProxyEnable").c_str(), RyValueOf(on.get()), "dword"),
              "");
    ASSERT_TRUE(RySystemServicesGet()->Initialize());
    // Start-up leaves the store alone; the first ask of the setting reads it.
    EXPECT_EQ(RyHttpProxy, nullptr);
    // Has to follow the check of RyHttpProxy, because asking is what fills the setting from the
    // store.
    EXPECT_EQ(HttpProxy(), "proxy.test:3128");
    // A proxy a script sets before the first ask is the one that counts.
    RyNetworkSettingsReset();
    ASSERT_TRUE(RySystemServicesGet()->Initialize());
    // The store still has its proxy turned on here, so an empty answer shows that the script's
    // setting was not overwritten by a later read.
    RyNetworkSettingsSetHttpProxy(RyValueOf(kRyEmptyString));
    EXPECT_EQ(HttpProxy(), "");
    // The network settings belong to the process, not to the fixture, so they are cleared here for
    // the tests that follow.
    RyNetworkSettingsReset();
}

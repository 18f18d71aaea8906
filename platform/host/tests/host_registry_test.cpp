/*
 * Exercises a registry of keys and values kept on disk, through the calls that open, set, query,
 * list and delete. Each fixture test starts with an empty store in a temporary folder of its own,
 * and helpers turn the C-style results into strings and vectors that compare whole. Failures are
 * told apart by the last error kind, which is read straight after the call that failed. The
 * default path test opens no store and works through environment variables alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/host_errors.h"
#include "platform/host/host_registry.h"
#include "platform/host/tests/fault_sweep.h"

namespace
{

namespace fs = std::filesystem;

class HostRegistryStore : public testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ry_host_registry_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        // Only m_folder exists at this point, so the open has to make the "settings" folder
        // itself.
        m_path = (m_folder / "settings" / "registry.db").string();
        m_registry = HostRegistryOpen(m_path.c_str());
        ASSERT_NE(m_registry, nullptr);
    }
    void TearDown() override
    {
        // A test that closes the store itself leaves null here, as does a failed open.
        if (m_registry != nullptr) HostRegistryClose(m_registry);
        fs::remove_all(m_folder);
    }
    // Closing first means that what is read afterwards comes from the file and not from the old
    // handle's memory.
    void Reopen()
    {
        HostRegistryClose(m_registry);
        m_registry = HostRegistryOpen(m_path.c_str());
        ASSERT_NE(m_registry, nullptr);
    }
    std::vector<std::string> List(const char *key)
    {
        // The callback has no captures, so that it converts to a plain function pointer; the
        // vector travels through the context argument instead. Each name is copied into a string
        // during the callback, so nothing depends on the pointer afterwards.
        std::vector<std::string> names;
        EXPECT_TRUE(HostRegistryListKeys(
            m_registry, key,
            [](void *context, const char *name)
            {
                static_cast<std::vector<std::string> *>(context)->push_back(name);
                return true;
            },
            &names));
        return names;
    }
    // The value's type and bytes, or type 0xffffffff with the error kind's number as text.
    std::pair<uint32_t, std::string> Query(const char *key, const char *name)
    {
        uint32_t type = 0;
        uint8_t *bytes = nullptr;
        size_t size = 0;
        if (!HostRegistryQueryValue(m_registry, key, name, type, bytes, size))
            return {0xffffffff, std::to_string(HostErrorGetLastKind())};
        // The explicit size keeps zero bytes inside the value, which a NUL-terminated copy would
        // lose. The buffer belongs to the caller and is freed once copied.
        std::string text(reinterpret_cast<const char *>(bytes), size);
        std::free(bytes);
        return {type, text};
    }

    fs::path m_folder;
    std::string m_path;
    HostRegistry *m_registry = nullptr;
};

// Matches the text that Query returns in second when a lookup fails for want of the key or value.
std::string NotFound()
{
    return std::to_string(kHostErrorNotFound);
}

// A string value as the registry holds it: UTF-16LE with its NUL.
std::string Utf16(const std::u16string &text)
{
    std::string bytes;
    // Adding u'\0' makes the loop write the terminator too. The low byte goes first: u"C" becomes
    // 43 00 00 00 in hexadecimal.
    for (char16_t unit : text + u'\0')
    {
        bytes += char(unit & 0xff);
        bytes += char(unit >> 8);
    }
    return bytes;
}

} // namespace

TEST_F(HostRegistryStore, SetsQueriesListsAndDeletes)
{
    const char *key = "HKEY_CURRENT_USER\\Software\\Runrev\\Settings";
    std::string text = Utf16(u"C:\\Program Files\\x");
    ASSERT_TRUE(HostRegistrySetValue(m_registry, key, "Path", 1, text.data(), text.size()));
    const uint8_t number[] = {1, 0, 0, 0};
    ASSERT_TRUE(HostRegistrySetValue(m_registry, key, "Count", 4, number, sizeof number));
    // An empty name and a null pointer with size 0 are both valid, and the value must still be
    // found after the reopen.
    ASSERT_TRUE(HostRegistrySetValue(m_registry, key, "", 3, nullptr, 0));
    ASSERT_TRUE(HostRegistryCreateKey(m_registry, "HKEY_CURRENT_USER\\Software\\Other"));
    Reopen();
    EXPECT_EQ(Query(key, "Path"), std::make_pair(1u, text));
    // The length 4 is needed because the literal would otherwise end at its first zero byte.
    EXPECT_EQ(Query(key, "Count"), std::make_pair(4u, std::string("\1\0\0\0", 4)));
    EXPECT_EQ(Query(key, ""), std::make_pair(3u, std::string()));
    // Runrev was never created by name: setting a value in Settings made the keys above it. Only
    // direct children are listed, so Settings does not appear.
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software"), (std::vector<std::string>{"Other", "Runrev"}));
    // The key holds three values but no keys below it, and values are not listed as keys.
    EXPECT_EQ(List(key), std::vector<std::string>{});
    bool exists = false;
    ASSERT_TRUE(HostRegistryHasKey(m_registry, "HKEY_CURRENT_USER\\Software\\Runrev", exists));
    EXPECT_TRUE(exists);

    ASSERT_TRUE(HostRegistryDeleteValue(m_registry, key, "Count"));
    EXPECT_EQ(Query(key, "Count").second, NotFound());
    EXPECT_FALSE(HostRegistryDeleteValue(m_registry, key, "Count"));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);

    // A key goes with everything below it.
    ASSERT_TRUE(HostRegistryDeleteKey(m_registry, "HKEY_CURRENT_USER\\Software\\Runrev"));
    EXPECT_EQ(Query(key, "Path").second, NotFound());
    ASSERT_TRUE(HostRegistryHasKey(m_registry, key, exists));
    EXPECT_FALSE(exists);
    EXPECT_EQ(List("HKEY_CURRENT_USER\\Software"), std::vector<std::string>{"Other"});
    EXPECT_FALSE(HostRegistryDeleteKey(m_registry, "HKEY_CURRENT_USER\\Software\\Runrev"));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
    // Listing a missing key is an error, unlike listing a key with no children, which succeeds
    // with nothing.
    EXPECT_FALSE(HostRegistryListKeys(
        m_registry, key, [](void *, const char *) { return true; }, nullptr));
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorNotFound);
}

TEST_F(HostRegistryStore, NamesAreCaselessAndKeepTheirCase)
{
    // In each row asked differs from made only in case, accents included, and each row uses a key
    // of its own because the rows share one store.
    const struct
    {
        const char *name;
        const char *made;
        const char *asked;
    } rows[] = {
        {"ascii", "HKEY_CURRENT_USER\\Software\\MixedCase",
         "hkey_current_user\\SOFTWARE\\mixedcase"},
        {"latin", "HKEY_CURRENT_USER\\Ünïcödé Façade", "HKEY_CURRENT_USER\\ÜNÏCÖDÉ FAÇADE"},
        {"greek", "HKEY_CURRENT_USER\\Σοφία", "HKEY_CURRENT_USER\\ΣΟΦΊΑ"},
        {"beyond the basic plane", "HKEY_CURRENT_USER\\𝒜 key 😀", "HKEY_CURRENT_USER\\𝒜 KEY 😀"},
        {"quotes that SQL would read", "HKEY_CURRENT_USER\\x'); DROP TABLE keys;--",
         "HKEY_CURRENT_USER\\X'); drop table KEYS;--"},
    };
    for (const auto &row : rows)
    {
        const uint8_t byte = 7;
        ASSERT_TRUE(HostRegistrySetValue(m_registry, row.made, "Välue", 3, &byte, 1)) << row.name;
        EXPECT_EQ(Query(row.asked, "VÄLUE"), std::make_pair(3u, std::string("\7"))) << row.name;
        // Setting again under another case replaces the value and keeps the first name.
        const uint8_t other = 8;
        ASSERT_TRUE(HostRegistrySetValue(m_registry, row.asked, "vÄlue", 4, &other, 1)) << row.name;
        // The escape "\10" is octal for 8. The type has to change from 3 to 4 along with the byte.
        EXPECT_EQ(Query(row.made, "Välue"), std::make_pair(4u, std::string("\10"))) << row.name;
    }
    std::vector<std::string> top = List("hkey_current_user");
    EXPECT_NE(std::find(top.begin(), top.end(), "Ünïcödé Façade"), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), "𝒜 key 😀"), top.end());
    // A count of 1 shows that setting through the other spelling added no second key.
    EXPECT_EQ(std::count(top.begin(), top.end(), "Σοφία"), 1);
    EXPECT_EQ(List("HKEY_CURRENT_USER\\SOFTWARE"), std::vector<std::string>{"MixedCase"});
}

TEST_F(HostRegistryStore, RefusesMalformedPaths)
{
    const uint8_t byte = 1;
    // Each row has one thing wrong. The byte 0xff never occurs in UTF-8, c0 80 is an overlong form
    // of NUL, and ed a0 80 encodes the surrogate U+D800.
    const struct
    {
        const char *name;
        const char *key;
        const char *value;
    } rows[] = {
        {"empty key", "", "v"},
        {"empty name inside", "HKEY_CURRENT_USER\\\\Software", "v"},
        {"trailing separator", "HKEY_CURRENT_USER\\Software\\", "v"},
        {"not UTF-8 key", "HKEY_CURRENT_USER\\\xff\xfe", "v"},
        {"not UTF-8 value name", "HKEY_CURRENT_USER\\Software", "\xc0\x80"},
        {"lone surrogate", "HKEY_CURRENT_USER\\\xed\xa0\x80", "v"},
    };
    for (const auto &row : rows)
    {
        EXPECT_FALSE(HostRegistrySetValue(m_registry, row.key, row.value, 3, &byte, 1)) << row.name;
        EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInvalid) << row.name;
    }
    // Starting from true proves that the call writes its answer. A refused set must not leave even
    // the leading key behind.
    bool exists = true;
    ASSERT_TRUE(HostRegistryHasKey(m_registry, "HKEY_CURRENT_USER", exists));
    EXPECT_FALSE(exists);
}

TEST_F(HostRegistryStore, ADamagedFileGivesAnErrorNotACrash)
{
    // Gives the damage below 100,000 bytes of values to fall on.
    for (int i = 0; i < 200; i++)
    {
        std::string key = "HKEY_CURRENT_USER\\Software\\Key" + std::to_string(i);
        std::string value(500, char('a' + i % 26));
        ASSERT_TRUE(
            HostRegistrySetValue(m_registry, key.c_str(), "v", 3, value.data(), value.size()));
    }
    HostRegistryClose(m_registry);
    // TearDown must not close the handle a second time, whichever way this test ends.
    m_registry = nullptr;
    std::string garbage = (m_folder / "garbage.db").string();
    {
        std::ofstream file(garbage, std::ios::binary);
        file << std::string(8192, 'G');
    }
    EXPECT_EQ(HostRegistryOpen(garbage.c_str()), nullptr);
    EXPECT_EQ(HostErrorGetLastKind(), kHostErrorInputOutput);

    // The store cut in half and its pages scribbled over: whatever opens or reads reports an
    // error or a value, never more.
    fs::resize_file(m_path, fs::file_size(m_path) / 2);
    {
        // Opening for both reading and writing keeps the contents; output alone would truncate the
        // file.
        std::fstream file(m_path, std::ios::binary | std::ios::in | std::ios::out);
        // The first 4096 bytes stay as they were, so the open may still succeed and leave the
        // damage for later reads. In a file of 10,000 bytes the writes land at 4096, 5120 and so
        // on up to 9216.
        for (std::streamoff at = 4096; at < std::streamoff(fs::file_size(m_path)); at += 1024)
        {
            file.seekp(at);
            file << "scribble";
        }
    }
    m_registry = HostRegistryOpen(m_path.c_str());
    if (m_registry == nullptr)
    {
        EXPECT_NE(HostErrorGetLastKind(), kHostErrorNone);
        return;
    }
    // The results are ignored, since either outcome is allowed: what counts is that each call
    // returns.
    for (int i = 0; i < 200; i++)
    {
        std::string key = "HKEY_CURRENT_USER\\Software\\Key" + std::to_string(i);
        Query(key.c_str(), "v");
        const uint8_t byte = 1;
        (void)HostRegistrySetValue(m_registry, key.c_str(), "w", 3, &byte, 1);
    }
    List("HKEY_CURRENT_USER\\Software");
}

TEST(HostRegistryPath, FollowsTheConfigurationFolder)
{
    const char *old_config = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string kept = old_config != nullptr ? old_config : "";
    setenv("XDG_CONFIG_HOME", "/tmp/ry config", 1);
    char *path = nullptr;
    ASSERT_TRUE(HostRegistryGetDefaultPath(path));
    EXPECT_STREQ(path, "/tmp/ry config/vantrel/registry.db");
    std::free(path);
    // A relative setting is not a folder to trust.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root", 1);
    ASSERT_TRUE(HostRegistryGetDefaultPath(path));
    EXPECT_EQ(std::string(path), std::string(std::getenv("HOME")) + "/.config/vantrel/registry.db");
    std::free(path);
    // Unset and empty are different states, so a variable that was missing is removed again.
    if (old_config != nullptr)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(HostRegistryStore, AChangeCutShortLeavesTheOldValue)
{
    const char *key = "HKEY_CURRENT_USER\\Software\\Swept";
    // The two values differ in type, length and bytes, so a half-made change cannot pass for
    // either of them.
    const uint8_t old_value[] = {1, 2, 3};
    const uint8_t new_value[] = {9, 9};
    SweepHostFaults(
        kHostErrorNoSpace,
        [&] {
            ASSERT_TRUE(HostRegistrySetValue(m_registry, key, "v", 3, old_value, sizeof old_value));
        },
        [&] { return HostRegistrySetValue(m_registry, key, "v", 4, new_value, sizeof new_value); },
        [&](const HostFaultCase &fault, bool completed)
        {
            // Taken before Query, whose own calls could replace the last error kind.
            HostErrorKind kind = HostErrorGetLastKind();
            auto found = Query(key, "v");
            if (completed)
                EXPECT_EQ(found, std::make_pair(4u, std::string("\11\11")));
            else
            {
                EXPECT_EQ(found, std::make_pair(3u, std::string("\1\2\3")));
                EXPECT_EQ(kind, fault.kind);
            }
        });
}

/*
 * Checks which locale name is chosen from LC_ALL, LC_MESSAGES and LANG. The fixture clears the
 * three variables first, so that a test sees just what it sets itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/host_locale.h"

namespace
{

// Sets the three locale variables for one test and puts the old values back afterwards.
class HostLocaleTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; i++)
        {
            const char *value = std::getenv(kNames[i]);
            m_had[i] = value != nullptr;
            // The text alone could not tell an unset variable from an empty one, so m_had records
            // that.
            m_old[i] = value != nullptr ? value : "";
            unsetenv(kNames[i]);
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; i++)
            if (m_had[i])
                setenv(kNames[i], m_old[i].c_str(), 1);
            else
                unsetenv(kNames[i]);
    }

    // The index into this list is shared with m_had and m_old.
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    bool m_had[3] = {};
    std::string m_old[3];
};

TEST_F(HostLocaleTest, UnsetIsUSEnglish)
{
    EXPECT_STREQ(HostUserDefaultLocaleName(), "en_US");
}

TEST_F(HostLocaleTest, CAndPOSIXAreUSEnglish)
{
    for (const char *name : {"C", "POSIX", "C.UTF-8"})
    {
        setenv("LANG", name, 1);
        EXPECT_STREQ(HostUserDefaultLocaleName(), "en_US") << name;
    }
}

TEST_F(HostLocaleTest, LCAllComesFirstThenMessagesThenLang)
{
    // The variables are added from the weakest to the strongest, so each new one has to win over
    // those already set. The encoding suffix stays in the result.
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_STREQ(HostUserDefaultLocaleName(), "de_DE.UTF-8");
    setenv("LC_MESSAGES", "fr_FR", 1);
    EXPECT_STREQ(HostUserDefaultLocaleName(), "fr_FR");
    setenv("LC_ALL", "tr_TR.UTF-8", 1);
    EXPECT_STREQ(HostUserDefaultLocaleName(), "tr_TR.UTF-8");
    // An empty variable counts as unset, so the choice falls back to LC_MESSAGES.
    setenv("LC_ALL", "", 1);
    EXPECT_STREQ(HostUserDefaultLocaleName(), "fr_FR");
}

} // namespace

// The date module through the VM, in a zone whose daylight time covers the whole year (one
// hour east, two in daylight time): the local offset is the daylight one in seconds west, the
// local hour two ahead of the universal one, and the universal date's offset 0.
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/collections/proper_list.h"
#include "foundation/values/number.h"
#include "vm/tests/vm_test_support.h"

namespace
{

class LibraryDateTest : public ModuleTest
{
  protected:
    void SetUp() override
    {
        const char *zone = std::getenv("TZ");
        m_had_zone = zone != nullptr;
        if (m_had_zone) m_zone = zone;
        setenv("TZ", "XST-1XDT,J1/0,J365/26", 1);
        tzset();
        m_module = LoadUsable(FixtureText("library_date.vma"));
    }
    void TearDown() override
    {
        if (m_had_zone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    RyScriptModuleRef m_module = nullptr;
    bool m_had_zone = false;
    std::string m_zone;
};

int64_t Field(RyValueRef dates, uint32_t which, uint32_t index)
{
    RyValueRef date = RyProperListFetchElementAtIndex(RyValueAs<RyProperList>(dates), which);
    return IntegerOf(RyProperListFetchElementAtIndex(RyValueAs<RyProperList>(date), index));
}

TEST_F(LibraryDateTest, TheLocalDateCarriesTheDaylightOffset)
{
    RyOwned<RyValue> dates;
    ASSERT_TRUE(Call(m_module, "Dates", {}, dates)) << TakeErrorMessage();
    EXPECT_EQ(Field(dates, 0, 6), -7200);
    EXPECT_EQ(Field(dates, 1, 6), 0);
    // Unless the hour turned between the two reads.
    int64_t hours = ((Field(dates, 0, 3) - Field(dates, 1, 3)) % 24 + 24) % 24;
    if (Field(dates, 0, 4) != 59 || Field(dates, 0, 5) != 59)
    {
        EXPECT_EQ(hours, 2);
    }
}

TEST_F(LibraryDateTest, TheUniversalTimeIsARealNearTheClock)
{
    RyOwned<RyValue> time;
    ASSERT_TRUE(Call(m_module, "Time", {}, time)) << TakeErrorMessage();
    double seconds = RealOf(time);
    EXPECT_NEAR(seconds, double(std::time(nullptr)), 2.0);
}

} // namespace

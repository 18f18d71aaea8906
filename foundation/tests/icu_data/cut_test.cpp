// The engine's cut of ICU's data against the system's whole package: this program links the
// cut (as the engine executable does), icu_data_reference the whole package, and what each
// category reaches must read the same through both. Display names, which the cut leaves out,
// show that the two programs really read different packages.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/tests/icu_data/reach.h"
#include "foundation/values/value.h"

namespace
{

class IcuDataEnvironment : public testing::Environment
{
  public:
    void SetUp() override { ASSERT_TRUE(RyFoundationStartup()); }
    void TearDown() override { RyFoundationShutdown(); }
};

const testing::Environment *const kEnvironment =
    testing::AddGlobalTestEnvironment(new IcuDataEnvironment);

std::string Reference(const std::string &argument)
{
    std::string command = std::string(RY_ICU_DATA_REFERENCE) + " " + argument;
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "cannot run " + command;
    std::string text;
    char buffer[65536];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, read);
    int status = pclose(pipe);
    return status == 0 ? text : "reference failed: " + command;
}

class IcuDataCut : public testing::TestWithParam<std::string>
{
};

TEST_P(IcuDataCut, ReachesWhatTheWholePackageReaches)
{
    std::string cut = RyIcuReachDescribe(GetParam());
    ASSERT_FALSE(cut.empty());
    EXPECT_EQ(cut.find("missing"), std::string::npos) << cut;
    EXPECT_EQ(cut, Reference(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Categories, IcuDataCut, testing::ValuesIn(RyIcuReachCategories()),
                         [](const testing::TestParamInfo<std::string> &info)
                         {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

TEST(IcuDataCutLocales, TheSystemListsTheLocalesUsersSelect)
{
    // The list is the locales package's; without it every table above would be empty.
    EXPECT_GT(RyIcuReachUserLocales().size(), 100u);
}

TEST(IcuDataCutLocales, DisplayNamesAreLeftOut)
{
    EXPECT_EQ(Reference("display-language fr"), "French");
    EXPECT_NE(RyIcuReachDisplayLanguage("fr"), "French");
}

} // namespace

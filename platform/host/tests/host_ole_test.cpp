/*
 * Checks that length-prefixed strings report their length in units, count zeros inside the text
 * and accept null.
 */
#include <gtest/gtest.h>

#include "platform/host/host_ole.h"

TEST(HostOle, LengthPrefixedStringsKeepEmbeddedNuls)
{
    const char16_t units[] = {u'a', 0, u'b'};
    char16_t *bstr = HostSysAllocStringLen(units, 3);
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(HostSysStringLen(bstr), 3u);
    EXPECT_EQ(bstr[2], u'b');
    // A terminating zero follows the three counted units.
    EXPECT_EQ(bstr[3], 0);
    HostSysFreeString(bstr);

    char16_t *from_wide = HostSysAllocString(u"xyz");
    ASSERT_NE(from_wide, nullptr);
    EXPECT_EQ(HostSysStringLen(from_wide), 3u);
    HostSysFreeString(from_wide);

    EXPECT_EQ(HostSysStringLen(nullptr), 0u);
    EXPECT_EQ(HostSysAllocString(nullptr), nullptr);
}

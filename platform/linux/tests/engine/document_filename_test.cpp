// A stack's documentFilename over the desktop's own paths: a relative path is kept whole, from
// the current folder and with its "." steps and doubled slashes folded away.
#include <gtest/gtest.h>

#include <string>

#include "objects/system/facade.h"
#include "script/property_ids.h"
#include "stack/tests/property_test_support.h"

namespace
{

using DocumentFileName = PropertyFixture;

TEST_F(DocumentFileName, ARelativePathIsKeptWhole)
{
    RyOwned<RyString> folder;
    ASSERT_TRUE(RySystemGetCurrentFolder(folder.out()));
    EXPECT_TRUE(Write(*stack, kRyPropertyDocumentFileName, "notes/./a//b.txt"));
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Read(*stack, kRyPropertyDocumentFileName), Text(folder) + "/notes/a/b.txt");
    EXPECT_TRUE(Write(*stack, kRyPropertyDocumentFileName, "/tmp/x/../doc.txt"));
    EXPECT_EQ(Read(*stack, kRyPropertyDocumentFileName), "/tmp/doc.txt");
}

} // namespace

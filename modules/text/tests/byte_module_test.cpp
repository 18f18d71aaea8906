// The byte and binary modules called directly: searches after and before positions, codes,
// random bytes beyond what data can hold, and puts and comparisons of data.
#include <gtest/gtest.h>

#include <string>

#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/text/binary_module.h"
#include "modules/text/byte_module.h"

namespace
{

RyOwned<RyData> Data(const std::string &bytes)
{
    RyDataRef data = nullptr;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data));
    return RyOwned<RyData>(data);
}

std::string Bytes(RyDataRef data)
{
    return std::string(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
}

TEST(ByteModuleTest, SearchesCountFromTheStartOfTheTarget)
{
    struct Row
    {
        const char *name;
        bool last;
        int32_t after;
        uint32_t offset;
    } rows[] = {
        {"after 0 is the whole target", false, 0, 2},
        {"after 2", false, 2, 4},
        {"the last after 0", true, 0, 4},
        {"after the last", false, -1, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t offset = 99;
        ASSERT_TRUE(
            RyByteEvalOffsetOfBytesAfter(row.last, Data("b"), row.after, Data("abcb"), offset));
        EXPECT_EQ(offset, row.offset);
    }
    uint32_t offset = 99;
    EXPECT_FALSE(RyByteEvalOffsetOfBytesAfter(false, Data("b"), 5, Data("abcb"), offset));
    RyErrorReset();
    ASSERT_TRUE(RyByteEvalOffsetOfBytes(false, Data(""), Data("abcb"), offset));
    EXPECT_EQ(offset, 0u);
    ASSERT_TRUE(RyByteEvalOffsetOfBytesBefore(true, Data("b"), 0, Data("abcb"), offset));
    EXPECT_EQ(offset, 2u);
}

TEST(ByteModuleTest, CodesRandomBytesAndReversal)
{
    uint32_t code = 0;
    EXPECT_FALSE(RyByteEvalCodeOfByte(Data("ab"), code));
    RyErrorReset();
    ASSERT_TRUE(RyByteEvalCodeOfByte(Data("\x80"), code));
    EXPECT_EQ(code, 128u);

    RyDataRef random = nullptr;
    EXPECT_FALSE(RyDataExecRandomBytes(UINT32_MAX, random));
    EXPECT_TRUE(RyErrorIsPending());
    RyErrorReset();
    ASSERT_TRUE(RyDataExecRandomBytes(16, random));
    EXPECT_EQ(RyDataGetLength(random), 16u);
    RyValueRelease(random);

    RyDataRef target = Data("abc").take();
    ASSERT_TRUE(RyDataExecReverseBytesOf(target));
    EXPECT_EQ(Bytes(target), "cba");
    RyValueRelease(target);
}

TEST(BinaryModuleTest, PutsOntoNothingAndComparesBytewise)
{
    RyValueRef target = RyValueRetain(kRyNull);
    ASSERT_TRUE(RyBinaryExecPutBytesAfter(Data("b"), target));
    ASSERT_TRUE(RyBinaryExecPutBytesBefore(Data("a"), target));
    EXPECT_EQ(Bytes(RyValueAs<RyData>(target)), "ab");
    RyValueRelease(target);

    bool answer = false;
    ASSERT_TRUE(RyBinaryEvalIsLessThan(Data("ab"), Data("abc"), answer));
    EXPECT_TRUE(answer);
    ASSERT_TRUE(RyBinaryEvalIsGreaterThan(Data("\xFF"), Data("\x01\x02"), answer));
    EXPECT_TRUE(answer);
    ASSERT_TRUE(RyBinaryEvalIsEqualTo(Data("a"), Data("A"), answer));
    EXPECT_FALSE(answer);
}

} // namespace

// The player's record against bytes worked out by hand at a native and a Unicode format, read
// back to the same fields (the unset ends and the rate's rounding), the rate clamped when it
// would overflow, the play command's player writing nothing, and cut records.
#include <gtest/gtest.h>

#include "controls/player/tests/player_test_support.h"
#include "objects/tests/stream_bytes.h"

namespace
{

class PlayerRecordTest : public PlayerFixture
{
  protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        m_was = RyIOByteOrderGetSwap();
        RyEngineSetStackFileByteOrder();
    }
    void TearDown() override
    {
        (void)RyIOByteOrderSwitch(m_was);
        PlayerFixture::TearDown();
    }
    bool m_was = false;
    static std::string Saved(RyPlayer &player, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return player.Save(handle, 0, false, version); });
    }
    // What the player writes after its kind byte and the control record.
    static std::string Tail(RyPlayer &player, uint32_t version)
    {
        std::string whole = Saved(player, version);
        std::string object = Written([&](RyIOHandle *handle)
                                     { return player.RyControl::Save(handle, 0, false, version); });
        EXPECT_EQ(whole.substr(0, 1 + object.size()), "\x17" + object);
        return whole.size() > object.size() ? whole.substr(1 + object.size()) : std::string();
    }
    static RyIOStatus Load(RyPlayer &player, const std::string &bytes, uint32_t version)
    {
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = player.Load(handle, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5) << "the next record's byte is left";
        return status;
    }
};

TEST_F(PlayerRecordTest, TheRecordMatchesBytesWorkedOutByHand)
{
    struct Row
    {
        uint32_t version;
        const char *expected;
    };
    const Row rows[] = {
        {2400, R"(
            0007 2f6d2e6d6f7600  # the file name "/m.mov" with its terminator, counted
            ffffffff ffffffff    # no selection
            0ccccccc             # rate 1: 2147483647 / 10, truncated
            0008 3130302c666f6f00  # the callbacks "100,foo"
        )"},
        {8100, R"(
            0006 2f6d2e6d6f76    # the file name as UTF-8 after its length
            ffffffff ffffffff
            0ccccccc
            0007 3130302c666f6f
        )"},
    };
    for (const Row &row : rows)
    {
        RyPlayer player;
        player.InitForPlayCommand(MakeString("/m.mov"), false);
        ASSERT_TRUE(Write(player, kRyPropertyCallbacks, "100,foo"));
        // A player of the play command writes nothing, not even a custom property set that
        // would be read as the next record; a plain one the whole record.
        EXPECT_EQ(HexOf(Saved(player, row.version)), "") << row.version;
        RyPlayer saved;
        ASSERT_TRUE(Write(saved, kRyPropertyCallbacks, "100,foo"));
        RyPlayer loaded;
        std::string record =
            "\x17" +
            Written([&](RyIOHandle *handle)
                    { return saved.RyControl::Save(handle, 0, false, row.version); }) +
            BytesOfHex(row.expected);
        ASSERT_EQ(Load(loaded, record, row.version), kRyIOStatusNormal) << row.version;
        EXPECT_EQ(Text(loaded.GetFileName()), "/m.mov");
        EXPECT_FALSE(loaded.HasSelection());
        EXPECT_EQ(Read(loaded, kRyPropertyStartTime), "");
        EXPECT_DOUBLE_EQ(loaded.GetPlayRate(), 0.999999996740371);
        EXPECT_EQ(Text(loaded.GetCallbacks()), "100,foo");
        EXPECT_EQ(HexOf(Tail(loaded, row.version)), HexOf(BytesOfHex(row.expected)));
    }
}

TEST_F(PlayerRecordTest, RatesBeyondTenAreClampedInsteadOfOverflowing)
{
    struct Row
    {
        double rate;
        const char *stored;
    };
    const Row rows[] = {{50, "7fffffff"}, {-50, "80000001"}, {2, "19999999"}, {0, "00000000"}};
    for (const Row &row : rows)
    {
        RyPlayer player;
        player.SetPlayRate(row.rate);
        std::string tail = Tail(player, 8100);
        ASSERT_GE(tail.size(), 14u);
        EXPECT_EQ(HexOf(tail.substr(10, 4)), row.stored) << row.rate;
    }
}

TEST_F(PlayerRecordTest, CutRecordsFail)
{
    RyPlayer saved;
    ASSERT_TRUE(Write(saved, kRyPropertyCallbacks, "100,foo"));
    std::string whole = Saved(saved, 8100);
    std::string object =
        Written([&](RyIOHandle *handle) { return saved.RyControl::Save(handle, 0, false, 8100); });
    for (size_t cut = 1 + object.size(); cut < whole.size(); cut++)
    {
        RyPlayer loaded;
        ReadHandle handle(whole.substr(1, cut - 1));
        EXPECT_NE(loaded.Load(handle, 8100), kRyIOStatusNormal) << cut;
    }
}

} // namespace

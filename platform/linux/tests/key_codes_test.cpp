// Key messages' engine codes: each half of the table, the extended Return, keys past the table,
// AltGr taken out of the modifiers, and the lowering used for accelerators.
#include <gtest/gtest.h>

#include "platform/host/host_messages.h"
#include "platform/linux/key_codes.h"
#include "platform/linux/windows_screen.h"

namespace
{

// Bit 24 of a Windows key message's lParam marks an extended key, such as the keypad's Enter or
// the right Alt.
constexpr int64_t kExtended = int64_t(1) << 24;

class KeyCodesTest : public testing::Test
{
  protected:
    RyWindowsScreen screen;
    void SetUp() override { ASSERT_TRUE(screen.Open()); }
    void TearDown() override
    {
        // The key states are shared by the whole program, so a Shift left down here would change
        // the codes read by a later test.
        for (uint32_t key : {kHostKeyShift, kHostKeyControl, kHostKeyAlt})
            HostMessagesSetKeyDown(key, false);
        RyKeyCodeReset();
    }
};

TEST_F(KeyCodesTest, EachKeyReadsItsHalfOfTheTable)
{
    // Two rows differ only in lparam: 0x0D gives 0xFF0D, but 0xFF8D with the extended bit. A key
    // inside the table without an entry gives 0, while 0xE5, past its end, comes back as itself.
    const struct
    {
        const char *name;
        uint32_t key;
        int64_t lparam;
        bool shift;
        uint32_t code;
    } rows[] = {
        {"a letter", 0x41, 0, false, 'a'},
        {"a shifted letter", 0x5A, 0, true, 'Z'},
        {"a digit", 0x37, 0, false, '7'},
        {"a shifted digit", 0x32, 0, true, '@'},
        {"Return", 0x0D, 0, false, 0xFF0D},
        {"the keypad's Enter", 0x0D, kExtended, false, 0xFF8D},
        {"keypad 5", 0x65, 0, false, 0xFFB5},
        {"shifted keypad 5", 0x65, 0, true, 0xFF9D},
        {"F24", 0x87, 0, false, 0xFFD5},
        {"Delete", 0x2E, 0, false, 0xFFFF},
        {"Snapshot reads as Print", 0x2C, 0, false, 0xFF61},
        {"shifted Pause", 0x13, 0, true, 0xFF6B},
        {"a shifted backslash", 0xDC, 0, true, '|'},
        {"a shifted quote", 0xDE, 0, true, '"'},
        {"a key without a code", 0x07, 0, false, 0},
        {"past the table", 0xE5, 0, true, 0xE5},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Set for every row, down or up, so no row inherits Shift from the one before.
        HostMessagesSetKeyDown(kHostKeyShift, row.shift);
        EXPECT_EQ(RyKeyCode(screen, row.key, row.lparam), row.code);
    }
}

TEST_F(KeyCodesTest, AltGrIsNeitherControlNorAlt)
{
    // Windows reports AltGr as a left Control and then an extended Alt.
    HostMessagesSetKeyDown(kHostKeyControl, true);
    HostMessagesSetKeyDown(kHostKeyAlt, true);
    // The returned codes are ignored. What matters is the order of the two calls, from which the
    // following key is recognized as typed with AltGr.
    RyKeyCode(screen, kHostKeyControl, 0);
    RyKeyCode(screen, kHostKeyAlt, kExtended);
    EXPECT_EQ(RyKeyCode(screen, 0x51, 0), uint32_t('q'));
    EXPECT_EQ(RyModifierSnapshot & 6, 0);
    // Control and Alt pressed as themselves stay in the snapshot.
    RyKeyCodeReset();
    // Control and Alt are both still held, but after the reset only a plain Alt has been seen, so
    // both bits of the mask 6 must be present.
    RyKeyCode(screen, kHostKeyAlt, 0);
    EXPECT_EQ(RyKeyCode(screen, 0x51, 0), uint32_t('q'));
    EXPECT_EQ(RyModifierSnapshot & 6, 6);
}

TEST(KeyCodes, LoweringForAccelerators)
{
    // Only the letters A to Z change. 0x1ABCD5A keeps its top bit, loses the bits between, and has
    // its low byte 0x5A lowered to 0x7A, giving 0x100007A.
    const struct
    {
        uint32_t code, lowered;
    } rows[] = {
        {'A', 'a'},       {'a', 'a'},   {'[', '['}, {0x1000041, 0x1000061}, {0x1ABCD5A, 0x100007A},
        {0xFF0D, 0xFF0D}, {0xC0, 0xC0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RyKeyCodeToLower(row.code), row.lowered) << row.code;
}

} // namespace

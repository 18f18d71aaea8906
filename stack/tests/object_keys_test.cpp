// The key messages an object sends itself for a key, in their order, with the modifiers held:
// every message a key sends until a handler takes one.
#include <set>
#include <string>
#include <vector>

#include "objects/engine/event_queue.h"
#include "platform/interface/input_state.h"
#include "stack/core/object_messages.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Bits of RyInputState.modifiers, which the sending code reads from there and not from a
// parameter.
constexpr uint16_t kShift = 1, kControl = 2, kOption = 4;

// Takes the messages a test names; every message is logged.
class TakingRoot : public RyObject
{
  public:
    // Empty at the start, so that nothing is taken and a key runs through its whole list of
    // messages.
    std::set<std::string> taken;
    // Logs before it decides, so a message that is taken still appears, as the last one in the
    // log.
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back(LogLine(message, parameters));
        std::string name = Utf8(TextOf(RyNameGetString(message)));
        return taken.count(name) != 0 ? kRyExecStatusNormal : kRyExecStatusNotHandled;
    }
};

// The taking root is put above the stack, where messages sent to the card arrive when nothing
// below handles them. Down and Up each clear the log, send one key and return what was logged.
class ObjectKeysTest : public StackFixture
{
  protected:
    TakingRoot taking;

    void SetUp() override
    {
        // The base comes first because it provides the stack that is given an owner here.
        StackFixture::SetUp();
        stack->SetOwner(&taking);
    }
    void TearDown() override
    {
        // Both are globals; left set, they would change what keys send in the next test.
        RyInputState.modifiers = 0;
        RyEmacsKeyBindings = false;
        StackFixture::TearDown();
    }
    // The messages the key sent, joined by "; ", and whether it was consumed.
    std::string Down(uint32_t key, const char *text, uint16_t modifiers, bool &r_consumed)
    {
        // Clearing first limits the result to this one key.
        MessageLog().clear();
        RyInputState.modifiers = modifiers;
        r_consumed = RyObjectSendKeyDown(*card, text, key);
        return Joined();
    }
    // Leaves the modifiers as they are, 0 unless Down has set them in the same test, and drops the
    // result, since the key-up test looks only at the messages.
    std::string Up(uint32_t key, const char *text)
    {
        MessageLog().clear();
        (void)RyObjectSendKeyUp(*card, text, key);
        return Joined();
    }
    static std::string Joined()
    {
        std::string joined;
        for (const std::string &line : MessageLog())
            joined += (joined.empty() ? "" : "; ") + line;
        return joined;
    }
};

// No message is taken here, so each row shows the full sequence, rawKeyDown first with the key in
// decimal: 0xFFBE is 65470. Control+C then sends commandKeyDown before copyKey.
TEST_F(ObjectKeysTest, EachKeySendsItsMessagesInOrder)
{
    const struct
    {
        const char *name;
        uint32_t key;
        // The text decides what keyDown carries: 0x1000041 with "A" sends A, Home without text
        // sends its number 65360, and q without text sends no keyDown. The keypad key with Control
        // ignores its "7" and sends U+00B7, from the low byte of 0xFFB7.
        const char *text;
        uint16_t modifiers;
        // Compared exactly, so the space after "help" in the F1 row counts; the Motif help row has
        // none.
        const char *messages;
    } rows[] = {
        {"F1", 0xFFBE, "", 0, "rawKeyDown 65470; functionKey 1; help "},
        {"F12", 0xFFC9, "", 0, "rawKeyDown 65481; functionKey 12"},
        {"BackSpace", 0xFF08, "", 0, "rawKeyDown 65288; backspaceKey"},
        {"Option+BackSpace", 0xFF08, "", kOption, "rawKeyDown 65288; undoKey"},
        {"Insert alone", 0xFF63, "", 0, "rawKeyDown 65379"},
        {"Control+Insert", 0xFF63, "", kControl, "rawKeyDown 65379; copyKey"},
        {"Shift+Insert", 0xFF63, "", kShift, "rawKeyDown 65379; pasteKey"},
        {"Delete", 0xFFFF, "", 0, "rawKeyDown 65535; deleteKey"},
        {"Shift+Delete", 0xFFFF, "", kShift, "rawKeyDown 65535; cutKey"},
        {"Motif copy", 0x1004FF02, "", 0, "rawKeyDown 268762882; copyKey"},
        {"Motif cut", 0x1004FF03, "", 0, "rawKeyDown 268762883; cutKey"},
        {"Motif paste", 0x1004FF04, "", 0, "rawKeyDown 268762884; pasteKey"},
        {"Motif undo", 0x1004FF65, "", 0, "rawKeyDown 268762981; undoKey"},
        {"Motif help", 0x1004FF6A, "", 0, "rawKeyDown 268762986; help"},
        {"keypad Enter", 0xFF8D, "", 0, "rawKeyDown 65421; enterKey"},
        {"Return", 0xFF0D, "", 0, "rawKeyDown 65293; returnKey"},
        {"Escape", 0xFF1B, "", 0, "rawKeyDown 65307; escapeKey"},
        {"Up", 0xFF52, "", 0, "rawKeyDown 65362; arrowKey up"},
        {"Control+C", 'c', "c", kControl, "rawKeyDown 99; commandKeyDown c; copyKey"},
        {"Control+V", 'V', "V", kControl, "rawKeyDown 86; commandKeyDown V; pasteKey"},
        {"Control+X", 'x', "x", kControl, "rawKeyDown 120; commandKeyDown x; cutKey"},
        {"Control+Z", 'z', "z", kControl, "rawKeyDown 122; commandKeyDown z; undoKey"},
        {"Home", 0xFF50, "", 0, "rawKeyDown 65360; keyDown 65360"},
        {"a character key", 0x1000041, "A", 0, "rawKeyDown 16777281; keyDown A"},
        {"a keypad key with Control", 0xFFB7, "7", kControl,
         "rawKeyDown 65463; commandKeyDown \xC2\xB7"},
        {"Option+x", 'x', "x", kOption, "rawKeyDown 120; optionKeyDown x"},
        {"a plain character", 'q', "q", 0, "rawKeyDown 113; keyDown q"},
        {"no text", 'q', "", 0, "rawKeyDown 113"},
        {"a character past Latin-1 with its text", 0x20AC, "\xE2\x82\xAC", 0,
         "rawKeyDown 8364; keyDown \xE2\x82\xAC"},
        {"Shift alone", 0xFFE1, "", 0, "rawKeyDown 65505"},
        {"Shift with Control", 0xFFE1, "", kControl, "rawKeyDown 65505"},
        {"a wheel step", 0xFF1C, "", 0, "rawKeyDown 65308"},
    };
    for (const auto &row : rows)
    {
        // Starts as true, so the false expected below must have come from the call.
        bool consumed = true;
        EXPECT_EQ(Down(row.key, row.text, row.modifiers, consumed), row.messages) << row.name;
        EXPECT_FALSE(consumed) << row.name;
    }
}

// The same keys as in the table, cut short at the message that is taken: F1 stops before
// functionKey or before help, and Control+C before copyKey.
TEST_F(ObjectKeysTest, TheFirstMessageTakenConsumesTheKey)
{
    bool consumed = false;
    taking.taken = {"rawKeyDown"};
    EXPECT_EQ(Down(0xFFBE, "", 0, consumed), "rawKeyDown 65470");
    EXPECT_TRUE(consumed);
    taking.taken = {"commandKeyDown"};
    EXPECT_EQ(Down('c', "c", kControl, consumed), "rawKeyDown 99; commandKeyDown c");
    EXPECT_TRUE(consumed);
    taking.taken = {"functionKey"};
    EXPECT_EQ(Down(0xFFBE, "", 0, consumed), "rawKeyDown 65470; functionKey 1");
    EXPECT_TRUE(consumed);
}

// The same key and modifier end in copyKey in the table above; with the bindings on, the sequence
// stops after commandKeyDown and the key still counts as not consumed.
TEST_F(ObjectKeysTest, EmacsBindingsLeaveControlKeysToCommandKeyDown)
{
    RyEmacsKeyBindings = true;
    bool consumed = true;
    EXPECT_EQ(Down('c', "c", kControl, consumed), "rawKeyDown 99; commandKeyDown c");
    EXPECT_FALSE(consumed);
}

// rawKeyUp goes out for all four keys, keyUp only for the first. Return and 0x7F have control
// characters as text; the arrow 0xFF51 is left out by its key, since its text "x" is printable.
// Taking rawKeyUp also stops keyUp.
TEST_F(ObjectKeysTest, KeyUpSkipsControlCharactersAndArrows)
{
    EXPECT_EQ(Up('a', "a"), "rawKeyUp 97; keyUp a");
    EXPECT_EQ(Up(0xFF0D, "\r"), "rawKeyUp 65293");
    EXPECT_EQ(Up(0xFF51, "x"), "rawKeyUp 65361");
    EXPECT_EQ(Up(0x7F, "\x7F"), "rawKeyUp 127");
    taking.taken = {"rawKeyUp"};
    EXPECT_EQ(Up('a', "a"), "rawKeyUp 97");
}

} // namespace

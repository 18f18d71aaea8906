// The modal open of a stack: the engine waits through the screen until the stack closes; an
// aborted wait records 624 and closes the stack itself.
#include "platform/interface/screen_context.h"
#include "script/run_state.h"
#include "stack/core/lock_state.h"
#include "stack/window/modal.h"
#include "stack_test_support.h"

namespace
{

// Each wait is one event: after `close_after` waits the stack closes, or, with `abort`, the
// wait reports an abort.
class ModalScreen : public RyScreenContext
{
  public:
    // Has to be set before the first wait, which reads the stack's mode through it.
    RyStack *stack = nullptr;
    uint32_t close_after = 1;
    bool abort = false;
    uint32_t waits = 0;
    // The mode as the last wait saw it, kept because the stack's own mode is back to 0 after the
    // close.
    uint32_t mode = 0;

    // True reports an abort, false an event handled. With close_after at 3, waits 1 and 2 return
    // with the stack still open, so the modal open has to wait again; the third closes it.
    bool Wait(double, bool, bool) override
    {
        waits++;
        // Read before the close below, which would reset it.
        mode = stack->GetMode();
        if (abort) return true;
        if (waits >= close_after) stack->CloseWindow();
        return false;
    }
};

class StackModalTest : public StackFixture
{
  protected:
    ModalScreen screen;

    void SetUp() override
    {
        StackFixture::SetUp();
        screen.stack = stack;
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        // Taken out before the base fixture is torn down; the screen is a member of this fixture
        // and must not stay installed after it.
        RyScreenContextSet(nullptr);
        StackFixture::TearDown();
    }
};

TEST_F(StackModalTest, WaitsUntilTheStackCloses)
{
    struct Row
    {
        const char *name;
        RyStackWindowMode mode;
        uint32_t close_after;
    };
    const Row rows[] = {
        {"modal, closed at the first event", kRyStackModeModal, 1},
        {"sheet, closed at the third", kRyStackModeSheet, 3},
    };
    for (const Row &row : rows)
    {
        screen.waits = 0;
        screen.close_after = row.close_after;
        EXPECT_EQ(RyStackOpenModal(*stack, row.mode, nullptr), 1) << row.name;
        // An exact count: no further wait follows the one that closed the stack.
        EXPECT_EQ(screen.waits, row.close_after) << row.name;
        EXPECT_EQ(screen.mode, uint32_t(row.mode)) << row.name;
        EXPECT_EQ(stack->GetOpenCount(), 0u) << row.name;
        EXPECT_EQ(stack->GetMode(), 0u) << row.name;
    }
}

TEST_F(StackModalTest, AnAbortedWaitClosesTheStack)
{
    screen.abort = true;
    RyExecErrors->Clear();
    EXPECT_EQ(RyStackOpenModal(*stack, kRyStackModeModal, nullptr), 0);
    EXPECT_EQ(screen.waits, 1u);
    // The aborted wait returns before its own CloseWindow, so the stack can only have been closed
    // by the modal open.
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    EXPECT_EQ(Text(errors.get()).substr(0, 4), "624,");
}

TEST_F(StackModalTest, TheCallersLocksComeBack)
{
    // Set to true beforehand, so that a lock merely cleared at the end would be noticed.
    RyLockErrorDialogs = true;
    EXPECT_EQ(RyStackOpenModal(*stack, kRyStackModeModal, nullptr), 1);
    EXPECT_TRUE(RyLockErrorDialogs);
    RyLockErrorDialogs = false;
}

} // namespace

// "stop moving" from a button's handler: a motion (started by the runtime's move routine) cut
// short halfway leaves the object where the motion had brought it, takes it out of the screen's
// motions and says nothing of it, while a motion left alone ends at its goal with "moveStopped".
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "platform/interface/screen_context.h"
#include "script/syntax_node.h"

namespace
{

class StopMovingTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        m_button->SetRect({0, 0, 20, 20});
    }
    void TearDown() override
    {
        RyScreenContextGet().StopMove(m_button->GetHandle(), false);
        HomeStackTest::TearDown();
    }
    // Starts the button on a one-second motion 200 pixels right and brings it halfway by the
    // screen's motion step at half a second after the start.
    void MoveHalfway()
    {
        double start = RyScreenGetCurrentTime();
        RyExecContext context(m_button);
        RyExecInterface::ExecMoveObjectBetween(context, m_button, {10, 10}, {210, 10}, 1,
                                               RyStatement::kTimeUnitSeconds, false, true);
        ASSERT_TRUE(RyScreenContextGet().HasMoves());
        double next = 0;
        RyScreenContextGet().HandleMoves(start + 0.5, next);
    }
    void Run(const std::string &body)
    {
        m_status = RunTestHandlerIn(m_button, body,
                                    "on moveStopped\nglobal gStopped\n"
                                    "put \"stopped\" into gStopped\nend moveStopped");
    }
};

TEST_F(StopMovingTest, StoppingHalfwayKeepsThePlaceAndSaysNothing)
{
    MoveHalfway();
    int16_t halfway = m_button->GetRect().x;
    EXPECT_NEAR(halfway, 100, 5);
    Run("stop moving button \"Go\"");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyScreenContextGet().HasMoves());
    double next = 0;
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 2, next);
    EXPECT_EQ(m_button->GetRect().x, halfway);
    EXPECT_EQ(Global("gStopped"), "");
}

TEST_F(StopMovingTest, AMotionLeftAloneEndsAtItsGoalAndSaysSo)
{
    MoveHalfway();
    Run("put 1 into gOut");
    EXPECT_TRUE(RyScreenContextGet().HasMoves());
    double next = 0;
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 2, next);
    EXPECT_EQ(m_button->GetRect().x, 200);
    EXPECT_EQ(Global("gStopped"), "stopped");
}

// The same through the script's own move: halfway, the object is among the moving controls,
// and stopping takes it out where it is.
TEST_F(StopMovingTest, AScriptsMotionStopsWhereItHadBroughtTheObject)
{
    double start = RyScreenGetCurrentTime();
    Run("move button \"Go\" from 10,10 to 210,10 in 1 second without waiting");
    EXPECT_EQ(FirstExecError(), "");
    double next = 0;
    RyScreenContextGet().HandleMoves(start + 0.5, next);
    int16_t halfway = m_button->GetRect().x;
    EXPECT_NEAR(halfway, 100, 5);
    Run("put the movingControls into gOut");
    EXPECT_NE(Global("gOut"), "");
    Run("stop moving button \"Go\"\nput the movingControls into gOut");
    EXPECT_EQ(Global("gOut"), "");
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 2, next);
    EXPECT_EQ(m_button->GetRect().x, halfway);
    EXPECT_EQ(Global("gStopped"), "");
}

// "lock moves" holds every motion where it is; "unlock moves" takes them on from there, their
// start shifted by the time they were held.
TEST_F(StopMovingTest, LockedMovesWaitAndGoOnFromWhereTheyWere)
{
    Run("move button \"Go\" from 10,10 to 210,10 in 1 second without waiting\nlock moves\n"
        "put the lockMoves into gOut");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(Global("gOut"), "true");
    int16_t held = m_button->GetRect().x;
    double next = 0;
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 0.5, next);
    EXPECT_EQ(m_button->GetRect().x, held) << "a held motion stays";
    // Held for a fifth of a second: unshifted, the motion would be 40 pixels further on.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Run("unlock moves\nput the lockMoves into gOut");
    EXPECT_EQ(Global("gOut"), "false");
    // Half a second after unlocking is halfway: the held time does not count.
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 0.5, next);
    EXPECT_NEAR(m_button->GetRect().x, 100, 15);
    RyScreenContextGet().HandleMoves(RyScreenGetCurrentTime() + 2, next);
    EXPECT_EQ(Global("gStopped"), "stopped");
}

} // namespace

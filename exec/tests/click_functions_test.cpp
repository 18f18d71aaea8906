// The click functions from a button's handler: the click stack by its long name, the click
// field as "field N" (or "card field N" under HyperCard addressing) and as a chunk's object, the
// focused object as a long id, and each empty, or error 92 as a chunk's object, when there is
// none or it is gone.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/home_stack_test_support.h"
#include "objects/engine/event_queue.h"
#include "stack/card/click_records.h"

namespace
{

// A field-typed control: all the click functions ask of it is its kind and its place.
class FieldStandIn final : public RyControl
{
  public:
    uint32_t GetType() const override { return kRyTypeField; }
    const char *GetTypeName() const override { return "field"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyControl *Clone(bool, uint32_t, bool) override { return nullptr; }
};

class ClickFunctionsTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        for (FieldStandIn *&field : m_fields)
        {
            field = new FieldStandIn;
            field->SetId(m_home->NextObjectId());
            ASSERT_NE(m_card->AddControlOnTop(field), nullptr);
            m_home->AppendControl(field);
        }
    }
    void TearDown() override
    {
        RyClickRecordsReset();
        RyObjectHandle::AssignFromObject(RyInputState.click_stack, nullptr);
        HomeStackTest::TearDown();
    }
    std::string Run(const std::string &body)
    {
        m_status = RunTestHandlerIn(m_button, "put empty into gOut\n" + body);
        return Global("gOut");
    }

    FieldStandIn *m_fields[2] = {};
};

TEST_F(ClickFunctionsTest, NothingPressedYet)
{
    EXPECT_EQ(Run("put the clickstack & \"|\" & the clickfield & \"|\" & the selectedimage into "
                  "gOut"),
              "||");
    EXPECT_EQ(FirstExecError(), "");
    Run("put the id of the clickfield into gOut");
    EXPECT_EQ(FirstExecError(), "92");
}

TEST_F(ClickFunctionsTest, WhatTheLastPressesLeft)
{
    RyObjectHandle::AssignFromObject(RyInputState.click_stack, m_home);
    RyClickRecordPress(*m_button);
    RyClickRecordPress(*m_fields[1]);
    // A press on a button leaves the field that was pressed last.
    RyClickRecordPress(*m_button);
    EXPECT_EQ(Run("put the clickstack into gOut"), "stack \"Home\"");
    EXPECT_EQ(Run("put the clickfield into gOut"), "field 2");
    EXPECT_EQ(Run("put the id of the clickfield into gOut"), std::to_string(m_fields[1]->GetId()));
    m_home->SetHyperCardAddressing(true);
    EXPECT_EQ(Run("put the clickfield into gOut"), "card field 2");
    m_home->SetHyperCardAddressing(false);
    EXPECT_EQ(FirstExecError(), "");
}

TEST_F(ClickFunctionsTest, WhereTheLastPressWasAndTheTextThere)
{
    RyInputState.click_x = -12;
    RyInputState.click_y = 340;
    EXPECT_EQ(Run("put the clickloc & \"|\" & the clickh & \"|\" & the clickv into gOut"),
              "-12,340|-12|340");
    EXPECT_EQ(Run("put the clickh + the clickv into gOut"), "328");
    // No field lays its text out in lines yet: no character lies at any point.
    RyClickRecordPress(*m_fields[0]);
    EXPECT_EQ(Run("put the clickchar & \"|\" & the clicktext & \"|\" & the clickcharchunk & "
                  "\"|\" & the clickchunk & \"|\" & the clickline into gOut"),
              "||||");
    EXPECT_EQ(FirstExecError(), "");
    RyInputState.click_x = RyInputState.click_y = 0;
}

TEST_F(ClickFunctionsTest, TheFocusedObjectIsTheFocusedControlElseTheCard)
{
    std::string card_id = Run("put the long id of this card into gOut");
    EXPECT_EQ(Run("put the focusedobject into gOut"), card_id);
    m_card->SetFocusedControl(m_fields[0]);
    EXPECT_EQ(Run("put the focusedobject into gOut"), Run("put the long id of field 1 into gOut"));
    EXPECT_EQ(Run("put the id of the focusedobject into gOut"),
              std::to_string(m_fields[0]->GetId()));
    m_card->SetFocusedControl(nullptr);
}

} // namespace

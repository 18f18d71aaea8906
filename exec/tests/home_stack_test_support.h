// The fixture of tests that run a button's handler over a real stack: the engine's pools,
// names, lists and templates, and a default stack "Home" whose one card holds the button "Go".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "exec/tests/object_test_support.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"

class HomeStackTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        ASSERT_TRUE(RyEngineListsCreate());
        RyTemplatesCreate();
        m_home = new RyStack;
        m_home->SetName(RyOwned<RyName>(RyNAME("Home")));
        m_home->SetId(1001);
        m_home->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_home);
        m_card = new RyCard;
        m_card->SetId(m_home->NextObjectId());
        m_home->AddCard(m_card);
        m_button = new TestButton;
        m_button->SetId(m_home->NextObjectId());
        m_button->SetName(RyOwned<RyName>(RyNAME("Go")));
        ASSERT_NE(m_card->AddControlOnTop(m_button), nullptr);
        m_home->AppendControl(m_button);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyTemplatesFree();
        RyEngineListsFree();
        RyDeletionPoolDrainCurrent();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }
    // Runs the body in "on test" of the button and answers gOut.
    std::string RunInButton(const std::string &body)
    {
        m_status = RunTestHandlerIn(m_button, body);
        return Global("gOut");
    }

    RyStack *m_home = nullptr;
    RyCard *m_card = nullptr;
    TestButton *m_button = nullptr;
};

// What the tests of externals share: a stack on the dispatch root that is the default stack, a
// script run in it, and a counter a test library exports, read through a load of its own.
#pragma once

#include <string>

#include "exec/tests/object_test_support.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/externals/external.h"
#include "objects/utilities/utilities.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

// The classic test library's by default.
inline int LibraryCounter(const char *symbol, const char *path = RY_TEST_XTABLE)
{
    RySLibraryRef library = RyLibraryLoadCString(path);
    if (library == nullptr) return -1;
    auto counter = reinterpret_cast<int (*)()>(RyLibraryLookupSymbolCString(library, symbol));
    int value = counter != nullptr ? counter() : -1;
    RyLibraryUnload(library);
    return value;
}

class ExternalStackTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        // Library values need the system layer's types.
        ASSERT_TRUE(RySInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        m_stack = new RyStack;
        m_stack->SetId(1001);
        m_stack->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_stack);
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_stack);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyExternal::UnloadAll();
        RyPredefinedNamesFinalize();
        RySFinalize();
        CommandRunTest::TearDown();
    }

    // Runs the body in "on test" of the stack and answers gOut.
    std::string RunInStack(const std::string &body, const std::string &more = "")
    {
        m_status = RunTestHandlerIn(m_stack, body, more);
        return Global("gOut");
    }

    RyStack *m_stack = nullptr;
};

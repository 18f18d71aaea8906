// An open-able stack of three cards, A, B and C, whose scripts log the card messages they hear
// into the global gLog, over a message root that runs a test's action for the command "act".
#pragma once

#include <functional>
#include <string>

#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "script/tests/exec_script_support.h"
#include "stack/core/engine_lists.h"
#include "stack/core/visual_effects.h"
#include "stack/group/group.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/redraw.h"

// The root of the message path, which runs the test's action for "act".
class ActingDispatch final : public RyDispatch
{
  public:
    std::function<void()> action;
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *pass_from) override
    {
        if (Utf8(TextOf(RyNameGetString(message))) == "act")
        {
            // Once: the action may itself switch cards and come back through here.
            std::function<void()> run = std::move(action);
            action = nullptr;
            if (run) run();
            return kRyExecStatusNormal;
        }
        return RyDispatch::HandleMessage(kind, message, parameters, pass_from);
    }
};

// A script whose handlers add "message name[ parameter];" to gLog; `extra` runs after the line
// in the handler of the same name given with it.
inline std::string LoggingScript(const std::string &name,
                                 std::initializer_list<const char *> messages,
                                 const std::string &extra_in = "", const std::string &extra = "")
{
    std::string script = "global gLog\n";
    for (const char *message : messages)
    {
        // Messages of cards, controls and stacks come without a parameter; the others log
        // their first.
        std::string text = message;
        auto ends = [&text](const std::string &tail)
        {
            return text.size() >= tail.size() &&
                   text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        bool with_parameter = !ends("Card") && !ends("Control") && !ends("Stack");
        script += std::string("on ") + message + " p\nput \"" + message + " " + name + "\"" +
                  (with_parameter ? " && p" : "") + " & \";\" after gLog\n";
        if (extra_in == message) script += extra + "\n";
        script += std::string("end ") + message + "\n";
    }
    return script;
}

class CardStackTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        RyStackGlobalsReset();
        dispatch = new ActingDispatch;
        RyDispatcher = dispatch;
        stack = new RyStack;
        stack->SetName(MakeName("Main"));
        RyDispatcher->AppendStack(stack);
        a = NewCard("A");
        b = NewCard("B");
        c = NewCard("C");
        stack->SetCurrentCard(a);
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    }
    void TearDown() override
    {
        RyVisualEffectsDiscard();
        RyRedrawForceUnlockScreen();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyEngineListsFree();
        RyPredefinedNamesFinalize();
        RyStackGlobalsReset();
        ScriptRunTest::TearDown();
    }
    RyCard *NewCard(const char *name)
    {
        RyCard *added = new RyCard;
        added->SetId(stack->NextObjectId());
        added->SetName(MakeName(name));
        stack->AddCard(added);
        Script(added, LoggingScript(name, {"closeCard", "closeBackground", "preOpenBackground",
                                           "preOpenCard", "openBackground", "openCard"}));
        return added;
    }
    // A group on the card (or inside `parent`), logging its control messages when `logs`.
    RyGroup *Group(const char *name, RyCard *on, bool background, RyGroup *parent = nullptr,
                   bool logs = true)
    {
        RyGroup *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        group->SetName(MakeName(name));
        group->SetFlag(!background, kRyGroupFlagNotBackground);
        if (parent != nullptr)
            parent->AppendControl(group);
        else
            on->AttachControl(group, nullptr);
        if (logs)
            Script(group, LoggingScript(name, {"closeControl", "preOpenControl", "openControl"}));
        return group;
    }
    static void Script(RyObject *object, const std::string &script)
    {
        object->SetScript(TestString(script.c_str()));
        EXPECT_TRUE(object->ParseScript()) << script;
    }
    static std::string Log()
    {
        std::string log = Global("gLog");
        RyVariable *variable = RyVariableFindGlobalWithCString("gLog");
        if (variable != nullptr) variable->Clear();
        return log;
    }
    RyCard *Card(char name) const { return name == 'A' ? a : name == 'B' ? b : c; }
    static std::string Id(RyObject *object) { return std::to_string(object->GetId()); }

    ActingDispatch *dispatch = nullptr;
    RyStack *stack = nullptr;
    RyCard *a = nullptr;
    RyCard *b = nullptr;
    RyCard *c = nullptr;
};

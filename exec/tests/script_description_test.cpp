// The description of a stack's script through its property: handlers by name with their
// kinds, parameters and lines, the names declared in detail, private handlers, and a script
// that does not compile; the effective form walks the message path.
#include <gtest/gtest.h>

#include <string>

#include "exec/tests/object_test_support.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"

namespace
{

// Builds the smallest object tree a script property needs: the dispatcher as root, the stack
// "Tools" under it and one card in the stack. The tests then put a script into the stack, or into
// a button on its card, and look at the description that comes back.
class ScriptDescription : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        // The base fixture goes first, and the predefined names come before any object is made;
        // TearDown undoes the steps in the opposite order.
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = new RyDispatch;
        m_stack = new RyStack;
        m_stack->SetId(1001);
        RyOwned<RyName> name(RyNAME("Tools"));
        m_stack->SetName(name);
        m_stack->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(m_stack);
        auto *card = new RyCard;
        card->SetId(m_stack->NextObjectId());
        m_stack->AddCard(card);
        // The test scripts say "this stack", so the default stack has to be the one built here.
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_stack);
    }
    void TearDown() override
    {
        // The global handle is cleared while the stack still exists, so it does not outlast it.
        // The stack was appended to the dispatcher, and the fixture does not delete it separately.
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }
    // Runs the body in "on test" of the stack (after the rest of the script) and answers gOut.
    std::string Run(const std::string &body, const std::string &more)
    {
        std::string script = "global gOut\nconstant kLimit = 7\nlocal sCount\n" + more +
                             "on test\nput empty into gOut\n" + body + "\nend test\n";
        m_stack->SetScript(Text(script));
        EXPECT_TRUE(m_stack->ParseScript()) << script;
        RyOwned<RyName> test(RyNAME("test"));
        EXPECT_EQ(m_stack->Message(test, nullptr, true, true), kRyExecStatusNormal);
        return Global("gOut");
    }

    RyStack *m_stack = nullptr;
};

TEST_F(ScriptDescription, EachHandlerIsDescribedByName)
{
    const char *more = "function twice pValue, pTimes\nlocal tDone\nglobal gSeen\nreturn 2\n"
                       "end twice\nprivate command hidden\nend hidden\n"
                       "getprop size\nend size\n";
    const struct
    {
        const char *name;
        const char *expression;
        const char *answer;
    } rows[] = {
        {"it compiles", "tD[\"valid\"]", "true"},
        {"a function", "tD[\"handlers\"][\"twice\"][\"type\"]", "function"},
        {"its parameters", "tD[\"handlers\"][\"twice\"][\"parameters\"][2]", "pTimes"},
        {"its lines",
         "tD[\"handlers\"][\"twice\"][\"start_line\"] & \"-\" & "
         "tD[\"handlers\"][\"twice\"][\"end_line\"]",
         "4-8"},
        {"its locals in detail, after it", "tD[\"handlers\"][\"twice\"][\"locals\"][2]", "tDone"},
        {"a getprop handler", "tD[\"handlers\"][\"size\"][\"type\"]", "getprop"},
        {"a private handler in detail", "tD[\"handlers\"][\"hidden\"][\"is_private\"]", "true"},
        {"the script's constants", "tD[\"constants\"][\"kLimit\"]", "7"},
        {"the script's locals", "tD[\"locals\"][1]", "sCount"},
        {"the script's globals", "tD[\"globals\"][1]", "gOut"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Run(std::string("put the vurScriptDescription of this stack into tD\nput ") +
                          row.expression + " into gOut",
                      more),
                  row.answer);
    }
}

TEST_F(ScriptDescription, TheEffectiveFormWalksTheMessagePath)
{
    // Elements are numbered from 1, starting with the object asked. Each pairs the object's name
    // with a description nested one level down, which is why "valid" is read through "description"
    // here.
    EXPECT_EQ(Run("put the effective vurScriptDescription of this stack into tD\n"
                  "put the number of elements of tD & \"/\" & tD[1][\"object\"] & \"/\" & "
                  "tD[1][\"description\"][\"valid\"] into gOut",
                  ""),
              "2/stack \"Tools\"/true")
        << "the stack, then the root";
}

TEST_F(ScriptDescription, AScriptThatDoesNotCompileIsOnlyInvalid)
{
    // The button has the card as its owner but is not added to it, so the test deletes it itself.
    auto *button = new RyObject;
    button->SetOwner(m_stack->GetCurrentCard());
    button->SetScript(Text("on mouseUp\nif\nend mouseUp\n"));
    RyOwned<RyArray> description;
    ASSERT_TRUE(button->DescribeScript(false, description.out()));
    // A count of one proves that no partial handler list is left beside "valid", even though "on
    // mouseUp" was read before the bare "if" failed.
    EXPECT_EQ(RyArrayGetCount(description), 1u);
    RyValueRef valid = nullptr;
    RyOwned<RyName> key(RyNAME("valid"));
    ASSERT_TRUE(RyArrayFetchValue(description, false, key, valid));
    // This compares references, not contents: the element must be the shared false constant
    // itself, not a text reading "false".
    EXPECT_EQ(valid, RyValueOf(kRyFalse));
    delete button;
}

} // namespace

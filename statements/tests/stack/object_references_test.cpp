// Object references resolved over real stacks: the steps of the walk from stack to control and
// the errors each raises, the engine-wide objects that functions name, stacks seen from a
// substack, and the card lookups under the marked and background filters.
#include "objects/engine/mouse_state.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/lookups.h"
#include "script/tests/exec_script_support.h"
#include "stack/core/engine_lists.h"
#include "stack/tests/stack_test_support.h"
#include "stack/window/engine_view.h"
#include "statements/chunks/chunk.h"
#include "statements/fuzz/reference_stacks.h"

namespace
{

class ObjectReferenceTest : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        RyStackGlobalsReset();
        RyDispatcher = new RyDispatch;
        stacks.Build(*RyDispatcher);
    }
    void TearDown() override
    {
        RyObjectHandle::AssignFromObject(RyMenubar, nullptr);
        RyObjectHandle::AssignFromObject(RyDefaultMenubar, nullptr);
        RyObjectHandle::AssignFromObject(RyMouseStack, nullptr);
        RyObjectHandle::AssignFromObject(RyMouseControl, nullptr);
        stacks.Release();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyEngineListsFree();
        RyPredefinedNamesFinalize();
        RyStackGlobalsReset();
        ScriptRunTest::TearDown();
    }

    struct Found
    {
        RyObject *object;
        uint32_t part_id;
        // The first error's code, empty for none.
        std::string error;
    };
    // The reference resolved as a script resolves it.
    Found Resolve(const std::string &text)
    {
        RyTokenScanner scanner;
        RyOwned<RyString> string = TestString(text.c_str());
        EXPECT_TRUE(scanner.InitWithObject(nullptr, &m_list, string));
        RyChunk chunk(false);
        EXPECT_EQ(chunk.Parse(scanner, false), kRyParseStatusNormal) << text;
        RyExecErrors->Clear();
        RyExecContext context;
        RyObjectPart found;
        chunk.EvalObjectReference(context, found, true);
        std::string errors = ExecErrorText();
        return {found.object, found.part_id, errors.substr(0, errors.find(','))};
    }
    static std::string Id(RyObject *object) { return std::to_string(object->GetId()); }
    void DefaultStack(RyStack *stack) { RyObjectHandle::AssignFromObject(RyDefaultStack, stack); }

    struct Row
    {
        std::string text;
        RyObject *object;
        uint32_t part_id;
        const char *error;
    };
    void Check(const std::vector<Row> &rows)
    {
        for (const Row &row : rows)
        {
            SCOPED_TRACE(row.text);
            Found found = Resolve(row.text);
            EXPECT_EQ(found.object, row.object);
            EXPECT_EQ(found.part_id, row.part_id);
            EXPECT_EQ(found.error, row.error);
        }
    }

    RyReferenceStacks stacks;
    RyObjectHandlerList m_list;
};

TEST_F(ObjectReferenceTest, TheWalkFindsEachLevelOrRaisesItsError)
{
    RyReferenceStacks &s = stacks;
    s.main->SetCurrentCard(s.b);
    Check({
        // Without a card named, a control by id is looked for in the whole stack, inside
        // groups on other cards too.
        {"button id " + Id(s.boxed), s.boxed, 0, ""},
        // Through the shared background, the current card places it.
        {"button id " + Id(s.deep), s.deep, s.b->GetId(), ""},
        {"button id " + Id(s.boxed) + " of card \"B\"", nullptr, 0, "89"},
        {"button \"OnB\"", s.on_b, s.b->GetId(), ""},
        {"button \"Boxed\" of group \"Box\" of card \"A\"", s.boxed, s.a->GetId(), ""},
        {"button 1 of group \"Nothere\"", nullptr, 0, "87"},
        // A background that no background is leaves the card search unrestricted.
        {"card 2 of background \"nothere\"", s.b, 0, ""},
        {"background \"nothere\"", nullptr, 0, "87"},
        {"card 3 of background \"Bg\"", s.c, 0, ""},
        {"card \"window\"", s.b, 0, ""},
        {"card \"Window\" of stack \"Other\"", s.o, 0, ""},
        {"card 4", nullptr, 0, "88"},
        {"audioclip \"ding\"", s.ding, 0, ""},
        // The clip now playing answers to its name though no stack lists it.
        {"audioclip \"beep\"", s.beep, 0, ""},
        {"audioclip \"nope\"", nullptr, 0, "89"},
        // By id an audio clip of another stack of the file is found through the object search.
        {"audioclip id " + Id(s.ding) + " of stack \"Sub1\"", s.ding, 0, ""},
        {"audioclip id " + Id(s.ding) + " of stack \"Other\"", s.ding, 0, ""},
        {"audioclip id " + Id(s.boxed) + " of stack \"Sub1\"", nullptr, 0, "89"},
        {"videoclip id " + Id(s.ding), nullptr, 0, "89"},
        {"field 1 of stack \"Nothere\"", nullptr, 0, "91"},
    });
}

TEST_F(ObjectReferenceTest, TheRecentCardIsTheOneBeforeTheCurrentCard)
{
    RyReferenceStacks &s = stacks;
    EXPECT_EQ(Resolve("recent card").error, "88");
    ASSERT_TRUE(RyRecentCards->Add(s.c));
    // Until the current card is entered, the newest card is the one before it.
    EXPECT_EQ(Resolve("recent card").object, s.c);
    ASSERT_TRUE(RyRecentCards->Add(s.a));
    EXPECT_EQ(Resolve("recent card").object, s.c);
    ASSERT_TRUE(RyRecentCards->Add(s.b));
    s.main->SetCurrentCard(s.b);
    EXPECT_EQ(Resolve("recent card").object, s.a);
}

TEST_F(ObjectReferenceTest, AMenuIsInTheMenuBarShownElseTheDefaultOne)
{
    RyReferenceStacks &s = stacks;
    EXPECT_EQ(Resolve("menu 1").error, "87");
    RyObjectHandle::AssignFromObject(RyDefaultMenubar, s.box);
    EXPECT_EQ(Resolve("menu 1").object, s.boxed);
    RyObjectHandle::AssignFromObject(RyMenubar, s.inner);
    EXPECT_EQ(Resolve("menu 1").object, s.deep);
    EXPECT_EQ(Resolve("menu \"Boxed\"").error, "89");
}

TEST_F(ObjectReferenceTest, FunctionsNameTheEngineWideObjects)
{
    RyReferenceStacks &s = stacks;
    EXPECT_EQ(Resolve("the mousecontrol").error, "92");
    // The control under the mouse counts only on the mouse stack's current card.
    RyObjectHandle::AssignFromObject(RyMouseControl, s.deep);
    EXPECT_EQ(Resolve("the mousecontrol").error, "92");
    RyObjectHandle::AssignFromObject(RyMouseStack, s.main);
    EXPECT_EQ(Resolve("the mousecontrol").object, s.deep);
    RyObjectHandle::AssignFromObject(RyMouseControl, s.boxed);
    s.main->SetCurrentCard(s.c);
    EXPECT_EQ(Resolve("the mousecontrol").error, "92");
    // Without a focused control the card is the focused object.
    EXPECT_EQ(Resolve("the focusedobject").object, s.c);
    DefaultStack(nullptr);
    EXPECT_EQ(Resolve("the focusedobject").error, "92");
}

TEST_F(ObjectReferenceTest, StacksAreSeenFromTheStackSoFar)
{
    RyReferenceStacks &s = stacks;
    DefaultStack(s.sub1);
    Check({
        // A substack sees itself, its siblings, then the main stacks.
        {"stack \"Sub1\"", s.sub1, 0, ""},
        {"stack \"Twin\"", s.twin, 0, ""},
        {"stack \"Main\"", s.main, 0, ""},
        {"stack \"Other\"", s.other, 0, ""},
        {"button \"Inside\"", s.inside, s.s1->GetId(), ""},
        // By id through the alternate ids; 16 bits at most.
        {"stack id 12", s.twin, 0, ""},
        {"stack id 13", s.other, 0, ""},
        {"stack id 0", nullptr, 0, "91"},
        {"stack id 65548", nullptr, 0, "91"},
        // A substack level looks beside its stack only.
        {"stack \"Twin\" of stack \"Main\"", s.twin, 0, ""},
        {"stack 2 of stack \"Main\"", s.twin, 0, ""},
        {"stack \"Other\" of stack \"Main\"", nullptr, 0, "91"},
        {"stack id 11 of stack \"Main\"", s.sub1, 0, ""},
        {"stack id 13 of stack \"Main\"", nullptr, 0, "91"},
    });
}

TEST_F(ObjectReferenceTest, CardLookupsByPlaceNumberAndId)
{
    RyReferenceStacks &s = stacks;
    auto find = [&](uint32_t kind, const char *value, bool marked)
    {
        RyOwned<RyString> text = TestString(value);
        return RyLookupCard(s.main, kind, text, marked, nullptr);
    };
    struct Row
    {
        uint32_t kind;
        const char *value;
        RyCard *card;
    };
    const Row rows[] = {
        {kRyOrdinalByExpression, "0", nullptr},
        {kRyOrdinalByExpression, "-1", nullptr},
        {kRyOrdinalByExpression, "4", nullptr},
        // A number is rounded.
        {kRyOrdinalByExpression, "2.6", s.c},
        {kRyOrdinalByExpression, "1.2", s.a},
        {kRyOrdinalByExpression, "window", s.a},
        {kRyOrdinalByExpression, "B", s.b},
        {kRyOrdinalMiddle, "", s.b},
        {kRyOrdinalLast, "", s.c},
        {kRyOrdinalFirst + 3, "", nullptr},
        {kRyOrdinalById, "123456789", nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(find(row.kind, row.value, false), row.card);
    }
    // By id the current card answers whatever the filter; any other only when it passes.
    s.b->SetMarked(true);
    EXPECT_EQ(find(kRyOrdinalById, Id(s.a).c_str(), true), s.a);
    EXPECT_EQ(find(kRyOrdinalById, Id(s.c).c_str(), true), nullptr);
    EXPECT_EQ(find(kRyOrdinalById, Id(s.b).c_str(), true), s.b);
    // The alternate id counts too.
    s.c->SetAltId(77);
    EXPECT_EQ(find(kRyOrdinalById, "77", false), s.c);
    // Next and previous come back to the current card only when it passes.
    EXPECT_EQ(find(kRyOrdinalNext, "", true), s.b);
    s.b->SetMarked(false);
    EXPECT_EQ(find(kRyOrdinalNext, "", true), nullptr);
    EXPECT_EQ(find(kRyOrdinalLast, "", true), nullptr);
    EXPECT_EQ(find(kRyOrdinalAny, "", true), nullptr);
    s.a->SetMarked(true);
    EXPECT_EQ(find(kRyOrdinalPrevious, "", true), s.a);
    // The middle of four cards is the third; a new card comes after the current one.
    s.main->SetCurrentCard(s.c);
    RyCard *d = RyReferenceStacks::NewCard(s.main, "D");
    EXPECT_EQ(find(kRyOrdinalMiddle, "", false), s.c);
    EXPECT_EQ(find(kRyOrdinalLast, "", false), d);
}

TEST_F(ObjectReferenceTest, AStackWithoutCardsMakesExactlyOne)
{
    RyStack *empty = RyReferenceStacks::NewStack("Empty", 20);
    RyDispatcher->AppendStack(empty);
    RyOwned<RyString> none = TestString("");
    RyObject *made = RyLookupCard(empty, kRyOrdinalThis, none, false, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(empty->GetCurrentCard(), made);
    EXPECT_EQ(made->Next(), made);
    EXPECT_EQ(RyLookupCard(empty, kRyOrdinalFirst, none, false, nullptr), made);
    EXPECT_EQ(made->GetOwner(), empty);
}

TEST_F(ObjectReferenceTest, EveryLongIdReadBackNamesItsObject)
{
    for (RyObject *object : stacks.All())
    {
        // The clip playing from no stack has no long id that names it.
        if (object == stacks.beep) continue;
        RyOwned<RyString> long_id;
        ASSERT_TRUE(object->FormatNameProperty(kRyPropertyLongId, 0, long_id.out()));
        SCOPED_TRACE(Utf8(long_id));
        Found found = Resolve(Utf8(long_id));
        EXPECT_EQ(found.object, object);
        EXPECT_EQ(found.error, "");
    }
}

TEST_F(ObjectReferenceTest, ScriptsSeeOneSelection)
{
    RyReferenceStacks &s = stacks;
    auto run = [this](const std::string &body)
    {
        if (RunTestHandler(body) == kRyExecStatusNormal) return Global("gOut");
        std::string errors = ExecErrorText();
        return "error " + errors.substr(0, errors.find(','));
    };
    // Only open objects are selected.
    s.main->OpenWindow(kRyStackModeEditable);
    EXPECT_EQ(run("select button \"OnA\"\nput the selected of button \"OnA\" into gOut"), "true");
    EXPECT_EQ(Resolve("the selectedobject").object, s.on_a);
    EXPECT_EQ(run("set the selected of group \"Box\" to true\n"
                  "put the selected of group \"Box\" into gOut"),
              "true");
    ASSERT_EQ(RySelection->Count(), 2u);
    EXPECT_EQ(RySelection->At(1), s.box);
    EXPECT_EQ(run("set the selected of button \"OnA\" to false\n"
                  "put the selected of button \"OnA\" into gOut"),
              "false");
    EXPECT_EQ(Resolve("the selectedobject").object, s.box);
    EXPECT_EQ(run("select empty\nput the selected of group \"Box\" into gOut"), "false");
    EXPECT_EQ(RySelection->Count(), 0u);
}

TEST_F(ObjectReferenceTest, ObjectsByIdAndNameAcrossStacksAndFiles)
{
    RyReferenceStacks &s = stacks;
    auto name = [](const char *text) { return RyOwned<RyName>(RyReferenceStacks::Name(text)); };
    struct Row
    {
        const char *label;
        RyStack *from;
        uint32_t type;
        std::string key;
        bool by_id;
        RyObject *found;
    };
    const Row rows[] = {
        {"a substack of the file", s.main, kRyTypeButton, Id(s.inside), true, s.inside},
        {"another main stack's file", s.other, kRyTypeButton, Id(s.on_a), true, s.on_a},
        {"a clip of the file", s.sub1, kRyTypeAudioClip, Id(s.ding), true, s.ding},
        {"id 0", s.main, kRyTypeButton, "0", true, nullptr},
        {"the widest id", s.main, kRyTypeButton, "4294967295", true, nullptr},
        {"by name elsewhere", s.other, kRyTypeButton, "OnA", false, s.on_a},
        {"a number is an id first", s.other, kRyTypeButton, Id(s.on_a), false, s.on_a},
        {"a clip by name", s.twin, kRyTypeAudioClip, "ding", false, s.ding},
        {"an empty name", s.main, kRyTypeButton, "", false, nullptr},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        RyObject *found = row.by_id
                              ? row.from->FindObjectById(row.type, uint32_t(std::stoul(row.key)))
                              : row.from->FindObjectByName(row.type, name(row.key.c_str()));
        EXPECT_EQ(found, row.found);
    }
    // From a substack the siblings answer by id; a number counts only the own substacks.
    EXPECT_EQ(s.sub1->FindSubstackById(12), s.twin);
    EXPECT_EQ(s.sub1->FindSubstackByName(name("1")), nullptr);
    EXPECT_EQ(s.main->FindSubstackByName(name("2")), s.twin);
    EXPECT_EQ(s.sub1->FindSubstackByName(name("Twin")), s.twin);
}

TEST_F(ObjectReferenceTest, HugeAndEmptyNamesFindNothing)
{
    std::string huge(100000, 'x');
    struct Row
    {
        std::string text;
        const char *error;
    };
    const Row rows[] = {
        {"card \"" + huge + "\"", "88"},
        {"button \"" + huge + "\"", "89"},
        {"stack \"" + huge + "\"", "91"},
        {"card \"\"", "88"},
        {"button \"\"", "89"},
        {"stack \"\"", "91"},
        {"card 99999999999", "88"},
        {"button id 99999999999", "89"},
        {"card id 4294967295", "88"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text.substr(0, 40));
        Found found = Resolve(row.text);
        EXPECT_EQ(found.object, nullptr);
        EXPECT_EQ(found.error, row.error);
    }
}

} // namespace

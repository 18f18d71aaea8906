// The identity rows as scripts use them: ids checked against the stack and announced, layers,
// the script status, and behaviour references with their loop check.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/array.h"
#include "objects/object/message_path_list.h"
#include "script/behavior_table.h"
#include "stack/tests/property_test_support.h"

namespace
{

// Records which per-card records a card's new id renames.
class CardDataControl : public TestControl
{
  public:
    // Each entry is the old id and then the new one, in call order, so the size also shows when a
    // record is told more than once.
    std::vector<std::pair<uint32_t, uint32_t>> renamed;
    void ChangeCardDataId(uint32_t old_id, uint32_t new_id) override
    {
        renamed.emplace_back(old_id, new_id);
    }
};

class IdentityTest : public PropertyFixture
{
  protected:
    // For a control of a class of its own, such as CardDataControl. The id comes from the stack's
    // own counter before the control joins the card, so the card never holds it without one.
    void Attach(TestControl *control)
    {
        control->SetId(stack->NextObjectId());
        card->AttachControl(control, nullptr);
    }
};

TEST_F(IdentityTest, SettingTheIdChecksTheStackAndAnnouncesTheChange)
{
    TestControl *button = Add();
    TestControl *other = Add();
    uint32_t id = button->GetId();
    // Emptied once for the whole test: the single message counted at the end therefore also proves
    // that the refused write sent nothing.
    MessageLog().clear();
    EXPECT_TRUE(Write(*button, 221, std::to_string(id).c_str()));
    EXPECT_TRUE(Write(*button, 221, "0"));
    EXPECT_TRUE(MessageLog().empty()) << "the same id or 0 sends nothing";

    // An id that another control of the stack holds is refused. The error carries that id as its
    // last field, and the button keeps the id it had.
    EXPECT_FALSE(Write(*button, 221, std::to_string(other->GetId()).c_str()));
    EXPECT_EQ(Errors(), "257,0,0," + std::to_string(other->GetId()));
    EXPECT_EQ(button->GetId(), id);

    // 5000 is higher than the ids given out so far, so the stack's own counter has to rise with it
    // or a later control could be given the same id.
    EXPECT_TRUE(Write(*button, 221, "5000"));
    EXPECT_EQ(button->GetId(), 5000u);
    EXPECT_EQ(stack->GetId(), 5000u) << "the stack gives out ids above it from now on";
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0], "idChanged " + std::to_string(id) + " 5000");
}

TEST_F(IdentityTest, ACardsNewIdReachesEveryPerCardRecord)
{
    auto *control = new CardDataControl;
    Attach(control);
    // Read before the write, since afterwards the card only knows the new id.
    uint32_t old_id = card->GetId();
    ASSERT_TRUE(Write(*card, 221, "7000"));
    ASSERT_EQ(control->renamed.size(), 1u);
    EXPECT_EQ(control->renamed[0], std::make_pair(old_id, 7000u));
}

TEST_F(IdentityTest, LayerWords)
{
    struct Row
    {
        const char *label;
        const char *text;
        const char *errors;
    };
    // Only text that is neither one of the two words nor a number is an error, and the error
    // repeats that text as its last field.
    const Row rows[] = {
        {"top is the highest layer", "top", ""},
        {"bottom is layer 1", "bottom", ""},
        {"a number", "2", ""},
        {"other text", "middle", "349,0,0,middle"},
    };
    stack->OpenWindow(kRyStackModeTopLevel);
    for (const Row &row : rows)
    {
        // The button of each row stays on the card, so the four rows leave four controls behind.
        // The one added after the loop is the fifth, which is why "top" reads back as 5 there.
        TestControl *button = Add();
        (void)Write(*button, 459, row.text);
        EXPECT_EQ(Errors(), row.errors) << row.label;
    }
    TestControl *first = Add();
    ASSERT_TRUE(Write(*first, 459, "bottom"));
    EXPECT_EQ(Read(*first, 459), "1");
    ASSERT_TRUE(Write(*first, 459, "top"));
    EXPECT_EQ(Read(*first, 459), "5") << "the card clamps the top to its last layer";
    {
    }
}

TEST_F(IdentityTest, ScriptStatusAfterAScriptWithParseErrors)
{
    TestControl *button = Add();
    EXPECT_EQ(Read(*button, 742), "compiled");
    // The put has no target, so the script does not parse. The write still succeeds and the text
    // is kept; only the status tells of the error.
    EXPECT_TRUE(Write(*button, 319, "on mouseUp\n  put 1 into\nend mouseUp"));
    EXPECT_EQ(Read(*button, 742), "error");
    // The script was written without a line end after its last line and reads back with one.
    EXPECT_EQ(Read(*button, 319), "on mouseUp\n  put 1 into\nend mouseUp\n");
}

TEST_F(IdentityTest, BehaviourReadsAsAReference)
{
    TestControl *button = Add();
    TestControl *behavior = Add();
    EXPECT_EQ(Read(*button, 620), "");
    button->SetBehaviorObject(context, behavior);
    // A control is named by its id and its stack, while a stack used as the behaviour is named by
    // its name alone.
    EXPECT_EQ(Read(*button, 620),
              "button id " + std::to_string(behavior->GetId()) + " of stack \"Home\"");
    button->SetBehaviorObject(context, stack);
    EXPECT_EQ(Read(*button, 620), "stack \"Home\"");
    EXPECT_TRUE(Write(*button, 620, ""));
    EXPECT_EQ(Read(*button, 620), "");
}

TEST_F(IdentityTest, BehaviourUsesListTheObjectsUsingTheBehaviour)
{
    TestControl *behavior = Add();
    TestControl *first = Add();
    TestControl *second = Add();
    // Gives the long ids of the objects that use the behaviour, sorted as text. A property that
    // cannot be read gives an empty list, the same as a behaviour without uses.
    auto uses = [&]()
    {
        std::vector<std::string> ids;
        RyArrayRef array = nullptr;
        if (!behavior->GetArrayProp(context, 0, 745, false, array)) return ids;
        for (uint32_t i = 1; i <= RyArrayGetCount(array); i++)
        {
            // The id is only borrowed from the array and not released here. Its text is copied
            // into the list before the array is released.
            RyValueRef id = nullptr;
            if (RyArrayFetchValueAtIndex(array, int32_t(i), id))
                ids.push_back(Utf8(RyValueAs<RyString>(id)));
        }
        RyValueRelease(array);
        // The table keeps its own order of the uses: compared as a set.
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_TRUE(uses().empty()) << "no reference resolves to it";
    first->SetBehaviorObject(context, behavior);
    second->SetBehaviorObject(context, behavior);
    auto LongId = [&](TestControl *control)
    {
        RyOwned<RyString> id;
        EXPECT_TRUE(control->FormatNameProperty(kRyPropertyLongId, 0, id.out()));
        return Utf8(id);
    };
    // The expected ids have to stand in text order, because uses() sorts what it returns.
    EXPECT_EQ(uses(), (std::vector<std::string>{LongId(first), LongId(second)}));
    first->SetBehaviorObject(context, nullptr);
    EXPECT_EQ(uses(), (std::vector<std::string>{LongId(second)}));
    second->SetBehaviorObject(context, nullptr);
}

TEST_F(IdentityTest, BehaviourLoopsAreRefused)
{
    TestControl *a = Add();
    TestControl *b = Add();
    a->SetBehaviorObject(context, b);
    ASSERT_TRUE(context.Succeeded());
    // With a already using b, this would close the loop a, b, a. As b had no behaviour before, the
    // one it keeps is none.
    b->SetBehaviorObject(context, a);
    EXPECT_TRUE(context.HasError());
    EXPECT_EQ(Errors(), "678,0,0");
    EXPECT_EQ(b->GetBehavior(), nullptr) << "the old behaviour stays";

    // A loop that misses the starting object, as a stack file can hold one.
    TestControl *c = Add();
    TestControl *d = Add();
    // SetBehaviorObject refuses a loop, so c and d are joined by hand: each gets a reference by id
    // and stack name, whose key is then bound to the other control.
    ASSERT_TRUE(c->SetBehaviorReference(d->GetId(), stack->GetName()));
    c->GetBehavior()->GetKey()->Bind(d);
    ASSERT_TRUE(d->SetBehaviorReference(c->GetId(), stack->GetName()));
    d->GetBehavior()->GetKey()->Bind(c);
    // The context still holds the error of the refusal above, and the next call must start without
    // it.
    context.SetStatus(kRyExecStatusNormal);
    TestControl *e = Add();
    // From e the chain runs c, d, c, d and never comes back to e. A check that only looked for its
    // starting object would not end here.
    e->SetBehaviorObject(context, c);
    EXPECT_EQ(Errors(), "678,0,0");
    EXPECT_EQ(e->GetBehavior(), nullptr);
    // The loop is taken apart again before the fixture is torn down.
    c->SetBehaviorObject(context, nullptr);
    d->SetBehaviorObject(context, nullptr);
}

TEST_F(IdentityTest, TheOwnerInItsNameForms)
{
    TestControl *button = Add();
    card->SetName(MakeName("Start"));
    EXPECT_EQ(Read(*button, 358), "Start");
    EXPECT_EQ(Read(*button, 357), "card \"Start\"");
}

} // namespace

namespace
{

TEST_F(IdentityTest, AvailableHandlersShowPrivateOnesOnlyForTheTarget)
{
    TestControl *button = Add();
    // Within one kind the table order follows the names' search keys, which is no order a test
    // can rely on: each handler here is of its own kind.
    ASSERT_TRUE(
        Write(*button, 319, "on mouseUp\nend mouseUp\nprivate function helper\nend helper"));
    ASSERT_TRUE(Write(
        *card, 319, "function twice x\n  return x * 2\nend twice\nprivate on hidden\nend hidden"));
    std::string button_id = Read(*button, 224);
    std::string card_id = Read(*card, 224);
    EXPECT_EQ(Read(*button, 615), "M mouseUp 1 2 " + button_id + "\nPF helper 3 4");
    // With the third argument true the card's handlers follow the button's own. Its public
    // function twice is listed, and its private handler hidden is left out.
    EXPECT_EQ(Read(*button, 615, true),
              "M mouseUp 1 2 " + button_id + "\nPF helper 3 4\nF twice 1 3 " + card_id);
}

TEST_F(IdentityTest, TheMessagePathListEndsAtABehaviourLoop)
{
    TestControl *c = Add();
    TestControl *d = Add();
    ASSERT_TRUE(c->SetBehaviorReference(d->GetId(), stack->GetName()));
    c->GetBehavior()->GetKey()->Bind(d);
    c->GetBehavior()->GetKey()->SetResolved();
    ASSERT_TRUE(d->SetBehaviorReference(c->GetId(), stack->GetName()));
    d->GetBehavior()->GetKey()->Bind(c);
    d->GetBehavior()->GetKey()->SetResolved();
    TestControl *e = Add();
    ASSERT_TRUE(e->SetBehaviorReference(c->GetId(), stack->GetName()));
    e->GetBehavior()->GetKey()->Bind(c);
    e->GetBehavior()->GetKey()->SetResolved();
    RyMessagePathList path;
    // The walk adds e, c and d. The behaviour of d is c, which is already in the list, so it stops
    // at three objects.
    path.AddWithBehaviors(e);
    ASSERT_EQ(path.GetObjects().size(), 3u);
    EXPECT_EQ(path.GetObjects()[1], c);
    EXPECT_EQ(path.GetObjects()[2], d);
    for (TestControl *control : {c, d, e})
        control->SetBehaviorObject(context, nullptr);
}

} // namespace

namespace
{

TEST_F(IdentityTest, AvailableVariablesOfAHandlerAndOfTheScript)
{
    TestControl *button = Add();
    ASSERT_TRUE(Write(*button, 319,
                      "local sCount\nglobal gTotal\non mouseUp pWhich\n  local tSum\nend mouseUp"));
    // Without a handler key only the script's own variables are listed, the locals on one line and
    // the globals on the next.
    EXPECT_EQ(Read(*button, 653), "sCount\ngTotal");
    // The key is the handler's kind, a comma and its name. The four lines are the parameters, the
    // handler's locals, the script's locals and the globals; "it" is listed though the handler
    // does not declare it.
    EXPECT_EQ(Read(*button, 653, false, "M,mouseUp"), "pWhich\nit,tSum\nsCount\ngTotal");
    EXPECT_EQ(Read(*button, 653, false, "F,mouseUp"), "") << "no function of that name";
    EXPECT_EQ(Read(*button, 653, false, "mouseUp"), "") << "a key without a comma";
}

} // namespace

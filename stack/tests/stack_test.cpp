// The stack object: its defaults and id counter, unnamed copies, what a copy keeps, pasted
// names, relative paths, the deletion rules and the message path past the first main stack.
#include <set>
#include <string>

#include "objects/engine/state.h"
#include "objects/system/facade.h"
#include "stack/core/engine_lists.h"
#include "stack_test_support.h"

namespace
{

std::string NameOf(RyObject &object)
{
    return Utf8(TextOf(RyNameGetString(object.GetName())));
}

TEST(Stack, ANewStack)
{
    // This test has no fixture to reset the engine's globals, so it does so itself before it
    // checks the starting values.
    RyStackGlobalsReset();
    RyStack stack;
    EXPECT_EQ(stack.GetRect().x, 0);
    EXPECT_EQ(stack.GetRect().y, 0);
    EXPECT_EQ(stack.GetRect().width, 256);
    EXPECT_EQ(stack.GetRect().height, 256);
    EXPECT_EQ(stack.GetId(), 1001u);
    EXPECT_EQ(stack.NextObjectId(), 1002u);
    EXPECT_EQ(stack.GetMode(), 0u);
}

// The stack's own id doubles as the counter: each new id is one above it and becomes the stack's
// id in turn. From 0xFFFFFFFE the next is 0xFFFFFFFF; after that the counter stays put and 0
// reports that no id is left, instead of wrapping round to ids already in use.
TEST(Stack, TheIdCounterStopsAtTheTop)
{
    RyStack stack;
    stack.SetId(0xFFFFFFFE);
    EXPECT_EQ(stack.NextObjectId(), 0xFFFFFFFFu);
    EXPECT_EQ(stack.NextObjectId(), 0u);
    EXPECT_EQ(stack.NextObjectId(), 0u);
    EXPECT_EQ(stack.GetId(), 0xFFFFFFFFu);
}

// At file scope because the clock is a plain function pointer: the lambda put in its place can
// capture nothing and must read the time from here.
double s_seconds = 0;

// The time is cut to whole seconds, not rounded, so 5000.7 still counts as 5000. The first copy in
// a second takes the bare number, later ones add .2, .3 and so on, and a new second starts again
// without a suffix.
TEST(Stack, UnnamedCopiesAreNamedAfterTheSecond)
{
    double (*saved)() = RyStackClock;
    RyStackClock = [] { return s_seconds; };
    RyStack source;
    const struct
    {
        double seconds;
        const char *name;
    } rows[] = {
        {5000.2, "Stack 5000"}, {5000.7, "Stack 5000.2"}, {5000.9, "Stack 5000.3"},
        {5001.0, "Stack 5001"}, {5001.5, "Stack 5001.2"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        s_seconds = row.seconds;
        // The copy is destroyed at the end of each pass, yet the next one still gets a higher
        // suffix. The count therefore does not depend on earlier copies being alive, and the rows
        // must run in this order.
        RyStack copy(source);
        EXPECT_EQ(NameOf(copy), row.name);
    }
    source.SetName(MakeName("Named"));
    RyStack named(source);
    EXPECT_EQ(NameOf(named), "Named");
    RyStackClock = saved;
}

class StackTest : public StackFixture
{
};

TEST_F(StackTest, ACopyKeepsIdsAndNoSubstacks)
{
    TestControl *first = Add();
    TestControl *second = Add(kRyTypeField);
    // The hilite is kept per card under the card's id. It can be found in the copy by the same id
    // only because the copied card keeps its id too.
    first->SetHilite(card->GetId(), true);
    RyStack *sub = new RyStack;
    stack->AppendSubstack(sub);
    stack->SetMenu(true);
    // One colour is set without a name and one with, to show that a missing name stays null in the
    // copy and a given one is carried over with its colour.
    stack->SetLinkColor(kRyLinkHiliteColor, {1, 2, 3}, nullptr);
    stack->SetLinkColor(kRyLinkVisitedColor, {4, 5, 6}, MakeString("purple"));
    RyStack copy(*stack);
    EXPECT_EQ(NameOf(copy), "Home");
    EXPECT_EQ(copy.GetId(), stack->GetId());
    ASSERT_NE(copy.GetCards(), nullptr);
    EXPECT_EQ(copy.GetCards()->GetId(), card->GetId());
    // The current card must be the copy's own first card and not a pointer to the source's card.
    EXPECT_EQ(copy.GetCurrentCard(), copy.GetCards());
    RyControl *copied = copy.FindControlById(kRyTypeAnyControl, first->GetId(), false);
    ASSERT_NE(copied, nullptr);
    // The id is the same but the object is not: the copy holds controls of its own.
    EXPECT_NE(copied, first);
    EXPECT_TRUE(static_cast<TestControl *>(copied)->GetHilite(card->GetId()));
    EXPECT_NE(copy.FindControlById(kRyTypeField, second->GetId(), false), nullptr);
    // The field was added second, so finding it as control number 2 shows that the order on the
    // card survives the copy.
    EXPECT_EQ(copy.GetCards()->FindControlByNumber(2, kRyTypeAnyControl, 0),
              copy.FindControlById(kRyTypeField, second->GetId(), false));
    // Neither the substack nor the menu setting, both given to the source above, passes to the
    // copy.
    EXPECT_EQ(copy.GetFirstSubstack(), nullptr);
    EXPECT_FALSE(copy.IsMenu());
    ASSERT_NE(copy.GetLinkAttributes(), nullptr);
    EXPECT_EQ(copy.GetLinkAttributes()->entries[kRyLinkHiliteColor].name.get(), nullptr);
    EXPECT_EQ(Text(copy.GetLinkAttributes()->entries[kRyLinkVisitedColor].name), "purple");
    EXPECT_EQ(copy.GetLinkAttributes()->entries[kRyLinkVisitedColor].color.blue, 6);
}

// The lookup replaced below is a plain function pointer, so its lambda cannot capture and reads
// the taken names and the object to return from these two.
std::set<std::string> s_taken;
RyObject *s_found = nullptr;

// A free name is kept. For a taken one "Copy of" is tried first, then numbers from 2 up until the
// lookup finds nothing: with "Main" and "Copy of Main" taken, the result is "Copy (2) of Main". A
// stack without a name uses "Unnamed" as the base.
TEST_F(StackTest, APastedStackTakesAFreeName)
{
    // It does not matter which object the lookup returns; one that is not null marks the name as
    // taken.
    s_found = &root;
    RyObject *(*saved)(RyNameRef) = RyStackFindByName;
    RyStackFindByName = [](RyNameRef name) -> RyObject *
    { return s_taken.count(Utf8(TextOf(RyNameGetString(name)))) != 0 ? s_found : nullptr; };
    const struct
    {
        const char *name;
        std::set<std::string> taken;
        const char *result;
    } rows[] = {
        {"Main", {}, "Main"},
        {"Main", {"Main"}, "Copy of Main"},
        {"Main", {"Main", "Copy of Main"}, "Copy (2) of Main"},
        {"Main", {"Main", "Copy of Main", "Copy (2) of Main"}, "Copy (3) of Main"},
        {"", {""}, "Copy of Unnamed"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.result);
        s_taken = row.taken;
        RyStack pasted;
        pasted.SetOwner(&root);
        pasted.SetName(MakeName(row.name));
        pasted.AttachPasted();
        EXPECT_EQ(NameOf(pasted), row.result);
        // Attaching a pasted stack also opens it once.
        EXPECT_EQ(pasted.GetOpenCount(), 1u);
    }
    RyStackFindByName = saved;
}

// A leading "./" or ".\" is cut off and the rest is put behind the folder of the main stack's
// file. "../x" starts with neither, so it is joined as it stands, giving "C:/a/../x" with the ".."
// left in. Without a folder, a file or a path there is no result.
TEST_F(StackTest, RelativePaths)
{
    RyStack *sub = new RyStack;
    stack->AppendSubstack(sub);
    const struct
    {
        const char *name;
        const char *file;
        bool from_substack;
        const char *path;
        const char *result;
    } rows[] = {
        {"dot slash", "C:/a/b.stk", false, "./img.png", "C:/a/img.png"},
        {"dot backslash", "C:/a/b.stk", false, ".\\img.png", "C:/a/img.png"},
        {"plain", "C:/a/b.stk", false, "img/x.png", "C:/a/img/x.png"},
        {"only the first two characters", "C:/a/b.stk", false, "../x", "C:/a/../x"},
        {"a substack uses its main stack's file", "/s/main.stk", true, "./x", "/s/x"},
        {"no folder in the file", "b.stk", false, "./x", nullptr},
        {"no file", "", false, "./x", nullptr},
        {"no path", "C:/a/b.stk", false, "", nullptr},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        stack->SetFileName(MakeString(row.file));
        RyStack *asked = row.from_substack ? sub : stack;
        // A plain reference and not an owning one, so the string handed back has to be released by
        // hand below.
        RyStringRef resolved = nullptr;
        bool found = asked->ResolveRelativePath(MakeString(row.path), resolved);
        EXPECT_EQ(found, row.result != nullptr);
        if (found)
        {
            EXPECT_EQ(Text(resolved), row.result);
        }
        if (resolved != nullptr) RyValueRelease(resolved);
    }
}

TEST_F(StackTest, DeletionRules)
{
    RyStack *other = new RyStack;
    // The owner makes this another main stack: it is owned by the first main stack but not in its
    // substack list, while the first one is owned by the root. The errors show the owners as
    // "stack "Other" of stack "Home"".
    other->SetOwner(stack);
    other->SetName(MakeName("Other"));
    struct Row
    {
        const char *name;
        RyStack *asked;
        bool menu;
        bool cant_delete;
        bool check;
        const char *errors;
    };
    // Being the first main stack or the menu stack refuses deletion even when check is false. The
    // cantDelete flag refuses only when the caller asks for the check.
    const Row rows[] = {
        {"the first main stack", stack, false, false, false, "347,0,0,stack \"Home\""},
        {"another main stack", other, false, false, false, ""},
        {"the menu stack", other, true, false, false, "347,0,0,stack \"Other\" of stack \"Home\""},
        {"cantDelete, checked", other, false, true, true,
         "347,0,0,stack \"Other\" of stack \"Home\""},
        {"cantDelete, not checked", other, false, true, false, ""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // The list outlives a row, so it is emptied first; otherwise an earlier refusal would show
        // up in this row's text.
        RyExecErrors->Clear();
        RyObjectHandle::AssignFromObject(RyMenuStack, row.menu ? row.asked : nullptr);
        uint32_t flags = row.asked->GetFlags();
        if (row.cant_delete) row.asked->SetFlags(flags | kRyStackFlagCantDelete);
        // An empty error text in the row stands for permission, so one column gives both the
        // expected answer and the expected message.
        EXPECT_EQ(row.asked->CanDelete(row.check), *row.errors == '\0');
        RyOwned<RyString> errors;
        ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
        EXPECT_EQ(Text(errors), row.errors);
        // The flags go back to what they were, as the same stack is used again in later rows and
        // is deleted below.
        row.asked->SetFlags(flags);
    }
    RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    // The stack that is the default stack hands that over to the home stack when it goes.
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    RyObjectHandle::AssignFromObject(RyDefaultStack, other);
    delete other;
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), stack);
}

TEST_F(StackTest, MessagesPassThePastFirstMainStack)
{
    RyStack *other = new RyStack;
    other->SetOwner(stack);
    RyStack *sub = new RyStack;
    stack->AppendSubstack(sub);
    // The first main stack handles the message, but only its substacks pass to it.
    stack->SetScript(MakeString("on m\nend m"));
    struct Row
    {
        const char *name;
        RyStack *target;
        const char *script;
        RyExecStatus root;
        RyExecStatus status;
        bool reaches_root;
    };
    const Row rows[] = {
        {"another main stack goes past to the root", other, "", kRyExecStatusNotHandled,
         kRyExecStatusNotHandled, true},
        {"the root handles it", other, "", kRyExecStatusNormal, kRyExecStatusNormal, true},
        {"a pass the root does not handle stays passed", other, "on m\npass m\nend m",
         kRyExecStatusNotHandled, kRyExecStatusPass, true},
        {"handled by the stack itself", other, "on m\nend m", kRyExecStatusNotHandled,
         kRyExecStatusNormal, false},
        {"a substack passes to its main stack", sub, "", kRyExecStatusNotHandled,
         kRyExecStatusNormal, false},
    };
    RyOwned<RyName> m = MakeName("m");
    // The root is the only object here that writes to the log, so one entry means the message got
    // that far and none means a script handled it first. In the third row the root's "not handled"
    // does not replace the stack's own pass.
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        MessageLog().clear();
        row.target->SetScript(MakeString(row.script));
        root.answer = row.root;
        EXPECT_EQ(row.target->HandleMessage(kRyHandlerKindCommand, m, nullptr, row.target),
                  row.status);
        EXPECT_EQ(MessageLog().size(), row.reaches_root ? 1u : 0u);
    }
    root.answer = kRyExecStatusNotHandled;
    delete other;
}

TEST_F(StackTest, CardsJoinAfterTheCurrentCardAndLeaveWithOneShown)
{
    RyCard *second = new RyCard;
    stack->AddCard(second);
    RyCard *third = new RyCard;
    // Adding the second card made it current. Going back to the first card makes the third go in
    // right behind it, giving card, third, second rather than third at the end.
    stack->SetCurrentCard(card);
    stack->AddCard(third);
    EXPECT_EQ(card->Next(), third);
    EXPECT_EQ(third->Next(), second);
    EXPECT_EQ(stack->GetCurrentCard(), third);
    // Removing the current card shows the one after it. The removed card is no longer the stack's
    // to free, so the test deletes it.
    stack->RemoveCard(third);
    EXPECT_EQ(stack->GetCurrentCard(), second);
    delete third;
}

// A stack with one card, named, as a substack of the main stack.
RyStack *AddSubstack(RyStack *main, const char *name)
{
    auto *sub = new RyStack;
    sub->SetName(MakeName(name));
    // The card is what hears deleteStack; a stack without one would leave nothing in the log when
    // it is deleted.
    auto *card = new RyCard;
    card->SetId(sub->NextObjectId());
    sub->AddCard(card);
    main->AppendSubstack(sub);
    return sub;
}

TEST_F(StackTest, DeletingASubstackTakesItOutOfEveryList)
{
    RyStack *sub = AddSubstack(stack, "Sub");
    stack->HoldOpen();
    sub->OpenWindow(kRyStackModeTopLevel);
    // The retained handle outlasts the stack it names, so the test can still ask whether the
    // object is gone. It is released at the end.
    RyObjectHandle *handle = RyObjectHandle::Retain(sub->GetHandle());
    // The home stack takes over as default stack when the deleted one held that place. The top
    // stack has no such successor and becomes null.
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    RyObjectHandle::AssignFromObject(RyDefaultStack, sub);
    RyObjectHandle::AssignFromObject(RyTopStack, sub);
    MessageLog().clear();
    ASSERT_TRUE(sub->Delete());
    // The stack is only queued here and its memory goes when the pool is drained at the end, which
    // is why its open count can still be read below. Its handle is already invalid before the
    // drain.
    sub->ScheduleDeletion(false);
    // The card heard it, and the message went up the path past the main stack.
    EXPECT_EQ(MessageLog(), std::vector<std::string>{"root deleteStack"});
    EXPECT_EQ(stack->GetSubstackCount(), 0u);
    EXPECT_EQ(sub->GetOpenCount(), 0u);
    // The main stack was held open only for it.
    EXPECT_EQ(stack->GetOpenCount(), 0u);
    EXPECT_FALSE(RyObjectHandle::IsValid(handle));
    EXPECT_EQ(RyObjectHandle::Get(RyDefaultStack), stack);
    EXPECT_EQ(RyObjectHandle::Get(RyTopStack), nullptr);
    RyObjectHandle::Release(handle);
    RyDeletionPoolDrainCurrent();
}

// The stack and its substacks are asked before a single one is removed. Although only the second
// substack refuses, the first stays as well, and no deleteStack is sent.
TEST_F(StackTest, AStackGoesOnlyWhenEverySubstackMay)
{
    RyStack *other = new RyStack;
    other->SetOwner(stack);
    other->SetName(MakeName("Other"));
    RyStack *first = AddSubstack(other, "First");
    RyStack *second = AddSubstack(other, "Second");
    // The second is shown as a menu: it refuses, and nothing goes.
    RyObjectHandle::AssignFromObject(RyMenuStack, second);
    RyExecErrors->Clear();
    MessageLog().clear();
    EXPECT_FALSE(other->Delete());
    RyOwned<RyString> errors;
    ASSERT_TRUE(RyExecErrors->CopyText(errors.out()));
    EXPECT_EQ(Text(errors), "347,0,0,stack \"Second\" of stack \"Other\" of stack \"Home\"");
    EXPECT_EQ(other->GetSubstackCount(), 2u);
    EXPECT_TRUE(MessageLog().empty());

    // Once no stack is the menu stack the same call succeeds and takes both substacks along, so
    // all three handles turn invalid.
    RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    RyObjectHandle *handles[] = {RyObjectHandle::Retain(other->GetHandle()),
                                 RyObjectHandle::Retain(first->GetHandle()),
                                 RyObjectHandle::Retain(second->GetHandle())};
    ASSERT_TRUE(other->Delete());
    other->ScheduleDeletion(false);
    // The substacks' cards heard it; the stack itself has no card to tell.
    EXPECT_EQ(MessageLog(), (std::vector<std::string>{"root deleteStack", "root deleteStack"}));
    for (RyObjectHandle *handle : handles)
    {
        EXPECT_FALSE(RyObjectHandle::IsValid(handle));
        RyObjectHandle::Release(handle);
    }
    RyDeletionPoolDrainCurrent();
    // The first main stack never goes.
    EXPECT_FALSE(stack->Delete());
}

TEST_F(StackTest, PathsFromTheDefaultFolder)
{
    RyOwned<RyString> folder;
    ASSERT_TRUE(RySystemGetCurrentFolder(folder.out()));
    // The folder is read at run time, so the expected paths are built from it and the test does
    // not depend on where it is run.
    const std::string current = Text(folder);
    const struct
    {
        const char *path;
        std::string resolved;
    } rows[] = {
        {"media/a.png", current + "/media/a.png"},
        {"./a.png", current + "/a.png"},
        {".\\a.png", current + "/a.png"},
        {"..", current + "/.."},
        {"", "<none>"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.path);
        RyOwned<RyString> resolved;
        bool done = RyStack::ResolvePathInDefaultFolder(MakeString(row.path), resolved.out());
        EXPECT_EQ(done ? Text(resolved) : "<none>", row.resolved);
    }
}

} // namespace

TEST_F(StackTest, ADynamicPathSendsAnotherStacksMessageToItsCard)
{
    RyStack *other = new RyStack;
    other->SetOwner(stack);
    RyCard *other_card = new RyCard;
    other_card->SetId(other->NextObjectId());
    other->AddCard(other_card);
    other_card->SetScript(MakeString("on m\nend m"));
    other->SetScript(MakeString("on m\nend m"));
    // The scripts differ so that the status tells who answered: this stack's own gives a pass,
    // while the card's gives a normal status.
    stack->SetScript(MakeString("on m\npass m\nend m"));
    RyOwned<RyName> m = MakeName("m");
    struct Row
    {
        const char *name;
        RyStack *asked;
        bool pass_on;
        bool flag;
        RyExecStatus status;
        bool flag_after;
    };
    // The redirect needs the flag, a stack to pass on from, and a card that belongs to another
    // stack. Only the first row has all three, and only there is the flag cleared. The card's own
    // stack runs its own script and leaves the flag set.
    const Row rows[] = {
        // The stack's own script would pass; the card handles it and the redirect is spent.
        {"another stack goes to the card", stack, true, true, kRyExecStatusNormal, false},
        {"without passing on, nothing handles it", stack, false, true, kRyExecStatusNotHandled,
         true},
        {"the card's own stack runs its script", other, true, true, kRyExecStatusNormal, true},
        {"no redirect without the flag", stack, true, false, kRyExecStatusPass, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Card and flag are set again for each row, since a redirect that was used has cleared the
        // flag.
        RyObjectHandle::AssignFromObject(RyDynamicCard, other_card);
        RyDynamicPath = row.flag;
        RyStack *pass_from = row.pass_on ? row.asked : nullptr;
        EXPECT_EQ(row.asked->HandleMessage(kRyHandlerKindCommand, m, nullptr, pass_from),
                  row.status);
        EXPECT_EQ(RyDynamicPath, row.flag_after);
    }
    // The globals let go of the card before the stack that holds it is deleted.
    RyDynamicPath = false;
    RyObjectHandle::AssignFromObject(RyDynamicCard, nullptr);
    delete other;
}

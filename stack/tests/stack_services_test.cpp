// The stack's small services: its file name kept normalised, the path stackFiles gives a
// stack's name, a card moved to a place, whether a card places a control, and the walk over a
// stack and its substacks.
#include <string>
#include <vector>

#include "objects/dispatch/dispatch.h"
#include "stack/core/find_words.h"
#include "stack/core/templates.h"
#include "stack/tests/display_screen.h"
#include "stack/tests/stack_test_support.h"

namespace
{

using StackServicesTest = StackFixture;

// The rows run on one stack, so each name replaces the one stored before it. "a/x/../b" folds to
// "a/b" because ".." takes away the segment before it, and a path already in normal form is stored
// as given.
TEST_F(StackServicesTest, AFileNameIsStoredNormalisedAndOnlyWhenItChanged)
{
    const struct
    {
        const char *given;
        const char *stored;
    } rows[] = {
        {"a/./b", "a/b"},
        {"a//b", "a/b"},
        {"a/x/../b", "a/b"},
        {"/apps/main.stk", "/apps/main.stk"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.given);
        stack->SetFileName(MakeString(row.given));
        EXPECT_EQ(Text(stack->GetFileName()), row.stored);
    }
    // After the loop the stack holds "/apps/main.stk". Setting "/apps//main.stk" normalises to the
    // same text, and the check compares the two string references, not their characters, so a new
    // string with equal text would fail it.
    RyStringRef kept = stack->GetFileName();
    stack->SetFileName(MakeString("/apps//main.stk"));
    EXPECT_EQ(stack->GetFileName(), kept) << "the same path keeps the stored string";
}

TEST_F(StackServicesTest, StackFilesPathsAreTakenFromTheStacksFolder)
{
    // One entry to a line, the name before the comma and the path after it. The list is set once
    // while the file name changes per row, so the folder must be worked out at each lookup and not
    // when the list is set.
    ASSERT_TRUE(stack->SetStackFiles(
        MakeString("Tools,lib/tools.stk\nD,D:/x.stk\nNet,/net/x.stk\nBare,bare.stk")));
    // With the file "C:/apps/main.stk" the folder "C:/apps/" goes before "lib/tools.stk", while
    // "D:/x.stk" and "/net/x.stk" are absolute and stay as they are. A file name without a folder,
    // or no file name, leaves the relative path unchanged. Names match in either case.
    const struct
    {
        const char *file;
        const char *name;
        const char *path;
    } rows[] = {
        {"C:/apps/main.stk", "Tools", "C:/apps/lib/tools.stk"},
        {"C:/apps/main.stk", "tOOLS", "C:/apps/lib/tools.stk"},
        {"C:/apps/main.stk", "D", "D:/x.stk"},
        {"C:/apps/main.stk", "Net", "/net/x.stk"},
        {"C:/apps/main.stk", "Nobody", ""},
        {"main.stk", "Bare", "bare.stk"},
        {"", "Tools", "lib/tools.stk"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::string(row.file) + " " + row.name);
        stack->SetFileName(MakeString(row.file));
        RyOwned<RyString> path;
        // An unknown name is not a failure: the call still returns true and the path comes back as
        // an empty string.
        ASSERT_TRUE(stack->ResolveStackFilePath(MakeName(row.name), path.out()));
        EXPECT_EQ(Text(path), row.path);
    }
}

TEST_F(StackServicesTest, ACardMovesToItsNumberFirstOrLast)
{
    // A card's index here gives its letter in the checks: the fixture's card is a, and the three
    // added below are b, c and d.
    std::vector<RyCard *> cards = {card};
    for (int i = 0; i < 3; i++)
    {
        RyCard *more = new RyCard;
        more->SetId(stack->NextObjectId());
        stack->AddCard(more);
        cards.push_back(more);
    }
    // The cards form a ring with no null at its end, so the walk starts at the first card and
    // stops on coming back to it. The body runs before the test because the start and the end are
    // the same card.
    auto order = [&]
    {
        std::string ids;
        RyCard *at = stack->GetCards();
        do
        {
            for (size_t i = 0; i < cards.size(); i++)
                if (cards[i] == at) ids += char('a' + i);
            at = static_cast<RyCard *>(at->Next());
        } while (at != stack->GetCards());
        return ids;
    };
    ASSERT_EQ(order(), "abcd");
    // Each row starts from the order the row before it left. Numbers count from 1; 0 also means
    // first, and 9 in a stack of four means last. From "abcd", moving a to number 3 gives "bcad",
    // then moving b to number 2 gives "cbad".
    const struct
    {
        size_t card;
        uint32_t number;
        const char *order;
    } rows[] = {
        {3, 0, "dabc"}, {3, 1, "dabc"}, {3, 9, "abcd"}, {0, 3, "bcad"}, {1, 2, "cbad"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.order);
        stack->MoveCardToNumber(cards[row.card], row.number);
        EXPECT_EQ(order(), row.order);
    }
}

TEST_F(StackServicesTest, ACardOutsideTheListIsAskedWhenItIsCurrent)
{
    TestControl *button = Add();
    EXPECT_TRUE(stack->CardHasControlId(card->GetId(), button->GetId()));
    EXPECT_FALSE(stack->CardHasControlId(card->GetId(), button->GetId() + 50));
    EXPECT_FALSE(stack->CardHasControlId(card->GetId() + 50, button->GetId()));

    // This card gets an id from the stack but never joins its card list, so only being the current
    // card can make the stack ask it.
    RyCard loose;
    loose.SetId(stack->NextObjectId());
    TestControl *other = Add(kRyTypeButton, &loose);
    RyCard *current = stack->GetCurrentCard();
    stack->SetCurrentCard(&loose);
    EXPECT_TRUE(stack->CardHasControlId(loose.GetId(), other->GetId()));
    // Putting the old current card back is what turns the same question from true to false. It
    // also keeps the stack from pointing at a local card that ends with the test body, before
    // TearDown deletes the stack.
    stack->SetCurrentCard(current);
    EXPECT_FALSE(stack->CardHasControlId(loose.GetId(), other->GetId()));
    // The control comes off before the local card is destroyed, so that the card does not go with
    // a control still attached.
    loose.DetachControl(other);
}

TEST_F(StackServicesTest, ACardByIdIsFoundByItsOwnIdAloneAndThenThroughTheCache)
{
    // The alternate id lies 100 above the card's own, a number that no object in this test has as
    // its id, so a hit could only come from the alternate id.
    card->SetAltId(uint16_t(card->GetId() + 100));
    EXPECT_EQ(stack->FindCardById(card->GetId() + 100), nullptr) << "not by the alternate id";
    EXPECT_EQ(stack->FindCardById(card->GetId() + 1), nullptr);
    // This must stand before the first successful find, which is what puts the card into the
    // cache. The two failed lookups above leave no entry for it.
    EXPECT_EQ(stack->IdCacheFind(card->GetId()), nullptr) << "nothing cached before a find";
    EXPECT_EQ(stack->FindCardById(card->GetId()), card);
    EXPECT_EQ(stack->IdCacheFind(card->GetId()), card);
    EXPECT_EQ(stack->FindCardById(card->GetId()), card) << "again, through the cache";
    TestControl *button = Add();
    EXPECT_EQ(stack->FindCardById(button->GetId()), nullptr) << "a control's id names no card";
    EXPECT_EQ(stack->FindCardByIdInList(card->GetId()), card);
}

// Both lists answer with the earliest entry still in them. Mnemonic keys match without regard to
// case, so first and second, added under 'F' and 'f', compete for the same key.
TEST_F(StackServicesTest, MnemonicsAndMenuButtonsKeepTheirOrderOfRegistration)
{
    TestControl *first = Add();
    TestControl *second = Add();
    TestControl *third = Add();
    ASSERT_TRUE(stack->AddMnemonic(first, 'F'));
    ASSERT_TRUE(stack->AddMnemonic(second, 'f'));
    ASSERT_TRUE(stack->AddMnemonic(third, 0x1000041)); // a native character, upper case
    // The third button was added under 0x1000041 and is also found under 0x1000061, as 0x41 is
    // lowered to 0x61 below the tag. The same character under the tag 0x2000000 finds nothing.
    const struct
    {
        uint32_t key;
        RyControl *found;
    } rows[] = {
        {'f', first},
        {'F', first},
        {0x1000061, third},
        {0x1000041, third},
        // Only the tagged character is lowered, and only an ASCII letter.
        {0x2000041, nullptr},
        {0x10000C9, nullptr},
        {'g', nullptr},
    };
    for (const auto &row : rows)
        EXPECT_EQ(stack->FindMnemonicButton(row.key), row.found) << std::hex << row.key;
    // The first entry goes; the next with the key answers.
    stack->RemoveMnemonic(first);
    EXPECT_EQ(stack->FindMnemonicButton('F'), second);
    // Removing a button that has no entry left changes nothing: second and third remain, so the
    // count is 2.
    stack->RemoveMnemonic(first);
    EXPECT_EQ(stack->GetMnemonicCount(), 2u);
    stack->RemoveMnemonic(second);
    EXPECT_EQ(stack->FindMnemonicButton('f'), nullptr);

    ASSERT_TRUE(stack->AddMenuButton(third));
    ASSERT_TRUE(stack->AddMenuButton(first));
    // A button may be listed twice. The list is now third, first, third, and one removal takes out
    // one entry, leaving first, third.
    ASSERT_TRUE(stack->AddMenuButton(third));
    EXPECT_EQ(stack->GetMenuButton(), third);
    stack->RemoveMenuButton(third);
    EXPECT_EQ(stack->GetMenuButton(), first) << "the first of the two entries went";
    EXPECT_EQ(stack->GetMenuButtonCount(), 2u);
    stack->RemoveMenuButton(first);
    EXPECT_EQ(stack->GetMenuButton(), third);
}

// A dispatch root that writes down the messages reaching it.
class ListeningRoot : public RyDispatch
{
  public:
    // The message is logged before the base class handles it, so the usual dispatch still runs and
    // its status is returned unchanged.
    RyExecStatus HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                               RyObject *sender) override
    {
        MessageLog().push_back("root " + LogLine(message, parameters));
        return RyDispatch::HandleMessage(kind, message, parameters, sender);
    }
};

TEST_F(StackServicesTest, ANewStackFromTheTemplateIsAMainStackBesideTheDefaultStack)
{
    RyDispatcher = new ListeningRoot;
    auto *first = new RyStack;
    first->SetOwner(RyDispatcher);
    RyDispatcher->AppendStack(first);
    // The default stack's centre is at (300, 250). A stack of 200 by 100 centred there starts at
    // (200, 200), and the shift of 32 gives (232, 232). One of 600 by 500 starts at (0, 0) and
    // ends at (32, 32).
    stack->SetRect({100, 100, 400, 300});
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyTemplatesCreate();
    auto *model = static_cast<RyStack *>(RyTemplateGet(kRyTemplateStack));
    ASSERT_NE(model, nullptr);
    RyStack other;
    // Only the template's own position counts, and only when it is not (0, 0). Another stack
    // placed at (50, 60) has its position ignored and gives just its size.
    const struct
    {
        const char *label;
        RyStack *from;
        RyRectangle rect;
        const char *made;
    } rows[] = {
        // Centred on the default stack, then moved by 32.
        {"the template at (0, 0)", model, {0, 0, 200, 100}, "232,232,200,100"},
        {"the template placed", model, {50, 60, 200, 100}, "50,60,200,100"},
        {"any other stack", &other, {50, 60, 200, 100}, "232,232,200,100"},
        {"larger than the default stack", &other, {0, 0, 600, 500}, "32,32,600,500"},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.label);
        row.from->SetRect(row.rect);
        // Cleared per row so that the log holds only what this one creation sends, exactly one
        // newStack.
        MessageLog().clear();
        RyStack *made = row.from->CreateFromTemplate();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetOwner(), first);
        EXPECT_TRUE(RyDispatcher->IsMainStack(made));
        EXPECT_EQ(ShowRect(made->GetRect()), row.made);
        EXPECT_EQ(MessageLog(), std::vector<std::string>{"root newStack"});
    }
    RyTemplatesFree();
    delete RyDispatcher;
}

TEST_F(StackServicesTest, TheWalkOverSubstacksStopsAtTheFirstFalse)
{
    std::vector<RyStack *> substacks;
    for (const char *name : {"one", "two", "three"})
    {
        RyStack *substack = new RyStack;
        substack->SetName(MakeName(name));
        stack->AppendSubstack(substack);
    }
    struct Walk
    {
        std::vector<std::string> seen;
        std::string stop_at;
    };
    // The lambda captures nothing and gets its Walk through the context pointer. It records the
    // name before comparing it, so the stack that stops the walk is itself in the list.
    auto visit = [](RyStack &at, void *context)
    {
        auto *walk = static_cast<Walk *>(context);
        std::string name = Utf8(TextOf(RyNameGetString(at.GetName())));
        walk->seen.push_back(name);
        return name != walk->stop_at;
    };
    const struct
    {
        const char *stop_at;
        bool answer;
        std::vector<std::string> seen;
    } rows[] = {
        {"", true, {"Home", "one", "two", "three"}},
        {"two", false, {"Home", "one", "two"}},
        {"Home", false, {"Home"}},
        {"three", false, {"Home", "one", "two", "three"}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.stop_at);
        Walk walk = {{}, row.stop_at};
        EXPECT_EQ(stack->ForThisAndSubstacks(visit, &walk), row.answer);
        EXPECT_EQ(walk.seen, row.seen);
    }
}

TEST_F(StackServicesTest, AFindsTextIsCutIntoWordsInTheModesThatFindWords)
{
    // Modes 1, 3 and 4 cut at runs of spaces and tabs and drop them at both ends; 2 and 5 keep the
    // text whole. Text with no word in it comes back as one entry, unchanged, so the result is
    // never an empty list here.
    const struct
    {
        uint32_t mode;
        const char *text;
        std::vector<std::string> words;
    } rows[] = {
        {1, "alpha beta", {"alpha", "beta"}},
        {3, "  alpha\t\tbeta  ", {"alpha", "beta"}},
        {4, "one", {"one"}},
        {2, "alpha beta", {"alpha beta"}},
        {5, "alpha beta", {"alpha beta"}},
        {1, "   ", {"   "}},
        {1, "", {""}},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.mode) + " \"" + row.text + "\"");
        std::vector<std::string> words;
        for (const RyOwned<RyString> &word : RyFindSplitWords(MakeString(row.text), row.mode))
            words.push_back(Text(word));
        EXPECT_EQ(words, row.words);
    }
}

} // namespace

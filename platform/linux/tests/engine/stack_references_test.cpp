// What a stack finds by name after loading: a stack its stackFiles list points at, loaded on
// first use, and the behaviours of a main stack and its substacks resolved again on request.
#include <gtest/gtest.h>

#include <string>

#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "objects/tests/stream_bytes.h"
#include "script/behavior_table.h"
#include "stack/core/stack.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

class StackReferencesTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyObjectInstallBehaviorHooks();
        RyDispatcher = new RyDispatch;
        RyDispatcher->AppendStack(NewStack("Installer"));
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    static RyStack *NewStack(const char *name)
    {
        RyStack *stack = nullptr;
        EXPECT_TRUE(RyModeCreateStack(stack));
        RyOwned<RyName> text(RyNAME(name));
        stack->SetName(text);
        stack->SetId(1000);
        return stack;
    }

    RyTemporaryFolder m_folder{"ry_stack_references"};
};

TEST_F(StackReferencesTest, AStackListedInStackFilesLoadsFromItsPathOnFirstUse)
{
    // The library is saved beside the main stack and named there by a relative path.
    RyStack *library = NewStack("Library");
    ASSERT_EQ(RyDispatcher->SaveStack(library, Text(m_folder.PathOf("lib.ry")), -1),
              kRyIOStatusNormal);
    delete library;
    RyStack *main_stack = NewStack("Main");
    main_stack->SetFileName(Text(m_folder.PathOf("main.ry")));
    ASSERT_TRUE(main_stack->SetStackFiles(Text("Other,nowhere.ry\nLibrary,lib.ry")));
    main_stack->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(main_stack);

    RyOwned<RyName> name(RyNAME("library"));
    EXPECT_EQ(RyDispatcher->FindStackByName(name), nullptr);
    RyStack *found = RyDispatcher->FindOrLoadStackByName(name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(found->GetName())), "Library");
    EXPECT_EQ(Utf8(found->GetFileName()), m_folder.PathOf("lib.ry"));
    // Loaded once, it is found among the main stacks from then on.
    EXPECT_EQ(RyDispatcher->FindStackByName(name), found);

    // A listed file that does not load, and a name the list does not give, find nothing.
    RyOwned<RyName> other(RyNAME("Other")), absent(RyNAME("Absent"));
    EXPECT_EQ(main_stack->FindInStackFiles(other), nullptr);
    EXPECT_EQ(main_stack->FindInStackFiles(absent), nullptr);
}

// Where scripts may not read the disk, neither a stackFiles entry nor the search path loads a
// stack: the check is asked first and the file stays unread.
TEST_F(StackReferencesTest, ARefusedDiskCheckLoadsNoStackByName)
{
    RyStack *library = NewStack("Library");
    ASSERT_EQ(RyDispatcher->SaveStack(library, Text(m_folder.PathOf("lib.ry")), -1),
              kRyIOStatusNormal);
    delete library;
    RyStack *main_stack = NewStack("Main");
    main_stack->SetFileName(Text(m_folder.PathOf("main.ry")));
    ASSERT_TRUE(main_stack->SetStackFiles(Text("Library,lib.ry")));
    main_stack->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(main_stack);

    static int asked;
    asked = 0;
    RyDispatchDiskCheck = []
    {
        asked++;
        return false;
    };
    RyOwned<RyName> name(RyNAME("Library"));
    RyOwned<RyName> by_path(RyNAME(m_folder.PathOf("lib.ry").c_str()));
    EXPECT_EQ(RyDispatcher->FindOrLoadStackByName(name), nullptr);
    EXPECT_EQ(main_stack->FindInStackFiles(name), nullptr);
    EXPECT_EQ(RyDispatcher->FindOrLoadStackByName(by_path), nullptr) << "nor the search path";
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(RyDispatcher->FindStackByName(name), nullptr) << "nothing was loaded";

    RyDispatchDiskCheck = [] { return true; };
    EXPECT_NE(RyDispatcher->FindOrLoadStackByName(name), nullptr) << "permitted, it loads";
    RyDispatchDiskCheck = nullptr;
}

TEST_F(StackReferencesTest, PendingBehavioursOfAMainStackAndItsSubstacksResolve)
{
    RyStack *main_stack = NewStack("Main");
    RyStack *sub = NewStack("Sub");
    main_stack->AppendSubstack(sub);
    ASSERT_TRUE(sub->SetBehaviorReference(0, RyOwned<RyName>(RyNAME("Main")).get()));
    main_stack->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(main_stack);
    RyBehaviorRef *key = sub->GetBehavior()->GetKey();
    // Not flagged: nothing is resolved.
    RyDispatcher->ResolvePendingBehaviors();
    EXPECT_FALSE(key->IsResolved());
    main_stack->SetState(main_stack->GetState() | kRyStackStateBehaviorReferences);
    RyDispatcher->ResolvePendingBehaviors();
    EXPECT_TRUE(key->IsResolved());
    EXPECT_EQ(key->GetObject(), main_stack);
}

TEST_F(StackReferencesTest, ABehaviourNamingAStackLoadedLaterResolvesOnceItIsThere)
{
    RyStack *main_stack = NewStack("Main");
    ASSERT_TRUE(main_stack->SetBehaviorReference(0, RyOwned<RyName>(RyNAME("Lib")).get()));
    main_stack->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(main_stack);
    RyBehaviorRef *key = main_stack->GetBehavior()->GetKey();
    EXPECT_TRUE(main_stack->ResolveBehavior());
    EXPECT_FALSE(key->IsResolved()) << "nothing found is not resolved";

    // Another main stack, neither above nor below the referring one.
    RyStack *library = NewStack("lib");
    library->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(library);
    main_stack->SetState(main_stack->GetState() | kRyStackStateBehaviorReferences);
    RyDispatcher->ResolvePendingBehaviors();
    EXPECT_TRUE(key->IsResolved());
    EXPECT_EQ(key->GetObject(), library);
}

TEST_F(StackReferencesTest, MainStacksAfterTheFirstAreNamedAsMainStacks)
{
    // Main stacks after the first are owned by the first, like its substacks.
    RyStack *second = NewStack("Second");
    second->SetOwner(RyDispatcher->GetStacks());
    RyDispatcher->AppendStack(second);
    RyStack *sub = NewStack("Tools");
    second->AppendSubstack(sub);
    struct Row
    {
        const char *label;
        RyStack *stack;
        uint32_t property;
        const char *text;
    };
    const Row rows[] = {
        {"long id of a second main stack", second, kRyPropertyLongId, "stack \"Second\""},
        {"long name of a second main stack", second, kRyPropertyLongName, "stack \"Second\""},
        {"long id of its substack", sub, kRyPropertyLongId, "stack \"Tools\" of stack \"Second\""},
        {"long name of its substack", sub, kRyPropertyLongName,
         "stack \"Tools\" of stack \"Second\""},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.label);
        RyStringRef text = nullptr;
        ASSERT_TRUE(row.stack->GetNameString(row.property, text));
        RyOwned<RyString> owned(text);
        EXPECT_EQ(Utf8(text), row.text);
    }
}

} // namespace

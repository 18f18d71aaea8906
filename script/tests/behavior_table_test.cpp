/*
 * Checks the table that shares one key among the uses of a behaviour: its hashing, growth, binding
 * to objects, parent chains and copied script locals. A test acquires a use for an object, reaches
 * the shared key through it, binds that key and then watches what the table answers and what its
 * hooks were told. The fixture swaps the table's hooks for functions over two static maps, so no
 * real object is needed. The table is one global state, so the fixture must leave it empty and put
 * the former hooks back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/behavior_table_internal.h"
#include "script/handler_list.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace
{

// The table sees objects only as pointers: distinct addresses stand in for them.
char s_objects[8];
// The pointer only identifies an object and must not be dereferenced, since a plain char lies
// behind it. Index must stay within 0 to 7. All addresses lie in one array, which is what lets
// GetStack order them with a less-than comparison.
RyObject *Object(int index)
{
    return reinterpret_cast<RyObject *>(&s_objects[index]);
}

// What the object side is told, and the behaviours it answers.
std::map<RyObject *, bool> s_is_target;
// Holds the use that an object has as its own behaviour. An object without an entry answers null,
// which ends a parent chain.
std::map<RyObject *, RyBehaviorUse *> s_behaviors;

void SetIsTarget(RyObject *object, bool is_target)
{
    s_is_target[object] = is_target;
}

RyBehaviorUse *GetBehavior(RyObject *object)
{
    auto found = s_behaviors.find(object);
    return found == s_behaviors.end() ? nullptr : found->second;
}

// Objects 0 to 3 belong to stack 0, the others to stack 4.
RyObject *GetStack(RyObject *object)
{
    return object < Object(4) ? Object(0) : Object(4);
}

class BehaviorTable : public testing::Test
{
  protected:
    void SetUp() override
    {
        s_is_target.clear();
        s_behaviors.clear();
        // The hooks have to be read before the next line replaces them, or TearDown would have
        // nothing to restore.
        m_saved_hooks = RyBehaviorTable::GetHooks();
        // The null in fourth place is the hook that finds a behaviour's script; the test of script
        // locals installs one itself.
        RyBehaviorTableSetHooks({SetIsTarget, GetBehavior, GetStack, nullptr});
    }
    void TearDown() override
    {
        // The uses go before the count is checked, because a key lives as long as its last use:
        // zero keys then proves that nothing leaked a use. A use that a test releases itself must
        // therefore stay out of m_uses, or it would be released twice.
        for (RyBehaviorUse *use : m_uses)
            use->Release();
        EXPECT_EQ(RyBehaviorTable::GetCount(), 0u);
        RyBehaviorTableFinalize();
        // The engine's own hooks, which the test program's start-up installed, come back.
        RyBehaviorTableSetHooks(m_saved_hooks);
        for (RyNameRef name : m_names)
            RyValueRelease(name);
    }

    // The fixture keeps the reference and releases it in TearDown, so callers must not release the
    // name they get.
    RyNameRef Name(const std::string &text)
    {
        RyNameRef name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name));
        m_names.push_back(name);
        return name;
    }
    // A use released by the fixture at the end.
    RyBehaviorUse *Acquire(RyObject *object, uint32_t id, const std::string &stack)
    {
        RyBehaviorUse *use = nullptr;
        EXPECT_TRUE(RyBehaviorTableAcquire(object, id, Name(stack), use));
        m_uses.push_back(use);
        return use;
    }

    std::vector<RyBehaviorUse *> m_uses;
    std::vector<RyNameRef> m_names;
    RyBehaviorTableHooks m_saved_hooks = {};
};

// With no bytes the hash is 0. The last row fixes the sign: byte 0x80 enters the sum as -128, that
// is 0xFFFFFF80 in 32 bits, where an unsigned reading would add 128 and give another hash.
TEST(BehaviorHash, OneAtATimeOverSignedBytes)
{
    struct Case
    {
        const char *label;
        std::string bytes;
        uint32_t hash;
    } cases[] = {
        {"nothing", "", 0},
        {"one letter", "a", 0xca2e9442},
        {"a sentence", "The quick brown fox jumps over the lazy dog", 0x519e91f5},
        {"a byte above 0x7F counts as negative", "\x80", 0xc31d4e27},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            RyBehaviorHashBytes(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size()),
            c.hash)
            << c.label;
}

// A key hashes its id, least significant byte first, then its name's caseless search key.
TEST(BehaviorHash, AKeyHashesItsIdThenItsNamesSearchKey)
{
    RyNameRef name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Library", 7, name));
    // The address of the search key is hashed, not its letters, so names differing only in case
    // hash alike, but a hash must not be stored beyond the run of the program.
    uint64_t search_key = uint64_t(uintptr_t(RyNameGetCaselessSearchKey(name)));
    // The bytes of the last id are 01, 7F, FF and 80 in the order hashed. They all differ and two
    // have the top bit set, so a wrong byte order or a lost sign would show.
    for (uint32_t id : {0u, 1004u, 0x80FF7F01u})
    {
        uint8_t bytes[12];
        for (int i = 0; i < 4; i++)
            bytes[i] = uint8_t(id >> (8 * i));
        // The address is widened to 64 bits first, so the key has twelve bytes on any platform;
        // with 32-bit pointers the last four are zero.
        for (int i = 0; i < 8; i++)
            bytes[4 + i] = uint8_t(search_key >> (8 * i));
        EXPECT_EQ(RyBehaviorHashKey(id, name), RyBehaviorHashBytes(bytes, sizeof bytes)) << id;
    }
    RyValueRelease(name);
}

// Four uses make three keys: id 1004 in either spelling of the name is one, while ids 0 and 1005
// under the same name are keys of their own.
TEST_F(BehaviorTable, KeysAreSharedByIdAndCaselessStackName)
{
    RyBehaviorUse *first = Acquire(Object(0), 1004, "Library");
    RyBehaviorUse *second = Acquire(Object(1), 1004, "LIBRARY");
    RyBehaviorUse *stack = Acquire(Object(2), 0, "library");
    RyBehaviorUse *other = Acquire(Object(3), 1005, "Library");
    EXPECT_EQ(first->GetKey(), second->GetKey());
    EXPECT_NE(first->GetKey(), stack->GetKey());
    EXPECT_NE(first->GetKey(), other->GetKey());
    EXPECT_EQ(RyBehaviorTable::GetCount(), 3u);
    // The most recent use comes first.
    EXPECT_EQ(first->GetKey()->GetFirstUse(), second);
    EXPECT_EQ(second->GetNext(), first);
    EXPECT_EQ(first->GetKey()->GetId(), 1004u);
    EXPECT_EQ(stack->GetKey()->GetId(), 0u);
}

TEST_F(BehaviorTable, CapacityDoublesPastItsSizeAndHalvesAtAQuarter)
{
    // These uses are kept apart from m_uses because the test releases them itself, in an order
    // that steers the capacity.
    std::vector<RyBehaviorUse *> uses;
    RyNameRef stack = Name("Stack");
    for (uint32_t id = 1; id <= 1025; id++)
    {
        RyBehaviorUse *use;
        ASSERT_TRUE(RyBehaviorTableAcquire(Object(0), id, stack, use));
        uses.push_back(use);
        if (id == 1024)
        {
            EXPECT_EQ(RyBehaviorTable::GetCapacity(), 1024u);
        }
    }
    // The 1024th key still fits a capacity of 1024; the 1025th doubles it.
    EXPECT_EQ(RyBehaviorTable::GetCapacity(), 2048u);
    // Every key is still found in its bucket after the split.
    RyBehaviorUse *again;
    ASSERT_TRUE(RyBehaviorTableAcquire(Object(1), 77, Name("STACK"), again));
    // Ids start at 1, so id 77 sits at index 76. Finding its key under another spelling also shows
    // that growth moved keys without replacing them.
    EXPECT_EQ(again->GetKey(), uses[76]->GetKey());
    again->Release();
    // At 2048 the capacity holds down to 640 keys, and the release that leaves 639 halves it.
    while (uses.size() > 640)
    {
        uses.back()->Release();
        uses.pop_back();
    }
    EXPECT_EQ(RyBehaviorTable::GetCapacity(), 2048u);
    uses.back()->Release();
    uses.pop_back();
    EXPECT_EQ(RyBehaviorTable::GetCapacity(), 1024u);
    ASSERT_TRUE(RyBehaviorTableAcquire(Object(1), 600, Name("stack"), again));
    EXPECT_EQ(again->GetKey(), uses[599]->GetKey());
    again->Release();
    for (RyBehaviorUse *use : uses)
        use->Release();
    // Emptying the table does not take the capacity below 1024.
    EXPECT_EQ(RyBehaviorTable::GetCapacity(), 1024u);
    EXPECT_EQ(RyBehaviorTable::GetCount(), 0u);
}

TEST_F(BehaviorTable, AKeyLeavesTheTableWithItsLastUse)
{
    RyBehaviorUse *first;
    RyBehaviorUse *second;
    ASSERT_TRUE(RyBehaviorTableAcquire(Object(0), 7, Name("Stack"), first));
    ASSERT_TRUE(RyBehaviorTableAcquire(Object(1), 7, Name("Stack"), second));
    // This pointer is borrowed from the use and is good only while some use of the key remains, so
    // nothing reads it after the second release.
    RyBehaviorRef *key = first->GetKey();
    key->Bind(Object(5));
    EXPECT_TRUE(s_is_target[Object(5)]);
    first->Release();
    RyBehaviorRef *found = nullptr;
    ASSERT_TRUE(RyBehaviorTableFindByObject(Object(5), found));
    EXPECT_EQ(found, key);
    EXPECT_EQ(key->GetFirstUse(), second);
    second->Release();
    EXPECT_EQ(RyBehaviorTable::GetCount(), 0u);
    // It was true above, so false here means the hook was told; a missing map entry would also
    // read as false.
    EXPECT_FALSE(s_is_target[Object(5)]);
    EXPECT_FALSE(RyBehaviorTableFindByObject(Object(5), found));
}

TEST_F(BehaviorTable, BindingClearsTheResolvedFlagAndUnbindingForgetsTheObject)
{
    // The flag is set before each binding so that its state afterwards tells a real change of
    // object from a repeated one.
    RyBehaviorRef *key = Acquire(Object(0), 7, "Stack")->GetKey();
    key->SetResolved();
    key->Bind(Object(5));
    EXPECT_FALSE(key->IsResolved());
    EXPECT_EQ(key->GetObject(), Object(5));
    key->SetResolved();
    key->Bind(Object(5));
    EXPECT_TRUE(key->IsResolved()) << "binding the same object again changes nothing";
    RyBehaviorTableUnbindObject(Object(5));
    EXPECT_EQ(key->GetObject(), nullptr);
    EXPECT_FALSE(key->IsResolved());
    RyBehaviorRef *found = nullptr;
    EXPECT_FALSE(RyBehaviorTableFindByObject(Object(5), found));
}

TEST_F(BehaviorTable, DeletingAStackUnbindsTheKeysResolvedToItsObjects)
{
    RyBehaviorRef *stack_itself = Acquire(Object(5), 0, "Home")->GetKey();
    RyBehaviorRef *button = Acquire(Object(5), 2, "Home")->GetKey();
    RyBehaviorRef *elsewhere = Acquire(Object(5), 6, "Other")->GetKey();
    // GetStack places objects 0 and 2 in stack 0 and object 6 in stack 4, so the first two
    // bindings go and the third stays. The user, object 5, is the same for all three and plays no
    // part.
    stack_itself->Bind(Object(0));
    button->Bind(Object(2));
    elsewhere->Bind(Object(6));
    RyBehaviorTableUnbindStack(Object(0));
    EXPECT_EQ(stack_itself->GetObject(), nullptr);
    EXPECT_EQ(button->GetObject(), nullptr);
    EXPECT_EQ(elsewhere->GetObject(), Object(6));
}

// Object 0 uses button 1 as its behaviour, whose own behaviour is button 2.
TEST_F(BehaviorTable, AParentChainMirrorsTheBehavioursOfTheBehaviour)
{
    RyBehaviorUse *use = Acquire(Object(0), 1, "Stack");
    use->GetKey()->Bind(Object(1));
    RyBehaviorUse *of_button1 = Acquire(Object(1), 2, "Stack");
    of_button1->GetKey()->Bind(Object(2));
    // The hook must know the behaviour of button 1 before the chain is rebuilt, since the rebuild
    // asks it.
    s_behaviors[Object(1)] = of_button1;
    ASSERT_TRUE(use->RebuildParentChain());
    ASSERT_NE(use->GetParent(), nullptr);
    EXPECT_EQ(use->GetParent()->GetKey(), of_button1->GetKey());
    // The parent is a separate use: it shares the key of button 1's behaviour but belongs to
    // object 0, the object at the head of the chain.
    EXPECT_EQ(use->GetParent()->GetObject(), Object(0));
    EXPECT_EQ(use->GetParent()->GetParent(), nullptr);

    RyBehaviorUse *copy;
    ASSERT_TRUE(use->Clone(Object(3), copy));
    // Only the head of the copied chain is handed over; the count check in TearDown holds only if
    // releasing it releases its parents too.
    m_uses.push_back(copy);
    EXPECT_EQ(copy->GetKey(), use->GetKey());
    ASSERT_NE(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetParent()->GetKey(), of_button1->GetKey());
    EXPECT_EQ(copy->GetParent()->GetObject(), Object(3));
}

TEST_F(BehaviorTable, AChainLeadingBackToItselfIsRefused)
{
    RyBehaviorUse *use = Acquire(Object(0), 1, "Stack");
    use->GetKey()->Bind(Object(1));
    RyBehaviorUse *of_button1 = Acquire(Object(1), 2, "Stack");
    of_button1->GetKey()->Bind(Object(2));
    // This use has the same id and stack name as the first, so it shares the key bound to button
    // 1. The walk goes from button 1 to button 2 and meets that key again.
    RyBehaviorUse *of_button2 = Acquire(Object(2), 1, "Stack");
    s_behaviors[Object(1)] = of_button1;
    s_behaviors[Object(2)] = of_button2;
    EXPECT_FALSE(use->RebuildParentChain());
    RyErrorRef error = nullptr;
    // The refusal leaves an error pending, which has to be caught and released here or it would
    // reach later code.
    EXPECT_TRUE(RyErrorCatch(error));
    RyValueRelease(error);
    EXPECT_EQ(use->GetParent(), nullptr);
    // Only the three uses made here remain on their keys.
    EXPECT_EQ(of_button1->GetKey()->GetFirstUse(), of_button1);
    EXPECT_EQ(of_button1->GetNext(), nullptr);
}

// A behaviour's script is the one the hook finds for the key's object: each use makes its own
// copies of that script's locals, from their declarations, and without the hook it has none.
RyObjectHandlerList *s_behaviour_script = nullptr;

TEST_F(BehaviorTable, UsesCopyTheLocalsOfTheScriptTheHookFinds)
{
    RyObjectHandlerList script;
    RyVariableRef *reference = nullptr;
    ASSERT_EQ(script.NewScriptLocal(Name("sCount"), RyValueOf(kRyTrue), reference, true),
              kRyParseStatusNormal);
    // The reference handed out belongs to the caller; the declared local itself stays with the
    // script.
    delete reference;
    RyBehaviorUse *first = Acquire(Object(1), 7, "Library");
    RyBehaviorUse *second = Acquire(Object(2), 7, "Library");
    // Binding through the first use serves the second as well, because both hold the same key.
    first->GetKey()->Bind(Object(3));
    EXPECT_EQ(first->GetScriptLocal(0), nullptr);

    s_behaviour_script = &script;
    // The lambda captures nothing and reads the script through the static pointer.
    RyBehaviorTableSetHooks({SetIsTarget, GetBehavior, GetStack, [](RyObject *object) {
                                 return object == Object(3) ? s_behaviour_script : nullptr;
                             }});
    RyVariable *mine = first->GetScriptLocal(0), *theirs = second->GetScriptLocal(0);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(mine, theirs);
    EXPECT_NE(mine, script.GetScriptLocal(0));
    EXPECT_TRUE(RyNameIsEqualToCaseless(mine->GetName(), script.GetScriptLocal(0)->GetName()));
    EXPECT_EQ(RyValueGetTypeCode(mine->GetValueRef()), kRyValueTypeCodeBoolean);
    // Asking again gives the same copy, so a value stored in a use's local is not lost at the next
    // lookup. Index 1 is past the single declared local and gives null.
    EXPECT_EQ(first->GetScriptLocal(0), mine);
    EXPECT_EQ(first->GetScriptLocal(1), nullptr);
    // The script ends with this function while the uses live until TearDown, so the hook must not
    // be left with its address.
    s_behaviour_script = nullptr;
}

} // namespace

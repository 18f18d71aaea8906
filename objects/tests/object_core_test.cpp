// The object core: the ring, weak handles, deletion pools, the visitor walk and the base
// class's defaults.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <string>
#include <vector>

#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "objects/object/visitor.h"
#include "script/diagnostic_list.h"
#include "script/run_state.h"

namespace
{

struct Node : RyDListNode
{
    char label;
    explicit Node(char l) : label(l) {}
};

// Spells the ring from the head. A ring has no null end, so the loop visits a node first and then
// compares with the head, which also makes a ring of one node come out right. A null head gives an
// empty string.
std::string Ring(RyDListNode *head)
{
    std::string text;
    if (head == nullptr) return text;
    RyDListNode *node = head;
    do
    {
        text += static_cast<Node *>(node)->label;
        // The backward links must mirror the forward ones.
        EXPECT_EQ(node->Next()->Prev(), node);
        node = node->Next();
    } while (node != head);
    return text;
}

TEST(ListNode, Operations)
{
    Node a('a'), b('b'), c('c'), d('d'), e('e');
    // The head is passed by reference and kept up to date by the calls that take it: the first
    // append sets it, inserting at the head replaces it, and removing the head node moves it to
    // the next one.
    RyDListNode *head = nullptr;
    RyDListNode::AppendTo(&a, head);
    RyDListNode::AppendTo(&b, head);
    RyDListNode::InsertAsHead(&c, head);
    EXPECT_EQ(Ring(head), "cab");
    // A chain of two is spliced in whole.
    d.InsertAfter(&e);
    RyDListNode::AppendTo(&d, head);
    EXPECT_EQ(Ring(head), "cabde");
    RyDListNode::MoveToHead(&b, head);
    EXPECT_EQ(Ring(head), "bcade");
    RyDListNode::MoveToHead(&b, head);
    EXPECT_EQ(Ring(head), "bcade");
    EXPECT_EQ(RyDListNode::RemoveFrom(&b, head), &b);
    EXPECT_TRUE(b.IsAlone());
    EXPECT_EQ(Ring(head), "cade");
    // InsertBefore and InsertAfter are not given the head, so they suit places where it does not
    // change. Here b goes in front of a, in the middle of the ring.
    a.InsertBefore(&b);
    EXPECT_EQ(Ring(head), "cbade");
    {
        Node gone('x');
        c.InsertAfter(&gone);
        EXPECT_EQ(Ring(head), "cxbade");
    }
    // Destroying a node leaves the ring whole.
    EXPECT_EQ(Ring(head), "cbade");
    // After d and e are gone, c and then b are each removed while they are the head, so it passes
    // from c to b and ends at a.
    for (RyDListNode *node : {static_cast<RyDListNode *>(&d), static_cast<RyDListNode *>(&e),
                              static_cast<RyDListNode *>(&c), static_cast<RyDListNode *>(&b)})
        (void)RyDListNode::RemoveFrom(node, head);
    EXPECT_EQ(head, &a);
    (void)RyDListNode::RemoveFrom(&a, head);
    // Removing the last node has no successor to move the head to, so the head becomes null.
    EXPECT_EQ(head, nullptr);
}

// A run of the ring "abcde" put in a new order in its place; the head stays where the run
// does not start at it.
TEST(ListNode, ARunIsReorderedInItsPlace)
{
    struct Row
    {
        uint32_t first;
        // Entry i tells which node of the run, counted from its start, comes to place i. For the
        // run "bcd" the order 2, 0, 1 gives "dbc", and the ring reads "adbce".
        std::vector<uint32_t> order;
        const char *ring;
    };
    const Row rows[] = {
        {0, {4, 3, 2, 1, 0}, "edcba"}, // the whole ring, from its new first node
        {1, {2, 0, 1}, "adbce"},       // inside
        {0, {1, 0}, "bacde"},          // at the head
        {3, {1, 0}, "abced"},          // at the tail
        {2, {0}, "abcde"},             // one node
        {0, {0, 1, 2, 3, 4}, "abcde"}, // the order it had
    };
    for (const Row &row : rows)
    {
        Node nodes[] = {Node('a'), Node('b'), Node('c'), Node('d'), Node('e')};
        RyDListNode *head = nullptr;
        for (Node &node : nodes)
            RyDListNode::AppendTo(&node, head);
        std::vector<RyDListNode *> run;
        for (uint32_t i = 0; i < row.order.size(); i++)
            run.push_back(&nodes[row.first + i]);
        RyDListNode::ReorderRun(run.data(), row.order.data(), uint32_t(run.size()));
        // ReorderRun is not told about the head. When the run starts there, the caller has to move
        // the head to the run's new first node, or the ring would be read from the wrong place.
        if (row.first == 0) head = run[row.order[0]];
        EXPECT_EQ(Ring(head), row.ring) << row.first;
    }
}

// Counts the objects destroyed, so pool tests can see when it happens.
struct Tracked : RyObject
{
    // Points to a vector that must outlive the object, since the destructor still writes to it.
    std::vector<char> *log;
    char label;
    Tracked(std::vector<char> *l, char c) : log(l), label(c) {}
    ~Tracked() override { log->push_back(label); }
};

// Every test gets its own pools. TearDown finalizes them while the fixture's members still exist,
// so an object destroyed as late as that can still log its label.
class PoolTest : public testing::Test
{
  protected:
    std::vector<char> destroyed;
    void SetUp() override { ASSERT_TRUE(RyDeletionPoolsInitialize()); }
    void TearDown() override { RyDeletionPoolsFinalize(); }
    // Nothing owns the returned object yet: the test has to schedule its deletion or delete it by
    // hand.
    Tracked *Make(char label) { return new Tracked(&destroyed, label); }
    std::string Destroyed() const { return std::string(destroyed.begin(), destroyed.end()); }
};

TEST_F(PoolTest, AHandleOutlivesItsObject)
{
    Tracked *object = Make('a');
    RyObjectHandle *held = nullptr;
    RyObjectHandle::AssignFromObject(held, object);
    RyObjectHandle::AssignFromObject(held, object);
    // One count is the object's own and one belongs to the variable. Assigning the same object a
    // second time must not add a third.
    ASSERT_EQ(held->count, 2u);
    RyObjectPartHandle part(object, 7);
    RyObjectPartHandle copy;
    copy = part;
    uint32_t part_id = 0;
    EXPECT_EQ(copy.Resolve(part_id), object);
    EXPECT_EQ(part_id, 7u);
    object->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
    EXPECT_EQ(Destroyed(), "a");
    EXPECT_FALSE(RyObjectHandle::IsValid(held));
    EXPECT_EQ(RyObjectHandle::Get(held), nullptr);
    EXPECT_EQ(copy.Resolve(part_id), nullptr);
    // Once the object is gone, the part id is reset along with the null answer, so the 7 read
    // earlier does not linger in the caller's variable.
    EXPECT_EQ(part_id, 0u);
    RyObjectHandle::AssignFromObject(held, nullptr);
    EXPECT_EQ(held, nullptr);
}

// A handle holds its object's id through every change, a copy's handle its own; a handle
// freed by its last holder is reused, and meanwhile (under the address sanitizer) no holder
// may touch it.
TEST_F(PoolTest, AHandleHoldsItsObjectsIdAndIsReusedOnceFreed)
{
    Tracked *object = Make('a');
    RyObjectHandle *handle = object->GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->id, 0u);
    object->SetId(1234);
    EXPECT_EQ(handle->id, 1234u);
    // GetHandle adds no count, so the handle is retained here to keep it from being freed together
    // with its object.
    RyObjectHandle *held = RyObjectHandle::Retain(handle);
    object->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
    EXPECT_EQ(RyObjectHandle::Get(held), nullptr);
    RyObjectHandle::Release(held);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(held));
#endif
    Tracked *next = Make('b');
    // The pointer was released above and is used here only as an address to compare. The reused
    // handle must name the new object and must not still carry id 1234.
    EXPECT_EQ(next->GetHandle(), held) << "the freed handle is the next one given out";
    EXPECT_EQ(next->GetHandle()->id, 0u);
    EXPECT_EQ(RyObjectHandle::Get(next->GetHandle()), next);
    next->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
}

TEST_F(PoolTest, DeletingTwiceQueuesOnce)
{
    Tracked *object = Make('a');
    object->ScheduleDeletion(false);
    object->ScheduleDeletion(false);
    EXPECT_NE(RyPendingActions & 4, 0u);
    RyPendingActions = 0;
    RyDeletionPoolDrainCurrent();
    // One label shows one destruction; a second queue entry would have led the drain to an object
    // already destroyed.
    EXPECT_EQ(Destroyed(), "a");
}

TEST_F(PoolTest, AQueuedObjectDestroyedByHandLeavesItsQueue)
{
    struct Row
    {
        const char *name;
        int by_hand;
        const char *destroyed;
    };
    // The object deleted by hand logs first and the drain then destroys the others in the order
    // they were queued: with b deleted by hand, a and c follow, which gives "bac".
    const Row rows[] = {
        {"the first queued", 0, "abc"},
        {"one in the middle", 1, "bac"},
        {"the last queued", 2, "cab"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        destroyed.clear();
        Tracked *objects[] = {Make('a'), Make('b'), Make('c')};
        for (Tracked *object : objects)
            object->ScheduleDeletion(false);
        delete objects[row.by_hand];
        RyPendingActions = 0;
        RyDeletionPoolDrainCurrent();
        EXPECT_EQ(Destroyed(), row.destroyed);
    }
}

TEST_F(PoolTest, AnObjectMadeInAWaitKeepsThePoppedPoolUntilItIsDeleted)
{
    RyDeletionPool *outer = RyDeletionPoolGetCurrent();
    RyDeletionPoolPush(true);
    RyDeletionPool *inner = RyDeletionPoolGetCurrent();
    Tracked *object = Make('a');
    EXPECT_EQ(object->GetDeletionPool(), inner);
    RyDeletionPoolPop(true);
    EXPECT_EQ(RyDeletionPoolGetCurrent(), outer);
    // The popped pool may still be read here only because the object made in it keeps it alive, as
    // the count of 1 shows. The pointer must not be used after the object is destroyed.
    EXPECT_TRUE(inner->released);
    EXPECT_EQ(inner->count, 1u);
    // Scheduled later, it lands in the nearest pool still on the stack.
    object->ScheduleDeletion(false);
    EXPECT_EQ(outer->objects, object);
    EXPECT_TRUE(Destroyed().empty());
    RyDeletionPoolDrainCurrent();
    EXPECT_EQ(Destroyed(), "a");
}

TEST_F(PoolTest, ADeletionInsideAWaitWaitsForItsPop)
{
    RyDeletionPoolPush(true);
    Tracked *made_outside = Make('o');
    RyDeletionPoolPush(true);
    // The object was made under the first push and is scheduled under the second. Draining the
    // second pool must leave it alone, because code further out may still be using it; the pop
    // back to the first pool destroys it.
    made_outside->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
    EXPECT_TRUE(Destroyed().empty());
    RyDeletionPoolPop(true);
    EXPECT_EQ(Destroyed(), "o");
    RyDeletionPoolPop(true);
}

TEST_F(PoolTest, SuppressedAndDisabledPushesLeaveThePoolsAlone)
{
    RyDeletionPool *outer = RyDeletionPoolGetCurrent();
    Tracked *object = Make('a');
    object->ScheduleDeletion(false);
    RyDeletionPoolSuppress();
    RyDeletionPoolPush(true);
    EXPECT_EQ(RyDeletionPoolGetCurrent(), outer);
    RyDeletionPoolPop(true);
    // A suppressed pop drains nothing.
    EXPECT_TRUE(Destroyed().empty());
    // Suppression ends only after its push and pop are both done, so the pair stays balanced. The
    // same holds for the flag: a push with false is matched by a pop with false.
    RyDeletionPoolUnsuppress();
    RyDeletionPoolPush(false);
    EXPECT_EQ(RyDeletionPoolGetCurrent(), outer);
    RyDeletionPoolPop(false);
    EXPECT_TRUE(Destroyed().empty());
    RyDeletionPoolPush(true);
    // A real push first drains the pool that was current, so the object queued there before the
    // suppression goes now.
    EXPECT_EQ(Destroyed(), "a");
    RyDeletionPoolPop(true);
    EXPECT_EQ(RyDeletionPoolGetCurrent(), outer);
}

TEST_F(PoolTest, OneSpareIsKeptAndTheRestFreed)
{
    RyDeletionPool *outer = RyDeletionPoolGetCurrent();
    uint32_t before = outer->count;
    for (int i = 0; i < 3; i++)
        RyDeletionPoolPush(true);
    RyDeletionPool *top = RyDeletionPoolGetCurrent();
    for (int i = 0; i < 3; i++)
        RyDeletionPoolPop(true);
    EXPECT_EQ(RyDeletionPoolGetCurrent(), outer);
    // Whatever the pushes added to the outer pool's count, the pops must have taken back.
    EXPECT_EQ(outer->count, before);
    // The spare is taken again by the next push, cleared.
    RyDeletionPoolPush(true);
    RyDeletionPool *again = RyDeletionPoolGetCurrent();
    // A popped pool is marked as released, so a spare has to lose that mark and get its new parent
    // before it is used again.
    EXPECT_FALSE(again->released);
    EXPECT_EQ(again->count, 0u);
    EXPECT_EQ(again->parent, outer);
    (void)top;
    RyDeletionPoolPop(true);
}

TEST_F(PoolTest, AnObjectDeletedByItsOwnMessageLivesUntilTheMessageEnds)
{
    RyDeletionPoolPush(true);
    Tracked *object = Make('a');
    RyDeletionPool *own = object->GetDeletionPool();
    // Escape returns the object's pool, which must be handed back to Restore. A null answer, as in
    // the inner call below, means that an escape is already in force and there is nothing to
    // restore.
    RyDeletionPool *saved = RyDeletionPoolEscape(object);
    EXPECT_EQ(saved, own);
    // An inner message of the same object keeps the outer escape.
    EXPECT_EQ(RyDeletionPoolEscape(object), nullptr);
    RyDeletionPoolPush(true);
    // Scheduled while the escape is in force, the object survives the pop of this inner pool, the
    // restore and the drain that follows.
    object->ScheduleDeletion(false);
    RyDeletionPoolPop(true);
    RyDeletionPoolRestore(object, saved);
    RyDeletionPoolDrainCurrent();
    // Queued below the pool it was made in: gone only when the wait that made it returns.
    EXPECT_TRUE(Destroyed().empty());
    RyDeletionPoolPop(true);
    EXPECT_EQ(Destroyed(), "a");
}

TEST_F(PoolTest, FinalizingDestroysWhatIsQueued)
{
    RyDeletionPoolPush(true);
    Make('a')->ScheduleDeletion(false);
    // The pushed pool has not been popped, so finalizing must cope with pools still on the stack.
    RyDeletionPoolsFinalize();
    EXPECT_EQ(Destroyed(), "a");
    // The pools are set up again because TearDown finalizes them once more.
    ASSERT_TRUE(RyDeletionPoolsInitialize());
}

// An object with children, and a visitor that records the labels it sees.
struct Parent : RyObject
{
    char label;
    std::vector<RyObject *> children;
    explicit Parent(char l) : label(l) {}
    // The options are passed on unchanged, so the walk goes down through all levels. The first
    // child to answer false ends the loop, and that false travels up to the caller of the
    // outermost Visit.
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override
    {
        for (RyObject *child : children)
            if (!child->Visit(options, part, visitor)) return false;
        return true;
    }
};

struct Recorder : RyObjectVisitor
{
    std::string seen;
    char stop_at = 0;
    // Records the label before deciding, so the object that stops the walk is seen too. Each
    // object visited must be a Parent for the cast to hold. With stop_at left at 0 no label
    // matches and the walk runs to its end.
    bool OnObject(RyObject *object) override
    {
        seen += static_cast<Parent *>(object)->label;
        return seen.back() != stop_at;
    }
};

TEST(Visitor, OrdersAndStops)
{
    Parent root('r'), a('a'), b('b'), a1('1');
    root.children = {&a, &b};
    a.children = {&a1};
    struct Row
    {
        const char *name;
        uint32_t options;
        char stop_at;
        const char *seen;
        bool answer;
    };
    // The tree is r with children a and b, and a has the child 1. Children first gives 1, a, b, r;
    // stopping at a in that order leaves "1a", with b and r unseen.
    const Row rows[] = {
        {"this object only", 0, 0, "r", true},
        {"hook first", kRyVisitChildren, 0, "ra1b", true},
        {"children first", kRyVisitChildren | kRyVisitChildrenFirst, 0, "1abr", true},
        {"stop before the children", kRyVisitChildren, 'r', "r", false},
        {"stop in a child", kRyVisitChildren, '1', "ra1", false},
        {"stop in a child, children first", kRyVisitChildren | kRyVisitChildrenFirst, 'a', "1a",
         false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        Recorder recorder;
        recorder.stop_at = row.stop_at;
        EXPECT_EQ(root.Visit(row.options, 0, recorder), row.answer);
        EXPECT_EQ(recorder.seen, row.seen);
    }
}

struct Versioned : Parent
{
    uint32_t version;
    Versioned(char l, uint32_t v) : Parent(l), version(v) {}
    uint32_t GetRequiredFileVersion() const override { return version; }
};

TEST(Visitor, TheMinimumVersionStopsAtTheNewest)
{
    Versioned root('r', 2400), a('a', 5500), b('b', 8100), c('c', 7000);
    root.children = {&a, &b, &c};
    RyMinimumVersionVisitor visitor;
    // The walk meets 2400, 5500 and then 8100, which ends it with false. Without b the highest is
    // 7000, which does not end the walk, so that visit answers true.
    EXPECT_FALSE(root.Visit(kRyVisitChildren, 0, visitor));
    EXPECT_EQ(visitor.GetVersion(), 8100u);
    RyMinimumVersionVisitor lower;
    root.children = {&a, &c};
    EXPECT_TRUE(root.Visit(kRyVisitChildren, 0, lower));
    EXPECT_EQ(lower.GetVersion(), 7000u);
}

TEST(ObjectBase, Defaults)
{
    RyObject object;
    EXPECT_EQ(object.GetFlags(), 0x960u);
    EXPECT_EQ(object.GetInk(), 3);
    EXPECT_EQ(object.GetBorderWidth(), 2);
    EXPECT_EQ(object.GetShadowOffset(), 4);
    EXPECT_EQ(object.GetOpacity(), 100);
    EXPECT_EQ(object.GetId(), 0u);
    EXPECT_EQ(object.GetOwner(), nullptr);
    EXPECT_EQ(object.GetType(), 0u);
    EXPECT_STREQ(object.GetTypeName(), "control");
    ASSERT_NE(object.GetHandle(), nullptr);
    // The single count is the object's own; a fresh object has no other holder.
    EXPECT_EQ(object.GetHandle()->count, 1u);
    EXPECT_TRUE(object.IsAlone());
}

TEST(ObjectBase, OpensAreCounted)
{
    RyObject object;
    // Closing an object that is not open must leave the count at 0. The count is unsigned, so
    // going below zero would wrap to a huge number.
    EXPECT_EQ(object.Close(), 0u);
    EXPECT_EQ(object.Open(), 1u);
    EXPECT_EQ(object.Open(), 2u);
    EXPECT_EQ(object.Close(), 1u);
    EXPECT_EQ(object.Close(), 0u);
    EXPECT_EQ(object.Close(), 0u);
}

TEST(ObjectBase, AnObjectWithoutALiveOwnerCannotBeDeleted)
{
    RyExecErrors->Clear();
    RyObject object;
    {
        // The owner lives only inside this block. The object does not keep it alive, and once it
        // is gone the same question gets the opposite answer.
        RyObject owner;
        object.SetOwner(&owner);
        EXPECT_TRUE(object.CanDelete());
    }
    EXPECT_FALSE(object.CanDelete());
    RyOwned<RyString> text;
    ASSERT_TRUE(RyExecErrors->CopyText(text.out()));
    RyExecErrors->Clear();
    // The reads below go up to index 3, so a shorter text has to end the test here.
    ASSERT_GE(RyStringGetLength(text), 4u);
    EXPECT_EQ(RyStringGetCharAtIndex(text, 0), u'3');
    EXPECT_EQ(RyStringGetCharAtIndex(text, 2), u'7');
    EXPECT_EQ(RyStringGetCharAtIndex(text, 3), u',');
}

} // namespace

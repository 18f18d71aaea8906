// The event queue: coalescing of reshapes and mouse moves, click lookahead, purging, the order of
// custom events, click counting, shut-down requests and finalising with notify callbacks queued.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "objects/engine/event_queue.h"
#include "objects/object/object.h"
#include "platform/interface/wait_state.h"

namespace
{

// Posts records to the global event queue and checks what is left in it, or what dispatching does
// to the input state. Queue() turns the linked records into a short string, which most of the
// tests compare after posting, taking or purging. The random test instead keeps a plain vector as
// a model and applies the coalescing rules to it by walking the whole list, then compares it with
// the real queue after each step. SetUp and TearDown bracket each test with initialising and
// finalising, and TearDown also resets the click state that lives outside the queue.
class EventQueueTest : public testing::Test
{
  protected:
    RyObject stack, other;
    void SetUp() override { RyEventQueueInitialize(); }
    void TearDown() override
    {
        RyEventQueueFinalize();
        // RyInputState outlives the fixture, so its handles are cleared while the stack objects
        // they may refer to still exist.
        RyObjectHandle::AssignFromObject(RyInputState.mouse_stack, nullptr);
        RyObjectHandle::AssignFromObject(RyInputState.click_stack, nullptr);
        RyInputState.click_count = 0;
        RyInputState.triple_click = false;
    }
    // One letter per record: r reshape, f focus, p press, u release, w wheel, m move, k key.
    static std::string Queue()
    {
        std::string text;
        for (const RyEventQueueEvent *event = RyEventQueueGetFirst(); event != nullptr;
             event = event->next)
            switch (event->type)
            {
            case kRyEventWindowReshape:
                text += 'r';
                break;
            case kRyEventMouseFocus:
                text += 'f';
                break;
            case kRyEventMousePress:
                text += event->state == kRyMousePressed ? 'p' : 'u';
                break;
            case kRyEventMouseWheel:
                text += 'w';
                break;
            case kRyEventMousePosition:
                // A move is written as its x coordinate, so a test can tell which of several moves
                // was kept.
                text += std::to_string(event->x);
                break;
            case kRyEventKeyPress:
                text += 'k';
                break;
            default:
                // Types without a letter, such as resume and key focus, are still counted.
                text += '?';
                break;
            }
        return text;
    }
};

TEST_F(EventQueueTest, ReshapesKeepOnePerStack)
{
    ASSERT_TRUE(RyEventQueuePostWindowReshape(&stack, 1.0f));
    ASSERT_TRUE(RyEventQueuePostWindowReshape(&other, 1.5f));
    ASSERT_TRUE(RyEventQueuePostWindowReshape(&stack, 2.0f));
    EXPECT_EQ(Queue(), "rr");
    // The newer reshape is not written into the old record's place: the stack's first record goes
    // and the new one joins the end, so the other stack's record now comes first.
    EXPECT_EQ(RyEventQueueGetFirst()->scale, 1.5f);
    EXPECT_EQ(RyEventQueueGetFirst()->next->scale, 2.0f);
}

TEST_F(EventQueueTest, MouseMovesCollapseIntoTheNewest)
{
    struct Row
    {
        const char *name;
        const char *between;
        const char *queue;
    };
    const Row rows[] = {
        {"two moves leave the second", "", "2"},
        {"a press between keeps both", "p", "1p2"},
        {"another stack's press does not", "o", "p2"},
        {"a key press is not a mouse record", "k", "k2"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // Empties the queue between rows. Posting works again afterwards without another
        // initialise.
        RyEventQueueFinalize();
        ASSERT_TRUE(RyEventQueuePostMousePosition(&stack, 0, 0, 1, 0));
        for (const char *step = row.between; *step != 0; step++)
        {
            // The letter 'o' posts a press to the other stack, which Queue() still writes as 'p'.
            // That is why its row expects "p2".
            bool posted = *step == 'k' ? RyEventQueuePostKeyPress(&stack, 0, 'a', 'a', kRyKeyDown)
                                       : RyEventQueuePostMousePress(*step == 'p' ? &stack : &other,
                                                                    0, 0, kRyMousePressed, 0);
            ASSERT_TRUE(posted);
        }
        ASSERT_TRUE(RyEventQueuePostMousePosition(&stack, 0, 0, 2, 0));
        EXPECT_EQ(Queue(), row.queue);
    }
}

TEST_F(EventQueueTest, TakingAClick)
{
    ASSERT_TRUE(RyEventQueuePostMousePosition(&stack, 0, 0, 7, 9));
    ASSERT_TRUE(RyEventQueuePostMousePress(&stack, 0, 0, kRyMousePressed, 1));
    ASSERT_TRUE(RyEventQueuePostKeyPress(&stack, 0, 'a', 'a', kRyKeyDown));
    ASSERT_TRUE(RyEventQueuePostMousePress(&stack, 0, 5, kRyMouseReleased, 1));
    ASSERT_TRUE(RyEventQueuePostMousePosition(&stack, 0, 0, 3, 0));
    // Button 1 is the left button (0 in the record): no pair of it is queued.
    EXPECT_FALSE(RyEventQueueGetMouseClick(1));
    // A failed request takes nothing from the queue.
    EXPECT_EQ(Queue(), "7pku3");
    EXPECT_TRUE(RyEventQueueGetMouseClick(2));
    // The pair goes together with the move before it, while the key press between them and the
    // later move stay in order.
    EXPECT_EQ(Queue(), "k3");
    // The modifiers are those of the release, which was posted with 5, and not those of the press,
    // posted with 0.
    EXPECT_EQ(RyInputState.modifiers, 5);
    // The press carries no position, so the click's place comes from the move queued before it, at
    // 7, 9.
    EXPECT_EQ(RyInputState.click_x, 7);
    EXPECT_EQ(RyInputState.click_y, 9);
    EXPECT_FALSE(RyEventQueueGetMouseClick(0));
}

TEST_F(EventQueueTest, PressesWithinTheIntervalCountAsADoubleClick)
{
    struct Row
    {
        const char *name;
        uint32_t after_release;
        uint32_t count;
    };
    // The limit lies between these rows: with the release at 1010, a press at 1259 counts and one
    // at 1260 does not.
    const Row rows[] = {{"249 ms after", 249, 1}, {"250 ms after", 250, 0}};
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        // With the last release at 0, the first press at 1000 is too late to count, so only the
        // second press can raise the count.
        RyInputState.last_release_time = 0;
        RyInputState.click_count = 0;
        ASSERT_TRUE(RyEventQueuePostMouseFocus(&stack, 0, true));
        ASSERT_TRUE(RyEventQueuePostMousePress(&stack, 1000, 0, kRyMousePressed, 0));
        ASSERT_TRUE(RyEventQueuePostMousePress(&stack, 1010, 0, kRyMouseReleased, 0));
        ASSERT_TRUE(
            RyEventQueuePostMousePress(&stack, 1010 + row.after_release, 0, kRyMousePressed, 0));
        // Dispatch answers false once the queue is empty, which ends the loop.
        while (RyEventQueueDispatch())
        {
        }
        EXPECT_EQ(RyInputState.click_count, row.count);
        // The second press has no release after it, so the bit of button 0 is still set.
        EXPECT_EQ(RyInputState.buttons, 1);
        EXPECT_EQ(RyObjectHandle::Get(RyInputState.click_stack), &stack);
        // TearDown does not reset the buttons, so they are cleared here for the next row and the
        // next test.
        RyInputState.buttons = 0;
    }
}

TEST_F(EventQueueTest, RemovingAnObjectsEvents)
{
    ASSERT_TRUE(RyEventQueuePostMouseFocus(&stack, 0, true));
    ASSERT_TRUE(RyEventQueuePostKeyPress(&other, 0, 'a', 'a', kRyKeyDown));
    ASSERT_TRUE(RyEventQueuePostWindowReshape(&stack, 1));
    ASSERT_TRUE(RyEventQueuePostResume());
    RyEventQueueRemoveForObject(&stack);
    // The focus and the reshape of the stack are gone. The key press belongs to the other stack
    // and the resume to none, so both stay.
    EXPECT_EQ(Queue(), "k?");
    {
        RyObject doomed;
        ASSERT_TRUE(RyEventQueuePostKeyFocus(&doomed, true));
    }
    // A dead stack's events go with any purge.
    RyEventQueueRemoveForObject(nullptr);
    EXPECT_EQ(Queue(), "k?");
}

// Writes its letter when dispatched and '~' when destroyed, so the log shows both the order of
// events and the moment each one is deleted. The log is held by reference and must outlive the
// queued probe.
struct Probe : RyEventQueueCustomEvent
{
    std::string &log;
    char letter;
    Probe(std::string &into, char with) : log(into), letter(with) {}
    ~Probe() override { log += '~'; }
    void Dispatch() override { log += letter; }
};

TEST_F(EventQueueTest, CustomEventsAndNotifications)
{
    std::string log;
    // The queue takes over the object and deletes it, after dispatch or when finalising, so the
    // test keeps no pointer to it.
    ASSERT_TRUE(RyEventQueuePostCustom(new Probe(log, 'a')));
    ASSERT_TRUE(RyEventQueuePostCustomFirst(new Probe(log, 'b')));
    ASSERT_TRUE(
        RyEventQueuePostNotify([](void *context, bool delivered)
                               { *static_cast<std::string *>(context) += delivered ? "D" : "N"; },
                               &log));
    ASSERT_TRUE(RyEventQueuePostCustom(new Probe(log, 'c')));
    EXPECT_TRUE(RyEventQueueDispatch());
    EXPECT_TRUE(RyEventQueueDispatch());
    // The one posted first-in-line overtakes 'a', and each probe is destroyed before the next is
    // dispatched.
    EXPECT_EQ(log, "b~a~");
    // Finalising tells the notify callback once and only destroys the custom event.
    RyEventQueueFinalize();
    // The callback gets delivered as false and writes "N". The last probe writes only '~', because
    // its Dispatch never runs.
    EXPECT_EQ(log, "b~a~N~");
    EXPECT_FALSE(RyEventQueueDispatch());
}

TEST_F(EventQueueTest, AShutDownRequestNobodyRefusesQuits)
{
    // With no card to ask, nobody handles "shutDownRequest", so nobody refuses it.
    RyEventQueueCurrentCardOfDefaultStack = [] { return static_cast<RyObject *>(nullptr); };
    ASSERT_TRUE(RyEventQueuePostShutdownRequest());
    EXPECT_TRUE(RyEventQueueDispatch());
    EXPECT_EQ(RyQuitFlag, 1u);
    // The quit flags and the card hook are globals that TearDown does not touch, so the test puts
    // them back itself.
    RyQuitFlag = 0;
    RyQuitting = false;
    RyEventQueueCurrentCardOfDefaultStack = nullptr;
}

// The queue as the whole-queue walk would leave it: each record as (type, stack, x), the walk's
// coalescing done over this copy after every post.
struct ModelRecord
{
    // The defaulted comparison below covers all three fields, so two queues are equal only if
    // type, stack and x agree at every position.
    uint32_t type;
    int stack;
    int32_t x;
    bool operator==(const ModelRecord &) const = default;
};

TEST_F(EventQueueTest, CoalescingByTheNotesEqualsTheWholeQueueWalk)
{
    RyObject stacks[3];
    std::vector<ModelRecord> model;
    auto actual = [&stacks]
    {
        std::vector<ModelRecord> records;
        for (const RyEventQueueEvent *event = RyEventQueueGetFirst(); event != nullptr;
             event = event->next)
        {
            // The handle is resolved to an index into the local stacks, and -1 would mark a record
            // whose stack is none of them.
            int index = -1;
            for (int i = 0; i < 3; i++)
                if (RyObjectHandle::Get(event->handle) == &stacks[i]) index = i;
            records.push_back({event->type, index, event->x});
        }
        return records;
    };
    // The seed is fixed, so a failing step number comes up again on the next run.
    std::mt19937 random(20);
    for (int step = 0; step < 4000; step++)
    {
        int which = int(random() % 3);
        RyObject *stack = &stacks[which];
        // Each step gives a different x, so dropping the wrong one of two moves shows in the
        // comparison.
        int32_t x = step;
        switch (random() % 10)
        {
        case 0:
        case 1:
        case 2:
        case 3:
        {
            ASSERT_TRUE(RyEventQueuePostMousePosition(stack, 0, 0, x, 0));
            // Finds the stack's last mouse record and keeps its index only if that is a move. For
            // a move, then a press on the same stack, the press sets the candidate back to -1 and
            // both moves stay. Records of other stacks and key presses are passed over. The range
            // test relies on the mouse types lying together from focus to position.
            int candidate = -1;
            for (int i = 0; i < int(model.size()); i++)
                if (model[i].type >= kRyEventMouseFocus && model[i].type <= kRyEventMousePosition &&
                    model[i].stack == which)
                    candidate = model[i].type == kRyEventMousePosition ? i : -1;
            if (candidate >= 0) model.erase(model.begin() + candidate);
            model.push_back({kRyEventMousePosition, which, x});
            break;
        }
        case 4:
            ASSERT_TRUE(RyEventQueuePostMousePress(stack, 0, 0, kRyMousePressed, 0));
            model.push_back({kRyEventMousePress, which, 0});
            break;
        case 5:
            ASSERT_TRUE(RyEventQueuePostKeyPress(stack, 0, 'a', 'a', kRyKeyDown));
            model.push_back({kRyEventKeyPress, which, 0});
            break;
        case 6:
        {
            ASSERT_TRUE(RyEventQueuePostWindowReshape(stack, 1.0f));
            // Each stack has at most one reshape in the model, so the first match is the only one.
            // The loop must stop there, since erasing makes the iterator invalid.
            for (auto record = model.begin(); record != model.end(); ++record)
                if (record->type == kRyEventWindowReshape && record->stack == which)
                {
                    model.erase(record);
                    break;
                }
            model.push_back({kRyEventWindowReshape, which, 0});
            break;
        }
        case 7:
            ASSERT_TRUE(RyEventQueuePostMouseWheel(stack, 0, 0, 0, 1));
            model.push_back({kRyEventMouseWheel, which, 0});
            break;
        case 8:
            // Dispatch answers false on an empty queue, and then the model has no first record to
            // erase either.
            if (RyEventQueueDispatch()) model.erase(model.begin());
            break;
        default:
            // Now and then one stack's records all go, from anywhere in the queue.
            if (random() % 8 == 0)
            {
                // Removal can take records from the middle of the queue, including a move or
                // reshape that a later post would have replaced. Coalescing must go on correctly
                // after that.
                RyEventQueueRemoveForObject(stack);
                std::erase_if(model,
                              [which](const ModelRecord &record) { return record.stack == which; });
            }
            else if (RyEventQueueDispatch())
                model.erase(model.begin());
            break;
        }
        // Comparing after every step names the first one where queue and model part.
        ASSERT_EQ(actual(), model) << "after step " << step;
    }
}

TEST_F(EventQueueTest, PostsFromCompiledModulesAreChecked)
{
    EXPECT_FALSE(RyEventQueuePostMousePosition(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(RyEventQueuePostKeyPress(nullptr, 0, 'a', 'a', kRyKeyDown));
    EXPECT_FALSE(RyEventQueuePostWindowReshape(nullptr, 1.0f));
    // A refused post leaves no record behind.
    EXPECT_EQ(RyEventQueueGetFirst(), nullptr);
    struct Row
    {
        const char *name;
        uint32_t posted;
        uint32_t queued;
    };
    // The rows sit on the edges: 0x10FFFF is the last code point and is kept, while one past it
    // and both ends of the surrogate range become the replacement character U+FFFD.
    const Row rows[] = {
        {"a character past the last plane", 0x110000, 0xFFFD},
        {"a high surrogate", 0xD800, 0xFFFD},
        {"a low surrogate", 0xDFFF, 0xFFFD},
        {"the last character", 0x10FFFF, 0x10FFFF},
        {"an emoji", 0x1F600, 0x1F600},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(RyEventQueuePostKeyPress(&stack, 0, row.posted, 0, kRyKeyDown));
        EXPECT_EQ(RyEventQueueGetFirst()->character, row.queued);
        // Empties the queue, so that the first record in the next row is that row's own.
        EXPECT_TRUE(RyEventQueueDispatch());
    }
    // Composed text is copied by its length only, with no end mark needed after it.
    const char16_t text[] = {u'a', u'b', u'c'};
    ASSERT_TRUE(RyEventQueuePostImeCompose(&stack, true, 0, text, 2));
    // Building the string here reads up to a zero, so the queue's copy must end with one although
    // the source did not. The 'c' past the given length must not appear.
    EXPECT_EQ(std::u16string(RyEventQueueGetFirst()->composed), u"ab");
}

} // namespace

// The id cache: the capacity ladder it grows along, room reserved ahead for a batch, tombstones
// left by objects that went without being removed, their reuse and the rebuild that clears them; a
// stack's first miss caching its whole control list, and a miss answered from the cache once it
// holds every control, until anything could have made it wrong.
#include "stack/core/id_cache.h"
#include "stack/group/group.h"
#include "stack_test_support.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace
{

struct Numbered : RyObject
{
    explicit Numbered(uint32_t id) { SetId(id); }
};

std::vector<std::unique_ptr<Numbered>> Objects(uint32_t count, uint32_t first = 1)
{
    std::vector<std::unique_ptr<Numbered>> objects;
    for (uint32_t i = 0; i < count; i++)
        objects.push_back(std::make_unique<Numbered>(first + i));
    return objects;
}

TEST(StackIdCache, GrowsOnlyWhenFull)
{
    const struct
    {
        uint32_t inserted;
        uint32_t capacity;
    } rows[] = {{1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 13}, {72, 127}, {127, 127}, {128, 251}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.inserted);
        auto objects = Objects(row.inserted, 1002);
        RyStackIdCache cache;
        cache.Init();
        ASSERT_TRUE(cache.Grow(1));
        for (auto &object : objects)
            ASSERT_TRUE(cache.Insert(object.get()));
        EXPECT_EQ(cache.GetCapacity(), row.capacity);
        EXPECT_EQ(cache.GetCount(), row.inserted);
        for (auto &object : objects)
            EXPECT_EQ(cache.Find(object->GetId()), object.get());
    }
}

TEST(StackIdCache, AGoneHandleBecomesATombstoneAndIsReused)
{
    auto objects = Objects(3);
    RyStackIdCache cache;
    cache.Init();
    ASSERT_TRUE(cache.Grow(1));
    for (auto &object : objects)
        ASSERT_TRUE(cache.Insert(object.get()));
    objects[1].reset();
    EXPECT_EQ(cache.GetCount(), 3u);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(cache.GetCount(), 2u);
    // The freed slot takes the next object; the table does not grow.
    Numbered later(40);
    ASSERT_TRUE(cache.Insert(&later));
    EXPECT_EQ(cache.GetCapacity(), 3u);
    EXPECT_EQ(cache.GetCount(), 3u);
    cache.Remove(&later);
    EXPECT_EQ(cache.Find(40), nullptr);
    EXPECT_EQ(cache.GetCount(), 2u);
    Numbered again(41);
    ASSERT_TRUE(cache.Insert(&again));
    EXPECT_EQ(cache.GetCapacity(), 3u);
    // An object with an id already held takes that entry's place.
    Numbered twin(41);
    ASSERT_TRUE(cache.Insert(&twin));
    EXPECT_EQ(cache.Find(41), &twin);
    EXPECT_EQ(cache.GetCount(), 3u);
}

// Ids sharing one home slot in a table of 7: the first is answered from its home slot, the
// others after a probe. An entry answers only for the id its object has now, wherever it lies:
// one whose id changed is passed, and a tombstone left in the home slot by the same id is never
// taken for its object.
TEST(StackIdCache, AnEntryAnswersOnlyForItsObjectsIdAtHomeAndAfterAProbe)
{
    std::vector<uint32_t> ids;
    for (uint32_t id = 1002; ids.size() < 3; id++)
        if (RyStackIdCache::HomeOf(RyStackIdCache::Hash(id), 7) ==
            RyStackIdCache::HomeOf(RyStackIdCache::Hash(1002), 7))
            ids.push_back(id);
    std::vector<std::unique_ptr<Numbered>> objects;
    RyStackIdCache cache;
    cache.Init();
    ASSERT_TRUE(cache.Reserve(6));
    ASSERT_EQ(cache.GetCapacity(), 7u);
    for (uint32_t id : ids)
    {
        objects.push_back(std::make_unique<Numbered>(id));
        ASSERT_TRUE(cache.Insert(objects.back().get()));
    }
    uint32_t type = 0;
    for (size_t i = 0; i < ids.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cache.Find(ids[i], type), objects[i].get());
        EXPECT_EQ(type, objects[i]->GetType());
    }
    const struct
    {
        const char *name;
        size_t moved;
    } rows[] = {{"at home", 0}, {"after a probe", 2}};
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        objects[row.moved]->SetId(900000 + uint32_t(row.moved));
        EXPECT_EQ(cache.Find(ids[row.moved], type), nullptr);
        EXPECT_EQ(cache.Find(900000 + uint32_t(row.moved), type), nullptr);
        objects[row.moved]->SetId(ids[row.moved]);
        EXPECT_EQ(cache.Find(ids[row.moved], type), objects[row.moved].get());
    }
    cache.Remove(objects[0].get());
    EXPECT_EQ(cache.Find(ids[0], type), nullptr);
    EXPECT_EQ(cache.Find(ids[1], type), objects[1].get());
    Numbered again(ids[0]);
    ASSERT_TRUE(cache.Insert(&again));
    EXPECT_EQ(cache.Find(ids[0], type), &again);
}

TEST(StackIdCache, ReservesRoomUnderTheThresholdAndNeverShrinks)
{
    const struct
    {
        uint32_t held, reserved, capacity;
    } rows[] = {
        {0, 200, 383},  // 200 fits under 237, the threshold of 383 slots
        {0, 3, 3},      // 3 fits under the first size's threshold
        {100, 50, 127}, // holding more than asked for: as grown by the inserts
        {100, 237, 383},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.reserved);
        auto objects = Objects(row.held, 1002);
        RyStackIdCache cache;
        cache.Init();
        ASSERT_TRUE(cache.Grow(1));
        for (auto &object : objects)
            ASSERT_TRUE(cache.Insert(object.get()));
        ASSERT_TRUE(cache.Reserve(row.reserved));
        EXPECT_EQ(cache.GetCapacity(), row.capacity);
        EXPECT_EQ(cache.GetCount(), row.held);
        for (auto &object : objects)
            EXPECT_EQ(cache.Find(object->GetId()), object.get());
    }
}

// A stack that deletes whole cards of controls and makes new ones leaves tombstones behind; the
// table is rebuilt at its size before they fill it, and the rebuild keeps every live entry,
// drops the removed ones and those whose objects went without being removed.
TEST(StackIdCache, RemovalsAndNewIdsRoundAfterRoundKeepTheTableAtItsSize)
{
    RyStackIdCache cache;
    cache.Init();
    ASSERT_TRUE(cache.Reserve(200));
    const uint32_t capacity = cache.GetCapacity();
    std::unique_ptr<Numbered> kept = std::make_unique<Numbered>(1);
    std::unique_ptr<Numbered> dying = std::make_unique<Numbered>(2);
    ASSERT_TRUE(cache.Insert(kept.get()));
    ASSERT_TRUE(cache.Insert(dying.get()));
    dying.reset();
    for (uint32_t round = 0; round < 8; round++)
    {
        SCOPED_TRACE(round);
        auto objects = Objects(200, 1000 + 200 * round);
        for (auto &object : objects)
            ASSERT_TRUE(cache.Insert(object.get()));
        EXPECT_EQ(cache.GetCapacity(), capacity);
        for (auto &object : objects)
            EXPECT_EQ(cache.Find(object->GetId()), object.get());
        for (auto &object : objects)
            cache.Remove(object.get());
        for (auto &object : objects)
            EXPECT_EQ(cache.Find(object->GetId()), nullptr);
        EXPECT_EQ(cache.Find(1), kept.get());
        EXPECT_EQ(cache.Find(2), nullptr);
        EXPECT_EQ(cache.GetCount(), 1u) << "only the kept object's entry is left";
    }
}

class StackLookupTest : public StackFixture
{
  public:
    // For the rows' changes, which are not members.
    using StackFixture::Add;
    using StackFixture::card;
    using StackFixture::stack;
    // What a row of the table leaves behind for the next one.
    RyControl *removed = nullptr;
    std::unique_ptr<Numbered> other;
};

TEST_F(StackLookupTest, ControlsByIdAreCachedOnTheFirstFind)
{
    TestControl *button = Add();
    TestControl *field = Add(kRyTypeField);
    EXPECT_EQ(stack->GetIdCache(), nullptr);
    EXPECT_EQ(stack->FindControlById(kRyTypeField, field->GetId(), false), field);
    ASSERT_NE(stack->GetIdCache(), nullptr);
    EXPECT_EQ(stack->IdCacheFind(field->GetId()), field);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, field->GetId(), false), nullptr);
    EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, button->GetId(), false), button);
    EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, 9999, false), nullptr);
    stack->RemoveControl(field);
    card->DetachControl(field);
    stack->IdCacheRemove(field);
    EXPECT_EQ(stack->FindControlById(kRyTypeField, field->GetId(), false), nullptr);
    delete field;
}

TEST_F(StackLookupTest, TheFirstMissCachesTheWholeListInARoomyTable)
{
    std::vector<TestControl *> controls;
    for (int i = 0; i < 200; i++)
        controls.push_back(Add());
    // Two controls with one id: the first in the list is the one found, before and after.
    TestControl *twin = Add();
    twin->SetId(controls[10]->GetId());
    EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, controls[150]->GetId(), false),
              controls[150]);
    ASSERT_NE(stack->GetIdCache(), nullptr);
    EXPECT_EQ(stack->GetIdCache()->GetCount(), 200u);
    EXPECT_EQ(stack->GetIdCache()->GetCapacity(), 383u);
    for (TestControl *control : controls)
        EXPECT_EQ(stack->IdCacheFind(control->GetId()), control);
    EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, twin->GetId(), false), controls[10]);
    EXPECT_EQ(stack->FindControlById(kRyTypeAnyControl, 9999, false), nullptr);
    EXPECT_EQ(stack->GetIdCache()->GetCapacity(), 383u) << "a second miss finds the room made";
}

// A full walk leaves the cache holding every control, so the next miss is answered without
// one; each change below must still find its control, which a cache wrongly taken as holding
// every control would miss.
TEST_F(StackLookupTest, AMissAfterAFullWalkStillFindsWhatChangedSince)
{
    struct Row
    {
        const char *name;
        // Makes the change after the walk; answers the lookup that must find `wanted`.
        std::function<void(StackLookupTest &, uint32_t &type, uint32_t &id, bool &in_groups,
                           RyControl *&wanted)>
            change;
    };
    const Row rows[] = {
        {"an id changed",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             wanted = t.stack->GetControls();
             wanted->SetId(70000);
             type = kRyTypeButton;
             id = 70000;
         }},
        {"a control added",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             wanted = t.Add(kRyTypeField);
             type = kRyTypeField;
             id = wanted->GetId();
         }},
        {"one of two controls sharing an id removed",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             // Set before the walk would be the same: the walk never holds both.
             RyControl *first = t.stack->GetControls();
             wanted = t.Add();
             wanted->SetId(first->GetId());
             (void)t.stack->FindControlById(kRyTypeButton, 90000, false);
             t.stack->RemoveControl(first);
             t.card->DetachControl(first);
             t.stack->IdCacheRemove(first);
             t.removed = first;
             type = kRyTypeButton;
             id = wanted->GetId();
         }},
        {"another object cached under a control's id",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             wanted = t.stack->GetControls();
             t.other = std::make_unique<Numbered>(wanted->GetId());
             (void)t.stack->FindControlById(kRyTypeButton, 90000, false);
             t.stack->IdCacheAdd(t.other.get());
             type = kRyTypeButton;
             id = wanted->GetId();
         }},
        {"a field sharing a button's id, the button first",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             wanted = t.Add(kRyTypeField);
             wanted->SetId(t.stack->GetControls()->GetId());
             (void)t.stack->FindControlById(kRyTypeButton, 90000, false);
             type = kRyTypeField;
             id = wanted->GetId();
         }},
        {"a control moved into a new group",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &in_groups, RyControl *&wanted)
         {
             wanted = t.stack->GetControls();
             t.stack->RemoveControl(wanted);
             t.card->DetachControl(wanted);
             auto *group = new RyGroup;
             group->SetId(t.stack->NextObjectId());
             group->AppendControl(wanted);
             t.card->AttachControl(group, nullptr);
             type = kRyTypeButton;
             id = wanted->GetId();
             in_groups = true;
         }},
        {"the new group itself",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             auto *group = new RyGroup;
             group->SetId(t.stack->NextObjectId());
             t.card->AttachControl(group, nullptr);
             wanted = group;
             type = kRyTypeGroup;
             id = group->GetId();
         }},
        {"an image inside a group, found without asking for groups",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             auto *group = new RyGroup;
             group->SetId(t.stack->NextObjectId());
             t.card->AttachControl(group, nullptr);
             (void)t.stack->FindControlById(kRyTypeButton, 90000, false);
             auto *image = new TestControl(kRyTypeImage);
             image->SetId(t.stack->NextObjectId());
             group->AppendControl(image);
             wanted = image;
             type = kRyTypeImage;
             id = image->GetId();
         }},
        {"an id given when the control opens",
         [](StackLookupTest &t, uint32_t &type, uint32_t &id, bool &, RyControl *&wanted)
         {
             auto *fresh = new TestControl(kRyTypeButton);
             t.card->AttachControl(fresh, nullptr);
             (void)t.stack->FindControlById(kRyTypeButton, 90000, false);
             ASSERT_EQ(fresh->GetId(), 0u);
             (void)fresh->Open();
             ASSERT_NE(fresh->GetId(), 0u);
             wanted = fresh;
             type = kRyTypeButton;
             id = fresh->GetId();
         }},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        for (int i = 0; i < 20; i++)
            Add();
        // Two misses: the first walks and fills the cache, the second is answered by it.
        EXPECT_EQ(stack->FindControlById(kRyTypeButton, 90000, false), nullptr);
        EXPECT_EQ(stack->FindControlById(kRyTypeField, stack->GetControls()->GetId(), false),
                  nullptr);
        uint32_t type = 0, id = 0;
        bool in_groups = false;
        RyControl *wanted = nullptr;
        row.change(*this, type, id, in_groups, wanted);
        EXPECT_EQ(stack->FindControlById(type, id, in_groups), wanted);
        // Found again, now from the cache or a fresh walk, and a miss stays a miss.
        EXPECT_EQ(stack->FindControlById(type, id, in_groups), wanted);
        EXPECT_EQ(stack->FindControlById(kRyTypeButton, 90001, in_groups), nullptr);
        delete removed;
        removed = nullptr;
        other.reset();
    }
}

// Controls deleted in bulk after every one was looked up by id: a deleted id finds nothing, the
// others still find theirs, and the controls made afterwards take new ids, never a deleted one,
// and are found too. Enough controls that the deletions rebuild the table on the way.
TEST_F(StackLookupTest, LookupsAfterMassDeletionFindExactlyTheLiveControls)
{
    constexpr uint32_t kCount = 3000;
    const struct
    {
        const char *name;
        // Whether the i-th of kCount controls made goes.
        bool (*goes)(uint32_t i);
        // Through the deletion of the card holding them rather than one control at a time.
        bool by_card;
    } rows[] = {
        {"every one", [](uint32_t) { return true; }, false},
        {"every other one", [](uint32_t i) { return i % 2 == 0; }, false},
        {"the newest half", [](uint32_t i) { return i >= kCount / 2; }, false},
        {"their card", [](uint32_t) { return true; }, true},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        RyCard *holder = card;
        if (row.by_card)
        {
            holder = new RyCard;
            holder->SetId(stack->NextObjectId());
            stack->AddCard(holder);
        }
        TestControl *kept_elsewhere = row.by_card ? Add() : nullptr;
        std::vector<TestControl *> made;
        for (uint32_t i = 0; i < kCount; i++)
            made.push_back(Add(kRyTypeButton, holder));
        for (TestControl *control : made)
            ASSERT_EQ(stack->FindControlById(kRyTypeAnyControl, control->GetId(), false), control);
        std::vector<uint32_t> gone;
        std::vector<TestControl *> live;
        uint32_t newest = 0;
        for (uint32_t i = 0; i < kCount; i++)
        {
            newest = std::max(newest, made[i]->GetId());
            if (row.goes(i))
            {
                gone.push_back(made[i]->GetId());
                if (!row.by_card)
                {
                    ASSERT_TRUE(made[i]->Delete(false));
                    made[i]->ScheduleDeletion(false);
                }
            }
            else
                live.push_back(made[i]);
        }
        if (row.by_card)
        {
            ASSERT_TRUE(holder->Delete(false));
            holder->ScheduleDeletion(false);
        }
        RyDeletionPoolDrainCurrent();
        if (kept_elsewhere != nullptr) live.push_back(kept_elsewhere);
        for (int round = 0; round < 2; round++)
        {
            SCOPED_TRACE(round == 0 ? "after the deletion" : "after more were made");
            for (uint32_t id : gone)
                ASSERT_EQ(stack->FindControlById(kRyTypeAnyControl, id, false), nullptr) << id;
            for (TestControl *control : live)
                ASSERT_EQ(stack->FindControlById(kRyTypeAnyControl, control->GetId(), false),
                          control);
            if (round == 1) break;
            for (uint32_t i = 0; i < kCount / 2; i++)
            {
                TestControl *fresh = Add();
                ASSERT_GT(fresh->GetId(), newest) << "a deleted control's id is never given again";
                live.push_back(fresh);
            }
        }
    }
}

// While a group is edited its children are the stack's controls and the cache's answers for
// them end when editing does: the real list is searched again.
TEST_F(StackLookupTest, AMissAfterGroupEditingFindsTheRealControls)
{
    TestControl *outside = Add();
    auto *group = new RyGroup;
    group->SetId(stack->NextObjectId());
    auto *child = new TestControl;
    child->SetId(stack->NextObjectId());
    group->AppendControl(child);
    card->AttachControl(group, nullptr);
    stack->OpenWindow(kRyStackModeTopLevel);
    ASSERT_GT(child->GetOpenCount(), 0u);
    stack->StartEditingGroup(*group);
    ASSERT_EQ(stack->GetControls(), child);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, 90000, false), nullptr);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, child->GetId(), false), child);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, outside->GetId(), false), outside);
    // A control made while editing joins the group.
    TestControl *made = Add();
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, made->GetId(), false), made);
    stack->StopEditingGroup();
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, 90000, false), nullptr);
    EXPECT_EQ(stack->FindControlById(kRyTypeGroup, group->GetId(), false), group);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, outside->GetId(), false), outside);
    EXPECT_EQ(stack->FindControlById(kRyTypeButton, made->GetId(), true), made);
    stack->CloseWindow();
}

} // namespace

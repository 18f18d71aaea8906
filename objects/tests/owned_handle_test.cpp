// The handle holder: it keeps a handle alive past its object, and lets go of its reference on
// every way out.
#include <gtest/gtest.h>

#include <utility>

#include "objects/object/deletion_pool.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"

namespace
{

struct Plain : RyObject
{
};

class OwnedHandleTest : public testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(RyDeletionPoolsInitialize()); }
    void TearDown() override { RyDeletionPoolsFinalize(); }
};

} // namespace

TEST_F(OwnedHandleTest, RetainingHoldsOneReferenceUntilTheScopeEnds)
{
    auto *object = new Plain;
    RyObjectHandle *handle = object->GetHandle();
    ASSERT_EQ(handle->count, 1u);
    {
        RyOwnedHandle held = RyOwnedHandle::Retaining(handle);
        EXPECT_EQ(handle->count, 2u);
        EXPECT_EQ(held.get(), handle);
        EXPECT_EQ(held.Resolve(), object);
        EXPECT_TRUE(held.IsValid());
        RyOwnedHandle moved(std::move(held));
        EXPECT_EQ(held.get(), nullptr);
        EXPECT_EQ(handle->count, 2u);
    }
    EXPECT_EQ(handle->count, 1u);
    object->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
}

TEST_F(OwnedHandleTest, AHeldHandleOutlivesItsObjectAndAnswersNothing)
{
    auto *object = new Plain;
    RyOwnedHandle held = RyOwnedHandle::Retaining(object->GetHandle());
    object->ScheduleDeletion(false);
    RyDeletionPoolDrainCurrent();
    EXPECT_FALSE(held.IsValid());
    EXPECT_EQ(held.Resolve(), nullptr);
    EXPECT_EQ(held.get()->count, 1u);
    // Taking the reference over leaves the holder empty; a new holder then releases it.
    RyOwnedHandle other(held.take());
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_FALSE(RyOwnedHandle().IsValid());
    other.reset();
    EXPECT_EQ(other.get(), nullptr);
}

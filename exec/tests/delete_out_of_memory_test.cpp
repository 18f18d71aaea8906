// Deleting objects when the list of their handles cannot be made: the delete command stops
// with the out-of-memory error and leaves every object where it was. The program's array
// allocation without exceptions refuses once when a test asks it to.
#include <gtest/gtest.h>

#include <new>

#include "exec/interface/interface.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "objects/object/handle.h"
#include "script/error_numbers.h"
#include "script/tests/exec_test_support.h"
#include "stack/core/stack.h"

namespace
{

bool s_refuse_next_array = false;

} // namespace

// Only this form is replaced; it hands every block it does make out of the default form, so the
// matching delete frees it as usual.
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    if (s_refuse_next_array)
    {
        s_refuse_next_array = false;
        return nullptr;
    }
    try
    {
        return ::operator new[](size);
    }
    catch (const std::bad_alloc &)
    {
        return nullptr;
    }
}

namespace
{

class DeleteOutOfMemoryTest : public ExecTest
{
  protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        s_refuse_next_array = false;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyPredefinedNamesFinalize();
        ExecTest::TearDown();
    }
};

TEST_F(DeleteOutOfMemoryTest, NoRoomForTheHandlesIsOutOfMemoryAndDeletesNothing)
{
    auto *stack = new RyStack;
    RyObjectHandle *handle = RyObjectHandle::Retain(stack->GetHandle());
    RyObject *objects[] = {stack};
    RyExecContext context;
    s_refuse_next_array = true;
    RyExecInterface::ExecDeleteObjects(context, objects, 1);
    EXPECT_FALSE(s_refuse_next_array);
    EXPECT_TRUE(context.HasError());
    EXPECT_EQ(ExecErrorText(), "1,0,0");
    EXPECT_EQ(kRyExecErrorOutOfMemory, 1);
    EXPECT_TRUE(RyObjectHandle::IsValid(handle));
    RyObjectHandle::Release(handle);
    delete stack;
}

} // namespace

// What every routine of the runtime library keeps to when it fails: the output it was handed
// stays as it was, the status is 0, and its error line is recorded unless recording is locked.
#include <gtest/gtest.h>

#include <functional>

#include "exec/engine/engine.h"
#include "objects/object/object.h"
#include "script/chunk_level.h"
#include "script/tests/exec_test_support.h"

namespace
{

class ExecConventionsTest : public ExecTest
{
  protected:
    // Runs the failing call with a marked output, unlocked and then under the error lock.
    void ExpectFailure(const char *name, const std::function<bool(RyExecContext &)> &call)
    {
        for (bool locked : {false, true})
        {
            SCOPED_TRACE(std::string(name) + (locked ? ", locked" : ""));
            RyExecErrors->Clear();
            RyExecContext context(&object);
            if (locked) RyErrorLock++;
            bool untouched = call(context);
            if (locked) RyErrorLock--;
            EXPECT_TRUE(untouched);
            EXPECT_EQ(context.GetStatus(), kRyExecStatusError);
            EXPECT_EQ(ExecErrorText().empty(), locked) << ExecErrorText();
        }
    }

    static bool IsMark(const RyExecValue &value)
    {
        return value.type == kRyExecValueTypeDouble && value.number == 42;
    }
    static RyExecValue Mark()
    {
        RyExecValue value = RyExecValueEmpty();
        value.type = kRyExecValueTypeDouble;
        value.number = 42;
        return value;
    }

    RyObject object;
};

TEST_F(ExecConventionsTest, AFailureLeavesTheOutputAndRecordsOnlyWhenUnlocked)
{
    ExpectFailure("value of an incomplete expression",
                  [](RyExecContext &context)
                  {
                      RyExecValue value = Mark();
                      RyExecEngine::EvalValue(context, TestString("1 +"), value);
                      return IsMark(value);
                  });
    ExpectFailure("value on behalf of an object",
                  [this](RyExecContext &context)
                  {
                      RyExecValue value = Mark();
                      RyExecEngine::EvalValueOfTextWithObject(context, TestString("(1"), &object,
                                                              value);
                      return IsMark(value);
                  });
    ExpectFailure("a text that is no object reference",
                  [this](RyExecContext &context)
                  {
                      RyObjectPart found{&object, 7};
                      RyExecEngine::ResolveObjectText(context, RyValueOf(TestString("1 +").get()),
                                                      found);
                      return found.object == &object && found.part_id == 7;
                  });
}

} // namespace

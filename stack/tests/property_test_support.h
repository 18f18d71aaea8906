// Reading and writing built-in properties as a script would, on the stack fixture's objects:
// the value as text, or "(failed)" with the last execution error's code kept for the test.
#pragma once

#include <string>

#include "objects/engine/predefined_names.h"
#include "script/exec_context.h"
#include "stack/tests/stack_test_support.h"

class PropertyFixture : public StackFixture
{
  protected:
    RyExecContext context;

    void SetUp() override
    {
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        StackFixture::SetUp();
        RyExecErrors->Clear();
    }
    void TearDown() override
    {
        StackFixture::TearDown();
        RyPredefinedNamesFinalize();
    }
    std::string Read(RyObject &object, uint32_t property, bool effective = false,
                     const char *key = nullptr)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyName> key_name;
        if (key != nullptr) key_name = MakeName(key);
        RyExecValue value = RyExecValueEmpty();
        if (!object.GetProperty(context, 0, property, key_name.get(), effective, value))
        {
            RyExecValueRelease(value);
            return "(failed)";
        }
        RyExecValue text = RyExecValueEmpty();
        context.ConvertExecValue(value.type, value, kRyExecValueTypeStringRef, text);
        if (context.HasError()) return "(no text)";
        std::string utf8 = Text(RyValueAs<RyString>(text.value));
        RyExecValueRelease(text);
        return utf8;
    }
    bool Write(RyObject &object, uint32_t property, const char *text, bool effective = false,
               const char *key = nullptr)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyName> key_name;
        if (key != nullptr) key_name = MakeName(key);
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeStringRef;
        return object.SetProperty(context, 0, property, key_name.get(), effective, value);
    }
    // The execution errors recorded since the last call, one "code,line,column[,hint]" line
    // each; the list is emptied.
    std::string Errors()
    {
        RyOwned<RyString> text;
        std::string lines;
        if (!RyExecErrors->IsEmpty() && RyExecErrors->CopyText(text.out())) lines = Text(text);
        RyExecErrors->Clear();
        return lines;
    }
};

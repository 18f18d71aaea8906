// What the tests that run scripts over real stacks share: a button-typed control to hold a
// handler, and native text made into a string.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/io/primitives.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"

// A button that draws nothing and copies itself; it saves its kind byte and the common record,
// which is what a button's own fields would follow.
class TestButton final : public RyControl
{
  public:
    TestButton() = default;
    uint32_t GetType() const override { return kRyTypeButton; }
    const char *GetTypeName() const override { return "button"; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyControl *Clone(bool, uint32_t, bool) override { return new TestButton(*this); }
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override
    {
        RY_IO_TRY(RyIOWriteUInt8(kRyKindButton, handle));
        return RyControl::Save(handle, part, force_extensions, version);
    }

  private:
    TestButton(const TestButton &source) : RyControl(source) {}
};

inline RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// The scrollbar tests' stand: an open stack whose card holds one open scrollbar built from the
// kind table, the messages that reach the root logged, and the properties read and written as
// a script would.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "stack/control/kinds.h"
#include "stack/tests/property_test_support.h"

// A rectangle as a comparable, printable tuple.
inline std::tuple<int, int, int, int> Box(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

class ScrollbarFixture : public PropertyFixture
{
  protected:
    RyScrollbar *bar = nullptr;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        RyScrollbarRegisterKind();
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeTopLevel);
        bar = AddBar({10, 10, 200, 20});
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyScrollbarPart = kRyScrollPartNone;
        RyControlKindRegister(kRyKindScrollbar, nullptr);
        PropertyFixture::TearDown();
    }
    RyScrollbar *AddBar(const RyRectangle &rect)
    {
        auto *added = static_cast<RyScrollbar *>(RyControlKindCreate(kRyKindScrollbar));
        added->SetId(stack->NextObjectId());
        added->SetRect(rect);
        card->AttachControl(added, nullptr);
        (void)added->Open();
        return added;
    }
    // The messages that reached the root since the last call, without the "root " prefix;
    // the log is emptied.
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0) lines.push_back(line.substr(5));
        MessageLog().clear();
        return lines;
    }
};

// The graphic tests' stand: an open stack whose card holds one open graphic built from the kind
// table, its properties read and written as a script would.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "controls/graphic/graphic.h"
#include "controls/tests/canvas_test_support.h"
#include "stack/control/kinds.h"
#include "stack/drawing/graphics_context.h"
#include "stack/tests/property_test_support.h"

// A rectangle as a comparable, printable tuple.
inline std::tuple<int, int, int, int> Box(const RyRectangle &rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

class GraphicFixture : public PropertyFixture
{
  protected:
    RyGraphic *graphic = nullptr;

    void SetUp() override
    {
        PropertyFixture::SetUp();
        RyGraphicRegisterKind();
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeTopLevel);
        graphic = AddGraphic({10, 10, 100, 60});
    }
    void TearDown() override
    {
        RyControlKindRegister(kRyKindGraphic, nullptr);
        PropertyFixture::TearDown();
    }
    RyGraphic *AddGraphic(const RyRectangle &rect)
    {
        auto *added = static_cast<RyGraphic *>(RyControlKindCreate(kRyKindGraphic));
        added->SetId(stack->NextObjectId());
        added->SetRect(rect);
        card->AttachControl(added, nullptr);
        (void)added->Open();
        return added;
    }
};

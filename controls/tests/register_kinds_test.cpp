// The one registration of the control kinds (RyControlsRegisterKinds), as the engine's test
// environment makes it before the tests, the way start-up does: every kind with a class of this
// library reads as that class, and a kind without one reads as nothing.
#include <gtest/gtest.h>

#include <memory>

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/image/image.h"
#include "controls/scrollbar/scrollbar.h"
#include "stack/control/kinds.h"

namespace
{

TEST(ControlKinds, EveryKindWithAClassMakesThatClass)
{
    struct Row
    {
        const char *name;
        uint8_t kind;
        bool (*is_class)(RyControl *);
    } rows[] = {
        {"button", kRyKindButton,
         [](RyControl *control) { return dynamic_cast<RyButton *>(control) != nullptr; }},
        {"field", kRyKindField,
         [](RyControl *control) { return dynamic_cast<RyField *>(control) != nullptr; }},
        {"scrollbar", kRyKindScrollbar,
         [](RyControl *control) { return dynamic_cast<RyScrollbar *>(control) != nullptr; }},
        {"image", kRyKindImage,
         [](RyControl *control) { return dynamic_cast<RyImage *>(control) != nullptr; }},
        {"graphic, which has no class", kRyKindGraphic,
         [](RyControl *control) { return control == nullptr; }},
    };
    for (const Row &row : rows)
    {
        std::unique_ptr<RyControl> control(RyControlKindCreate(row.kind));
        EXPECT_TRUE(row.is_class(control.get())) << row.name;
    }
}

} // namespace

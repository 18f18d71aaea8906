// A field with the keyboard focus loses it while the look and feel changes and has it back
// after, so that it takes up the new look's focus border and caret; one whose focus-out handler
// deletes it is not asked to take the focus again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/interface/interface.h"
#include "platform/linux/tests/engine/field_font_fixture.h"
#include "stack/window/engine_view.h"

namespace
{

class LookAndFeelFocus : public DejaVuFieldFixture
{
  protected:
    void SetUp() override
    {
        DejaVuFieldFixture::SetUp();
        m_saved_look = RyLookAndFeel;
        RyObjectHandle::AssignFromObject(RyFocusedStack, stack);
        card->SetFocusedControl(field);
        field->KeyFocusIn();
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyLookAndFeel = m_saved_look;
        RyObjectHandle::AssignFromObject(RyFocusedStack, nullptr);
        DejaVuFieldFixture::TearDown();
    }
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0) sent.push_back(line.substr(5));
        MessageLog().clear();
        return sent;
    }

    uint32_t m_saved_look = 0;
};

TEST_F(LookAndFeelFocus, TheFocusedFieldHasItsFocusBackAfterTheChange)
{
    RyExecContext context(field);
    RyExecInterface::SetLookAndFeel(context, RyLookAndFeel == kRyLookMotif ? kRyLookMacintosh
                                                                           : kRyLookMotif);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"exitField", "openField"}));
    EXPECT_TRUE(field->HasState(kRyControlStateFocused));
}

} // namespace

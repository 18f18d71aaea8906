// The paint settings that ask the screen: on the X11 screen a regular polygon may have as many
// sides as it draws points in one polygon.
#include "platform/linux/tests/x11/x11_test_support.h"

#include "controls/image/interface_settings.h"
#include "exec/interface/interface.h"

namespace
{

class X11PaintSettings : public X11Fixture
{
  protected:
    void TearDown() override
    {
        RyPaintSettingsStartUp();
        X11Fixture::TearDown();
    }
};

TEST_F(X11PaintSettings, PolygonSidesStopAtTheScreensLargestPointCount)
{
    const struct
    {
        uint16_t set, answer;
    } rows[] = {{1, 3}, {200, 200}, {3500, 3500}, {9999, 3500}};
    for (const auto &row : rows)
    {
        RyExecContext context;
        RyExecInterface::SetPolySides(context, row.set);
        uint16_t answer = 0;
        RyExecInterface::GetPolySides(context, answer);
        EXPECT_EQ(answer, row.answer) << row.set;
    }
}

} // namespace

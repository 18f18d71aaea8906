// The engine-wide settings of what is shown: "editbackground", the default stack's own;
// "underlinelinks" (with its synonym "showgroups"),
// which redraws every open stack; "systemprintselector"; "windowboundingrect", the first
// display's working area until a script sets it; and the recent-card list as "recentcards" (long
// ids) and "recentnames" (short names), newest first.
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "stack/core/engine_lists.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

bool s_print_selector = true;
bool s_bounding_rect_set = false;
RyRectangle s_bounding_rect = {0, 0, 0, 0};

RyObject *DefaultStack()
{
    return RyObjectHandle::Get(RyDefaultStack);
}

void RecentList(RyExecContext &context, uint32_t kind, RyStringRef &r_value)
{
    if (RyRecentCards == nullptr)
        r_value = RyValueRetain(kRyEmptyString);
    else if (!RyRecentCards->GetList(nullptr, kind, r_value))
        context.SetStatus(kRyExecStatusError);
}

} // namespace

void RyInterfaceViewSettingsReset()
{
    RyUnderlineLinks = true;
    s_print_selector = true;
    s_bounding_rect_set = false;
    s_bounding_rect = {0, 0, 0, 0};
}

void RyExecInterface::GetEditBackground(RyExecContext &context, bool &r_value)
{
    RyObject *stack = DefaultStack();
    r_value = false;
    if (stack != nullptr &&
        !stack->GetBoolProp(context, 0, kRyPropertyEditBackground, false, r_value))
        r_value = false;
}

void RyExecInterface::SetEditBackground(RyExecContext &context, bool value)
{
    if (RyObject *stack = DefaultStack())
        stack->SetBoolProp(context, 0, kRyPropertyEditBackground, false, value);
}

void RyExecInterface::GetUnderlineLinks(RyExecContext &, bool &r_value)
{
    r_value = RyUnderlineLinks;
}

void RyExecInterface::SetUnderlineLinks(RyExecContext &, bool value)
{
    RyUnderlineLinks = value;
    RyRedrawDirtyAllStacks();
}

void RyExecInterface::GetSystemPrintSelector(RyExecContext &, bool &r_value)
{
    r_value = s_print_selector;
}

void RyExecInterface::SetSystemPrintSelector(RyExecContext &, bool value)
{
    s_print_selector = value;
}

void RyExecInterface::GetWindowBoundingRect(RyExecContext &, RyRectangle &r_value)
{
    if (s_bounding_rect_set)
    {
        r_value = s_bounding_rect;
        return;
    }
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    RyScreenContext &screen = RyScreenContextGet();
    r_value = screen.ListDisplays(false, displays, count) && displays != nullptr && count != 0
                  ? displays[0].working_area
                  : RyRectangle{0, 0, 0, 0};
}

void RyExecInterface::SetWindowBoundingRect(RyExecContext &, RyRectangle value)
{
    s_bounding_rect = value;
    s_bounding_rect_set = true;
}

void RyExecInterface::GetRecentCards(RyExecContext &context, RyStringRef &r_value)
{
    RecentList(context, kRyPropertyLongId, r_value);
}

void RyExecInterface::GetRecentNames(RyExecContext &context, RyStringRef &r_value)
{
    RecentList(context, kRyPropertyShortName, r_value);
}

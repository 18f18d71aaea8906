// "cursor" and "defaultcursor": the pointer a script shows over the tool's, and the one browsing
// shows. Ids up to 28 are the engine's own cursors; a larger id names an image found from the
// context's object, whose cursor the image control makes and keeps until the next choice, each
// setting keeping its own. The busy cursor is an animation: each setting shows its next frame.
#include "controls/image/image.h"
#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/core/image_lookup.h"
#include "stack/core/lock_state.h"

namespace
{

// The script constants' ids that mean more than one cursor of the table.
constexpr uint32_t kBusyId = 6;
constexpr uint32_t kArrowId = 29;
// The busy animation's frames are the table's entries 16 to 23.
constexpr uint32_t kBusyFirstFrame = 16;
constexpr uint32_t kBusyFrameCount = 8;

uint32_t s_busy_frame = 0;

// Shows an entry of the table in place of what the setting showed, letting go of its old image
// cursor.
void Take(uint32_t id, uint32_t &x_id, RyCursor *&x_image)
{
    RyScreenContextGet().FreeCursor(x_image);
    x_image = nullptr;
    x_id = id;
    RyStackRefreshCursor();
}

// An id past the table names an image, whose cursor the slot takes; without one error 451 is
// thrown, except for the arrow, which scripts name by such an id and which falls back to the
// table's.
void Set(RyExecContext &context, uint32_t id, bool animate, RyCursorSlot which)
{
    if (context.HasError()) return;
    bool script = which == kRyCursorSlotScript;
    uint32_t &slot_id = script ? RyScriptCursor : RyDefaultCursor;
    RyCursor *&slot_image = script ? RyScriptImageCursor : RyDefaultImageCursor;
    if (id < kRyBuiltinCursorCount)
    {
        if (animate && id == kBusyId)
        {
            id = kBusyFirstFrame + s_busy_frame;
            s_busy_frame = (s_busy_frame + 1) % kBusyFrameCount;
        }
        Take(id, slot_id, slot_image);
        return;
    }
    if (auto *image =
            dynamic_cast<RyImage *>(RyStackResolveImage(context.GetObject(), id, nullptr)))
        if (RyCursorSetFromImage(*image, which) != nullptr) return;
    if (id == kArrowId)
        Take(kRyCursorArrow, slot_id, slot_image);
    else
        context.Throw(kRyExecErrorNoCursorImage);
}

} // namespace

void RyExecInterface::GetCursor(RyExecContext &, uint32_t *&x_value)
{
    if (RyScriptCursor == 0)
        x_value = nullptr;
    else
        *x_value = RyScriptCursor;
}

void RyExecInterface::SetCursor(RyExecContext &context, const uint32_t *value)
{
    if (value == nullptr)
    {
        if (!context.HasError()) Take(0, RyScriptCursor, RyScriptImageCursor);
        return;
    }
    Set(context, *value, true, kRyCursorSlotScript);
}

void RyExecInterface::GetDefaultCursor(RyExecContext &, uint32_t &r_value)
{
    r_value = RyDefaultCursor;
}

void RyExecInterface::SetDefaultCursor(RyExecContext &context, uint32_t value)
{
    Set(context, value, false, kRyCursorSlotDefault);
}

void RyExecInterface::FinalizeCursors()
{
    RyScreenContext &screen = RyScreenContextGet();
    screen.FreeCursor(RyScriptImageCursor);
    screen.FreeCursor(RyDefaultImageCursor);
    RyScriptImageCursor = RyDefaultImageCursor = nullptr;
    RyScriptCursor = RyDefaultCursor = 0;
    s_busy_frame = 0;
}

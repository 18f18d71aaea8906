// "cursor" and "defaultcursor": the pointer a script shows over the tool's, and the one browsing
// shows. Ids up to 28 are the engine's own cursors; a larger id names an image found from the
// context's object, whose cursor is made here and kept until the next choice, each setting
// keeping its own. The busy cursor is an animation: each setting shows its next frame.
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

// What an id shows: an entry of the table, or a cursor made from an image (given to the caller).
struct Choice
{
    uint32_t id = 0;
    RyCursor *image = nullptr;
};

// False, with error 451 thrown, when an id past the table names no image; the arrow, which
// scripts name by such an id, falls back to the table's.
bool Choose(RyExecContext &context, uint32_t id, bool animate, Choice &r_choice)
{
    if (id < kRyBuiltinCursorCount)
    {
        if (animate && id == kBusyId)
        {
            r_choice.id = kBusyFirstFrame + s_busy_frame;
            s_busy_frame = (s_busy_frame + 1) % kBusyFrameCount;
        }
        else
            r_choice.id = id;
        return true;
    }
    if (auto *image =
            dynamic_cast<RyImage *>(RyStackResolveImage(context.GetObject(), id, nullptr)))
        if ((r_choice.image = image->CreateCursor()) != nullptr)
        {
            r_choice.id = id;
            return true;
        }
    if (id == kArrowId)
    {
        r_choice.id = kRyCursorArrow;
        return true;
    }
    context.Throw(kRyExecErrorNoCursorImage);
    return false;
}

// Stores the choice in place of what the setting showed, letting go of its old image cursor.
void Take(const Choice &choice, uint32_t &x_id, RyCursor *&x_image)
{
    RyScreenContextGet().FreeCursor(x_image);
    x_image = choice.image;
    x_id = choice.id;
    RyStackRefreshCursor();
}

void Set(RyExecContext &context, uint32_t id, bool animate, uint32_t &x_id, RyCursor *&x_image)
{
    if (context.HasError()) return;
    Choice choice;
    if (Choose(context, id, animate, choice)) Take(choice, x_id, x_image);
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
        if (!context.HasError()) Take({}, RyScriptCursor, RyScriptImageCursor);
        return;
    }
    Set(context, *value, true, RyScriptCursor, RyScriptImageCursor);
}

void RyExecInterface::GetDefaultCursor(RyExecContext &, uint32_t &r_value)
{
    r_value = RyDefaultCursor;
}

void RyExecInterface::SetDefaultCursor(RyExecContext &context, uint32_t value)
{
    Set(context, value, false, RyDefaultCursor, RyDefaultImageCursor);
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

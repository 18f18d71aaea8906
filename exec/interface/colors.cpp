// The engine-wide interface colours, the backdrop and the stack-file version that scripts set as
// global properties. Each colour keeps the name it was given; the getters hand out a copy
// holding a reference of its own, which the property machinery frees after formatting it.
#include "exec/interface/interface.h"
#include "platform/interface/screen_context.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"

namespace
{

// The values index both kDefaultColors and s_colors, so the order here must match the order of
// their initialisers. kColorSlotCount must stay last: it sizes both arrays and bounds the loop in
// Finalize. A new slot needs an entry in each array.
enum ColorSlot : uint32_t
{
    kHilite,
    kAccent,
    kLink,
    kLinkHilite,
    kLinkVisited,
    kSelectionHandle,
    kColorSlotCount,
};

// Listed in ColorSlot order: index 3, kLinkHilite, takes {65535, 0, 0}. Finalize puts these values
// back, so they must stay apart from the live colours in s_colors.
constexpr RyColor kDefaultColors[kColorSlotCount] = {
    {0, 0, 32896}, {0, 0, 32896}, {0, 0, 61374}, {65535, 0, 0}, {20804, 6241, 32824}, {0, 0, 0},
};
// Serves both as the starting value of s_stack_file_version and as the value Finalize restores.
constexpr uint32_t kNewestStackFileVersion = 8100;

// The live colours, shared by the getters and setters below. A null name marks a colour that no
// script has named yet; only the colour value is filled in at the start.
RyInterfaceNamedColor s_colors[kColorSlotCount] = {
    {nullptr, kDefaultColors[0]}, {nullptr, kDefaultColors[1]}, {nullptr, kDefaultColors[2]},
    {nullptr, kDefaultColors[3]}, {nullptr, kDefaultColors[4]}, {nullptr, kDefaultColors[5]},
};
RyInterfaceBackdrop s_backdrop = {kRyInterfaceBackdropNone, {nullptr, {0, 0, 0}}, 0};
uint32_t s_stack_file_version = kNewestStackFileVersion;

// Goes through NamedColorFromColor instead of assigning the struct, because a plain assignment
// would leave two holders of one name reference and the first to free it would pull it from under
// the other.
void CopyOut(const RyInterfaceNamedColor &value, RyInterfaceNamedColor &r_copy)
{
    RyExecInterface::NamedColorFromColor(value.name, value.color, r_copy);
}

// NamedColorStore is handed the slot's colour and name as separate targets, so both change
// together and a slot never pairs a new colour with its old name.
void Store(RyInterfaceNamedColor &x_slot, const RyInterfaceNamedColor &value)
{
    RyExecInterface::NamedColorStore(x_slot.color, x_slot.name, value);
}

// The slot is a template argument, so each public getter is bound to its slot at compile time and
// no index needs a range check.
template <ColorSlot Slot> void GetColor(RyExecContext &, RyInterfaceNamedColor &r_value)
{
    CopyOut(s_colors[Slot], r_value);
}

// The link colours show in every open stack's fields: each stack is redrawn.
template <ColorSlot Slot> void SetColor(RyExecContext &, const RyInterfaceNamedColor &value)
{
    // The slot is written before the redraw is requested and before the handle colour is copied,
    // since both must work from the new value. A change of kHilite or kAccent ends here and asks
    // for no redraw.
    Store(s_colors[Slot], value);
    if (Slot == kLink || Slot == kLinkHilite || Slot == kLinkVisited) RyRedrawDirtyAllStacks();
    // The handles of selected controls are drawn in it.
    if (Slot == kSelectionHandle) RySelectionHandleColor = s_colors[Slot].color;
}

// The screen shows the backdrop's colour, or hides it for none. A pattern is shown in its
// colour until the pattern cache can hand the screen its image.
void ShowBackdrop(const RyInterfaceBackdrop &backdrop)
{
    RyScreenContext &screen = RyScreenContextGet();
    if (backdrop.kind == kRyInterfaceBackdropNone)
    {
        // With no backdrop the screen is hidden first and then given white with no image, so the
        // old colour does not linger in its settings.
        screen.HideBackdrop(0);
        screen.SetBackdrop(screen.GetWhite(), nullptr, nullptr);
        return;
    }
    // The colour is set before the backdrop is shown, so it does not first appear in the previous
    // one.
    screen.SetBackdrop(backdrop.color.color, nullptr, nullptr);
    screen.ShowBackdrop(0);
}

// Compares just the field that the kind uses. Two patterns numbered 5 are the same even if their
// colour fields differ, and two backdrops of kind none are the same whatever else they hold.
bool SameBackdrop(const RyInterfaceBackdrop &left, const RyInterfaceBackdrop &right)
{
    if (left.kind != right.kind) return false;
    if (left.kind == kRyInterfaceBackdropPattern) return left.pattern == right.pattern;
    if (left.kind == kRyInterfaceBackdropColor)
        return RyExecInterface::NamedColorEqual(left.color, right.color);
    return true;
}

} // namespace

void RyExecInterface::GetHiliteColor(RyExecContext &context, RyInterfaceNamedColor &r_value)
{
    GetColor<kHilite>(context, r_value);
}
void RyExecInterface::SetHiliteColor(RyExecContext &context, const RyInterfaceNamedColor &value)
{
    SetColor<kHilite>(context, value);
}
void RyExecInterface::GetAccentColor(RyExecContext &context, RyInterfaceNamedColor &r_value)
{
    GetColor<kAccent>(context, r_value);
}
void RyExecInterface::SetAccentColor(RyExecContext &context, const RyInterfaceNamedColor &value)
{
    SetColor<kAccent>(context, value);
}
void RyExecInterface::GetLinkColor(RyExecContext &context, RyInterfaceNamedColor &r_value)
{
    GetColor<kLink>(context, r_value);
}
void RyExecInterface::SetLinkColor(RyExecContext &context, const RyInterfaceNamedColor &value)
{
    SetColor<kLink>(context, value);
}
void RyExecInterface::GetLinkHiliteColor(RyExecContext &context, RyInterfaceNamedColor &r_value)
{
    GetColor<kLinkHilite>(context, r_value);
}
void RyExecInterface::SetLinkHiliteColor(RyExecContext &context, const RyInterfaceNamedColor &value)
{
    SetColor<kLinkHilite>(context, value);
}
void RyExecInterface::GetLinkVisitedColor(RyExecContext &context, RyInterfaceNamedColor &r_value)
{
    GetColor<kLinkVisited>(context, r_value);
}
void RyExecInterface::SetLinkVisitedColor(RyExecContext &context,
                                          const RyInterfaceNamedColor &value)
{
    SetColor<kLinkVisited>(context, value);
}
void RyExecInterface::GetSelectionHandleColor(RyExecContext &context,
                                              RyInterfaceNamedColor &r_value)
{
    GetColor<kSelectionHandle>(context, r_value);
}
void RyExecInterface::SetSelectionHandleColor(RyExecContext &context,
                                              const RyInterfaceNamedColor &value)
{
    SetColor<kSelectionHandle>(context, value);
}

void RyExecInterface::GetBackdrop(RyExecContext &, RyInterfaceBackdrop &r_value)
{
    r_value = s_backdrop;
    // The assignment above copies the name pointer without a reference of its own; for a plain
    // colour CopyOut replaces it with a proper copy, so the caller can free the result without
    // touching s_backdrop.
    if (s_backdrop.kind == kRyInterfaceBackdropColor) CopyOut(s_backdrop.color, r_value.color);
}

void RyExecInterface::SetBackdrop(RyExecContext &, const RyInterfaceBackdrop &value)
{
    // Setting an equal backdrop leaves the stored one and the screen as they are.
    if (SameBackdrop(s_backdrop, value)) return;
    // The old backdrop is freed before it is overwritten, because after the assignment its name
    // could no longer be reached. The assignment brings in the kind and the pattern, and CopyOut
    // then gives a plain colour its own name reference, as the caller keeps the one in value.
    BackdropFree(s_backdrop);
    s_backdrop = value;
    if (value.kind == kRyInterfaceBackdropColor) CopyOut(value.color, s_backdrop.color);
    ShowBackdrop(s_backdrop);
}

void RyExecInterface::GetStackFileVersion(RyExecContext &, uint32_t &r_version)
{
    r_version = s_stack_file_version;
}

void RyExecInterface::SetStackFileVersion(RyExecContext &, uint32_t version)
{
    s_stack_file_version = version;
}

// Returns this state to what it was at the start, then has the cursors, paint settings and
// prepared images release theirs. The slots are written directly, not through SetColor, so no
// stack is redrawn.
void RyExecInterface::Finalize()
{
    for (uint32_t slot = 0; slot < kColorSlotCount; slot++)
    {
        NamedColorFree(s_colors[slot]);
        s_colors[slot].color = kDefaultColors[slot];
    }
    BackdropFree(s_backdrop);
    // Freeing releases what the backdrop held; this puts kind none back, so a later GetBackdrop or
    // SetBackdrop does not meet a freed name.
    s_backdrop = {kRyInterfaceBackdropNone, {nullptr, {0, 0, 0}}, 0};
    s_stack_file_version = kNewestStackFileVersion;
    FinalizeCursors();
    FinalizePaintSettings();
    FinalizePreparedImages();
}

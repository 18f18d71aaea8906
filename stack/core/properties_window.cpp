// The stack's window properties: its style, label and decorations, the sizes it may take,
// whether it is minimised, its icon and shape, the display it lies on and the background being
// edited in it.
#include <cstdint>

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/core/decorations.h"
#include "stack/core/property_accessors.h"
#include "stack/core/redrawing_rows.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/window/redraw.h"

namespace
{

using Accessors = RyStackPropertyAccessors;

// The cast is unchecked, so an accessor may only be reached with a target whose object is a stack.
RyStack &StackOf(const RyPropertyTarget &target)
{
    return *static_cast<RyStack *>(target.object);
}

// Turns a failed foundation call into a failed script step: the pending foundation error is
// cleared, and the context carries the failure from here on.
void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// flags2: the window shows the stack as modified.
constexpr uint32_t kModifiedMark = 1u << 21;

// Setters store the value first and ask this before they touch the window, so a closed stack
// mostly just records the change.
bool IsOpen(const RyStack &stack)
{
    return stack.GetOpenCount() != 0;
}

// Set by a decoration's own property, the decorations stop following the mode.
void MakeDecorationsExplicit(RyStack &stack)
{
    // Decorations that are explicit already are kept. Without this return each change of one bit
    // would throw the earlier ones away.
    if ((stack.GetFlags() & kRyStackFlagDecorationsSet) != 0) return;
    // The usual bits are the starting point, so the caller's change of one decoration leaves the
    // other usual ones in place.
    stack.SetDecorations(kRyDecorationsUsual);
    stack.SetFlag(true, kRyStackFlagDecorationsSet);
}

// The first group of the card, else the first background of the stack.
RyObject *GroupToEdit(RyStack &stack)
{
    // The card's controls form a ring, so the walk starts at the head and ends when it comes round
    // to it again. The body runs before the test because the head itself has to be looked at too.
    if (RyCard *card = stack.GetCurrentCard())
        if (RyCardControlRef *head = card->GetControls())
        {
            RyCardControlRef *entry = head;
            do
            {
                // An entry may have no control, and such an entry is passed over.
                RyControl *control = entry->GetControl();
                if (control != nullptr && control->GetType() == kRyTypeGroup) return control;
                entry = entry->GetNext();
            } while (entry != head);
        }
    // Reached when there is no current card, when the card has no controls, or when none of them
    // is a group. This ring links the controls themselves, not references to them.
    if (RyControl *head = stack.GetControls())
    {
        RyControl *control = head;
        do
        {
            // The type is tested first because the cast to a group is valid only for a group.
            if (control->GetType() == kRyTypeGroup &&
                static_cast<RyGroup *>(control)->ActsAsBackground())
                return control;
            control = static_cast<RyControl *>(control->Next());
        } while (control != head);
    }
    // With nothing found the caller hands on null, which is also how editing is ended.
    return nullptr;
}

// Intersects the two rectangles. For a at 0,0 and b at 50,20, both 100 by 100, the common part
// runs from 50,20 to 100,100, which gives 50 * 80 = 4000. Rectangles that only touch give 0.
int64_t OverlapArea(const RyRectangle &a, const RyRectangle &b)
{
    int64_t left = a.x > b.x ? a.x : b.x, top = a.y > b.y ? a.y : b.y;
    // Widened before the addition, so that a far-off position plus a large size cannot overflow 32
    // bits.
    int64_t right = int64_t(a.x) + a.width < int64_t(b.x) + b.width ? int64_t(a.x) + a.width
                                                                    : int64_t(b.x) + b.width;
    int64_t bottom = int64_t(a.y) + a.height < int64_t(b.y) + b.height ? int64_t(a.y) + a.height
                                                                       : int64_t(b.y) + b.height;
    // Both spans must be positive. Rectangles apart in both directions have two negative spans,
    // whose product would look like a real area.
    return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
}

} // namespace

void Accessors::GetStyle(Context &, const Target &target, void *r_value)
{
    // Indexed by the stored style bits, so it needs an entry for each value the mask can leave. It
    // undoes the mapping in SetStyle except for style 6, which is stored as 3 and reads back as 5.
    static const uint32_t kStyles[] = {1, 3, 4, 5, 6, 1, 1, 1};
    *static_cast<uint32_t *>(r_value) = kStyles[StackOf(target).GetFlags() & kRyStackFlagStyle];
}

void Accessors::SetStyle(Context &, const Target &target, const void *value)
{
    uint32_t style = *static_cast<const uint32_t *>(value);
    // Sheets are stored as modal: a stack opens as a sheet only when asked to.
    uint32_t stored = style == 3 ? 1 : style == 4 ? 2 : style == 5 || style == 6 ? 3 : 0;
    // Only the style bits are replaced; the other flags are carried over. A closed stack stops
    // after this, with no window to rebuild.
    RyStack &stack = StackOf(target);
    stack.SetFlags((stack.GetFlags() & ~uint32_t(kRyStackFlagStyle)) | stored);
    if (!IsOpen(stack)) return;
    stack.m_mode = kRyStackModeEditable;
    stack.RecreateWindow();
}

void Accessors::SetCantModify(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    bool on = *static_cast<const bool *>(value);
    // ChangeFlag comes first in the test, so the flag is stored for a closed stack too. A value
    // the stack already has ends here, and background editing goes on undisturbed.
    if (!stack.ChangeFlag(on, kRyStackFlagCantModify) || !IsOpen(stack)) return;
    // Only these two modes swap with the flag; a stack open in another mode, such as modal, stays
    // in it.
    if (stack.m_mode == kRyStackModeEditable || stack.m_mode == kRyStackModeTopLevel)
        stack.m_mode = on ? kRyStackModeTopLevel : kRyStackModeEditable;
    // Editing of a background ends whichever way the flag went.
    stack.SetEditingGroup(nullptr);
    stack.InvalidateTitle();
}

void Accessors::GetLabel(Context &, const Target &target, void *r_value)
{
    // A stack without a title holds null, which reads as the empty string. The result is retained,
    // so the caller receives a reference of its own to release.
    RyStringRef title = StackOf(target).GetTitle();
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(title != nullptr ? title : kRyEmptyString);
}

void Accessors::SetLabel(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    RyStringRef title = *static_cast<const RyStringRef *>(value);
    // An empty label is stored as null, the one form for "no title" that both label getters
    // expect.
    stack.SetTitle(RyStringIsEmpty(title) ? nullptr : title);
    stack.InvalidateTitle();
}

void Accessors::GetUnicodeLabel(Context &context, const Target &target, void *r_value)
{
    RyStringRef title = StackOf(target).GetTitle();
    // No title is encoded as an empty string and is not an error; only a failed encoding reaches
    // the context.
    if (!RyStringEncode(title != nullptr ? title : kRyEmptyString, kRyStringEncodingUTF16, false,
                        *static_cast<RyDataRef *>(r_value)))
        Failed(context);
}

void Accessors::SetUnicodeLabel(Context &context, const Target &target, const void *value)
{
    // The length is in bytes and a UTF-16 code unit takes two, so 3 bytes give 3 & 1 = 1 and are
    // refused before any decoding.
    RyDataRef data = *static_cast<const RyDataRef *>(value);
    RyOwned<RyString> title;
    // Half a code unit is no text: the label stays as it was.
    if ((RyDataGetLength(data) & 1) != 0 ||
        !RyStringDecode(data, kRyStringEncodingUTF16, false, title.out()))
    {
        Failed(context);
        return;
    }
    // SetLabel reads a plain string reference through its pointer, so one is made here; title goes
    // on owning the string until the return.
    RyStringRef text = title.get();
    SetLabel(context, target, &text);
}

// While the decorations follow the mode, the stored bits are not consulted and the bit counts as
// clear: a plain property reads false, an inverted one true. Once explicit, a set bit reads true,
// or false when inverted.
bool Accessors::DecorationOf(const Target &target, uint16_t bit, bool inverted)
{
    const RyStack &stack = StackOf(target);
    if ((stack.GetFlags() & kRyStackFlagDecorationsSet) == 0) return inverted;
    return ((stack.GetDecorations() & bit) != 0) != inverted;
}

void Accessors::ChangeDecoration(const Target &target, uint16_t bit, bool on)
{
    RyStack &stack = StackOf(target);
    // Must come before the bits are read, since it may replace them with the usual ones.
    MakeDecorationsExplicit(stack);
    uint16_t bits = stack.GetDecorations();
    // A bit of 0 leaves the bits as they are, yet the decorations have become explicit and an open
    // window is still rebuilt.
    stack.SetDecorations(on ? uint16_t(bits | bit) : uint16_t(bits & ~bit));
    if (IsOpen(stack)) stack.RecreateWindow();
}

void Accessors::GetDecorations(Context &, const Target &target, void *r_value)
{
    // The bits are returned even when the first member is 0, so a reader has to check that member
    // before relying on them.
    const RyStack &stack = StackOf(target);
    *static_cast<RyStackDecorationsValue *>(r_value) = {
        (stack.GetFlags() & kRyStackFlagDecorationsSet) != 0 ? 1u : 0u, stack.GetDecorations()};
}

void Accessors::SetDecorations(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    auto decorations = *static_cast<const RyStackDecorationsValue *>(value);
    // Called in a statement of its own: on the right of an || it would be skipped whenever the
    // bits differ, and the flag would stay unset.
    bool changed = stack.ChangeFlag(decorations.is_explicit != 0, kRyStackFlagDecorationsSet);
    // Compared before the bits are stored in the next step, after which they would always match.
    changed = stack.GetDecorations() != decorations.bits || changed;
    stack.SetDecorations(decorations.bits);
    if (!changed) return;
    // A closed stack can still hold a window. It is released and not rebuilt, so none with the
    // former decorations is kept.
    if (IsOpen(stack))
        stack.RecreateWindow();
    else
        stack.ReleaseWindow();
}

void Accessors::SetResizable(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    // The flag is changed before the open test, so a closed stack records it as well. Only a real
    // change rebuilds the window.
    if (stack.ChangeFlag(*static_cast<const bool *>(value), kRyStackFlagResizable) && IsOpen(stack))
        stack.RecreateWindow();
}

uint16_t Accessors::LimitOf(const Target &target, uint32_t which)
{
    // The order is minimum width, minimum height, maximum width, maximum height; which must be
    // below 4, as nothing checks it.
    uint16_t limits[4];
    StackOf(target).GetSizeLimits(limits);
    return limits[which];
}

void Accessors::ChangeLimit(const Target &target, uint32_t which, uint16_t value)
{
    RyStack &stack = StackOf(target);
    uint16_t limits[4];
    // The limits are read and written back as a set of four, so the two of the other direction
    // pass through unchanged.
    stack.GetSizeLimits(limits);
    limits[which] = value;
    // A minimum above the maximum raises it, a maximum below the minimum lowers it.
    uint32_t other = which < 2 ? which + 2 : which - 2;
    // With widths limited to 100 and 500, a minimum of 600 gives other = 2, and as 500 < 600 the
    // maximum becomes 600 too. A maximum of 50 gives other = 0, and as 100 > 50 the minimum drops
    // to 50.
    if (which < 2 ? limits[other] < value : limits[other] > value) limits[other] = value;
    stack.SetSizeLimits(limits);
    if (IsOpen(stack)) stack.Reconfigure();
}

void Accessors::GetIconic(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).IsIconic();
}

void Accessors::SetIconic(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    bool on = *static_cast<const bool *>(value);
    // The state is recorded first, even for a stack that is closed. The window is tested apart
    // from the open count because m_window is handed to the screen below.
    if (!stack.ChangeState(on, kRyStackStateIconic) || !IsOpen(stack) || !stack.HasWindow()) return;
    RyScreenContext &screen = RyScreenContextGet();
    if (on)
        screen.IconifyWindow(stack.m_window);
    else
        screen.UniconifyWindow(stack.m_window);
}

void Accessors::GetIcon(Context &, const Target &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = StackOf(target).GetIconId();
}

// A closed stack keeps its icon: the id takes effect only on a window that shows it.
void Accessors::SetIcon(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    uint32_t id = *static_cast<const uint32_t *>(value);
    if (IsOpen(stack) && id != stack.GetIconId()) stack.SetIconId(id);
}

void Accessors::GetWindowShape(Context &, const Target &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = StackOf(target).GetWindowShapeId();
}

void Accessors::SetWindowShape(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    uint32_t id = *static_cast<const uint32_t *>(value);
    // Stored before the window is rebuilt. There is no test for an unchanged id, so setting the
    // same shape again rebuilds an open window.
    stack.SetWindowShapeId(id);
    if (id != 0)
    {
        // A shaped window has no frame: only the shadow setting stays.
        MakeDecorationsExplicit(stack);
        // Replaces the bits as a whole, so the usual ones that may just have been filled in are
        // dropped, and only the shadow bit is carried over.
        stack.SetDecorations(
            uint16_t(kRyDecorationShape | (stack.GetDecorations() & kRyDecorationNoShadow)));
    }
    else
    {
        // Without a shape the decorations follow the mode again; what was explicit before the
        // shape was set does not come back.
        stack.SetDecorations(uint16_t(stack.GetDecorations() & ~kRyDecorationShape));
        stack.SetFlag(false, kRyStackFlagDecorationsSet);
    }
    if (IsOpen(stack)) stack.RecreateWindow();
}

void Accessors::GetScreen(Context &, const Target &target, void *r_value)
{
    const RyRectangle rect = StackOf(target).GetRect();
    RyDisplayInfo *displays = nullptr;
    uint32_t count = 0;
    int32_t &r_screen = *static_cast<int32_t *>(r_value);
    // Screens are numbered from 1, and the first is the answer when the displays cannot be listed.
    r_screen = 1;
    if (!RyScreenContextGet().ListDisplays(false, displays, count) || count == 0) return;
    // The display showing the largest part of the stack wins. With 600 of its 800 columns on the
    // second display and 200 on the first, the result is 2. The test is strict, so equal shares go
    // to the lower number.
    int64_t best = 0;
    for (uint32_t i = 0; i < count; i++)
    {
        int64_t area = OverlapArea(rect, displays[i].viewport);
        if (area > best)
        {
            best = area;
            r_screen = int32_t(i + 1);
        }
    }
    if (best > 0) return;
    // Off every display: the one whose centre is nearest.
    int64_t cx = int64_t(rect.x) + rect.width / 2, cy = int64_t(rect.y) + rect.height / 2;
    // Any real distance is below this, so the first display is taken and later ones must be
    // strictly nearer.
    int64_t nearest = INT64_MAX;
    for (uint32_t i = 0; i < count; i++)
    {
        const RyRectangle &d = displays[i].viewport;
        // Squared distances are enough, as only their order matters. They are worked out in 64
        // bits because the square of a screen distance can outgrow 32.
        int64_t dx = int64_t(d.x) + d.width / 2 - cx, dy = int64_t(d.y) + d.height / 2 - cy;
        if (dx * dx + dy * dy < nearest)
        {
            nearest = dx * dx + dy * dy;
            r_screen = int32_t(i + 1);
        }
    }
}

void Accessors::GetEditBackground(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).GetEditingGroup() != nullptr;
}

void Accessors::SetEditBackground(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    // No foundation call has failed here, so the status is set directly, with no pending error to
    // clear.
    if (!IsOpen(stack))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // True finds the group anew each time. When there is none, null is set and the property goes
    // on reading false, without an error.
    stack.SetEditingGroup(*static_cast<const bool *>(value) ? GroupToEdit(stack) : nullptr);
    stack.InvalidateTitle();
}

void Accessors::GetMode(Context &, const Target &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = int32_t(StackOf(target).GetMode());
}

void Accessors::GetWindowId(Context &, const Target &target, void *r_value)
{
    // 0 stands for a stack that has no window.
    const RyPlatformWindow *window = StackOf(target).GetWindow();
    *static_cast<uint32_t *>(r_value) =
        window != nullptr ? uint32_t(RyScreenContextGet().GetWindowId(*window)) : 0;
}

void Accessors::GetIgnoreMouseEvents(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).GetIgnoreMouseEvents();
}

void Accessors::SetIgnoreMouseEvents(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    bool on = *static_cast<const bool *>(value);
    // An unchanged value stops here, which spares an open stack the rebuilding of its window.
    if (on == stack.GetIgnoreMouseEvents()) return;
    stack.SetIgnoreMouseEvents(on);
    if (IsOpen(stack)) stack.RecreateWindow();
}

void Accessors::GetScroll(Context &, const Target &target, void *r_value)
{
    *static_cast<int32_t *>(r_value) = StackOf(target).m_scroll;
}

void Accessors::GetMenubar(Context &, const Target &target, void *r_value)
{
    // The stack holds a name, or null for none; the string handed out is retained for the caller.
    RyNameRef menubar = StackOf(target).GetMenubar();
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(menubar != nullptr ? RyNameGetString(menubar) : kRyEmptyString);
}

// A name the stack has already, in any case, changes nothing.
void Accessors::SetMenubar(Context &context, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    RyOwned<RyName> name;
    if (!RyNameCreate(*static_cast<const RyStringRef *>(value), name.out()))
    {
        Failed(context);
        return;
    }
    RyNameRef old = stack.GetMenubar();
    // A missing menubar is compared as the empty name, so setting empty on a stack that has none
    // changes nothing.
    if (RyNameIsEqualToCaseless(old != nullptr ? old : kRyEmptyName, name)) return;
    // Empty is stored as null, the form GetMenubar turns back into an empty string.
    stack.SetMenubar(RyNameIsEmpty(name) ? nullptr : name.get());
    if (!IsOpen(stack)) return;
    stack.Reconfigure();
    stack.UpdateMenubar();
    stack.DirtyAll();
}

void Accessors::GetEditMenus(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (StackOf(target).GetState() & kRyStackStateEditMenus) != 0;
}

void Accessors::SetEditMenus(Context &, const Target &target, const void *value)
{
    RyStack &stack = StackOf(target);
    // The state is changed before the open test, so a closed stack remembers it; the menubar is
    // worked out again only for an open one.
    if (!stack.ChangeState(*static_cast<const bool *>(value), kRyStackStateEditMenus) ||
        !IsOpen(stack))
        return;
    stack.Reconfigure();
    stack.UpdateMenubar();
}

// The target is ignored: the lock belongs to the whole screen, so every stack gives the same
// answer.
void Accessors::GetLockScreen(Context &, const Target &, void *r_value)
{
    *static_cast<bool *>(r_value) = RyRedrawIsScreenLocked();
}

// Each true locks the screen once more, each false unlocks it once.
void Accessors::SetLockScreen(Context &, const Target &, const void *value)
{
    // After two trues a single false leaves one lock, and the property still reads true. Scripts
    // have to pair them.
    if (*static_cast<const bool *>(value))
        RyRedrawLockScreen();
    else
        (void)RyRedrawUnlockScreen();
}

void Accessors::GetModifiedMark(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (StackOf(target).m_flags2 & kModifiedMark) != 0;
}

void Accessors::SetModifiedMark(Context &, const Target &target, const void *value)
{
    uint32_t &flags2 = StackOf(target).m_flags2;
    // Changes this one bit in place; no title or window is refreshed here.
    flags2 = *static_cast<const bool *>(value) ? flags2 | kModifiedMark : flags2 & ~kModifiedMark;
}

void Accessors::GetDeferUpdates(Context &, const Target &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).m_defer_updates;
}

void Accessors::GetEffectiveDeferUpdates(Context &, const Target &target, void *r_value)
{
    // The stored wish counts only while the stack has a tile cache, so this can read false where
    // GetDeferUpdates reads true.
    const RyStack &stack = StackOf(target);
    *static_cast<bool *>(r_value) = stack.m_defer_updates && stack.HasTileCache();
}

void Accessors::SetDeferUpdates(Context &, const Target &target, const void *value)
{
    StackOf(target).m_defer_updates = *static_cast<const bool *>(value);
}

void Accessors::SetVisible(Context &context, const Target &target, const void *value)
{
    // The object's own setter goes first: it may refuse the value, and the flag read below is the
    // one it leaves behind.
    RyObjectPlainRow(kRyPropertyVisible).setter(context, target, value);
    RyStack &stack = StackOf(target);
    // A refused value, a closed stack, a missing window or a stack that is closing all leave the
    // window alone.
    if (context.HasError() || stack.GetOpenCount() == 0 || !stack.HasWindow() ||
        (stack.GetState() & kRyStackStateClosing) != 0)
        return;
    RyScreenContext &screen = RyScreenContextGet();
    bool visible = (stack.GetFlags() & kRyObjectFlagVisible) != 0;
    if (visible)
    {
        // Title and pending geometry are brought up to date before the window is shown, so that it
        // does not first appear with old ones.
        stack.InvalidateTitle();
        stack.ApplyDeferredGeometry();
        // Menus, pop-ups and the like show without taking the activation.
        screen.ShowWindow(*stack.GetWindow(), stack.GetMode() > kRyStackModeSheet ? 1 : 0);
    }
    else
        screen.HideWindow(*stack.GetWindow());
    screen.Sync();
    // A shaped window's pixels went with it while it was hidden.
    if (visible && stack.GetWindowShapeId() != 0) stack.DirtyAll();
}

void Accessors::SetBlendLevel(Context &context, const Target &target, const void *value)
{
    // The object keeps the level; this adds only the request for an update, and a refused value
    // asks for none.
    RyObjectPlainRow(kRyPropertyBlendLevel).setter(context, target, value);
    // The update hands the window its new opacity.
    if (!context.HasError()) RyRedrawSetScreenDirty();
}

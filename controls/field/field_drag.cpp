// Text dragged out of a field and dropped into one. A press inside the selection that turns
// into a drag carries the selection on the drag board as styled text (with its other forms, for
// other programs), moving it when the drop allows. Over a field that takes the drop, the drop
// position follows the pointer, and with it the drag's action: a drag from another program
// copies unless Alt is held, one of the engine's own moves unless Control is held, and a move
// needs the drag to allow it.
#include "controls/field/field.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/owned_handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "stack/core/object_messages.h"
#include "stack/window/engine_view.h"

namespace
{

constexpr uint32_t kActionMove = 1, kActionCopy = 2;
// The allowed actions of a drag of field text: bit 0 move, bit 1 copy.
constexpr uint32_t kTextDragActions = 3;
constexpr uint16_t kControlKey = 2, kAltKey = 4;

bool Handled(RyExecStatus status)
{
    return status != kRyExecStatusPass && status != kRyExecStatusNotHandled;
}

} // namespace

void RyField::DragStart()
{
    // A press on a built-in scrollbar drags the bar.
    if (HasState(kRyControlStateHScrollbarMouse | kRyControlStateVScrollbarMouse)) return;
    bool text = m_drag_pending && RyFieldGetSelected() == this;
    if (!text && (GetFlags() & kRyFieldFlagLockText) == 0) return;
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyObjectHandle::AssignFromObject(RyDragSource, this);
    RyExecStatus status = RyObjectSend(*this, "dragStart");
    if (!RyObjectHandle::IsValid(self) || !text || Handled(status) || RyDragBoard == nullptr)
        return;
    RyOwned<RyData> styled;
    m_dragging_text = PickleSelection(styled.out()) && RyDragBoard->AddStyledText(styled);
    if (!m_dragging_text)
    {
        RyErrorReset();
        RyDragBoard->Clear();
        return;
    }
    m_drag_part = m_selection_part;
    m_drag_start = m_selection_start;
    m_drag_end = m_selection_end;
    RyAllowableDragActions = kTextDragActions;
}

bool RyField::BeginDropTarget()
{
    if ((GetFlags() & kRyFieldFlagLockText) != 0 || RefusesEdits() || RyDragBoard == nullptr ||
        !RyDragBoard->HasTextOrCompatible())
        return false;
    m_drop_target = true;
    RyObjectHandle::AssignFromObject(RyDropChunkField, this);
    PlaceDropCaret(GetLastMouseX(), GetLastMouseY());
    RedrawAll();
    return true;
}

void RyField::EndDropTarget()
{
    if (!m_drop_target) return;
    m_drop_target = false;
    RedrawAll();
}

void RyField::PlaceDropCaret(int16_t x, int16_t y)
{
    uint32_t end = 0;
    uint32_t offset = OffsetAtPoint(x, y, 1, end);
    if (m_drop_target && offset != m_drop_offset) RedrawAll();
    m_drop_offset = offset;
    uint16_t modifiers = RyScreenContextGet().GetModifierState();
    bool ours = RyDispatcher != nullptr && RyDispatcher->IsDragSource();
    bool copies = ours ? (modifiers & kControlKey) != 0 : (modifiers & kAltKey) == 0;
    RyDragAction =
        !copies && (RyAllowableDragActions & kActionMove) != 0 ? kActionMove : kActionCopy;
}

bool RyField::IsDropInSelection() const
{
    return RyFieldGetSelected() == this && m_drop_offset >= m_selection_start &&
           m_drop_offset <= m_selection_end;
}

bool RyField::DropText(RyClipboard &board, bool own, bool move)
{
    uint32_t destination = m_drop_offset;
    if (own && move)
    {
        SelectRange(m_drag_part, m_drag_start, m_drag_end);
        if (!MoveParagraphs(CopyRangeParagraphs(m_drag_part, m_drag_start, m_drag_end),
                            destination))
            return false;
        // The moved text ends at the caret.
        SelectRange(m_drag_part, m_selection_end - (m_drag_end - m_drag_start), m_selection_end);
        return true;
    }
    RyDListNode *paragraphs = own ? CopyRangeParagraphs(m_drag_part, m_drag_start, m_drag_end)
                                  : board.CopyAsParagraphs(*this);
    if (paragraphs == nullptr)
    {
        RyErrorReset();
        return false;
    }
    SelectRange(0, destination, destination);
    if (!PasteParagraphs(paragraphs, true)) return false;
    SelectRange(0, destination, m_selection_end);
    return true;
}

void RyField::EndTextDrag()
{
    m_dragging_text = false;
}

bool RyField::DeleteDraggedText()
{
    if (!m_dragging_text || RefusesEdits()) return false;
    m_dragging_text = false;
    return ReplaceRange(m_drag_part, int32_t(m_drag_start), int32_t(m_drag_end), kRyEmptyString,
                        true, 1) == 1;
}

void RyField::GetDropChunk(RyExecContext &context, RyStringRef &r_text)
{
    DescribeCharChunk(context, 0, m_drop_offset, m_drop_offset, r_text);
}

bool RyField::GetDropOffset(uint32_t &r_offset)
{
    if (RyObjectHandle::Get(RyDropChunkField) != this) return false;
    r_offset = m_drop_offset;
    return true;
}

// What a press does besides selecting: a link in a locked field hilites while pressed and,
// released on it, turns visited and says "linkClicked" (a "mouseUp" only when no handler took
// that); a press below a list's last line ends in "mouseRelease"; the middle button types the
// selection board's text where it is released; and while a drag selects, a timed message
// scrolls and extends the selection every "syncrate" milliseconds as long as the pointer
// stays outside the text. A mouse selection's text goes on the selection board as the press
// ends, and leaves it when the selection goes.
#include <algorithm>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_offsets.h"
#include "controls/field/paragraph.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/appearance/text_style.h"
#include "objects/object/owned_handle.h"
#include "objects/system/clipboard.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "stack/core/object_messages.h"

namespace
{

bool IsLink(const RyBlock &run)
{
    return (run.GetFlags() & kRyBlockFontStyle) != 0 &&
           (run.GetFontStyle() & kRyTextStyleLink) != 0;
}

// Sets or clears the flag on every run of the paragraph that meets [from, to).
void FlagRuns(RyParagraph &paragraph, uint32_t from, uint32_t to, uint32_t flag, bool on)
{
    RyBlock *first = paragraph.GetBlocks();
    if (RyBlock *run = first) do
        {
            if (run->GetEnd() > from && run->GetStart() < to) run->SetFlag(flag, on);
            run = run->GetNext();
        } while (run != first);
}

RyOwned<RyName> DragScrollName()
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars("internal2", 9, name.out())) RyErrorReset();
    return name;
}

} // namespace

bool RyField::PressLink()
{
    m_link_pressed = false;
    uint32_t start = 0, end = 0;
    RyPoint mouse = {GetLastMouseX(), GetLastMouseY()};
    if (!LocateCharAtPoint(mouse, false, false, true, true, start, end)) return false;
    RyParagraph *first = Paragraphs(0);
    RyFieldLocated at = RyFieldLocate(first, start);
    RyBlock *run = at.paragraph->GetBlocks() != nullptr
                       ? at.paragraph->FindBlockAt(at.index, false, false)
                       : nullptr;
    if (run == nullptr || !IsLink(*run)) return false;
    m_link_start = uint32_t(at.start + at.paragraph->LinkRangeStart(at.index));
    m_link_end = uint32_t(at.start + at.paragraph->LinkRangeEnd(at.index));
    m_link_pressed = true;
    HiliteLink(kRyBlockLinkPressed, true);
    return true;
}

void RyField::HiliteLink(uint32_t flag, bool on)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return;
    RyFieldLocated at = RyFieldLocate(first, m_link_start);
    uint32_t end = uint32_t(std::min<uint64_t>(m_link_end - at.start, at.paragraph->GetLength()));
    FlagRuns(*at.paragraph, at.index, end, flag, on);
    RedrawAll();
}

RyExecStatus RyField::ReleaseLink()
{
    m_link_pressed = false;
    HiliteLink(kRyBlockLinkPressed, false);
    HiliteLink(kRyBlockVisited, true);
    // The link's own text, else the text it covers.
    RyParagraph *first = Paragraphs(0);
    RyFieldLocated at = RyFieldLocate(first, m_link_start);
    RyBlock *run = at.paragraph->GetBlocks() != nullptr
                       ? at.paragraph->FindBlockAt(at.index, false, false)
                       : nullptr;
    RyOwned<RyString> text;
    if (run != nullptr && run->GetLinkText() != nullptr && !RyStringIsEmpty(run->GetLinkText()))
        text.reset(RyValueRetain(run->GetLinkText()));
    else if (!ExportPlainText(0, m_link_start, m_link_end, text.out()))
        return kRyExecStatusNotHandled;
    return RyObjectSendWithValues(*this, "linkClicked", {RyValueOf(text.get())});
}

bool RyField::IsBelowLines(int16_t y)
{
    RyParagraph *first = Paragraphs(0);
    if (first == nullptr) return true;
    if (first->GetNext() == first && first->GetLength() == 0) return true;
    return (GetFlags() & kRyFieldFlagListBehavior) != 0 &&
           int64_t(y) - GetRect().y > int64_t(GetMargins()[2]) - m_v_scroll + m_text_height;
}

bool RyField::PasteSelectionBoard()
{
    if (RySelectionClipboard == nullptr || !RySelectionClipboard->Lock()) return false;
    RyOwned<RyString> text;
    bool held =
        RySelectionClipboard->HasTextOrCompatible() && RySelectionClipboard->CopyAsText(text.out());
    RySelectionClipboard->Unlock();
    if (!held)
    {
        RyErrorReset();
        return false;
    }
    uint32_t end = 0;
    uint32_t offset = OffsetAtPoint(GetLastMouseX(), GetLastMouseY(), 1, end);
    SelectRange(0, offset, offset);
    return TypeText(text);
}

void RyField::OfferSelection()
{
    if (RySelectionClipboard == nullptr) return;
    RyOwned<RyString> text;
    bool empty = m_selection_start >= m_selection_end;
    if (!empty &&
        !ExportPlainText(m_selection_part, m_selection_start, m_selection_end, text.out()))
    {
        RyErrorReset();
        return;
    }
    // Without a selection the board lets go of what the engine had put there.
    if (empty && !RySelectionClipboard->IsOwned()) return;
    if (!RySelectionClipboard->Lock()) return;
    RySelectionClipboard->Clear();
    if (!empty && !RySelectionClipboard->AddText(text)) RyErrorReset();
    RySelectionClipboard->Unlock();
}

void RyField::WithdrawSelection()
{
    if (RySelectionClipboard == nullptr || !RySelectionClipboard->IsOwned() ||
        RySelectionClipboard->IsEmpty() || !RySelectionClipboard->Lock())
        return;
    RySelectionClipboard->Clear();
    RySelectionClipboard->Unlock();
}

void RyField::PostDragScroll()
{
    RyOwned<RyName> name = DragScrollName();
    if (name == nullptr || !RyScreenContextGet().DelayMessage(GetHandle(), name, RySyncRate))
        RyErrorReset();
}

bool RyField::DragScrollStep(RyNameRef message)
{
    RyOwned<RyName> name = DragScrollName();
    if (name == nullptr || !RyNameIsEqualToCaseless(message, name)) return false;
    // The chain lives as long as the drag.
    if (GetOpenCount() == 0 || !m_mouse_selecting) return true;
    RyRectangle area = GetTextArea();
    int16_t x = GetLastMouseX(), y = GetLastMouseY();
    int64_t delta = 0;
    if (y < area.y)
        delta = int64_t(y) - area.y;
    else if (y >= int64_t(area.y) + area.height)
        delta = int64_t(y) - (int64_t(area.y) + area.height) + 1;
    bool outside = delta != 0 || x < area.x || x >= int64_t(area.x) + area.width;
    if (outside)
    {
        RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
        if (delta != 0)
        {
            (void)ScrollVerticallyBy(int32_t(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX)),
                                     true);
            // "scrollbarDrag" may have ended the field or the drag.
            if (!RyObjectHandle::IsValid(self)) return true;
            UpdateScrollbars(true);
        }
        ExtendSelection(x, y);
    }
    if (m_mouse_selecting) PostDragScroll();
    return true;
}

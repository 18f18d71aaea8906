// A field's text to the clipboard: the range becomes the selection, as when the user selects it
// before copying, and a pickle of its paragraphs replaces what the board held as styled text
// (with its RTF, HTML and plain forms) in one locked change, so that no reader sees the board
// emptied but not yet filled.
#include "controls/field/field.h"
#include "controls/field/styled_text_holder.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"

bool RyField::PickleSelection(RyDataRef &r_styled)
{
    return m_selection_end > m_selection_start &&
           RyStyledTextPickle(
               this, CopyRangeParagraphs(m_selection_part, m_selection_start, m_selection_end),
               r_styled);
}

bool RyField::CopyRangeToClipboard(uint32_t part_id, uint32_t start, uint32_t end, bool cut)
{
    SelectRange(part_id, start, end);
    if (m_selection_end <= m_selection_start) return true;
    RyOwned<RyData> styled;
    bool stored =
        PickleSelection(styled.out()) && RyMainClipboard != nullptr && RyMainClipboard->Lock();
    if (stored)
    {
        RyMainClipboard->Clear();
        stored = RyMainClipboard->AddStyledText(styled);
        RyMainClipboard->Unlock();
    }
    if (!stored)
    {
        RyErrorReset();
        return false;
    }
    if (cut) (void)DeleteSelectedText();
    return true;
}

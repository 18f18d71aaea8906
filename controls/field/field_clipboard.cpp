// A field's text to the clipboard: the range becomes the selection, as when the user selects it
// before copying, and its text replaces what the board held in one locked change, so that no
// reader sees the board emptied but not yet filled.
#include "controls/field/field.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"

bool RyField::CopyRangeToClipboard(uint32_t part_id, uint32_t start, uint32_t end, bool cut)
{
    SelectRange(part_id, start, end);
    if (m_selection_end <= m_selection_start) return true;
    RyOwned<RyString> text;
    GetSelectedText(text.out());
    bool stored = text != nullptr && RyMainClipboard != nullptr && RyMainClipboard->Lock();
    if (stored)
    {
        RyMainClipboard->Clear();
        stored = RyMainClipboard->AddText(text);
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

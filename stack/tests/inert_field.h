// A field for tests that need only what the field interface is asked for by the one path they
// check: every other question answers nothing, and nothing is found, copied or replaced.
#pragma once

#include "stack/control/field_control.h"

class InertField : public RyFieldControl
{
  public:
    uint32_t GetTextLength(uint32_t) override { return 0; }
    bool ExportText(uint32_t, RyStringRef &) override { return false; }
    uint32_t ReplaceRange(uint32_t, int32_t, int32_t, RyStringRef, bool, uint32_t) override
    {
        return 0;
    }
    bool Find(uint32_t, uint32_t, RyStringRef, bool) override { return false; }
    bool Matches(uint32_t, uint32_t, RyStringRef) override { return false; }
    void ClearFound() override {}
    uint32_t GetFormattedHeight(uint32_t) override { return 0; }
    bool CopyRangeToClipboard(uint32_t, uint32_t, uint32_t, bool) override { return false; }
    void GetFoundText(RyStringRef &) override {}
    void GetFoundChunk(RyExecContext &, RyStringRef &) override {}
    void GetFoundLine(RyExecContext &, RyStringRef &) override {}
    void GetFoundLoc(RyStringRef &) override {}
    void GetSelectedText(RyStringRef &) override {}
    void GetSelectedChunk(RyExecContext &, RyStringRef &) override {}
    void GetSelectedLine(RyExecContext &, RyStringRef &) override {}
    void GetSelectedLoc(RyStringRef &) override {}
};

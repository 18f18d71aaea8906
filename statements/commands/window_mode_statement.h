// The window-mode commands ("toplevel", "modeless", "palette", "modal", "sheet", "drawer",
// "pulldown", "popup", "option"): a stack, by reference or by name, opened in the keyword's
// mode; a button's menu or a widget popped up. The object is resolved with errors suppressed,
// so a text that names no object is the name of a stack to find.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

class RyTopLevelStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;
    // Preset from the keyword: toplevel 1, modeless 3, palette 4, modal 5, sheet 6, pulldown 7,
    // popup 8, option 9, drawer 13.
    uint32_t window_mode = 0;

  private:
    RyParseStatus ParseIn(RyTokenScanner &scanner, bool &r_done);
    void ExecWidget(RyExecContext &context);
    [[nodiscard]] bool EvalAt(RyExecContext &context, RyPoint &r_point, const RyPoint *&r_at);

    RyChunkSlot m_target;
    RyExpressionSlot m_widget_kind;
    RyExpressionSlot m_at;
    RyExpressionSlot m_parent;
    RyExpressionSlot m_aligned;
    RyExpressionSlot m_properties;
    bool m_this_stack = false;
};

// The functions of the selection: the field whose text is selected, the objects selected with
// the pointer tool, the controls that move, and the hilited button of a family.
#pragma once

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"
#include "statements/functions/environment_functions.h"

#define RY_SELECTION_QUERY(NAME)                                                                   \
    class NAME : public RyQueryFunction<RyStringRef>                                               \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_SELECTION_QUERY(RySelectedFieldFunction);
RY_SELECTION_QUERY(RySelectedObjectFunction);
RY_SELECTION_QUERY(RyMovingControlsFunction);

#undef RY_SELECTION_QUERY

// "the selectedbutton of [background | card] family N [of OBJECT]": the family is a single
// factor; without an object the default stack's card answers.
class RySelectedButtonFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_family;
    RyChunkSlot m_object;
    bool m_background = false;
};

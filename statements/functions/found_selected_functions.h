// The functions that answer what the last find matched and what is selected: the text, its
// chunk and line descriptions, its location, and the found field. A chunk can start from any of
// them ("char 2 of the foundText"). The selection functions may name the field or button they
// ask ("the selectedText of field 1", "selectedLine(button 2)"); without one they ask the
// active field.
#pragma once

#include "statements/chunks/chunk.h"
#include "statements/functions/environment_functions.h"

#define RY_FOUND_FUNCTION(NAME)                                                                    \
    class NAME : public RyQueryFunction<RyStringRef>                                               \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_FOUND_FUNCTION(RyFoundTextFunction);
RY_FOUND_FUNCTION(RyFoundChunkFunction);
RY_FOUND_FUNCTION(RyFoundLineFunction);
RY_FOUND_FUNCTION(RyFoundLocFunction);
RY_FOUND_FUNCTION(RyFoundFieldFunction);

#undef RY_FOUND_FUNCTION

class RyObject;

class RySelectionFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    using ObjectRoutine = void (*)(RyExecContext &, RyObject *, RyStringRef &);
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyChunkSlot object;

  protected:
    RySelectionFunction(Routine routine, ObjectRoutine object_routine)
        : m_routine(routine), m_object_routine(object_routine)
    {
    }

  private:
    Routine m_routine;
    ObjectRoutine m_object_routine;
};

#define RY_SELECTION_FUNCTION(NAME)                                                                \
    class NAME : public RySelectionFunction                                                        \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_SELECTION_FUNCTION(RySelectedTextFunction);
RY_SELECTION_FUNCTION(RySelectedChunkFunction);
RY_SELECTION_FUNCTION(RySelectedLineFunction);
RY_SELECTION_FUNCTION(RySelectedLocFunction);

#undef RY_SELECTION_FUNCTION

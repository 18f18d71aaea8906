// The functions that report the pointer, the keys and the displays: each reads its answer from
// the screen through its routine when evaluated, so nothing is kept between two calls.
#pragma once

#include "statements/functions/environment_functions.h"

#define RY_SCREEN_QUERY(NAME, TYPE)                                                                \
    class NAME : public RyQueryFunction<TYPE>                                                      \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_SCREEN_QUERY(RyMouseHFunction, int32_t);
RY_SCREEN_QUERY(RyMouseVFunction, int32_t);
RY_SCREEN_QUERY(RyMouseLocFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseClickFunction, bool);
RY_SCREEN_QUERY(RyShiftKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyCommandKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyControlKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyOptionKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyCapsLockKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyEventShiftKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyEventCommandKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyEventControlKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyEventOptionKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyEventCapsLockKeyFunction, RyNameRef);
RY_SCREEN_QUERY(RyKeysDownFunction, RyStringRef);
RY_SCREEN_QUERY(RyScreenDepthFunction, int32_t);
RY_SCREEN_QUERY(RyScreenNameFunction, RyNameRef);
RY_SCREEN_QUERY(RyScreenLocFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseStackFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseControlFunction, RyStringRef);
RY_SCREEN_QUERY(RyMenuObjectFunction, RyStringRef);
RY_SCREEN_QUERY(RyMenusFunction, RyStringRef);
RY_SCREEN_QUERY(RyScreenTypeFunction, RyNameRef);
RY_SCREEN_QUERY(RyScreenVendorFunction, RyNameRef);
RY_SCREEN_QUERY(RyMouseCharFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseTextFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseCharChunkFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseChunkFunction, RyStringRef);
RY_SCREEN_QUERY(RyMouseLineFunction, RyStringRef);

#undef RY_SCREEN_QUERY

// 2 raised to the screen's depth, as a real number.
class RyScreenColorsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// The colour of the screen under the pointer.
class RyMouseColorFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// "screenrect" the first display's rectangle, "screenrects" every display's, one a line.
class RyScreenRectFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool plural = false;
};

// "the mouse" samples any button; "mouse(n)" button n.
class RyMouseFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_button;
};

// "globalloc" and "localloc": a point of the default stack on the screen, and back.
class RyGlobalLocFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_point;
};

class RyLocalLocFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_point;
};

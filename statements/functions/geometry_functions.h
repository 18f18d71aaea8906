// The functions that test objects against each other and against points ("intersect",
// "within") and find the control at a point ("controlatloc", "controlatscreenloc"), and the
// font queries ("fontnames", "fontsizes", "fontstyles", "fontlanguage").
#pragma once

#include "statements/language/function_node.h"

// "intersect(object, object[, threshold])": both objects are found before the threshold is
// evaluated.
class RyIntersectFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyChunkSlot m_first;
    RyChunkSlot m_second;
    RyExpressionSlot m_threshold;
};

// "within(object, point)": the point is one factor, so "10,20" must be quoted or held.
class RyWithinFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyChunkSlot m_object;
    RyExpressionSlot m_point;
};

class RyControlAtLocFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // Set for "controlatscreenloc": the point is on the screen.
    bool screen = false;

  private:
    RyExpressionSlot m_point;
};

// "the fontnames" or "fontnames([type])".
class RyFontNamesFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_type;
};

class RyFontSizesFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_font;
};

class RyFontStylesFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_font;
    RyExpressionSlot m_size;
};

class RyFontLanguageFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_font;
};

// The functions through which a handler learns about its own run and its surroundings: the
// object whose script runs, the message target, the parameters, the names of variables and
// keywords, the command line, and the engine and host it runs on.
#pragma once

#include "statements/chunks/chunk.h"
#include "statements/language/function_node.h"

// A function without arguments whose routine answers one value of type T (a text, a name, a
// number or a flag).
template <typename T> class RyQueryFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, T &);
    explicit RyQueryFunction(Routine routine) : m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
};

extern template class RyQueryFunction<RyStringRef>;
extern template class RyQueryFunction<RyNameRef>;
extern template class RyQueryFunction<int32_t>;
extern template class RyQueryFunction<uint32_t>;
extern template class RyQueryFunction<bool>;

#define RY_QUERY_FUNCTION(NAME, TYPE)                                                              \
    class NAME : public RyQueryFunction<TYPE>                                                      \
    {                                                                                              \
      public:                                                                                      \
        NAME();                                                                                    \
    }

RY_QUERY_FUNCTION(RyParamsFunction, RyStringRef);
RY_QUERY_FUNCTION(RyParamCountFunction, int32_t);
RY_QUERY_FUNCTION(RyLocalNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyVariableNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyGlobalNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyConstantNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyCommandNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyFunctionNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyPropertyNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyInterruptFunction, bool);
RY_QUERY_FUNCTION(RyCommandNameFunction, RyStringRef);
RY_QUERY_FUNCTION(RyVersionFunction, RyNameRef);
RY_QUERY_FUNCTION(RyBuildNumberFunction, int32_t);
RY_QUERY_FUNCTION(RyPlatformFunction, RyNameRef);
RY_QUERY_FUNCTION(RyProcessorFunction, RyStringRef);
RY_QUERY_FUNCTION(RyMachineFunction, RyStringRef);
RY_QUERY_FUNCTION(RySystemVersionFunction, RyStringRef);
RY_QUERY_FUNCTION(RySysErrorFunction, uint32_t);
RY_QUERY_FUNCTION(RyHeapSpaceFunction, int32_t);
RY_QUERY_FUNCTION(RyStackSpaceFunction, int32_t);
RY_QUERY_FUNCTION(RyDnsServersFunction, RyStringRef);
RY_QUERY_FUNCTION(RyScriptLimitsFunction, RyStringRef);
RY_QUERY_FUNCTION(RyPendingMessagesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyWaitDepthFunction, int32_t);
RY_QUERY_FUNCTION(RyMainStacksFunction, RyStringRef);
RY_QUERY_FUNCTION(RyFocusedObjectFunction, RyStringRef);
RY_QUERY_FUNCTION(RyOpenStacksFunction, RyStringRef);
RY_QUERY_FUNCTION(RyStacksFunction, RyStringRef);
RY_QUERY_FUNCTION(RyColorNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyCipherNamesFunction, RyStringRef);
RY_QUERY_FUNCTION(RyAlternateLanguagesFunction, RyStringRef);

#undef RY_QUERY_FUNCTION

// "me": the running object's text or name. It takes no parentheses, and no "the".
class RyMeFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// "the target" and "target()" name the target; "target" alone gives its contents.
class RyTargetFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    bool contents = false;
};

// Parameter n of the running handler; 0 is its name.
class RyParamFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot index;
};

// The command line's arguments as an array, or the one at an index.
class RyCommandArgumentsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot index;
};

// Pending events of a kind discarded; the answer is empty.
class RyFlushEventsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot kind;
};

// The deploy mode's encryption of a text.
class RyRyEncryptFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot value;
};

// The name of an object's owner, written "the owner of" an object or with the object in
// parentheses.
class RyOwnerFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyChunkSlot object;
};

// Whether an object reference names an object, written "exists(" the reference ")" or "the
// exists of" it. A reference that finds nothing answers false and records nothing.
class RyExistsFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyChunkSlot object;
};

// The height a field's text takes, written "textHeightSum(" the field ")" or "the
// textHeightSum of" it; 590 when the reference finds no object.
class RyTextHeightSumFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyChunkSlot object;
};

// The stack on top, or the open stack at a place in the list.
class RyTopStackFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot index;
};

// Whether a block of that many bytes can be had now.
class RyHasMemoryFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    RyExpressionSlot bytes;
};

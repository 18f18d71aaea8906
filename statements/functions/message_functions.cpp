// The front- and back-script functions.
#include "statements/functions/message_functions.h"

#include "exec/engine/engine.h"

RyParseStatus RyInsertedScriptsFunction::Parse(RyTokenScanner &scanner, bool the_form)
{
    return ParseNoArguments(scanner, the_form);
}

void RyInsertedScriptsFunction::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyStringRef lines = nullptr;
    // The flag is set by whoever builds the node, since Parse never touches it.
    if (front)
        RyExecEngine::EvalFrontScripts(context, lines);
    else
        RyExecEngine::EvalBackScripts(context, lines);
    // On an error or a null string the result stays exactly as the caller passed it in.
    if (context.HasError() || lines == nullptr) return;
    r_value.value = RyValueOf(lines);
    r_value.type = kRyExecValueTypeStringRef;
}

// The delimiter properties, which belong to the running context: a handler that changes one
// changes it for itself and the text it runs.
#include "exec/engine/engine.h"

void RyExecEngine::GetItemDelimiter(RyExecContext &context, RyStringRef &r_value)
{
    r_value = RyValueRetain(context.GetItemDelimiter());
}

void RyExecEngine::SetItemDelimiter(RyExecContext &context, RyStringRef value)
{
    context.SetItemDelimiter(value);
}

void RyExecEngine::GetLineDelimiter(RyExecContext &context, RyStringRef &r_value)
{
    r_value = RyValueRetain(context.GetLineDelimiter());
}

void RyExecEngine::SetLineDelimiter(RyExecContext &context, RyStringRef value)
{
    context.SetLineDelimiter(value);
}

void RyExecEngine::GetColumnDelimiter(RyExecContext &context, RyStringRef &r_value)
{
    r_value = RyValueRetain(context.GetColumnDelimiter());
}

void RyExecEngine::SetColumnDelimiter(RyExecContext &context, RyStringRef value)
{
    context.SetColumnDelimiter(value);
}

void RyExecEngine::GetRowDelimiter(RyExecContext &context, RyStringRef &r_value)
{
    r_value = RyValueRetain(context.GetRowDelimiter());
}

void RyExecEngine::SetRowDelimiter(RyExecContext &context, RyStringRef value)
{
    context.SetRowDelimiter(value);
}

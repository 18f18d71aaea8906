// Start-up's registration of the statements with the language core: the generated tables copied
// into the core's, and the chunk, property and handler-call nodes behind the core's creators
// and hooks.
#include "statements/statements_install.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "script/statement_node_hooks.h"
#include "statements/chunks/chunk.h"
#include "statements/chunks/property.h"
#include "statements/language/handler_call.h"
#include "statements/syntax_node_tables.h"

namespace
{

RyExpression *NewChunk()
{
    return new (std::nothrow) RyChunk(false);
}

RyExpression *NewProperty()
{
    return new (std::nothrow) RyProperty;
}

RyExpression *NewHandlerCallFunction(RyNameRef name)
{
    return new (std::nothrow) RyHandlerCallFunction(name);
}

RyStatement *NewHandlerCallStatement(RyNameRef name)
{
    return new (std::nothrow) RyHandlerCallStatement(name);
}

// Each hook is handed a node its own creator made, or one a statement holds.
RyExecStatus EvalObjectReference(RyExpression &chunk, RyExecContext &context,
                                 RyObjectPart &r_object, bool allow_reparse)
{
    return static_cast<RyChunk &>(chunk).EvalObjectReference(context, r_object, allow_reparse);
}

bool GetObjectPtr(RyExpression &chunk, RyExecContext &context, RyObjectPart &r_object)
{
    return static_cast<RyChunk &>(chunk).GetObjectPtr(context, r_object);
}

void SetProperty(RyExpression &property, RyExecContext &context, RyExecValue &x_value)
{
    static_cast<RyProperty &>(property).Set(context, x_value);
}

void SetConstantProperty(RyExpression &property, RyExecContext &context, const RyExecValue &value)
{
    static_cast<RyProperty &>(property).SetConstant(context, value);
}

} // namespace

void RyStatementsInstall()
{
    std::copy(std::begin(RyStatementNodeCreators), std::end(RyStatementNodeCreators),
              RyStatementCreators);
    std::copy(std::begin(RyFunctionNodeCreators), std::end(RyFunctionNodeCreators),
              RyFunctionCreators);
    std::copy(std::begin(RyOperatorNodeCreators), std::end(RyOperatorNodeCreators),
              RyOperatorCreators);
    RyChunkCreator = NewChunk;
    RyPropertyCreator = NewProperty;
    RyHandlerCallFunctionCreator = NewHandlerCallFunction;
    RyHandlerCallStatementCreator = NewHandlerCallStatement;
    RyStatementNodes = {EvalObjectReference, GetObjectPtr, SetProperty, SetConstantProperty};
}

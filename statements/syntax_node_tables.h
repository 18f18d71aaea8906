// The statements' factory tables, generated from syntax_nodes.txt: the creator of the node of
// every command, function and operator id, null where an id has no node. The language core
// parses through tables of its own (script/syntax_node_factories.h), which RyStatementsInstall
// fills from these.
#pragma once

#include "script/syntax_node_factories.h"

extern const RyStatementCreator RyStatementNodeCreators[kRyStatementCreatorCount];
extern const RyExpressionCreator RyFunctionNodeCreators[kRyFunctionCreatorCount];
extern const RyExpressionCreator RyOperatorNodeCreators[kRyOperatorCreatorCount];

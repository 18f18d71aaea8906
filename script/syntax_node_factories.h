// The node factories: parsers hand them the id of a keyword row and get a fresh, unparsed node
// of the kind that id stands for. Each factory is a table of creators indexed by id. The nodes
// of commands, functions and operators, and the chunk and property nodes, belong to the
// statements library above the language core: it fills these tables and creators once at
// start-up (RyStatementsInstall, statements/statements_install.h). The tables are kept here, in
// one place, so that a test can lend an entry to a node of its own for as long as it needs it.
#pragma once

#include <cstdint>

#include "script/syntax_node.h"

using RyStatementCreator = RyStatement *(*)();
using RyExpressionCreator = RyExpression *(*)();

// One entry per id from 0 to the highest id of each factory; null where an id has no node, and
// everywhere until the statements are installed.
constexpr uint32_t kRyStatementCreatorCount = 137;
constexpr uint32_t kRyFunctionCreatorCount = 281;
constexpr uint32_t kRyOperatorCreatorCount = 30;

extern RyStatementCreator RyStatementCreators[kRyStatementCreatorCount];
extern RyExpressionCreator RyFunctionCreators[kRyFunctionCreatorCount];
extern RyExpressionCreator RyOperatorCreators[kRyOperatorCreatorCount];
// The chunk node a chunk word starts (not a destination) and the property node a property word
// starts; null until the statements are installed.
extern RyExpressionCreator RyChunkCreator;
extern RyExpressionCreator RyPropertyCreator;
// The nodes of a call to the script handler of that name, as a function and as a command; null
// until the statements are installed.
extern RyExpression *(*RyHandlerCallFunctionCreator)(RyNameRef name);
extern RyStatement *(*RyHandlerCallStatementCreator)(RyNameRef name);

// The node of a command id. Any other id gives a bare statement that parses and runs without
// effect. Null only when memory is short.
RyStatement *RyNewStatement(uint16_t id);
// The node of a function id; for any other id nothing: the caller reports the word as a
// function that failed to parse.
RyExpression *RyNewFunction(uint16_t id);
// The node of an operator id with its precedence; for any other id a bare expression node of
// factor precedence. Null only when memory is short.
RyExpression *RyNewOperator(uint16_t id);
// A chunk node, not a destination; null without a creator (the parser then reports the chunk
// as one that failed to parse) or when memory is short.
RyExpression *RyNewChunk();
// A property node; null without a creator (the parser then reads the word as it reads a word
// that is no property) or when memory is short.
RyExpression *RyNewProperty();
// The call of a handler by name, as a function or as a command; null without a creator (the
// parser then reports the call as one that failed to parse) or when memory is short.
RyExpression *RyNewHandlerCallFunction(RyNameRef name);
RyStatement *RyNewHandlerCallStatement(RyNameRef name);

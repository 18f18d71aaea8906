// The factories over their tables. Ids are read as signed 16-bit numbers, so zero, negative and
// too-large ids all take the fallback path, as does every id before the statements fill the
// tables.
#include "script/syntax_node_factories.h"

#include <new>

// The null initialisers are constants, so the tables and creators are null before any code of the
// program runs, and a lookup made that early falls back instead of reading garbage.
RyStatementCreator RyStatementCreators[kRyStatementCreatorCount] = {};
RyExpressionCreator RyFunctionCreators[kRyFunctionCreatorCount] = {};
RyExpressionCreator RyOperatorCreators[kRyOperatorCreatorCount] = {};
RyExpressionCreator RyChunkCreator = nullptr;
RyExpressionCreator RyPropertyCreator = nullptr;
RyExpression *(*RyHandlerCallFunctionCreator)(RyNameRef name) = nullptr;
RyStatement *(*RyHandlerCallStatementCreator)(RyNameRef name) = nullptr;

namespace
{

// Taking the array by reference lets the compiler deduce count from the table itself, so the bound
// cannot drift from the array's size.
template <typename Creator, uint32_t count> Creator CreatorOf(Creator (&table)[count], uint16_t id)
{
    // Id 0xFFFF becomes -1 and gives null. In the statement table of 137 entries, 136 is the last
    // id looked up, and entry 0 is not read even if filled.
    int16_t index = int16_t(id);
    return index > 0 && uint32_t(index) < count ? table[index] : nullptr;
}

} // namespace

RyStatement *RyNewStatement(uint16_t id)
{
    // A null from the creator itself is passed on; the bare node stands in only for a missing
    // creator.
    if (RyStatementCreator creator = CreatorOf(RyStatementCreators, id)) return creator();
    return new (std::nothrow) RyStatement;
}

RyExpression *RyNewFunction(uint16_t id)
{
    if (RyExpressionCreator creator = CreatorOf(RyFunctionCreators, id)) return creator();
    return nullptr;
}

RyExpression *RyNewOperator(uint16_t id)
{
    if (RyExpressionCreator creator = CreatorOf(RyOperatorCreators, id)) return creator();
    return new (std::nothrow) RyExpression;
}

RyExpression *RyNewChunk()
{
    return RyChunkCreator != nullptr ? RyChunkCreator() : nullptr;
}

RyExpression *RyNewProperty()
{
    return RyPropertyCreator != nullptr ? RyPropertyCreator() : nullptr;
}

RyExpression *RyNewHandlerCallFunction(RyNameRef name)
{
    return RyHandlerCallFunctionCreator != nullptr ? RyHandlerCallFunctionCreator(name) : nullptr;
}

RyStatement *RyNewHandlerCallStatement(RyNameRef name)
{
    return RyHandlerCallStatementCreator != nullptr ? RyHandlerCallStatementCreator(name) : nullptr;
}

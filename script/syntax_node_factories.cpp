// The three factories over their generated tables. Ids are read as signed 16-bit numbers, so
// zero, negative and too-large ids all take the fallback path.
#include "script/syntax_node_factories.h"

#include <new>

namespace
{

template <typename Creator, uint32_t count> Creator CreatorOf(Creator (&table)[count], uint16_t id)
{
    int16_t index = int16_t(id);
    return index > 0 && uint32_t(index) < count ? table[index] : nullptr;
}

} // namespace

RyStatement *RyNewStatement(uint16_t id)
{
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

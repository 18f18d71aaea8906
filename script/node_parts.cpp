// Growing and freeing the owned parts of syntax nodes.
#include "script/node_parts.h"

#include <algorithm>
#include <new>

namespace
{

// Grows a counted array by one slot; false when the count is at its limit or memory is short.
template <typename T> bool Grow(T *&x_items, uint16_t count)
{
    if (count == UINT16_MAX) return false;
    T *items = new (std::nothrow) T[size_t(count) + 1];
    if (items == nullptr) return false;
    std::copy(x_items, x_items + count, items);
    delete[] x_items;
    x_items = items;
    return true;
}

} // namespace

bool RyExpressionArray::Append(RyExpression *expression)
{
    if (!Grow(m_items, m_count)) return false;
    m_items[m_count++] = expression;
    return true;
}

void RyExpressionArray::Clear()
{
    for (uint16_t i = 0; i < m_count; i++)
        delete m_items[i];
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
}

bool RyNumberArray::Append(uint16_t number)
{
    if (!Grow(m_items, m_count)) return false;
    m_items[m_count++] = number;
    return true;
}

void RyStatementChain::Append(RyStatement *statement)
{
    if (m_last == nullptr)
        m_first = statement;
    else
        m_last->SetNext(statement);
    m_last = statement;
}

RyEffectArgumentList::~RyEffectArgumentList()
{
    while (m_first != nullptr)
    {
        Argument *next = m_first->next;
        delete m_first;
        m_first = next;
    }
}

bool RyEffectArgumentList::Append(const char16_t *name, uint32_t length, RyExpression *value)
{
    std::unique_ptr<char16_t[]> text(new (std::nothrow) char16_t[size_t(length) + 1]);
    if (text == nullptr) return false;
    std::copy(name, name + length, text.get());
    text[length] = 0;
    Argument *argument = new (std::nothrow) Argument{std::move(text), nullptr, nullptr};
    if (argument == nullptr) return false;
    argument->value.reset(value);
    Argument **end = &m_first;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = argument;
    return true;
}

uint32_t RyEffectArgumentList::GetCount() const
{
    uint32_t count = 0;
    for (const Argument *argument = m_first; argument != nullptr; argument = argument->next)
        count++;
    return count;
}

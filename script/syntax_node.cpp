// The behaviour every syntax node starts from: positions, the iterative freeing of operand
// trees and statement chains, literals and the comma node.
#include "script/syntax_node.h"

#include <cstdio>
#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/eval_depth.h"
#include "script/exec_context.h"

namespace
{

// The text of an evaluated operand, borrowed from the slot; null when it holds no text.
RyStringRef TextOf(const RyExecValue &value)
{
    if (!RyExecValueIsValueRef(value.type) || value.value == nullptr) return nullptr;
    switch (RyValueGetTypeCode(value.value))
    {
    case kRyValueTypeCodeString:
        return reinterpret_cast<RyStringRef>(value.value);
    case kRyValueTypeCodeName:
        return RyNameGetString(reinterpret_cast<RyNameRef>(value.value));
    default:
        return nullptr;
    }
}

} // namespace

RyExpression::~RyExpression()
{
    // The parent links are not needed once a tree is complete, so they serve as the stack of
    // nodes still to free: each node is emptied of its operands before it is deleted, and no
    // destructor ever descends into another.
    RyExpression *pending = nullptr;
    auto push = [&pending](RyExpression *node)
    {
        if (node == nullptr) return;
        node->m_parent = pending;
        pending = node;
    };
    push(TakeRight());
    push(TakeLeft());
    while (pending != nullptr)
    {
        RyExpression *node = pending;
        pending = node->m_parent;
        push(node->TakeRight());
        push(node->TakeLeft());
        delete node;
    }
}

RyExpression *RyExpression::TakeLeft()
{
    RyExpression *left = m_left;
    m_left = nullptr;
    return left;
}

RyExpression *RyExpression::TakeRight()
{
    RyExpression *right = m_right;
    m_right = nullptr;
    return right;
}

RyParseStatus RyExpression::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    return kRyParseStatusNormal;
}

void RyExpression::Eval(RyExecContext &context, RyExecValue &)
{
    std::fputs("ERROR: eval method for expression not implemented properly\n", stderr);
    context.SetStatus(kRyExecStatusError);
}

bool RyExpression::EvalContainer(RyExecContext &, RyContainer &)
{
    return false;
}

RyVariableRef *RyExpression::GetRootVariable()
{
    return nullptr;
}

bool RyExpression::GetConstantNumber(double &) const
{
    return false;
}

RyNameRef RyExpression::GetConstantName() const
{
    return nullptr;
}

void RyExpression::InitPosition(const RyTokenScanner &scanner)
{
    scanner.GetPosition(m_line, m_column);
}

RyParseStatus RyStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    return kRyParseStatusNormal;
}

void RyStatement::Exec(RyExecContext &)
{
    std::fputs("ERROR: exec method for statement not implemented properly\n", stderr);
}

void RyStatement::InitPosition(const RyTokenScanner &scanner)
{
    scanner.GetPosition(m_line, m_column);
}

void RyStatement::DeleteList(RyStatement *first)
{
    while (first != nullptr)
    {
        RyStatement *next = first->m_next;
        delete first;
        first = next;
    }
}

RyLiteral::RyLiteral(RyValueRef value) : m_value(value)
{
    // Text that reads as the same number whether octals convert or not is read here once,
    // instead of at each use as an operand.
    RyValueTypeCode code = RyValueGetTypeCode(value);
    RyStringRef text = code == kRyValueTypeCodeName     ? RyNameGetString(RyValueAs<RyName>(value))
                       : code == kRyValueTypeCodeString ? RyValueAs<RyString>(value)
                                                        : nullptr;
    uint32_t length;
    if (text == nullptr || RyStringGetNativeCharPtrAndLength(text, length) == nullptr ||
        length == 0)
        return;
    double plain, octal;
    // A number the text remembers is what every reading of it gives.
    if (RyStringGetNumericValue(text, plain))
        m_is_number = true;
    else if (RyTypeConvertStringToReal(text, false, plain) &&
             RyTypeConvertStringToReal(text, true, octal) &&
             std::memcmp(&plain, &octal, sizeof plain) == 0)
        m_is_number = true;
    if (m_is_number) m_number = plain;
}

bool RyLiteral::GetConstantNumber(double &r_number) const
{
    if (m_is_number) r_number = m_number;
    return m_is_number;
}

RyNameRef RyLiteral::GetConstantName() const
{
    return RyValueGetTypeCode(m_value) == kRyValueTypeCodeName ? RyValueAs<RyName>(m_value)
                                                               : nullptr;
}

RyLiteral::~RyLiteral()
{
    RyValueRelease(m_value);
}

void RyLiteral::Eval(RyExecContext &, RyExecValue &r_value)
{
    r_value.value = RyValueRetain(m_value);
    r_value.type = kRyExecValueTypeValueRef;
}

void RyCommaOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorConcatLeft);
    // Each side is evaluated as text; the side that fails records its own code.
    RyExecValue sides[2] = {{{nullptr}, kRyExecValueTypeNone}, {{nullptr}, kRyExecValueTypeNone}};
    RyExpression *operands[2] = {GetLeft(), GetRight()};
    const uint16_t codes[2] = {kRyExecErrorConcatLeft, kRyExecErrorConcatRight};
    RyStringRef texts[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; i++)
    {
        if (operands[i] != nullptr) operands[i]->Eval(context, sides[i]);
        texts[i] = operands[i] != nullptr && context.Succeeded() ? TextOf(sides[i]) : nullptr;
        if (texts[i] == nullptr)
        {
            if (RyExecErrors != nullptr) RyExecErrors->Add(codes[i], GetLine(), GetColumn());
            context.SetStatus(kRyExecStatusError);
            RyExecValueRelease(sides[0]);
            RyExecValueRelease(sides[1]);
            return;
        }
    }
    RyStringRef joined;
    if (RyStringCreateWithStringsAndSeparator(joined, u',', texts[0], texts[1]))
    {
        r_value.value = RyValueOf(joined);
        r_value.type = kRyExecValueTypeStringRef;
    }
    else
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
    RyExecValueRelease(sides[0]);
    RyExecValueRelease(sides[1]);
}

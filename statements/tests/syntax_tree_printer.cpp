// Names each node kind the parser makes by what it stands for in the script.
#include "statements/tests/syntax_tree_printer.h"

#include <typeinfo>

#include "script/tests/script_test_support.h"
#include "statements/chunks/chunk.h"
#include "statements/syntax_node_shells.h"

namespace
{

// The written form of an operator node; empty for a node that is no operator.
std::string OperatorText(const RyExpression &node)
{
    // Built once, on the first call. Keeping the addresses is fine because type_info objects live
    // until the program ends.
    static const std::pair<const std::type_info *, const char *> kOperators[] = {
        {&typeid(RyGroupingOperator), "()"},
        {&typeid(RyNotOperator), "not"},
        {&typeid(RyBitNotOperator), "bitnot"},
        {&typeid(RyPowerOperator), "^"},
        {&typeid(RyThereIsOperator), "there"},
        {&typeid(RyTimesOperator), "*"},
        {&typeid(RyOverOperator), "/"},
        {&typeid(RyDivOperator), "div"},
        {&typeid(RyModOperator), "mod"},
        {&typeid(RyPlusOperator), "+"},
        {&typeid(RyMinusOperator), "-"},
        {&typeid(RyConcatOperator), "&"},
        {&typeid(RyConcatWithSpaceOperator), "&&"},
        {&typeid(RyLessThanOperator), "<"},
        {&typeid(RyLessThanOrEqualOperator), "<="},
        {&typeid(RyGreaterThanOrEqualOperator), ">="},
        {&typeid(RyGreaterThanOperator), ">"},
        {&typeid(RyContainsOperator), "contains"},
        {&typeid(RyNotEqualOperator), "<>"},
        {&typeid(RyEqualOperator), "="},
        {&typeid(RyIsOperator), "is"},
        {&typeid(RyBitAndOperator), "bitand"},
        {&typeid(RyBitXorOperator), "bitxor"},
        {&typeid(RyBitOrOperator), "bitor"},
        {&typeid(RyAndOperator), "and"},
        {&typeid(RyOrOperator), "or"},
        {&typeid(RyWrapOperator), "wrap"},
        {&typeid(RyBeginsWithOperator), "begins"},
        {&typeid(RyEndsWithOperator), "ends"},
        {&typeid(RyCommaOperator), ","},
    };
    // Compares the type_info objects, not their addresses, which need not be unique for a type.
    // The match is exact, so a class derived from a listed one needs its own row.
    for (const auto &[type, text] : kOperators)
        if (typeid(node) == *type) return text;
    return "";
}

} // namespace

// Brackets every operator, so the text shows how the tree nests: a plus over 1 and a times of 2
// and 3 gives (1 + (2 * 3)).
std::string PrintTree(const RyExpression *node)
{
    // Lets the recursion pass on a missing operand without checking it first.
    if (node == nullptr) return "<none>";
    if (const auto *literal = dynamic_cast<const RyLiteral *>(node))
    {
        RyValueRef value = literal->GetValue();
        // The cast to a name is valid only after this type check.
        if (RyValueGetTypeCode(value) == kRyValueTypeCodeName)
            return Utf8(RyNameGetString(reinterpret_cast<RyNameRef>(value)));
        RyStringRef description;
        if (!RyValueCopyDescription(value, description)) return "<value>";
        // The text must be taken before the release below, which gives up the copied description.
        std::string text = Utf8(description);
        RyValueRelease(description);
        return text;
    }
    std::string text = OperatorText(*node);
    if (text.empty()) return "<" + std::string(typeid(*node).name()) + ">";
    // A sign joins its operand, as in (-5), while other operators without a left side keep a
    // space, as in (not x). This has to come before the general case below.
    if (node->GetPrecedence() == kRyPrecedencePrefix && node->GetLeft() == nullptr &&
        (text == "-" || text == "+"))
        return "(" + text + PrintTree(node->GetRight()) + ")";
    if (node->GetLeft() == nullptr) return "(" + text + " " + PrintTree(node->GetRight()) + ")";
    return "(" + PrintTree(node->GetLeft()) + " " + text + " " + PrintTree(node->GetRight()) + ")";
}

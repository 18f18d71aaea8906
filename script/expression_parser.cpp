// The expression parser: one operator-precedence pass over the tokens that builds a tree of
// expression nodes. Operands attach as the right operand of the current node; binary operators
// are placed by precedence (InsertOperator); an open "(" has the lowest precedence so nothing
// reduces across it, and becomes a complete factor when its ")" is read. The parse itself
// never recurses: only operand nodes that parse their own parameters call it again, and that
// nesting is bounded.
#include <new>

#include "foundation/strings/strings.h"
#include "foundation/text/text_number.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/explicit_variables.h"
#include "script/syntax_node_factories.h"
#include "script/token_scanner.h"
#include "script/variable_ref.h"

namespace
{

constexpr uint16_t kChunkIdUrl = 30;

// What one step of the parse leads to.
enum class Step
{
    // An operand or an operator was placed: see whether the expression goes on.
    kPlaced,
    // "the" was read: the next token belongs to the same operand.
    kReadOn,
    // The token cannot continue the expression: it is left for the caller.
    kEnd,
    kFailed,
};

// Counts the expression parses under way on a scanner, however they are left.
class DepthGuard
{
  public:
    explicit DepthGuard(uint32_t &depth) : m_depth(depth) { m_depth++; }
    ~DepthGuard() { m_depth--; }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;

  private:
    uint32_t &m_depth;
};

class ExpressionParser
{
  public:
    ExpressionParser(RyTokenScanner &scanner, bool single_factor, bool commas_join)
        : m_scanner(scanner), m_single_factor(single_factor), m_commas_asked(commas_join),
          m_commas_join(commas_join)
    {
    }

    RyParseStatus Run(RyExpression *&r_root)
    {
        RyParseStatus status = Parse();
        r_root = m_root;
        return status;
    }

  private:
    RyParseStatus Parse()
    {
        if (m_scanner.Next(m_class) != kRyParseStatusNormal)
            return Fail(kRyParseErrorMissingOperand);
        for (;;)
        {
            switch (Choose())
            {
            case Step::kFailed:
                return kRyParseStatusError;
            case Step::kEnd:
                if (m_depth > 0) return Fail(kRyParseErrorOpenAtToken);
                m_scanner.Backup();
                return kRyParseStatusNormal;
            case Step::kReadOn:
                if (m_scanner.Next(m_class) != kRyParseStatusNormal)
                    return Fail(kRyParseErrorMissingOperand);
                break;
            case Step::kPlaced:
            {
                if (m_single_factor && !m_need_operand && m_depth == 0) return kRyParseStatusNormal;
                RyParseStatus status = m_scanner.Next(m_class);
                if (status == kRyParseStatusNormal) break;
                // The scanner has recorded its own error.
                if (status == kRyParseStatusError) return kRyParseStatusError;
                if (m_need_operand) return Fail(kRyParseErrorMissingOperand);
                if (m_depth > 0) return Fail(kRyParseErrorOpenAtEnd);
                return kRyParseStatusNormal;
            }
            }
        }
    }

    RyParseStatus Fail(uint16_t code)
    {
        RyParseErrors->AddFromScanner(code, m_scanner);
        return kRyParseStatusError;
    }

    Step FailStep(uint16_t code)
    {
        Fail(code);
        return Step::kFailed;
    }

    // Deletes a node that could not be placed and fails with the code.
    Step Discard(RyExpression *node, uint16_t code)
    {
        delete node;
        return FailStep(code);
    }

    Step Choose()
    {
        if (m_need_operand || m_class == kRyCharClassOperator || m_class == kRyCharClassMinus ||
            m_class == kRyCharClassCloseParenthesis)
        {
            switch (m_class)
            {
            case kRyCharClassNumber:
                return Number();
            case kRyCharClassComma:
                if (m_commas_join) return FailStep(kRyParseErrorOperandExpected);
                // An empty operand, and the "," belongs to the caller.
                if (Place(NewLiteral(RyValueRetain(RyValueOf(kRyEmptyName)))) == Step::kFailed)
                    return Step::kFailed;
                return Step::kEnd;
            case kRyCharClassLiteral:
                return Place(NewLiteral(RyValueRetain(RyValueOf(m_scanner.GetTokenName()))));
            default:
                return Keyword();
            }
        }
        if (m_class == kRyCharClassComma)
        {
            if (!m_commas_join) return Step::kEnd;
            RyExpression *comma = new (std::nothrow) RyCommaOperator;
            if (comma == nullptr) return FailStep(kRyParseErrorOperandExpected);
            comma->InitPosition(m_scanner);
            if (m_scanner.InsertOperator(comma, m_root, m_current) != kRyParseStatusNormal)
                return Step::kFailed;
            m_need_operand = true;
            return Step::kPlaced;
        }
        if (m_class == kRyCharClassIdentifier)
        {
            const RyKeywordRow *row;
            if (m_scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal &&
                (row->type == kRyKeywordTypeUnaryOperator ||
                 row->type == kRyKeywordTypeBinaryOperator))
                return KeywordRow(row);
        }
        return Step::kEnd;
    }

    // A literal node taking over one reference to the value, at the scanner's position; null
    // when memory is short.
    RyExpression *NewLiteral(RyValueRef value)
    {
        RyExpression *literal = new (std::nothrow) RyLiteral(value);
        if (literal == nullptr)
            RyValueRelease(value);
        else
            literal->InitPosition(m_scanner);
        return literal;
    }

    // Attaches a complete operand as the right operand of the current node, or as the root.
    Step Place(RyExpression *operand)
    {
        if (operand == nullptr) return FailStep(kRyParseErrorBadFactor);
        if (m_current == nullptr)
            m_root = m_current = operand;
        else if (m_current->GetRight() != nullptr)
            return Discard(operand, kRyParseErrorNowhereToAttach);
        else
        {
            m_current->SetRight(operand);
            operand->SetParent(m_current);
        }
        m_need_operand = false;
        m_the_seen = false;
        return Step::kPlaced;
    }

    // A prefix operator or an open group: it attaches like an operand and becomes current.
    Step PlacePrefix(RyExpression *node, RyParseStatus parsed)
    {
        // An operator that takes an operand of its own cannot follow a complete operand.
        if (!m_need_operand) return Discard(node, kRyParseErrorNowhereToAttach);
        if (m_current == nullptr)
            m_root = node;
        else if (m_current->GetRight() != nullptr)
            return Discard(node, kRyParseErrorNowhereToAttach);
        else
        {
            m_current->SetRight(node);
            node->SetParent(m_current);
        }
        m_current = node;
        m_need_operand = parsed != kRyParseStatusOperandRead;
        m_the_seen = false;
        return Step::kPlaced;
    }

    Step Number()
    {
        RyStringRef text = m_scanner.GetTokenString();
        double number;
        if (!RyTypeConvertStringToReal(text, false, number))
            return FailStep(kRyParseErrorBadNumberOrWord);
        // The token's text keeps the number, so evaluation need not convert it again.
        if (!RyStringSetNumericValue(text, number)) RyErrorReset();
        return Place(NewLiteral(RyValueRetain(RyValueOf(m_scanner.GetTokenName()))));
    }

    Step Keyword()
    {
        const RyKeywordRow *row;
        if (m_scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal)
            return KeywordRow(row);
        if (m_the_seen) return UnknownProperty();
        if (m_class == kRyCharClassIdentifier) return Word();
        return FailStep(kRyParseErrorBadFactor);
    }

    Step KeywordRow(const RyKeywordRow *row)
    {
        RyKeywordType type = row->type;
        // 'the url' names the property, not the chunk.
        if (m_the_seen && type == kRyKeywordTypeChunk && row->id == kChunkIdUrl)
            type = kRyKeywordTypeProperty;
        switch (type)
        {
        case kRyKeywordTypeThe:
            m_the_seen = true;
            return Step::kReadOn;
        case kRyKeywordTypeChunk:
            return Chunk();
        case kRyKeywordTypeFunction:
            return Function(row->id);
        case kRyKeywordTypeOpenParenthesis:
            m_depth++;
            m_commas_join = true;
            return Prefix(row->id, false);
        case kRyKeywordTypeUnaryOperator:
            return Prefix(row->id, false);
        case kRyKeywordTypeUnaryOrBinaryOperator:
            // Where an operand is needed, "+" and "-" are signs.
            if (m_need_operand) return Prefix(row->id, true);
            return Binary(row->id);
        case kRyKeywordTypeBinaryOperator:
            return Binary(row->id);
        case kRyKeywordTypeCloseParenthesis:
            return Close();
        case kRyKeywordTypeProperty:
            return Property();
        default:
            m_scanner.Backup();
            return FailStep(kRyParseErrorBadFactor);
        }
    }

    Step Chunk()
    {
        m_scanner.Backup();
        RyExpression *chunk = RyNewChunk();
        if (chunk == nullptr) return FailStep(kRyParseErrorBadChunk);
        if (chunk->Parse(m_scanner, m_the_seen) != kRyParseStatusNormal)
            return Discard(chunk, kRyParseErrorBadChunk);
        return Place(chunk);
    }

    Step Function(uint16_t id)
    {
        RyOwned<RyName> word(RyValueRetain(m_scanner.GetTokenName()));
        RyTokenScanner::Mark after_word = m_scanner.GetMark();
        RyExpression *function = RyNewFunction(id);
        if (function == nullptr) return FailStep(kRyParseErrorBadFunction);
        if (function->Parse(m_scanner, m_the_seen) == kRyParseStatusNormal) return Place(function);
        delete function;
        if (m_the_seen || !RyParseErrors->IsEmpty()) return FailStep(kRyParseErrorBadFunction);
        // A function written the wrong way, silently: the word is a name after all.
        m_scanner.ReturnTo(after_word);
        return Name(word, false, false);
    }

    Step Prefix(uint16_t id, bool sign)
    {
        RyExpression *node = RyNewOperator(id);
        if (node == nullptr) return FailStep(kRyParseErrorOperandExpected);
        RyParseStatus parsed = node->Parse(m_scanner, m_the_seen);
        if (parsed == kRyParseStatusError)
        {
            delete node;
            return Step::kFailed;
        }
        if (sign)
        {
            node->SetPrecedence(kRyPrecedencePrefix);
            parsed = kRyParseStatusNormal;
        }
        return PlacePrefix(node, parsed);
    }

    Step Binary(uint16_t id)
    {
        if (m_need_operand) return FailStep(kRyParseErrorOperandExpected);
        RyExpression *node = RyNewOperator(id);
        if (node == nullptr) return FailStep(kRyParseErrorOperandExpected);
        RyParseStatus parsed = node->Parse(m_scanner, m_the_seen);
        if (parsed == kRyParseStatusError)
        {
            delete node;
            return Step::kFailed;
        }
        if (m_scanner.InsertOperator(node, m_root, m_current) != kRyParseStatusNormal)
            return Step::kFailed;
        m_the_seen = false;
        if (parsed == kRyParseStatusOperandRead)
        {
            // The operator has read all it needs, as for 'is a number': its one operand is
            // the one on its left, kept in the right slot.
            node->SetRight(node->TakeLeft());
            m_need_operand = false;
        }
        else
            m_need_operand = true;
        return Step::kPlaced;
    }

    Step Close()
    {
        if (m_depth == 0)
        {
            if (m_need_operand) return FailStep(kRyParseErrorMissingOperand);
            return Step::kEnd;
        }
        if (m_current == nullptr || m_current->GetRight() == nullptr)
            return FailStep(kRyParseErrorMissingOperand);
        RyExpression *group = m_current;
        while (group->GetPrecedence() != kRyPrecedenceOpenGroup && group->GetParent() != nullptr)
            group = group->GetParent();
        group->SetPrecedence(kRyPrecedenceFactor);
        if (--m_depth == 0) m_commas_join = m_commas_asked;
        m_current = group->GetParent() != nullptr ? group->GetParent() : group;
        return Step::kPlaced;
    }

    Step Property()
    {
        RyOwned<RyName> word(RyValueRetain(m_scanner.GetTokenName()));
        RyTokenScanner::Mark after_word = m_scanner.GetMark();
        m_scanner.Backup();
        if (ParseProperty()) return Step::kPlaced;
        m_scanner.ReturnTo(after_word);
        if (m_the_seen || RyExplicitVariables) return FailStep(kRyParseErrorBadProperty);
        return Place(NewLiteral(RyValueRetain(RyValueOf(word.get()))));
    }

    // A word after "the" that no table knows may still be a property.
    Step UnknownProperty()
    {
        RyTokenScanner::Mark at_word = m_scanner.GetMark();
        m_scanner.Backup();
        if (ParseProperty()) return Step::kPlaced;
        m_scanner.ReturnTo(at_word);
        return FailStep(kRyParseErrorBadFactor);
    }

    // A property node parses itself with its failures unrecorded; true when it was placed.
    bool ParseProperty()
    {
        RyExpression *property = RyNewProperty();
        if (property == nullptr) return false;
        RyErrorLock++;
        RyParseStatus parsed = property->Parse(m_scanner, m_the_seen);
        RyErrorLock--;
        if (parsed != kRyParseStatusNormal)
        {
            delete property;
            return false;
        }
        return Place(property) == Step::kPlaced;
    }

    // A word of no table: a constant, a call of a script function, or a variable.
    Step Word()
    {
        RyExpression *constant;
        RyParseStatus status = m_scanner.LookupConstant(constant);
        if (status == kRyParseStatusNormal) return Place(constant);
        if (status == kRyParseStatusError)
        {
            RyErrorReset();
            return FailStep(kRyParseErrorBadFactor);
        }
        RyOwned<RyName> word(RyValueRetain(m_scanner.GetTokenName()));
        RyTokenClass next = m_scanner.PeekClass();
        if (next == kRyCharClassOpenParenthesis)
        {
            RyExpression *call = RyNewHandlerCallFunction(word);
            if (call == nullptr) return FailStep(kRyParseErrorBadFactor);
            if (call->Parse(m_scanner, false) != kRyParseStatusNormal)
                return Discard(call, kRyParseErrorBadFactor);
            return Place(call);
        }
        return Name(word, next == kRyCharClassOpenBracket, true);
    }

    // A word read as a name: a known variable, else (when `declare`) a new one unless
    // variables must be declared, else a literal of its own text.
    Step Name(RyNameRef word, bool subscripted, bool declare)
    {
        RyVariableRef *reference;
        bool found = m_scanner.FindVariable(word, reference);
        if (!found)
        {
            if (RyExplicitVariables) return FailStep(kRyParseErrorBadNumberOrWord);
            found = declare && subscripted
                        ? m_scanner.FindOrCreateVariable(word, RyValueOf(kRyEmptyString), reference)
                        : declare && m_scanner.FindOrCreateLiteralVariable(word, reference);
        }
        if (!found) return Place(NewLiteral(RyValueRetain(RyValueOf(word))));
        if (reference->ParseArrayIndexes(m_scanner) != kRyParseStatusNormal)
            return Discard(reference, kRyParseErrorBadFactor);
        return Place(reference);
    }

    RyTokenScanner &m_scanner;
    const bool m_single_factor;
    const bool m_commas_asked;
    bool m_commas_join;
    RyExpression *m_root = nullptr;
    RyExpression *m_current = nullptr;
    bool m_need_operand = true;
    bool m_the_seen = false;
    uint32_t m_depth = 0;
    RyTokenClass m_class = kRyCharClassUnclassified;
};

} // namespace

RyParseStatus RyTokenScanner::ParseExpression(bool single_factor, bool commas_join,
                                              RyExpression *&r_root)
{
    r_root = nullptr;
    DepthGuard depth(m_expression_depth);
    if (m_expression_depth > kMaxExpressionDepth)
    {
        // Reported at the token that would have started the one expression too many.
        RyTokenClass token_class;
        if (Next(token_class) == kRyParseStatusNormal)
            RyParseErrors->AddFromScanner(kRyParseErrorBadFactor, *this);
        return kRyParseStatusError;
    }
    return ExpressionParser(*this, single_factor, commas_join).Run(r_root);
}

RyParseStatus RyTokenScanner::InsertOperator(RyExpression *operation, RyExpression *&x_root,
                                             RyExpression *&x_current)
{
    RyExpression *node = x_current;
    if (node == nullptr)
    {
        delete operation;
        RyParseErrors->AddFromScanner(kRyParseErrorNothingOnTheLeft, *this);
        return kRyParseStatusError;
    }
    uint32_t precedence = operation->GetPrecedence();
    if (node->GetPrecedence() >= precedence)
    {
        while (node->GetParent() != nullptr && node->GetParent()->GetPrecedence() >= precedence)
            node = node->GetParent();
    }
    bool takes_right_operand =
        node->GetPrecedence() < precedence ||
        (node->GetPrecedence() == kRyPrecedencePower && precedence == kRyPrecedencePower);
    if (takes_right_operand)
    {
        RyExpression *left = node->TakeRight();
        operation->SetLeft(left);
        if (left != nullptr) left->SetParent(operation);
        node->SetRight(operation);
        operation->SetParent(node);
    }
    else
    {
        RyExpression *parent = node->GetParent();
        operation->SetLeft(node);
        node->SetParent(operation);
        operation->SetParent(parent);
        if (parent == nullptr)
            x_root = operation;
        else if (parent->GetRight() == node)
            parent->SetRight(operation);
        else
            parent->SetLeft(operation);
    }
    x_current = operation;
    return kRyParseStatusNormal;
}

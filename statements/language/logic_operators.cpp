// Parsing the "is", "there is", "begins with" and "ends with" forms, and evaluating the
// comparison, text and logic operators.
#include "statements/language/logic_operators.h"

#include <cstdio>
#include <cstring>

#include "exec/clipboard/pasteboard.h"
#include "exec/date/date.h"
#include "exec/math/logic.h"
#include "exec/math/math.h"
#include "exec/text/arrays.h"
#include "exec/text/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/eval_depth.h"
#include "script/number_text.h"
#include "script/owned_exec_value.h"
#include "statements/chunks/data_property_word.h"
#include "statements/language/statement_words.h"

namespace
{

// A joined text as the operator's answer, which takes the text over.
void SetText(RyExecValue &r_value, RyStringRef text)
{
    // The slot is overwritten without a release, so it must not own a value when it comes here.
    r_value = RyExecValueEmpty();
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

// Forms of "is".
enum : uint16_t
{
    kFormAmong = 1,
    kFormNotAmong = 2,
    // 9 to 20: among and not among the keys of each drag or clipboard data property in turn.
    kFormFirstDataKeys = 9,
    // Six properties with two forms each: 9 + 2 * 5 + 1 = 20. The even offsets from 9 are "among",
    // the odd ones "not among".
    kFormLastDataKeys = 20,
    kFormIs = 3,
    kFormIn = 4,
    kFormIsNot = 5,
    kFormNotIn = 6,
    kFormWithin = 7,
    kFormNotWithin = 8,
    kFormKeysFirst = 9,
    kFormKeysLast = 20,
    kFormStrictly = 21,
    kFormNotStrictly = 22,
};

// Ids of the "is a" type words (keyword table 31) and the strict kinds.
enum : uint16_t
{
    kTypeA = 0,
    kTypeAmong = 1,
    kTypeColor = 2,
    kTypeDate = 3,
    kTypeInteger = 4,
    kTypeBoolean = 5,
    kTypeNumber = 6,
    kTypePoint = 7,
    kTypeRectangle = 8,
    kTypeArray = 9,
    kTypeAscii = 10,
    // Shares 0 with kTypeA without a clash: the word "a" is read past and not stored as a
    // type_code, and 0 is taken as this kind under the strict forms alone.
    kKindNothing = 0,
    // The strict-only kinds start above the type words because both are stored in type_code, where
    // strict boolean, integer and array keep their type word ids.
    kKindString = 11,
    kKindBinaryString = 12,
    kKindReal = 13,
};

// Row ids from several keyword tables: kFurther from the further words, kSort from the sort
// options, kFunction and kChunk from the factors. They must equal the ids in those tables, since
// WordIn hands the row's id back unchanged, and a number means something only together with its
// table.
enum : uint16_t
{
    kFurtherNothing = 1,
    kFurtherString = 19,
    kFurtherStrictly = 38,
    kFurtherReal = 39,
    kSortBinary = 8,
    kFunctionKeys = 103,
    kFunctionWithin = 258,
    kChunkLines = 61,
    kChunkParagraphs = 62,
    kChunkSentences = 63,
    kChunkItems = 64,
    kChunkWords = 65,
    kChunkTrueWords = 66,
    kChunkTokens = 67,
    kChunkCharacters = 68,
    kChunkCodepoints = 69,
    kChunkCodeunits = 70,
    kChunkBytes = 71,
    kChunkElements = 72,
    kChunkKeys = 74,
};

// The drag and clipboard data properties in the order of the "among the keys of" forms.
constexpr uint32_t kDataProperties[] = {
    kRyPasteboardDragData,    kRyPasteboardClipboardData,     kRyPasteboardRawClipboardData,
    kRyPasteboardRawDragData, kRyPasteboardFullClipboardData, kRyPasteboardFullDragData,
};

// The id of the current word in the table, or -1.
int32_t WordIn(RyTokenScanner &scanner, RyKeywordTableIndex table, RyKeywordType type)
{
    // Looks at the current token and does not read on, so a caller may try one word against
    // several tables, as ParseStrictly does. The type has to match as well, because the factors
    // table mixes functions, chunks and operators.
    const RyKeywordRow *row = nullptr;
    if (scanner.GetLastClass() != kRyCharClassIdentifier ||
        scanner.LookupKeyword(table, row) != kRyParseStatusNormal || row->type != type)
        return -1;
    return row->id;
}

// Reads one token, then looks it up. -2 means the scanner gave no token and -1 that the token is
// not such a word; ParseTypeWord reports the two differently, while callers that compare with one
// id treat them alike.
int32_t NextWordIn(RyTokenScanner &scanner, RyKeywordTableIndex table, RyKeywordType type)
{
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal) return -2;
    return WordIn(scanner, table, type);
}

void SetBool(RyExecValue &r_value, bool flag)
{
    r_value = RyExecValueEmpty();
    r_value.flag = flag;
    r_value.type = kRyExecValueTypeBool;
}

// Evaluates both operands as values with their codes; false when either fails.
bool EvalTwoValues(RyExecContext &context, RyExpression *left, RyExpression *right,
                   uint16_t left_code, uint16_t right_code, RyOwned<RyValue> &r_left,
                   RyOwned<RyValue> &r_right)
{
    // The right operand is not evaluated when the left fails, so the first failure is the one
    // reported. What the left already produced stays with the caller's owner.
    return context.EvalExprAsValue(left, left_code, r_left.out()) &&
           context.EvalExprAsValue(right, right_code, r_right.out());
}

// The text twin of EvalTwoValues, with the same order: left first, and the right only after the
// left succeeded.
bool EvalTwoStrings(RyExecContext &context, RyExpression *left, RyExpression *right,
                    uint16_t left_code, uint16_t right_code, RyOwned<RyString> &r_left,
                    RyOwned<RyString> &r_right)
{
    return context.EvalExprAsString(left, left_code, r_left.out()) &&
           context.EvalExprAsString(right, right_code, r_right.out());
}

// A form whose routine has not come yet fails the evaluation, so one statement fails and
// the engine goes on.
void Unsupported(RyExecContext &context, const char *what)
{
    fprintf(stderr, "ERROR: %s is not available in this build\n", what);
    // Sets the status alone and records no error number; the caller still has to return without an
    // answer.
    context.SetStatus(kRyExecStatusError);
}

// Whether an operand of "&", a number kept unboxed or a value, is binary data.
bool IsConcatData(const RyExecValue &operand)
{
    // The type is tested before the value is touched, because an unboxed number holds no reference
    // there. A null value is not data.
    return operand.type != kRyExecValueTypeDouble && operand.value != nullptr &&
           RyValueGetTypeCode(operand.value) == kRyValueTypeCodeData;
}

} // namespace

namespace
{

// An operand read as a number without boxing: an unboxed double or a boxed number. Texts,
// even those that read as numbers, go the general way, which honours convertOctals.
bool NumberOperand(const RyExecValue &value, double &r_number)
{
    if (value.type == kRyExecValueTypeDouble)
    {
        r_number = value.number;
        return true;
    }
    // Any other type, and a null reference, is left to the general routine; r_number is then not
    // set.
    if ((value.type != kRyExecValueTypeValueRef && value.type != kRyExecValueTypeNumberRef) ||
        value.value == nullptr || RyValueGetTypeCode(value.value) != kRyValueTypeCodeNumber)
        return false;
    r_number = RyNumberFetchAsReal(RyValueAs<RyNumber>(value.value));
    return true;
}

// The operand's constant when it has one, else the operand evaluated; false, with the code
// recorded, on failure. Inlined at both sides, as the arithmetic operators' operands are, so
// that reading a variable to compare is one call.
[[gnu::always_inline]] inline bool EvalOperand(RyExecContext &context, RyExpression *operand,
                                               const double *constant, uint16_t code,
                                               RyExecValue &r_value)
{
    r_value = RyExecValueEmpty();
    // A constant operand is not evaluated at all, and the resulting double owns nothing that needs
    // a release.
    if (constant != nullptr)
    {
        r_value.number = *constant;
        r_value.type = kRyExecValueTypeDouble;
        return true;
    }
    operand->Eval(context, r_value);
    if (!context.HasError()) return true;
    // The evaluation may have left something in the slot before it failed; it is released here, so
    // the caller has nothing to clean up for this operand.
    RyExecValueRelease(r_value);
    context.Throw(code);
    return false;
}

// The operand as a value for the general routine; false, with the code recorded, on failure.
bool BoxOperand(RyExecContext &context, RyExecValue &x_value, uint16_t code,
                RyOwned<RyValue> &r_value)
{
    RyExecValue boxed;
    // On success the reference now belongs to r_value, and the caller must not release x_value
    // again. On failure x_value is released here, so in both cases the caller is done with it.
    context.ConvertExecValue(x_value.type, x_value, kRyExecValueTypeValueRef, boxed);
    if (context.HasError())
    {
        RyExecValueRelease(x_value);
        context.Throw(code);
        return false;
    }
    r_value.out() = boxed.value;
    return true;
}

// The order of two numbers as the general routine finds it: close numbers are the same.
int32_t NumberOrder(double left, double right)
{
    // Closeness is tested before the order. Two numbers that count as close give 0 even when their
    // bits differ, so less and greater both answer false while the two "or equal" tests answer
    // true.
    return RyExecLogic::NumbersAreClose(left, right) ? 0 : left < right ? -1 : 1;
}

// These six are the number-only partners of the general routines. The operator constructors pair
// them up, and each must answer as its partner does for two numbers, since the kind of operands
// decides which of the two runs.
bool NumbersEqual(double left, double right)
{
    return RyExecLogic::NumbersAreClose(left, right);
}
bool NumbersDiffer(double left, double right)
{
    return !RyExecLogic::NumbersAreClose(left, right);
}
bool NumberLess(double left, double right)
{
    return NumberOrder(left, right) < 0;
}
bool NumberLessOrEqual(double left, double right)
{
    return NumberOrder(left, right) <= 0;
}
bool NumberGreater(double left, double right)
{
    return NumberOrder(left, right) > 0;
}
bool NumberGreaterOrEqual(double left, double right)
{
    return NumberOrder(left, right) >= 0;
}

} // namespace

void RyComparisonOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    // Lives until Eval returns, so operators nested in the operands count as deeper levels. A tree
    // nested too deeply ends in a script error before its operands are evaluated.
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorCompareLeft);
    // Must come before Left and Right are asked for: they give the operands' constants, or null
    // for an operand that has to be evaluated.
    m_constants.Learn(GetLeft(), GetRight());
    RyExecValue left, right;
    if (!EvalOperand(context, GetLeft(), m_constants.Left(), kRyExecErrorCompareLeft, left)) return;
    if (!EvalOperand(context, GetRight(), m_constants.Right(), kRyExecErrorCompareRight, right))
    {
        // These operands are plain slots without an owner, so each early exit has to release by
        // hand what was already evaluated.
        RyExecValueRelease(left);
        return;
    }
    double x, y;
    // One boxed value on both sides is equal to itself, whatever number it holds.
    bool same = left.type != kRyExecValueTypeDouble && right.type != kRyExecValueTypeDouble &&
                left.value == right.value;
    // Two numbers are compared without boxing: for 3 < 5, x is 3 and y is 5, NumberOrder gives -1
    // and the answer is true. If either side is a text, such as "5", both go on to the general
    // routine.
    if (!same && NumberOperand(left, x) && NumberOperand(right, y))
    {
        // x and y are copies, so the operands can be released before the comparison.
        RyExecValueRelease(left);
        RyExecValueRelease(right);
        return SetBool(r_value, m_numbers(x, y));
    }
    RyOwned<RyValue> left_value, right_value;
    if (!BoxOperand(context, left, kRyExecErrorCompareLeft, left_value))
    {
        // BoxOperand has released the left operand itself; the right one is still a plain slot.
        RyExecValueRelease(right);
        return;
    }
    // Nothing to release by hand here: left_value owns the left operand and BoxOperand has dealt
    // with the right one.
    if (!BoxOperand(context, right, kRyExecErrorCompareRight, right_value)) return;
    bool result = false;
    m_routine(context, left_value, right_value, result);
    // The answer is written only after a run without error, so r_value is not touched when the
    // routine fails.
    if (!context.HasError()) SetBool(r_value, result);
}

// Each constructor ties together a precedence, the general routine and the matching number test.
// Eval is shared, so an operator added here needs all three to agree.
RyEqualOperator::RyEqualOperator()
    : RyComparisonOperator(kRyPrecedenceEquality, RyExecLogic::EvalIsEqualTo, NumbersEqual)
{
}
RyNotEqualOperator::RyNotEqualOperator()
    : RyComparisonOperator(kRyPrecedenceEquality, RyExecLogic::EvalIsNotEqualTo, NumbersDiffer)
{
}
// The four ordering operators use the comparison precedence, apart from the equality precedence of
// the two above.
RyLessThanOperator::RyLessThanOperator()
    : RyComparisonOperator(kRyPrecedenceComparison, RyExecLogic::EvalIsLessThan, NumberLess)
{
}
RyLessThanOrEqualOperator::RyLessThanOrEqualOperator()
    : RyComparisonOperator(kRyPrecedenceComparison, RyExecLogic::EvalIsLessThanOrEqualTo,
                           NumberLessOrEqual)
{
}
RyGreaterThanOperator::RyGreaterThanOperator()
    : RyComparisonOperator(kRyPrecedenceComparison, RyExecLogic::EvalIsGreaterThan, NumberGreater)
{
}
RyGreaterThanOrEqualOperator::RyGreaterThanOrEqualOperator()
    : RyComparisonOperator(kRyPrecedenceComparison, RyExecLogic::EvalIsGreaterThanOrEqualTo,
                           NumberGreaterOrEqual)
{
}

// Serves contains, begins with and ends with. Both operands are made texts and passed in written
// order, so the routine gets the searched text first and the part second. Exceeding the depth is
// reported under the left operand's code.
void RyTextTestOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(m_left_code);
    RyOwned<RyString> left, right;
    if (!EvalTwoStrings(context, GetLeft(), GetRight(), m_left_code, m_right_code, left, right))
        return;
    bool result = false;
    m_routine(context, left, right, result);
    if (!context.HasError()) SetBool(r_value, result);
}

RyContainsOperator::RyContainsOperator()
    : RyTextTestOperator(RyExecStrings::EvalContains, kRyExecErrorContainsLeft,
                         kRyExecErrorContainsRight)
{
}
// Begins with and ends with share one pair of error codes; only the routine tells them apart.
RyBeginsWithOperator::RyBeginsWithOperator()
    : RyTextTestOperator(RyExecStrings::EvalBeginsWith, kRyExecErrorBeginsOrEndsWithLeft,
                         kRyExecErrorBeginsOrEndsWithRight)
{
}
RyEndsWithOperator::RyEndsWithOperator()
    : RyTextTestOperator(RyExecStrings::EvalEndsWith, kRyExecErrorBeginsOrEndsWithLeft,
                         kRyExecErrorBeginsOrEndsWithRight)
{
}

namespace
{

// The operator's first word is already read, and the next must be the row with id 7 in the repeat
// forms table. A scanner that gives no token yields -2 and so ends in the same error. The normal
// status leaves the right operand for the caller to read.
RyParseStatus ParseWith(RyExpression &node, RyTokenScanner &scanner)
{
    node.InitPosition(scanner);
    if (NextWordIn(scanner, kRyKeywordTableRepeatForms, kRyKeywordTypePlain) != 7)
        return RyStatementFail(scanner, kRyParseErrorIsWith);
    return kRyParseStatusNormal;
}

} // namespace

RyParseStatus RyBeginsWithOperator::Parse(RyTokenScanner &scanner, bool)
{
    return ParseWith(*this, scanner);
}

RyParseStatus RyEndsWithOperator::Parse(RyTokenScanner &scanner, bool)
{
    return ParseWith(*this, scanner);
}

namespace
{

// An operand of "&": a number kept unboxed stays so, to be printed straight into the joined
// text; anything else becomes a value, as for every other operator. False, with the code
// recorded, when it fails.
bool EvalConcatOperand(RyExecContext &context, RyExpression *operand, uint16_t code,
                       RyOwnedExecValue &r_operand)
{
    // Evaluated here rather than through the context, as the operands of every "&" are.
    RyExecValue operand_value = RyExecValueEmpty();
    // The result goes into a plain local first, so r_operand is not touched when the evaluation
    // fails; the local is then released by hand.
    operand->Eval(context, operand_value);
    if (context.HasError()) [[unlikely]]
    {
        RyExecValueRelease(operand_value);
        context.Throw(code);
        return false;
    }
    // A value of any kind is already the value it converts to. The slot is written field by
    // field: a copy of the whole would read back the two stores the evaluation just made as one
    // load, which the processor cannot forward.
    RyExecValue &slot = r_operand.out();
    slot.bits = operand_value.bits;
    // The kinds of value reference are all folded into one type here, so the steps after this need
    // to tell only that type and the double apart.
    slot.type =
        RyExecValueIsValueRef(operand_value.type) ? kRyExecValueTypeValueRef : operand_value.type;
    // From here on an operand is an unboxed double or a value reference. JoinConcatOperands and
    // its helpers rely on there being no third type.
    if (slot.type == kRyExecValueTypeDouble || slot.type == kRyExecValueTypeValueRef) return true;
    RyExecValue value;
    // The remaining types, such as an unboxed boolean, are converted. The owner r_operand is still
    // in charge of the slot if this fails.
    context.ConvertExecValue(r_operand->type, r_operand.slot(), kRyExecValueTypeValueRef, value);
    if (context.HasError())
    {
        context.Throw(code);
        return false;
    }
    r_operand.out() = value;
    return true;
}

// The native characters an operand prints as, in the buffer when it is a number; false when
// it is text held otherwise, or a number that prints the general way.
bool NativeTextOf(RyExecContext &context, const RyExecValue &operand,
                  char (&r_buffer)[kRyWholeRealTextSize], const char *&r_chars, uint32_t &r_length)
{
    // r_chars ends up pointing into r_buffer or into the string itself, so the buffer and the
    // operand must both outlive its use. The characters are counted by r_length.
    if (operand.type == kRyExecValueTypeDouble)
    {
        r_chars = r_buffer;
        // The context's number format is passed in so that the short way prints the number as the
        // general way would.
        return RyFormatWholeReal(operand.number, context.GetNumberFormatWidth(),
                                 context.GetNumberFormatTrailing(), context.GetNumberFormatForced(),
                                 r_buffer, r_length);
    }
    RyValueRef value = operand.value;
    // A null value gets the null code, so text stays null and the operand is left to the general
    // way.
    RyValueTypeCode code = value == nullptr ? kRyValueTypeCodeNull : RyValueGetTypeCode(value);
    RyStringRef text = code == kRyValueTypeCodeString ? RyValueAs<RyString>(value)
                       : code == kRyValueTypeCodeName ? RyNameGetString(RyValueAs<RyName>(value))
                                                      : nullptr;
    // Names count as text through their string. A string that is not held in native characters is
    // refused, since it could not be copied byte by byte.
    if (text == nullptr || !RyStringIsNative(text)) return false;
    r_chars = RyStringGetNativeCharPtrAndLength(text, r_length);
    return r_chars != nullptr;
}

// An operand as text; a number kept unboxed prints as its value would.
bool ConcatOperandText(RyExecContext &context, RyExecValue &x_operand, uint16_t code,
                       RyOwned<RyString> &r_text)
{
    // A type other than double means a value reference here, which EvalConcatOperand has seen to.
    // The code passed in names the side that could not be made text.
    bool made = x_operand.type == kRyExecValueTypeDouble
                    ? context.FormatReal(x_operand.number, r_text.out())
                    : context.ConvertToString(x_operand.value, r_text.out());
    if (made) return true;
    context.Throw(code);
    return false;
}

// The two steps of "&", inline in its Eval, which most expressions of the language run.
[[gnu::always_inline]] inline bool EvalConcatOperands(RyExecContext &context, RyExpression *left,
                                                      RyExpression *right, RyOwnedExecValue &r_left,
                                                      RyOwnedExecValue &r_right)
{
    // Left before right, each with its own code; a failing left operand keeps the right one from
    // being evaluated.
    return EvalConcatOperand(context, left, kRyExecErrorConcatLeft, r_left) &&
           EvalConcatOperand(context, right, kRyExecErrorConcatRight, r_right);
}

// Tries three ways in turn: one stack buffer for short native text with a number, bytes for two
// binary values, and otherwise a join of two texts. In the plain number format "Row " & 12 takes
// the first: 4 and 2 characters are copied and one string of length 6 is made.
[[gnu::always_inline]] inline void JoinConcatOperands(RyExecContext &context,
                                                      RyOwnedExecValue &x_left,
                                                      RyOwnedExecValue &x_right,
                                                      RyExecValue &r_value)
{
    // Counters and sums joined to short text, the commonest "&" of all, are printed and joined
    // in one buffer and make one string.
    char joined[RyConcatOperator::kJoinedTextSize];
    uint32_t length;
    // Two operands that are both values skip this attempt. When JoinNativeText refuses, the
    // operands are unchanged, so the ways below can still use them.
    if ((x_left->type == kRyExecValueTypeDouble || x_right->type == kRyExecValueTypeDouble) &&
        RyConcatOperator::JoinNativeText(context, x_left.get(), x_right.get(), joined, length))
        return RyConcatOperator::MakeJoinedText(context, joined, length, r_value);
    // Both sides have to be binary for the answer to stay binary; data joined to a text or a
    // number becomes text.
    if (IsConcatData(x_left.get()) && IsConcatData(x_right.get()))
    {
        RyDataRef joined_bytes = nullptr;
        RyExecStrings::EvalConcatenateBytes(context, RyValueAs<RyData>(x_left->value),
                                            RyValueAs<RyData>(x_right->value), joined_bytes);
        if (!context.HasError()) RyExecValueSetWithValueRef(r_value, RyValueOf(joined_bytes));
        return;
    }
    RyOwned<RyString> left_text, right_text;
    if (!ConcatOperandText(context, x_left.slot(), kRyExecErrorConcatLeft, left_text) ||
        !ConcatOperandText(context, x_right.slot(), kRyExecErrorConcatRight, right_text))
        return;
    // Held without an owner because SetText takes the reference over; the error test in between
    // keeps a failed join from becoming an answer.
    RyStringRef joined_text = nullptr;
    RyExecStrings::EvalConcatenate(context, left_text, right_text, joined_text);
    if (context.HasError()) return;
    SetText(r_value, joined_text);
}

} // namespace

// The evaluating half of Eval, for a caller that wants the operands before they are joined. Its
// depth guard ends when it returns, so a following Join runs outside it, whereas Eval keeps one
// guard over both steps.
bool RyConcatOperator::EvalOperands(RyExecContext &context, RyOwnedExecValue &r_left,
                                    RyOwnedExecValue &r_right)
{
    RyEvalDepth depth;
    if (depth.Exceeded())
    {
        context.Throw(kRyExecErrorConcatLeft);
        return false;
    }
    return EvalConcatOperands(context, GetLeft(), GetRight(), r_left, r_right);
}

bool RyConcatOperator::JoinNativeText(RyExecContext &context, const RyExecValue &left,
                                      const RyExecValue &right, char (&r_joined)[kJoinedTextSize],
                                      uint32_t &r_length)
{
    // Numbers are printed into these two buffers, and left_chars and right_chars may point into
    // them until the copies below are done.
    char left_buffer[kRyWholeRealTextSize], right_buffer[kRyWholeRealTextSize];
    const char *left_chars, *right_chars;
    uint32_t left_length, right_length;
    // An exact fit is accepted because no terminator is written; r_length alone says where the
    // text ends. On refusal neither r_joined nor r_length has been written.
    if (!NativeTextOf(context, left, left_buffer, left_chars, left_length) ||
        !NativeTextOf(context, right, right_buffer, right_chars, right_length) ||
        left_length + right_length > kJoinedTextSize)
        return false;
    std::memcpy(r_joined, left_chars, left_length);
    std::memcpy(r_joined + left_length, right_chars, right_length);
    r_length = left_length + right_length;
    return true;
}

void RyConcatOperator::MakeJoinedText(RyExecContext &context, const char *joined, uint32_t length,
                                      RyExecValue &r_value)
{
    RyStringRef string;
    if (!RyStringCreateWithNativeChars(joined, length, string))
    {
        // The foundation's own error is cleared and replaced by the script's out of memory error,
        // so that the failure is reported once, through the context.
        RyErrorReset();
        context.Throw(kRyExecErrorOutOfMemory);
        return;
    }
    SetText(r_value, string);
}

// The joining half, for operands that EvalOperands has filled; it depends on the two slot types
// that function guarantees.
void RyConcatOperator::Join(RyExecContext &context, RyOwnedExecValue &x_left,
                            RyOwnedExecValue &x_right, RyExecValue &r_value)
{
    JoinConcatOperands(context, x_left, x_right, r_value);
}

void RyConcatOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorConcatLeft);
    // The owners release both operands on every way out, including when only the left one was
    // evaluated.
    RyOwnedExecValue left, right;
    if (EvalConcatOperands(context, GetLeft(), GetRight(), left, right))
        JoinConcatOperands(context, left, right, r_value);
}

// Both operands become texts before the join, so two binary values give text here, unlike in
// RyConcatOperator. There is no short way for numbers either.
void RyConcatWithSpaceOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorConcatWithSpaceLeft);
    RyOwned<RyString> left, right;
    if (!EvalTwoStrings(context, GetLeft(), GetRight(), kRyExecErrorConcatWithSpaceLeft,
                        kRyExecErrorConcatWithSpaceRight, left, right))
        return;
    RyStringRef joined = nullptr;
    RyExecStrings::EvalConcatenateWithSpace(context, left, right, joined);
    if (context.HasError()) return;
    SetText(r_value, joined);
}

void RyNotOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorNot);
    bool operand, result;
    // The single operand of a prefix operator sits in the right slot.
    if (!context.EvalExprAsLooseBool(GetRight(), kRyExecErrorNot, operand)) return;
    RyExecLogic::EvalNot(context, operand, result);
    SetBool(r_value, result);
}

void RyAndOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorAndLeft);
    // The answer starts as false and stays so when the left operand is false.
    bool left, right = false, result = false;
    if (!context.EvalExprAsLooseBool(GetLeft(), kRyExecErrorAndLeft, left)) return;
    // The right operand is evaluated only when the left is true. After a false left side its
    // effects do not happen and its errors are not raised, so a script can test a condition on the
    // left that the right side depends on.
    if (left)
    {
        if (!context.EvalExprAsLooseBool(GetRight(), kRyExecErrorAndRight, right)) return;
        RyExecLogic::EvalAnd(context, left, right, result);
    }
    SetBool(r_value, result);
}

void RyOrOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorOrLeft);
    // Mirrors the operator above: the answer starts as true, which is final once the left operand
    // is true.
    bool left, right = false, result = true;
    if (!context.EvalExprAsLooseBool(GetLeft(), kRyExecErrorOrLeft, left)) return;
    // Only a false left operand makes the right one matter, so after a true left side the right is
    // not evaluated and cannot fail.
    if (!left)
    {
        if (!context.EvalExprAsLooseBool(GetRight(), kRyExecErrorOrRight, right)) return;
        RyExecLogic::EvalOr(context, left, right, result);
    }
    SetBool(r_value, result);
}

// Called with "is" already read; settles which form follows. The normal status means the right
// operand is still to be read by the caller, while kRyParseStatusOperandRead means the form has
// read its own last words. A word that belongs to no special form is given back, so it can begin
// the operand of a plain comparison.
RyParseStatus RyIsOperator::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorNothingAfterIs);
    if (token_class == kRyCharClassIdentifier && scanner.IsToken("not"))
    {
        // Provisional: the steps below and the two helpers read it to learn that the test is
        // negated, then often replace it with the form's own negative.
        form = kFormIsNot;
        if (scanner.Next(token_class) != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorNothingAfterIs);
    }
    bool negated = form == kFormIsNot;
    if (WordIn(scanner, kRyKeywordTableFurtherWords, kRyKeywordTypePlain) == kFurtherStrictly)
        return ParseStrictly(scanner);
    // A token that is no identifier, such as a number or a quoted text, begins the right operand
    // and is given back.
    if (token_class != kRyCharClassIdentifier)
    {
        (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    const RyKeywordRow *row = nullptr;
    // The factors are looked up before the type names, so a word found in both tables begins an
    // operand here.
    if (scanner.LookupKeyword(kRyKeywordTableFactors, row) == kRyParseStatusNormal)
    {
        if (row->type == kRyKeywordTypeIn)
        {
            form = negated ? kFormNotIn : kFormIn;
            // Set before returning, because the right operand is read afterwards and the
            // precedence decides how far it reaches. The "within" forms leave the node's
            // precedence alone.
            SetPrecedence(kRyPrecedenceComparison);
        }
        else if (row->type == kRyKeywordTypeFunction && row->id == kFunctionWithin)
            form = negated ? kFormNotWithin : kFormWithin;
        else
            (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    int32_t word = WordIn(scanner, kRyKeywordTableTypeNames, kRyKeywordTypePlain);
    // An unknown word, such as the variable y in "x is y", begins an operand.
    if (word < 0)
    {
        (void)scanner.Backup();
        return kRyParseStatusNormal;
    }
    // After "is" a type name has to follow the article. Any word of that table other than "a" or
    // "among" is an error here, since it was not found among the factors either.
    if (word == kTypeA) return ParseTypeWord(scanner);
    if (word == kTypeAmong) return ParseAmong(scanner);
    return RyStatementFail(scanner, kRyParseErrorIsWord);
}

// Reads what follows "strictly": either "nothing", or an article and a kind. The kind goes into
// type_code, where the strict forms give the numbers their meaning.
RyParseStatus RyIsOperator::ParseStrictly(RyTokenScanner &scanner)
{
    form = form == kFormIsNot ? kFormNotStrictly : kFormStrictly;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorStrictlyA);
    // "nothing" is accepted straight after "strictly", and once more after the article further
    // down.
    if (WordIn(scanner, kRyKeywordTableFurtherWords, kRyKeywordTypePlain) == kFurtherNothing)
    {
        type_code = kKindNothing;
        return kRyParseStatusOperandRead;
    }
    if (WordIn(scanner, kRyKeywordTableTypeNames, kRyKeywordTypePlain) != kTypeA)
        return RyStatementFail(scanner, kRyParseErrorStrictlyA);
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorStrictKind);
    // Both lookups are made while the kind is still the current word. The check for a binary
    // string below may read on, after which they would see a different word.
    int32_t further = WordIn(scanner, kRyKeywordTableFurtherWords, kRyKeywordTypePlain);
    int32_t type = WordIn(scanner, kRyKeywordTableTypeNames, kRyKeywordTypePlain);
    // "binary" is found in the sort options table, and is a kind only when "string" follows it.
    if (WordIn(scanner, kRyKeywordTableSortOptions, kRyKeywordTypePlain) == kSortBinary)
    {
        if (NextWordIn(scanner, kRyKeywordTableFurtherWords, kRyKeywordTypePlain) != kFurtherString)
            return RyStatementFail(scanner, kRyParseErrorBinaryString);
        type_code = kKindBinaryString;
    }
    else if (further == kFurtherNothing)
        type_code = kKindNothing;
    else if (further == kFurtherString)
        type_code = kKindString;
    else if (further == kFurtherReal)
        type_code = kKindReal;
    else if (type == kTypeBoolean || type == kTypeArray || type == kTypeInteger)
        type_code = uint16_t(type);
    else
        return RyStatementFail(scanner, kRyParseErrorStrictKind);
    // Of the type words just boolean, array and integer are accepted as strict kinds; "strictly a
    // number" is refused, while "strictly a real" is allowed.
    return kRyParseStatusOperandRead;
}

RyParseStatus RyIsOperator::ParseTypeWord(RyTokenScanner &scanner)
{
    int32_t type = NextWordIn(scanner, kRyKeywordTableTypeNames, kRyKeywordTypePlain);
    // No token at all is a different error from a token that is not a type, so -2 is tested before
    // the range check below, which would catch it as well.
    if (type == -2) return RyStatementFail(scanner, kRyParseErrorIsWord);
    // Refuses an unknown word, which is -1, together with "a" (0) and "among" (1), which share the
    // table but name no type.
    if (type < kTypeColor) return RyStatementFail(scanner, kRyParseErrorTypeWord);
    // This type takes two words; without "string" after it the form is an error.
    if (type == kTypeAscii)
    {
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal ||
            WordIn(scanner, kRyKeywordTableFurtherWords, kRyKeywordTypePlain) != kFurtherString)
            return RyStatementFail(scanner, kRyParseErrorTypeWord);
    }
    // The form stays plain "is" or "is not". Eval recognizes a type test by the empty left slot.
    type_code = uint16_t(type);
    return kRyParseStatusOperandRead;
}

RyParseStatus RyIsOperator::ParseAmong(RyTokenScanner &scanner)
{
    // Read before form is replaced below, since the negation is kept nowhere else.
    bool negated = form == kFormIsNot;
    RyTokenClass token_class;
    if (scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorIsWord);
    // "the" may be left out, but once it is there another word must follow.
    if (token_class == kRyCharClassIdentifier && scanner.IsToken("the") &&
        scanner.Next(token_class) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorIsWord);
    // The chunk words and "keys" have different types in the same table, so two lookups are
    // needed; "keys" is then given a chunk id of its own.
    int32_t chunk = WordIn(scanner, kRyKeywordTableFactors, kRyKeywordTypePluralChunk);
    if (chunk < 0 &&
        WordIn(scanner, kRyKeywordTableFactors, kRyKeywordTypeFunction) == kFunctionKeys)
        chunk = kChunkKeys;
    // "elements" is a plural chunk too, but is refused here, as EvalAmong has no test for it.
    if (chunk < 0 || chunk == kChunkElements) return RyStatementFail(scanner, kRyParseErrorAmong);
    chunk_type = uint16_t(chunk);
    if (chunk == kChunkCharacters)
    {
        // Characters are handled as "is in": "b" is among the characters of "abc" asks whether
        // "abc" contains "b". The form therefore also takes the precedence of "is in", and
        // EvalAmong does not see this chunk.
        form = negated ? kFormNotIn : kFormIn;
        SetPrecedence(kRyPrecedenceComparison);
    }
    else
        form = negated ? kFormNotAmong : kFormAmong;
    // An optional "of".
    if (scanner.Next(token_class) == kRyParseStatusNormal &&
        WordIn(scanner, kRyKeywordTableFactors, kRyKeywordTypeOf) < 0)
        (void)scanner.Backup();
    // For the other chunks, the expression that follows is an ordinary right operand, read by the
    // caller.
    if (chunk != kChunkKeys) return kRyParseStatusNormal;
    // The keys of a drag or clipboard data property are the whole right operand.
    RyTokenScanner::Mark after_of = scanner.GetMark();
    int32_t property = RyReadDataPropertyWord(scanner);
    // The bound 6 is the length of kDataProperties and has to change with it. A property id that
    // is not positive skips the search.
    for (uint16_t index = 0; property > 0 && index < 6; index++)
        if (uint32_t(property) == kDataProperties[index])
        {
            // Packs the property and the negation into one number. The second property negated
            // gives 9 + 2 * 1 + 1 = 12; Eval takes 12 - 9 = 3, finds property 3 / 2 = 1, and sees
            // from the odd 3 that the answer must be inverted.
            form = uint16_t(kFormFirstDataKeys + 2 * index + (negated ? 1 : 0));
            return kRyParseStatusOperandRead;
        }
    // Not a data property, so the scanner goes back to just after the optional "of" and the caller
    // reads an ordinary array expression.
    scanner.ReturnTo(after_of);
    return kRyParseStatusNormal;
}

// Chooses the routine first and evaluates the operand second, so an unknown type fails without
// running the operand. Negative tests have routines of their own, and the answer is not inverted
// here.
void RyIsOperator::EvalTypeTest(RyExecContext &context, bool &r_result)
{
    using Test = void (*)(RyExecContext &, RyValueRef, bool &);
    bool negated = form == kFormIsNot || form == kFormNotStrictly;
    Test test = nullptr;
    if (form == kFormStrictly || form == kFormNotStrictly)
    {
        // In the strict forms type_code holds a kind, so 0 means nothing.
        switch (type_code)
        {
        case kKindNothing:
            test = negated ? RyExecLogic::EvalIsNotStrictlyNothing
                           : RyExecLogic::EvalIsStrictlyNothing;
            break;
        case kTypeBoolean:
            test = negated ? RyExecLogic::EvalIsNotStrictlyABoolean
                           : RyExecLogic::EvalIsStrictlyABoolean;
            break;
        case kTypeInteger:
            test = negated ? RyExecLogic::EvalIsNotStrictlyAnInteger
                           : RyExecLogic::EvalIsStrictlyAnInteger;
            break;
        case kKindReal:
            test = negated ? RyExecLogic::EvalIsNotStrictlyAReal : RyExecLogic::EvalIsStrictlyAReal;
            break;
        case kKindString:
            test = negated ? RyExecLogic::EvalIsNotStrictlyAString
                           : RyExecLogic::EvalIsStrictlyAString;
            break;
        case kKindBinaryString:
            test = negated ? RyExecLogic::EvalIsNotStrictlyABinaryString
                           : RyExecLogic::EvalIsStrictlyABinaryString;
            break;
        // ParseStrictly accepts seven kinds, and six have cases above, so what is left is the
        // array. A new kind needs its own case, or it would be tested as an array.
        default:
            test = negated ? RyExecLogic::EvalIsNotStrictlyAnArray
                           : RyExecLogic::EvalIsStrictlyAnArray;
            break;
        }
    }
    else
    {
        // Without "strictly" the same field holds a type word's id. The nine types that
        // ParseTypeWord lets through each have a case.
        switch (type_code)
        {
        case kTypeColor:
            test = negated ? RyExecLogic::EvalIsNotAColor : RyExecLogic::EvalIsAColor;
            break;
        case kTypeInteger:
            test = negated ? RyExecMath::EvalIsNotAnInteger : RyExecMath::EvalIsAnInteger;
            break;
        case kTypeBoolean:
            test = negated ? RyExecLogic::EvalIsNotABoolean : RyExecLogic::EvalIsABoolean;
            break;
        case kTypeNumber:
            test = negated ? RyExecMath::EvalIsNotANumber : RyExecMath::EvalIsANumber;
            break;
        case kTypePoint:
            test = negated ? RyExecLogic::EvalIsNotAPoint : RyExecLogic::EvalIsAPoint;
            break;
        case kTypeRectangle:
            test = negated ? RyExecLogic::EvalIsNotARectangle : RyExecLogic::EvalIsARectangle;
            break;
        case kTypeAscii:
            test = negated ? RyExecStrings::EvalIsNotAscii : RyExecStrings::EvalIsAscii;
            break;
        case kTypeArray:
            test = negated ? RyExecArrays::EvalIsNotAnArray : RyExecArrays::EvalIsAnArray;
            break;
        case kTypeDate:
            test = negated ? RyExecDate::EvalIsNotADate : RyExecDate::EvalIsADate;
            break;
        default:
            return Unsupported(context, "this \"is a\" test");
        }
    }
    RyOwned<RyValue> value;
    // The strict tests see the value as it is: a failed evaluation is still an error.
    if (!context.EvalExprAsValue(GetRight(), kRyExecErrorIsLeft, value.out())) return;
    test(context, value, r_result);
}

void RyIsOperator::Eval(RyExecContext &context, RyExecValue &r_value)
{
    RyEvalDepth depth;
    if (depth.Exceeded()) return context.Throw(kRyExecErrorIsLeft);
    bool result = false;
    // The cases leave their answer in result and share the exit below, which stores it only if no
    // error was raised. A case whose operands fail returns at once.
    switch (form)
    {
    case kFormIs:
    case kFormIsNot:
    {
        // Type tests such as "x is a number" keep the plain form and have no left operand; this is
        // what tells them from an equality test.
        if (GetLeft() == nullptr)
        {
            EvalTypeTest(context, result);
            break;
        }
        // Uses the same general routines and error codes as the equality operators, but without
        // their short way for numbers.
        RyOwned<RyValue> left, right;
        if (!EvalTwoValues(context, GetLeft(), GetRight(), kRyExecErrorCompareLeft,
                           kRyExecErrorCompareRight, left, right))
            return;
        (form == kFormIs ? RyExecLogic::EvalIsEqualTo
                         : RyExecLogic::EvalIsNotEqualTo)(context, left, right, result);
        break;
    }
    case kFormIn:
    case kFormNotIn:
    {
        // The part is on the left and the text on the right, the reverse of "contains", so the two
        // are swapped in the call: "b" is in "abc" runs EvalContains with "abc" first.
        RyOwned<RyString> part, text;
        if (!EvalTwoStrings(context, GetLeft(), GetRight(), kRyExecErrorIsLeft, kRyExecErrorIsRight,
                            part, text))
            return;
        (form == kFormIn ? RyExecStrings::EvalContains
                         : RyExecStrings::EvalDoesNotContain)(context, text, part, result);
        break;
    }
    case kFormWithin:
    case kFormNotWithin:
    {
        RyPoint point;
        RyRectangle rectangle;
        if (!context.EvalExprAsPoint(GetLeft(), kRyExecErrorIsLeft, point) ||
            !context.EvalExprAsRectangle(GetRight(), kRyExecErrorIsRight, rectangle))
            return;
        (form == kFormWithin ? RyExecLogic::EvalIsWithin
                             : RyExecLogic::EvalIsNotWithin)(context, point, rectangle, result);
        break;
    }
    case kFormStrictly:
    case kFormNotStrictly:
        EvalTypeTest(context, result);
        break;
    case kFormAmong:
    case kFormNotAmong:
        // False means that the failure is already recorded, so there is no answer to store.
        if (!EvalAmong(context, result)) return;
        break;
    default:
    {
        // The data key forms have no case labels and are recognized by their range. The check must
        // come before the subtraction below, which assumes a form of at least 9.
        if (form < kFormFirstDataKeys || form > kFormLastDataKeys)
            return Unsupported(context, "this \"is\" form");
        RyOwned<RyString> key;
        // The form reads its own last word, so its one operand is in the right slot.
        if (!context.EvalExprAsString(GetRight(), kRyExecErrorIsLeft, key.out())) return;
        uint32_t offset = form - kFormFirstDataKeys;
        RyExecPasteboard::EvalIsAmongTheKeysOfData(context, kDataProperties[offset / 2], key,
                                                   result);
        // One routine serves both forms, so the odd offsets invert its answer. After an error this
        // changes nothing, since the result is then not stored.
        if (offset % 2 != 0) result = !result;
        break;
    }
    }
    if (!context.HasError()) SetBool(r_value, result);
}

// Returns false when an error was raised, and r_result then does not count. The chunk type decides
// how the operands are read: a name and an array for keys, binary data for bytes, and texts for
// the other chunks.
bool RyIsOperator::EvalAmong(RyExecContext &context, bool &r_result)
{
    bool negated = form == kFormNotAmong;
    if (chunk_type == kChunkKeys)
    {
        RyOwned<RyName> key;
        if (!context.EvalExprAsName(GetLeft(), kRyExecErrorIsLeft, key.out())) return false;
        // A value that is no array has no keys.
        RyOwned<RyArray> array;
        context.EvalExprAsArrayOrEmpty(GetRight(), array.out());
        // The conversion's own result is not used, so a failure while evaluating the operand shows
        // up only here.
        if (context.HasError()) return false;
        (negated ? RyExecArrays::EvalIsNotAmongTheKeysOf
                 : RyExecArrays::EvalIsAmongTheKeysOf)(context, key, array, r_result);
        return !context.HasError();
    }
    if (chunk_type == kChunkBytes)
    {
        // Both sides are read as binary data, so the bytes are compared without first being made
        // text.
        RyOwned<RyData> part, data;
        if (!context.EvalExprAsData(GetLeft(), kRyExecErrorIsLeft, part.out()) ||
            !context.EvalExprAsData(GetRight(), kRyExecErrorIsRight, data.out()))
            return false;
        (negated ? RyExecStrings::EvalIsNotAmongTheBytesOf
                 : RyExecStrings::EvalIsAmongTheBytesOf)(context, part, data, r_result);
        return !context.HasError();
    }
    using Test = void (*)(RyExecContext &, RyStringRef, RyStringRef, bool &);
    // One row for each chunk that is tested on texts. Keys and bytes are dealt with above, and
    // characters were turned into "is in" by the parser.
    struct Pair
    {
        uint16_t chunk;
        Test among, not_among;
    };
    static constexpr Pair kTests[] = {
        {kChunkLines, RyExecStrings::EvalIsAmongTheLinesOf,
         RyExecStrings::EvalIsNotAmongTheLinesOf},
        {kChunkParagraphs, RyExecStrings::EvalIsAmongTheParagraphsOf,
         RyExecStrings::EvalIsNotAmongTheParagraphsOf},
        {kChunkSentences, RyExecStrings::EvalIsAmongTheSentencesOf,
         RyExecStrings::EvalIsNotAmongTheSentencesOf},
        {kChunkItems, RyExecStrings::EvalIsAmongTheItemsOf,
         RyExecStrings::EvalIsNotAmongTheItemsOf},
        {kChunkWords, RyExecStrings::EvalIsAmongTheWordsOf,
         RyExecStrings::EvalIsNotAmongTheWordsOf},
        {kChunkTrueWords, RyExecStrings::EvalIsAmongTheTrueWordsOf,
         RyExecStrings::EvalIsNotAmongTheTrueWordsOf},
        {kChunkTokens, RyExecStrings::EvalIsAmongTheTokensOf,
         RyExecStrings::EvalIsNotAmongTheTokensOf},
        {kChunkCodepoints, RyExecStrings::EvalIsAmongTheCodepointsOf,
         RyExecStrings::EvalIsNotAmongTheCodepointsOf},
        {kChunkCodeunits, RyExecStrings::EvalIsAmongTheCodeunitsOf,
         RyExecStrings::EvalIsNotAmongTheCodeunitsOf},
    };
    // Each chunk has one row, so it does not matter that the loop runs on after a match. A chunk
    // newly accepted by ParseAmong needs a row here, or the test ends as unsupported.
    const Pair *test = nullptr;
    for (const Pair &row : kTests)
        if (row.chunk == chunk_type) test = &row;
    if (test == nullptr)
    {
        Unsupported(context, "this \"is among\" form");
        return false;
    }
    RyOwned<RyString> part, text;
    // The routines of the table take the part first and the text second, in written order, unlike
    // EvalContains.
    if (!EvalTwoStrings(context, GetLeft(), GetRight(), kRyExecErrorIsLeft, kRyExecErrorIsRight,
                        part, text))
        return false;
    (negated ? test->not_among : test->among)(context, part, text, r_result);
    return !context.HasError();
}

// Called with "there" already read. After "is", an optional "not" and an optional article, it
// reads either a resource kind with its name expression or an object reference. Both ways read
// their operand themselves, so the caller has nothing left to read.
RyParseStatus RyThereIsOperator::Parse(RyTokenScanner &scanner, bool)
{
    InitPosition(scanner);
    RyTokenClass token_class;
    const RyKeywordRow *row = nullptr;
    if (scanner.Next(token_class) != kRyParseStatusNormal ||
        scanner.LookupKeyword(kRyKeywordTableFactors, row) != kRyParseStatusNormal ||
        row->type != kRyKeywordTypeBinaryOperator || row->id != 21)
        return RyStatementFail(scanner, kRyParseErrorThereIs);
    // From here the status is carried along instead of failing at once. If the script ends early,
    // the optional words are skipped and the object parse below reports the error.
    RyParseStatus status = scanner.Next(token_class);
    if (status == kRyParseStatusNormal && token_class == kRyCharClassIdentifier &&
        scanner.IsToken("not"))
    {
        form = kFormIsNot;
        status = scanner.Next(token_class);
    }
    if (status == kRyParseStatusNormal &&
        WordIn(scanner, kRyKeywordTableTypeNames, kRyKeywordTypePlain) == kTypeA)
        status = scanner.Next(token_class);
    // The kinds count from 1, so both -1 and 0 lead on to the object reference.
    int32_t word = status == kRyParseStatusNormal
                       ? WordIn(scanner, kRyKeywordTableResourceKinds, kRyKeywordTypePlain)
                       : -1;
    if (word > 0)
    {
        kind = uint16_t(word);
        RyExpression *operand = nullptr;
        RyParseStatus parsed = scanner.ParseExpression(true, false, operand);
        // The expression is attached before the status is tested, so the node owns it even when
        // the parse failed.
        SetRight(operand);
        if (parsed != kRyParseStatusNormal)
            return RyStatementFail(scanner, kRyParseErrorThereOperand);
        return kRyParseStatusOperandRead;
    }
    // The last word read belongs to the object reference and is given back. If the last read
    // failed, there is no such word.
    if (status == kRyParseStatusNormal) (void)scanner.Backup();
    object.reset(new (std::nothrow) RyChunk(false));
    // A failed allocation and a reference that does not parse end in the same error; the null test
    // must come first, as the call would go through the pointer.
    if (object == nullptr || object->Parse(scanner, false) != kRyParseStatusNormal)
        return RyStatementFail(scanner, kRyParseErrorThereObject);
    return kRyParseStatusOperandRead;
}

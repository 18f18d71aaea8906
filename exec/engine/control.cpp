// The statement-list runner, the loops, switch and try. Every block runs its statements
// through RunStatementList, so the debugger's line hook, the pending engine actions and the
// exit-to-top flag are honoured in one place.
#include <cmath>
#include <memory>

#include "exec/engine/engine.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/text/text_chunk.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/engine/abort_poll.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/run_state.h"
#include "script/syntax_node.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace
{

// Ids of the for-each chunk words.
enum : uint16_t
{
    kChunkByte = 1,
    kChunkChar = 2,
    kChunkCodepoint = 3,
    kChunkCodeunit = 4,
    kChunkItem = 9,
    kChunkLine = 10,
    kChunkParagraph = 11,
    kChunkToken = 14,
    kChunkSentence = 15,
    kChunkWord = 16,
    kChunkTrueWord = 17,
    kChunkElement = 22,
    kChunkKey = 23,
};

bool MayRetry()
{
    return RyDebugIsActive() && RyTryDepth == 0 && !RyLockErrorDialogs;
}

// Runs one statement at its position and answers its status, leaving the context at 1.
RyExecStatus RunOne(RyExecContext &context, RyStatement *statement)
{
    context.SetPosition(statement->GetLine(), statement->GetColumn());
    context.SetStatus(kRyExecStatusNormal);
    statement->Exec(context);
    RyExecStatus answer = context.GetStatus();
    context.SetStatus(kRyExecStatusNormal);
    if (RyPendingActions != 0) RyEngineDoPendingActions(~0u);
    return answer;
}

// A failing statement of a list: the debugger may ask for it again; otherwise the list's
// code is recorded at its position. Kept apart so that the loop around RunOne stays short.
[[gnu::noinline]] RyExecStatus FailStatement(RyExecContext &context, RyStatement *statement,
                                             uint16_t code)
{
    RyExecStatus answer = kRyExecStatusError;
    while (answer == kRyExecStatusError && MayRetry() &&
           RyDebugTraceError(context, statement->GetLine(), statement->GetColumn(), code))
        answer = RunOne(context, statement);
    if (answer != kRyExecStatusError) return answer;
    if (RyExitToTop) return kRyExecStatusNormal;
    context.SetPosition(statement->GetLine(), statement->GetColumn());
    context.Throw(code);
    context.SetStatus(kRyExecStatusNormal);
    return kRyExecStatusError;
}

// The body of RunStatementList, inline so that a loop runs each pass in the loop's own frame.
inline RyExecStatus RunList(RyExecContext &context, RyStatement *first, uint16_t code)
{
    for (RyStatement *statement = first; statement != nullptr; statement = statement->GetNext())
    {
        if (RyDebugIsActive()) [[unlikely]]
        {
            RyDebugTraceLine(context, statement->GetLine(), statement->GetColumn());
            if (RyExitToTop) return kRyExecStatusNormal;
        }
        RyExecStatus answer = RunOne(context, statement);
        if (answer == kRyExecStatusError) [[unlikely]]
        {
            answer = FailStatement(context, statement, code);
            if (answer == kRyExecStatusError) return answer;
        }
        if (answer != kRyExecStatusNormal) return answer;
        if (RyExitToTop) [[unlikely]]
            return kRyExecStatusNormal;
    }
    return kRyExecStatusNormal;
}

// What ends a pass other than its statements: exit to top, the abort key, the debugger.
[[gnu::noinline]] bool EndPassSlowly(RyExecContext &context, RyExecStatus answer, uint16_t line,
                                     uint16_t column)
{
    switch (answer)
    {
    case kRyExecStatusNormal:
        if (RyExitToTop)
        {
            context.SetStatus(kRyExecStatusNormal);
            return true;
        }
        break;
    case kRyExecStatusNextRepeat:
        break;
    case kRyExecStatusExitRepeat:
        context.SetStatus(kRyExecStatusNormal);
        return true;
    default:
        context.SetStatus(answer);
        return true;
    }
    if (RyScreenContext::AbortKeyPressed())
    {
        context.SetPosition(line, column);
        context.Throw(kRyExecErrorRepeatAborted);
        return true;
    }
    if (RyDebugIsActive())
    {
        RyDebugTraceLine(context, line, column);
        if (RyExitToTop)
        {
            context.SetStatus(kRyExecStatusNormal);
            return true;
        }
    }
    context.SetStatus(kRyExecStatusNormal);
    return false;
}

// One pass of a loop body; true when the loop must stop, its status then in the context.
inline bool RunPass(RyExecContext &context, RyStatement *body, uint16_t line, uint16_t column)
{
    RyExecStatus answer = RunList(context, body, kRyExecErrorRepeatBody);
    if (answer != kRyExecStatusNormal || RyExitToTop || RyDebugIsActive()) [[unlikely]]
        return EndPassSlowly(context, answer, line, column);
    if (RyAbortKeyStopsStep()) [[unlikely]]
    {
        context.SetPosition(line, column);
        context.Throw(kRyExecErrorRepeatAborted);
        return true;
    }
    context.SetStatus(kRyExecStatusNormal);
    return false;
}

// The try and catch parts run without a code of the runner's own and without a retry: the
// error that stops them is what the catch part receives.
RyExecStatus RunTryPart(RyExecContext &context, RyStatement *first)
{
    for (RyStatement *statement = first; statement != nullptr; statement = statement->GetNext())
    {
        if (RyDebugIsActive())
        {
            RyDebugTraceLine(context, statement->GetLine(), statement->GetColumn());
            if (RyExitToTop) return kRyExecStatusNormal;
        }
        RyExecStatus answer = RunOne(context, statement);
        if (answer != kRyExecStatusNormal) return answer;
        if (RyExitToTop) return kRyExecStatusNormal;
    }
    return kRyExecStatusNormal;
}

// Stores a number into the loop variable; false with 496 recorded when it cannot.
bool StoreNumber(RyExecContext &context, RyVariableRef *variable, double number)
{
    // The counter is stored unboxed.
    RyExecValue value = RyExecValueEmpty();
    value.number = number;
    value.type = kRyExecValueTypeDouble;
    variable->SetExecValue(context, value, kRyStoreReplace);
    if (!context.HasError()) return true;
    context.Throw(kRyExecErrorRepeatVariable);
    return false;
}

void StoreValue(RyExecContext &context, RyVariableRef *variable, RyValueRef value)
{
    variable->Set(context, value, kRyStoreReplace);
}

RyTextChunkUnit UnitOfChunk(uint16_t chunk_type)
{
    switch (chunk_type)
    {
    case kChunkLine:
        return kRyTextChunkUnitLine;
    case kChunkParagraph:
        return kRyTextChunkUnitParagraph;
    case kChunkSentence:
        return kRyTextChunkUnitSentence;
    case kChunkItem:
        return kRyTextChunkUnitItem;
    case kChunkWord:
        return kRyTextChunkUnitWord;
    case kChunkTrueWord:
        return kRyTextChunkUnitTrueWord;
    case kChunkCodepoint:
        return kRyTextChunkUnitCodepoint;
    case kChunkCodeunit:
        return kRyTextChunkUnitCodeunit;
    default:
        // Characters, and the chunk names of binary numbers, walk characters.
        return kRyTextChunkUnitCharacter;
    }
}

// Whether the keys are exactly the integers from the smallest to the largest.
bool HasDenseIntegerKeys(RyArrayRef array, int32_t &r_first)
{
    uint32_t count = RyArrayGetCount(array);
    uint64_t cursor = 0;
    RyNameRef key;
    RyStringRef text;
    int32_t index;
    RyValueRef value;
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    while (RyArrayIterateKeyTexts(array, cursor, key, text, index, value))
    {
        double number = index;
        if (key != nullptr) text = RyNameGetString(key);
        if (text != nullptr && (!RyStringIsInteger(text) || !RyStringGetNumericValue(text, number)))
            return false;
        lowest = std::min(lowest, int64_t(number));
        highest = std::max(highest, int64_t(number));
    }
    if (count == 0 || highest - lowest + 1 != int64_t(count)) return false;
    if (lowest < INT32_MIN || highest > INT32_MAX) return false;
    r_first = int32_t(lowest);
    return true;
}

// Gives the loop variable the key: an index key, or one the array keeps as text, as its text
// alone, since a walk's keys are mostly read once and a name for each would fill the name table
// only to empty it again. An index key's text is written over the last one's while nothing but
// the variable holds that.
bool StoreKey(RyExecContext &context, RyVariableRef *variable, RyNameRef key, RyStringRef key_text,
              int32_t index)
{
    if (key != nullptr || key_text != nullptr)
    {
        StoreValue(context, variable, key != nullptr ? RyValueOf(key) : RyValueOf(key_text));
        return true;
    }
    RyVariable *whole = variable->GetWholeVariable(context);
    if (whole != nullptr && whole->ReplaceIndexText(context, index)) return true;
    RyExecValue text = RyExecValueEmpty();
    RyStringRef string;
    if (!RyNameCreateIndexText(index, string))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorRepeatVariable);
        return false;
    }
    RyExecValueSetWithValueRef(text, RyValueOf(string));
    variable->SetExecValue(context, text, kRyStoreReplace);
    return true;
}

void ForEachElement(RyExecContext &context, RyStatement *body, RyValueRef container,
                    RyVariableRef *variable, bool keys, uint16_t line, uint16_t column)
{
    RyOwned<RyArray> array;
    if (container == nullptr || !context.ConvertToArray(container, array.out(), false))
    {
        RyErrorReset();
        array.reset(RyValueRetain(kRyEmptyArray));
    }
    int32_t first = 0;
    if (!keys && HasDenseIntegerKeys(array, first))
    {
        uint32_t count = RyArrayGetCount(array);
        for (uint32_t i = 0; i < count; i++)
        {
            RyValueRef element;
            if (!RyArrayFetchValueAtIndex(array, first + int32_t(i), element)) continue;
            StoreValue(context, variable, element);
            if (context.HasError() || RunPass(context, body, line, column)) return;
        }
        context.SetStatus(kRyExecStatusNormal);
        return;
    }
    uint64_t cursor = 0;
    RyNameRef key;
    RyStringRef text;
    int32_t index;
    RyValueRef element;
    // Neither walk makes a name for a key.
    while (keys ? RyArrayIterateKeyTexts(array, cursor, key, text, index, element)
                : RyArrayIterateValues(array, cursor, element))
    {
        if (!keys)
            StoreValue(context, variable, element);
        else if (!StoreKey(context, variable, key, text, index))
            return;
        if (context.HasError() || RunPass(context, body, line, column)) return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

void ForEachByte(RyExecContext &context, RyStatement *body, RyValueRef container,
                 RyVariableRef *variable, uint16_t line, uint16_t column)
{
    RyOwned<RyData> data;
    if (!context.ConvertToData(container, data.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorRepeatCount);
        return;
    }
    RyOwned<RyData> last;
    uint32_t length = RyDataGetLength(data);
    for (uint32_t i = 0; i < length; i++)
    {
        RyOwned<RyData> byte;
        if (!RyDataCreateWithBytes(RyDataGetBytePtr(data) + i, 1, byte.out()))
        {
            RyErrorReset();
            context.Throw(kRyExecErrorRepeatCount);
            return;
        }
        StoreValue(context, variable, RyValueOf(byte.get()));
        last.reset(byte.take());
        if (context.HasError() || RunPass(context, body, line, column)) return;
    }
    // The variable holds the last byte when the loop ends, empty when there was none.
    StoreValue(context, variable,
               last != nullptr ? RyValueOf(last.get()) : RyValueOf(kRyEmptyData));
    if (!context.HasError()) context.SetStatus(kRyExecStatusNormal);
}

// The loop variable's text, pass by pass. While the variable still holds the string of the
// last pass and nothing else does, the next chunk is written over that string in place, so a
// body that leaves the variable alone costs no allocation. Readers of a variable copy a
// mutable string, so nothing can see the rewrite; any other state gets a fresh string.
class LoopChunk
{
  public:
    // The text must stay unchanged while the chunks are stored.
    explicit LoopChunk(RyStringRef text) : m_text(text)
    {
        if (RyStringIsNative(text))
            m_native = RyStringGetNativeCharPtr(text);
        else
            m_units = RyStringGetCharPtr(text);
    }

    // False, with an error pending, when out of memory.
    [[nodiscard]] bool Store(RyExecContext &context, RyVariableRef *reference, RyRange range)
    {
        RyVariable *variable = reference->GetWholeVariable(context);
        if (variable == nullptr || variable->IsEnvironment() || variable->IsMessageBox() ||
            (m_native == nullptr && m_units == nullptr))
        {
            m_held.reset();
            RyOwned<RyString> chunk;
            if (!RyStringCopySubstring(m_text, range, chunk.out())) return false;
            StoreValue(context, reference, RyValueOf(chunk.get()));
            return true;
        }
        if (m_held != nullptr && !variable->IsUnquotedLiteral() &&
            variable->GetValueRef() == RyValueOf(m_held.get()) &&
            RyValueGetRetainCount(RyValueOf(m_held.get())) == 2)
        {
            bool written = m_native != nullptr
                               ? RyStringReplaceNativeChars(m_held, {0, 0xFFFFFFFF},
                                                            m_native + range.offset, range.length)
                               : RyStringReplaceChars(m_held, {0, 0xFFFFFFFF},
                                                      m_units + range.offset, range.length);
            if (!written) return false;
            variable->Changed(context);
            return true;
        }
        if (!RyStringMutableCopySubstring(m_text, range, m_held.out())) return false;
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueRetain(RyValueOf(m_held.get()));
        value.type = kRyExecValueTypeStringRef;
        variable->ClearUnquotedLiteral();
        variable->SetExecValueRaw(value);
        variable->Changed(context);
        return true;
    }

  private:
    RyStringRef m_text;
    const char *m_native = nullptr;
    const char16_t *m_units = nullptr;
    RyOwned<RyString> m_held;
};

void ForEachTextChunk(RyExecContext &context, RyStatement *body, RyValueRef container,
                      RyVariableRef *variable, uint16_t chunk_type, uint16_t line, uint16_t column)
{
    RyOwned<RyString> converted, text;
    // The chunks are read from a frozen text, which nothing in the body can change.
    if (!context.ConvertToString(container, converted.out()) ||
        !RyStringCopy(converted, text.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorRepeatCount);
        return;
    }
    converted.reset();
    // Tokens are the script scanner's; every other chunk walks with the foundation's iterators.
    RyTextChunkUnit unit = RyTextChunkUnitForString(text, UnitOfChunk(chunk_type));
    std::unique_ptr<RyTextChunkIterator> iterator(
        chunk_type == kChunkToken
            ? RyTokenChunkIterator::Create(text, nullptr)
            : RyTextChunkIteratorCreate(text, nullptr, unit, context.GetLineDelimiter(),
                                        context.GetItemDelimiter(), context.GetCompareOptions()));
    if (iterator == nullptr)
    {
        RyErrorReset();
        context.Throw(kRyExecErrorRepeatCount);
        return;
    }
    LoopChunk chunk(text);
    bool any = false;
    RyRange last = {0, 0};
    while (iterator->Next())
    {
        last = iterator->GetChunk();
        any = true;
        if (!chunk.Store(context, variable, last))
        {
            RyErrorReset();
            context.Throw(kRyExecErrorRepeatCount);
            return;
        }
        if (context.HasError() || RunPass(context, body, line, column)) return;
    }
    // The variable holds the last chunk when the loop ends, whatever the body did to it, and
    // is empty when there was none.
    RyOwned<RyString> final_chunk;
    if (!any)
        final_chunk.reset(RyValueRetain(kRyEmptyString));
    else if (!RyStringCopySubstring(text, last, final_chunk.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorRepeatCount);
        return;
    }
    StoreValue(context, variable, RyValueOf(final_chunk.get()));
    if (!context.HasError()) context.SetStatus(kRyExecStatusNormal);
}

// A condition before each pass: the loop stops when it is `stop_when`.
void RepeatOnCondition(RyExecContext &context, RyStatement *body, RyExpression *condition,
                       bool stop_when, uint16_t line, uint16_t column)
{
    for (;;)
    {
        bool flag;
        if (!context.EvalExprAsBool(condition, kRyExecErrorRepeatCondition, flag)) return;
        if (flag == stop_when) break;
        if (RunPass(context, body, line, column)) return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

RyExecStatus RyExecEngine::RunStatementList(RyExecContext &context, RyStatement *first,
                                            uint16_t code)
{
    return RunList(context, first, code);
}

void RyExecEngine::ExecIf(RyExecContext &context, RyExpression *condition, RyStatement *then_list,
                          RyStatement *else_list, uint16_t, uint16_t)
{
    // Evaluated here rather than through the context's typed evaluation: a comparison, the
    // usual condition, answers with a flag that needs no conversion.
    RyExecValue value = RyExecValueEmpty();
    condition->Eval(context, value);
    if (!context.HasError() && value.type != kRyExecValueTypeBool)
    {
        RyExecValue flag;
        context.ConvertExecValue(value.type, value, kRyExecValueTypeBool, flag);
        if (!context.HasError()) value = flag;
    }
    if (context.HasError())
    {
        RyExecValueRelease(value);
        context.Throw(kRyExecErrorIfCondition);
        return;
    }
    context.SetStatus(
        RunStatementList(context, value.flag ? then_list : else_list, kRyExecErrorIfBranch));
}

void RyExecEngine::ExecRepeatCount(RyExecContext &context, RyStatement *body, RyExpression *count,
                                   uint16_t line, uint16_t column)
{
    RyOwned<RyValue> value;
    if (!context.EvalExprAsValue(count, kRyExecErrorRepeatCount, value.out())) return;
    int32_t passes;
    if (!context.ConvertToInteger(value, passes))
    {
        RyErrorReset();
        if (MayRetry()) (void)RyDebugTraceError(context, line, column, kRyExecErrorRepeatCount);
        context.SetPosition(line, column);
        context.Throw(kRyExecErrorRepeatCount);
        return;
    }
    for (int32_t i = 0; i < passes; i++)
        if (RunPass(context, body, line, column)) return;
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecRepeatForEach(RyExecContext &context, RyStatement *body,
                                     RyExpression *container, RyVariableRef *variable,
                                     uint16_t chunk_type, uint16_t line, uint16_t column)
{
    RyOwned<RyValue> value;
    if (!context.EvalExprAsValue(container, kRyExecErrorRepeatCount, value.out())) return;
    if (chunk_type == kChunkElement || chunk_type == kChunkKey)
        ForEachElement(context, body, value, variable, chunk_type == kChunkKey, line, column);
    else if (chunk_type == kChunkByte)
        ForEachByte(context, body, value, variable, line, column);
    else
        ForEachTextChunk(context, body, value, variable, chunk_type, line, column);
}

void RyExecEngine::ExecRepeatWith(RyExecContext &context, RyStatement *body, RyExpression *step,
                                  RyExpression *start, RyExpression *end, RyVariableRef *variable,
                                  double direction, uint16_t line, uint16_t column)
{
    double increment = direction;
    if (step != nullptr)
    {
        if (!context.EvalExprAsDouble(step, kRyExecErrorRepeatStep, increment))
        {
            context.Throw(kRyExecErrorRepeatStep);
            return;
        }
        if (increment == 0)
        {
            context.SetPosition(line, column);
            context.Throw(kRyExecErrorRepeatStep);
            return;
        }
    }
    double first, last;
    if (!context.EvalExprAsDouble(start, kRyExecErrorRepeatBounds, first))
    {
        context.Throw(kRyExecErrorRepeatBounds);
        return;
    }
    if (!StoreNumber(context, variable, first - increment)) return;
    if (!context.EvalExprAsDouble(end, kRyExecErrorRepeatBounds, last)) return;
    for (;;)
    {
        // The counter is read back on every pass, as the body may have changed it; the body
        // may also have moved the variable, so it is found again each time.
        double current;
        RyVariable *whole = variable->GetWholeVariable(context);
        if ((whole == nullptr || !whole->GetUnboxedReal(current)) &&
            !context.EvalExprAsDouble(variable, kRyExecErrorRepeatVariable, current))
            return;
        if (increment > 0 ? current >= last : current <= last) break;
        if (!StoreNumber(context, variable, current + increment)) return;
        if (RunPass(context, body, line, column)) return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecRepeatForever(RyExecContext &context, RyStatement *body, uint16_t line,
                                     uint16_t column)
{
    while (!RunPass(context, body, line, column))
    {
    }
}

void RyExecEngine::ExecRepeatUntil(RyExecContext &context, RyStatement *body,
                                   RyExpression *condition, uint16_t line, uint16_t column)
{
    RepeatOnCondition(context, body, condition, true, line, column);
}

void RyExecEngine::ExecRepeatWhile(RyExecContext &context, RyStatement *body,
                                   RyExpression *condition, uint16_t line, uint16_t column)
{
    RepeatOnCondition(context, body, condition, false, line, column);
}

void RyExecEngine::ExecSwitch(RyExecContext &context, RyExpression *expression,
                              RyExpression *const *cases, uint16_t case_count,
                              int32_t default_start, const uint16_t *case_starts,
                              RyStatement *statements, uint16_t, uint16_t)
{
    RyOwned<RyString> value;
    if (expression == nullptr)
        value.reset(RyValueRetain(kRyTrueString));
    else if (!context.EvalExprAsString(expression, kRyExecErrorSwitchValue, value.out()))
        return;
    int32_t start = -1;
    for (uint16_t i = 0; i < case_count && start < 0; i++)
    {
        RyOwned<RyString> case_value;
        if (!context.EvalExprAsString(cases[i], kRyExecErrorCaseValue, case_value.out())) return;
        if (RyStringIsEqualTo(value, case_value, context.GetCompareOptions()))
            start = case_starts[i];
    }
    if (start < 0) start = default_start;
    if (start < 0)
    {
        context.SetStatus(kRyExecStatusNormal);
        return;
    }
    RyStatement *first = statements;
    for (int32_t i = 0; i < start && first != nullptr; i++)
        first = first->GetNext();
    RyExecStatus answer = RunStatementList(context, first, kRyExecErrorSwitchBody);
    context.SetStatus(answer == kRyExecStatusExitSwitch ? kRyExecStatusNormal : answer);
}

void RyExecEngine::ExecTry(RyExecContext &context, RyStatement *try_list, RyStatement *catch_list,
                           RyStatement *finally_list, RyVariableRef *catch_variable, uint16_t line,
                           uint16_t column)
{
    if (try_list == nullptr)
    {
        context.SetStatus(kRyExecStatusNormal);
        return;
    }
    RyTryDepth++;
    auto end = [&](RyExecStatus status)
    {
        RyTryDepth--;
        context.SetStatus(status);
    };
    RyExecStatus answer = RunTryPart(context, try_list);
    bool caught = false;
    if (answer == kRyExecStatusError)
    {
        if (RyExitToTop) return end(kRyExecStatusNormal);
        if (catch_variable != nullptr)
        {
            RyOwned<RyString> text;
            if (RyExecErrors == nullptr || !RyExecErrors->CopyText(text.out()))
            {
                RyErrorReset();
                text.reset(RyValueRetain(kRyEmptyString));
            }
            catch_variable->Set(context, RyValueOf(text.get()), kRyStoreReplace);
            context.SetStatus(kRyExecStatusNormal);
        }
        if (RyExecErrors != nullptr) RyExecErrors->Clear();
        if (RyParseErrors != nullptr) RyParseErrors->Clear();
        caught = true;
        answer = RunTryPart(context, catch_list);
        // A failure inside the catch part goes on outwards.
        if (answer == kRyExecStatusError) return end(kRyExecStatusError);
        if (answer == kRyExecStatusPass || answer == kRyExecStatusPassToTop)
        {
            // "pass" in the catch part raises the caught error again.
            RyOwned<RyString> text;
            if (catch_variable != nullptr &&
                context.EvalExprAsString(catch_variable, kRyExecErrorPassInCatch, text.out()) &&
                RyExecErrors != nullptr)
            {
                RyExecErrors->Clear();
                RyExecErrors->SetText(text, false);
            }
            context.SetPosition(line, column);
            context.Throw(kRyExecErrorPassInCatch);
            (void)RunTryPart(context, finally_list);
            return end(kRyExecStatusError);
        }
    }
    if (answer == kRyExecStatusNormal && RyExecErrors != nullptr) RyExecErrors->Clear();
    RyExecStatus finished = RunTryPart(context, finally_list);
    if (finished == kRyExecStatusError) return end(kRyExecStatusError);
    if (finished != kRyExecStatusNormal)
    {
        if (RyExecErrors != nullptr) RyExecErrors->Clear();
        answer = kRyExecStatusNormal;
    }
    if (caught && RyExecErrors != nullptr) RyExecErrors->Clear();
    end(answer);
}

void RyExecEngine::ExecThrow(RyExecContext &context, RyStringRef text)
{
    context.ThrowText(text);
}

void RyExecEngine::ExecExit(RyExecContext &context, RyExecStatus kind)
{
    if (kind == kRyExecStatusExitToTop)
    {
        RyExitToTop = true;
        context.SetStatus(kRyExecStatusNormal);
        return;
    }
    context.SetStatus(kind);
}

void RyExecEngine::ExecQuit(RyExecContext &context, int32_t code)
{
    context.SetStatus(kRyExecStatusNormal);
    // The default stack's card is asked first: a handler of "shutDownRequest" that does not
    // pass it keeps the engine running.
    RyObject *card = RyEventQueueCurrentCardOfDefaultStack != nullptr
                         ? RyEventQueueCurrentCardOfDefaultStack()
                         : nullptr;
    if (card != nullptr)
    {
        RyExecStatus answer = card->Message(kRyShutDownRequestName, nullptr);
        if (answer != kRyExecStatusPass && answer != kRyExecStatusNotHandled) return;
        (void)card->Message(kRyShutDownName, nullptr);
    }
    RyExitCode = code;
    RyQuitFlag = 1;
    RyQuitting = true;
    RyExitToTop = true;
    context.SetStatus(kRyExecStatusNormal);
}

void RyExecEngine::ExecBreak(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusExitSwitch);
}

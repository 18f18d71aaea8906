// Test-only statements lent to the command factory while a test runs scripts: a put, a
// return and a one-line if, enough to drive handlers end to end before the real statements
// land. Also functions that report the running handler's arguments.
#pragma once

#include <memory>

#include "exec_test_support.h"
#include "lent_creator.h"
#include "objects/engine_globals.h"
#include "objects/object.h"
#include "script/handler_list.h"
#include "script/nodes/handler_call.h"
#include "script/nodes/variable_ref.h"

// "put" value ["into" | "after" | "before" variable]; without a destination into "msg".
class TestPut : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override
    {
        InitPosition(scanner);
        RyExpression *source = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, source);
        m_source.reset(source);
        if (status != kRyParseStatusNormal) return status;
        RyTokenClass token_class;
        if (scanner.Next(token_class) != kRyParseStatusNormal) return kRyParseStatusNormal;
        if (scanner.IsToken("after"))
            m_mode = kRyStoreAppend;
        else if (scanner.IsToken("before"))
            m_mode = kRyStorePrepend;
        else if (!scanner.IsToken("into"))
            return kRyParseStatusError;
        RyExpression *destination = nullptr;
        status = scanner.ParseExpression(true, false, destination);
        m_destination.reset(destination);
        if (status != kRyParseStatusNormal || destination->GetRootVariable() == nullptr)
            return kRyParseStatusError;
        return kRyParseStatusNormal;
    }
    void Exec(RyExecContext &context) override
    {
        RyExecValue value;
        if (!context.EvalExprToExecValue(m_source.get(), kTestPutCode, value)) return;
        if (m_destination == nullptr)
        {
            RyVariable *message_box = RyVariableFindGlobalWithCString("msg");
            message_box->SetExecValue(context, value, kRyStoreReplace);
            return;
        }
        RyVariableRef *target = m_destination->GetRootVariable();
        target->ClearUnquotedLiteral(context);
        target->SetExecValue(context, value, m_mode);
    }
    static RyStatement *Create() { return new TestPut; }
    static constexpr uint16_t kTestPutCode = 999;

  private:
    RyExpressionSlot m_source, m_destination;
    RyStoreMode m_mode = kRyStoreReplace;
};

// "return" value: "the result" and status 7.
class TestReturn : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override
    {
        InitPosition(scanner);
        RyExpression *value = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, value);
        m_value.reset(value);
        return status;
    }
    void Exec(RyExecContext &context) override
    {
        RyValueRef value;
        if (!context.EvalExprAsValue(m_value.get(), 998, value)) return;
        context.SetTheResultToValue(value);
        RyValueRelease(value);
        context.SetStatus(kRyExecStatusReturn);
    }
    static RyStatement *Create() { return new TestReturn; }

  private:
    RyExpressionSlot m_value;
};

// "if" condition "then" statement, on one line.
class TestIf : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override
    {
        InitPosition(scanner);
        RyExpression *condition = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, true, condition);
        m_condition.reset(condition);
        RyTokenClass token_class;
        if (status != kRyParseStatusNormal || scanner.Next(token_class) != kRyParseStatusNormal ||
            !scanner.IsToken("then") || scanner.Next(token_class) != kRyParseStatusNormal)
            return kRyParseStatusError;
        const RyKeywordRow *row;
        if (scanner.LookupKeyword(kRyKeywordTableCommands, row) == kRyParseStatusNormal)
            m_then.reset(RyNewStatement(row->id));
        else
            m_then.reset(new RyHandlerCallStatement(scanner.GetTokenName()));
        return m_then->Parse(scanner);
    }
    void Exec(RyExecContext &context) override
    {
        bool flag;
        if (!context.EvalExprAsBool(m_condition.get(), 997, flag)) return;
        if (flag) m_then->Exec(context);
    }
    static RyStatement *Create() { return new TestIf; }

  private:
    RyExpressionSlot m_condition;
    std::unique_ptr<RyStatement> m_then;
};

// "paramCount()" and "param(n)" of the running handler.
class TestParamFunction : public RyExpression
{
  public:
    explicit TestParamFunction(bool count) : m_count_only(count) {}
    ~TestParamFunction() override { DeleteParameters(m_parameters, m_count); }
    RyParseStatus Parse(RyTokenScanner &scanner, bool) override
    {
        InitPosition(scanner);
        return ParseParameters(scanner, m_parameters, m_count);
    }
    void Eval(RyExecContext &context, RyExecValue &r_value) override
    {
        RyObjectHandler *handler = context.GetHandler();
        if (m_count_only)
        {
            r_value = RyExecValueEmpty();
            r_value.int_value = int32_t(handler->GetArgumentCount());
            r_value.type = kRyExecValueTypeInt;
            return;
        }
        int32_t index;
        if (!context.EvalExprAsInt(m_parameters[0], 381, index)) return;
        RyValueRef value;
        if (handler->GetParam(context, index, value)) RyExecValueSetWithValueRef(r_value, value);
    }
    static RyExpression *CreateCount() { return new TestParamFunction(true); }
    static RyExpression *CreateParam() { return new TestParamFunction(false); }

  private:
    bool m_count_only;
    RyExpression *m_parameters[kMaxParameters] = {};
    uint32_t m_count = 0;
};

constexpr uint16_t kPutId = 85, kReturnId = 101, kIfId = 52, kParamId = 162, kParamCountId = 164;

// A fixture with the test statements lent and one object whose script the test sets.
class ScriptRunTest : public ExecTest
{
  protected:
    LentCreator<RyStatementCreator, kRyStatementCreatorCount> m_put{RyStatementCreators, kPutId,
                                                                    &TestPut::Create};
    LentCreator<RyStatementCreator, kRyStatementCreatorCount> m_return{
        RyStatementCreators, kReturnId, &TestReturn::Create};
    LentCreator<RyStatementCreator, kRyStatementCreatorCount> m_if{RyStatementCreators, kIfId,
                                                                   &TestIf::Create};
    LentCreator<RyExpressionCreator, kRyFunctionCreatorCount> m_param{
        RyFunctionCreators, kParamId, &TestParamFunction::CreateParam};
    LentCreator<RyExpressionCreator, kRyFunctionCreatorCount> m_param_count{
        RyFunctionCreators, kParamCountId, &TestParamFunction::CreateCount};
    // Scripts compile and messages arrive only while the object has a live owner.
    RyObject owner;
    RyObject object;

    // Compiles the script; the parse-error list's text, empty when it parsed.
    std::string Compile(const char *script)
    {
        object.SetOwner(&owner);
        object.SetScript(TestString(script));
        bool parsed = object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
        std::string errors = Utf8(text);
        EXPECT_EQ(parsed, errors.empty()) << errors;
        return errors;
    }

    // Sends the message with text arguments, as the send command does (its errors are left to
    // the caller), and answers the status.
    RyExecStatus Send(const char *message, std::initializer_list<const char *> arguments = {},
                      RyHandlerKind kind = kRyHandlerKindCommand)
    {
        RyParameterChain chain;
        RyParameter *last = nullptr;
        for (const char *argument : arguments)
        {
            RyParameter *parameter = new RyParameter;
            RyExecValue value;
            RyExecValueSetWithValueRef(value, RyValueOf(TestString(argument).take()));
            parameter->SetExecValue(value);
            if (last == nullptr)
                chain.Slot() = parameter;
            else
                last->SetNext(parameter);
            last = parameter;
        }
        RyOwned<RyName> name;
        EXPECT_TRUE(RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()));
        if (kind == kRyHandlerKindCommand)
            return object.Message(name, chain.GetFirst(), true, true);
        return object.DispatchHandler(kind, name, chain.GetFirst());
    }

    // The text of a global, "" when it does not exist.
    static std::string Global(const char *name)
    {
        RyVariable *variable = RyVariableFindGlobalWithCString(name);
        if (variable == nullptr) return "(none)";
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(context.ConvertToString(variable->GetValueRef(), text.out()));
        return Utf8(text);
    }
};

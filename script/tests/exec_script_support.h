// Test-only functions lent to the function factory while a test runs scripts: they report the
// running handler's arguments.
#pragma once

#include <memory>

#include "exec_test_support.h"
#include "lent_creator.h"
#include "objects/engine/globals.h"
#include "objects/engine/open_tables.h"
#include "objects/object/object.h"
#include "script/handler_list.h"
#include "script/variable_ref.h"
#include "statements/language/handler_call.h"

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

constexpr uint16_t kParamId = 162, kParamCountId = 164;

// A fixture with the test functions lent and one object whose script the test sets.
class ScriptRunTest : public ExecTest
{
  protected:
    // The tests of one program share one engine: each starts with the globals an earlier one
    // made emptied (a "$" global keeps what the environment gave it) and ends with the files,
    // processes and sockets it opened closed, as a fresh engine would have them.
    void SetUp() override
    {
        ExecTest::SetUp();
        for (RyVariable *global = RyVariableFirstGlobal(); global != nullptr;
             global = global->GetNext())
        {
            RyStringRef name = RyNameGetString(global->GetName());
            if (RyStringGetLength(name) == 0 || RyStringGetCharAtIndex(name, 0) != u'$')
                global->Clear();
        }
    }
    void TearDown() override
    {
        RyOpenTablesClose();
        ExecTest::TearDown();
    }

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

    // The script of an "on test" handler around the body, which empties the global gOut
    // first; `more` follows the handler.
    static std::string TestHandlerScript(const std::string &body, const std::string &more = "")
    {
        return "global gOut\non test\nput empty into gOut\n" + body + "\nend test\n" + more;
    }

    // Compiles the test handler into the fixture's object and sends "test", with the execution
    // errors cleared first; the status the send answered.
    RyExecStatus RunTestHandler(const std::string &body, const std::string &more = "")
    {
        std::string script = TestHandlerScript(body, more);
        EXPECT_EQ(Compile(script.c_str()), "") << script;
        RyExecErrors->Clear();
        return Send("test");
    }

    // The same in another object's script, sent as a real message to that object.
    static RyExecStatus RunTestHandlerIn(RyObject *target, const std::string &body,
                                         const std::string &more = "")
    {
        std::string script = TestHandlerScript(body, more);
        target->SetScript(TestString(script.c_str()));
        EXPECT_TRUE(target->ParseScript()) << script;
        RyExecErrors->Clear();
        RyOwned<RyName> test(RyNAME("test"));
        return target->Message(test, nullptr, true, true);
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

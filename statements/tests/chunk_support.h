// A scope for chunk tests: script locals of one handler list hold the texts, and chunk
// expressions parsed in that scope read them and put into them.
#pragma once

#include <cstring>
#include <memory>
#include <string>

#include "foundation/values/name.h"
#include "script/handler_list.h"
#include "script/tests/exec_test_support.h"
#include "script/tests/script_test_support.h"
#include "script/variable_ref.h"
#include "statements/chunks/chunk.h"

class ChunkTest : public ExecTest
{
  protected:
    // The script local of that name, holding the text.
    RyVariable *Local(const char *name, const std::string &text)
    {
        RyOwned<RyName> key;
        EXPECT_TRUE(RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), key.out()));
        RyVariableRef *reference = nullptr;
        if (m_list.FindVariable(key, false, reference) != kRyParseStatusNormal)
        {
            EXPECT_EQ(m_list.NewScriptLocal(key, nullptr, reference, false), kRyParseStatusNormal);
        }
        std::unique_ptr<RyVariableRef> owned(reference);
        RyVariable *variable = reference->GetFixedVariable();
        RyOwned<RyString> value;
        EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), value.out()));
        EXPECT_TRUE(variable->SetValue(RyValueOf(value.get())));
        variable->ClearUnquotedLiteral();
        return variable;
    }

    std::string Text(RyVariable *variable)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(m_context.ConvertToString(variable->GetValueRef(), text.out()));
        return Utf8(text);
    }

    void Start(RyTokenScanner &scanner, const char *text)
    {
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateWithCString(text, string.out()));
        ASSERT_TRUE(scanner.InitWithObject(nullptr, &m_list, string));
    }

    // A chunk parsed from the text; its status and the parse errors' codes.
    std::unique_ptr<RyChunk> Parse(const char *text, bool destination, RyParseStatus &r_status)
    {
        RyTokenScanner scanner;
        Start(scanner, text);
        auto chunk = std::make_unique<RyChunk>(destination);
        r_status = chunk->Parse(scanner, false);
        return chunk;
    }

    // The text an expression evaluates to, or "error" when its evaluation fails.
    std::string Fetch(const char *text)
    {
        RyTokenScanner scanner;
        Start(scanner, text);
        RyExpression *root = nullptr;
        RyParseStatus status = scanner.ParseExpression(false, false, root);
        std::unique_ptr<RyExpression> owned(root);
        if (status != kRyParseStatusNormal) return "parse error";
        m_context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyString> value;
        if (!m_context.EvalExprAsString(root, 1000, value.out())) return "error";
        return Utf8(value);
    }

    // Puts the value into (7), after (1) or before (4) the destination chunk.
    bool Put(const char *destination, const char *value, uint32_t preposition = 7)
    {
        RyParseStatus status;
        auto chunk = Parse(destination, true, status);
        if (status != kRyParseStatusNormal) return false;
        m_context.SetStatus(kRyExecStatusNormal);
        return chunk->SetText(m_context, preposition, TestString(value), false);
    }

    RyObjectHandlerList m_list;
    RyExecContext m_context;
};

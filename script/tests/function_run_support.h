// A fixture that compiles a test handler, runs it and answers what it left in gOut, or the
// codes of the errors that the script's parse or run recorded.
#pragma once

#include <string>

#include "exec_script_support.h"

class FunctionRunTest : public ScriptRunTest
{
  protected:
    // Compiles "on test" with the body (and any further handlers), sends "test" and answers
    // the text of gOut.
    std::string Run(const std::string &body, const std::string &more = "")
    {
        (void)RunTestHandler(body, more);
        return Global("gOut");
    }

    // The codes of the diagnostics of a list, each followed by a space.
    static std::string Codes(RyDiagnosticList *list)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(list->CopyText(text.out()));
        std::string errors = Utf8(text), codes;
        for (size_t start = 0; start < errors.size();)
        {
            size_t end = errors.find('\n', start);
            if (end == std::string::npos) end = errors.size();
            codes += errors.substr(start, errors.find(',', start) - start) + " ";
            start = end + 1;
        }
        return codes;
    }

    // The execution-error codes the body recorded when run.
    std::string RunErrorCodes(const std::string &body, const std::string &more = "")
    {
        (void)Run(body, more);
        return Codes(RyExecErrors);
    }

    // The parse-error codes of a handler with the body.
    std::string ParseErrorCodes(const std::string &body)
    {
        object.SetOwner(&owner);
        object.SetScript(TestString(("on test\n" + body + "\nend test\n").c_str()));
        (void)object.ParseScript();
        return Codes(RyParseErrors);
    }

    static bool HasCode(const std::string &codes, const char *code)
    {
        return (" " + codes).find(std::string(" ") + code + " ") != std::string::npos;
    }
};

struct FunctionRow
{
    const char *name;
    const char *body;
    const char *expected;
};

// A fixture for the command statements: a script compiled in process, "test" sent to it, and
// what the body left in gOut, the first execution error and the first parse error read back.
#pragma once

#include <string>

#include "exec_script_support.h"
#include "script/run_state.h"

class CommandRunTest : public ScriptRunTest
{
  protected:
    void TearDown() override
    {
        RyExitToTop = false;
        ScriptRunTest::TearDown();
    }

    // Compiles "on test" with the body (and any further handlers), sends "test" and answers
    // the text of gOut.
    std::string Run(const std::string &body, const std::string &more = "")
    {
        m_status = RunTestHandler(body, more);
        return Global("gOut");
    }

    // The code of the first execution error the last run left, "" when there is none.
    static std::string FirstExecError()
    {
        std::string errors = ExecErrorText();
        return errors.substr(0, errors.find(','));
    }

    // The codes of the parse errors of a body inside "on test", each followed by a space.
    std::string ParseErrorCodes(const std::string &body)
    {
        std::string script = "on test\n" + body + "\nend test\n";
        object.SetOwner(&owner);
        object.SetScript(TestString(script.c_str()));
        (void)object.ParseScript();
        RyOwned<RyString> text;
        EXPECT_TRUE(RyParseErrors->CopyText(text.out()));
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

    // Whether parsing the body records the code among its errors.
    bool HasParseError(const std::string &body, const char *code)
    {
        return (" " + ParseErrorCodes(body)).find(" " + std::string(code) + " ") !=
               std::string::npos;
    }

    RyExecStatus m_status = kRyExecStatusNormal;
};

struct CommandRow
{
    const char *name;
    const char *body;
    const char *expected;
};

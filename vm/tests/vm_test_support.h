// Shared pieces of the VM tests: assembling module texts, loading them for the length of one
// test, and reading the error a failure left pending.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/script.h"

// The imports of __builtin__ that most test modules start with.
std::string BuiltinImports();

std::vector<uint8_t> Assemble(const std::string &text);
std::string FixtureText(const std::string &name);

// The pending error's message, or "" when none is pending; the error is cleared.
std::string TakeErrorMessage();

// A caught error with its details.
struct CaughtError
{
    std::string type;
    std::string message;
    std::vector<uint32_t> rows;
};
CaughtError TakeError();

// Loads modules for one test and releases them, newest first, when it ends.
class ModuleTest : public testing::Test
{
  protected:
    ~ModuleTest() override;
    // Assembles, reads and keeps a module; a failure fails the test.
    RyScriptModuleRef Load(const std::string &text);
    // Reads an image; answers null (the error still pending) on failure.
    RyScriptModuleRef Read(const std::vector<uint8_t> &image);
    RyScriptModuleRef LoadUsable(const std::string &text);
    RyScriptInstanceRef Instance(RyScriptModuleRef module);
    // Calls an exported handler of a module's shared instance.
    bool Call(RyScriptModuleRef module, const char *handler, std::vector<RyValueRef> arguments,
              RyOwned<RyValue> &r_result);

    // Releases what the test loaded so far.
    void ReleaseAll();
    // Drops a module from the test's list without releasing it.
    void Forget(RyScriptModuleRef module);

  private:
    std::vector<RyScriptModuleRef> m_modules;
    std::vector<RyScriptInstanceRef> m_instances;
};

RyOwned<RyValue> Integer(int32_t value);
RyOwned<RyValue> Real(double value);
RyOwned<RyValue> String(const char *text);
RyOwned<RyName> Name(const char *text);
// A number value's integer or real, or the contents of a foreign 32-bit integer, float or
// double.
int64_t IntegerOf(RyValueRef value);
double RealOf(RyValueRef value);
std::string StringOf(RyValueRef value);

// The standard output goes into a pipe while it lives, and comes back after.
class CapturedOutput
{
  public:
    CapturedOutput();
    ~CapturedOutput();
    // Everything written so far; the standard output comes back first.
    std::string Text();

  private:
    void Restore();

    int m_pipe[2] = {-1, -1};
    int m_saved = -1;
};

// The file-system, shell and registry functions: folder listings, special folders, the shell's
// output and the registry's keys, each handed to its file routine.
#pragma once

#include <cstdint>

#include "script/nodes/function_node.h"
#include "script/nodes/node_parts.h"

// "files" and "folders": an optional folder and an optional list kind ("detailed" or
// "detailed-utf8"); after "the" neither is read.
class RyFilesFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
    // Set by the factory: files for "files", folders for "folders" and "directories".
    bool files = false;

  private:
    RyExpressionSlot m_folder;
    RyExpressionSlot m_kind;
};

// A function of one string argument with a string result.
class RyStringToStringFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef, RyStringRef &);
    RyStringToStringFunction(uint16_t parse_code, uint16_t code, Routine routine)
        : m_parse_code(parse_code), m_code(code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_argument;
    uint16_t m_parse_code;
    uint16_t m_code;
    Routine m_routine;
};

class RySpecialFolderPathFunction : public RyStringToStringFunction
{
  public:
    RySpecialFolderPathFunction();
};

class RyShellFunction : public RyStringToStringFunction
{
  public:
    RyShellFunction();
};

class RyListRegistryFunction : public RyStringToStringFunction
{
  public:
    RyListRegistryFunction();
};

// "queryregistry" of a key, and optionally a container that gets the value's type.
class RyQueryRegistryFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_key;
    RyExpressionSlot m_type;
};

// "setregistry" of a key, a value and an optional type: true when the value was written.
class RySetRegistryFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_key;
    RyExpressionSlot m_value;
    RyExpressionSlot m_type;
};

// "deleteregistry" of a key: true when the key or value was removed.
class RyDeleteRegistryFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_key;
};

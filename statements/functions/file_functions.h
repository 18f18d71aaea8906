// The file-system, process, shell, registry and resource functions: folder listings, special
// folders and path forms, what is open, the shell's output and the registry's keys, each handed
// to its file routine.
#pragma once

#include <cstdint>

#include "script/node_parts.h"
#include "statements/functions/conversion_function.h"
#include "statements/language/function_node.h"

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

class RySpecialFolderPathFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RySpecialFolderPathFunction();
};

class RyShellFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyShellFunction();
};

class RyListRegistryFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyListRegistryFunction();
};

class RyLongFilePathFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyLongFilePathFunction();
};

class RyShortFilePathFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyShortFilePathFunction();
};

class RyAliasReferenceFunction : public RyConversionFunction<RyStringRef, RyStringRef>
{
  public:
    RyAliasReferenceFunction();
};

// A function without arguments whose routine answers a text.
class RyNoArgumentStringFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    explicit RyNoArgumentStringFunction(Routine routine) : m_routine(routine) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    Routine m_routine;
};

class RyTempNameFunction : public RyNoArgumentStringFunction
{
  public:
    RyTempNameFunction();
};

class RyOpenFilesFunction : public RyNoArgumentStringFunction
{
  public:
    RyOpenFilesFunction();
};

class RyOpenProcessesFunction : public RyNoArgumentStringFunction
{
  public:
    RyOpenProcessesFunction();
};

class RyOpenProcessIdsFunction : public RyNoArgumentStringFunction
{
  public:
    RyOpenProcessIdsFunction();
};

// "drives" and "drivernames": an optional argument that is read but never evaluated.
class RyIgnoredArgumentStringFunction : public RyFunction
{
  public:
    using Routine = void (*)(RyExecContext &, RyStringRef &);
    RyIgnoredArgumentStringFunction(uint16_t parse_code, Routine routine)
        : m_parse_code(parse_code), m_routine(routine)
    {
    }
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  private:
    RyExpressionSlot m_ignored;
    uint16_t m_parse_code;
    Routine m_routine;
};

class RyDrivesFunction : public RyIgnoredArgumentStringFunction
{
  public:
    RyDrivesFunction();
};

class RyDriverNamesFunction : public RyIgnoredArgumentStringFunction
{
  public:
    RyDriverNamesFunction();
};

class RyDiskSpaceFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

class RyProcessIdFunction : public RyFunction
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;
};

// The resource functions: their arguments as texts (509 each), the routine's text answered.
// No platform here keeps resources, so every routine answers that they are not supported.
class RyResourceFunction : public RyFunction
{
  public:
    RyResourceFunction(uint32_t least, uint32_t most) : m_least(least), m_most(most) {}
    RyParseStatus Parse(RyTokenScanner &scanner, bool the_form) override;
    void Eval(RyExecContext &context, RyExecValue &r_value) override;

  protected:
    // Calls the routine with the evaluated arguments (null for those not given).
    virtual void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
                      RyStringRef &r_value) = 0;

  private:
    RyExpressionSlot m_arguments[6];
    uint32_t m_least;
    uint32_t m_most;
};

class RyCopyResourceFunction : public RyResourceFunction
{
  public:
    RyCopyResourceFunction() : RyResourceFunction(4, 5) {}

  protected:
    void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
              RyStringRef &r_value) override;
};

class RyDeleteResourceFunction : public RyResourceFunction
{
  public:
    RyDeleteResourceFunction() : RyResourceFunction(3, 3) {}

  protected:
    void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
              RyStringRef &r_value) override;
};

class RyGetResourceFunction : public RyResourceFunction
{
  public:
    RyGetResourceFunction() : RyResourceFunction(3, 3) {}

  protected:
    void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
              RyStringRef &r_value) override;
};

class RyGetResourcesFunction : public RyResourceFunction
{
  public:
    RyGetResourcesFunction() : RyResourceFunction(1, 2) {}

  protected:
    void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
              RyStringRef &r_value) override;
};

class RySetResourceFunction : public RyResourceFunction
{
  public:
    RySetResourceFunction() : RyResourceFunction(6, 6) {}

  protected:
    void Call(RyExecContext &context, RyStringRef (&arguments)[6], uint32_t count,
              RyStringRef &r_value) override;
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

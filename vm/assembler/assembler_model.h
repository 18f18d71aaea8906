// What the assembler builds from a module text before writing it: each table of the image as
// plain C++ data, in image order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/values/owned.h"
#include "vm/module.h"

struct RyAsmParameter
{
    uint32_t mode;
    uint32_t type;
    std::string name;
};

struct RyAsmType
{
    int32_t tag;
    uint32_t index = 0;
    std::string binding;
    std::vector<RyAsmParameter> parameters;
    bool parameter_names = false;
    uint32_t return_type = 0;
};

struct RyAsmSyntaxMethod
{
    uint32_t handler;
    std::vector<uint32_t> arguments;
};

struct RyAsmDefinition
{
    int32_t kind;
    std::string name;
    // external: import; type, variable, handler, foreign handler, event: type; constant: value.
    uint32_t index = 0;
    std::vector<uint32_t> local_types;
    std::vector<std::string> local_names;
    uint32_t start = 0;
    uint32_t finish = 0;
    uint32_t attributes = 0;
    std::string binding;
    uint32_t getter = 0;
    uint32_t setter = 0;
    uint32_t variable_count = 0;
    std::vector<RyAsmSyntaxMethod> methods;
    std::vector<uint32_t> members;
};

struct RyAsmImport
{
    uint32_t module;
    uint32_t kind;
    std::string name;
};

struct RyAsmExport
{
    std::string name;
    uint32_t index;
};

struct RyAsmDependency
{
    std::string name;
    uint32_t version;
};

struct RyAsmPosition
{
    uint32_t address;
    uint32_t file;
    uint32_t line;
};

struct RyAsmModule
{
    uint32_t kind = 0;
    std::string name;
    std::vector<RyAsmDependency> dependencies;
    std::vector<RyOwned<RyValue>> values;
    std::vector<RyAsmType> types;
    std::vector<RyAsmExport> exports;
    std::vector<RyAsmImport> imports;
    std::vector<RyAsmDefinition> definitions;
    std::vector<uint8_t> bytecode;
    bool definition_names = true;
    std::vector<std::string> sources;
    std::vector<RyAsmPosition> positions;
};

// Writes the model as an image: header and module record through the module schema.
bool RyAsmWriteImage(const RyAsmModule &module, std::vector<uint8_t> &r_image,
                     std::string &r_error);

// The record of an image past its four signature bytes, read with the module schema; false,
// with no error pending, when it does not read. The caller releases it with the schema.
[[nodiscard]] bool RyAsmReadModuleRecord(const std::vector<uint8_t> &image,
                                         RyScriptModuleRecord &r_record);

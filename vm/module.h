// The in-memory form of a compiled module: the record that the module schema reads field by
// field from an image, and what linking, validation and binding add beside it. Everything here
// is internal to the VM; other libraries use script.h.
#pragma once

#include "foundation/system/system.h"
#include "foundation/types/typeinfo.h"
#include "vm/script.h"

enum RyScriptDefinitionKind : int32_t
{
    kRyScriptDefinitionKindUnknown = 0,
    kRyScriptDefinitionKindExternal = 1,
    kRyScriptDefinitionKindType = 2,
    kRyScriptDefinitionKindConstant = 3,
    kRyScriptDefinitionKindVariable = 4,
    kRyScriptDefinitionKindHandler = 5,
    kRyScriptDefinitionKindForeignHandler = 6,
    kRyScriptDefinitionKindProperty = 7,
    kRyScriptDefinitionKindEvent = 8,
    kRyScriptDefinitionKindSyntax = 9,
    kRyScriptDefinitionKindGroup = 10,
};

enum RyScriptTypeTag : int32_t
{
    kRyScriptTypeTagDefined = 0,
    kRyScriptTypeTagForeign = 1,
    kRyScriptTypeTagOptional = 2,
    kRyScriptTypeTagHandler = 3,
    kRyScriptTypeTagRecord = 4,
    kRyScriptTypeTagForeignHandler = 5,
};

enum RyScriptModuleKind : uint32_t
{
    kRyScriptModuleKindPlain = 0,
    kRyScriptModuleKindLibrary = 2,
    kRyScriptModuleKindWidget = 3,
};

struct RyScriptModule;
struct RyScriptInstance;

struct RyScriptDependency
{
    RyNameRef name;
    uint32_t version;
    // Held once the module is usable.
    RyScriptInstance *instance;
};

struct RyScriptExport
{
    RyNameRef name;
    uint32_t index;
};

struct RyScriptDefinition;

struct RyScriptImport
{
    uint32_t module;
    uint32_t kind;
    RyNameRef name;
    // Never an external: linking follows re-exports to where the definition lives.
    RyScriptModule *resolved_module;
    RyScriptDefinition *resolved_definition;
};

struct RyScriptPosition
{
    uint32_t address;
    uint32_t file;
    uint32_t line;
};

// Every type entry starts with its tag and the type information built from it.
struct RyScriptType
{
    int32_t tag;
    RyTypeInfoRef built;
};

struct RyScriptDefinedType
{
    RyScriptType base;
    uint32_t index;
};

struct RyScriptForeignType
{
    RyScriptType base;
    RyStringRef binding;
};

struct RyScriptOptionalType
{
    RyScriptType base;
    uint32_t type;
};

struct RyScriptHandlerTypeParameter
{
    uint32_t mode;
    uint32_t type;
};

struct RyScriptHandlerType
{
    RyScriptType base;
    RyScriptHandlerTypeParameter *parameters;
    uint32_t parameter_count;
    uint32_t return_type;
    RyNameRef *parameter_names;
    uint32_t parameter_name_count;
};

struct RyScriptRecordTypeField
{
    RyNameRef name;
    uint32_t type;
};

struct RyScriptRecordType
{
    RyScriptType base;
    RyScriptRecordTypeField *fields;
    uint32_t field_count;
};

// Every definition starts with its kind.
struct RyScriptDefinition
{
    int32_t kind;
};

struct RyScriptExternalDefinition
{
    RyScriptDefinition base;
    uint32_t index;
};

struct RyScriptTypeDefinition
{
    RyScriptDefinition base;
    uint32_t type;
};

struct RyScriptConstantDefinition
{
    RyScriptDefinition base;
    uint32_t value;
};

struct RyScriptVariableDefinition
{
    RyScriptDefinition base;
    uint32_t type;
    // Numbered by the validator.
    uint32_t slot;
};

constexpr uint32_t kRyScriptHandlerAttributeUnsafe = 1;

enum RyScriptDirectShimState : uint8_t
{
    kRyScriptDirectShimUndecided = 0,
    kRyScriptDirectShimUsable = 1,
    kRyScriptDirectShimRefused = 2,
};

// A shim this small in arity takes its scalars straight from the registers.
constexpr uint32_t kRyScriptDirectShimArgumentLimit = 8;

struct RyScriptSpareValues;

struct RyForeignTypeDescriptor;
struct RyBuiltinShapedShim;

// What a direct shim call needs per parameter, then for the result (size 0: returns nothing).
struct RyScriptDirectShim
{
    RyScriptDirectShimState state;
    uint8_t count;
    uint8_t modes[kRyScriptDirectShimArgumentLimit];
    uint8_t sizes[kRyScriptDirectShimArgumentLimit + 1];
    // The two type identities a register's value may carry to be copied byte for byte.
    RyTypeInfoRef named[kRyScriptDirectShimArgumentLimit + 1];
    RyTypeInfoRef concrete[kRyScriptDirectShimArgumentLimit + 1];
    // The type a result is made of: the named identity where there is one, else the concrete;
    // and the spare values of that type (see vm_state.h).
    RyTypeInfoRef made[kRyScriptDirectShimArgumentLimit + 1];
    RyScriptSpareValues *spare[kRyScriptDirectShimArgumentLimit + 1];
    // Parameters (and the result) that are plain values, passed as their references: not C
    // data, not handlers; and whether their type admits nothing. A shim with any takes the
    // value path of RyScriptCallDirectShim.
    bool value[kRyScriptDirectShimArgumentLimit + 1];
    bool optional[kRyScriptDirectShimArgumentLimit + 1];
    // For a shim with values, a bit per parameter: the in values, the in-out values (which a
    // register alone holding one lends) and the outputs of either kind.
    uint16_t in_values;
    uint16_t in_out_values;
    uint16_t outputs;
    // The kind of the last value a value parameter took as of exactly its type, when that kind
    // has one type for all its values (those up to proper lists); 0xFF before any.
    uint8_t taken_kinds[kRyScriptDirectShimArgumentLimit];
    bool has_values;
    // Whether any parameter is out or in-out, whose register then takes a result too.
    bool has_outputs;
    // The builtin counted-repeat helper, whose invocations get a step of their own.
    bool repeat_counted;
    // Two in parameters and an out one, returning nothing: the arithmetic and comparisons.
    bool binary;
    // The C type an in value parameter last imported a scalar or C value of, and the descriptor
    // that imports it; null before any.
    RyTypeInfoRef imported[kRyScriptDirectShimArgumentLimit];
    const RyForeignTypeDescriptor *importers[kRyScriptDirectShimArgumentLimit];
};

struct RyScriptHandlerDefinition
{
    RyScriptDefinition base;
    uint32_t type;
    uint32_t *local_types;
    uint32_t local_type_count;
    RyNameRef *local_names;
    uint32_t local_name_count;
    uint32_t start_address;
    uint32_t finish_address;
    uint32_t attributes;
    // Fixed by the validator; and the spare frame class of that many registers.
    uint32_t register_count;
    uint32_t frame_size_class;
    // The built types of the parameters and locals, borrowed from the module's type table,
    // then null for the other registers; made when the module becomes usable, once the
    // validator has counted the registers, and so covering each one an instruction names.
    RyTypeInfoRef *register_types;
    uint32_t typed_register_count;
    // Beside each register type (in the same block), and for the return type: the named and the
    // concrete foreign type that a foreign value may carry to go in without a conversion (null:
    // none such). Identities hold the named ones for all registers, then the concrete ones.
    RyTypeInfoRef *register_identities;
    RyTypeInfoRef return_identities[2];
    // From the handler type, for every call and return: how many parameters, whether any is
    // out or in-out, and the return type.
    uint32_t parameter_count;
    bool has_outputs;
    RyTypeInfoRef return_type;
};

enum RyScriptBindingKind : uint32_t
{
    kRyScriptBindingKindUnbound = 0,
    kRyScriptBindingKindC = 1,
    kRyScriptBindingKindBuiltinShim = 2,
    kRyScriptBindingKindObjC = 3,
    kRyScriptBindingKindJava = 4,
};

struct RyScriptForeignHandlerDefinition
{
    RyScriptDefinition base;
    uint32_t type;
    RyStringRef binding;
    RyScriptBindingKind binding_kind;
    bool ui_thread;
    void *function;
    // For a builtin shim of the binary shape, its binary form (see RyBuiltinBinaryShim).
    RyBuiltinBinaryShim binary_function;
    // The libffi call interface, owned by the handler type that the module's built types keep
    // alive; null for variadic types, whose interface is prepared per call.
    void *call_interface;
    // The resolved parameter types, then the return type, made at the first call.
    RyResolvedTypeInfo *resolved_types;
    // Decided at the first call of a builtin shim: whether its parameters and result are all
    // plain C scalars, which later calls then pass without the general conversions.
    RyScriptDirectShim direct;
    // For a builtin shim with values, the caller made for its signature (see
    // shaped_shim_call.h); dropped when the shim is decided unless the handler's type fits it.
    const RyBuiltinShapedShim *shaped;
};

struct RyScriptPropertyDefinition
{
    RyScriptDefinition base;
    uint32_t getter;
    uint32_t setter;
};

struct RyScriptEventDefinition
{
    RyScriptDefinition base;
    uint32_t type;
};

struct RyScriptSyntaxMethod
{
    uint32_t handler;
    uint32_t *arguments;
    uint32_t argument_count;
};

struct RyScriptSyntaxDefinition
{
    RyScriptDefinition base;
    uint32_t variable_count;
    RyScriptSyntaxMethod *methods;
    uint32_t method_count;
};

struct RyScriptGroupDefinition
{
    RyScriptDefinition base;
    uint32_t *handlers;
    uint32_t handler_count;
};

// The fields an image holds, in stored order.
struct RyScriptModuleRecord
{
    uint32_t module_kind;
    RyNameRef name;
    RyScriptDependency *dependencies;
    uint32_t dependency_count;
    RyValueRef *values;
    uint32_t value_count;
    RyScriptType **types;
    uint32_t type_count;
    RyScriptExport *exported_definitions;
    uint32_t exported_definition_count;
    RyScriptImport *imported_definitions;
    uint32_t imported_definition_count;
    RyScriptDefinition **definitions;
    uint32_t definition_count;
    uint8_t *bytecode;
    uint32_t bytecode_size;
    RyNameRef *definition_names;
    uint32_t definition_name_count;
    RyNameRef *source_files;
    uint32_t source_file_count;
    RyScriptPosition *positions;
    uint32_t position_count;
};

// Script objects: modules and instances share this header.
enum RyScriptObjectKind : uint32_t
{
    kRyScriptObjectKindModule = 2,
    kRyScriptObjectKindInstance = 3,
};

struct RyScriptObject
{
    uint32_t references;
    uint32_t kind;
};

struct RyScriptLibraryCacheEntry
{
    RyStringRef name;
    RySLibraryRef library;
};

// A constant as it was last transferred into a typed register, kept for the next time.
struct RyScriptConstantCacheEntry
{
    RyTypeInfoRef type;
    RyValueRef value;
    // For a foreign value of a plain scalar type, its size and contents, which then go into
    // registers unboxed; else 0.
    uint8_t scalar_size;
    uint64_t contents;
};

// A definition of a module followed through its import, as the interpreter calls or reads it.
struct RyScriptResolvedDefinition
{
    RyScriptModule *module;
    RyScriptDefinition *definition;
};

struct RyScriptDecodedInstruction
{
    // The instruction's operands, within the module's decoded operands.
    const uint32_t *operands;
    // What an invoke calls, resolved once; null for other instructions.
    const RyScriptResolvedDefinition *target;
    // The address after the instruction.
    uint32_t next;
    uint16_t count;
    uint8_t opcode;
    // What the interpreter learnt of this instruction (kRyScriptInstruction…).
    uint8_t flags;
};
// An assign-constant instruction has room after its two operands for the type and contents of
// the unboxed scalar it puts into its register, once it is known to put one.
constexpr uint32_t kRyScriptScalarConstantRoom = 4;
static_assert(kRyScriptScalarConstantRoom * sizeof(uint32_t) >=
              sizeof(RyTypeInfoRef) + sizeof(uint64_t));
// The instruction lies in the code of more than one handler, whose registers may differ.
constexpr uint8_t kRyScriptInstructionShared = 1;
// A handler invoke calls a handler of its own module, without outputs, with as many arguments
// as the handler has parameters: all fixed by the links, asked once.
constexpr uint8_t kRyScriptInstructionPlainCall = 2;

struct RyScriptModule
{
    RyScriptObject header;
    RyScriptModuleRecord record;
    bool usable;
    bool check_in_progress;
    uint32_t variable_count;
    RyScriptInstance *shared_instance;
    RyScriptModule *next_loaded;
    bool (*initializer)(void);
    void (*finalizer)(RyScriptModule *module);
    const RyBuiltinShim *shim_table;
    const RyBuiltinBinaryShim *binary_shim_table;
    const RyBuiltinShapedShim *shaped_shim_table;
    RyScriptLibraryCacheEntry *libraries;
    uint32_t library_count;
    // One entry per value, made at the first constant assigned into a typed register.
    RyScriptConstantCacheEntry *constants;
    // Every handler's instructions decoded once when the module becomes usable, indexed by
    // address (only the addresses that start an instruction are filled), and their operands.
    RyScriptDecodedInstruction *decoded;
    uint32_t *decoded_operands;
    // Every definition followed through externals once its imports are linked, by index.
    RyScriptResolvedDefinition *resolved;
};

struct RyScriptHandlerValueCacheEntry
{
    RyScriptDefinition *definition;
    RyHandlerRef value;
};

struct RyScriptInstance
{
    RyScriptObject header;
    RyScriptModule *module;
    RyValueRef *slots;
    uint32_t slot_count;
    RyScriptHandlerValueCacheEntry *handler_values;
    uint32_t handler_value_count;
    void *host;
};

// The module schema that reads and writes RyScriptModuleRecord.
extern const RyPickleInfo kRyScriptModuleRecordPickleInfo;

// Typed views of a definition.
template <typename T> T *RyScriptDefinitionAs(RyScriptDefinition *definition)
{
    return reinterpret_cast<T *>(definition);
}

// The index of a definition within its module (the definition must belong to it).
uint32_t RyScriptDefinitionIndex(RyScriptModule *module, RyScriptDefinition *definition);

// The handler type entry and built type of a handler, foreign handler or event definition.
RyTypeInfoRef RyScriptTypeOfDefinition(RyScriptModule *module, RyScriptDefinition *definition);

// An external followed to the definition and module that hold it; others stand as they are.
void RyScriptResolveDefinition(RyScriptModule *&x_module, RyScriptDefinition *&x_definition);

// The VM's error types, made at start-up in the table's order.
enum RyScriptErrorKind : uint32_t
{
    kRyScriptErrorVariableUsedBeforeAssigned,
    kRyScriptErrorReturnValueType,
    kRyScriptErrorVariableValueType,
    kRyScriptErrorArgumentValueType,
    kRyScriptErrorNotABooleanValue,
    kRyScriptErrorNotAStringValue,
    kRyScriptErrorWrongNumberOfArguments,
    kRyScriptErrorForeignHandlerBinding,
    kRyScriptErrorPolymorphicHandlerBinding,
    kRyScriptErrorNoMatchingHandler,
    kRyScriptErrorCannotSetReadOnlyProperty,
    kRyScriptErrorPropertyUsedBeforeAssigned,
    kRyScriptErrorPropertyValueType,
    kRyScriptErrorNotAHandlerValue,
    kRyScriptErrorHandlerNotFound,
    kRyScriptErrorPropertyNotFound,
    kRyScriptErrorCount,
};

RyTypeInfoRef RyScriptErrorType(RyScriptErrorKind kind);

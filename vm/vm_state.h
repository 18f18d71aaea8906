// The VM's process-wide state: one set of variables on the main thread, without locks.
#pragma once

#include <bit>

#include "foundation/values/value_internal.h"
#include "vm/module.h"

struct RyScriptFrame;

// Frames of finished calls are kept for the next ones, per size class (room for 8, 16, … 256
// registers), so that calls in a steady state allocate no frame.
constexpr uint32_t kRyScriptSpareFrameClasses = 6;
constexpr uint32_t kRyScriptSpareFrameLimit = 64;
// The smallest spare class with room for a number of registers: 8 << class registers, or
// kRyScriptSpareFrameClasses for more than the largest class holds.
inline uint32_t RyScriptFrameSizeClass(uint32_t registers)
{
    if (registers <= 8) return 0;
    uint32_t size_class = uint32_t(std::bit_width(registers - 1)) - 3;
    return size_class < kRyScriptSpareFrameClasses ? size_class : kRyScriptSpareFrameClasses;
}

// Values of plain scalar result types kept for reuse, per type (see spare_values.cpp).
constexpr uint32_t kRyScriptSpareValueTypes = 8;
constexpr uint32_t kRyScriptSpareValueLimit = 64;

struct RyScriptSpareValues
{
    RyTypeInfoRef type;
    uint32_t count;
    RyValueRef values[kRyScriptSpareValueLimit];
};

struct RyScriptState
{
    RyBuiltinModule *builtins;
    RyScriptModule *loaded;
    RyScriptModule *current;
    RySLibraryRef executable;
    RyScriptLoadLibraryCallback load_library;
    RyScriptWidgetBeforeHook before_hook;
    RyScriptWidgetAfterHook after_hook;
    RyTypeInfoRef error_types[kRyScriptErrorCount];
    // How deep the VM is inside itself: nested executions and dependency checks.
    uint32_t execution_depth;
    uint32_t dependency_depth;
    uint64_t instruction_budget;
    // The foreign boolean types a condition accepts, followed once at start-up.
    RyTypeInfoRef bool_type;
    RyTypeInfoRef c_bool_type;
    // The C float and double types, followed likewise, for a double narrowed into a float.
    RyTypeInfoRef c_float_type;
    RyTypeInfoRef c_double_type;
    RyScriptFrame *spare_frames[kRyScriptSpareFrameClasses];
    uint32_t spare_frame_counts[kRyScriptSpareFrameClasses];
    RyScriptSpareValues spare_values[kRyScriptSpareValueTypes];
};

extern RyScriptState g_ry_script;

// Joins and leaves the loaded list.
void RyScriptLinkLoadedModule(RyScriptModule *module);
void RyScriptUnlinkLoadedModule(RyScriptModule *module);

// Decodes every handler's instructions once the validator has accepted them, and frees them.
bool RyScriptDecodeModule(RyScriptModule *module);
void RyScriptReleaseDecodedModule(RyScriptModule *module);

// Frees the frames kept for reuse.
void RyScriptReleaseSpareFrames(void);

// Spare values of plain scalar types: a type is admitted once a direct shim answers it, which
// answers its list (null when all are taken) for the shim to take values from; a value let go of
// is kept if its type is admitted and nothing else holds it, else released.
RyScriptSpareValues *RyScriptAdmitSpareValueType(RyTypeInfoRef type);
void RyScriptDiscardLastReference(RyValueRef value);
// A kept value from a list, or null; the list's type is checked, since finalisation empties it.
inline RyValueRef RyScriptTakeSpareValue(RyScriptSpareValues *list, RyTypeInfoRef type)
{
    if (list == nullptr || list->type != type || list->count == 0) return nullptr;
    return list->values[--list->count];
}
// Every register let go of comes here, so the common case of a value still held elsewhere is
// decided in place (the count is read as the foundation's release reads it).
inline void RyScriptDiscardValue(RyValueRef value)
{
    if (value == nullptr) return;
    if (value->references > 1)
    {
        value->references -= 1;
        return;
    }
    RyScriptDiscardLastReference(value);
}
void RyScriptReleaseSpareValues(void);

// Kind-specific destruction, run when an object's last reference goes.
void RyScriptDestroyModule(RyScriptModule *module);
void RyScriptDestroyInstance(RyScriptInstance *instance);

// Checks every index of a freshly read record; false means the image is malformed.
bool RyScriptCheckModuleRecord(const RyScriptModuleRecord &record);

// A type's parameters and a record's fields are built on the stack; images with more fail.
constexpr uint32_t kRyScriptTypeParameterLimit = 256;
// Shim indices run from 0 to 822.
constexpr uint32_t kRyScriptShimCount = 823;
// The shim of the builtin counted-repeat helper, which the interpreter runs in place.
constexpr uint32_t kRyScriptShimRepeatCounted = 14;

// Plain decimal digits naming an index below the shim count.
bool RyScriptParseShimIndex(RyStringRef binding, uint32_t &r_index);
// A symbol of the executable, unless the foreign policy refuses it.
void *RyScriptLookupTrustedSymbol(RyStringRef name, RyScriptSymbolUse use);
void RyScriptReleaseLinkState(RyScriptModule *module);

// Name and type lookups for error reports.
RyNameRef RyScriptDefinitionName(RyScriptModule *module, RyScriptDefinition *definition);
RyNameRef RyScriptRegisterName(RyScriptModule *module, RyScriptHandlerDefinition *handler,
                               uint32_t index);
// Asked for every register written, so it is inline; every register of a usable handler has an
// entry.
inline RyTypeInfoRef RyScriptRegisterType(RyScriptModule *, RyScriptHandlerDefinition *handler,
                                          uint32_t index)
{
    return handler->register_types[index];
}
// The named (which 0) or concrete (which 1) foreign type that goes into a register as it is.
inline RyTypeInfoRef RyScriptRegisterIdentity(RyScriptHandlerDefinition *handler, uint32_t index,
                                              uint32_t which)
{
    return handler->register_identities[which * handler->typed_register_count + index];
}
// The export of a kind (kRyScriptDefinitionKindUnknown: any kind) with a name, caselessly.
RyScriptDefinition *RyScriptFindExport(RyScriptModule *module, RyNameRef name, int32_t kind);
// A foreign handler's parameter name by position, or the empty name.
RyNameRef RyScriptHandlerParameterName(RyScriptModule *module,
                                       RyScriptForeignHandlerDefinition *handler, uint32_t index);

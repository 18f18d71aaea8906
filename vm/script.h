// The extension-language VM as the rest of the engine sees it: compiled modules read from
// images, made usable, instantiated and called; builtin modules compiled into the program;
// handler values that reach VM code from C. Failures answer false with one error pending.
#pragma once

#include "foundation/io/pickle.h"
#include "foundation/system/system.h"

struct RyScriptModule;
struct RyScriptInstance;
struct RyScriptDefinition;
struct RyBuiltinShapedShim;
typedef RyScriptModule *RyScriptModuleRef;
typedef RyScriptInstance *RyScriptInstanceRef;
typedef void *RyScriptObjectRef;

// A builtin call shim: unpacks the argument pointers and calls one engine function.
typedef void (*RyBuiltinShim)(void *r_result, void **arguments);
// The same engine call for the arithmetic and comparison shape (two scalars in, one out, a
// boolean answer), taking the two inputs as the low bytes of their words and the output's
// place, so that the interpreter calls the engine function without unpacking pointers.
typedef bool (*RyBuiltinBinaryShim)(uint64_t left, uint64_t right, void *r_output);

// One module compiled into the program, registered by a static initialiser.
struct RyBuiltinModule
{
    RyBuiltinModule *next;
    RyScriptModuleRef module;
    const uint8_t *image;
    size_t image_size;
    bool (*initializer)(void);
    void (*finalizer)(RyScriptModuleRef module);
    const RyBuiltinShim *shim_table;
    // Beside the shim table: a binary shim for each row of that shape, or null for none.
    const RyBuiltinBinaryShim *binary_shim_table;
    // And a caller made for each row's signature of values and scalars (a null call for none).
    const RyBuiltinShapedShim *shaped_shim_table;
};

typedef bool (*RyScriptLoadLibraryCallback)(RyScriptModuleRef module, RyStringRef name,
                                            RySLibraryRef &r_library);
typedef void *(*RyScriptWidgetBeforeHook)(RyScriptInstanceRef instance, void *host,
                                          RyValueRef *arguments, uint32_t count);
typedef void (*RyScriptWidgetAfterHook)(RyScriptInstanceRef instance, void *host, void *cookie);

// Start-up and the process-wide state.
RY_API void RyScriptRegisterBuiltinModule(RyBuiltinModule *descriptor);
RY_API [[nodiscard]] bool RyScriptInitialize(void);
RY_API void RyScriptFinalize(void);
RY_API [[nodiscard]] bool RyScriptForEachBuiltinModule(bool (*callback)(void *context,
                                                                        RyScriptModuleRef module),
                                                       void *context);
RY_API void RyScriptSetLoadLibraryCallback(RyScriptLoadLibraryCallback callback);
RY_API RySLibraryRef RyScriptGetExecutableLibrary(void);
RY_API [[nodiscard]] bool RyScriptLoadForeignLibrary(RyScriptModuleRef module, RyStringRef name,
                                                     RySLibraryRef &r_library);
RY_API void RyScriptSetWidgetHooks(RyScriptWidgetBeforeHook before, RyScriptWidgetAfterHook after);
RY_API RyScriptModuleRef RyScriptGetCurrentModule(void);
RY_API RyScriptModuleRef RyScriptSetCurrentModule(RyScriptModuleRef module);

// Script objects.
RY_API [[nodiscard]] bool RyScriptCreateObject(uint32_t kind, size_t size,
                                               RyScriptObjectRef &r_object);
RY_API RyScriptObjectRef RyScriptRetainObject(RyScriptObjectRef object);
RY_API void RyScriptReleaseObject(RyScriptObjectRef object);
RY_API void RyScriptReleaseObjectArray(RyScriptObjectRef *objects, uint32_t count);
RY_API uint32_t RyScriptGetRetainCountOfObject(RyScriptObjectRef object);
RY_API RyScriptModuleRef RyScriptRetainModule(RyScriptModuleRef module);
RY_API void RyScriptReleaseModule(RyScriptModuleRef module);
RY_API RyScriptInstanceRef RyScriptRetainInstance(RyScriptInstanceRef instance);
RY_API void RyScriptReleaseInstance(RyScriptInstanceRef instance);

// Reading images. Every module read joins the loaded list until its last reference goes.
RY_API [[nodiscard]] bool RyScriptCreateModuleFromStream(RyStreamRef stream,
                                                         RyScriptModuleRef &r_module);
RY_API [[nodiscard]] bool RyScriptCreateModuleFromData(RyDataRef data, RyScriptModuleRef &r_module);
// The modules read before a failure stay in the array, which the caller frees with
// RyScriptReleaseModuleArray whatever the answer.
struct RyScriptModuleArray
{
    RyScriptModuleRef *modules;
    uint32_t count;
};
RY_API [[nodiscard]] bool RyScriptCreateModulesFromStream(RyStreamRef stream,
                                                          RyScriptModuleArray &r_array);
RY_API [[nodiscard]] bool RyScriptCreateModulesFromData(RyDataRef data,
                                                        RyScriptModuleArray &r_array);
RY_API void RyScriptReleaseModuleArray(RyScriptModuleArray &x_array);

// Linking, validation and queries.
RY_API [[nodiscard]] bool RyScriptEnsureModuleIsUsable(RyScriptModuleRef module);
RY_API [[nodiscard]] bool RyScriptValidateModule(RyScriptModuleRef module);
RY_API [[nodiscard]] bool RyScriptLookupModule(RyNameRef name, RyScriptModuleRef &r_module);
RY_API RyNameRef RyScriptGetNameOfModule(RyScriptModuleRef module);
RY_API [[nodiscard]] bool RyScriptIsLibraryModule(RyScriptModuleRef module);
RY_API [[nodiscard]] bool RyScriptIsWidgetModule(RyScriptModuleRef module);
RY_API [[nodiscard]] bool RyScriptQueryConstantOfModule(RyScriptModuleRef module, RyNameRef name,
                                                        RyValueRef &r_value);
RY_API [[nodiscard]] bool RyScriptQueryPropertyOfModule(RyScriptModuleRef module, RyNameRef name,
                                                        RyTypeInfoRef &r_getter,
                                                        RyTypeInfoRef &r_setter);
RY_API [[nodiscard]] bool RyScriptQueryEventOfModule(RyScriptModuleRef module, RyNameRef name,
                                                     RyTypeInfoRef &r_signature);
RY_API [[nodiscard]] bool RyScriptQueryHandlerSignatureOfModule(RyScriptModuleRef module,
                                                                RyNameRef name,
                                                                RyTypeInfoRef &r_signature);
// The module's exported handler of the name, or null: callers that send the same handler many
// times look it up once and call it with RyScriptCallHandlerOfInstanceDirect.
RY_API RyScriptDefinition *RyScriptFindHandlerOfModule(RyScriptModuleRef module, RyNameRef name);
RY_API [[nodiscard]] bool RyScriptListHandlerParametersOfModule(RyScriptModuleRef module,
                                                                RyNameRef name,
                                                                RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptListConstantNamesOfModule(RyScriptModuleRef module,
                                                            RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptListPropertyNamesOfModule(RyScriptModuleRef module,
                                                            RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptListEventNamesOfModule(RyScriptModuleRef module,
                                                         RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptListHandlersOfModule(RyScriptModuleRef module,
                                                       RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptListDependenciesOfModule(RyScriptModuleRef module,
                                                           RyProperListRef &r_list);
RY_API [[nodiscard]] bool RyScriptWriteInterfaceOfModule(RyStreamRef stream,
                                                         RyScriptModuleRef module);
RY_API const char *RyScriptDescribeDefinitionKind(int32_t kind);

// Instances and calls.
RY_API [[nodiscard]] bool RyScriptCreateInstanceOfModule(RyScriptModuleRef module,
                                                         RyScriptInstanceRef &r_instance);
RY_API RyScriptModuleRef RyScriptGetModuleOfInstance(RyScriptInstanceRef instance);
RY_API void RyScriptSetInstanceHostPtr(RyScriptInstanceRef instance, void *host);
RY_API void *RyScriptGetInstanceHostPtr(RyScriptInstanceRef instance);
RY_API [[nodiscard]] bool RyScriptGetPropertyOfInstance(RyScriptInstanceRef instance,
                                                        RyNameRef name, RyValueRef &r_value);
RY_API [[nodiscard]] bool RyScriptSetPropertyOfInstance(RyScriptInstanceRef instance,
                                                        RyNameRef name, RyValueRef value);
// Out and in-out parameters replace their entries of the argument array; r_result may be null.
RY_API [[nodiscard]] bool RyScriptCallHandlerOfInstance(RyScriptInstanceRef instance,
                                                        RyNameRef name, RyValueRef *x_arguments,
                                                        uint32_t count, RyValueRef *r_result);
RY_API [[nodiscard]] bool
RyScriptCallHandlerOfInstanceIfFound(RyScriptInstanceRef instance, RyNameRef name,
                                     RyValueRef *x_arguments, uint32_t count, RyValueRef *r_result);
RY_API [[nodiscard]] bool RyScriptCallHandlerOfInstanceDirect(RyScriptInstanceRef instance,
                                                              RyScriptDefinition *definition,
                                                              RyValueRef *x_arguments,
                                                              uint32_t count, RyValueRef *r_result);
// Borrowed: the instance keeps it while the instance lives.
RY_API [[nodiscard]] bool RyScriptGetHandlerValueOfInstance(RyScriptInstanceRef instance,
                                                            RyScriptDefinition *definition,
                                                            RyHandlerRef &r_value);
RY_API [[nodiscard]] bool RyScriptHandlerIsInternal(RyHandlerRef value);
RY_API [[nodiscard]] bool RyScriptHandlerGetInfo(RyHandlerRef value,
                                                 RyScriptInstanceRef &r_instance,
                                                 RyScriptDefinition *&r_definition);

// Foreign binding strings.
struct RyScriptForeignBinding
{
    uint32_t kind;
    bool ui_thread;
    bool class_method;
    uint32_t java_call_type;
    // Owned; C: library and function; Objective-C: library, class and selector; java: class,
    // method, argument and return signatures.
    RyStringRef library;
    RyStringRef function;
    RyStringRef class_name;
    RyStringRef arguments;
    RyStringRef returns;
};
RY_API [[nodiscard]] bool RyScriptParseBindingString(RyStringRef binding,
                                                     RyScriptForeignBinding &r_binding);
RY_API void RyScriptForeignBindingRelease(RyScriptForeignBinding &x_binding);

// The loops' and errors' helpers of the builtin module.
RY_API [[nodiscard]] bool RyScriptBuiltinRepeatCounted(uint32_t &x_count);
RY_API [[nodiscard]] bool RyScriptBuiltinRepeatUpToCondition(double counter, double limit);
RY_API double RyScriptBuiltinRepeatUpToIterate(double counter, double step);
RY_API [[nodiscard]] bool RyScriptBuiltinRepeatDownToCondition(double counter, double limit);
RY_API double RyScriptBuiltinRepeatDownToIterate(double counter, double step);
RY_API bool RyScriptBuiltinThrow(RyStringRef reason);

// Bounds on untrusted work, internal settings: nested frames of one call, nested calls into
// the VM, chains of dependencies, and an instruction budget (0: none) for fuzzing.
constexpr uint32_t kRyScriptFrameDepthLimit = 10000;
constexpr uint32_t kRyScriptNestingLimit = 64;
constexpr uint32_t kRyScriptDependencyDepthLimit = 256;
RY_API void RyScriptSetInstructionBudget(uint64_t budget);
// The shim table that modules read outside start-up (tests, the assembler) use.
RY_API void RyScriptSetModuleShimTable(RyScriptModuleRef module, const RyBuiltinShim *table);
// Which foreign libraries and executable symbols bindings may reach; all by default. The
// filter hears what a symbol would be used as.
enum RyScriptSymbolUse : uint32_t
{
    kRyScriptSymbolUseTypeFunction,
    kRyScriptSymbolUseTypeConstructor,
    kRyScriptSymbolUseHandler,
};
RY_API void RyScriptSetForeignPolicy(bool libraries_allowed,
                                     bool (*symbol_allowed)(RyStringRef name,
                                                            RyScriptSymbolUse use));

// What a new-style external library sees of the engine: its describing entry point's static
// descriptor, and the table of operations it receives at initialisation. Plain C types only,
// so that a library written in C can include it. Every operation answers an error code, 0 for
// success; values pass through counted variables the engine owns.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
// Only a C++ compiler defines __cplusplus. There the block gives the function types C linkage, and
// a C compiler skips it.
extern "C"
{
#endif

    // Opaque on purpose: the struct is only named here, so a library can hold a reference and hand
    // it back but never look inside. objects.cpp turns an object reference into a RyObjectHandle
    // pointer and a variable reference into a RyExternalVariable.
    typedef struct RyExternalVariableOpaque *RyExternalVariableRef;
    typedef struct RyExternalObjectOpaque *RyExternalObjectRef;
    // A plain int, so that a code has the same size on both sides of the library boundary,
    // whatever type a compiler picks for the unnamed enum below.
    typedef int RyExternalError;

    // Libraries compile these numbers in, so renumbering or reusing one would change what an
    // already built library understands. The values have gaps (5 is followed by 8), so they do not
    // suit a dense table or a range check.
    enum
    {
        kRyExternalErrorNone = 0,
        kRyExternalErrorOutOfMemory = 1,
        kRyExternalErrorNotImplemented = 2,
        kRyExternalErrorNoVariable = 3,
        kRyExternalErrorNoValue = 4,
        kRyExternalErrorNoIterator = 5,
        kRyExternalErrorBadValueType = 8,
        kRyExternalErrorNotABoolean = 9,
        kRyExternalErrorNotANumber = 10,
        kRyExternalErrorNotAnInteger = 11,
        kRyExternalErrorNotAString = 12,
        kRyExternalErrorNotACString = 13,
        kRyExternalErrorNotAnArray = 14,
        kRyExternalErrorOverflow = 16,
        kRyExternalErrorNotAnObject = 18,
        kRyExternalErrorBadVariableQuery = 19,
        kRyExternalErrorBadContextQuery = 20,
        kRyExternalErrorNoObject = 23,
        kRyExternalErrorNoChunk = 24,
        kRyExternalErrorNoMessage = 25,
        kRyExternalErrorNoArguments = 26,
        // The text failed to parse as an object chunk, or had something left after it. Text that
        // parses but names no object gives 18 instead.
        kRyExternalErrorBadChunk = 27,
        // The reference itself is not null, but its handle no longer leads to an object. A null
        // reference gives 23.
        kRyExternalErrorObjectGone = 29,
        kRyExternalErrorNoDefaultStack = 30,
        kRyExternalErrorScript = 32,
        // Chosen over kRyExternalErrorScript when a failed property access left the context with
        // the exit-to-top status.
        kRyExternalErrorPropertyStatus = 33,
        kRyExternalErrorNoPropertyName = 34,
        kRyExternalErrorNoValueVariable = 35,
        kRyExternalErrorBadInterfaceQuery = 36,
    };

    // The low byte of an options word: the form of the value passed in or asked for.
    enum
    {
        // These values fill only the low byte, so they combine with the flags below by bitwise or.
        // For example, 5 with kRyExternalNumberFormatFloat is 0x04000005, and masking with 0xFF
        // gives 5 back.
        kRyExternalValueVariable = 0,
        kRyExternalValueBoolean = 1,
        kRyExternalValueInteger = 2,
        kRyExternalValueCardinal = 3,
        kRyExternalValueReal = 4,
        kRyExternalValueNativeChars = 5,
        kRyExternalValueNativeCString = 6,
        kRyExternalValueUtf8Chars = 7,
        kRyExternalValueUtf8CString = 8,
        kRyExternalValueUtf16Chars = 9,
        kRyExternalValueUtf16CString = 10,
        kRyExternalValueNativeChar = 22,
    };

    // Numbers as text (bits 26-27), text as integers (bits 28-29), array keys (bits 30-31).
    static const uint32_t kRyExternalNumberFormatDefault = 0u << 26;
    // Each group is a two-bit number, not a set of independent flags, so pick one value from a
    // group. Combining Float (1) and Scientific (2) gives 3, which is General.
    static const uint32_t kRyExternalNumberFormatFloat = 1u << 26;
    static const uint32_t kRyExternalNumberFormatScientific = 2u << 26;
    static const uint32_t kRyExternalNumberFormatGeneral = 3u << 26;
    // Every default is zero, so an options word that holds only a value form asks for the default
    // in all three groups.
    static const uint32_t kRyExternalConvertOctalsDefault = 0u << 28;
    static const uint32_t kRyExternalConvertOctalsOn = 1u << 28;
    static const uint32_t kRyExternalConvertOctalsOff = 2u << 28;
    static const uint32_t kRyExternalCaseDefault = 0u << 30;
    static const uint32_t kRyExternalCaseSensitive = 1u << 30;
    // This is 0x80000000, the top bit of the word. The unsigned literal matters, since the value
    // does not fit a signed 32-bit int.
    static const uint32_t kRyExternalCaseless = 2u << 30;

    // Counted text: native and UTF-8 lengths in bytes, UTF-16 in code units.
    typedef struct
    {
        // The length travels beside the pointer, so the text needs no terminator and may contain
        // zero bytes.
        const char *buffer;
        // For the single character é this is 2 in UTF-8.
        uint32_t length;
    } RyExternalString;
    typedef struct
    {
        const uint16_t *buffer;
        // A character outside the basic plane takes a surrogate pair, so it counts as 2 here and
        // fills 4 bytes.
        uint32_t length;
    } RyExternalUnicodeString;

    // The arguments are an array of count references. The answer goes into the result variable
    // through the table's operations, as the return value is only an int.
    typedef int (*RyExternalHandlerFunction)(RyExternalVariableRef *arguments, uint32_t count,
                                             RyExternalVariableRef result);

    enum
    {
        // The handler list carries no count, so an entry of this type closes it. Being zero, it
        // lets an all-zero entry serve as the end.
        kRyExternalHandlerEnd = 0,
        kRyExternalHandlerIsCommand = 1,
        kRyExternalHandlerIsFunction = 2,
    };

    typedef struct
    {
        uint32_t type;
        const char *name;
        RyExternalHandlerFunction function;
    } RyExternalHandlerInfo;

    typedef struct
    {
        // Holds its place in the layout: without it, name would move from offset 8 to offset 0 and
        // descriptors in built libraries would be misread.
        uint64_t reserved;
        const char *name;
        // Points at the first entry of an array that runs up to the kRyExternalHandlerEnd entry.
        const RyExternalHandlerInfo *handlers;
    } RyExternalInfo;

    // The callback parameter of engine_run_on_main_thread is a void pointer, so the compiler does
    // not check a function passed there against any signature.
    typedef void (*RyExternalThreadCallback)(void *context);

    // A library reaches each member by the offset it was compiled with. Reordering, removing or
    // inserting members would make it call the wrong operation, so additions belong at the end.
    typedef struct
    {
        // First in the struct, so it can be read at offset 0 whatever follows it.
        uint32_t version;
        RyExternalError (*engine_run_on_main_thread)(void *callback, void *context, uint32_t flags);
        // Differs from context_query at the end of the table in having no options word. It has to
        // keep its slot so that the members after it stay where they are.
        RyExternalError (*context_query_legacy)(uint32_t tag, void *result);
        RyExternalError (*variable_create)(RyExternalVariableRef *r_variable);
        RyExternalError (*variable_retain)(RyExternalVariableRef variable);
        RyExternalError (*variable_release)(RyExternalVariableRef variable);
        RyExternalError (*variable_query)(RyExternalVariableRef variable, uint32_t tag,
                                          void *result);
        RyExternalError (*variable_clear)(RyExternalVariableRef variable);
        RyExternalError (*variable_exchange)(RyExternalVariableRef left,
                                             RyExternalVariableRef right);
        RyExternalError (*variable_store)(RyExternalVariableRef variable, uint32_t options,
                                          void *value);
        RyExternalError (*variable_fetch)(RyExternalVariableRef variable, uint32_t options,
                                          void *r_value);
        RyExternalError (*variable_append)(RyExternalVariableRef variable, uint32_t options,
                                           void *value);
        RyExternalError (*variable_prepend)(RyExternalVariableRef variable, uint32_t options,
                                            void *value);
        RyExternalError (*variable_edit)(RyExternalVariableRef variable, uint32_t options,
                                         void *value, uint32_t at, uint32_t length);
        RyExternalError (*variable_count_keys)(RyExternalVariableRef variable, uint32_t *r_count);
        RyExternalError (*variable_iterate_keys)(RyExternalVariableRef variable,
                                                 uint64_t *x_iterator, uint32_t options,
                                                 void *r_key, RyExternalVariableRef *r_element);
        RyExternalError (*variable_remove_key)(RyExternalVariableRef variable, uint32_t options,
                                               void *key);
        RyExternalError (*variable_lookup_key)(RyExternalVariableRef variable, uint32_t options,
                                               void *key, int ensure,
                                               RyExternalVariableRef *r_element);
        // On success the handle comes back already retained, so the library owes it one
        // object_release.
        RyExternalError (*object_resolve)(const char *chunk, RyExternalObjectRef *r_object);
        RyExternalError (*object_exists)(RyExternalObjectRef object, int *r_exists);
        RyExternalError (*object_retain)(RyExternalObjectRef object);
        RyExternalError (*object_release)(RyExternalObjectRef object);
        RyExternalError (*object_dispatch)(RyExternalObjectRef object, uint32_t type,
                                           const char *message, RyExternalVariableRef *arguments,
                                           uint32_t count, uint32_t *r_status);
        RyExternalError (*wait_run)(void *unused, uint32_t flags);
        RyExternalError (*wait_break)(void *unused);
        // A null or empty key means no key. With a key, a name that is not a built-in property is
        // taken as a custom property set, and the key as the property within it.
        RyExternalError (*object_get)(RyExternalObjectRef object, uint32_t unused, const char *name,
                                      const char *key, RyExternalVariableRef value);
        RyExternalError (*object_set)(RyExternalObjectRef object, uint32_t unused, const char *name,
                                      const char *key, RyExternalVariableRef value);
        RyExternalError (*interface_query)(uint32_t tag, void *result);
        // The rectangle is four integers, left, top, right and bottom, and is read only when bit 0
        // of flags is set. Otherwise it may be null.
        RyExternalError (*object_update)(RyExternalObjectRef object, uint32_t flags,
                                         const int32_t *rectangle);
        RyExternalError (*context_evaluate)(const char *expression, uint32_t unused_1,
                                            void *unused_2, uint32_t unused_3,
                                            RyExternalVariableRef result);
        RyExternalError (*context_execute)(const char *script, uint32_t unused_1, void *unused_2,
                                           uint32_t unused_3);
        RyExternalError (*context_query)(uint32_t tag, uint32_t options, void *result);
    } RyExternalInterface;

    // What such a library exports: the descriptor (required), and optional start and end calls.
    typedef const RyExternalInfo *(*RyExternalDescribeFunction)(void);
    typedef int (*RyExternalInitializeFunction)(const RyExternalInterface *interface);
    typedef void (*RyExternalFinalizeFunction)(void);

#ifdef __cplusplus
}
#endif

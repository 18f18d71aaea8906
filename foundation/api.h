// Basic vocabulary of the foundation's exported interface.
#pragma once

#include <cstddef>
#include <cstdint>

// Every exported foundation function has C linkage and default visibility, so that compiled
// extension modules can bind to it by name at run time. The visibility is written as a standard
// attribute so that [[nodiscard]] may follow it: a function that answers success or failure
// is declared `RY_API [[nodiscard]] bool`.
#define RY_API extern "C" [[gnu::visibility("default")]]

// A span of code units, bytes or elements; callees clamp it against what they hold.
struct RyRange
{
    uint32_t offset;
    uint32_t length;
};

// A pointer and a length, passed by value to hashing and path functions.
struct RySpan
{
    const void *pointer;
    size_t length;
};

struct RyValue;
struct RyNumber;
struct RyName;
struct RyString;
struct RyData;
struct RyArray;
struct RyList;
struct RySet;
struct RyProperList;
struct RyCustomValue;
struct RyRecord;
struct RyHandler;
struct RyTypeInfo;
struct RyError;
struct RyForeignValue;

typedef RyValue *RyValueRef;
typedef RyValue *RyBooleanRef;
typedef RyNumber *RyNumberRef;
typedef RyName *RyNameRef;
typedef RyString *RyStringRef;
typedef RyData *RyDataRef;
typedef RyArray *RyArrayRef;
typedef RyList *RyListRef;
typedef RySet *RySetRef;
typedef RyProperList *RyProperListRef;
typedef RyCustomValue *RyCustomValueRef;
typedef RyRecord *RyRecordRef;
typedef RyHandler *RyHandlerRef;
typedef RyTypeInfo *RyTypeInfoRef;
typedef RyError *RyErrorRef;
typedef RyForeignValue *RyForeignValueRef;

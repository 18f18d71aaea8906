// The Java bridge's error throws and its hooks into the foundation's start-up and shut-down.
#pragma once

#include "foundation/system/bridge_java.h"

// The bridge's error types, in the order they are made.
enum RyJavaError
{
    kRyJavaErrorNativeMethodId,
    kRyJavaErrorNativeMethodCall,
    kRyJavaErrorBindingStringSignature,
    kRyJavaErrorCouldNotInitialiseJRE,
    kRyJavaErrorJRENotSupported,
    kRyJavaErrorInterfaceCallbackSignature,
};

// Makes an error of that type pending, with no info; answers false.
bool RyJavaThrow(RyJavaError error);

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyJavaInitialize(void);
void RyJavaFinalize(void);

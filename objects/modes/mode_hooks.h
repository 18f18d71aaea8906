// The deploy mode's say in what the object model does, where its answer is not the engine's
// own. The mode installs it once, before start-up (the installer with
// RyInstallerInstallModeHooks); left null, the engine answers for itself.
#pragma once

#include "foundation/strings/strings.h"
#include "objects/io/handle.h"

class RyStack;

// Asked before a stack is saved, before any file is touched: kRyIOStatusNormal lets the save go
// on; anything else refuses it, with the reason in "the result". Null: every stack may be saved.
extern RyIOStatus (*RyModeStackSaveCheck)(RyStack *stack, RyStringRef file_name);

inline RyIOStatus RyModeCheckStackSave(RyStack *stack, RyStringRef file_name)
{
    return RyModeStackSaveCheck != nullptr ? RyModeStackSaveCheck(stack, file_name)
                                           : kRyIOStatusNormal;
}

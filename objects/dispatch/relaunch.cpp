// Single-instance relaunch, the engine's two ends. At start-up an application whose default
// stack handles "relaunch" first offers its command line to an instance already running and
// ends when one takes it; otherwise it becomes the running instance. A later start's request
// arrives through the wait and is sent on as "relaunch" with the arguments.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "platform/interface/relaunch.h"
#include "script/parameter.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/core/stack.h"

namespace
{

// Whether the default stack (its script or a behaviour) handles "relaunch"; when it does,
// r_name is a new reference to its name.
bool DefaultStackHandlesRelaunch(RyStringRef &r_name)
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    RyOwned<RyName> relaunch(RyNAME("relaunch"));
    if (stack == nullptr || !stack->HandlesMessage(relaunch)) return false;
    RyStringRef name = nullptr;
    if (!stack->GetNameString(kRyPropertyName, name))
    {
        RyErrorReset();
        return false;
    }
    r_name = name;
    return true;
}

void ClearTheResult()
{
    if (RyTheResult != nullptr) RyTheResult->Clear();
}

// The arguments as one parameter list; false when memory runs out.
bool FillParameters(const std::vector<std::u16string> &arguments,
                    std::vector<RyParameter> &r_parameters)
{
    for (size_t i = 0; i < arguments.size(); i++)
    {
        // Paths arrive in the engine's form, as the program entry gives its own arguments.
        std::u16string units = arguments[i];
        std::replace(units.begin(), units.end(), u'\\', u'/');
        RyOwned<RyString> text;
        if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), text.out()) ||
            !r_parameters[i].SetValue(RyValueOf(text.get())))
            return false;
        if (i > 0) r_parameters[i - 1].SetNext(&r_parameters[i]);
    }
    return true;
}

uint64_t DeliverRelaunch(const std::vector<std::u16string> &arguments)
{
    RyStack *stack = RyDispatcher != nullptr ? RyDispatcher->GetStacks() : nullptr;
    if (stack == nullptr) return kRyRelaunchNotTaken;
    std::vector<RyParameter> parameters(arguments.size());
    ClearTheResult();
    if (!FillParameters(arguments, parameters))
    {
        RyErrorReset();
        return kRyRelaunchNotTaken;
    }
    RyOwned<RyName> relaunch(RyNAME("relaunch"));
    RyExecStatus status =
        stack->Message(relaunch, parameters.empty() ? nullptr : parameters.data());
    // Unless its handler answered "background", a handled request would name the default
    // stack's window for the sender to bring forward; stacks have no system window here, so
    // either way the answer is that it was taken.
    uint64_t answer = status == kRyExecStatusNormal ? kRyRelaunchTaken : kRyRelaunchNotTaken;
    ClearTheResult();
    return answer;
}

} // namespace

bool RyDispatch::CheckRelaunch()
{
    RyStringRef name = nullptr;
    if (!DefaultStackHandlesRelaunch(name)) return false;
    RyOwned<RyString> application(name);
    RyRelaunchHandler = DeliverRelaunch;
    return RyRelaunchToRunningInstance(application);
}

// The slots of single-instance relaunch, between the engine and the desktop.
#include "platform/interface/relaunch.h"

uint64_t (*RyRelaunchHandler)(const std::vector<std::u16string> &arguments) = nullptr;
bool (*RyRelaunchInstanceHook)(RyStringRef application) = nullptr;

bool RyRelaunchToRunningInstance(RyStringRef application)
{
    return RyRelaunchInstanceHook != nullptr && RyRelaunchInstanceHook(application);
}

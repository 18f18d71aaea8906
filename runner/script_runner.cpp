// The script runner's start-up. The file goes through the stack loader as any stack file
// would, so a binary stack or a script-only stack behaves as it does when a script opens it;
// only a file that the loader takes for neither is given a script-only header line first, so
// that a script file may begin at once with "on startUp".
#include "runner/script_runner.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/io/file.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/dispatch.h"
#include "objects/engine_startup.h"
#include "objects/io_handle.h"
#include "objects/object.h"
#include "objects/object_handle.h"
#include "script/exec_context.h"
#include "stack/engine_view.h"
#include "stack/stack.h"

namespace
{

uint32_t Refuse(const char *reason)
{
    RyErrorReset();
    RyExecContext context;
    context.SetTheResultToStaticCString(reason);
    return 2;
}

// The stack of the bytes through the loader: status 0 with the stack, else 2 with the reason in
// "the result".
RyIOStatus Load(RyStringRef path, const void *bytes, uint32_t length, RyStack *&r_stack)
{
    RyIOHandle *handle = nullptr;
    if (!RyIOHandleCreateWithData(bytes, length, handle)) return kRyIOStatusError;
    RyIOStatus status = RyDispatcher->LoadStackFile(path, kRyEmptyString, handle, r_stack);
    RyIOHandleClose(handle);
    return status;
}

// The file's last component without its extension, quotes dropped: the name of a stack made
// from a script alone.
std::string StackNameOf(const std::string &path)
{
    size_t slash = path.rfind('/');
    std::string leaf = path.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = leaf.rfind('.');
    if (dot != std::string::npos && dot != 0) leaf.resize(dot);
    std::string name;
    for (char c : leaf)
        if (c != '"' && c != '\r' && c != '\n') name += c;
    return name.empty() ? "script" : name;
}

// The script text with a script-only header line before it.
bool LoadAsScript(RyStringRef path, RyDataRef contents, RyStack *&r_stack)
{
    char *utf8 = nullptr;
    uint32_t utf8_length = 0;
    if (!RyStringConvertToUTF8(path, utf8, utf8_length)) return false;
    std::string text;
    try
    {
        text = "script \"" + StackNameOf(std::string(utf8, utf8_length)) + "\"\n";
        text.append(reinterpret_cast<const char *>(RyDataGetBytePtr(contents)),
                    RyDataGetLength(contents));
    }
    catch (const std::bad_alloc &)
    {
        RyMemoryDeallocate(utf8);
        return false;
    }
    RyMemoryDeallocate(utf8);
    return Load(path, text.data(), uint32_t(text.size()), r_stack) == kRyIOStatusNormal;
}

} // namespace

uint32_t RyScriptRunnerStartup()
{
    if (RyDispatcher == nullptr) return Refuse("no engine");
    if (RyStartupArgumentCount < 2) return Refuse("usage: a script file to run");
    // Nothing is shown: "put" without a container writes to standard output.
    RyNoUI = true;
    RyStringRef path = RyStartupArguments[1];
    RyOwned<RyData> contents;
    if (!RySFileGetContents(path, contents.out())) return Refuse("can't open script file");
    RyStack *stack = nullptr;
    if (Load(path, RyDataGetBytePtr(contents), RyDataGetLength(contents), stack) !=
            kRyIOStatusNormal &&
        !LoadAsScript(path, contents, stack))
    {
        // The loader's reason is in "the result".
        RyErrorReset();
        return 2;
    }
    RyErrorReset();
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    RyObjectHandle::AssignFromObject(RyHomeStack, stack);
    RyDispatcher->SendStartUp(false);
    // Start-up has returned to the top level: an "exit to top" in "startUp" is over, so that
    // the main loop's "shutDown" is heard.
    if (RyEngineStackLayer.reset_lock_state != nullptr) RyEngineStackLayer.reset_lock_state(true);
    return 0;
}

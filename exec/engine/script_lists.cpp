// The engine routines that change the message path: front and back scripts ("insert script",
// "remove script") and the library stacks ("start using", "stop using"), with the lists that
// scripts read back; and the name of the message that "log" sends along it.
#include <vector>

#include "exec/engine/engine.h"
#include "foundation/collections/list.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/script_lists.h"
#include "stack/core/stack.h"

namespace
{

enum : uint16_t
{
    kExecErrorScriptNotCompiled = 265,
    kExecErrorNoSuchStack = 568,
    kExecErrorStackScriptNotCompiled = 845,
};

RyScriptListKind ListOf(bool front)
{
    return front ? kRyScriptListFront : kRyScriptListBack;
}

// The long ids of the objects, one a line.
void LongIdLines(RyExecContext &context, const std::vector<RyObject *> &objects,
                 RyStringRef &r_lines)
{
    RyOwned<RyList> list;
    bool made = RyListCreateMutable('\n', list.out());
    for (RyObject *object : objects)
    {
        RyOwned<RyString> id;
        made = made && object->GetNameString(kRyPropertyLongId, id.out()) &&
               RyListAppend(list, RyValueOf(id.get()));
    }
    if (!made || !RyListCopyAsString(list, r_lines)) context.SetStatus(kRyExecStatusError);
}

// The stack of that name as the default stack sees it: a main stack or substack, else one
// found by searching for its file.
RyStack *StackNamed(RyStringRef name)
{
    RyOwned<RyName> key;
    if (RyDispatcher == nullptr || !RyNameCreate(name, key.out())) return nullptr;
    return RyDispatcher->FindOrLoadStackByName(key);
}

// The log message's name once a script has set it; until then "log".
RyOwned<RyString> s_log_message;

void SendToStack(RyExecContext &context, RyStack *stack, RyNameRef message)
{
    if (stack->Message(message, nullptr) == kRyExecStatusError)
        context.SetStatus(kRyExecStatusError);
}

} // namespace

void RyExecEngine::ExecInsertScript(RyExecContext &context, RyObject *object, bool front)
{
    if (!object->ParseScript())
    {
        context.Throw(kExecErrorScriptNotCompiled);
        return;
    }
    if (!RyScriptListInsert(ListOf(front), object)) context.SetStatus(kRyExecStatusError);
}

void RyExecEngine::ExecRemoveScript(RyExecContext &, RyObject *object, bool front)
{
    RyScriptListRemove(ListOf(front), object);
}

void RyExecEngine::ExecRemoveAllScripts(RyExecContext &, bool front)
{
    RyScriptListRemoveAll(ListOf(front));
}

void RyExecEngine::EvalFrontScripts(RyExecContext &context, RyStringRef &r_lines)
{
    std::vector<RyObject *> objects;
    RyScriptListCollect(kRyScriptListFront, objects);
    LongIdLines(context, objects, r_lines);
}

void RyExecEngine::EvalBackScripts(RyExecContext &context, RyStringRef &r_lines)
{
    std::vector<RyObject *> objects;
    RyScriptListCollect(kRyScriptListBack, objects);
    LongIdLines(context, objects, r_lines);
}

void RyExecEngine::ExecStartUsing(RyExecContext &context, RyStack *stack)
{
    // A stack already in use moves to the end, where it is asked first.
    RyLibraryStacksRemove(stack);
    if (!RyLibraryStacksAppend(stack))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    SendToStack(context, stack, kRyLibraryStackName);
}

void RyExecEngine::ExecStartUsingStackNamed(RyExecContext &context, RyStringRef name)
{
    RyStack *stack = StackNamed(name);
    if (stack == nullptr)
    {
        context.Throw(kExecErrorNoSuchStack, RyValueOf(name));
        return;
    }
    if (!stack->ParseScript())
    {
        context.Throw(kExecErrorStackScriptNotCompiled, RyValueOf(name));
        return;
    }
    ExecStartUsing(context, stack);
}

void RyExecEngine::ExecStopUsing(RyExecContext &context, RyStack *stack)
{
    RyLibraryStacksRemove(stack);
    SendToStack(context, stack, kRyReleaseStackName);
}

void RyExecEngine::ExecStopUsingStackNamed(RyExecContext &context, RyStringRef name)
{
    RyStack *stack = StackNamed(name);
    if (stack == nullptr)
    {
        context.Throw(kExecErrorNoSuchStack, RyValueOf(name));
        return;
    }
    ExecStopUsing(context, stack);
}

void RyExecEngine::GetLibraries(RyExecContext &context, RyStringRef &r_names)
{
    std::vector<RyStack *> stacks;
    RyLibraryStacksCollect(stacks);
    RyOwned<RyList> list;
    bool made = RyListCreateMutable('\n', list.out());
    // The most recently started first.
    for (auto at = stacks.rbegin(); made && at != stacks.rend(); ++at)
        made = RyListAppend(list, RyValueOf(RyNameGetString((*at)->GetName())));
    if (!made || !RyListCopyAsString(list, r_names)) context.SetStatus(kRyExecStatusError);
}

void RyExecEngine::GetLogMessage(RyExecContext &context, RyStringRef &r_name)
{
    r_name = nullptr;
    if (s_log_message != nullptr)
        r_name = RyValueRetain(s_log_message.get());
    else if (!RyStringCreateWithCString("log", r_name))
        context.SetStatus(kRyExecStatusError);
}

void RyExecEngine::SetLogMessage(RyExecContext &, RyStringRef name)
{
    s_log_message.reset(RyValueRetain(name));
}

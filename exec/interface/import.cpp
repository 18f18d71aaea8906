// Importing classic stacks, EPS files, audio clips and video clips from a script. The import reads
// the file through the system services, like any file a script opens, so that the disk-access
// setting and the path rules apply; the stack it gives joins the main stacks and opens, and an EPS
// object joins the default stack's current card like a newly created control, a clip the default
// stack. The hcImportStat is the importer's own log, which a script may also set. The busy cursor
// is up from the file's opening until it is closed again, whatever the import answers.
#include <new>
#include <string>

#include "controls/audio_clip.h"
#include "controls/eps/eps.h"
#include "controls/video_clip.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/io/hypercard_import.h"
#include "objects/system/facade.h"
#include "platform/interface/system_services.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"

void RyExecInterface::GetHcImportStat(RyExecContext &, RyStringRef &r_value)
{
    const std::string &status = RyHyperCardGetStatus();
    if (!RyStringCreateWithNativeChars(status.data(), uint32_t(status.size()), r_value))
    {
        RyErrorReset();
        r_value = RyValueRetain(kRyEmptyString);
    }
}

void RyExecInterface::SetHcImportStat(RyExecContext &, RyStringRef value)
{
    std::string text(RyStringGetLength(value), '\0');
    (void)RyStringGetNativeChars(value, {0, RyStringGetLength(value)}, text.data());
    RyHyperCardSetStatus(text);
}

namespace
{

RyStack *DefaultStack()
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    return stack != nullptr && stack->GetType() == kRyTypeStack ? static_cast<RyStack *>(stack)
                                                                : nullptr;
}

// PostScript begins "%!"; the DOS form of EPS with its binary header.
bool IsPostScript(const std::string &text)
{
    return text.rfind("%!", 0) == 0 || text.rfind("\xC5\xD0\xD3\xC6", 0) == 0;
}

// An EPS object read from the whole stream, placed on the default stack's current card.
RyIOStatus ImportEps(RyStringRef path, RyIOHandle *handle)
{
    RyStack *stack = DefaultStack();
    RyCard *card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
    auto *eps = static_cast<RyEPS *>(RyControlKindCreate(kRyKindEps));
    if (card == nullptr || eps == nullptr || !eps->Import(path, handle) ||
        !IsPostScript(eps->GetPostScript()))
    {
        delete eps;
        return kRyIOStatusError;
    }
    eps->SetOwner(stack);
    if (!eps->AttachAsNew(*card, *stack, false))
    {
        delete eps;
        return kRyIOStatusError;
    }
    return kRyIOStatusNormal;
}

// A new audio clip read from the whole stream joins the default stack.
RyIOStatus ImportAudioClip(RyStringRef path, RyIOHandle *handle)
{
    RyStack *stack = DefaultStack();
    auto *clip = new (std::nothrow) RyAudioClip;
    if (stack == nullptr || clip == nullptr || !clip->Import(path, handle))
    {
        delete clip;
        return kRyIOStatusError;
    }
    stack->AddAudioClip(clip);
    return kRyIOStatusNormal;
}

// A new video clip holding the whole stream joins the default stack.
RyIOStatus ImportVideoClip(RyStringRef path, RyIOHandle *handle)
{
    RyStack *stack = DefaultStack();
    auto *clip = new (std::nothrow) RyVideoClip;
    if (stack == nullptr || clip == nullptr || !clip->Import(path, handle))
    {
        delete clip;
        return kRyIOStatusError;
    }
    stack->AddVideoClip(clip);
    return kRyIOStatusNormal;
}

// The import itself, between the busy cursor's up and down: a stack into r_stack, or an EPS
// object or a clip when r_stack is not asked for.
RyIOStatus ImportFile(RyExecContext &context, RyStringRef path, RyStack **r_stack,
                      RyIOStatus (*import)(RyStringRef, RyIOHandle *) = nullptr)
{
    RyIOHandle *handle = RySystemOpenFile(path, kRySystemOpenRead, false, false, 0);
    if (handle == nullptr)
    {
        RyErrorReset();
        context.Throw(kRyExecErrorImportOpen);
        return kRyIOStatusError;
    }
    RyIOStatus status =
        r_stack != nullptr ? RyHyperCardImport(path, handle, *r_stack) : import(path, handle);
    RyIOHandleClose(handle);
    if (status != kRyIOStatusNormal)
    {
        RyErrorReset();
        context.Throw(kRyExecErrorImportRead);
    }
    return status;
}

// An object read from a file joins the default stack, which must take changes.
void ImportIntoDefaultStack(RyExecContext &context, RyStringRef path,
                            RyIOStatus (*import)(RyStringRef, RyIOHandle *))
{
    if (!context.EnsureDiskAccessIsAllowed()) return;
    RyStack *target = DefaultStack();
    if (target == nullptr || target->CantModify())
    {
        context.Throw(kRyExecErrorImportNotModifiable);
        return;
    }
    RyStack *busy = RyStackOf(context.GetObject());
    RyWatchCursorOn(busy, false);
    (void)ImportFile(context, path, nullptr, import);
    RyWatchCursorOff(busy, false);
}

} // namespace

void RyExecInterface::ExecImportHyperCardStack(RyExecContext &context, RyStringRef path)
{
    if (!context.EnsureDiskAccessIsAllowed()) return;
    RyStack *busy = RyStackOf(context.GetObject());
    RyWatchCursorOn(busy, false);
    RyStack *stack = nullptr;
    RyIOStatus status = ImportFile(context, path, &stack);
    RyWatchCursorOff(busy, false);
    if (status != kRyIOStatusNormal) return;
    RyObject *stacks = RyDispatcher->GetStacks();
    stack->SetOwner(stacks != nullptr ? stacks : RyDispatcher);
    RyDispatcher->AppendStack(stack);
    stack->OpenWindow(kRyStackModeTopLevel);
}

void RyExecInterface::ExecImportEps(RyExecContext &context, RyStringRef path)
{
    ImportIntoDefaultStack(context, path, ImportEps);
}

void RyExecInterface::ExecImportAudioClip(RyExecContext &context, RyStringRef path)
{
    ImportIntoDefaultStack(context, path, ImportAudioClip);
}

void RyExecInterface::ExecImportVideoClip(RyExecContext &context, RyStringRef path)
{
    ImportIntoDefaultStack(context, path, ImportVideoClip);
}

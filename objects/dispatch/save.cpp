// Saving stacks by path. A save must never cost the user the file they had: the binary form
// moves the old file to a "~" backup, writes and syncs the new one and only then lets the
// backup go, putting it back in one step when anything fails on the way; the script-only form
// writes a new file beside the old one and renames it over the old one once it is on the disk.
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/io/stack_file_format.h"
#include "objects/modes/mode_hooks.h"
#include "objects/system/facade.h"
#include "stack/core/stack.h"

RyIOStatus (*RyModeStackSaveCheck)(RyStack *, RyStringRef) = nullptr;

namespace
{

constexpr const char *kMessageNoFileName = "stack does not have a filename";
constexpr const char *kMessageNoPermission = "can't open stack file, no permission";
constexpr const char *kMessageBackup = "can't open stack backup file";
constexpr const char *kMessageOpen = "can't open stack file";
constexpr const char *kMessageWriting = "Error writing stack (disk full?)";
constexpr const char *kMessageScriptBadPath = "can't open stack script file, bad path";
constexpr const char *kMessageScriptNoPermission = "can't open stack script file, no permission";
constexpr const char *kMessageScriptOpen = "can't open stack script file";
constexpr const char *kMessageScriptWriting = "error writing stack script file";

// The name to write: the one given, else the stack's own; null when neither is there.
RyStringRef FileNameFor(RyStack *stack, RyStringRef file_name)
{
    if (file_name != nullptr && RyStringGetLength(file_name) != 0) return file_name;
    RyStringRef own = stack->GetFileName();
    return own != nullptr && RyStringGetLength(own) != 0 ? own : nullptr;
}

// A folder, or an existing file the process may not write.
bool IsUnwritable(RyStringRef path)
{
    return RySystemFileExists(path, false) ||
           (RySystemFileExists(path, true) && RySystemFileIsReadOnly(path));
}

// What is buffered goes out and onto the disk before the handle is let go; a stack file that
// only seems written must not replace the backup.
bool FinishWriting(RyIOHandle *handle)
{
    return RyIOHandleFlush(handle) == kRyIOStatusNormal &&
           RyIOHandleSync(handle) == kRyIOStatusNormal;
}

// 0777 less the creation mask, with each class's execute bit cleared where the mask hides its
// read bit: the legacy header makes stack files runnable for whoever may read them.
uint16_t SavedPermissions(uint16_t mask)
{
    uint16_t mode = uint16_t(0777 & ~mask);
    for (uint16_t read = 0400, execute = 0100; read != 0; read >>= 3, execute >>= 3)
        if ((mask & read) != 0) mode = uint16_t(mode & ~execute);
    return mode;
}

} // namespace

void RyDispatch::RestoreAfterFailedSave(RyIOHandle *handle, RyStringRef file_name,
                                        RyStringRef backup_name)
{
    if (handle != nullptr) RyIOHandleClose(handle);
    // Renaming the backup over the partial file replaces it in one step, so no moment is
    // left with neither.
    if (backup_name != nullptr)
        (void)RySystemReplaceFile(backup_name, file_name);
    else
        (void)RySystemDeleteFile(file_name);
}

RyIOStatus RyDispatch::SaveStack(RyStack *stack, RyStringRef file_name, int32_t version)
{
    if (stack->IsScriptOnly()) return SaveScriptOnlyStack(stack, file_name);
    RyIOStatus status = SaveStackFile(stack, file_name, ChooseSaveVersion(stack, version));
    RyLogicalFontTableReset();
    return status;
}

RyIOStatus RyDispatch::SaveStackFile(RyStack *stack, RyStringRef file_name, uint32_t version)
{
    if (RyModeCheckStackSave(stack, file_name) != kRyIOStatusNormal) return kRyIOStatusError;
    RyStringRef target = FileNameFor(stack, file_name);
    if (target == nullptr)
    {
        RyStackFileSetResult(kMessageNoFileName);
        return kRyIOStatusError;
    }
    // The stack's own name may change below; the path is held for the whole save.
    RyOwned<RyString> name(RyValueRetain(target)), backup;
    if (IsUnwritable(name))
    {
        RyStackFileSetResult(kMessageNoPermission);
        return kRyIOStatusError;
    }
    if (!RyStringFormat(backup.out(), "%@~", name.get()))
    {
        RyErrorReset();
        RyStackFileSetResult(kMessageBackup);
        return kRyIOStatusError;
    }
    // Moving the file over an old backup replaces that backup in the same step.
    bool had_file = RySystemFileExists(name, true);
    if (had_file && !RySystemReplaceFile(name, backup))
    {
        RyStackFileSetResult(kMessageBackup);
        return kRyIOStatusError;
    }
    RyStringRef restore_from = had_file ? backup.get() : nullptr;
    RyIOHandle *handle = RySystemOpenFile(name, kRySystemOpenWrite, false, false, 0);
    if (handle == nullptr)
    {
        RyStackFileSetResult(kMessageOpen);
        RestoreAfterFailedSave(nullptr, name, restore_from);
        return kRyIOStatusError;
    }
    if (WriteStackStream(stack, handle, version) != kRyIOStatusNormal)
    {
        RestoreAfterFailedSave(handle, name, restore_from);
        return kRyIOStatusError;
    }
    if (!FinishWriting(handle))
    {
        RyStackFileSetResult(kMessageWriting);
        RestoreAfterFailedSave(handle, name, restore_from);
        return kRyIOStatusError;
    }
    RyIOHandleClose(handle);
    (void)RySystemChangePermissions(name, SavedPermissions(RySystemGetUmask()));
    RySystemCopyResourceFork(had_file ? backup.get() : stack->GetFileName(), name);
    stack->SetFileName(name);
    if (had_file) (void)RySystemDeleteFile(backup);
    return kRyIOStatusNormal;
}

RyIOStatus RyDispatch::SaveScriptOnlyStack(RyStack *stack, RyStringRef file_name)
{
    if (RyModeCheckStackSave(stack, file_name) != kRyIOStatusNormal) return kRyIOStatusError;
    RyStringRef target = FileNameFor(stack, file_name);
    if (target == nullptr)
    {
        RyStackFileSetResult(kMessageNoFileName);
        return kRyIOStatusError;
    }
    RyOwned<RyString> name(RyValueRetain(target)), resolved, temporary;
    if (!RySystemResolvePath(name, resolved.out()))
    {
        RyErrorReset();
        RyStackFileSetResult(kMessageScriptBadPath);
        return kRyIOStatusError;
    }
    if (IsUnwritable(name))
    {
        RyStackFileSetResult(kMessageScriptNoPermission);
        return kRyIOStatusError;
    }
    RyOwned<RyData> bytes;
    if (!ComposeScriptOnlyStack(stack, bytes.out()))
    {
        RyErrorReset();
        RyStackFileSetResult(kMessageScriptWriting);
        return kRyIOStatusError;
    }
    RyIOHandle *handle = RySystemCreateFileBeside(name, temporary.out());
    if (handle == nullptr)
    {
        RyStackFileSetResult(kMessageScriptOpen);
        return kRyIOStatusError;
    }
    bool written = RyIOHandleWrite(RyDataGetBytePtr(bytes), 1, RyDataGetLength(bytes), handle) ==
                       kRyIOStatusNormal &&
                   FinishWriting(handle);
    RyIOHandleClose(handle);
    // The new file takes the old one's permissions, so that saving never widens or narrows
    // who may read the stack.
    uint16_t mode = 0;
    if (written && RySystemGetPermissions(name, mode))
        written = RySystemChangePermissions(temporary, mode);
    if (!written || !RySystemReplaceFile(temporary, name))
    {
        (void)RySystemDeleteFile(temporary);
        RyStackFileSetResult(kMessageScriptWriting);
        return kRyIOStatusError;
    }
    stack->SetFileName(name);
    return kRyIOStatusNormal;
}

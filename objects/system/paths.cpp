// Engine paths around the services: each file operation resolves its paths, makes them native
// and calls one operation, answering false when any step fails.
#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/system/facade.h"
#include "objects/system/path_utilities.h"

namespace
{

RySystemServices *Services()
{
    return RySystemServicesGet();
}

// The path resolved and made native.
bool NativeOf(RyStringRef path, RyOwned<RyString> &r_native)
{
    RyOwned<RyString> resolved;
    if (!RySystemResolvePath(path, resolved.out())) return false;
    if (!Services()->PathToNative(resolved, r_native.out()))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

// An engine path from a native one, or false with nothing pending.
bool EngineOf(RyStringRef native, RyStringRef &r_path)
{
    if (Services()->PathFromNative(native, r_path)) return true;
    RyErrorReset();
    return false;
}

bool BeginsCaseless(RyStringRef path, const char *prefix)
{
    return RyStringBeginsWithCString(path, prefix, kRyStringOptionCaseless);
}

} // namespace

bool RySystemPathIsUrl(RyStringRef path)
{
    return BeginsCaseless(path, "http://") || BeginsCaseless(path, "https://") ||
           BeginsCaseless(path, "ftp://");
}

bool RySystemPathBeginsWithSlash(RyStringRef path)
{
    return RyStringGetLength(path) >= 1 && RyStringGetCharAtIndex(path, 0) == u'/';
}

bool RySystemPathHasDriveColon(RyStringRef path)
{
    return RyStringGetLength(path) >= 2 && RyStringGetCharAtIndex(path, 1) == u':';
}

bool RySystemPathIsAbsolute(RyStringRef path)
{
    return RySystemPathBeginsWithSlash(path) || RySystemPathHasDriveColon(path);
}

bool RySystemPathIsFolderTerminated(RyStringRef path)
{
    uint32_t length = RyStringGetLength(path);
    if (length == 0) return false;
    return RyStringGetCharAtIndex(path, length - 1) == u'/' ||
           (length == 2 && RyStringGetCharAtIndex(path, 1) == u':');
}

bool RySystemPathAppend(RyStringRef folder, RyStringRef leaf, RyStringRef &r_path)
{
    uint32_t leaf_length = RyStringGetLength(leaf);
    if (leaf_length == 0)
    {
        r_path = RyValueRetain(folder);
        return true;
    }
    if (RyStringGetLength(folder) == 0)
    {
        r_path = RyValueRetain(leaf);
        return true;
    }
    uint32_t slashes = 0;
    while (slashes < leaf_length && RyStringGetCharAtIndex(leaf, slashes) == u'/')
        slashes++;
    RyOwned<RyString> rest;
    bool terminated = RySystemPathIsFolderTerminated(folder);
    // Exactly one separator between the two, whichever side had it.
    uint32_t from = terminated ? slashes : (slashes == 0 ? 0 : slashes - 1);
    if (!RyStringCopySubstring(leaf, RyRange{from, leaf_length - from}, rest.out())) return false;
    if (terminated || slashes != 0) return RyStringCreateWithStrings(r_path, folder, rest);
    return RyStringCreateWithStringsAndSeparator(r_path, u'/', folder, rest);
}

bool RySystemPathToNative(RyStringRef path, RyStringRef &r_native)
{
    return Services()->PathToNative(path, r_native);
}

bool RySystemPathFromNative(RyStringRef native, RyStringRef &r_path)
{
    return Services()->PathFromNative(native, r_path);
}

bool RySystemResolvePath(RyStringRef path, RyStringRef &r_resolved)
{
    RyOwned<RyString> native, absolute, engine;
    if (!Services()->PathToNative(path, native.out()) ||
        !Services()->ResolvePath(native, absolute.out()) ||
        !Services()->PathFromNative(absolute, engine.out()))
    {
        RyErrorReset();
        return false;
    }
    return RyNormalizePath(engine, r_resolved);
}

bool RySystemGetCurrentFolder(RyStringRef &r_path)
{
    RyOwned<RyString> native;
    if (Services()->GetCurrentFolder(native.out()) && EngineOf(native, r_path)) return true;
    RyErrorReset();
    r_path = RyValueRetain(kRyEmptyString);
    return true;
}

bool RySystemSetCurrentFolder(RyStringRef path)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->SetCurrentFolder(native);
}

bool RySystemGetStandardFolder(RyStringRef name, RyStringRef &r_path)
{
    RyOwned<RyString> native;
    if (!Services()->GetStandardFolder(name, native.out()))
    {
        RyErrorReset();
        return false;
    }
    return EngineOf(native, r_path);
}

bool RySystemGetResourcesFolder(bool use_standard, RyStringRef &r_path)
{
    RyOwned<RyString> folder;
    if (use_standard)
    {
        RyOwned<RyString> name;
        if (RyStringCreateWithCString("resources", name.out()) &&
            RySystemGetStandardFolder(name, folder.out()))
        {
            r_path = folder.take();
            return true;
        }
    }
    else if (RyObject *stack = RyObjectHandle::Get(RyDefaultStack))
    {
        RyStringRef file = stack->GetFileName();
        if ((file == nullptr || RyStringGetLength(file) == 0) && stack->GetOwner() != nullptr)
            file = stack->GetOwner()->GetFileName();
        if (file != nullptr)
        {
            uint32_t length = RyStringGetLength(file), cut = length;
            while (cut > 0 && RyStringGetCharAtIndex(file, cut - 1) != u'/')
                cut--;
            if (RyStringCopySubstring(file, RyRange{0, cut == 0 ? length : cut - 1}, folder.out()))
            {
                r_path = folder.take();
                return true;
            }
        }
    }
    RyErrorReset();
    r_path = RyValueRetain(kRyEmptyString);
    return true;
}

bool RySystemGetLongFilePath(RyStringRef path, RyStringRef &r_path)
{
    RyOwned<RyString> native, long_path;
    if (!NativeOf(path, native) || !Services()->LongFilePath(native, long_path.out())) return false;
    return EngineOf(long_path, r_path);
}

bool RySystemGetShortFilePath(RyStringRef path, RyStringRef &r_path)
{
    RyOwned<RyString> native, short_path;
    if (!NativeOf(path, native) || !Services()->ShortFilePath(native, short_path.out()))
        return false;
    return EngineOf(short_path, r_path);
}

bool RySystemGetTempFileName(RyStringRef &r_path)
{
    return Services()->GetTemporaryFileName(r_path);
}

bool RySystemFileExists(RyStringRef path, bool want_file)
{
    if (RyStringGetLength(path) == 0) return false;
    RyOwned<RyString> native;
    if (!NativeOf(path, native)) return false;
    return want_file ? Services()->FileExists(native) : Services()->FolderExists(native);
}

bool RySystemFileIsReadOnly(RyStringRef path)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->FileIsReadOnly(native);
}

bool RySystemDeleteFile(RyStringRef path)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->DeleteFile(native);
}

bool RySystemDeleteFileCString(const char *path)
{
    RyOwned<RyString> text;
    if (path == nullptr || !RyStringCreateWithCString(path, text.out()))
    {
        RyErrorReset();
        return false;
    }
    return RySystemDeleteFile(text);
}

bool RySystemRenameFile(RyStringRef from, RyStringRef to)
{
    RyOwned<RyString> source, target;
    return NativeOf(from, source) && NativeOf(to, target) && Services()->RenameFile(source, target);
}

bool RySystemBackupFile(RyStringRef from, RyStringRef to)
{
    RyOwned<RyString> source, target;
    return NativeOf(from, source) && NativeOf(to, target) && Services()->BackupFile(source, target);
}

bool RySystemRestoreBackup(RyStringRef from, RyStringRef to)
{
    RyOwned<RyString> source, target;
    if (!RySystemResolvePath(from, source.out()) || !RySystemResolvePath(to, target.out()))
        return false;
    return Services()->UnbackupFile(source, target);
}

bool RySystemCreateFolder(RyStringRef path)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->CreateFolder(native);
}

bool RySystemDeleteFolder(RyStringRef path)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->DeleteFolder(native);
}

bool RySystemChangePermissions(RyStringRef path, uint16_t mode)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->ChangePermissions(native, mode);
}

bool RySystemCreateAlias(RyStringRef target, RyStringRef alias)
{
    RyOwned<RyString> native_target, native_alias;
    return NativeOf(target, native_target) && NativeOf(alias, native_alias) &&
           Services()->CreateAlias(native_target, native_alias);
}

bool RySystemResolveAlias(RyStringRef alias, RyStringRef &r_target)
{
    RyOwned<RyString> native, target;
    if (!NativeOf(alias, native) || !Services()->ResolveAlias(native, target.out())) return false;
    return EngineOf(target, r_target);
}

bool RySystemReplaceFile(RyStringRef from, RyStringRef to)
{
    RyOwned<RyString> source, target;
    return NativeOf(from, source) && NativeOf(to, target) &&
           Services()->ReplaceFile(source, target);
}

bool RySystemGetPermissions(RyStringRef path, uint16_t &r_mode)
{
    RyOwned<RyString> native;
    return NativeOf(path, native) && Services()->GetPermissions(native, r_mode);
}

RyIOHandle *RySystemCreateFileBeside(RyStringRef path, RyStringRef &r_path)
{
    RyOwned<RyString> native, made;
    if (!NativeOf(path, native)) return nullptr;
    RyIOHandle *handle = Services()->CreateFileBeside(native, made.out());
    if (handle == nullptr) return nullptr;
    if (!EngineOf(made, r_path))
    {
        handle->Close();
        (void)Services()->DeleteFile(made);
        return nullptr;
    }
    return handle;
}

uint16_t RySystemGetUmask()
{
    uint16_t mask = Services()->Umask(0);
    Services()->Umask(mask);
    return mask;
}

uint16_t RySystemSetUmask(uint16_t mask)
{
    return Services()->Umask(mask);
}

double RySystemGetFreeDiskSpace()
{
    return Services()->GetFreeDiskSpace();
}

bool RySystemGetDriverNames(RyStringRef &r_text)
{
    return Services()->GetDriverNames(r_text);
}

bool RySystemGetDrives(RyStringRef &r_text)
{
    return Services()->GetDrives(r_text);
}

RyIOHandle *RySystemOpenFile(RyStringRef path, uint32_t mode, bool map, bool device, int64_t offset)
{
    RyOwned<RyString> native;
    if (!NativeOf(path, native)) return nullptr;
    RyIOHandle *handle =
        device ? Services()->OpenDevice(native, mode)
               : Services()->OpenFileMapped(native, mode, map && RySystemMemoryMapping);
    if (handle == nullptr) return nullptr;
    bool placed = mode == kRySystemOpenAppend ? handle->Seek(0, kRyIOSeekEnd)
                  : offset != 0               ? handle->Seek(offset, kRyIOSeekStart)
                                              : true;
    if (!placed)
    {
        handle->Close();
        return nullptr;
    }
    return handle;
}

RyIOHandle *RySystemOpenFileUnmapped(RyStringRef native, uint32_t mode)
{
    return Services()->OpenFile(native, mode);
}

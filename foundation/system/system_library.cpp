// Native libraries as values: a library value holds one reference on its library, given back
// when the value goes.
#include "foundation/system/system.h"

#include <cstdlib>

#include "foundation/io/file_internal.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/custom_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "platform/host/host_library.h"

RyTypeInfoRef kRySLibraryTypeInfo = nullptr;

namespace
{

void *&HandleOf(RyValueRef library)
{
    return *static_cast<void **>(RyCustomValueGetPayload(static_cast<RyCustomValueRef>(library)));
}

void DestroyLibrary(RyValueRef library)
{
    if (HandleOf(library) != nullptr) HostLibraryClose(HandleOf(library));
}

bool CopyLibrary(RyValueRef library, bool release, RyValueRef &r_copy)
{
    r_copy = release ? library : RyValueRetain(library);
    return true;
}

bool LibraryIsEqual(RyValueRef left, RyValueRef right)
{
    return HandleOf(left) == HandleOf(right);
}

uint32_t HashLibrary(RyValueRef library)
{
    return RyHashPointer(HandleOf(library));
}

bool DescribeLibrary(RyValueRef, RyStringRef &)
{
    return false;
}

const RyValueCustomCallbacks kLibraryCustomCallbacks = {
    0, DestroyLibrary, CopyLibrary, LibraryIsEqual, HashLibrary, DescribeLibrary, nullptr, nullptr,
};

// Wraps the handle, which the value then owns; the handle is closed when no value can be made.
bool CreateWithHandle(void *handle, RySLibraryRef &r_library)
{
    if (handle == nullptr) return false;
    RyCustomValueRef library;
    if (!RyValueCreateCustom(kRySLibraryTypeInfo, sizeof(void *), library))
    {
        HostLibraryClose(handle);
        return false;
    }
    HandleOf(library) = handle;
    r_library = library;
    return true;
}

} // namespace

bool RySLibraryInitialize(void)
{
    const char kName[] = "vantrel.system.Library";
    RyOwned<RyName> name;
    return RyNameCreateWithNativeChars(kName, sizeof kName - 1, name.out()) &&
           RyNamedCustomTypeInfoCreate(name, kRyNullTypeInfo, &kLibraryCustomCallbacks,
                                       kRySLibraryTypeInfo);
}

void RySLibraryFinalize(void)
{
    RyValueRelease(kRySLibraryTypeInfo);
    kRySLibraryTypeInfo = nullptr;
}

bool RySLibraryCreateWithPath(RyStringRef path, RySLibraryRef &r_library)
{
    char *host_path;
    if (!RySFileConvertToHostPath(path, host_path)) return false;
    void *handle = HostLibraryOpen(host_path);
    RyMemoryDeallocate(host_path);
    return CreateWithHandle(handle, r_library);
}

bool RySLibraryCreateWithAddress(const void *address, RySLibraryRef &r_library)
{
    return CreateWithHandle(HostLibraryOpenContaining(address), r_library);
}

bool RySLibraryCopyNativePath(RySLibraryRef library, RyStringRef &r_path)
{
    char *path = HostLibraryCopyPath(HandleOf(library));
    if (path == nullptr) return false;
    bool created = RySStringCreateWithHostText(path, r_path);
    std::free(path);
    return created;
}

bool RySLibraryCopyPath(RySLibraryRef library, RyStringRef &r_path)
{
    RyOwned<RyString> native;
    return RySLibraryCopyNativePath(library, native.out()) && RySFilePathFromNative(native, r_path);
}

void *RySLibraryLookupSymbol(RySLibraryRef library, RyStringRef name)
{
    char *symbol;
    if (!RyStringConvertToCString(name, symbol)) return nullptr;
    void *address = HostLibraryLookup(HandleOf(library), symbol);
    RyMemoryDeallocate(symbol);
    return address;
}

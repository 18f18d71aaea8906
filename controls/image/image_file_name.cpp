// From an image's file name to the representation it shows: "file:" and "binfile:" prefixes
// are dropped, URLs are shared by their exact name, and a relative path is looked for beside
// the stack's file first and in the current folder second.
#include "controls/image/image_rep_files.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"
#include "stack/core/stack.h"

namespace
{

bool IsAbsolute(RyStringRef path)
{
    uint32_t length = RyStringGetLength(path);
    if (length > 0 && RyStringGetCharAtIndex(path, 0) == '/') return true;
    // A drive letter and a colon, as names written on other systems carry.
    char16_t first = length > 1 ? RyStringGetCharAtIndex(path, 0) : 0;
    bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    return letter && RyStringGetCharAtIndex(path, 1) == ':';
}

bool GetForPath(RyStringRef path, const RyStack *stack, RyImageRep *&r_rep)
{
    r_rep = nullptr;
    if (IsAbsolute(path)) return RyImageRepGetForFile(path, r_rep) && r_rep != nullptr;
    RyOwned<RyString> beside;
    if (stack != nullptr && stack->ResolveRelativePath(path, beside.out()) &&
        RySystemFileExists(beside, true) && RyImageRepGetForFile(beside, r_rep) && r_rep != nullptr)
        return true;
    RyOwned<RyString> current;
    return RySystemResolvePath(path, current.out()) && RyImageRepGetForFile(current, r_rep) &&
           r_rep != nullptr;
}

} // namespace

bool RyImageRepGetForFileName(RyStringRef name, const RyStack *stack, RyImageRep *&r_rep)
{
    r_rep = nullptr;
    uint32_t skip = 0;
    if (RyStringBeginsWithCString(name, "file:", kRyStringOptionCaseless))
        skip = 5;
    else if (RyStringBeginsWithCString(name, "binfile:", kRyStringOptionCaseless))
        skip = 8;
    RyOwned<RyString> rest;
    if (!RyStringCopySubstring(name, {skip, RyStringGetLength(name) - skip}, rest.out()))
        return false;
    for (const char *scheme : {"http://", "https://", "ftp://"})
        if (RyStringBeginsWithCString(rest, scheme, kRyStringOptionCaseless))
            return RyImageRepGetReferenced(rest, r_rep);
    return GetForPath(rest, stack, r_rep);
}

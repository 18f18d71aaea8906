// The search for stack files along the folders a user of the engine expects: the path as
// given, the start-up and executable folders, RYPATH, PATH and the home folder with its
// stacks and components folders. A file counts as found when it can be read whole.
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/io/file.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "platform/host/host_environment.h"
#include "stack/core/stack.h"

namespace
{

// The folders of an environment variable, in order; empty entries are skipped.
std::vector<std::string> FoldersOf(const char *variable, char separator)
{
    // With ':' the value "a::b" gives "a" at 0 to 1, nothing at 2 to 2 and "b" at 3 to 4; start is
    // then 5, past the size of 4, and the loop ends. A variable that is not set gives no folders.
    std::vector<std::string> folders;
    std::string value;
    if (!HostEnvironmentGet(variable, value)) return folders;
    size_t start = 0;
    while (start <= value.size())
    {
        size_t end = value.find(separator, start);
        if (end == std::string::npos) end = value.size();
        if (end > start) folders.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// On false the caller leaves this folder out of its list and goes on; the error that may be
// pending is cleared once the list is complete.
bool MakePath(const std::string &folder, RyStringRef name, RyOwned<RyString> &r_path)
{
    RyOwned<RyString> prefix;
    return RyStringCreateWithCString(folder.c_str(), prefix.out()) &&
           RyStringFormat(r_path.out(), "%@/%@", prefix.get(), name);
}

// The characters that cannot stand in a file name, made "_".
bool IsUnsafe(char16_t c)
{
    // Both slashes are in the list, so a name cleaned with it has no folder part left and is
    // searched for as a plain leaf.
    switch (c)
    {
    case u'\r':
    case u'\n':
    case u'\t':
    case u' ':
    case u'*':
    case u'?':
    case u'<':
    case u'>':
    case u'/':
    case u'\\':
    case u'(':
    case u')':
    case u'[':
    case u']':
    case u'{':
    case u'}':
    case u'|':
    case u'\'':
    case u'`':
    case u'"':
        return true;
    default:
        return false;
    }
}

} // namespace

// Either folder may be null, which clears the one held. The search uses the two only when both are
// set.
void RyDispatch::SetStartupFolders(RyStringRef startup, RyStringRef executable)
{
    m_startup_folder.reset(startup != nullptr ? RyValueRetain(startup) : nullptr);
    m_executable_folder.reset(executable != nullptr ? RyValueRetain(executable) : nullptr);
}

// Works in two passes: it first lists the paths to try, in order of preference, then reads them
// one after another. The first path that can be read settles the outcome, whether or not it then
// loads as a stack.
RyIOStatus RyDispatch::SearchAndLoadStack(RyStringRef name, RyStack *&r_stack)
{
    if (name == nullptr || RyStringIsEmpty(name)) return kRyIOStatusError;
    std::vector<RyOwned<RyString>> candidates;
    try
    {
        candidates.emplace_back(RyValueRetain(name));
        uint32_t slash = 0, length = RyStringGetLength(name);
        RyOwned<RyString> leaf(RyValueRetain(name));
        // Looks backwards for the last slash and keeps the index just after it. For "lib/tools.ry"
        // the slash is at 3, so slash becomes 4 and the leaf is the 8 characters "tools.ry". With
        // no slash the leaf stays the whole name.
        for (uint32_t i = length; i > 0; i--)
            if (RyStringGetCharAtIndex(name, i - 1) == u'/')
            {
                slash = i;
                break;
            }
        if (slash != 0)
        {
            if (!RyStringCopySubstring(name, RyRange{slash, length - slash}, leaf.out()))
                return kRyIOStatusError;
            candidates.emplace_back(RyValueRetain(leaf.get()));
        }
        // The folders are joined with the leaf, not with the name as given, so a folder part in
        // the name counts for the first candidate only.
        auto add_folder = [&](RyStringRef folder)
        {
            RyOwned<RyString> path;
            if (RyStringFormat(path.out(), "%@/%@", folder, leaf.get()))
                candidates.push_back(std::move(path));
        };
        if (m_startup_folder != nullptr && m_executable_folder != nullptr)
        {
            add_folder(m_startup_folder);
            add_folder(m_executable_folder);
        }
        // The first letter picks the separator: RYPATH is split at ';' and PATH at ':'.
        for (const char *variable : {"RYPATH", "PATH"})
            for (const std::string &folder : FoldersOf(variable, variable[0] == 'R' ? ';' : ':'))
            {
                RyOwned<RyString> path;
                if (MakePath(folder, leaf, path)) candidates.push_back(std::move(path));
            }
        std::string home;
        if (HostEnvironmentGet("HOME", home) && !home.empty())
        {
            // "/home/u/" becomes "/home/u", so the joined paths get a single slash. The size test
            // keeps a lone "/" from becoming empty.
            if (home.size() > 1 && home.back() == '/') home.pop_back();
            for (const char *sub : {"", "/stacks", "/components"})
            {
                RyOwned<RyString> path;
                if (MakePath(home + sub, leaf, path)) candidates.push_back(std::move(path));
            }
        }
    }
    catch (const std::bad_alloc &)
    {
        // The containers throw when memory runs out; callers of this method expect a status, so
        // the exception ends here.
        return kRyIOStatusError;
    }
    // Joining a path may have failed above without stopping the search; its error must not be
    // pending when the files are read.
    RyErrorReset();
    for (const RyOwned<RyString> &path : candidates)
    {
        RyOwned<RyData> contents;
        if (!RySFileGetContents(path, contents.out()))
        {
            RyErrorReset();
            continue;
        }
        RyIOHandle *handle = nullptr;
        // The handle is made over the bytes of contents, so it is closed below before contents
        // goes out of scope.
        if (!RyIOHandleCreateWithData(RyDataGetBytePtr(contents), RyDataGetLength(contents),
                                      handle))
            return kRyIOStatusError;
        RyIOStatus status = LoadStackFile(path, name, handle, r_stack);
        RyIOHandleClose(handle);
        RyLogicalFontTableReset();
        // A failed load is returned too: later folders are not tried once a file has been read.
        return status;
    }
    return kRyIOStatusError;
}

// Goes from the cheapest source to the dearest: stacks already loaded, the stack files the main
// stacks list, a file of exactly this name, and last a file name derived from it.
RyStack *RyDispatch::FindOrLoadStackByName(RyNameRef name)
{
    if (name == nullptr || RyNameIsEmpty(name)) return nullptr;
    if (RyStack *stack = FindStackByName(name)) return stack;
    // A stack found on disk runs its scripts: where scripts may not read the disk, none is.
    if (RyDispatchDiskCheck != nullptr && !RyDispatchDiskCheck()) return nullptr;
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (RyStack *listed = at->FindInStackFiles(name)) return listed;
    RyStack *stack = nullptr;
    RyStringRef text = RyNameGetString(name);
    if (SearchAndLoadStack(text, stack) == kRyIOStatusNormal) return stack;
    RyOwned<RyString> safe;
    if (!RyStringMutableCopy(text, safe.out()) || !RyStringLowercase(safe, nullptr))
    {
        RyErrorReset();
        return nullptr;
    }
    // "My Stack (2)" is lowercased and becomes "my_stack__2_", so the files tried are
    // "my_stack__2_.ry" and then "my_stack__2_.vur".
    std::u16string units;
    for (uint32_t i = 0; i < RyStringGetLength(safe); i++)
    {
        char16_t c = RyStringGetCharAtIndex(safe, i);
        units += IsUnsafe(c) ? u'_' : c;
    }
    RyOwned<RyString> base;
    if (!RyStringCreateWithChars(units.data(), uint32_t(units.size()), base.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    for (const char *pattern : {"%@.ry", "%@.vur"})
    {
        RyOwned<RyString> file;
        if (!RyStringFormat(file.out(), pattern, base.get()))
        {
            RyErrorReset();
            return nullptr;
        }
        // A ".ry" file that is absent or fails to load does not end the search; the ".vur" name
        // still gets its turn.
        if (SearchAndLoadStack(file, stack) == kRyIOStatusNormal) return stack;
    }
    return nullptr;
}

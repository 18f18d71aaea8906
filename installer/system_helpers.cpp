#include "installer/system_helpers.h"

#include <cstring>

#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "platform/host/host_files.h"
#include "platform/host/host_tasks.h"
#include "platform/interface/screen_context.h"

namespace
{

constexpr uint32_t kBalloonTitleUnits = 63;
constexpr uint32_t kBalloonMessageUnits = 255;

bool MakeUtf8String(const char *path, RyStringRef &r_string)
{
    return RyStringCreateWithBytes(path, uint32_t(std::strlen(path)), kRyStringEncodingUTF8, false,
                                   r_string);
}

struct ProcessWalk
{
    RyProcessCallback callback;
    void *context;
    bool answer = true;
    bool failed = false;
};

bool VisitTask(void *x_walk, uint32_t id, const char *path)
{
    auto &walk = *static_cast<ProcessWalk *>(x_walk);
    RyOwned<RyString> image, description;
    if (!MakeUtf8String(path, image.out()) || !RyGetFileDescription(image, description.out()))
    {
        walk.failed = true;
        return false;
    }
    walk.answer = walk.callback(walk.context, id, image, description);
    return walk.answer;
}

struct ModuleWalk
{
    RyModuleCallback callback;
    void *context;
    bool answer = true;
    bool failed = false;
};

bool VisitModule(void *x_walk, const char *path)
{
    auto &walk = *static_cast<ModuleWalk *>(x_walk);
    RyOwned<RyString> module;
    if (!MakeUtf8String(path, module.out()))
    {
        walk.failed = true;
        return false;
    }
    walk.answer = walk.callback(walk.context, module);
    return walk.answer;
}

struct ModuleSearch
{
    RyStringRef wanted;
    bool found = false;
};

bool MatchModule(void *x_search, RyStringRef module_path)
{
    auto &search = *static_cast<ModuleSearch *>(x_search);
    search.found = RyStringIsEqualTo(module_path, search.wanted, kRyStringOptionCaseless);
    return !search.found;
}

struct ProcessSearch
{
    RyStringRef wanted;
    RyListRef lines;
    RyListRef programs;
    bool failed = false;
};

bool ListProcessWithModule(void *x_search, uint32_t id, RyStringRef image_path,
                           RyStringRef description)
{
    auto &search = *static_cast<ProcessSearch *>(x_search);
    ModuleSearch modules{search.wanted};
    // A process that ended meanwhile is skipped.
    if (!RyEnumerateProcessModules(id, MatchModule, &modules)) RyErrorReset();
    if (modules.found && (!RyListAppendFormat(search.lines, "%@,%@", image_path, description) ||
                          !RyListAppendFormat(search.programs, "%u\t%@", id, image_path)))
    {
        search.failed = true;
        return false;
    }
    return true;
}

// The string cut to at most `units` UTF-16 units; none gives the empty string.
bool CutTo(RyStringRef text, uint32_t units, RyStringRef &r_cut)
{
    if (text == nullptr) return RyStringCopy(kRyEmptyString, r_cut);
    uint32_t length = RyStringGetLength(text);
    if (length > units)
    {
        // A pair cut in half would leave a lone surrogate: the cut goes before the pair.
        char16_t last = RyStringGetCharAtIndex(text, units - 1);
        length = last >= 0xD800 && last <= 0xDBFF ? units - 1 : units;
    }
    return RyStringCopySubstring(text, RyRange{0, length}, r_cut);
}

} // namespace

bool RyEnumerateProcesses(RyProcessCallback callback, void *context)
{
    ProcessWalk walk{callback, context};
    if (!HostTasksList(VisitTask, &walk)) return false;
    return !walk.failed && walk.answer;
}

bool RyEnumerateProcessModules(uint32_t id, RyModuleCallback callback, void *context)
{
    ModuleWalk walk{callback, context};
    if (!HostTaskListModules(id, VisitModule, &walk)) return false;
    return !walk.failed && walk.answer;
}

bool RyGetFileDescription(RyStringRef, RyStringRef &r_text)
{
    return RyStringCopy(kRyEmptyString, r_text);
}

bool RyFindProcessesWithModule(RyStringRef module_path, RyStringRef &r_lines,
                               RyStringRef &r_programs)
{
    RyOwned<RyList> lines, programs;
    if (!RyListCreateMutable('\n', lines.out()) || !RyListCreateMutable('\n', programs.out()))
        return false;
    ProcessSearch search{module_path, lines, programs};
    if (!RyEnumerateProcesses(ListProcessWithModule, &search) && search.failed) return false;
    RyErrorReset();
    RyOwned<RyString> found;
    if (!RyListCopyAsString(lines, found.out()) || !RyListCopyAsString(programs, r_programs))
        return false;
    r_lines = found.take();
    return true;
}

bool RyCanDeleteRegistryKey(RyStringRef key)
{
    static const char *const kRoots[] = {"HKCU\\", "HKCR\\", "HKLM\\"};
    for (const char *root : kRoots)
        if (RyStringBeginsWithCString(key, root, kRyStringOptionCaseless)) return true;
    return false;
}

bool RyCanDeleteFile(RyStringRef path)
{
    char *native = nullptr;
    if (!RyStringConvertToUTF8String(path, native))
    {
        RyErrorReset();
        return false;
    }
    bool open = true;
    bool deletable = HostFileMayBeRemoved(native) && HostFileFindOpeningTask(native, open) && !open;
    RyMemoryDeallocate(native);
    return deletable;
}

bool RySyncFile(RyStringRef path)
{
    char *native = nullptr;
    if (!RyStringConvertToUTF8String(path, native))
    {
        RyErrorReset();
        return false;
    }
    bool synced = HostFileSyncPath(native);
    RyMemoryDeallocate(native);
    return synced;
}

bool RyBalloonMakeTexts(RyStringRef title, RyStringRef message, RyStringRef &r_title,
                        RyStringRef &r_message)
{
    RyOwned<RyString> cut_title, cut_message;
    if (!CutTo(title, kBalloonTitleUnits, cut_title.out()) ||
        !CutTo(message, kBalloonMessageUnits, cut_message.out()))
        return false;
    r_title = cut_title.take();
    r_message = cut_message.take();
    return true;
}

void RyShowBalloon(RyStringRef title, RyStringRef message)
{
    RyOwned<RyString> shown_title, shown_message;
    if (!RyBalloonMakeTexts(title, message, shown_title.out(), shown_message.out()))
    {
        RyErrorReset();
        return;
    }
    RyScreenContextGet().ShowBalloon(shown_title, shown_message);
}

// The breakpoint table, in the order the entries were set, with an index from object to its
// entries that the statement hook consults.
#include "objects/engine/breakpoints.h"

#include <unordered_map>
#include <vector>

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/property_ids.h"
#include "script/run_state.h"

namespace
{

struct Breakpoint
{
    // A reference taken by RyDebugAddBreakpoint and dropped by Blank; null marks a blanked entry.
    // The handle can outlive its object.
    RyObjectHandle *object;
    uint32_t line;
    // Null for none.
    RyStringRef condition;
};

// A blanked entry keeps its place, because s_by_object holds indexes and removing one entry would
// shift those after it.
std::vector<Breakpoint> s_entries;
// Each object's entries, by their place in s_entries.
std::unordered_map<const RyObjectHandle *, std::vector<uint32_t>> s_by_object;

void Blank(Breakpoint &entry)
{
    RyObjectHandle::Release(entry.object);
    RyValueRelease(entry.condition);
    entry = {nullptr, 0, nullptr};
}

void Publish()
{
    // This is the table's size, blanked entries included. RyDebugTraceStatement tests it before it
    // looks up an object.
    RyDebugBreakpointCount = uint32_t(s_entries.size());
}

} // namespace

bool RyDebugAddBreakpoint(RyObject &object, uint32_t line, RyStringRef condition)
{
    RyStringRef kept = nullptr;
    // The condition is obtained before either table changes, so a failure here leaves both as they
    // were.
    if (condition != nullptr && !RyStringIsEmpty(condition) && !RyStringCopy(condition, kept))
        return false;
    RyObjectHandle *handle = object.GetHandle();
    // The size before the push below is the index the new entry will get: with two entries in the
    // table, the third is recorded as 2.
    s_by_object[handle].push_back(uint32_t(s_entries.size()));
    s_entries.push_back({RyObjectHandle::Retain(handle), line, kept});
    Publish();
    return true;
}

bool RyDebugGetBreakpoints(RyStringRef &r_text)
{
    RyOwned<RyString> text;
    if (!RyStringCreateMutable(0, text.out())) return false;
    bool first = true;
    for (const Breakpoint &entry : s_entries)
    {
        RyObject *object = RyObjectHandle::Get(entry.object);
        if (object == nullptr) continue;
        RyOwned<RyString> long_id;
        if (!object->FormatNameProperty(kRyPropertyLongId, 0, long_id.out())) return false;
        bool condition = entry.condition != nullptr;
        if (!RyStringAppendFormat(text.get(), condition ? "%s%@,%u,%@" : "%s%@,%u",
                                  first ? "" : "\n", long_id.get(), unsigned(entry.line),
                                  entry.condition))
            return false;
        first = false;
    }
    r_text = text.take();
    return true;
}

void RyDebugClearBreakpoints(RyObject *object)
{
    if (object == nullptr)
    {
        for (Breakpoint &entry : s_entries)
            Blank(entry);
        s_entries.clear();
        s_by_object.clear();
        Publish();
        return;
    }
    for (Breakpoint &entry : s_entries)
        if (entry.object != nullptr &&
            (entry.object->object == nullptr || entry.object->object == object))
        {
            // The index entry goes first, since Blank releases the handle and clears the field
            // used as the key here. For an object's second entry the erase finds nothing, which
            // does no harm.
            s_by_object.erase(entry.object);
            Blank(entry);
        }
    s_by_object.erase(object->GetHandle());
}

void RyDebugForEachBreakpoint(const RyObject &object, uint32_t line,
                              void (*hit)(void *state, RyStringRef condition), void *state)
{
    auto found = s_by_object.find(object.GetHandle());
    if (found == s_by_object.end()) return;
    // The debugger may set new breakpoints while it is told: report the matches as they stood.
    std::vector<RyStringRef> conditions;
    // Each condition gets its own reference before the first call, because a callback that adds
    // entries can move s_entries, and one that clears them releases the strings.
    for (uint32_t index : found->second)
        if (s_entries[index].line == line)
            conditions.push_back(RyValueRetain(s_entries[index].condition != nullptr
                                                   ? s_entries[index].condition
                                                   : kRyEmptyString));
    for (RyStringRef condition : conditions)
    {
        hit(state, condition);
        RyValueRelease(condition);
    }
}

// Splitting a line of the breakpoint or watch list.
#include "objects/engine/debug_list_text.h"

// Finds the end of the object part with a scan that heeds quotes, then cuts the rest with a plain
// one. The caller provides room for count ranges, which stay untouched when the answer is false.
bool RyDebugSplitListLine(RyStringRef line, uint32_t count, RyRange *r_parts)
{
    uint32_t length = RyStringGetLength(line);
    uint32_t comma = 0;
    bool quoted = false;
    for (; comma < length; comma++)
    {
        char16_t unit = RyStringGetCharAtIndex(line, comma);
        if (unit == u'"')
            quoted = !quoted;
        else if (unit == u',' && !quoted)
            break;
    }
    if (comma == length) return false;
    r_parts[0] = {0, comma};
    uint32_t start = comma + 1;
    for (uint32_t part = 1; part < count; part++)
    {
        uint32_t end = start;
        if (part + 1 < count)
            while (end < length && RyStringGetCharAtIndex(line, end) != u',')
                end++;
        else
            end = length;
        // With count 3, "a,12,x,y" gives {0, 1}, {2, 2} and {5, 3}.
        r_parts[part] = {start, end - start};
        start = end < length ? end + 1 : length;
    }
    return true;
}

// Path folding and splitting over UTF-16 units. Folding keeps a stack of the segments written
// so far, which gives the left-to-right rewriting its answer in one pass.
#include "objects/system/path_utilities.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/values/error.h"
#include "foundation/values/owned.h"

namespace
{

struct Segment
{
    uint32_t start;
    uint32_t length;
};

bool IsDot(const char16_t *units, Segment segment)
{
    return segment.length == 1 && units[segment.start] == u'.';
}

bool IsDotDot(const char16_t *units, Segment segment)
{
    return segment.length == 2 && units[segment.start] == u'.' && units[segment.start + 1] == u'.';
}

bool Substring(RyStringRef path, uint32_t start, uint32_t length, RyStringRef *r_part)
{
    if (r_part == nullptr) return true;
    return RyStringCopySubstring(path, RyRange{start, length}, *r_part);
}

} // namespace

uint32_t RyNormalizePathUnits(char16_t *x_units, uint32_t length)
{
    // The prefix kept as it is: "//" at the very start, or one "/".
    uint32_t prefix = 0;
    if (length >= 2 && x_units[0] == u'/' && x_units[1] == u'/')
        prefix = 2;
    else if (length >= 1 && x_units[0] == u'/')
        prefix = 1;
    std::vector<Segment> segments;
    bool trailing_slash = length > prefix && x_units[length - 1] == u'/';
    uint32_t at = prefix;
    while (at < length)
    {
        uint32_t end = at;
        while (end < length && x_units[end] != u'/')
            end++;
        Segment segment = {at, end - at};
        bool final = end == length;
        bool first = segments.empty() && prefix == 0 && at == 0;
        if (segment.length == 0)
        {
            // A repeated separator.
        }
        else if (IsDot(x_units, segment) && !final && !first)
        {
        }
        else if (IsDotDot(x_units, segment) && !final)
        {
            if (!segments.empty() && !IsDotDot(x_units, segments.back()))
                segments.pop_back();
            else if (segments.empty() && prefix != 0)
            {
                // "/../" at the start is the root itself.
            }
            else
                segments.push_back(segment);
        }
        else
            segments.push_back(segment);
        at = end + 1;
    }
    std::u16string out(x_units, prefix);
    for (size_t i = 0; i < segments.size(); i++)
    {
        if (i != 0) out += u'/';
        out.append(x_units + segments[i].start, segments[i].length);
    }
    if (trailing_slash && !segments.empty()) out += u'/';
    std::copy(out.begin(), out.end(), x_units);
    return uint32_t(out.size());
}

bool RyNormalizePath(RyStringRef path, RyStringRef &r_normalised)
{
    uint32_t length = RyStringGetLength(path);
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length == 0 ? 1 : length]);
    if (units == nullptr) return RyErrorThrowOutOfMemory();
    RyStringGetChars(path, RyRange{0, length}, units.get());
    uint32_t folded;
    try
    {
        folded = RyNormalizePathUnits(units.get(), length);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    return RyStringCreateWithChars(units.get(), folded, r_normalised);
}

bool RySplitPath(RyStringRef path, RyStringRef *r_folder, RyStringRef *r_leaf, bool with_roots)
{
    uint32_t length = RyStringGetLength(path);
    auto at = [path](uint32_t i) { return RyStringGetCharAtIndex(path, i); };
    uint32_t last = length;
    for (uint32_t i = length; i-- > 0;)
        if (at(i) == u'/')
        {
            last = i;
            break;
        }
    if (with_roots && length >= 2 && at(0) == u'/' && at(1) == u'/')
    {
        // "//server/share" is never split.
        uint32_t root = 2;
        while (root < length && at(root) != u'/')
            root++;
        if (root < length) root++;
        while (root < length && at(root) != u'/')
            root++;
        if (last == length || last < root)
        {
            uint32_t leaf_start = root < length ? root + 1 : length;
            return Substring(path, 0, root, r_folder) &&
                   Substring(path, leaf_start, length - leaf_start, r_leaf);
        }
    }
    else if (with_roots && length >= 2 && at(1) == u':')
    {
        if (last == length)
            return Substring(path, 0, 2, r_folder) && Substring(path, 2, length - 2, r_leaf);
        if (last == 2)
            return Substring(path, 0, 3, r_folder) && Substring(path, 3, length - 3, r_leaf);
        uint32_t folder = last;
        while (folder > 3 && at(folder - 1) == u'/')
            folder--;
        return Substring(path, 0, folder, r_folder) &&
               Substring(path, last + 1, length - last - 1, r_leaf);
    }
    if (last == length)
        return Substring(path, 0, 0, r_folder) && Substring(path, 0, length, r_leaf);
    uint32_t folder = last == 0 ? 1 : last;
    while (folder > 1 && at(folder - 1) == u'/')
        folder--;
    return Substring(path, 0, folder, r_folder) &&
           Substring(path, last + 1, length - last - 1, r_leaf);
}

bool RySplitPathWithRoots(RyStringRef path, RyStringRef *r_folder, RyStringRef *r_leaf)
{
    return RySplitPath(path, r_folder, r_leaf, true);
}

bool RySplitPathPlain(RyStringRef path, RyStringRef *r_folder, RyStringRef *r_leaf)
{
    return RySplitPath(path, r_folder, r_leaf, false);
}

bool RySwapSlashes(RyStringRef string, RyStringRef &r_string)
{
    uint32_t length = RyStringGetLength(string);
    std::unique_ptr<char16_t[]> units(new (std::nothrow) char16_t[length == 0 ? 1 : length]);
    if (units == nullptr) return RyErrorThrowOutOfMemory();
    RyStringGetChars(string, RyRange{0, length}, units.get());
    for (uint32_t i = 0; i < length; i++)
        if (units[i] == u'/')
            units[i] = u'\\';
        else if (units[i] == u'\\')
            units[i] = u'/';
    return RyStringCreateWithChars(units.get(), length, r_string);
}

void RyCStringSwapSlashes(char *x_text)
{
    for (; x_text != nullptr && *x_text != '\0'; x_text++)
        if (*x_text == '/')
            *x_text = '\\';
        else if (*x_text == '\\')
            *x_text = '/';
}

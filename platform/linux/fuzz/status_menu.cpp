// Menu texts of any bytes (each byte one UTF-16 unit, so tabs, bars, parentheses and line feeds
// come often) through the status menu's parser and path lookup. Every entry's place is held to
// a plain recursive model of the nesting rules, its path to the one the model gives, and its
// fields to the line it came from; a text that the model nests deeper than the cap is held only
// to the cap and to every line being found.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fuzz/fuzz_support.h"
#include "platform/linux/status_menu.h"

namespace
{

// The model's line: its tabs, label and tag, the entry above it (or -1) and its nesting level.
struct Line
{
    uint32_t depth = 0;
    std::u16string label, tag;
    int parent = -1;
    uint32_t level = 0;
};

// The nesting rule as written: an entry whose next line is deeper takes the run of lines at
// least that deep as its submenu, and the lines after the run carry on at its level.
void Nest(std::vector<Line> &lines, size_t begin, size_t end, int parent, uint32_t level)
{
    size_t i = begin;
    while (i < end)
    {
        lines[i].parent = parent;
        lines[i].level = level;
        size_t owner = i++;
        if (i < end && lines[i].depth > lines[owner].depth)
        {
            uint32_t depth = lines[i].depth;
            size_t run = i;
            while (run < end && lines[run].depth >= depth)
                run++;
            Nest(lines, i, run, int(owner), level + 1);
            i = run;
        }
    }
}

std::vector<Line> Split(const std::u16string &text)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        start = end + 1;
        Line model;
        size_t bar = line.find(u'|');
        std::u16string label = line.substr(0, bar);
        while (model.depth < label.size() && label[model.depth] == u'\t')
            model.depth++;
        model.label = label.substr(model.depth);
        if (bar != std::u16string::npos) model.tag = line.substr(bar + 1);
        lines.push_back(model);
    }
    return lines;
}

std::u16string ModelPath(const std::vector<Line> &lines, size_t index)
{
    std::u16string path;
    for (int at = int(index); at >= 0; at = lines[size_t(at)].parent)
    {
        const Line &line = lines[size_t(at)];
        std::u16string name = line.tag.empty() ? line.label : line.tag;
        path = path.empty() && at == int(index) ? name : name + u"|" + path;
    }
    return path;
}

uint32_t MaxLevel(const std::vector<RyStatusMenuItem> &items, uint32_t level)
{
    uint32_t deepest = level;
    for (const RyStatusMenuItem &item : items)
        if (!item.children.empty())
        {
            uint32_t inner = MaxLevel(item.children, level + 1);
            if (inner > deepest) deepest = inner;
        }
    return deepest;
}

void CheckFields(const std::vector<RyStatusMenuItem> &items, const std::vector<Line> &lines)
{
    for (const RyStatusMenuItem &item : items)
    {
        RY_FUZZ_CHECK(item.id >= 1 && item.id <= lines.size());
        const Line &line = lines[item.id - 1];
        RY_FUZZ_CHECK(item.depth == line.depth);
        RY_FUZZ_CHECK(item.label == line.label);
        RY_FUZZ_CHECK(item.tag == line.tag);
        RY_FUZZ_CHECK(item.separator == (line.label == u"-"));
        bool greyed = line.label.size() >= 1 && line.label[0] == u'(' &&
                      (line.label.size() == 1 || line.label[1] != u'(');
        RY_FUZZ_CHECK(item.disabled == greyed);
        // A submenu's entries come after their owner, in order.
        uint32_t previous = item.id;
        for (const RyStatusMenuItem &child : item.children)
        {
            RY_FUZZ_CHECK(child.id > previous);
            previous = child.id;
        }
        CheckFields(item.children, lines);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    std::u16string text(data, data + size);
    std::vector<RyStatusMenuItem> menu = RyStatusMenuParse(text);
    std::vector<Line> lines = Split(text);
    Nest(lines, 0, lines.size(), -1, 0);
    CheckFields(menu, lines);
    RY_FUZZ_CHECK(MaxLevel(menu, 0) <= kRyStatusMenuMaxDepth);
    bool within = true;
    for (const Line &line : lines)
        within = within && line.level <= kRyStatusMenuMaxDepth;
    for (size_t i = 0; i < lines.size(); i++)
    {
        std::u16string path;
        RY_FUZZ_CHECK(RyStatusMenuGetItemPath(menu, uint32_t(i + 1), path));
        if (within) RY_FUZZ_CHECK(path == ModelPath(lines, i));
    }
    std::u16string none;
    RY_FUZZ_CHECK(!RyStatusMenuGetItemPath(menu, uint32_t(lines.size() + 1), none));
    return 0;
}

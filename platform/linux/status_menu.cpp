// Nesting keeps a stack of open submenus, each with the depth its run of lines must keep: a line
// shallower than a submenu's depth closes it, and a submenu's owner takes no children once its
// run has closed, so the lines after it carry on at the owner's level.
#include "platform/linux/status_menu.h"

#include <string>

namespace
{

struct Level
{
    std::vector<RyStatusMenuItem> *items;
    // The depth every line of this level's run keeps.
    uint32_t depth;
    // Whether the last item of the level may still take a submenu.
    bool open;
};

RyStatusMenuItem ParseLine(std::u16string_view line, uint32_t id)
{
    RyStatusMenuItem item;
    item.id = id;
    size_t bar = line.find(u'|');
    std::u16string_view label = line.substr(0, bar);
    while (item.depth < label.size() && label[item.depth] == u'\t')
        item.depth++;
    label.remove_prefix(item.depth);
    item.label = label;
    if (bar != std::u16string_view::npos) item.tag = line.substr(bar + 1);
    item.disabled = !label.empty() && label[0] == u'(' && (label.size() == 1 || label[1] != u'(');
    item.separator = label == u"-";
    return item;
}

bool FindPath(const std::vector<RyStatusMenuItem> &items, uint32_t id, std::u16string &r_path)
{
    for (const RyStatusMenuItem &item : items)
    {
        const std::u16string &name = item.tag.empty() ? item.label : item.tag;
        if (item.id == id)
        {
            r_path = name;
            return true;
        }
        // Submenus are at most kRyStatusMenuMaxDepth deep.
        std::u16string inner;
        if (!item.children.empty() && FindPath(item.children, id, inner))
        {
            r_path = name + u"|" + inner;
            return true;
        }
    }
    return false;
}

// The marks a popup menu's label reads, each escaped by a backslash where it is text.
bool IsMark(char16_t unit)
{
    return unit == u'\\' || unit == u'!' || unit == u'(' || unit == u'&' || unit == u'/';
}

// Submenus are at most kRyStatusMenuMaxDepth deep.
void AppendPopupLines(const std::vector<RyStatusMenuItem> &items, uint32_t level,
                      std::u16string &r_text)
{
    for (const RyStatusMenuItem &item : items)
    {
        if (!r_text.empty()) r_text += u'\n';
        r_text.append(level, u'\t');
        if (item.separator)
            r_text += u'-';
        else
        {
            if (item.disabled) r_text += u'(';
            for (char16_t unit : item.label)
            {
                if (IsMark(unit)) r_text += u'\\';
                r_text += unit == u'\t' ? u' ' : unit;
            }
            // An empty accelerator, then the tag.
            r_text += u"/|";
            for (char digit : std::to_string(item.id))
                r_text += char16_t(digit);
        }
        AppendPopupLines(item.children, level + 1, r_text);
    }
}

} // namespace

std::vector<RyStatusMenuItem> RyStatusMenuParse(std::u16string_view text)
{
    std::vector<RyStatusMenuItem> menu;
    // Room for every line at the top, so that a long menu is not moved as it grows: its
    // growing would cost more than the lines themselves.
    size_t lines = 1;
    for (char16_t unit : text)
        lines += unit == u'\n' ? 1 : 0;
    menu.reserve(lines);
    std::vector<Level> levels = {{&menu, 0, true}};
    uint32_t id = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        RyStatusMenuItem item = ParseLine(text.substr(start, end - start), ++id);
        start = end + 1;
        while (levels.size() > 1 && item.depth < levels.back().depth)
        {
            levels.pop_back();
            levels.back().open = false;
        }
        Level &level = levels.back();
        if (level.open && !level.items->empty() && item.depth > level.items->back().depth &&
            levels.size() <= kRyStatusMenuMaxDepth)
        {
            std::vector<RyStatusMenuItem> *children = &level.items->back().children;
            levels.push_back({children, item.depth, true});
        }
        levels.back().items->push_back(std::move(item));
        levels.back().open = true;
    }
    return menu;
}

bool RyStatusMenuGetItemPath(const std::vector<RyStatusMenuItem> &menu, uint32_t id,
                             std::u16string &r_path)
{
    return FindPath(menu, id, r_path);
}

std::u16string RyStatusMenuToPopupText(const std::vector<RyStatusMenuItem> &menu)
{
    std::u16string text;
    AppendPopupLines(menu, 0, text);
    return text;
}

uint32_t RyStatusMenuIdOfPick(std::u16string_view pick)
{
    size_t bar = pick.rfind(u'|');
    std::u16string_view digits = bar == std::u16string_view::npos ? pick : pick.substr(bar + 1);
    if (digits.empty() || digits.size() > 9) return 0;
    uint32_t id = 0;
    for (char16_t unit : digits)
    {
        if (unit < u'0' || unit > u'9') return 0;
        id = id * 10 + uint32_t(unit - u'0');
    }
    return id;
}

// The path finder keeps one name per open level. It follows the menu builder's nesting rule
// (RyMenuItemLevel) rather than the raw tab count, so that a line indented past the level
// below it still names a level that exists and every entry of the path is filled.
#include "controls/button/menu_path_finder.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"

bool RyButtonMenuPathFinder::AddItem(const RyMenuItem &item)
{
    if (m_reached) return true;
    uint32_t level = RyMenuItemLevel(item.depth, int32_t(m_path.size()) - 1);
    // The levels are at most 31 and a name at most a line, so only a line that cannot be
    // copied fails; the path then stays as it was and the target is taken as not found.
    try
    {
        m_path.resize(level);
        m_path.emplace_back(item.tag);
    }
    catch (const std::bad_alloc &)
    {
        m_reached = true;
        m_path.clear();
        return true;
    }
    m_lines++;
    if (m_lines == m_target) m_reached = true;
    return m_reached;
}

bool RyButtonMenuPathFinder::GetPath(RyStringRef &r_path) const
{
    std::u16string joined;
    try
    {
        for (size_t i = 0; i < m_path.size(); i++)
        {
            if (i != 0) joined += u'|';
            joined += m_path[i];
        }
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    return RyStringCreateWithChars(joined.data(), uint32_t(joined.size()), r_path);
}

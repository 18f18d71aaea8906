/*
 * Turns bookmarks into outline entries, each with a numbered destination; m_parents carries the
 * latest entry of each level from one Add to the next.
 */
#include "platform/linux/document_outline.h"

#include <string>

void RyDocumentOutline::Add(RyGDocumentRef document, const char *title, double x, double y,
                            int32_t depth, bool closed)
{
    std::string destination = "bookmark-" + std::to_string(++m_count);
    RyGDocumentAddDestination(document, destination.c_str(), {float(x), float(y)});
    size_t level = depth < 1 ? 0 : size_t(depth - 1);
    if (level > m_parents.size()) level = m_parents.size();
    int32_t parent = level == 0 ? 0 : m_parents[level - 1];
    int32_t id = RyGDocumentAddOutlineEntry(document, parent, title, destination.c_str(), closed);
    // Dropping this level and those deeper keeps later children from landing under an earlier
    // branch.
    m_parents.resize(level);
    m_parents.push_back(id);
}

void RyDocumentOutline::Clear()
{
    m_parents.clear();
    m_count = 0;
}

// A document's outline as bookmarks build it: each entry goes to a destination of its own at
// its point, under the entry last made one level up. A level deeper than the outline reaches
// goes one below the deepest; levels below 1 are the top.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/document.h"

class RyDocumentOutline
{
  public:
    void Add(RyGDocumentRef document, const char *title, double x, double y, int32_t depth,
             bool closed);
    // Forgets the entries, for a new document.
    void Clear();

  private:
    // The entry last made at each level, for the children below it.
    std::vector<int32_t> m_parents;
    uint32_t m_count = 0;
};

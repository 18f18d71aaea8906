// Finds the path of names down to one line of a menu text ("File|Save" for a "Save" indented
// under "File"), which is what a pick of that line reports for menus that nest.
#pragma once

#include <string>
#include <vector>

#include "controls/button/menu_string.h"

class RyButtonMenuPathFinder : public RyMenuBuilder
{
  public:
    // target: the 1-based line whose path is wanted.
    explicit RyButtonMenuPathFinder(uint32_t target) : m_target(target) {}

    bool AddItem(const RyMenuItem &item) override;
    // The lines read up to and including the target (all of them when the text is shorter).
    uint32_t GetLineCount() const { return m_lines; }
    bool ReachedTarget() const { return m_reached; }
    // The names from the outermost level down to the target's, joined with "|"; false when
    // out of memory.
    [[nodiscard]] bool GetPath(RyStringRef &r_path) const;
    const std::vector<std::u16string> &GetNames() const { return m_path; }

  private:
    uint32_t m_target;
    uint32_t m_lines = 0;
    bool m_reached = false;
    std::vector<std::u16string> m_path;
};

// The status icon's menu, built from a text of one entry a line: leading tabs nest an entry in
// the submenu of the entry above it, "-" alone is a separator, a label starting with one "(" is
// greyed (two do not grey it), and "label|tag" reports the tag instead of the label when picked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The deepest submenu; deeper lines stay at this depth as entries of the last submenu, so that
// any text is nested, drawn and searched without deep recursion.
inline constexpr uint32_t kRyStatusMenuMaxDepth = 32;

struct RyStatusMenuItem
{
    // The line's number in the text, from 1: what a pick reports.
    uint32_t id = 0;
    // The count of its leading tabs.
    uint32_t depth = 0;
    bool disabled = false;
    bool separator = false;
    // The line after its tabs up to the first "|" (a leading "(" stays), and what follows the
    // "|", empty without one.
    std::u16string label;
    std::u16string tag;
    std::vector<RyStatusMenuItem> children;
};

// The entries of the text, lines separated by line feeds, each nested under the entry above it
// when it is deeper: the run of lines after an entry at least as deep as the first deeper one
// are its submenu, and the lines after that run carry on at the entry's level.
std::vector<RyStatusMenuItem> RyStatusMenuParse(std::u16string_view text);
// The path of the entry with the id: the top-level entry, each submenu entry and the entry
// itself, each by its tag (its label when it has none), joined by "|"; false when no entry has
// the id.
bool RyStatusMenuGetItemPath(const std::vector<RyStatusMenuItem> &menu, uint32_t id,
                             std::u16string &r_path);
// The menu as the text of the engine's own popup menu, which shows it: each entry a line at its
// nesting, greyed ones "(" first, the label's marks escaped so that it shows as written, and the
// entry's id as the tag a pick reports.
std::u16string RyStatusMenuToPopupText(const std::vector<RyStatusMenuItem> &menu);
// The id of the entry the popup menu's pick names (the last of its "|"-joined tags); 0 when the
// pick names none.
uint32_t RyStatusMenuIdOfPick(std::u16string_view pick);

/*
 * Holds the word lists that pair the words of enumerated object properties with their numbers.
 * Each list stays private to the file and is exported through a table that adds a type name and an
 * element count. Everything here is constant data, so there is no state and no order of calls to
 * respect. The numbers must agree with the code that produces or consumes them, as the script
 * status list does with RyObject::GetScriptStatus.
 */
#include "objects/properties/enum_tables.h"

#include <iterator>

namespace
{

// The numbers run from 0 to 49 without a gap, each equal to the entry's position; keep that order
// when adding one. Spellings such as "addpin" and "adMin" are the words of the enumeration itself,
// so changing one changes the property's vocabulary, not just a label.
constexpr RyEnumElement kInkNames[] = {
    {"clear", 0, false},
    {"srcAnd", 1, false},
    {"srcAndReverse", 2, false},
    {"srcCopy", 3, false},
    {"notSrcAnd", 4, false},
    {"noop", 5, false},
    {"srcXor", 6, false},
    {"srcOr", 7, false},
    {"notSrcAndReverse", 8, false},
    {"notSrcXor", 9, false},
    {"reverse", 10, false},
    {"srcOrReverse", 11, false},
    {"notSrcCopy", 12, false},
    {"notSrcOr", 13, false},
    {"notSrcOrReverse", 14, false},
    {"set", 15, false},
    {"srcBic", 16, false},
    {"notSrcBic", 17, false},
    {"blend", 18, false},
    {"addpin", 19, false},
    {"addOver", 20, false},
    {"subPin", 21, false},
    {"transparent", 22, false},
    {"addMax", 23, false},
    {"subOver", 24, false},
    {"adMin", 25, false},
    {"blendClear", 26, false},
    {"blendSrc", 27, false},
    {"blendDst", 28, false},
    {"blendSrcOver", 29, false},
    {"blendDstOver", 30, false},
    {"blendSrcIn", 31, false},
    {"blendDstIn", 32, false},
    {"blendSrcOut", 33, false},
    {"blendDstOut", 34, false},
    {"blendSrcAtop", 35, false},
    {"blendDstAtop", 36, false},
    {"blendXor", 37, false},
    {"blendPlus", 38, false},
    {"blendMultiply", 39, false},
    {"blendScreen", 40, false},
    {"blendOverlay", 41, false},
    {"blendDarken", 42, false},
    {"blendLighten", 43, false},
    {"blendDodge", 44, false},
    {"blendBurn", 45, false},
    {"blendHardLight", 46, false},
    {"blendSoftLight", 47, false},
    {"blendDifference", 48, false},
    {"blendExclusion", 49, false},
};

constexpr RyEnumElement kTheme[] = {
    {"", 0, false},
    {"native", 1, false},
    {"legacy", 2, false},
};

// Numbers are written out beside the words, from "button" at 1 to "messagebox" at 22, so inserting
// a class in the middle would mean renumbering those after it or breaking the ascending order.
constexpr RyEnumElement kControlType[] = {
    {"", 0, false},
    {"button", 1, false},
    {"checkbox", 2, false},
    {"radiobutton", 3, false},
    {"tabbutton", 4, false},
    {"tabpane", 5, false},
    {"label", 6, false},
    {"inputfield", 7, false},
    {"list", 8, false},
    {"menu", 9, false},
    {"menuitem", 10, false},
    {"optionmenu", 11, false},
    {"pulldownmenu", 12, false},
    {"combobox", 13, false},
    {"popupmenu", 14, false},
    {"progressbar", 15, false},
    {"richtext", 16, false},
    {"scrollbar", 17, false},
    {"slider", 18, false},
    {"spinarrows", 19, false},
    {"tooltip", 20, false},
    {"window", 21, false},
    {"messagebox", 22, false},
};

// RyObject::GetScriptStatus yields these numbers: 3 after a failed parse, 1 for a script that has
// text but is not compiled, 0 otherwise. An object with an empty script therefore counts as
// "compiled". The value 2 does not come from that method.
const RyEnumElement kScriptStatus[] = {
    {"compiled", 0, false},
    {"uncompiled", 1, false},
    {"warning", 2, false},
    {"error", 3, false},
};

} // namespace

// The count is taken from the array, 50 for the inks, so adding an entry needs no second edit. A
// const object at namespace scope is local to its file by default; the extern declarations in the
// included header are what make these tables visible elsewhere.
const RyEnumTable kRyInkNamesEnum = {"Interface.InkNames", std::size(kInkNames), kInkNames};
const RyEnumTable kRyThemeEnum = {"Interface.Theme", std::size(kTheme), kTheme};
const RyEnumTable kRyControlTypeEnum = {"Interface.ControlType", std::size(kControlType),
                                        kControlType};
const RyEnumTable kRyScriptStatusEnum = {"Interface.ScriptStatus", std::size(kScriptStatus),
                                         kScriptStatus};

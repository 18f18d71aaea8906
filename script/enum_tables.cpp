// The shared enumeration and set tables, in stored order.
#include "script/enum_tables.h"

#include <cstring>
#include <iterator>

namespace
{

// Both elements are read-only, so these tags can be reported but not set.
constexpr RyEnumElement kEncoding[] = {{"native", 0, true}, {"unicode", 1, true}};

// "left" must stay ahead of the empty tag: both are 0, and the first match is the one shown, so
// setting the empty string reads back as "left". The other values go up in steps of 512.
constexpr RyEnumElement kTextAlign[] = {{"left", 0, false},
                                        {"", 0, false},
                                        {"center", 512, false},
                                        {"right", 1024, false},
                                        {"justify", 1536, false}};

// Several tags share a value, so their order decides what is read back. Value 4 shows as "palette"
// even when it was set as "shadow" or "roundrect", and 5 shows as "modal" for "dialog" and
// "movable" too. "drawer" can be read but not set.
constexpr RyEnumElement kStackStyle[] = {
    {"modeless", 3, false}, {"palette", 4, false}, {"shadow", 4, false},  {"roundrect", 4, false},
    {"modal", 5, false},    {"dialog", 5, false},  {"movable", 5, false}, {"sheet", 6, false},
    {"drawer", 13, true},   {"toplevel", 1, false}};

// Bit numbers.
constexpr RyEnumElement kAcceleratorModifiers[] = {{"shift", 0, false},
                                                   {"control", 1, false},
                                                   {"command", 4, false},
                                                   {"alt", 2, false},
                                                   {"option", 5, false}};

// The empty tag is the only one for 0 here, so 0 reads back as the empty string and its place at
// the end does no harm. Values 2 to 6 have no tag.
constexpr RyEnumElement kButtonMenuMode[] = {
    {"tabbed", 1, false},   {"pulldown", 7, false},  {"popup", 8, false}, {"option", 9, false},
    {"cascade", 10, false}, {"combobox", 11, false}, {"", 0, false}};

// Here 0 has two tags and reads back as "standard", because that comes before the empty one. Value
// 2 has no tag.
constexpr RyEnumElement kButtonStyle[] = {
    {"standard", 0, false},    {"", 0, false},          {"menu", 5, false},
    {"popup", 8, false},       {"checkbox", 3, false},  {"radiobutton", 4, false},
    {"roundrect", 1, false},   {"rectangle", 7, false}, {"oval", 6, false},
    {"transparent", 9, false}, {"shadow", 10, false},   {"opaque", 11, false}};

// The same tag can have another value in another table: "rectangle" is 1 here, 7 for buttons and 0
// for graphics. A value therefore means something only together with its own table.
constexpr RyEnumElement kFieldStyle[] = {{"scrolling", 0, false},
                                         {"rectangle", 1, false},
                                         {"transparent", 2, false},
                                         {"shadow", 3, false},
                                         {"opaque", 4, false}};

constexpr RyEnumElement kGraphicStyle[] = {
    {"rectangle", 0, false}, {"roundrect", 1, false}, {"polygon", 2, false},
    {"curve", 3, false},     {"oval", 4, false},      {"regular", 5, false},
    {"line", 6, false},      {"text", 7, false},      {"arc", 8, false}};

constexpr RyEnumElement kScrollbarStyle[] = {
    {"scrollbar", 0, false}, {"scale", 1, false}, {"progress", 2, false}};

} // namespace

// The count comes from the array itself, so an element can be added without a change here. A const
// object at namespace scope is local to its file by default; the extern declarations in the header
// make these tables visible elsewhere.
const RyEnumTable kRyEncodingEnum = {"Interface.Encoding", std::size(kEncoding), kEncoding};
const RyEnumTable kRyTextAlignEnum = {"Interface.TextAlign", std::size(kTextAlign), kTextAlign};
const RyEnumTable kRyStackStyleEnum = {"Interface.StackStyle", std::size(kStackStyle), kStackStyle};
// A set, so a stored value combines bits: "shift" is bit 0 and "command" bit 4, which together
// give 1 + 16 = 17. Bit 3 has no tag.
const RyEnumTable kRyAcceleratorModifiersSet = {
    "Interface.AcceleratorModifiers", std::size(kAcceleratorModifiers), kAcceleratorModifiers};
const RyEnumTable kRyButtonMenuModeEnum = {"Interface.ButtonMenuMode", std::size(kButtonMenuMode),
                                           kButtonMenuMode};
const RyEnumTable kRyButtonStyleEnum = {"Interface.ButtonStyle", std::size(kButtonStyle),
                                        kButtonStyle};
const RyEnumTable kRyFieldStyleEnum = {"Interface.FieldStyle", std::size(kFieldStyle), kFieldStyle};
const RyEnumTable kRyGraphicStyleEnum = {"Interface.GraphicStyle", std::size(kGraphicStyle),
                                         kGraphicStyle};
const RyEnumTable kRyScrollbarStyleEnum = {"Interface.ScrollbarStyle", std::size(kScrollbarStyle),
                                           kScrollbarStyle};

const RyEnumTable *RyEnumTableFind(const char *name)
{
    // A new table must be entered here too, or it cannot be found by name.
    static const RyEnumTable *const tables[] = {&kRyEncodingEnum,       &kRyTextAlignEnum,
                                                &kRyStackStyleEnum,     &kRyAcceleratorModifiersSet,
                                                &kRyButtonMenuModeEnum, &kRyButtonStyleEnum,
                                                &kRyFieldStyleEnum,     &kRyGraphicStyleEnum,
                                                &kRyScrollbarStyleEnum};
    // The comparison is exact, case included, so "interface.textalign" finds nothing. The name
    // must not be null, since strcmp reads it.
    for (const RyEnumTable *table : tables)
        if (std::strcmp(table->name, name) == 0) return table;
    return nullptr;
}

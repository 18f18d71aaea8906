// The key names, in the order the lookups depend on: a code's first row is its name, later rows
// with the same code are aliases. The codes are the X keysyms of the names, except help, which
// keeps the vendor code other platforms report, and the keypad's navigation keys, which sit one
// code above their keysyms with kp_begin taking the first, as stack files have always stored them.
#include "controls/button/key_names.h"

#include <iterator>

namespace
{

struct KeyName
{
    const char *name;
    uint32_t code;
};

constexpr KeyName kKeyNames[] = {
    {"f1", 0xFFBE},           {"f2", 0xFFBF},          {"f3", 0xFFC0},
    {"f4", 0xFFC1},           {"f5", 0xFFC2},          {"f6", 0xFFC3},
    {"f7", 0xFFC4},           {"f8", 0xFFC5},          {"f9", 0xFFC6},
    {"f10", 0xFFC7},          {"f11", 0xFFC8},         {"l1", 0xFFC8},
    {"f12", 0xFFC9},          {"l2", 0xFFC9},          {"f13", 0xFFCA},
    {"l3", 0xFFCA},           {"f14", 0xFFCB},         {"l4", 0xFFCB},
    {"f15", 0xFFCC},          {"l5", 0xFFCC},          {"f16", 0xFFCD},
    {"l6", 0xFFCD},           {"f17", 0xFFCE},         {"l7", 0xFFCE},
    {"f18", 0xFFCF},          {"l8", 0xFFCF},          {"f19", 0xFFD0},
    {"l9", 0xFFD0},           {"f20", 0xFFD1},         {"l10", 0xFFD1},
    {"f21", 0xFFD2},          {"r1", 0xFFD2},          {"f22", 0xFFD3},
    {"r2", 0xFFD3},           {"f23", 0xFFD4},         {"r3", 0xFFD4},
    {"f24", 0xFFD5},          {"r4", 0xFFD5},          {"f25", 0xFFD6},
    {"r5", 0xFFD6},           {"f26", 0xFFD7},         {"r6", 0xFFD7},
    {"f27", 0xFFD8},          {"r7", 0xFFD8},          {"f28", 0xFFD9},
    {"r8", 0xFFD9},           {"f29", 0xFFDA},         {"r9", 0xFFDA},
    {"f30", 0xFFDB},          {"r10", 0xFFDB},         {"f31", 0xFFDC},
    {"r11", 0xFFDC},          {"f32", 0xFFDD},         {"r12", 0xFFDD},
    {"r13", 0xFFDE},          {"f33", 0xFFDE},         {"f34", 0xFFDF},
    {"r14", 0xFFDF},          {"f35", 0xFFE0},         {"r15", 0xFFE0},
    {"backspace", 0xFF08},    {"tab", 0xFF09},         {"linefeed", 0xFF0A},
    {"clear", 0xFF0B},        {"return", 0xFF0D},      {"pause", 0xFF13},
    {"scroll_lock", 0xFF14},  {"sys_req", 0xFF15},     {"escape", 0xFF1B},
    {"delete", 0xFFFF},       {"home", 0xFF50},        {"left", 0xFF51},
    {"up", 0xFF52},           {"right", 0xFF53},       {"down", 0xFF54},
    {"end", 0xFF57},          {"page_up", 0xFF55},     {"pgup", 0xFF55},
    {"page_down", 0xFF56},    {"pgdown", 0xFF56},      {"begin", 0xFF58},
    {"select", 0xFF60},       {"print", 0xFF61},       {"execute", 0xFF62},
    {"insert", 0xFF63},       {"undo", 0xFF65},        {"redo", 0xFF66},
    {"menu", 0xFF67},         {"find", 0xFF68},        {"cancel", 0xFF69},
    {"break", 0xFF6B},        {"mode_switch", 0xFF7E}, {"script_switch", 0xFF7E},
    {"num_lock", 0xFF7F},     {"help", 0x1004FF6A},    {"kp_space", 0xFF80},
    {"kp_tab", 0xFF89},       {"kp_enter", 0xFF8D},    {"enter", 0xFF8D},
    {"kp_f1", 0xFF91},        {"kp_f2", 0xFF92},       {"kp_f3", 0xFF93},
    {"kp_f4", 0xFF94},        {"kp_begin", 0xFF95},    {"kp_home", 0xFF96},
    {"kp_left", 0xFF97},      {"kp_up", 0xFF98},       {"kp_right", 0xFF99},
    {"kp_down", 0xFF9A},      {"kp_end", 0xFF9D},      {"kp_insert", 0xFF9E},
    {"kp_delete", 0xFF9F},    {"kp_page_up", 0xFF9B},  {"kp_page_down", 0xFF9C},
    {"kp_equal", 0xFFBD},     {"kp_multiply", 0xFFAA}, {"kp_add", 0xFFAB},
    {"kp_separator", 0xFFAC}, {"kp_subtract", 0xFFAD}, {"kp_decimal", 0xFFAE},
    {"kp_divide", 0xFFAF},    {"kp_0", 0xFFB0},        {"kp_1", 0xFFB1},
    {"kp_2", 0xFFB2},         {"kp_3", 0xFFB3},        {"kp_4", 0xFFB4},
    {"kp_5", 0xFFB5},         {"kp_6", 0xFFB6},        {"kp_7", 0xFFB7},
    {"kp_8", 0xFFB8},         {"kp_9", 0xFFB9},        {"space", 0x20},
};
static_assert(std::size(kKeyNames) == 132);

// The names are ASCII, so folding the typed text's ASCII letters is the whole caseless compare.
bool SameName(std::u16string_view text, const char *name)
{
    size_t i = 0;
    for (; name[i] != '\0'; i++)
    {
        if (i == text.size()) return false;
        char16_t unit = text[i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit + (u'a' - u'A'));
        if (unit != char16_t(name[i])) return false;
    }
    return i == text.size();
}

} // namespace

uint32_t RyKeyCodeForName(std::u16string_view name)
{
    for (const KeyName &row : kKeyNames)
        if (SameName(name, row.name)) return row.code;
    return 0;
}

const char *RyKeyNameForCode(uint32_t code)
{
    for (const KeyName &row : kKeyNames)
        if (row.code == code) return row.name;
    return nullptr;
}

// A menu button's text is its menu: one item per line, tabs for nesting, a prefix of "!" and
// "(" marks for check, radio and disabled items, "&" before the mnemonic, "/" before the
// accelerator and "|" before a tag. The parser hands each parsed line to a builder: the menu
// stack builder makes items of them, the path finder only follows the nesting.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/values/value.h"

enum : uint8_t
{
    kRyMenuModifierShift = 1,
    kRyMenuModifierControl = 2,
    kRyMenuModifierAlt = 4,
};

// One parsed line. The views stay valid until the builder's AddItem returns.
struct RyMenuItem
{
    // The number of leading tabs, before a builder applies its nesting rule.
    uint32_t depth = 0;
    std::u16string_view label;
    bool disabled = false;
    bool radio = false;
    bool hilited = false;
    uint32_t accelerator_key = 0;
    // The key name as written, for keys given by name.
    std::u16string_view accelerator_name;
    uint8_t accelerator_modifiers = 0;
    // 1-based index of the mnemonic character in the label; 0 for none.
    uint32_t mnemonic = 0;
    // What a pick of the item reports: the text after the line's last "|", else the label.
    std::u16string_view tag;
    uint8_t menu_mode = 0;
};

class RyMenuBuilder
{
  public:
    virtual ~RyMenuBuilder() = default;
    virtual void Start() {}
    // Called for every line; true when the builder needs no more.
    virtual bool AddItem(const RyMenuItem &item) = 0;
    // has_names: at least one item had a non-empty tag.
    virtual void End(bool has_names) { (void)has_names; }
};

// Parses every line of the text for a button of the given menu mode. False, with the error
// pending and the builder not started, when there is no memory for the label buffer.
[[nodiscard]] bool RyParseMenuString(RyStringRef text, RyMenuBuilder &builder, uint8_t menu_mode);
[[nodiscard]] bool RyParseMenuString(std::u16string_view text, RyMenuBuilder &builder,
                                     uint8_t menu_mode);

// Builders open at most one level below the last item, and no deeper than this, so that an
// indented first line or a jump of several tabs never leaves a level without an owner.
constexpr uint32_t kRyMenuDepthLimit = 30;
// The level an item of the given tab depth goes to, given the level of the item before it;
// the first item of a menu (previous < 0) is always at level 0.
uint32_t RyMenuItemLevel(uint32_t depth, int32_t previous);

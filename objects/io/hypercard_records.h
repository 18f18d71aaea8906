// What the reader of classic card stacks collects from a file before anything of the engine is
// made: plain records with their fields as stored, texts, names and scripts already converted
// to native text (carriage returns as line feeds, scripts with their operators spelt out),
// so that the conversion, which builds controls, needs no byte of the file and the reader no
// class of the controls. Pictures keep their compressed bytes: the controls decode them, where
// the limits of an image are known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RyHyperCardRect
{
    int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// A button or field of a card or background.
struct RyHyperCardPart
{
    uint16_t id = 0;
    uint8_t type = 0;
    // (high flags byte << 8) | low flags byte.
    uint16_t flags = 0;
    RyHyperCardRect rect;
    uint8_t style = 0;
    uint16_t title_width = 0;
    // The icon id, or the selected item of a pop-up.
    uint16_t icon = 0;
    uint8_t align = 0;
    uint16_t font_id = 0, text_size = 0, text_style = 0, text_height = 0;
    std::string name, script;
};

struct RyHyperCardStyleRun
{
    uint16_t start = 0, style = 0;
};

// The text of one part on one card (card id 0 for a background's own contents).
struct RyHyperCardContent
{
    uint32_t card_id = 0;
    uint16_t part_id = 0;
    bool card_part = false;
    std::string text;
    // Empty, or the runs followed by one whose start is the text's length.
    std::vector<RyHyperCardStyleRun> runs;
};

// A card or background.
struct RyHyperCardLayer
{
    uint32_t id = 0, bitmap_id = 0, background_id = 0;
    uint8_t flags = 0;
    std::vector<RyHyperCardPart> buttons, fields;
    std::vector<RyHyperCardContent> contents;
    std::string name, script;
};

// A compressed picture of a card or background, or an icon or cursor of the resource fork
// (bits already plain: one bit a pixel, most significant first, rows of `stride` bytes).
struct RyHyperCardBitmap
{
    uint32_t id = 0;
    // Left edges rounded down to 32, widths to whole words of 32 pixels.
    int32_t mask_left = 0, mask_top = 0, mask_width = 0, mask_height = 0;
    int32_t image_left = 0, image_top = 0, image_width = 0, image_height = 0;
    bool compressed = true;
    std::vector<uint8_t> mask, image;
    bool visible = true;
    std::string name;
    bool has_hot_spot = false;
    int16_t hot_v = 0, hot_h = 0;
};

struct RyHyperCardSound
{
    uint32_t id = 0;
    std::string name;
    std::vector<int8_t> samples;
    uint16_t rate = 0;
};

struct RyHyperCardFont
{
    uint16_t id = 0;
    std::string name;
};

struct RyHyperCardStyle
{
    uint16_t id = 0, font_id = 0, text_style = 0, text_size = 0;
};

struct RyHyperCardPageEntry
{
    uint32_t card_id = 0;
    bool marked = false;
};

struct RyHyperCardStack
{
    // The path given, or the name a MacBinary or BinHex header holds.
    std::string file_name;
    uint32_t version = 2;
    uint16_t width = 512, height = 342;
    std::string script;
    uint16_t page_entry_size = 0;
    // Whether the file had PAGE blocks: without them the cards keep their block order.
    bool has_pages = false;
    std::vector<RyHyperCardPageEntry> pages;
    std::vector<RyHyperCardFont> fonts;
    std::vector<RyHyperCardStyle> styles;
    std::vector<RyHyperCardLayer> cards, backgrounds;
    std::vector<RyHyperCardBitmap> bitmaps, icons, cursors;
    std::vector<RyHyperCardSound> sounds;
    // The largest id met so far; new objects take the ids above it.
    uint32_t max_id = 0;
    // How many ids the conversion gives out beyond max_id.
    uint32_t new_ids = 0;

    void RaiseId(uint32_t id)
    {
        if (id > max_id) max_id = id;
    }
};

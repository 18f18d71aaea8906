// The style of a run as the text exchange formats carry it: every attribute the run sets
// itself in one record, a mask saying which are present. Colours are 0xFFRRGGBB, each channel
// the high byte of the run's 16-bit one.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"

struct RyTextAttributes
{
    enum : uint32_t
    {
        kForeground = 0x01,
        kBackground = 0x02,
        kLinkText = 0x04,
        kImageSource = 0x08,
        kMetadata = 0x10,
        kFontName = 0x20,
        kTextStyle = 0x40,
        kTextSize = 0x80,
        kTextShift = 0x100,
    };
    uint32_t mask = 0;
    uint32_t foreground = 0;
    uint32_t background = 0;
    RyOwned<RyString> link_text;
    RyOwned<RyString> image_source;
    RyOwned<RyString> metadata;
    RyOwned<RyString> font_name;
    uint16_t text_style = 0;
    uint16_t text_size = 0;
    int32_t text_shift = 0;
};

// The same attributes read in place, for a writer that only reads them: the strings stay the
// run's and last while it is unchanged.
struct RyTextAttributesView
{
    uint32_t mask = 0;
    uint32_t foreground = 0;
    uint32_t background = 0;
    RyStringRef link_text = nullptr;
    RyStringRef image_source = nullptr;
    RyStringRef metadata = nullptr;
    RyStringRef font_name = nullptr;
    uint16_t text_style = 0;
    uint16_t text_size = 0;
    int32_t text_shift = 0;
};

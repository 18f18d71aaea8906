// The platform fonts behind the engine's font records: one per request of name, size, text
// style and printer flag, made once and handed out again for an equal request, so that records
// the cache keys apart (a name in another case, say) still share one platform font. The
// dispatch root owns the list; clearing it frees every platform font it handed out. The list
// keeps the requests; the platform makes the fonts and answers the font queries through
// RyPlatformFontHooks.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "platform/host/host_fonts.h"

// What a font record borrows from the list: the logical font and its line metrics in pixels.
struct RyPlatformFont
{
    HostFontRef font;
    uint16_t size;
    uint8_t printer;
    float ascent;
    float descent;
    float leading;
    float average_width;
    // Set while the font is pending: what checks its face and measures its lines, which needs
    // the system's fonts, and is then cleared (RyPlatformFontSettle). Null for a complete font.
    void (*settle)(RyPlatformFont &font);
};

// The font completed when it is pending; the font itself (or null) either way.
RyPlatformFont *RyPlatformFontSettle(RyPlatformFont *font);

// While one lives, the list hands out fonts that may still be pending. The font records ask
// so, and settle a font at its first use: an object that opens and never measures or draws
// text then never reads the system's fonts. Every other request gets a complete font.
class RyFontListDeferral
{
  public:
    RyFontListDeferral();
    ~RyFontListDeferral();
    RyFontListDeferral(const RyFontListDeferral &) = delete;
    RyFontListDeferral &operator=(const RyFontListDeferral &) = delete;
};

class RyFontList
{
  public:
    RyFontList() = default;
    RyFontList(const RyFontList &) = delete;
    RyFontList &operator=(const RyFontList &) = delete;
    ~RyFontList() { Clear(); }

    // The platform font of the request, made and appended on first use. An entry matches on
    // the name (caseless) and printer flag, and on size and style unless the size asked for is
    // 0, which takes any. Null only without memory or for a face the platform cannot name.
    RyPlatformFont *Lookup(RyNameRef name, const uint16_t *size, uint16_t style, uint8_t printer);
    // Destroys every entry and its platform font.
    void Clear();
    // The request the entry holding the platform font was made for; false when no entry does.
    bool DescribeFont(RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style, uint8_t &r_printer,
                      const RyPlatformFont *font) const;
    uint32_t GetCount() const;

    // The script's font queries, as the platform answers them; each ignores the font asked
    // about, and without a user interface each answers the empty list. Names: the system's
    // families, then those of the font files the engine loaded, sorted exactly and one a line
    // (a family in both stays twice). Sizes: "0", every size being available. Styles: the four
    // a style word can ask for.
    static bool GetFontNames(RyStringRef &r_list);
    static bool GetFontSizes(RyStringRef &r_list);
    static bool GetFontStyles(RyStringRef &r_list);

  private:
    struct Entry;
    Entry *m_first = nullptr;
};

// How the platform makes the fonts the list hands out and answers the script's font queries.
// Set by the application to the desktop's (RyDesktopInstall) before start-up; each left null
// answers as a platform without fonts.
struct RyPlatformFontHooks
{
    // Makes the font of the request with its size, printer flag and line metrics into r_font;
    // false, leaving it, without memory or for a face the platform cannot name. Null makes none.
    // The font may be made pending (its settle set), to be completed at its first use.
    bool (*create)(RyNameRef name, uint16_t size, uint16_t style, uint8_t printer,
                   RyPlatformFont &r_font);
    // Destroys a font create made.
    void (*destroy)(RyPlatformFont &font);
    // The answers of GetFontNames, GetFontSizes and GetFontStyles. Null answers the empty list.
    bool (*get_names)(RyStringRef &r_list);
    bool (*get_sizes)(RyStringRef &r_list);
    bool (*get_styles)(RyStringRef &r_list);
};
extern RyPlatformFontHooks RyPlatformFontLayer;

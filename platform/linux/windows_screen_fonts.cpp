// The window system's font services: the character set chosen for a face, as the engine
// numbers character sets, and font files loaded for the engine's text.
#include "foundation/values/error.h"
#include "graphics/text.h"
#include "platform/host/host_fonts.h"
#include "platform/linux/windows_screen.h"

namespace
{

struct CharsetNumber
{
    HostFontCharset charset;
    uint8_t number;
};

// The engine's numbers: 0 ansi, 1 roman, 2 japanese, 3 chinese, 4 korean, 5 arabic, 6 hebrew,
// 7 russian, 8 turkish, 11 polish, 12 greek, 13 simpleChinese, 14 thai, 15 vietnamese,
// 16 lithuanian. Any other character set is 0.
const CharsetNumber kNumbers[] = {
    {kHostFontCharsetMac, 1},         {kHostFontCharsetShiftJis, 2},
    {kHostFontCharsetBig5, 3},        {kHostFontCharsetHangul, 4},
    {kHostFontCharsetArabic, 5},      {kHostFontCharsetHebrew, 6},
    {kHostFontCharsetRussian, 7},     {kHostFontCharsetTurkish, 8},
    {kHostFontCharsetEastEurope, 11}, {kHostFontCharsetGreek, 12},
    {kHostFontCharsetGb2312, 13},     {kHostFontCharsetThai, 14},
    {kHostFontCharsetVietnamese, 15}, {kHostFontCharsetBaltic, 16},
};

} // namespace

uint8_t RyWindowsScreen::GetFontCharset(RyStringRef face)
{
    char16_t units[kHostFontFaceCapacity];
    uint32_t length = RyStringGetChars(face, {0, kHostFontFaceCapacity - 1}, units);
    HostFontCharset charset = HostFontGetCharset(units, length);
    for (const CharsetNumber &row : kNumbers)
        if (row.charset == charset) return row.number;
    return 0;
}

bool RyWindowsScreen::LoadFontFile(RyStringRef path, bool, void *&r_handle)
{
    // A file that cannot be used is an ordinary failure for the caller to report.
    if (!RyGFontAddFile(path)) return RyErrorReset(), false;
    r_handle = nullptr;
    return true;
}

bool RyWindowsScreen::UnloadFontFile(RyStringRef path, bool, void *)
{
    if (!RyGFontRemoveFile(path)) return RyErrorReset(), false;
    return true;
}

// The desktop's platform fonts behind the font list. A request's face is the name up to its
// first comma, or the face the look gives the engine's pseudo-fonts; when the system would draw
// another family for it, the face is swapped for the nearest common one and the font made again
// for English text. That check and the line metrics wait for the font's first use.
#include "platform/linux/platform_fonts.h"

#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "graphics/text.h"
#include "objects/object/object.h"

namespace
{

enum : uint16_t
{
    kStyleWeightMask = 0x0F,
    kStyleItalic = 0x100,
    kStyleOblique = 0x200,
    kObliqueOrientation = 3450,
};

// Older and other systems' faces, and what stands in for them.
const struct
{
    const char *requested;
    const char *used;
} kSubstitutes[] = {
    {"Charter", "Courier New"},
    {"Chicago", "MS Sans Serif"},
    {"Charcoal", "MS Sans Serif"},
    {"Clean", "Courier New"},
    {"Courier", "Courier New"},
    {"fixed", "MS Sans Serif"},
    {"Geneva", "MS Sans Serif"},
    {"Helvetica", "Arial"},
    {"Lucida", "Lucida Console"},
    {"LucidaBright", "Lucida Console"},
    {"LucidaTypewriter", "Lucida Console"},
    {"New Century Schoolbook", "Times New Roman"},
    {"terminal", "Courier New"},
    {"Times", "Times New Roman"},
};

// The engine's pseudo-fonts take the desktop's user-interface face; only the face, never the
// size or the style.
const char *const kPseudoFonts[] = {"(Styled Text)", "(Text)", "(Message)",
                                    "(System)",      "(Menu)", "(Tooltip)"};
const char kUserInterfaceFace[] = "sans-serif";

char16_t FoldAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

bool FaceEqualsAscii(const char16_t *face, const char *ascii)
{
    for (; *face != 0 && *ascii != 0; face++, ascii++)
        if (FoldAscii(*face) != FoldAscii(char16_t(*ascii))) return false;
    return *face == 0 && *ascii == 0;
}

void CopyAscii(char16_t (&r_face)[kHostFontFaceCapacity], const char *ascii)
{
    uint32_t i = 0;
    for (; ascii[i] != 0 && i + 1 < kHostFontFaceCapacity; i++)
        r_face[i] = char16_t(ascii[i]);
    r_face[i] = 0;
}

// The face of the request; false when it does not fit the platform's 31 units.
bool FaceOfName(RyNameRef name, char16_t (&r_face)[kHostFontFaceCapacity])
{
    RyStringRef text = RyNameGetString(name);
    for (const char *pseudo : kPseudoFonts)
        if (RyStringIsEqualToCString(text, pseudo, kRyStringOptionCaseless))
        {
            CopyAscii(r_face, kUserInterfaceFace);
            return true;
        }
    uint32_t length;
    if (!RyStringFirstIndexOfChar(text, ',', 0, kRyStringOptionExact, length))
        length = RyStringGetLength(text);
    if (length >= kHostFontFaceCapacity) return false;
    RyStringGetChars(text, {0, length}, r_face);
    r_face[length] = 0;
    return true;
}

// Whether text in the font is drawn in the face it names; also when that cannot be told (no
// text set-up), so that nothing is swapped on a guess.
bool DrawsOwnFace(HostFontRef font, uint16_t size, const char16_t *face)
{
    RyOwned<RyString> family;
    RyOwned<RyString> requested;
    uint32_t length = 0;
    while (face[length] != 0)
        length++;
    if (!RyGFontGetFamily({font, size, 0, 0, 0, 0, 0}, family.out()))
    {
        RyErrorReset();
        return true;
    }
    if (!RyStringCreateWithChars(face, length, requested.out()))
    {
        RyErrorReset();
        return true;
    }
    return RyStringIsEqualTo(family, requested, kRyStringOptionCaseless);
}

void FillMetrics(RyPlatformFont &x_font)
{
    RyGFont description{x_font.font, x_font.size, 0, 0, 0, 0, x_font.printer};
    RyGFontMetrics metrics{};
    if (RyGFontGetMetrics(description, metrics))
    {
        x_font.ascent = metrics.ascent;
        x_font.descent = metrics.descent;
        x_font.leading = metrics.leading;
    }
    const char16_t x = u'x';
    x_font.average_width = RyGMeasurePlatformText(&x, 2, description);
}

int CompareExactly(void *, RyValueRef left, RyValueRef right)
{
    return RyStringCompareTo(RyValueAs<RyString>(left), RyValueAs<RyString>(right),
                             kRyStringOptionExact);
}

bool AnswerLines(const char *lines, RyStringRef &r_list)
{
    return RyStringCreateWithCString(RyNoUI ? "" : lines, r_list);
}

// Completes a font CreateFont made: when the system would draw another family for the face,
// the face is swapped for a common one that stands in for it, made for English text; then the
// line metrics are measured. Both ask the system's fonts, so they wait for the font's first use.
void SettleFont(RyPlatformFont &r_font)
{
    HostLogicalFont logical;
    HostFontGetDescription(r_font.font, logical);
    if (!DrawsOwnFace(r_font.font, r_font.size, logical.face))
    {
        const char *used = r_font.printer != 0 ? "Arial" : nullptr;
        for (const auto &row : kSubstitutes)
            if (FaceEqualsAscii(logical.face, row.requested))
            {
                used = row.used;
                break;
            }
        if (used != nullptr) CopyAscii(logical.face, used);
        logical.charset = kHostFontCharsetAnsi;
        // Without memory for the stand-in the font keeps the face it was asked for.
        HostFontRef stand_in = nullptr;
        if (HostFontCreate(logical, stand_in))
        {
            HostFontDestroy(r_font.font);
            r_font.font = stand_in;
        }
    }
    FillMetrics(r_font);
}

bool CreateFont(RyNameRef name, uint16_t size, uint16_t style, uint8_t printer,
                RyPlatformFont &r_font)
{
    HostLogicalFont logical{};
    if (!FaceOfName(name, logical.face)) return false;
    // The size in points as a cell height at 96 pixels an inch, rounded as the platform's
    // integer scaling rounds.
    logical.height = int32_t((((uint32_t(size) * 7 + 4) / 8) * 96 + 36) / 72);
    uint32_t weight = style & kStyleWeightMask;
    logical.weight = weight <= 9 ? int32_t(weight * 100) : 0;
    logical.italic = (style & kStyleItalic) != 0;
    logical.orientation = (style & kStyleOblique) != 0 ? kObliqueOrientation : 0;
    logical.charset = kHostFontCharsetDefault;

    RyPlatformFont font{};
    if (!HostFontCreate(logical, font.font)) return false;
    font.size = size;
    font.printer = printer;
    font.settle = SettleFont;
    r_font = font;
    return true;
}

void DestroyFont(RyPlatformFont &font)
{
    HostFontDestroy(font.font);
}

bool GetFontNames(RyStringRef &r_list)
{
    if (RyNoUI) return RyStringCopy(kRyEmptyString, r_list);
    RyOwned<RyProperList> families;
    RyOwned<RyList> joined;
    if (!RyGFontListFamilies(families.out()) ||
        !RyProperListStableSort(families, false, CompareExactly, nullptr) ||
        !RyListCreateMutable('\n', joined.out()))
        return false;
    for (uint32_t i = 0; i < RyProperListGetLength(families); i++)
        if (!RyListAppend(joined, RyProperListFetchElementAtIndex(families, i))) return false;
    return RyListCopyAsString(joined, r_list);
}

bool GetFontSizes(RyStringRef &r_list)
{
    return AnswerLines("0", r_list);
}

bool GetFontStyles(RyStringRef &r_list)
{
    return AnswerLines("plain\nbold\nitalic\nbold-italic", r_list);
}

} // namespace

const RyPlatformFontHooks kRyDesktopFontHooks = {CreateFont, DestroyFont, GetFontNames,
                                                 GetFontSizes, GetFontStyles};

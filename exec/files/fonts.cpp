// The font routines: the lists of font names, sizes and styles the screen offers, the language
// of a font, measuring text in an object's font, and loading font files. Text is measured the
// way objects draw it, in the object's own font record.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exec/files/font_files.h"
#include "exec/interface/interface.h"
#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "platform/host/host_files.h"
#include "platform/interface/font_list.h"
#include "platform/interface/screen_context.h"

namespace
{

// Answers the script commands about fonts, handing most questions to the platform's font list or
// the screen. Measuring picks an output form, finds an object and formats the box that object
// reports. Loading and unloading first make the path absolute, because the resolved path is the
// key under which the list of loaded files knows a font. A refused load or unload is told in the
// result, while a path that cannot be built sets the error status.
const char kThemeFontNames[] =
    "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)\n";

struct FontLanguage
{
    const char *name;
    uint8_t charset;
};

// A character set answers the first name that carries it.
const FontLanguage kFontLanguages[] = {
    {"ansi", 0},    {"arabic", 5},     {"bulgarian", 9}, {"chinese", 3},        {"english", 0},
    {"greek", 12},  {"hebrew", 6},     {"japanese", 2},  {"korean", 4},         {"lithuanian", 16},
    {"polish", 11}, {"roman", 1},      {"russian", 7},   {"simpleChinese", 13}, {"thai", 14},
    {"turkish", 8}, {"ukrainian", 10}, {"unicode", 17},  {"utf8", 18},          {"vietnamese", 15},
    {"w", 17},      {"*", 0},
};

// The part of a font name before its first comma.
bool FamilyOf(RyStringRef font, RyStringRef &r_family)
{
    // For "Helvetica,Bold" the comma is at 9 and the range {0, 9} gives "Helvetica"; without a
    // comma the length stands in and the whole name is copied.
    uint32_t comma;
    if (!RyStringFirstIndexOfChar(font, ',', 0, kRyStringOptionExact, comma))
        comma = RyStringGetLength(font);
    return RyStringCopySubstring(font, {0, comma}, r_family);
}

void Fail(RyExecContext &context)
{
    context.SetStatus(kRyExecStatusError);
}

// The text of a script value, or with the unicode flag its bytes read as UTF-16 (an odd last
// byte is left out).
bool TextOf(RyExecContext &context, RyValueRef value, bool unicode, RyStringRef &r_text)
{
    if (!unicode) return context.ConvertToString(value, r_text);
    RyOwned<RyData> data;
    if (!context.ConvertToData(value, data.out())) return false;
    // Counts whole units: 5 bytes give 2 units and 4 bytes copied. The copy swaps nothing, so the
    // bytes are read in the machine's own order.
    uint32_t count = RyDataGetLength(data) / 2;
    std::vector<char16_t> units(count);
    if (count != 0) std::memcpy(units.data(), RyDataGetBytePtr(data), count * 2);
    return RyStringCreateWithChars(units.data(), count, r_text);
}

// A relative path is taken from the current folder.
bool ResolvePath(RyStringRef path, RyStringRef &r_resolved)
{
    // The length is tested first, so character 0 of an empty path is not asked for; such a path
    // becomes the folder followed by a slash.
    if (RyStringGetLength(path) != 0 && RyStringGetCodepointAtIndex(path, 0) == '/')
        return RyStringCopy(path, r_resolved);
    // The folder is heap memory owned here; it is freed after the format has used it, whether or
    // not that succeeded.
    char *folder = HostGetCurrentDirectory();
    if (folder == nullptr) return false;
    bool done = RyStringFormat(r_resolved, "%s/%@", folder, path);
    std::free(folder);
    return done;
}

} // namespace

void RyExecInterface::EvalFontNames(RyExecContext &context, RyStringRef, RyStringRef &r_names)
{
    RyOwned<RyString> families;
    if (!RyFontList::GetFontNames(families.out()) ||
        !RyStringFormat(r_names, "%s%@", kThemeFontNames, families.get()))
        Fail(context);
}

void RyExecInterface::EvalFontLanguage(RyExecContext &context, RyStringRef font,
                                       RyNameRef &r_language)
{
    RyOwned<RyString> family;
    if (!FamilyOf(font, family.out()))
    {
        Fail(context);
        return;
    }
    uint8_t charset = RyScreenContextGet().GetFontCharset(family);
    // The search runs in table order, so charset 0 gives "ansi" and 17 gives "unicode"; the later
    // rows with those numbers are not reached. Reordering the table changes what scripts are told.
    for (const FontLanguage &language : kFontLanguages)
        if (language.charset == charset)
        {
            if (!RyNameCreateWithNativeChars(language.name, uint32_t(std::strlen(language.name)),
                                             r_language))
                Fail(context);
            return;
        }
    // No row carries the charset. That is an answer, not a failure: the empty name goes out with
    // its own reference.
    r_language = RyValueRetain(kRyEmptyName);
}

void RyExecInterface::EvalFontSizes(RyExecContext &context, RyStringRef, RyStringRef &r_sizes)
{
    if (!RyFontList::GetFontSizes(r_sizes)) Fail(context);
}

void RyExecInterface::EvalFontStyles(RyExecContext &context, RyStringRef, int32_t,
                                     RyStringRef &r_styles)
{
    if (!RyFontList::GetFontStyles(r_styles)) Fail(context);
}

void RyExecInterface::EvalMeasureText(RyExecContext &context, RyValueRef text, RyObject *object,
                                      RyStringRef mode, bool unicode, RyStringRef &r_result)
{
    enum class Mode
    {
        kWidth,
        kSize,
        kBounds,
    } form;
    // A missing mode means width. Each branch that goes on sets form, and an unknown word is
    // refused before text is converted or measured.
    if (mode == nullptr || RyStringIsEqualTo(mode, RySTR("width"), kRyStringOptionCaseless))
        form = Mode::kWidth;
    else if (RyStringIsEqualTo(mode, RySTR("size"), kRyStringOptionCaseless))
        form = Mode::kSize;
    else if (RyStringIsEqualTo(mode, RySTR("bounds"), kRyStringOptionCaseless))
        form = Mode::kBounds;
    else
    {
        Fail(context);
        return;
    }
    if (object == nullptr) object = context.GetObject();
    RyOwned<RyString> string;
    if (object == nullptr || !TextOf(context, text, unicode, string.out()))
    {
        Fail(context);
        return;
    }
    // Widths round down, as objects lay text out; the font's metrics are whole pixels.
    RyRectangle box = object->MeasureText(string);
    int32_t width = box.width;
    // The box starts above the baseline, so y is negative: y -12 and height 15 give ascent 12 and
    // descent 3, hence a size height of 15 and bounds of 0,-12,width,3.
    int32_t ascent = -box.y;
    int32_t descent = box.height - ascent;
    bool done = false;
    switch (form)
    {
    case Mode::kWidth:
        done = RyStringFormat(r_result, "%d", width);
        break;
    case Mode::kSize:
        done = RyStringFormat(r_result, "%d,%d", width, ascent + descent);
        break;
    case Mode::kBounds:
        done = RyStringFormat(r_result, "%d,%d,%d,%d", 0, -ascent, width, descent);
        break;
    }
    if (!done) Fail(context);
}

void RyExecInterface::GetFontFilesInUse(RyExecContext &context, uint32_t &r_count,
                                        RyStringRef *&r_paths)
{
    if (!RyFontListLoadedFiles(r_count, r_paths)) Fail(context);
}

void RyExecInterface::ExecLoadFont(RyExecContext &context, RyStringRef path, bool globally)
{
    RyOwned<RyString> resolved;
    if (!ResolvePath(path, resolved.out()))
    {
        Fail(context);
        return;
    }
    if (RyFontLoadFile(resolved, globally))
        context.SetTheResultToEmpty();
    else
        context.SetTheResultToStaticCString("can't load font file");
}

void RyExecInterface::ExecUnloadFont(RyExecContext &context, RyStringRef path)
{
    // Resolved the same way as for loading, so a relative path finds its entry while the current
    // folder is the one it was loaded from. A file that is not loaded gives an empty result, like
    // a success.
    RyOwned<RyString> resolved;
    if (!ResolvePath(path, resolved.out()))
    {
        Fail(context);
        return;
    }
    if (RyFontUnloadFile(resolved))
        context.SetTheResultToEmpty();
    else
        context.SetTheResultToStaticCString("can't unload font file");
}

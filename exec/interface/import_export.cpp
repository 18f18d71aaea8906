// The export of widgets and the palette records of exports. The screen, objects and images are
// object_pixels.cpp's; files are import.cpp's, widgets are imported like created controls
// (objects.cpp).
#include <algorithm>
#include <new>
#include <vector>

#include "exec/interface/interface.h"
#include "exec/interface/widget_hooks.h"
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"

// A widget answers its kind and state, any other object an empty array.
void RyExecInterface::ExecExportWidget(RyExecContext &context, RyObject *object,
                                       RyArrayRef &r_array)
{
    // The holders release what the save hook stored on whichever way out is taken, so the error
    // return below needs no clean-up of its own.
    RyOwned<RyName> kind;
    RyOwned<RyValue> state;
    // A null object, an unset hook and a hook that answers false all end up here as "not a
    // widget".
    bool widget = object != nullptr && RyExecWidgets.save != nullptr &&
                  RyExecWidgets.save(context, *object, kind.out(), state.out());
    RyOwned<RyArray> array;
    bool made = RyArrayCreateMutable(array.out());
    if (made && widget)
    {
        RyOwned<RyName> kind_key(RyNAME("$kind")), state_key(RyNAME("$state"));
        made = kind_key && state_key &&
               RyArrayStoreValue(array, false, kind_key, RyValueOf(kind.get())) &&
               RyArrayStoreValue(array, false, state_key, state);
    }
    // A false answer from the hook has two meanings: with no error pending the object is simply no
    // widget and the empty array goes out, with one pending the saving failed and the command
    // fails too.
    if (!made || (!widget && RyErrorIsPending()))
    {
        RyErrorReset();
        r_array = nullptr;
        context.SetStatus(kRyExecStatusError);
        return;
    }
    r_array = array.take();
}

void RyExecInterface::SetStandardPalette(RyExecContext &, RyExecPalette &r_palette)
{
    r_palette = {0, nullptr, 0};
}

void RyExecInterface::SetOptimizedPalette(RyExecContext &context, const uint32_t *count,
                                          RyExecPalette &r_palette)
{
    // Without a count the palette gets 256 colours; 1 and 256 are both accepted, and on a throw
    // r_palette stays as the caller had it.
    uint32_t colors = count != nullptr ? *count : 256;
    if (colors < 1 || colors > 256)
    {
        context.Throw(kRyExecErrorExportColorCount);
        return;
    }
    r_palette = {2, nullptr, colors};
}

void RyExecInterface::SetCustomPalette(RyExecContext &context, RyStringRef colors,
                                       RyExecPalette &r_palette)
{
    // One colour a line; empty lines are skipped, any other line must read as a colour.
    std::vector<RyColor> entries;
    uint32_t length = RyStringGetLength(colors);
    // For "red\n\nblue" the lines start at 0, 4 and 5: the second is empty and skipped, and after
    // "blue" start becomes 10, past the length of 9, which ends the loop. A closing line feed
    // therefore adds no entry.
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(colors, end) != '\n')
            end++;
        if (end > start)
        {
            RyOwned<RyString> line;
            RyColor color;
            if (!RyStringCopySubstring(colors, {start, end - start}, line.out()))
            {
                RyErrorReset();
                context.SetStatus(kRyExecStatusError);
                return;
            }
            if (!RyScreenContextGet().ParseColor(line, color))
            {
                context.Throw(kRyExecErrorExportColors);
                return;
            }
            entries.push_back(color);
        }
        start = end + 1;
    }
    // An empty text, or one of line feeds alone, passes the loop without an error and is refused
    // here.
    if (entries.empty())
    {
        context.Throw(kRyExecErrorExportColors);
        return;
    }
    // The vector ends with this call, so the record gets an array of its own, which the caller
    // gives back through FreePaletteRecord; new[] here must stay paired with the delete[] there.
    auto *copy = new (std::nothrow) RyColor[entries.size()];
    if (copy == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(entries.begin(), entries.end(), copy);
    r_palette = {3, copy, uint32_t(entries.size())};
}

void RyExecInterface::FreePaletteRecord(RyExecPalette &x_palette)
{
    // The standard and optimized records hold a null pointer, which delete[] accepts; clearing the
    // record afterwards lets it be freed twice without harm.
    delete[] x_palette.colors;
    x_palette = {0, nullptr, 0};
}

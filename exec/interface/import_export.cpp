// The import and export routines of widgets, and the palette records of exports. A widget array
// is checked. The screen, objects and images are object_pixels.cpp's; files are import.cpp's.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "exec/interface/interface.h"
#include "foundation/collections/array.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "platform/interface/screen_context.h"
#include "script/error_numbers.h"
#include "stack/core/stack.h"

namespace
{

// The array's value under the key, converted by the context; false when it has none or it does
// not convert.
template <typename T>
bool FetchAs(RyExecContext &context, RyArrayRef array, const char *key,
             bool (*convert)(RyExecContext &, RyValueRef, T &), T &r_value)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), name.out()) ||
        !RyArrayFetchValue(array, false, name, value))
    {
        RyErrorReset();
        return false;
    }
    bool converted = convert(context, value, r_value);
    RyErrorReset();
    return converted;
}

} // namespace

// The array is checked whole before anything is made: a usable kind name and a state array.
// The widget module binds the kind; until a kind is known here nothing is made.
void RyExecInterface::ExecImportWidget(RyExecContext &context, RyArrayRef array,
                                       RyObject *container)
{
    RyObject *owner = container != nullptr ? container : RyObjectHandle::Get(RyDefaultStack);
    RyObject *stack = owner != nullptr ? owner->GetStack() : nullptr;
    if (stack == nullptr || stack->GetType() != kRyTypeStack ||
        static_cast<RyStack *>(stack)->CantModify())
        return context.Throw(kRyExecErrorNotModifiable);
    RyOwned<RyName> kind;
    RyOwned<RyArray> state;
    bool usable =
        FetchAs<RyNameRef>(
            context, array, "$kind",
            [](RyExecContext &c, RyValueRef v, RyNameRef &r) { return c.ConvertToName(v, r); },
            kind.out()) &&
        !RyNameIsEmpty(kind) &&
        FetchAs<RyArrayRef>(
            context, array, "$state",
            [](RyExecContext &c, RyValueRef v, RyArrayRef &r)
            { return c.ConvertToArray(v, r, true); },
            state.out());
    if (!usable) context.Throw(kRyExecErrorImportWidgetArray);
}

void RyExecInterface::ExecExportWidget(RyExecContext &context, RyObject *, RyArrayRef &r_array)
{
    // No object of this build is a widget.
    if (!RyArrayCreateMutable(r_array))
    {
        RyErrorReset();
        r_array = nullptr;
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::SetStandardPalette(RyExecContext &, RyExecPalette &r_palette)
{
    r_palette = {0, nullptr, 0};
}

void RyExecInterface::SetOptimizedPalette(RyExecContext &context, const uint32_t *count,
                                          RyExecPalette &r_palette)
{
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
    if (entries.empty())
    {
        context.Throw(kRyExecErrorExportColors);
        return;
    }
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
    delete[] x_palette.colors;
    x_palette = {0, nullptr, 0};
}

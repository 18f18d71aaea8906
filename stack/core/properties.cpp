// The stack's own property rows, ahead of the object rows: the view's full-screen and scale
// settings, whether it is laid out for printing, the external libraries it names and what the
// loaded ones offer.
#include <cmath>
#include <iterator>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/externals/external.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"
#include "stack/core/stack.h"

namespace
{

RyStack &StackOf(const RyPropertyTarget &target)
{
    return *static_cast<RyStack *>(target.object);
}

void GetExternals(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyStringRef externals = StackOf(target).GetExternals();
    *static_cast<RyStringRef *>(r_value) =
        RyValueRetain(externals != nullptr ? externals : kRyEmptyString);
}

// Libraries already loaded stay loaded: the new names count from the window's next opening.
void SetExternals(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    StackOf(target).SetExternals(*static_cast<const RyStringRef *>(value));
}

// Type 1 the commands, 2 the functions, 0 the libraries; empty without loaded externals.
template <uint32_t Type>
void GetLoaded(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyExternalHandlerList *list = StackOf(target).GetExternalHandlers();
    auto &r_text = *static_cast<RyStringRef *>(r_value);
    if (list == nullptr)
    {
        r_text = RyValueRetain(kRyEmptyString);
        return;
    }
    bool made = Type == 0 ? list->ListExternals(r_text) : list->ListHandlers(Type, r_text);
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void GetFullscreen(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).IsFullScreen();
}

// Full screen on the display the window lies on most.
void SetFullscreen(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyStack &stack = StackOf(target);
    stack.SetFullScreen(*static_cast<const bool *>(value),
                        RyStack::FindDisplayRect(stack.GetWindowRect()));
}

const RyEnumElement kFullscreenModes[] = {
    {"", 1, false},         {"exactfit", 2, false}, {"letterbox", 3, false},
    {"noborder", 4, false}, {"noscale", 5, false},  {"showAll", 6, false},
};
const RyEnumTable kFullscreenModeEnum = {"Interface.StackFullscreenMode",
                                         std::size(kFullscreenModes), kFullscreenModes};

void GetFullscreenMode(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = StackOf(target).GetFullscreenMode();
}

void SetFullscreenMode(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    StackOf(target).SetFullscreenMode(*static_cast<const uint32_t *>(value));
}

void GetScaleFactor(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<double *>(r_value) = StackOf(target).GetScaleFactorSetting();
}

void SetScaleFactor(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    double scale = *static_cast<const double *>(value);
    // Not NaN either: nothing would ever compare equal to it again.
    if (!(scale > 0) || !std::isfinite(scale))
    {
        context.Throw(kRyExecErrorBadScaleFactor);
        return;
    }
    StackOf(target).SetScaleFactorSetting(float(scale));
}

void GetFormatForPrinting(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).GetFormatForPrinting();
}

void SetFormatForPrinting(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    StackOf(target).SetFormatForPrinting(*static_cast<const bool *>(value));
}

void GetAcceleratedRendering(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = StackOf(target).HasTileCache();
}

void SetAcceleratedRendering(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyStack &stack = StackOf(target);
    bool on = *static_cast<const bool *>(value);
    if (on != stack.HasTileCache()) stack.SetTileCacheEnabled(on);
}

const RyEnumElement kCompositorTypes[] = {
    {"", 0, false},
    {"none", 0, true},
    {"Software", 1, false},
    {"CoreGraphics", 2, false},
    {"opengl", 3, false},
    {"Static OpenGL", 4, false},
    {"Dynamic OpenGL", 5, false},
};
const RyEnumTable kCompositorTypeEnum = {"Interface.CompositorType", std::size(kCompositorTypes),
                                         kCompositorTypes};

void GetCompositorType(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = StackOf(target).GetCompositorType();
}

void SetCompositorType(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    constexpr uint32_t kOpenGL = 3, kStaticOpenGL = 4, kDynamicOpenGL = 5;
    uint32_t type = *static_cast<const uint32_t *>(value);
    // The plain OpenGL name asks for the best of the two OpenGL compositors.
    if (type == kOpenGL)
        type = RyStack::IsCompositorTypeAvailable(kDynamicOpenGL) ? kDynamicOpenGL : kStaticOpenGL;
    if (!RyStack::IsCompositorTypeAvailable(type))
    {
        context.Throw(kRyExecErrorCompositorUnavailable);
        return;
    }
    StackOf(target).SetCompositorType(type);
}

// Empty without a cache.
template <uint32_t (RyStack::*Get)() const>
void GetCompositorSetting(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    const RyStack &stack = StackOf(target);
    uint32_t *&r_slot = *static_cast<uint32_t **>(r_value);
    if (!stack.HasTileCache())
        r_slot = nullptr;
    else
        *r_slot = (stack.*Get)();
}

void SetCompositorCacheLimit(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value)
{
    if (value == nullptr)
    {
        context.Throw(kRyExecErrorCompositorValueEmpty);
        return;
    }
    StackOf(target).SetCompositorCacheLimit(*static_cast<const uint32_t *>(value));
}

void SetCompositorTileSize(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
{
    if (value == nullptr)
    {
        context.Throw(kRyExecErrorCompositorValueEmpty);
        return;
    }
    uint32_t size = *static_cast<const uint32_t *>(value);
    if (!RyStack::IsValidCompositorTileSize(size))
    {
        context.Throw(kRyExecErrorBadTileSize);
        return;
    }
    StackOf(target).SetCompositorTileSize(size);
}

constexpr RyPropertyInfo kStackRows[] = {
    RyPropertyRow(kRyPropertyFullscreen, kRyPropertyTypeBool, nullptr, GetFullscreen,
                  SetFullscreen),
    RyPropertyRow(kRyPropertyFullscreenMode, kRyPropertyTypeEnum, &kFullscreenModeEnum,
                  GetFullscreenMode, SetFullscreenMode),
    RyPropertyRow(kRyPropertyScaleFactor, kRyPropertyTypeDouble, nullptr, GetScaleFactor,
                  SetScaleFactor),
    RyPropertyRow(kRyPropertyAcceleratedRendering, kRyPropertyTypeBool, nullptr,
                  GetAcceleratedRendering, SetAcceleratedRendering),
    RyPropertyRow(kRyPropertyCompositorType, kRyPropertyTypeEnum, &kCompositorTypeEnum,
                  GetCompositorType, SetCompositorType),
    RyPropertyRow(kRyPropertyCompositorCacheLimit, kRyPropertyTypeOptionalUInt32, nullptr,
                  GetCompositorSetting<&RyStack::GetCompositorCacheLimit>, SetCompositorCacheLimit),
    RyPropertyRow(kRyPropertyCompositorTileSize, kRyPropertyTypeOptionalUInt32, nullptr,
                  GetCompositorSetting<&RyStack::GetCompositorTileSize>, SetCompositorTileSize),
    RyPropertyRow(kRyPropertyFormatForPrinting, kRyPropertyTypeBool, nullptr, GetFormatForPrinting,
                  SetFormatForPrinting),
    RyPropertyRow(kRyPropertyExternals, kRyPropertyTypeString, nullptr, GetExternals, SetExternals),
    RyPropertyRow(kRyPropertyExternalCommands, kRyPropertyTypeString, nullptr,
                  GetLoaded<kRyExternalHandlerCommand>, nullptr),
    RyPropertyRow(kRyPropertyExternalFunctions, kRyPropertyTypeString, nullptr,
                  GetLoaded<kRyExternalHandlerFunction>, nullptr),
    RyPropertyRow(kRyPropertyExternalPackages, kRyPropertyTypeString, nullptr, GetLoaded<0>,
                  nullptr),
};

constexpr auto kStackIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kStackRows, kRyObjectPropertyTable);
constexpr RyPropertyTable kStackTable = RyPropertyTableMake(kStackRows, kStackIndex);

} // namespace

const RyPropertyTable *RyStack::GetPropertyTable() const
{
    return &kStackTable;
}

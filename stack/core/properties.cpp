// The stack's own property rows, ahead of the object rows: its window, what it is and holds,
// the view's full-screen and scale settings, whether it is laid out for printing, the external
// libraries it names and what the loaded ones offer, and the object properties a stack has not.
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/collections/array.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/externals/external.h"
#include "objects/properties/property_table.h"
#include "script/enum_tables.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "stack/compositing/tile_cache.h"
#include "stack/control/properties.h"
#include "stack/core/decorations.h"
#include "stack/core/property_accessors.h"
#include "stack/core/redrawing_rows.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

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

// The tile cache's counts by name, or the one the key names; empty without a cache or for a
// name that is none of them.
void GetCompositorStatistics(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyValueRef &r_slot = *static_cast<RyValueRef *>(r_value);
    RyTileCacheStatistics statistics;
    if (!StackOf(target).GetCompositorStatistics(statistics))
    {
        r_slot = RyValueRetain(RyValueOf(kRyEmptyString));
        return;
    }
    const struct
    {
        const char *name;
        uint32_t value;
    } counts[] = {
        {"tileSize", statistics.tile_size},
        {"cacheLimit", statistics.cache_limit},
        {"textureBytes", statistics.texture_bytes},
        {"cachedTiles", statistics.cached_tiles},
        {"textures", statistics.textures},
        {"solidTiles", statistics.solid_tiles},
        {"discardedTiles", statistics.discarded_tiles},
        {"freeTiles", statistics.free_tiles},
        {"sprites", statistics.sprites},
        {"sceneryLayers", statistics.scenery_layers},
        {"renderedSceneryTiles", statistics.rendered_scenery_tiles},
        {"renderedSpriteTiles", statistics.rendered_sprite_tiles},
    };
    RyOwned<RyArray> array;
    bool ok = RyArrayCreateMutable(array.out());
    for (const auto &count : counts)
    {
        RyOwned<RyName> name;
        RyOwned<RyNumber> number;
        ok = ok &&
             RyNameCreateWithNativeChars(count.name, uint32_t(std::strlen(count.name)),
                                         name.out()) &&
             RyNumberCreateWithUnsignedInteger(count.value, number.out()) &&
             RyArrayStoreValue(array.get(), false, name.get(), RyValueOf(number.get()));
    }
    if (!ok)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyValueRef element = nullptr;
    if (target.key == nullptr || RyNameIsEmpty(target.key))
        r_slot = RyValueOf(array.take());
    else if (RyArrayFetchValue(array.get(), false, target.key, element))
        r_slot = RyValueRetain(element);
    else
        r_slot = RyValueRetain(RyValueOf(kRyEmptyString));
}

const RyEnumElement kStyles[] = {
    {"modeless", 3, false}, {"palette", 4, false},  {"shadow", 4, false},  {"roundrect", 4, false},
    {"modal", 5, false},    {"dialog", 5, false},   {"movable", 5, false}, {"sheet", 6, false},
    {"drawer", 13, true},   {"toplevel", 1, false},
};
const RyEnumTable kStyleEnum = {"Interface.StackStyle", std::size(kStyles), kStyles};

const RyEnumElement kCharsets[] = {{"ISO", 0, true}, {"MacOS", 1, true}};
const RyEnumTable kCharsetEnum = {"Interface.Charset", std::size(kCharsets), kCharsets};

void GetCharset(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = 0;
}

// The stack's look is what every object in it inherits: every open window is redrawn.
void DirtyAllStacks(RyObject &)
{
    RyRedrawDirtyAllStacks();
}

// The object table's row of the property with the stack's own setter.
template <uint32_t Id, RyPropertySetter Setter> constexpr RyPropertyInfo RyStackObjectRow()
{
    RyPropertyInfo row = RyObjectPlainRow(Id);
    row.setter = Setter;
    return row;
}

// A row with separate plain and effective forms.
constexpr RyPropertyInfo RyFormRow(uint32_t id, bool effective, RyPropertyValueType type,
                                   const void *info, RyPropertyGetter getter,
                                   RyPropertySetter setter)
{
    return {id, effective, type, info, getter, setter, true, false, kRyPropertyModeObject};
}

// A row the stack answers with neither getter nor setter: the object property means nothing
// for a window.
constexpr RyPropertyInfo RyRefusedRow(uint32_t id)
{
    return RyPropertyRow(id, kRyPropertyTypeAny, nullptr, nullptr, nullptr);
}

using A = RyStackPropertyAccessors;

constexpr RyPropertyInfo kStackRows[] = {
    RyPropertyRow(kRyPropertyNumber, kRyPropertyTypeUInt32, nullptr, A::GetNumber, nullptr),
    RyPropertyRow(kRyPropertyLayer, kRyPropertyTypeInt32, nullptr, A::GetFixedInt<0>, nullptr),
    RyFormRow(kRyPropertyFileName, false, kRyPropertyTypeString, nullptr, A::GetFileName,
              A::SetFileName),
    RyFormRow(kRyPropertyFileName, true, kRyPropertyTypeString, nullptr, A::GetEffectiveFileName,
              nullptr),
    RyPropertyRow(kRyPropertySaveCompressed, kRyPropertyTypeBool, nullptr, A::GetTrue,
                  A::SetIgnored),
    RyPropertyRow(kRyPropertyCantAbort, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagCantAbort>, A::SetFlag<kRyStackFlagCantAbort>),
    RyPropertyRow(kRyPropertyCantDelete, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagCantDelete>, A::SetFlag<kRyStackFlagCantDelete>),
    RyPropertyRow(kRyPropertyStyle, kRyPropertyTypeEnum, &kStyleEnum, A::GetStyle, A::SetStyle),
    RyPropertyRow(kRyPropertyCantModify, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagCantModify>, A::SetCantModify),
    RyPropertyRow(kRyPropertyDestroyStack, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagDestroyStack>, A::SetFlag<kRyStackFlagDestroyStack>),
    RyPropertyRow(kRyPropertyDestroyWindow, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagDestroyWindow>, A::SetFlag<kRyStackFlagDestroyWindow>),
    RyPropertyRow(kRyPropertyDynamicPaths, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagDynamicPaths>, A::SetFlag<kRyStackFlagDynamicPaths>),
    RyPropertyRow(kRyPropertyAlwaysBuffer, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagAlwaysBuffer>, A::SetFlag<kRyStackFlagAlwaysBuffer>),
    RyPropertyRow(kRyPropertyLabel, kRyPropertyTypeString, nullptr, A::GetLabel, A::SetLabel),
    RyPropertyRow(kRyPropertyUnicodeLabel, kRyPropertyTypeData, nullptr, A::GetUnicodeLabel,
                  A::SetUnicodeLabel),
    RyPropertyRow(kRyPropertyCloseBox, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationClose, false, true>,
                  A::SetDecoration<kRyDecorationClose, false, true>),
    RyPropertyRow(kRyPropertyZoomBox, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationMaximize, false, true>,
                  A::SetDecoration<kRyDecorationMaximize, false, true>),
    RyPropertyRow(kRyPropertyDraggable, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationTitle, false, false>,
                  A::SetDecoration<kRyDecorationTitle, false, false>),
    RyPropertyRow(kRyPropertyCollapseBox, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationMinimize, false, true>,
                  A::SetDecoration<kRyDecorationMinimize, false, true>),
    RyPropertyRow(kRyPropertyLiveResizing, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationLiveResizing, false, true>,
                  A::SetDecoration<kRyDecorationLiveResizing, false, true>),
    RyPropertyRow(kRyPropertySystemWindow, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationSystem, false, true>,
                  A::SetDecoration<kRyDecorationSystem, false, true>),
    RyPropertyRow(kRyPropertyMetal, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationMetal, false, true>,
                  A::SetDecoration<kRyDecorationMetal, false, true>),
    RyPropertyRow(kRyPropertyShadow, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationNoShadow, true, true>,
                  A::SetDecoration<kRyDecorationNoShadow, true, true>),
    RyPropertyRow(kRyPropertyResizable, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagResizable>, A::SetResizable),
    RyPropertyRow(kRyPropertyMaximizeBox, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationMaximize, false, true>,
                  A::SetDecoration<kRyDecorationMaximize, false, true>),
    RyPropertyRow(kRyPropertyMinimizeBox, kRyPropertyTypeBool, nullptr,
                  A::GetDecoration<kRyDecorationMinimize, false, true>,
                  A::SetDecoration<kRyDecorationMinimize, false, true>),
    RyPropertyRow(kRyPropertyMinWidth, kRyPropertyTypeUInt16, nullptr, A::GetLimit<0>,
                  A::SetLimit<0>),
    RyPropertyRow(kRyPropertyMaxWidth, kRyPropertyTypeUInt16, nullptr, A::GetLimit<2>,
                  A::SetLimit<2>),
    RyPropertyRow(kRyPropertyMinHeight, kRyPropertyTypeUInt16, nullptr, A::GetLimit<1>,
                  A::SetLimit<1>),
    RyPropertyRow(kRyPropertyMaxHeight, kRyPropertyTypeUInt16, nullptr, A::GetLimit<3>,
                  A::SetLimit<3>),
    RyPropertyRow(kRyPropertyIconic, kRyPropertyTypeBool, nullptr, A::GetIconic, A::SetIconic),
    RyPropertyRow(kRyPropertyStartUpIconic, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagStartUpIconic>, A::SetFlag<kRyStackFlagStartUpIconic>),
    RyPropertyRow(kRyPropertyIcon, kRyPropertyTypeUInt32, nullptr, A::GetIcon, A::SetIcon),
    RyPropertyRow(kRyPropertyMainStack, kRyPropertyTypeString, nullptr, A::GetMainStack,
                  A::SetMainStack),
    RyPropertyRow(kRyPropertySubstacks, kRyPropertyTypeString, nullptr, A::GetSubstacks,
                  A::SetSubstacks),
    RyPropertyRow(kRyPropertyBackgroundNames, kRyPropertyTypeString, nullptr,
                  A::GetGroups<false, true>, nullptr),
    RyPropertyRow(kRyPropertyBackgroundIds, kRyPropertyTypeLinesOfUInts, nullptr,
                  A::GetGroups<false, false>, nullptr),
    RyPropertyRow(kRyPropertySharedGroupNames, kRyPropertyTypeString, nullptr,
                  A::GetGroups<true, true>, nullptr),
    RyPropertyRow(kRyPropertySharedGroupIds, kRyPropertyTypeLinesOfUInts, nullptr,
                  A::GetGroups<true, false>, nullptr),
    RyPropertyRow(kRyPropertyCardIds, kRyPropertyTypeLinesOfUInts, nullptr, A::GetCardIds, nullptr),
    RyPropertyRow(kRyPropertyCardNames, kRyPropertyTypeString, nullptr, A::GetCardNames, nullptr),
    RyPropertyRow(kRyPropertyEditBackground, kRyPropertyTypeBool, nullptr, A::GetEditBackground,
                  A::SetEditBackground),
    RyPropertyRow(kRyPropertyMode, kRyPropertyTypeInt32, nullptr, A::GetMode, nullptr),
    RyPropertyRow(kRyPropertyWindowManagerPlace, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagWmPlace>, A::SetFlag<kRyStackFlagWmPlace>),
    RyPropertyRow(kRyPropertyWindowId, kRyPropertyTypeUInt32, nullptr, A::GetWindowId, nullptr),
    RyPropertyRow(kRyPropertyPixmapId, kRyPropertyTypeUInt32, nullptr, A::GetFixed<0>, nullptr),
    RyPropertyRow(kRyPropertyHcAddressing, kRyPropertyTypeBool, nullptr,
                  A::GetFlag<kRyStackFlagHcAddressing>, A::SetFlag<kRyStackFlagHcAddressing>),
    RyPropertyRow(kRyPropertyHcStack, kRyPropertyTypeBool, nullptr, A::GetFlag<kRyStackFlagHcStack>,
                  nullptr),
    RyPropertyRow(kRyPropertySize, kRyPropertyTypeUInt32, nullptr, A::GetFixed<10000>, nullptr),
    RyPropertyRow(kRyPropertyFreeSize, kRyPropertyTypeUInt32, nullptr, A::GetFixed<0>, nullptr),
    RyPropertyRow(kRyPropertyLockScreen, kRyPropertyTypeBool, nullptr, A::GetLockScreen,
                  A::SetLockScreen),
    RyPropertyRow(kRyPropertyStackFiles, kRyPropertyTypeString, nullptr, A::GetStackFiles,
                  A::SetStackFiles),
    RyPropertyRow(kRyPropertyMenuBar, kRyPropertyTypeString, nullptr, A::GetMenubar, A::SetMenubar),
    RyPropertyRow(kRyPropertyEditMenus, kRyPropertyTypeBool, nullptr, A::GetEditMenus,
                  A::SetEditMenus),
    RyPropertyRow(kRyPropertyScroll, kRyPropertyTypeInt32, nullptr, A::GetScroll, nullptr),
    RyPropertyRow(kRyPropertyCharset, kRyPropertyTypeEnum, &kCharsetEnum, GetCharset, nullptr),
    RyFormRow(kRyPropertyLinkColor, false, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkColor, false>, A::SetLinkColor<kRyLinkColor>),
    RyFormRow(kRyPropertyLinkColor, true, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkColor, true>, nullptr),
    RyFormRow(kRyPropertyLinkHiliteColor, false, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkHiliteColor, false>, A::SetLinkColor<kRyLinkHiliteColor>),
    RyFormRow(kRyPropertyLinkHiliteColor, true, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkHiliteColor, true>, nullptr),
    RyFormRow(kRyPropertyLinkVisitedColor, false, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkVisitedColor, false>, A::SetLinkColor<kRyLinkVisitedColor>),
    RyFormRow(kRyPropertyLinkVisitedColor, true, kRyPropertyTypeCustom, &kRyNamedColorType,
              A::GetLinkColor<kRyLinkVisitedColor, true>, nullptr),
    RyFormRow(kRyPropertyShowGroups, false, kRyPropertyTypeOptionalBool, nullptr,
              A::GetUnderlineLinks, A::SetUnderlineLinks),
    RyFormRow(kRyPropertyShowGroups, true, kRyPropertyTypeBool, nullptr,
              A::GetEffectiveUnderlineLinks, nullptr),
    RyPropertyRow(kRyPropertyWindowShape, kRyPropertyTypeUInt32, nullptr, A::GetWindowShape,
                  A::SetWindowShape),
    RyPropertyRow(kRyPropertyScreen, kRyPropertyTypeInt32, nullptr, A::GetScreen, nullptr),
    RyPropertyRow(kRyPropertyRecentCards, kRyPropertyTypeString, nullptr,
                  A::GetRecentCards<kRyPropertyLongId>, nullptr),
    RyPropertyRow(kRyPropertyRecentNames, kRyPropertyTypeString, nullptr,
                  A::GetRecentCards<kRyPropertyShortName>, nullptr),
    RyPropertyRow(kRyPropertyDocumentFileName, kRyPropertyTypeString, nullptr,
                  A::GetDocumentFileName, A::SetDocumentFileName),
    RyStackObjectRow<kRyPropertyId, A::SetId>(),
    RyStackObjectRow<kRyPropertyVisible, A::SetVisible>(),
    RyStackObjectRow<kRyPropertyBlendLevel, A::SetBlendLevel>(),
    RyPropertyRow(kRyPropertyCurrentCard, kRyPropertyTypeString, nullptr, A::GetCurrentCard,
                  A::SetCurrentCard),
    RyPropertyRow(kRyPropertyModifiedMark, kRyPropertyTypeBool, nullptr, A::GetModifiedMark,
                  A::SetModifiedMark),
    RyFormRow(kRyPropertyDeferScreenUpdates, false, kRyPropertyTypeBool, nullptr,
              A::GetDeferUpdates, A::SetDeferUpdates),
    RyFormRow(kRyPropertyDeferScreenUpdates, true, kRyPropertyTypeBool, nullptr,
              A::GetEffectiveDeferUpdates, nullptr),
    RyPropertyRow(kRyPropertyIgnoreMouseEvents, kRyPropertyTypeBool, nullptr,
                  A::GetIgnoreMouseEvents, A::SetIgnoreMouseEvents),
    RyPropertyRow(kRyPropertyDecorations, kRyPropertyTypeCustom, &kRyStackDecorationsType,
                  A::GetDecorations, A::SetDecorations),
    RyRefusedRow(kRyPropertyShowBorder),
    RyRefusedRow(kRyPropertyBorderWidth),
    RyRefusedRow(kRyPropertyEnabled),
    RyRefusedRow(kRyPropertyDisabled),
    RyRefusedRow(kRyPropertyThreeD),
    RyRefusedRow(kRyPropertyLockLocation),
    RyRefusedRow(kRyPropertyToolTip),
    RyRefusedRow(kRyPropertyUnicodeToolTip),
    RyPropertyRow(kRyPropertyScriptOnly, kRyPropertyTypeBool, nullptr, A::GetScriptOnly,
                  A::SetScriptOnly),
    RyFormRow(kRyPropertyShowInvisibles, false, kRyPropertyTypeOptionalBool, nullptr,
              A::GetShowInvisibles, A::SetShowInvisibles),
    RyFormRow(kRyPropertyShowInvisibles, true, kRyPropertyTypeBool, nullptr,
              A::GetEffectiveShowInvisibles, nullptr),
    RyPropertyRow(kRyPropertyMinStackFileVersion, kRyPropertyTypeString, nullptr,
                  A::GetMinStackFileVersion, nullptr),
    RY_INHERITED_LOOK_ROWS(DirtyAllStacks),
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
    RyEffectRow(kRyPropertyCompositorStatistics, true, GetCompositorStatistics, nullptr),
    RyEffectRow(kRyPropertyCompositorStatistics, false, GetCompositorStatistics, nullptr),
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

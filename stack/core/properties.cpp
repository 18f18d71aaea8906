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

constexpr uint16_t kExecErrorBadScaleFactor = 802;

void SetScaleFactor(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    double scale = *static_cast<const double *>(value);
    // Not NaN either: nothing would ever compare equal to it again.
    if (!(scale > 0) || !std::isfinite(scale))
    {
        context.Throw(kExecErrorBadScaleFactor);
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

constexpr RyPropertyInfo kStackRows[] = {
    RyPropertyRow(306, kRyPropertyTypeBool, nullptr, GetFullscreen, SetFullscreen),
    RyPropertyRow(307, kRyPropertyTypeEnum, &kFullscreenModeEnum, GetFullscreenMode,
                  SetFullscreenMode),
    RyPropertyRow(308, kRyPropertyTypeDouble, nullptr, GetScaleFactor, SetScaleFactor),
    RyPropertyRow(371, kRyPropertyTypeBool, nullptr, GetFormatForPrinting, SetFormatForPrinting),
    RyPropertyRow(338, kRyPropertyTypeString, nullptr, GetExternals, SetExternals),
    RyPropertyRow(340, kRyPropertyTypeString, nullptr, GetLoaded<kRyExternalHandlerCommand>,
                  nullptr),
    RyPropertyRow(341, kRyPropertyTypeString, nullptr, GetLoaded<kRyExternalHandlerFunction>,
                  nullptr),
    RyPropertyRow(339, kRyPropertyTypeString, nullptr, GetLoaded<0>, nullptr),
};

constexpr auto kStackIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kStackRows, kRyObjectPropertyTable);
constexpr RyPropertyTable kStackTable = RyPropertyTableMake(kStackRows, kStackIndex);

} // namespace

const RyPropertyTable *RyStack::GetPropertyTable() const
{
    return &kStackTable;
}

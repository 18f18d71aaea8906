// The stack's own property rows, ahead of the object rows: the external libraries it names and
// what the loaded ones offer.
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "objects/external.h"
#include "objects/object_property_table.h"
#include "script/exec_context.h"
#include "stack/control_properties.h"
#include "stack/stack.h"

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

constexpr RyPropertyInfo kStackRows[] = {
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

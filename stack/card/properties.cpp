// The card's own property rows, ahead of the object rows: its number, its flags, the bounds of
// what it shows, the lists of its controls and groups, its default button, the geometry it
// only answers (its size follows its window), the object properties a card has not, and the
// look its controls inherit, which redraws the whole window.
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/appearance/geometry.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/control/properties.h"
#include "stack/core/redrawing_rows.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

RyCard &CardOf(const RyPropertyTarget &target)
{
    return *static_cast<RyCard *>(target.object);
}

void Failed(RyExecContext &context)
{
    RyErrorReset();
    context.SetStatus(kRyExecStatusError);
}

// Each control of the card in layer order, its entries resolved for the walk; a closed card
// keeps no handles afterwards.
template <typename Visit> void ForEachControl(RyCard &card, Visit visit)
{
    if (RyCardControlRef *head = card.GetControls())
    {
        RyCardControlRef *entry = head;
        do
        {
            if (RyControl *control = entry->GetControl())
                if (!visit(*control)) break;
            entry = entry->GetNext();
        } while (entry != head);
    }
    if (card.GetOpenCount() == 0) card.DropControlCaches();
}

void GetNumber(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyCard &card = CardOf(target);
    RyStack *stack = card.GetCardStack();
    uint32_t number = 0;
    if (stack != nullptr)
        if (RyCard *at = stack->GetCards()) do
            {
                number++;
                if (at == &card) break;
                at = static_cast<RyCard *>(at->Next());
            } while (at != stack->GetCards());
    *static_cast<uint32_t *>(r_value) = number;
}

void SetNumber(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    RyCard &card = CardOf(target);
    if (RyStack *stack = card.GetCardStack())
        stack->MoveCardToNumber(&card, *static_cast<const uint32_t *>(value));
}

template <uint32_t Bit> void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = (CardOf(target).GetFlags() & Bit) != 0;
}

template <uint32_t Bit>
void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    (void)CardOf(target).ChangeFlag(*static_cast<const bool *>(value), Bit);
}

void GetTrue(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<bool *>(r_value) = true;
}

void SetIgnored(RyExecContext &, const RyPropertyTarget &, const void *) {}

// Which: 0 left, 1 top, 2 width, 3 height, 4 the rectangle.
template <uint32_t Which>
void GetFormatted(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    RyRectangle bounds = RyCardGetVisibleBounds(CardOf(target));
    if (Which == 4)
        *static_cast<RyRectangle *>(r_value) = bounds;
    else
        *static_cast<int32_t *>(r_value) = Which == 0   ? bounds.x
                                           : Which == 1 ? bounds.y
                                           : Which == 2 ? bounds.width
                                                        : bounds.height;
}

enum ListKind : uint32_t
{
    kBackgrounds,
    kSharedGroups,
    kGroups,
    kChildControls,
    kControls,
};

// The list of the kind, of names or of ids, one line each; the controls list has each group's
// own list of its descendants after it.
template <ListKind Kind, bool Names>
void GetList(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyOwned<RyList> list;
    bool made = RyListCreateMutable('\n', list.out());
    ForEachControl(
        CardOf(target),
        [&](RyControl &control)
        {
            bool group = control.GetType() == kRyTypeGroup;
            bool listed =
                Kind == kChildControls || Kind == kControls ||
                (group &&
                 (Kind == kGroups || (Kind == kBackgrounds && control.ActsAsBackground()) ||
                  (Kind == kSharedGroups && static_cast<RyGroup &>(control).IsShared())));
            if (!listed) return made;
            RyOwned<RyString> item;
            made = made &&
                   (Names ? control.FormatNameProperty(kRyPropertyShortName, 0, item.out())
                          : RyStringFormat(item.out(), "%d", int(control.GetId()))) &&
                   RyListAppend(list, RyValueOf(item.get()));
            if (made && Kind == kControls && group)
            {
                RyOwned<RyString> inside;
                made =
                    control.GetStringProp(context, target.part_id,
                                          Names ? kRyPropertyControlNames : kRyPropertyControlIds,
                                          false, inside.out()) &&
                    (RyStringIsEmpty(inside) || RyListAppend(list, RyValueOf(inside.get())));
            }
            return made;
        });
    if (!made || !RyListCopyAsString(list, *static_cast<RyStringRef *>(r_value))) Failed(context);
}

void GetDefaultButton(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
{
    RyObject *button = CardOf(target).GetDefaultButton();
    auto &r_text = *static_cast<RyStringRef *>(r_value);
    if (button == nullptr)
        r_text = RyValueRetain(kRyEmptyString);
    else if (!button->FormatNameProperty(kRyPropertyLongId, 0, r_text))
        Failed(context);
}

void DirtyCardStack(RyObject &object)
{
    if (RyStack *stack = static_cast<RyCard &>(object).GetCardStack()) stack->DirtyAll();
}

// The object's geometry getter, answered for both forms and never set.
constexpr RyPropertyInfo GeometryRow(uint32_t id, bool effective)
{
    RyPropertyInfo row = RyObjectPlainRow(id);
    row.effective = effective;
    row.has_effective = true;
    row.setter = nullptr;
    return row;
}

constexpr RyPropertyInfo RefusedRow(uint32_t id)
{
    return RyPropertyRow(id, kRyPropertyTypeAny, nullptr, nullptr, nullptr);
}

constexpr RyPropertyInfo kCardRows[] = {
    RyPropertyRow(kRyPropertyLayer, kRyPropertyTypeUInt32, nullptr, GetNumber, SetNumber),
    RyPropertyRow(kRyPropertyNumber, kRyPropertyTypeUInt32, nullptr, GetNumber, SetNumber),
    RyPropertyRow(kRyPropertyCantDelete, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyCardFlagCantDelete>, SetFlag<kRyCardFlagCantDelete>),
    RyPropertyRow(kRyPropertyDontSearch, kRyPropertyTypeBool, nullptr,
                  GetFlag<kRyCardFlagDontSearch>, SetFlag<kRyCardFlagDontSearch>),
    RyPropertyRow(kRyPropertyMark, kRyPropertyTypeBool, nullptr, GetFlag<kRyCardFlagMarked>,
                  SetFlag<kRyCardFlagMarked>),
    RyPropertyRow(kRyPropertyShowPict, kRyPropertyTypeBool, nullptr, GetTrue, SetIgnored),
    RyPropertyRow(kRyPropertyFormattedLeft, kRyPropertyTypeInt32, nullptr, GetFormatted<0>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedTop, kRyPropertyTypeInt32, nullptr, GetFormatted<1>, nullptr),
    RyPropertyRow(kRyPropertyFormattedHeight, kRyPropertyTypeInt32, nullptr, GetFormatted<3>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedWidth, kRyPropertyTypeInt32, nullptr, GetFormatted<2>,
                  nullptr),
    RyPropertyRow(kRyPropertyFormattedRect, kRyPropertyTypeRectangle, nullptr, GetFormatted<4>,
                  nullptr),
    RyPropertyRow(kRyPropertyBackgroundNames, kRyPropertyTypeString, nullptr,
                  GetList<kBackgrounds, true>, nullptr),
    RyPropertyRow(kRyPropertyBackgroundIds, kRyPropertyTypeString, nullptr,
                  GetList<kBackgrounds, false>, nullptr),
    RyPropertyRow(kRyPropertySharedGroupNames, kRyPropertyTypeString, nullptr,
                  GetList<kSharedGroups, true>, nullptr),
    RyPropertyRow(kRyPropertySharedGroupIds, kRyPropertyTypeString, nullptr,
                  GetList<kSharedGroups, false>, nullptr),
    RyPropertyRow(kRyPropertyGroupIds, kRyPropertyTypeString, nullptr, GetList<kGroups, false>,
                  nullptr),
    RyPropertyRow(kRyPropertyGroupNames, kRyPropertyTypeString, nullptr, GetList<kGroups, true>,
                  nullptr),
    RyPropertyRow(kRyPropertyControlIds, kRyPropertyTypeString, nullptr, GetList<kControls, false>,
                  nullptr),
    RyPropertyRow(kRyPropertyControlNames, kRyPropertyTypeString, nullptr, GetList<kControls, true>,
                  nullptr),
    RyPropertyRow(kRyPropertyChildControlIds, kRyPropertyTypeString, nullptr,
                  GetList<kChildControls, false>, nullptr),
    RyPropertyRow(kRyPropertyChildControlNames, kRyPropertyTypeString, nullptr,
                  GetList<kChildControls, true>, nullptr),
    RyPropertyRow(kRyPropertyDefaultButton, kRyPropertyTypeString, nullptr, GetDefaultButton,
                  nullptr),
    RefusedRow(kRyPropertyVisible),
    RefusedRow(kRyPropertyInvisible),
    RefusedRow(kRyPropertyEnabled),
    RefusedRow(kRyPropertyDisabled),
    RefusedRow(kRyPropertyTraversalOn),
    RefusedRow(kRyPropertyShadow),
    RefusedRow(kRyPropertyLockLocation),
    RefusedRow(kRyPropertyToolTip),
    RefusedRow(kRyPropertyUnicodeToolTip),
    GeometryRow(kRyPropertyRectangle, false),
    GeometryRow(kRyPropertyRectangle, true),
    GeometryRow(kRyPropertyWidth, false),
    GeometryRow(kRyPropertyWidth, true),
    GeometryRow(kRyPropertyHeight, false),
    GeometryRow(kRyPropertyHeight, true),
    GeometryRow(kRyPropertyLeft, false),
    GeometryRow(kRyPropertyLeft, true),
    GeometryRow(kRyPropertyRight, false),
    GeometryRow(kRyPropertyRight, true),
    GeometryRow(kRyPropertyBottom, false),
    GeometryRow(kRyPropertyBottom, true),
    GeometryRow(kRyPropertyTop, false),
    GeometryRow(kRyPropertyTop, true),
    GeometryRow(kRyPropertyTopLeft, false),
    GeometryRow(kRyPropertyTopLeft, true),
    GeometryRow(kRyPropertyTopRight, false),
    GeometryRow(kRyPropertyTopRight, true),
    GeometryRow(kRyPropertyBottomLeft, false),
    GeometryRow(kRyPropertyBottomLeft, true),
    GeometryRow(kRyPropertyBottomRight, false),
    GeometryRow(kRyPropertyBottomRight, true),
    RY_INHERITED_LOOK_ROWS(DirtyCardStack),
};

constexpr auto kCardIndex =
    RyPropertyIndexMake<kRyObjectPropertyTable.index_count>(kCardRows, kRyObjectPropertyTable);
constexpr RyPropertyTable kCardTable = RyPropertyTableMake(kCardRows, kCardIndex);

} // namespace

RyRectangle RyCardGetVisibleBounds(RyCard &card)
{
    const RyRectangle rect = card.GetRect();
    RyRectangle bounds = {int16_t(rect.width / 2), int16_t(rect.height / 2), 0, 0};
    ForEachControl(card,
                   [&](RyControl &control)
                   {
                       if ((control.GetFlags() & kRyObjectFlagVisible) == 0) return true;
                       bounds = bounds.width == 0 ? control.GetRect()
                                                  : RyRectangleUnion(bounds, control.GetRect());
                       return true;
                   });
    return bounds;
}

const RyPropertyTable *RyCard::GetPropertyTable() const
{
    return &kCardTable;
}

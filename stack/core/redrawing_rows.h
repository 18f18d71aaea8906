// Rows of the object table taken over by a class whose look every object below it inherits
// (a stack, a card): the object's own row, the same getter and value type, with a setter that
// runs the object's setter and then redraws what the class needs redrawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/properties/property_table.h"
#include "script/exec_context.h"

// The object table's plain row of the property: the one an unkeyed, plain request finds.
constexpr const RyPropertyInfo &RyObjectPlainRow(uint32_t id)
{
    for (size_t i = 0; i < kRyObjectPropertyTable.count; i++)
    {
        const RyPropertyInfo &row = kRyObjectPropertyTable.rows[i];
        if (row.property_id == id && !row.effective && !row.array) return row;
    }
    return kRyObjectPropertyTable.rows[0];
}

// Redraw after the object's setter; with OnlyWhenTaken, only when the setter succeeded.
template <uint32_t Id, void (*Redraw)(RyObject &object), bool OnlyWhenTaken>
void RySetAndRedraw(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    RyObjectPlainRow(Id).setter(context, target, value);
    if (OnlyWhenTaken && context.HasError()) return;
    Redraw(*target.object);
}

template <uint32_t Id, void (*Redraw)(RyObject &object), bool OnlyWhenTaken = false>
constexpr RyPropertyInfo RyRedrawingRow()
{
    RyPropertyInfo row = RyObjectPlainRow(Id);
    row.setter = RySetAndRedraw<Id, Redraw, OnlyWhenTaken>;
    return row;
}

// The rows whose values every object of a stack or card inherits, for a class's row list: the
// eight pixels, colours and patterns, the text height, font, size and style, and the theme. The
// font's redraw waits for a set that took.
#define RY_INHERITED_LOOK_ROWS(Redraw)                                                             \
    RyRedrawingRow<231, Redraw>(), RyRedrawingRow<232, Redraw>(), RyRedrawingRow<233, Redraw>(),   \
        RyRedrawingRow<234, Redraw>(), RyRedrawingRow<235, Redraw>(),                              \
        RyRedrawingRow<236, Redraw>(), RyRedrawingRow<237, Redraw>(),                              \
        RyRedrawingRow<238, Redraw>(), RyRedrawingRow<239, Redraw>(),                              \
        RyRedrawingRow<240, Redraw>(), RyRedrawingRow<241, Redraw>(),                              \
        RyRedrawingRow<242, Redraw>(), RyRedrawingRow<243, Redraw>(),                              \
        RyRedrawingRow<244, Redraw>(), RyRedrawingRow<245, Redraw>(),                              \
        RyRedrawingRow<246, Redraw>(), RyRedrawingRow<248, Redraw>(),                              \
        RyRedrawingRow<249, Redraw>(), RyRedrawingRow<250, Redraw>(),                              \
        RyRedrawingRow<251, Redraw>(), RyRedrawingRow<252, Redraw>(),                              \
        RyRedrawingRow<253, Redraw>(), RyRedrawingRow<254, Redraw>(),                              \
        RyRedrawingRow<255, Redraw>(), RyRedrawingRow<299, Redraw>(),                              \
        RyRedrawingRow<298, Redraw, true>(), RyRedrawingRow<300, Redraw>(),                        \
        RyRedrawingRow<661, Redraw>(), RyRedrawingRow<740, Redraw>()

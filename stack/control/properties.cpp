// The control table: the rows every control adds to the object table, its margins. A margin
// setter stores the value and redraws an open control; "margins" reads and sets all four at
// once, as one number when they are equal, else as left, top, right and bottom.
#include "stack/control/properties.h"

#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "objects/utilities/numbers.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/number_text.h"
#include "stack/control/control.h"
#include "stack/drawing/bitmap_effects.h"

namespace
{

// Where each margin sits in the control's array.
enum : uint32_t
{
    // These indices are also the template arguments the rows in the header pass, so a renumbering
    // must be made in both places. They differ from the order of the "margins" text, which has top
    // before right; code that copies between the two has to go by name, not by position.
    kLeft = 0,
    kRight = 1,
    kTop = 2,
    kBottom = 3,
};

RyControl &ControlOf(const RyPropertyTarget &target)
{
    // The cast is unchecked: the rows that lead here must stay in tables of control classes, as
    // any other object would be read as a control.
    return *static_cast<RyControl *>(target.object);
}

} // namespace

using A = RyControlPropertyAccessors;

void A::GetOneMargin(RyExecContext &, const RyPropertyTarget &target, uint32_t which, void *r_value)
{
    *static_cast<int16_t *>(r_value) = ControlOf(target).GetMargins()[which];
}

void A::SetOneMargin(RyExecContext &, const RyPropertyTarget &target, uint32_t which,
                     const void *value)
{
    int16_t margin = *static_cast<const int16_t *>(value);
    RyControl &control = ControlOf(target);
    switch (which)
    {
    case kLeft:
        control.SetLeftMargin(margin);
        break;
    case kRight:
        control.SetRightMargin(margin);
        break;
    case kTop:
        control.SetTopMargin(margin);
        break;
    // Bottom, index 3, is the only other number the rows pass, so it serves as the default.
    default:
        control.SetBottomMargin(margin);
        break;
    }
}

void A::GetOneEffect(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                     void *r_value)
{
    RyValueRef value = nullptr;
    if (!RyBitmapEffects::Get(context, ControlOf(target).GetBitmapEffects(), target.key, property,
                              value))
    {
        // r_value stays unwritten on failure; the status is what tells the caller not to read it.
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyValueRef *>(r_value) = value;
}

void A::SetOneEffect(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                     const void *value)
{
    RyControl &control = ControlOf(target);
    if (!control.SetBitmapEffect(context, target.key, property,
                                 *static_cast<const RyValueRef *>(value)))
        context.SetStatus(kRyExecStatusError);
}

void A::GetMargins(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    ControlOf(target).GetMargins(*static_cast<RyControlMargins *>(r_value));
}

void A::SetMargins(RyExecContext &, const RyPropertyTarget &target, const void *value)
{
    ControlOf(target).SetMargins(*static_cast<const RyControlMargins *>(value));
}

void A::ParseMargins(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto &margins = *static_cast<RyControlMargins *>(r_value);
    int32_t one;
    if (RyParseRoundedInt32(text, one))
    {
        // With kRyMarginsOne only the first number counts and the zeros are filler: "7" gives {7,
        // 0, 0, 0} and stands for 7 on all sides.
        margins = {kRyMarginsOne, {int16_t(one), 0, 0, 0}};
        return;
    }
    // Not being a single number is no failure yet, so the error of the first attempt is dropped
    // before the four-number form is tried.
    RyErrorReset();
    int16_t four[4];
    if (!RyParseRectangle(text, four))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorBadMargins, RyValueOf(text));
        return;
    }
    // The numbers keep their text order: "1,2,3,4" is left 1, top 2, right 3, bottom 4.
    margins = {kRyMarginsFour, {four[0], four[1], four[2], four[3]}};
}

void A::FormatMargins(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    const auto &margins = *static_cast<const RyControlMargins *>(value);
    bool made = margins.kind == kRyMarginsOne
                    ? RyStringFormat(r_text, "%d", margins.values[0])
                    : RyStringFormat(r_text, "%d,%d,%d,%d", margins.values[0], margins.values[1],
                                     margins.values[2], margins.values[3]);
    if (!made)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// The value is a kind and four numbers held in place, so there is nothing to release; the custom
// type's info still takes a function for it.
void A::FreeMargins(RyExecContext &, void *) {}

const RyPropertyTable *RyControl::GetPropertyTable() const
{
    return &kRyControlPropertyTable;
}

void RyControl::SetLeftMargin(int16_t margin)
{
    SetMargin(kLeft, margin);
    RedrawIfOpen();
}

void RyControl::SetRightMargin(int16_t margin)
{
    SetMargin(kRight, margin);
    RedrawIfOpen();
}

void RyControl::SetTopMargin(int16_t margin)
{
    SetMargin(kTop, margin);
    RedrawIfOpen();
}

void RyControl::SetBottomMargin(int16_t margin)
{
    SetMargin(kBottom, margin);
    RedrawIfOpen();
}

void RyControl::GetMargins(RyControlMargins &r_margins) const
{
    const int16_t(&m)[4] = m_margins;
    // Left 1, right 2, top 3 and bottom 4 come out as {1, 3, 2, 4}, while 5 on every side comes
    // out as the single number 5.
    if (m[kLeft] == m[kRight] && m[kLeft] == m[kTop] && m[kLeft] == m[kBottom])
        r_margins = {kRyMarginsOne, {m[kLeft], 0, 0, 0}};
    else
        r_margins = {kRyMarginsFour, {m[kLeft], m[kTop], m[kRight], m[kBottom]}};
}

void RyControl::SetMargins(const RyControlMargins &margins)
{
    const int16_t *v = margins.values;
    bool one = margins.kind == kRyMarginsOne;
    // All four are stored through SetMargin, not the public setters, so that the control is
    // redrawn once and never with half of the new margins.
    SetMargin(kLeft, v[0]);
    SetMargin(kTop, one ? v[0] : v[1]);
    SetMargin(kRight, one ? v[0] : v[2]);
    SetMargin(kBottom, one ? v[0] : v[3]);
    RedrawIfOpen();
}

bool RyControl::SetBitmapEffect(RyExecContext &context, RyNameRef key, uint32_t property,
                                RyValueRef value)
{
    // Taken before the change, because the effects are part of the effective rectangle: removing a
    // shadow has to redraw the area the shadow covered.
    RyRectangle old = GetEffectiveRect();
    bool changed = false;
    if (!RyBitmapEffects::Set(context, m_effects, key, property, value, changed)) return false;
    // Setting an effect to what it already is succeeds without a redraw or a geometry notice.
    if (!changed) return true;
    NoteGeometryChange();
    // Marked before the redraw is asked for, as an effect bears on what layer the control needs.
    m_layer_dirty = true;
    RedrawFromOldRect(old);
    return true;
}

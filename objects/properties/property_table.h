// The property table of the object base class: the rows every object answers, read from
// properties.txt at build time, each bound to the accessor that unpacks the target and
// asks the object. The table and its index are constant data in this header so that the
// tables of the classes below the base (stacks, cards, controls) can be built at compile time
// with their parent's requests in their own index.
//
// A row that no accessor serves yet keeps a null getter or setter: reading or writing it then
// reports the missing row (348 or 361) instead of doing something half right.
#pragma once

#include <cstdint>

#include "objects/object/object.h"
#include "objects/properties/custom_types.h"
#include "objects/properties/enum_tables.h"
#include "objects/properties/plain_properties.h"
#include "script/property_table.h"

// Adapters from a row's accessor shape to the object's own operations.
struct RyObjectPropertyAccessors
{
    // The value pointers in this struct are untyped, so accessor and row have to agree on the type
    // behind them: GetFlag writes a bool through r_value, and SetFlag reads one through value. A
    // row whose type says otherwise would compile and then read or write the wrong bytes. This
    // getter serves two rows, 221 and 222, and SetId is shared between them in the same way.
    static void GetId(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetAltId(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetAltId(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    // The name and id forms, each by its own property id.
    template <uint32_t Id>
    static void GetNameForm(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        // An accessor bound to a row is given no property id, so the id is baked into the
        // instantiation and handed on here as an ordinary argument. The address of
        // GetNameForm<218> therefore already says which form is wanted, while the work stays in
        // one function that is not a template.
        GetNameProperty(context, target, Id, r_value);
    }
    // Shared body of the name and id rows, called with 217, 218, 219, 220, 223 or 224. A new form
    // needs a case in RyObjectPropertyGetter as well as handling of its id here.
    static void GetNameProperty(RyExecContext &context, const RyPropertyTarget &target,
                                uint32_t property, void *r_value);
    static void GetScript(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetScript(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    // Takes no property id, because of the name and id forms served by GetNameForm only 217 has a
    // setter.
    static void SetName(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    // Persistent flags shown as booleans; the inverted forms read and write the opposite.
    // Read and written here, one call less on each, as scripts go through them often.
    template <uint32_t Bit, bool Inverted>
    static void GetFlag(RyExecContext &, const RyPropertyTarget &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = RyObjectPlainFlag(*target.object, Bit, Inverted);
    }
    // The setter table uses this template only for bits 0x20, 0x40 and 0x100, none of them
    // inverted. Bits 0x1000 and 0x2000 are read through GetFlag but written through SetEnabled,
    // SetDisabled and SetTraversalOn, so a change made here does not reach those rows.
    template <uint32_t Bit, bool Inverted>
    static void SetFlag(RyExecContext &, const RyPropertyTarget &target, const void *value)
    {
        // Comparing with != flips the value when Inverted is true: a script value of true with
        // Inverted true passes false for the bit, and false passes true. With Inverted false the
        // value goes through unchanged. GetFlag hands Inverted on to RyObjectPlainFlag instead, so
        // the two sides have to keep the same meaning of it.
        RyObjectChangeFlagAndRedraw(*target.object, *static_cast<const bool *>(value) != Inverted,
                                    Bit);
    }
    // Visibility through enclosing groups for the effective form.
    template <bool Effective, bool Inverted>
    static void GetVisible(RyExecContext &, const RyPropertyTarget &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = IsVisible(target, Effective) != Inverted;
    }
    static void GetSelected(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // Four rows, 275, 286, 151 and 152, are bound to this getter and to SetBorderWidth. Neither is
    // passed a property id, so a width written through one of the rows is read back through the
    // others.
    static void GetBorderWidth(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value);
    static void GetShadowOffset(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetBlendLevel(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetBlendLevel(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetBorderWidth(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetShadowOffset(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void GetInk(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetInk(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetTheme(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // Where an effective form has a function of its own, as here, the getter table picks between
    // the two functions by the row's effective flag. Elsewhere a bool template parameter makes the
    // same choice. Both ways settle it at compile time, so the accessor makes no test for it at
    // run time.
    static void GetEffectiveTheme(RyExecContext &context, const RyPropertyTarget &target,
                                  void *r_value);
    static void SetTheme(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetThemeClass(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetThemeClass(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void GetTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void GetEffectiveTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value);
    static void SetTextHeight(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetTextSize(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    // Row 611 can be read only: no case in the setter table names it, so its setter stays null
    // even if the row is marked settable.
    static void GetEncoding(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTextFont(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextFont(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    static void GetTextSize(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextSize(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    static void GetCustomPropertySet(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value);
    // The rectangle and its edges, as the object stores them.
    static void GetRectangle(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // The geometry getters have no effective counterparts here. They are bound only to the plain
    // rows, in the second switch of RyObjectPropertyGetter.
    static void GetWidth(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetHeight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLeft(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetRight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTop(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetBottom(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLocation(RyExecContext &context, const RyPropertyTarget &target, void *r_value);

    // Identity: the id as scripts set it, layer and number, the owner's name forms, the
    // behaviour and the script's status.
    static void SetId(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetLayer(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetLayer(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void GetNumber(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // Form is the id of the name form wanted, not the id of the row that asks. Rows 357 to 360
    // pass 217 to 220, so row 358 asks for form 218 of the owner.
    template <uint32_t Form>
    static void GetOwnerFormOf(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        GetOwnerForm(context, target, Form, r_value);
    }
    // property takes the same ids as GetNameProperty does, 217 to 220. Passing the row's own id,
    // such as 357, would ask for a form that no binding in the table uses.
    static void GetOwnerForm(RyExecContext &context, const RyPropertyTarget &target,
                             uint32_t property, void *r_value);
    static void GetBehavior(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void SetBehavior(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void GetBehaviorUses(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetScriptStatus(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    // The description of the object's script, or of every script on its message path.
    static void DescribeScriptOf(RyExecContext &context, const RyPropertyTarget &target,
                                 bool effective, void *r_value);
    // Turns the flag into a template parameter so that both forms fit the getter shape, which has
    // no room for an extra argument. Row 744 picks the instantiation, and neither form has a
    // setter.
    template <bool Effective>
    static void DescribeScript(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        DescribeScriptOf(context, target, Effective, r_value);
    }

    // Colours, pixels and patterns by their property ids; pattern id 0 is a row that reads
    // no value (the pen and brush patterns).
    template <uint32_t Id, bool Effective>
    static void GetColorOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        // Id names the colour to read, which need not be the row's own id: row 289 reads colour
        // 239 and row 278 reads colour 240. Code behind GetColorRow therefore sees 239 or 240 and
        // cannot tell from the id which row was asked.
        GetColorRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetColorOf(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
    {
        // There is no effective parameter on the writing side, since the setter table gives the
        // effective colour rows a null setter. The same holds for the pixel and pattern setters
        // below.
        SetColorRow(context, target, Id, value);
    }
    template <uint32_t Id, bool Effective>
    static void GetPixelOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        GetPixelRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetPixelOf(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value)
    {
        SetPixelRow(context, target, Id, value);
    }
    template <uint32_t Id, bool Effective>
    static void GetPatternOf(RyExecContext &context, const RyPropertyTarget &target, void *r_value)
    {
        // Id may be 0 here, unlike in the colour and pixel templates, whose bindings always name a
        // real row id. GetPatternRow has to treat 0 as a request that reads no value.
        GetPatternRow(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void SetPatternOf(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value)
    {
        // Id is never 0 on this side: rows 290 and 279, which read with id 0, are written with ids
        // 248 and 249.
        SetPatternRow(context, target, Id, value);
    }
    template <bool Effective>
    static void GetColorListOf(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value)
    {
        GetColorList(context, target, Effective, r_value);
    }
    template <bool Effective>
    static void GetPatternListOf(RyExecContext &context, const RyPropertyTarget &target,
                                 void *r_value)
    {
        GetPatternList(context, target, Effective, r_value);
    }
    // The six functions from here to SetPatternRow are the run-time bodies of the templates above.
    // Each is bound through an instantiation, not directly, because its extra property argument
    // does not match the accessor shape a row holds.
    static void GetColorRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, bool effective, void *r_value);
    static void SetColorRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, const void *value);
    static void GetPixelRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, bool effective, void *r_value);
    static void SetPixelRow(RyExecContext &context, const RyPropertyTarget &target,
                            uint32_t property, const void *value);
    static void GetPatternRow(RyExecContext &context, const RyPropertyTarget &target,
                              uint32_t property, bool effective, void *r_value);
    static void SetPatternRow(RyExecContext &context, const RyPropertyTarget &target,
                              uint32_t property, const void *value);
    static void GetColorList(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                             void *r_value);
    // Can be bound to its row directly, without a template, because it needs neither a property id
    // nor an effective flag. Only the plain form of row 247 uses it; SetPatternList does the same
    // for row 256.
    static void SetColorList(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void GetPatternList(RyExecContext &context, const RyPropertyTarget &target,
                               bool effective, void *r_value);
    static void SetPatternList(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    // Text, appearance and geometry as scripts write them.
    static void GetTextStyle(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextStyle(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    // Serves the array form of row 661, where a script asks for one style by key. The key is not a
    // parameter, so it has to arrive with the target or the context. GetTextStyle answers the same
    // id when the row is not an array row.
    static void GetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetTextAlign(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetEffectiveTextAlign(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void GetShowFocusBorder(RyExecContext &context, const RyPropertyTarget &target,
                                   void *r_value);
    static void GetShadow(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetLockLocation(RyExecContext &context, const RyPropertyTarget &target,
                                void *r_value);
    static void GetCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    // Used for the effective form of row 316. That form can only be read: SetCantSelect is bound
    // to the plain row alone.
    static void GetEffectiveCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value);
    static void GetTopLeft(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetTopRight(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    static void GetBottomLeft(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void GetBottomRight(RyExecContext &context, const RyPropertyTarget &target,
                               void *r_value);
    static void SetTextFont(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetTextStyle(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetTextStyleKey(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void SetTextAlign(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetShowFocusBorder(RyExecContext &context, const RyPropertyTarget &target,
                                   const void *value);
    static void SetShadow(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    // Visibility is read through one template with an Inverted parameter but written through two
    // named functions, this one for row 273 and SetInvisible for row 272. A change to the meaning
    // of one row has to be made on both sides.
    static void SetVisible(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetInvisible(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    // Rows 262 and 261 both read bit 0x1000 with opposite senses, so SetEnabled and SetDisabled
    // have to leave that bit in opposite states for the same value. If they drift apart, a script
    // reads back something other than what it wrote.
    static void SetEnabled(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetDisabled(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetSelected(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetTraversalOn(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetLockLocation(RyExecContext &context, const RyPropertyTarget &target,
                                const void *value);
    static void SetCantSelect(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetRectangle(RyExecContext &context, const RyPropertyTarget &target,
                             const void *value);
    static void SetWidth(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetHeight(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetLeft(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetRight(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetTop(RyExecContext &context, const RyPropertyTarget &target, const void *value);
    static void SetBottom(RyExecContext &context, const RyPropertyTarget &target,
                          const void *value);
    static void SetTopLeft(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);
    static void SetTopRight(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    static void SetBottomLeft(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void SetBottomRight(RyExecContext &context, const RyPropertyTarget &target,
                               const void *value);
    static void SetLocation(RyExecContext &context, const RyPropertyTarget &target,
                            const void *value);
    // The properties array and the custom property rows.
    template <bool Effective>
    static void GetPropertiesArrayOf(RyExecContext &context, const RyPropertyTarget &target,
                                     void *r_value)
    {
        GetPropertiesArray(context, target, Effective, r_value);
    }
    static void GetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target,
                                   bool effective, void *r_value);
    // Writes only the object's own array; the effective form of row 365 gets a null setter.
    static void SetPropertiesArray(RyExecContext &context, const RyPropertyTarget &target,
                                   const void *value);
    static void SetCustomPropertySet(RyExecContext &context, const RyPropertyTarget &target,
                                     const void *value);
    static void GetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    static void SetCustomPropertySets(RyExecContext &context, const RyPropertyTarget &target,
                                      const void *value);
    // Bound to both the array and the plain form of row 651, as GetCustomProperties is for row
    // 652. Both forms reach the same function, so any difference between them has to be found from
    // the target or the context.
    static void GetCustomKeys(RyExecContext &context, const RyPropertyTarget &target,
                              void *r_value);
    static void SetCustomKeys(RyExecContext &context, const RyPropertyTarget &target,
                              const void *value);
    static void GetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                                    void *r_value);
    static void SetCustomProperties(RyExecContext &context, const RyPropertyTarget &target,
                                    const void *value);
    template <bool Effective>
    static void GetAvailableHandlersOf(RyExecContext &context, const RyPropertyTarget &target,
                                       void *r_value)
    {
        GetAvailableHandlers(context, target, Effective, r_value);
    }
    static void GetAvailableHandlers(RyExecContext &context, const RyPropertyTarget &target,
                                     bool effective, void *r_value);
    static void GetAvailableVariables(RyExecContext &context, const RyPropertyTarget &target,
                                      void *r_value);
    // Rows that read no value and ignore what is written.
    static void GetNothing(RyExecContext &context, const RyPropertyTarget &target, void *r_value);
    // Not the same as a null setter. A row bound to this accepts the write and drops it, while a
    // null setter makes the write report error 361. Rows 291 and 280 use it, with GetNothing on
    // the reading side.
    static void SetNothing(RyExecContext &context, const RyPropertyTarget &target,
                           const void *value);

  private:
    // Answers in the visible sense only; GetVisible applies the inversion afterwards. For a
    // visible object, row 273 compares true != false and reads true, while row 272 compares true
    // != true and reads false.
    static bool IsVisible(const RyPropertyTarget &target, bool effective);
};

// The accessors of each row, by its property id and form; null where none serves it yet.
constexpr RyPropertyGetter RyObjectPropertyGetter(uint32_t id, bool effective, bool array)
{
    using A = RyObjectPropertyAccessors;
    // The array form is settled first because its ids also appear in the switch below. Without
    // this branch an array row for 661 would get GetTextStyle, which has no part for a single key,
    // instead of GetTextStyleKey. The effective flag is not looked at here, so both forms of an
    // array row get the same accessor.
    if (array)
    {
        switch (id)
        {
        case 661:
            return A::GetTextStyleKey;
        case 651:
            return A::GetCustomKeys;
        case 652:
            return A::GetCustomProperties;
        case 653:
            return A::GetAvailableVariables;
        // An array row with any other id gets no getter. It does not fall through to the accessor
        // of the plain row, which would answer for the whole value instead of one element.
        default:
            return nullptr;
        }
    }
    // Cases that test effective choose between two readings. Cases that do not, such as 227 or
    // 292, give an effective row the same getter as the plain one, so asking for the effective
    // form there reads the object's own value.
    switch (id)
    {
    case 221:
    case 222:
        return A::GetId;
    case 217:
        return A::GetNameForm<217>;
    case 218:
        return A::GetNameForm<218>;
    case 219:
        return A::GetNameForm<219>;
    case 220:
        return A::GetNameForm<220>;
    case 223:
        return A::GetNameForm<223>;
    case 224:
        return A::GetNameForm<224>;
    case 225:
        return A::GetAltId;
    case 319:
        return A::GetScript;
    case 227:
        return A::GetFlag<0x20, false>;
    case 263:
        return A::GetFlag<0x40, false>;
    case 268:
        return A::GetFlag<0x100, false>;
    case 461:
        return A::GetFlag<0x2000, false>;
    // The two rows share bit 0x1000. When it is set, 261 reads true and 262 reads false; when it
    // is clear, the answers swap. Only the Inverted argument tells them apart.
    case 262:
        return A::GetFlag<0x1000, true>;
    case 261:
        return A::GetFlag<0x1000, false>;
    case 273:
        return effective ? A::GetVisible<true, false> : A::GetVisible<false, false>;
    case 272:
        return effective ? A::GetVisible<true, true> : A::GetVisible<false, true>;
    case 276:
        return A::GetSelected;
    case 275:
    case 286:
    case 151:
    case 152:
        return A::GetBorderWidth;
    case 292:
        return A::GetInk;
    case 740:
        return effective ? A::GetEffectiveTheme : A::GetTheme;
    // The same getter serves both forms, yet the setter table refuses the effective one, so an
    // effective row 741 could be read but not written.
    case 741:
        return A::GetThemeClass;
    case 299:
        return effective ? A::GetEffectiveTextHeight : A::GetTextHeight;
    case 611:
        return A::GetEncoding;
    case 267:
        return A::GetShadowOffset;
    case 520:
        return A::GetBlendLevel;
    case 298:
        return effective ? A::GetEffectiveTextFont : A::GetTextFont;
    case 300:
        return effective ? A::GetEffectiveTextSize : A::GetTextSize;
    case 363:
        return A::GetCustomPropertySet;
    case 459:
        return A::GetLayer;
    case 226:
        return A::GetNumber;
    // Each owner row maps to the name form 140 below it: 357 gives 217 and 360 gives 220. The
    // forms 223 and 224 have no owner row here.
    case 357:
        return A::GetOwnerFormOf<217>;
    case 358:
        return A::GetOwnerFormOf<218>;
    case 359:
        return A::GetOwnerFormOf<219>;
    case 360:
        return A::GetOwnerFormOf<220>;
    case 620:
        return A::GetBehavior;
    case 742:
        return A::GetScriptStatus;
    case 745:
        return A::GetBehaviorUses;
    case 744:
        return effective ? A::DescribeScript<true> : A::DescribeScript<false>;
    // Also listed under the array ids above, with the same accessor. It has no setter in either
    // form.
    case 653:
        return A::GetAvailableVariables;
    case 615:
        return effective ? A::GetAvailableHandlersOf<true> : A::GetAvailableHandlersOf<false>;
    case 365:
        return effective ? A::GetPropertiesArrayOf<true> : A::GetPropertiesArrayOf<false>;
    case 364:
        return A::GetCustomPropertySets;
    case 651:
        return A::GetCustomKeys;
    case 652:
        return A::GetCustomProperties;
    case 661:
        return effective ? A::GetEffectiveTextStyle : A::GetTextStyle;
    case 297:
        return effective ? A::GetEffectiveTextAlign : A::GetTextAlign;
    case 462:
        return A::GetShowFocusBorder;
    case 266:
        return A::GetShadow;
    case 260:
        return A::GetLockLocation;
    case 316:
        return effective ? A::GetEffectiveCantSelect : A::GetCantSelect;
    // The next 24 cases are eight groups of pixel, colour and pattern. In a group the colour id is
    // the pixel id plus 8 and the pattern id is the pixel id plus 17: 231 goes with 239 and 248,
    // and 238 with 246 and 255. Each case is written out because a template argument must be a
    // constant, so id itself cannot be passed. A mistyped number would still compile and quietly
    // read another row's value.
    case 231:
        return effective ? A::GetPixelOf<231, true> : A::GetPixelOf<231, false>;
    case 239:
        return effective ? A::GetColorOf<239, true> : A::GetColorOf<239, false>;
    case 248:
        return effective ? A::GetPatternOf<248, true> : A::GetPatternOf<248, false>;
    case 232:
        return effective ? A::GetPixelOf<232, true> : A::GetPixelOf<232, false>;
    case 240:
        return effective ? A::GetColorOf<240, true> : A::GetColorOf<240, false>;
    case 249:
        return effective ? A::GetPatternOf<249, true> : A::GetPatternOf<249, false>;
    case 233:
        return effective ? A::GetPixelOf<233, true> : A::GetPixelOf<233, false>;
    case 241:
        return effective ? A::GetColorOf<241, true> : A::GetColorOf<241, false>;
    case 250:
        return effective ? A::GetPatternOf<250, true> : A::GetPatternOf<250, false>;
    case 234:
        return effective ? A::GetPixelOf<234, true> : A::GetPixelOf<234, false>;
    case 242:
        return effective ? A::GetColorOf<242, true> : A::GetColorOf<242, false>;
    case 251:
        return effective ? A::GetPatternOf<251, true> : A::GetPatternOf<251, false>;
    case 235:
        return effective ? A::GetPixelOf<235, true> : A::GetPixelOf<235, false>;
    case 243:
        return effective ? A::GetColorOf<243, true> : A::GetColorOf<243, false>;
    case 252:
        return effective ? A::GetPatternOf<252, true> : A::GetPatternOf<252, false>;
    case 236:
        return effective ? A::GetPixelOf<236, true> : A::GetPixelOf<236, false>;
    case 244:
        return effective ? A::GetColorOf<244, true> : A::GetColorOf<244, false>;
    case 253:
        return effective ? A::GetPatternOf<253, true> : A::GetPatternOf<253, false>;
    case 237:
        return effective ? A::GetPixelOf<237, true> : A::GetPixelOf<237, false>;
    case 245:
        return effective ? A::GetColorOf<245, true> : A::GetColorOf<245, false>;
    case 254:
        return effective ? A::GetPatternOf<254, true> : A::GetPatternOf<254, false>;
    case 238:
        return effective ? A::GetPixelOf<238, true> : A::GetPixelOf<238, false>;
    case 246:
        return effective ? A::GetColorOf<246, true> : A::GetColorOf<246, false>;
    case 255:
        return effective ? A::GetPatternOf<255, true> : A::GetPatternOf<255, false>;
    // Row 289 is a second way to reach colour 239, and row 278 to colour 240, in both forms. The
    // setter table makes the same pairing, so what is written through either id is read back
    // through the other.
    case 289:
        return effective ? A::GetColorOf<239, true> : A::GetColorOf<239, false>;
    case 278:
        return effective ? A::GetColorOf<240, true> : A::GetColorOf<240, false>;
    // Id 0 reads no value, and effective is fixed at false because there is nothing to resolve.
    // Writing is different: the setter table sends 290 to pattern 248 and 279 to pattern 249, so a
    // written pattern is read back through those rows.
    case 290:
    case 279:
        return A::GetPatternOf<0, false>;
    case 291:
    case 280:
        return A::GetNothing;
    // Id 247 lies between the last colour, 246, and the first pattern, 248, and covers the colours
    // as a list. Id 256 does the same for patterns, just after 255.
    case 247:
        return effective ? A::GetColorListOf<true> : A::GetColorListOf<false>;
    case 256:
        return effective ? A::GetPatternListOf<true> : A::GetPatternListOf<false>;
    // Leaves the switch instead of returning null, because the geometry ids are still to be tried
    // below.
    default:
        break;
    }
    // The geometry's effective rows also widen by the focus border of a control, which the
    // control's own table answers.
    if (effective) return nullptr;
    // Reached only for plain rows. A geometry id added to the first switch instead would be
    // answered for effective rows too, and so would skip the null that leaves them to the
    // control's table.
    switch (id)
    {
    case 270:
        return A::GetTopLeft;
    case 271:
        return A::GetTopRight;
    case 229:
        return A::GetBottomLeft;
    case 230:
        return A::GetBottomRight;
    case 264:
        return A::GetRectangle;
    case 274:
        return A::GetWidth;
    case 257:
        return A::GetHeight;
    case 258:
        return A::GetLeft;
    case 265:
        return A::GetRight;
    case 269:
        return A::GetTop;
    case 228:
        return A::GetBottom;
    case 259:
        return A::GetLocation;
    default:
        return nullptr;
    }
}

// Picks the setter in the same shape as the getter lookup, but the two are separate lists: a new
// property needs a case in each, and a missing one gives a null accessor, not a compile error.
// Being constexpr, it runs while the table is built, so none of these switches costs anything when
// a script sets a property.
constexpr RyPropertySetter RyObjectPropertySetter(uint32_t id, bool effective, bool array,
                                                  bool settable)
{
    using A = RyObjectPropertyAccessors;
    // The row's own settable flag outranks everything below. A row for 273 marked as not settable
    // gets null here, although SetVisible exists.
    if (!settable) return nullptr;
    // Has to come before the main switch for the same reason as in the getter: 661 means one style
    // by key here and the whole style there. Id 653 is absent, so its elements can be read but not
    // written.
    if (array)
    {
        switch (id)
        {
        case 661:
            return A::SetTextStyleKey;
        case 651:
            return A::SetCustomKeys;
        case 652:
            return A::SetCustomProperties;
        default:
            return nullptr;
        }
    }
    switch (id)
    {
    case 221:
    case 222:
        return A::SetId;
    case 459:
        return A::SetLayer;
    case 620:
        return A::SetBehavior;
    // An effective value is worked out, not stored, so this case and the others that test
    // effective hand such a row a null setter, and writing to it reports error 361. Cases without
    // the test would bind their setter to an effective row as well, if the row list holds one that
    // is settable.
    case 365:
        return effective ? nullptr : A::SetPropertiesArray;
    case 363:
        return A::SetCustomPropertySet;
    case 364:
        return A::SetCustomPropertySets;
    case 651:
        return A::SetCustomKeys;
    case 652:
        return A::SetCustomProperties;
    // The same groups as in the getter, with colour at plus 8 and pattern at plus 17. The number
    // in the case and the number in the template argument have to match, or a script would write
    // one property and read another.
    case 231:
        return effective ? nullptr : A::SetPixelOf<231>;
    case 239:
        return effective ? nullptr : A::SetColorOf<239>;
    case 248:
        return effective ? nullptr : A::SetPatternOf<248>;
    case 232:
        return effective ? nullptr : A::SetPixelOf<232>;
    case 240:
        return effective ? nullptr : A::SetColorOf<240>;
    case 249:
        return effective ? nullptr : A::SetPatternOf<249>;
    case 233:
        return effective ? nullptr : A::SetPixelOf<233>;
    case 241:
        return effective ? nullptr : A::SetColorOf<241>;
    case 250:
        return effective ? nullptr : A::SetPatternOf<250>;
    case 234:
        return effective ? nullptr : A::SetPixelOf<234>;
    case 242:
        return effective ? nullptr : A::SetColorOf<242>;
    case 251:
        return effective ? nullptr : A::SetPatternOf<251>;
    case 235:
        return effective ? nullptr : A::SetPixelOf<235>;
    case 243:
        return effective ? nullptr : A::SetColorOf<243>;
    case 252:
        return effective ? nullptr : A::SetPatternOf<252>;
    case 236:
        return effective ? nullptr : A::SetPixelOf<236>;
    case 244:
        return effective ? nullptr : A::SetColorOf<244>;
    case 253:
        return effective ? nullptr : A::SetPatternOf<253>;
    case 237:
        return effective ? nullptr : A::SetPixelOf<237>;
    case 245:
        return effective ? nullptr : A::SetColorOf<245>;
    case 254:
        return effective ? nullptr : A::SetPatternOf<254>;
    case 238:
        return effective ? nullptr : A::SetPixelOf<238>;
    case 246:
        return effective ? nullptr : A::SetColorOf<246>;
    case 255:
        return effective ? nullptr : A::SetPatternOf<255>;
    // The colour written is 239, not 289, so SetColorRow sees the same id whichever row the script
    // used. Row 278 likewise writes 240.
    case 289:
        return effective ? nullptr : A::SetColorOf<239>;
    case 278:
        return effective ? nullptr : A::SetColorOf<240>;
    // Rows 290 and 279 do work on this side, storing into patterns 248 and 249, although reading
    // them gives no value.
    case 290:
        return A::SetPatternOf<248>;
    case 279:
        return A::SetPatternOf<249>;
    case 291:
    case 280:
        return A::SetNothing;
    case 247:
        return effective ? nullptr : A::SetColorList;
    case 256:
        return effective ? nullptr : A::SetPatternList;
    case 225:
        return A::SetAltId;
    // The other name and id forms, 218, 219, 220, 223 and 224, have no case here and end at the
    // null default, so of these only 217 can be written.
    case 217:
        return A::SetName;
    case 319:
        return A::SetScript;
    // These three flags need nothing beyond changing the bit and redrawing. The next three rows
    // are read as plain flags too, but go through setters of their own, so replacing those with
    // SetFlag would skip whatever else they do.
    case 227:
        return A::SetFlag<0x20, false>;
    case 263:
        return A::SetFlag<0x40, false>;
    case 268:
        return A::SetFlag<0x100, false>;
    case 461:
        return A::SetTraversalOn;
    case 262:
        return A::SetEnabled;
    case 261:
        return A::SetDisabled;
    case 275:
    case 286:
    case 151:
    case 152:
        return A::SetBorderWidth;
    case 267:
        return A::SetShadowOffset;
    case 520:
        return A::SetBlendLevel;
    case 292:
        return A::SetInk;
    case 740:
        return effective ? nullptr : A::SetTheme;
    case 741:
        return effective ? nullptr : A::SetThemeClass;
    case 299:
        return effective ? nullptr : A::SetTextHeight;
    case 300:
        return effective ? nullptr : A::SetTextSize;
    case 273:
        return effective ? nullptr : A::SetVisible;
    case 272:
        return effective ? nullptr : A::SetInvisible;
    case 298:
        return effective ? nullptr : A::SetTextFont;
    case 661:
        return effective ? nullptr : A::SetTextStyle;
    case 297:
        return effective ? nullptr : A::SetTextAlign;
    case 462:
        return A::SetShowFocusBorder;
    case 266:
        return A::SetShadow;
    case 276:
        return A::SetSelected;
    case 260:
        return A::SetLockLocation;
    case 316:
        return effective ? nullptr : A::SetCantSelect;
    // Geometry needs no switch of its own on this side: each case tests effective itself, which
    // gives the same result as the early return in the getter.
    case 264:
        return effective ? nullptr : A::SetRectangle;
    case 274:
        return effective ? nullptr : A::SetWidth;
    case 257:
        return effective ? nullptr : A::SetHeight;
    case 258:
        return effective ? nullptr : A::SetLeft;
    case 265:
        return effective ? nullptr : A::SetRight;
    case 269:
        return effective ? nullptr : A::SetTop;
    case 228:
        return effective ? nullptr : A::SetBottom;
    case 270:
        return effective ? nullptr : A::SetTopLeft;
    case 271:
        return effective ? nullptr : A::SetTopRight;
    case 229:
        return effective ? nullptr : A::SetBottomLeft;
    case 230:
        return effective ? nullptr : A::SetBottomRight;
    case 259:
        return effective ? nullptr : A::SetLocation;
    // Rows that are only read end here, among them 226, 357 to 360, 611, 615, 742, 744 and 745.
    // Marking one of them settable in the row list changes nothing until it has a case above.
    default:
        return nullptr;
    }
}

// The descriptors the rows name, as the generator passes them; the ones without a table yet
// are null, and their rows have no accessors.
#define RY_OBJECT_DESCRIPTOR_None nullptr
// The row macro pastes the descriptor name onto RY_OBJECT_DESCRIPTOR_, so each name the generated
// rows use needs a define here. A name without one stays an unknown identifier and stops the
// build. A new define also needs its #undef below the table.
#define RY_OBJECT_DESCRIPTOR_InterfaceLayer (&kRyLayerType)
#define RY_OBJECT_DESCRIPTOR_InterfaceNamedColor (&kRyNamedColorType)
#define RY_OBJECT_DESCRIPTOR_InterfaceShadow (&kRyShadowType)
#define RY_OBJECT_DESCRIPTOR_InterfaceTextStyle (&kRyTextStyleType)
#define RY_OBJECT_DESCRIPTOR_InterfaceTextAlign (&kRyTextAlignEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceInkNames (&kRyInkNamesEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceEncoding (&kRyEncodingEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceTheme (&kRyThemeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceControlType (&kRyControlTypeEnum)
#define RY_OBJECT_DESCRIPTOR_InterfaceScriptStatus (&kRyScriptStatusEnum)

// Turns one generated row into a brace initialiser. The values are matched to the members of
// RyPropertyInfo by position, so their order has to follow that type. The flags id, effective and
// array go both into the row and into the lookups: id 273 with effective true, array false and
// settable true stores GetVisible<true, false> and a null setter. The trailing comma lets the rows
// stand one after another without separators.
#define RY_PROPERTY_ROW(id, effective, type, descriptor, settable, has_effective, array, mode)     \
    {id,                                                                                           \
     effective,                                                                                    \
     RyPropertyValueType(type),                                                                    \
     RY_OBJECT_DESCRIPTOR_##descriptor,                                                            \
     RyObjectPropertyGetter(id, effective, array),                                                 \
     RyObjectPropertySetter(id, effective, array, settable),                                       \
     has_effective,                                                                                \
     array,                                                                                        \
     RyPropertyMode(mode)},
// The included file is expanded inside the braces, so it may hold only row macros, and
// RY_PROPERTY_ROW has to be defined at this point. Being constexpr, the array is filled by the
// compiler; being inline, it is one object for the whole program however many sources include this
// header. The macros are undefined right after it, which leaves the names free for another table
// to define its own.
inline constexpr RyPropertyInfo kRyObjectPropertyRows[] = {
#include "objects/object_property_rows.inc"
};
#undef RY_PROPERTY_ROW
#undef RY_OBJECT_DESCRIPTOR_None
#undef RY_OBJECT_DESCRIPTOR_InterfaceLayer
#undef RY_OBJECT_DESCRIPTOR_InterfaceNamedColor
#undef RY_OBJECT_DESCRIPTOR_InterfaceShadow
#undef RY_OBJECT_DESCRIPTOR_InterfaceTextStyle
#undef RY_OBJECT_DESCRIPTOR_InterfaceTextAlign
#undef RY_OBJECT_DESCRIPTOR_InterfaceInkNames
#undef RY_OBJECT_DESCRIPTOR_InterfaceEncoding
#undef RY_OBJECT_DESCRIPTOR_InterfaceTheme
#undef RY_OBJECT_DESCRIPTOR_InterfaceControlType
#undef RY_OBJECT_DESCRIPTOR_InterfaceScriptStatus

// Built from the finished rows, so it has to stand after them. With auto the type follows from
// what RyPropertyIndexMake returns, and need not be changed here when rows are added or removed.
inline constexpr auto kRyObjectPropertyIndex = RyPropertyIndexMake(kRyObjectPropertyRows);
// Joins the rows with their index. Both arguments have to come from the same array, since an index
// made from other rows would not fit these. As a compile-time constant the table is ready before
// any code runs, so the order in which sources are initialised cannot matter to its users.
inline constexpr RyPropertyTable kRyObjectPropertyTable =
    RyPropertyTableMake(kRyObjectPropertyRows, kRyObjectPropertyIndex);

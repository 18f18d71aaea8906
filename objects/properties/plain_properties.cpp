// Which of the object class's accessors are plain reads and writes of one field, told by the
// accessor itself: a row that a subclass serves with an accessor of its own is never taken
// for one of these.
#include "objects/properties/plain_properties.h"

#include "objects/properties/property_table.h"

namespace
{

using A = RyObjectPropertyAccessors;

// Pairs an accessor's address with the description of what it does. The accessor type is a
// parameter so that getters and setters can share the one search in Find.
template <typename Accessor> struct PlainEntry
{
    Accessor accessor;
    RyPlainProperty form;
};

// Bit and inversion repeat the template arguments of the accessor on the same table line. Nothing
// checks that they agree, so change both together.
constexpr RyPlainProperty Flag(uint32_t bit, bool inverted)
{
    return {kRyPlainPropertyFlag, inverted, bit};
}

// For kinds that name their field by themselves; the bit of 0 and the false inversion carry no
// meaning there.
constexpr RyPlainProperty Field(RyPlainPropertyKind kind)
{
    return {kind, false, 0};
}

// The form in which the plain accessors of a kind take and give their value.
RyPropertyValueType FormOf(RyPlainPropertyKind kind)
{
    // Border width, blend level, width and height fall to the default as unsigned 16-bit values. A
    // new kind of another type needs a case of its own, or Find will not match its rows.
    switch (kind)
    {
    case kRyPlainPropertyFlag:
    case kRyPlainPropertyTraversalOn:
        return kRyPropertyTypeBool;
    case kRyPlainPropertyShadowOffset:
    case kRyPlainPropertyLeft:
    case kRyPlainPropertyTop:
        return kRyPropertyTypeInt16;
    default:
        return kRyPropertyTypeUInt16;
    }
}

// A match needs the same accessor and the value type that accessor works with. A row that pairs
// GetLeft with a type other than the signed 16-bit one is reported as not plain, so its value is
// not handled in the wrong form.
template <typename Accessor, size_t N>
RyPlainProperty Find(const PlainEntry<Accessor> (&entries)[N], Accessor accessor,
                     RyPropertyValueType type)
{
    // A row lacking the accessor asked for, such as one with no setter, skips the search and gets
    // the "none" kind.
    if (accessor != nullptr)
        for (const PlainEntry<Accessor> &entry : entries)
            if (entry.accessor == accessor && FormOf(entry.form.kind) == type) return entry.form;
    return Field(kRyPlainPropertyNone);
}

} // namespace

RyPlainProperty RyObjectPlainGetterOf(const RyPropertyInfo &row)
{
    // Built on the first call and shared by later ones. Bit 0x1000 is listed twice because one
    // getter gives it inverted and the other as it stands; the two are different functions, so the
    // address picks the right form.
    static const PlainEntry<RyPropertyGetter> kGetters[] = {
        {A::GetFlag<0x20, false>, Flag(0x20, false)},
        {A::GetFlag<0x40, false>, Flag(0x40, false)},
        {A::GetFlag<0x100, false>, Flag(0x100, false)},
        {A::GetFlag<0x2000, false>, Flag(0x2000, false)},
        {A::GetFlag<0x1000, true>, Flag(0x1000, true)},
        {A::GetFlag<0x1000, false>, Flag(0x1000, false)},
        {A::GetBorderWidth, Field(kRyPlainPropertyBorderWidth)},
        {A::GetShadowOffset, Field(kRyPlainPropertyShadowOffset)},
        {A::GetBlendLevel, Field(kRyPlainPropertyBlendLevel)},
        {A::GetLeft, Field(kRyPlainPropertyLeft)},
        {A::GetTop, Field(kRyPlainPropertyTop)},
        {A::GetWidth, Field(kRyPlainPropertyWidth)},
        {A::GetHeight, Field(kRyPlainPropertyHeight)},
    };
    return Find(kGetters, row.getter, row.value_type);
}

RyPlainProperty RyObjectPlainSetterOf(const RyPropertyInfo &row)
{
    // This list is not the mirror of the getters': bits 0x1000 and 0x2000 have no flag setter
    // here, and SetTraversalOn has a kind of its own rather than a flag form. A row can thus be
    // plain to read but not to write, so ask about each direction separately.
    static const PlainEntry<RyPropertySetter> kSetters[] = {
        {A::SetFlag<0x20, false>, Flag(0x20, false)},
        {A::SetFlag<0x40, false>, Flag(0x40, false)},
        {A::SetFlag<0x100, false>, Flag(0x100, false)},
        {A::SetTraversalOn, Field(kRyPlainPropertyTraversalOn)},
        {A::SetBorderWidth, Field(kRyPlainPropertyBorderWidth)},
        {A::SetShadowOffset, Field(kRyPlainPropertyShadowOffset)},
        {A::SetBlendLevel, Field(kRyPlainPropertyBlendLevel)},
        {A::SetLeft, Field(kRyPlainPropertyLeft)},
        {A::SetTop, Field(kRyPlainPropertyTop)},
        {A::SetWidth, Field(kRyPlainPropertyWidth)},
        {A::SetHeight, Field(kRyPlainPropertyHeight)},
    };
    return Find(kSetters, row.setter, row.value_type);
}

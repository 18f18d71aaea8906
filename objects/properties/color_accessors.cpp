// The accessors of the colour, pixel and pattern rows, the two list rows and the painting
// synonyms.
#include "foundation/values/error.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/property_slots.h"

namespace
{

using A = RyObjectPropertyAccessors;

// Property numbers of the first colour and first pattern. Subtracting them gives the index 0 to 7
// that RyObject uses, so they must match the same constants in color_properties.cpp. Colours take
// 239 to 246 and patterns 248 to 255; 247 belongs to neither.
enum : uint32_t
{
    kFirstColor = 239,
    kFirstPattern = 248,
};

} // namespace

// On success the name in the result, if there is one, carries a reference that the caller must
// release. A failed lookup that left no error in the context is answered as an empty colour.
void A::GetColorRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                    bool effective, void *r_value)
{
    auto color = static_cast<RyNamedColor *>(r_value);
    if (!target.object->GetColor(context, property, effective, *color, false) &&
        !context.HasError())
        *color = {nullptr, {0, 0, 0}, true};
}

void A::SetColorRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                    const void *value)
{
    // Property 241 becomes index 2. A number below 239 wraps to a huge unsigned value, which
    // RyObject::SetColor ignores like any index from 8 up.
    target.object->SetColor(context, property - kFirstColor,
                            *static_cast<const RyNamedColor *>(value));
}

void A::GetPixelRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                    bool effective, void *r_value)
{
    // Starts at 0 because the result is written below even when the lookup fails.
    uint32_t pixel = 0;
    if (!target.object->GetPixel(context, property, effective, pixel) && !context.HasError())
        context.SetStatus(kRyExecStatusError);
    // The two rows have different result types: the effective one is a plain number, the other an
    // optional slot that must be written through its pointer. An object with no colour of its own
    // gives 0.
    if (effective)
        *static_cast<uint32_t *>(r_value) = pixel;
    else
        **static_cast<RyPropertyOptionalSlot<uint32_t> *>(r_value) = pixel;
}

// Passes the whole property number, since RyObject::SetPixel subtracts its own base. A null value
// changes nothing there.
void A::SetPixelRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                    const void *value)
{
    target.object->SetPixel(context, property, static_cast<const uint32_t *>(value));
}

void A::GetPatternRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                      bool effective, void *r_value)
{
    // Both forms use an optional slot, because even the effective search can end without a
    // pattern; a null slot says so.
    auto slot = static_cast<RyPropertyOptionalSlot<uint32_t> *>(r_value);
    uint32_t pattern;
    if (property != 0 && target.object->GetPattern(context, property, effective, pattern))
        **slot = pattern;
    else
        *slot = nullptr;
}

void A::SetPatternRow(RyExecContext &context, const RyPropertyTarget &target, uint32_t property,
                      const void *value)
{
    target.object->SetPatternValue(context, property - kFirstPattern,
                                   static_cast<const uint32_t *>(value));
}

// The text is handed over only when no error was raised; otherwise r_value keeps what it held. The
// caller owns the text it receives.
void A::GetColorList(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                     void *r_value)
{
    RyStringRef text = nullptr;
    target.object->GetColorList(context, effective, text);
    if (!context.HasError()) *static_cast<RyStringRef *>(r_value) = text;
}

void A::SetColorList(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetColorList(context, *static_cast<const RyStringRef *>(value));
}

void A::GetPatternList(RyExecContext &context, const RyPropertyTarget &target, bool effective,
                       void *r_value)
{
    RyStringRef text = nullptr;
    target.object->GetPatternList(context, effective, text);
    if (!context.HasError()) *static_cast<RyStringRef *>(r_value) = text;
}

// Unlike in the colour list, an empty line here leaves that number's pattern as it is.
void A::SetPatternList(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    target.object->SetPatternList(context, *static_cast<const RyStringRef *>(value));
}

void A::GetNothing(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<RyValueRef *>(r_value) = nullptr;
}

// Accepts and ignores every value, so a script can set such a property without an error.
void A::SetNothing(RyExecContext &, const RyPropertyTarget &, const void *) {}

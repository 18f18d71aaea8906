// The rows of a field's table for its lines and paragraphs seen as paragraphs (the list style
// of line 2, the space above lines 3 to 5): one walk that reads an attribute over the
// paragraphs a range touches ("mixed" where they differ) and one that sets it on each of them
// inside one change record; and the value types of tab stops and tab alignments.
#pragma once

#include <cstdint>

#include "script/enum_tables.h"
#include "script/property_table.h"

// The value of the tab alignment properties: 0 left, 1 center, 2 right, 3 justify; its text
// is the names joined by commas.
struct RyFieldTabAlignments
{
    uint32_t count;
    uint32_t *alignments;
};
extern const RyPropertyCustomInfo kRyFieldTabAlignmentsType;
// The value of the field's tabstops and tabwidths: a RyPropertyListSlot<uint32_t> of the
// numbers as given, read from text by the field's own rule (an item that is no number is
// execution error 204, the text as hint) and written as the numbers joined by commas
// (field_tab_stops.cpp).
extern const RyPropertyCustomInfo kRyFieldTabStopsType;
extern const RyEnumTable kRyListStyleEnum;

struct RyFieldParagraphAccessors
{
    using Context = RyExecContext;
    using Target = RyPropertyTarget;
    // One accessor per property id, the effective form where the row has one.
    template <uint32_t Id, bool Effective>
    static void Get(Context &context, const Target &target, void *r_value)
    {
        GetOf(context, target, Id, Effective, r_value);
    }
    template <uint32_t Id>
    static void Set(Context &context, const Target &target, const void *value)
    {
        SetOf(context, target, Id, value);
    }

  private:
    static void GetOf(Context &context, const Target &target, uint32_t id, bool effective,
                      void *r_value);
    static void SetOf(Context &context, const Target &target, uint32_t id, const void *value);
};

// A row of the paragraph chunks: plain only, or one of separate plain and effective forms.
constexpr RyPropertyInfo RyFieldParagraphRow(uint32_t id, RyPropertyValueType type,
                                             const void *info, RyPropertyGetter getter,
                                             RyPropertySetter setter)
{
    return {id, false, type, info, getter, setter, false, false, kRyPropertyModeParagraphs};
}

constexpr RyPropertyInfo RyFieldParagraphFormRow(uint32_t id, bool effective,
                                                 RyPropertyValueType type, const void *info,
                                                 RyPropertyGetter getter, RyPropertySetter setter)
{
    return {id, effective, type, info, getter, setter, true, false, kRyPropertyModeParagraphs};
}

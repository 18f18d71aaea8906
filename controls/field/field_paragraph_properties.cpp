// Paragraph attributes of a range of a field's text. A get reads the attribute of the paragraph
// holding the range's start and of each paragraph the range reaches into; a set changes each
// paragraph the range reaches, its separator included, and lays out and redraws through one
// change record: the whole field for the attributes that move lines about, the touched
// paragraphs for the metadata and the background colour (which then redraws the field).
#include "controls/field/field_paragraph_properties.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "controls/field/comma_items.h"
#include "controls/field/field.h"
#include "controls/field/field_chunk.h"
#include "controls/field/paragraph.h"
#include "controls/field/paragraph_attributes.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "objects/properties/custom_types.h"
#include "script/error_numbers.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "script/property_slots.h"

namespace
{

using Context = RyExecContext;
using Target = RyPropertyTarget;

// The cast is unchecked, so an accessor may only be reached with a target whose object really is a
// field.
RyField &FieldOf(const Target &target)
{
    return *static_cast<RyField *>(target.object);
}

// Tells a value set on the paragraph itself from one its getters would report anyway. A paragraph
// without an attribute record has set nothing, so null counts as "not own".
bool Own(const RyParagraph &paragraph, uint32_t flag)
{
    const RyParagraphAttributes *a = paragraph.GetAttributes();
    return a != nullptr && (a->flags & flag) != 0;
}

// Reads the record without a null test, so it may only be called once Own has answered true for
// the matching flag. The flag says that the switch was set, the bit says to what.
bool OwnSwitch(const RyParagraph &paragraph, uint8_t bit)
{
    return (paragraph.GetAttributes()->switches & bit) != 0;
}

// A list of numbers as a property delivers it, compared by count and elements.
using Numbers = std::vector<uint32_t>;

// Turns stored stop positions into the list a property shows: the positions themselves, or the
// distance of each from the one before. The first keeps its position, being measured from zero.
// Stops 100, 250, 300 become widths 100, 150, 50.
Numbers StopsOf(const uint16_t *stops, uint16_t count, bool widths)
{
    Numbers numbers(stops, stops + count);
    // Runs from the last element down to index 1, so the neighbour being subtracted is still a
    // position. Going upwards would subtract widths already computed. An empty or one-element list
    // falls through unchanged.
    if (widths)
        for (size_t i = numbers.size(); i-- > 1;)
            numbers[i] -= numbers[i - 1];
    return numbers;
}

// The getter walk: the attribute of the paragraph holding the start, compared with that of
// each paragraph the range reaches past its separator. Unset agrees only with unset.
template <typename T, typename Read>
RyFieldRunReading<T> ReadParagraphs(Context &context, const Target &target, Read read)
{
    RyFieldRunReading<T> reading;
    RyParagraph *first = FieldOf(target).GetCardParagraphs(target.part_id);
    RyFieldChunkStart at = RyFieldLocateChunk(first, target.start, target.end);
    // Without a paragraph to start from there is nothing to compare, and the reading goes back as
    // it was constructed.
    if (at.paragraph == nullptr) return reading;
    RyParagraph *paragraph = at.paragraph;
    reading.value = read(*paragraph);
    // The end counts from the start of the paragraph at hand, and each paragraph takes its length
    // plus one for the separator. With a length of 5, an end of 6 leaves 0 and the walk stops,
    // while an end of 7 leaves 1 and the next paragraph is read too.
    for (int64_t end = at.end - (int64_t(paragraph->GetLength()) + 1); end > 0;
         end -= int64_t(paragraph->GetLength()) + 1)
    {
        paragraph = paragraph->GetNext();
        // The paragraphs form a ring, so coming back to the first one means the text is used up,
        // even if some of the range is left over.
        if (paragraph == first || context.HasError()) break;
        if (read(*paragraph) != reading.value)
        {
            reading.mixed = true;
            // Dropping the first paragraph's value keeps a mixed reading from passing for a real
            // one. One difference settles the answer, so the remaining paragraphs are not visited.
            reading.value.reset();
            break;
        }
    }
    // An error raised on the way discards whatever was gathered, so no half-finished reading
    // leaves the walk.
    if (context.HasError()) return {};
    return reading;
}

// The setter walk. Apply changes one paragraph and answers false when it failed, having set
// the context's error; the walk stops there and the paragraphs changed before stay changed.
template <typename Apply>
void ChangeParagraphs(Context &context, const Target &target, bool relayout, Apply apply)
{
    RyField &field = FieldOf(target);
    RyFieldChunkChange change;
    // The change record is opened before any paragraph is touched, and it also locates the start.
    // Every path out of the loop below is a break, so the record is closed again by End.
    RyFieldChunkStart at = change.Begin(relayout, field, target.part_id, target.start, target.end);
    RyParagraph *first = field.GetCardParagraphs(target.part_id);
    RyParagraph *paragraph = at.paragraph;
    // Tested after each step against below zero, not against zero as in ReadParagraphs. With a
    // length of 5, an end of 5 leaves -1 and stops here, but an end of 6 takes in the separator,
    // leaves 0 and changes the next paragraph as well.
    for (int64_t end = at.end; paragraph != nullptr;)
    {
        paragraph->MergeEqualBlocks();
        bool done = apply(*paragraph);
        // A setter that fails without a script error still has to stop the script, so a general
        // error status is put in. An error already in the context, such as the one Refused throws,
        // is kept.
        if (!done && !context.HasError()) context.SetStatus(kRyExecStatusError);
        if (!done) break;
        // A setter given no value may leave a record in which nothing is set. It is dropped before
        // the layout, and only for a paragraph whose change succeeded.
        paragraph->DropEmptyAttributes();
        // Only an open paragraph is laid out and noted in the change record. A closed one just
        // keeps its new attributes.
        if (paragraph->IsOpen())
            change.NoteParagraph(*paragraph, paragraph->LayoutIfNeeded(relayout, true));
        end -= int64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
        if (end < 0 || paragraph == first) break;
    }
    // Reached after a failure too, so the paragraphs changed before it are still brought up to
    // date on screen.
    change.End();
}

// A setter's false without an error pending is a value the attribute refuses.
bool Refused(Context &context, bool done)
{
    // An error already pending, such as one from a failed allocation, is not relabelled as a range
    // error. The false is passed on, and ChangeParagraphs then stops and makes sure an error is
    // reported.
    if (!done && !RyErrorIsPending()) context.Throw(kRyExecErrorOutOfRange);
    return done;
}

// For rows whose slot holds the value itself. A mixed or missing value is delivered as zero or
// false, so the mixed flag has to be looked at before the value is believed.
template <typename T> void Deliver(const RyFieldRunReading<T> &reading, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<T> *>(r_value);
    slot->mixed = reading.mixed;
    slot->value = reading.value.value_or(T{});
}

// For rows that can be unset. The slot arrives with a pointer to the caller's storage: a value is
// written through it, while a null put in its place means there is none. Mixed also gives null,
// and only the flag tells it from unset.
template <typename T> void DeliverOptional(const RyFieldRunReading<T> &reading, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<T *> *>(r_value);
    slot->mixed = reading.mixed;
    if (reading.mixed || !reading.value.has_value())
        slot->value = nullptr;
    else
        *slot->value = *reading.value;
}

// Own values as optionals: unset is no value.
template <typename T>
std::optional<T> OwnValue(const RyParagraph &paragraph, uint32_t flag, T value)
{
    // The value is computed by the caller before the flag is tested, so the getter behind it has
    // to be callable on a paragraph that never set the attribute.
    return Own(paragraph, flag) ? std::optional<T>(value) : std::nullopt;
}

void DeliverNumbers(Context &context, const RyFieldRunReading<Numbers> &reading, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    auto &list = *static_cast<RyPropertyListSlot<uint32_t> *>(slot->value);
    slot->mixed = reading.mixed;
    // The list is emptied before anything can go wrong, so a mixed, unset or failed reading leaves
    // a valid empty list and not an old pointer.
    list = {0, nullptr};
    if (reading.mixed || !reading.value || reading.value->empty()) return;
    if (!RyMemoryNewArray(reading.value->size(), list.elements))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(reading.value->begin(), reading.value->end(), list.elements);
    // The count is set last, once the elements are in place. After a failed allocation it is
    // therefore still 0.
    list.count = uint32_t(reading.value->size());
}

// The plain form answers only for stops set on the paragraph, the effective form for whatever
// GetTabStops reports. An own but empty list differs from no list in the comparison, so the two
// side by side read as mixed, though each alone is delivered as an empty list.
std::optional<Numbers> TabStopsOf(const RyParagraph &paragraph, bool effective, bool widths)
{
    if (!effective && !Own(paragraph, kRyParagraphTabStops)) return std::nullopt;
    uint16_t count = 0;
    const uint16_t *stops = paragraph.GetTabStops(count);
    return StopsOf(stops, count, widths);
}

// A paragraph's own alignments replace the field's as a whole, and the two lists are not merged.
// The field's are used only for the effective form, and the plain form reports unset instead.
std::optional<Numbers> TabAlignmentsOf(const RyField &field, const RyParagraph &paragraph,
                                       bool effective)
{
    if (Own(paragraph, kRyParagraphTabAlign))
    {
        const RyParagraphAttributes *a = paragraph.GetAttributes();
        return Numbers(a->tab_alignments.get(), a->tab_alignments.get() + a->tab_alignment_count);
    }
    if (!effective) return std::nullopt;
    uint16_t count = 0;
    const uint8_t *alignments = field.GetParagraphTabAlignments(count);
    return Numbers(alignments, alignments + count);
}

// Works as DeliverNumbers does, but fills the alignment value type, whose array FreeAlignments
// later releases.
void DeliverAlignments(Context &context, const RyFieldRunReading<Numbers> &reading, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    auto alignments = static_cast<RyFieldTabAlignments *>(slot->value);
    slot->mixed = reading.mixed;
    *alignments = {0, nullptr};
    if (reading.mixed || !reading.value || reading.value->empty()) return;
    if (!RyMemoryNewArray(reading.value->size(), alignments->alignments))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(reading.value->begin(), reading.value->end(), alignments->alignments);
    alignments->count = uint32_t(reading.value->size());
}

std::optional<uint32_t> ColorOf(const RyParagraph &paragraph, bool background)
{
    return background ? paragraph.GetBackgroundColor() : paragraph.GetBorderColor();
}

void DeliverColor(const RyFieldRunReading<uint32_t> &reading, void *r_value)
{
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    auto color = static_cast<RyNamedColor *>(slot->value);
    slot->mixed = reading.mixed;
    *color = {nullptr, {0, 0, 0}, true};
    if (reading.mixed || !reading.value) return;
    // Multiplying by 0x101 repeats the byte in both halves of the 16-bit channel: 0x80 becomes
    // 0x8080 and 0xFF becomes 0xFFFF, so full intensity stays full. The mask drops the higher
    // bytes left over from the shift.
    auto channel = [](uint32_t byte) { return uint16_t((byte & 0xFF) * 0x101); };
    color->color = {channel(*reading.value >> 16), channel(*reading.value >> 8),
                    channel(*reading.value)};
    color->empty = false;
}

// The reverse of DeliverColor: an empty colour means unset, otherwise the high byte of each
// channel is kept and the top byte is filled with 0xFF. Red 0xFFFF, green 0x8080 and blue 0 pack
// to 0xFFFF8000. A colour read by DeliverColor packs back to the same three bytes.
std::optional<uint32_t> Packed(const RyNamedColor &named)
{
    if (named.empty) return std::nullopt;
    return 0xFF000000u | uint32_t(named.color.red >> 8) << 16 |
           uint32_t(named.color.green >> 8) << 8 | uint32_t(named.color.blue >> 8);
}

// The setters' counterpart of DeliverOptional: a null pointer means the attribute is to be unset.
// The value is copied, so the lambdas that capture it do not depend on the caller's storage.
template <typename T> std::optional<T> Given(const void *value)
{
    return value != nullptr ? std::optional<T>(*static_cast<const T *>(value)) : std::nullopt;
}

// The list of a tab stop set: 65535 stops at most.
bool StopsFit(Context &context, const RyPropertyListSlot<uint32_t> &list)
{
    // The stop setters take a 16-bit count, and a list of 65536 would be cut to 0 there. The test
    // comes before the walk, so a list that is too long changes no paragraph.
    if (list.count <= UINT16_MAX) return true;
    context.Throw(kRyExecErrorOutOfRange);
    return false;
}

// The names of the tab alignments, in value order.
constexpr const char *kAlignmentNames[] = {"left", "center", "right", "justify"};

void ParseAlignments(Context &context, RyStringRef text, void *r_value)
{
    auto alignments = static_cast<RyFieldTabAlignments *>(r_value);
    *alignments = {0, nullptr};
    // The parser yields bytes while the property value holds 32-bit elements, so the list is
    // parsed into a buffer of its own and then copied over. An empty list keeps the null array.
    std::unique_ptr<uint8_t[]> parsed;
    uint16_t count = 0;
    if (!RyField::ParseTabAlignments(text, parsed, count))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (count == 0) return;
    if (!RyMemoryNewArray(count, alignments->alignments))
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::copy(parsed.get(), parsed.get() + count, alignments->alignments);
    alignments->count = count;
}

void FormatAlignments(Context &context, const void *value, RyStringRef &r_text)
{
    auto alignments = static_cast<const RyFieldTabAlignments *>(value);
    std::vector<uint8_t> bytes(alignments->alignments, alignments->alignments + alignments->count);
    if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t a) { return a > 3; }) ||
        alignments->count > UINT16_MAX ||
        !RyField::FormatTabAlignments(bytes.data(), uint16_t(bytes.size()), r_text))
    {
        // The foundation error is cleared because the failure is handed on as the context's
        // status. Leaving it pending would let Refused mistake it for one of its own setter's.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// Leaves an empty value behind, so nothing keeps a pointer to the released array.
void FreeAlignments(Context &, void *value)
{
    auto alignments = static_cast<RyFieldTabAlignments *>(value);
    RyMemoryDeleteArray(alignments->alignments);
    *alignments = {0, nullptr};
}

// The numbers are the values GetOf delivers and SetOf receives. Value 0 is the one SetOf turns
// into an unset list style.
constexpr RyEnumElement kListStyles[] = {{"", 0, false},
                                         {"disc", 1, false},
                                         {"circle", 2, false},
                                         {"square", 3, false},
                                         {"decimal", 4, false},
                                         {"lower latin", 5, false},
                                         {"upper latin", 6, false},
                                         {"lower roman", 7, false},
                                         {"upper roman", 8, false},
                                         {"skip", 9, false}};

} // namespace

const RyPropertyCustomInfo kRyFieldTabAlignmentsType = {
    "Interface.FieldTabAlignments", sizeof(RyFieldTabAlignments), ParseAlignments, FormatAlignments,
    FreeAlignments};
const RyEnumTable kRyListStyleEnum = {"Interface.ListStyle", std::size(kListStyles), kListStyles};

// An item that is no known name leaves both results untouched, and the count is written only on
// success. Case does not matter: "Left,RIGHT" gives 0 and 2.
bool RyField::ParseTabAlignments(RyStringRef text, std::unique_ptr<uint8_t[]> &r_alignments,
                                 uint16_t &r_count)
{
    std::vector<std::string> items;
    if (!RyFieldCommaItems(text, items)) return false;
    std::vector<uint8_t> parsed;
    for (std::string &item : items)
    {
        std::transform(item.begin(), item.end(), item.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // Justify is written out but never read back in.
        auto named = std::find(std::begin(kAlignmentNames), std::end(kAlignmentNames) - 1, item);
        // The size test keeps the list within what the 16-bit count can express, so the cast at
        // the end loses nothing.
        if (named == std::end(kAlignmentNames) - 1 || parsed.size() == UINT16_MAX) return false;
        parsed.push_back(uint8_t(named - std::begin(kAlignmentNames)));
    }
    // At least one byte is allocated, so an empty list still gives a non-null pointer. The
    // non-throwing form of new is what makes the null test below meaningful.
    r_alignments.reset(new (std::nothrow) uint8_t[std::max<size_t>(parsed.size(), 1)]);
    if (r_alignments == nullptr) return false;
    std::copy(parsed.begin(), parsed.end(), r_alignments.get());
    r_count = uint16_t(parsed.size());
    return true;
}

bool RyField::FormatTabAlignments(const uint8_t *alignments, uint16_t count, RyStringRef &r_text)
{
    std::string text;
    for (uint16_t i = 0; i < count; i++)
    {
        // Checked before the value is used as an index into the four names. The values 0, 2, 3
        // give "left,right,justify".
        if (alignments[i] > 3) return false;
        if (i != 0) text += ',';
        text += kAlignmentNames[alignments[i]];
    }
    return RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), r_text);
}

// Each case picks a reader and a delivery that must match the slot its row is called with: the
// effective forms of most attributes take the value itself, the plain forms a pointer that may
// become null. A mismatch would compile, since r_value is untyped, and write to the wrong memory.
void RyFieldParagraphAccessors::GetOf(Context &context, const Target &target, uint32_t id,
                                      bool effective, void *r_value)
{
    using P = const RyParagraph &;
    switch (id)
    {
    case kRyPropertyListStyle:
        return Deliver(ReadParagraphs<uint32_t>(context, target,
                                                [](P p) -> std::optional<uint32_t>
                                                { return p.GetListStyle(); }),
                       r_value);
    case kRyPropertyListDepth:
        // The paragraph counts depths from 0 and the property from 1, so a stored 0 reads as 1.
        // Whether there is a depth at all is decided by the list style's flag.
        return DeliverOptional(ReadParagraphs<uint16_t>(context, target,
                                                        [](P p) {
                                                            return OwnValue(
                                                                p, kRyParagraphListStyle,
                                                                uint16_t(p.GetListDepth() + 1));
                                                        }),
                               r_value);
    case kRyPropertyListIndent:
        return DeliverOptional(ReadParagraphs<int16_t>(context, target,
                                                       [](P p) {
                                                           return OwnValue(
                                                               p, kRyParagraphListIndent,
                                                               int16_t(p.GetListIndent()));
                                                       }),
                               r_value);
    case kRyPropertyListIndex:
    {
        // The effective form has a number for every paragraph, while the plain form reports only
        // an index set on the paragraph itself. The other attributes with two forms follow the
        // same pattern.
        auto read = [effective](P p)
        {
            return effective ? std::optional<uint16_t>(uint16_t(p.GetListIndex()))
                             : OwnValue(p, kRyParagraphListIndex, uint16_t(p.GetListIndex()));
        };
        auto reading = ReadParagraphs<uint16_t>(context, target, read);
        return effective ? Deliver(reading, r_value) : DeliverOptional(reading, r_value);
    }
    case kRyPropertyFirstIndent:
    case kRyPropertyLeftIndent:
    case kRyPropertyRightIndent:
    {
        uint32_t flag = id == kRyPropertyFirstIndent  ? kRyParagraphFirstIndent
                        : id == kRyPropertyLeftIndent ? kRyParagraphLeftIndent
                                                      : kRyParagraphRightIndent;
        // The flag matters only to the plain form, but the indent is fetched for both, since
        // OwnValue takes it ready computed.
        auto read = [id, flag, effective](P p)
        {
            auto indent = int16_t(id == kRyPropertyFirstIndent  ? p.GetFirstIndent()
                                  : id == kRyPropertyLeftIndent ? p.GetLeftIndent()
                                                                : p.GetRightIndent());
            return effective ? std::optional<int16_t>(indent) : OwnValue(p, flag, indent);
        };
        auto reading = ReadParagraphs<int16_t>(context, target, read);
        return effective ? Deliver(reading, r_value) : DeliverOptional(reading, r_value);
    }
    case kRyPropertyTextAlign:
    {
        auto read = [effective](P p)
        {
            return effective ? std::optional<uint32_t>(p.GetTextAlign())
                             : OwnValue(p, kRyParagraphTextAlign, p.GetTextAlign());
        };
        auto reading = ReadParagraphs<uint32_t>(context, target, read);
        return effective ? Deliver(reading, r_value) : DeliverOptional(reading, r_value);
    }
    case kRyPropertySpaceAbove:
    case kRyPropertySpaceBelow:
    {
        bool above = id == kRyPropertySpaceAbove;
        auto read = [above, effective](P p)
        {
            auto space = uint16_t(above ? p.GetSpaceAbove() : p.GetSpaceBelow());
            return effective ? std::optional<uint16_t>(space)
                             : OwnValue(p, above ? kRyParagraphSpaceAbove : kRyParagraphSpaceBelow,
                                        space);
        };
        auto reading = ReadParagraphs<uint16_t>(context, target, read);
        return effective ? Deliver(reading, r_value) : DeliverOptional(reading, r_value);
    }
    case kRyPropertyTabStops:
    case kRyPropertyTabWidths:
    {
        // Both properties read the same stored stops and differ only in how the numbers are
        // expressed.
        bool widths = id == kRyPropertyTabWidths;
        return DeliverNumbers(context,
                              ReadParagraphs<Numbers>(context, target,
                                                      [effective, widths](P p)
                                                      { return TabStopsOf(p, effective, widths); }),
                              r_value);
    }
    case kRyPropertyTabAlign:
        // The target is captured by reference, which holds because the walk is over before this
        // call returns.
        return DeliverAlignments(
            context,
            ReadParagraphs<Numbers>(context, target,
                                    [&target, effective](P p)
                                    { return TabAlignmentsOf(FieldOf(target), p, effective); }),
            r_value);
    case kRyPropertyBorderWidth:
    case kRyPropertyPadding:
    {
        bool border = id == kRyPropertyBorderWidth;
        auto read = [border, effective](P p)
        {
            auto width = uint8_t(border ? p.GetBorderWidth() : p.GetPadding());
            return effective
                       ? std::optional<uint8_t>(width)
                       : OwnValue(p, border ? kRyParagraphBorderWidth : kRyParagraphPadding, width);
        };
        auto reading = ReadParagraphs<uint8_t>(context, target, read);
        if (!effective) return DeliverOptional(reading, r_value);
        // The effective slot is 32 bits wide though the paragraph's value is a byte. Deliver would
        // treat the slot as one holding a byte, so the value is widened by hand here.
        auto slot = static_cast<RyPropertyMixedSlot<uint32_t> *>(r_value);
        slot->mixed = reading.mixed;
        slot->value = reading.value.value_or(0);
        return;
    }
    case kRyPropertyBackColor:
    case kRyPropertyBorderColor:
    {
        // The colours have no separate effective reading, and an unset one is delivered as an
        // empty colour.
        bool background = id == kRyPropertyBackColor;
        return DeliverColor(ReadParagraphs<uint32_t>(context, target,
                                                     [background](P p)
                                                     { return ColorOf(p, background); }),
                            r_value);
    }
    case kRyPropertyHGrid:
    case kRyPropertyVGrid:
    case kRyPropertyDontWrap:
    {
        uint32_t flag = id == kRyPropertyHGrid   ? kRyParagraphHGrid
                        : id == kRyPropertyVGrid ? kRyParagraphVGrid
                                                 : kRyParagraphDontWrap;
        uint8_t bit = id == kRyPropertyHGrid   ? kRyParagraphSwitchHGrid
                      : id == kRyPropertyVGrid ? kRyParagraphSwitchVGrid
                                               : kRyParagraphSwitchDontWrap;
        auto read = [id, flag, bit, effective](P p) -> std::optional<bool>
        {
            if (effective)
                return id == kRyPropertyHGrid   ? p.GetHGrid()
                       : id == kRyPropertyVGrid ? p.GetVGrid()
                                                : p.GetDontWrap();
            // Own has to come first, because it is what rules out the missing record that
            // OwnSwitch would read through.
            return Own(p, flag) ? std::optional<bool>(OwnSwitch(p, bit)) : std::nullopt;
        };
        auto reading = ReadParagraphs<bool>(context, target, read);
        return effective ? Deliver(reading, r_value) : DeliverOptional(reading, r_value);
    }
    case kRyPropertyInvisible:
    case kRyPropertyVisible:
    {
        bool visible = id == kRyPropertyVisible;
        // One comparison serves both properties: a hidden paragraph gives true for invisible and,
        // compared with true, false for visible.
        return Deliver(ReadParagraphs<bool>(context, target,
                                            [visible](P p) -> std::optional<bool>
                                            { return p.IsHidden() != visible; }),
                       r_value);
    }
    case kRyPropertyMetadata:
    {
        // Stored unique, so equal texts are one value.
        auto reading = ReadParagraphs<RyStringRef>(
            context, target, [](P p) -> std::optional<RyStringRef> { return p.GetMetadata(); });
        // On an error the result is left unwritten, and no reference is taken that someone would
        // have to release.
        if (context.HasError()) return;
        // This result is a bare string without a mixed flag, so differing paragraphs are reported
        // by a special string instead. The reference retained below belongs to the caller.
        RyStringRef text = reading.mixed ? kRyMixedString : reading.value.value_or(kRyEmptyString);
        *static_cast<RyStringRef *>(r_value) = RyValueRetain(text);
        return;
    }
    default:
        context.SetStatus(kRyExecStatusError);
    }
}

// For attributes that can be unset, a null value removes the paragraph's own setting. The list
// style, tab lists, colours, visibility and metadata read through the pointer at once, so for them
// it must not be null.
void RyFieldParagraphAccessors::SetOf(Context &context, const Target &target, uint32_t id,
                                      const void *value)
{
    using P = RyParagraph &;
    // Only the metadata and the background colour leave the lines where they were.
    bool relayout = id != kRyPropertyMetadata && id != kRyPropertyBackColor;
    // Takes a lambda of any type, so each case supplies only the call for one paragraph and shares
    // the walk, the error handling and the change record.
    auto change = [&](auto apply) { ChangeParagraphs(context, target, relayout, apply); };
    switch (id)
    {
    case kRyPropertyListStyle:
    {
        uint32_t style = *static_cast<const uint32_t *>(value);
        return change([style](P p)
                      { return p.SetListStyle(style != 0 ? std::optional(style) : std::nullopt); });
    }
    case kRyPropertyListDepth:
    {
        auto depth = Given<uint16_t>(value);
        // The setter's plain false for a depth it refuses becomes an out-of-range error here. The
        // walk stops at that paragraph.
        return change(
            [&context, depth](P p)
            {
                // Depths run from 1 to 16.
                return Refused(context, p.SetListDepth(depth ? std::optional<uint32_t>(*depth)
                                                             : std::nullopt));
            });
    }
    case kRyPropertyListIndent:
        return change([indent = Given<int16_t>(value)](P p) { return p.SetListIndent(indent); });
    case kRyPropertyListIndex:
    {
        auto index = Given<uint16_t>(value);
        return change(
            [index](P p)
            { return p.SetListIndex(index ? std::optional<uint32_t>(*index) : std::nullopt); });
    }
    case kRyPropertyFirstIndent:
        return change([indent = Given<int16_t>(value)](P p) { return p.SetFirstIndent(indent); });
    case kRyPropertyLeftIndent:
        return change([indent = Given<int16_t>(value)](P p) { return p.SetLeftIndent(indent); });
    case kRyPropertyRightIndent:
        return change([indent = Given<int16_t>(value)](P p) { return p.SetRightIndent(indent); });
    case kRyPropertyTextAlign:
        return change([align = Given<uint32_t>(value)](P p) { return p.SetTextAlign(align); });
    case kRyPropertySpaceAbove:
        return change([space = Given<uint16_t>(value)](P p) { return p.SetSpaceAbove(space); });
    case kRyPropertySpaceBelow:
        return change([space = Given<uint16_t>(value)](P p) { return p.SetSpaceBelow(space); });
    case kRyPropertyTabStops:
    case kRyPropertyTabWidths:
    {
        const auto &list = *static_cast<const RyPropertyListSlot<uint32_t> *>(value);
        if (!StopsFit(context, list)) return;
        bool widths = id == kRyPropertyTabWidths;
        return change(
            [&context, &list, widths](P p)
            {
                // StopsFit has already bounded the count, so the cast keeps it whole. The elements
                // are read from the caller's list for each paragraph, which must therefore outlive
                // the walk.
                auto count = uint16_t(list.count);
                return Refused(context, widths ? p.SetTabWidths(list.elements, count)
                                               : p.SetTabStops(list.elements, count));
            });
    }
    case kRyPropertyTabAlign:
    {
        auto given = static_cast<const RyFieldTabAlignments *>(value);
        std::vector<uint8_t> alignments(given->alignments, given->alignments + given->count);
        // Both tests come before the walk, so a list turned down here leaves the paragraphs as
        // they were.
        if (alignments.size() > UINT16_MAX ||
            std::any_of(alignments.begin(), alignments.end(), [](uint8_t a) { return a > 3; }))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        return change(
            [&alignments](P p)
            { return p.SetTabAlignments(alignments.data(), uint16_t(alignments.size())); });
    }
    case kRyPropertyBorderWidth:
        return change([width = Given<uint8_t>(value)](P p) { return p.SetBorderWidth(width); });
    case kRyPropertyPadding:
        return change([padding = Given<uint8_t>(value)](P p) { return p.SetPadding(padding); });
    case kRyPropertyBackColor:
    {
        auto color = Packed(*static_cast<const RyNamedColor *>(value));
        change([color](P p) { return p.SetBackgroundColor(color); });
        // Comes after the change record is closed, and also when the walk stopped early, since
        // some paragraphs may have taken the colour by then.
        FieldOf(target).RedrawAllIfOpen();
        return;
    }
    case kRyPropertyBorderColor:
    {
        // Unlike the background colour, this one goes through the walk with a new layout of the
        // lines.
        auto color = Packed(*static_cast<const RyNamedColor *>(value));
        return change([color](P p) { return p.SetBorderColor(color); });
    }
    case kRyPropertyHGrid:
        return change([on = Given<bool>(value)](P p) { return p.SetHGrid(on); });
    case kRyPropertyVGrid:
        return change([on = Given<bool>(value)](P p) { return p.SetVGrid(on); });
    case kRyPropertyDontWrap:
        return change([on = Given<bool>(value)](P p) { return p.SetDontWrap(on); });
    case kRyPropertyInvisible:
    case kRyPropertyVisible:
    {
        // Turns either property into the hidden state: visible true gives true != true, so not
        // hidden, and invisible true gives true != false, so hidden.
        bool hidden = *static_cast<const bool *>(value) != (id == kRyPropertyVisible);
        return change([hidden](P p) { return p.SetHidden(hidden); });
    }
    case kRyPropertyMetadata:
    {
        RyStringRef text = *static_cast<const RyStringRef *>(value);
        // A null string is stored as the empty string, so SetMetadata is not handed a null.
        return change([text](P p)
                      { return p.SetMetadata(text != nullptr ? text : kRyEmptyString); });
    }
    default:
        context.SetStatus(kRyExecStatusError);
    }
}

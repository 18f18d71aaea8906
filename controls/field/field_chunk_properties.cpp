// The character-chunk accessors: each reads its attribute over the target's range with the
// getter walk or changes it with the setter walk. Fonts, sizes, shifts and image sources move
// text about and lay the field out again once; styles, colours, links, metadata and the
// flags lay out only the paragraphs they touch.
#include "controls/field/field_chunk_properties.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "controls/field/exchange/html.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/exchange/styled_text.h"
#include "controls/field/field_chunk.h"
#include "controls/field/field_export.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "objects/appearance/text_style.h"
#include "objects/properties/custom_types.h"
#include "script/exec_property_internal.h"
#include "script/number_text.h"
#include "script/property_slots.h"

namespace
{

// The cast is unchecked, so an accessor here may only be reached with a target whose object is a
// field.
RyField &FieldOf(const RyPropertyTarget &target)
{
    return *static_cast<RyField *>(target.object);
}

// Default comparison for Walk. For names and strings it compares the references, not the
// characters, so it answers for equal text only where equal texts share one object; StoreUnique
// interns the link, image and metadata strings before storing them.
template <typename T> bool Equal(const T &a, const T &b)
{
    return a == b;
}

// A read over the target's range.
template <typename T, typename Read, typename Same = bool (*)(const T &, const T &)>
RyFieldRunReading<T> Walk(RyExecContext &context, const RyPropertyTarget &target, Read read,
                          bool effective, const std::optional<T> &inherited,
                          bool unset_differs = false, Same same = Equal<T>)
{
    // keep_empty is left at its default, so zero-length runs at a paragraph's start do not count
    // here. ReadKey needs them counted and calls RyFieldGetRunProperty directly.
    return RyFieldGetRunProperty<T>(context, FieldOf(target), target.part_id, target.start,
                                    target.end, read, same, effective, inherited, unset_differs);
}

// The two flags follow from what the write can alter. A write that moves text about passes
// relayout, one that can only change widths within its paragraphs passes neither flag, and one
// that leaves the measures alone passes layout_on_split. Passing layout_on_split for a write that
// changes widths would leave an uncut paragraph with lines measured for the old look.
template <typename Write>
void Change(RyExecContext &context, const RyPropertyTarget &target, bool relayout, Write write,
            bool layout_on_split = false)
{
    RyFieldSetRunProperty(context, FieldOf(target), relayout, target.part_id, target.start,
                          target.end, write, layout_on_split);
}

// A flag of every run in the range, on or off as the scalar says.
void SetBlockFlag(RyExecContext &context, const RyPropertyTarget &target, uint32_t flag,
                  const void *value)
{
    // The value is read before the walk starts and captured by copy, so the writer does not depend
    // on the scalar. Setting a flag has no failure to report, which is why this writer goes to
    // Change without Reporting.
    bool on = static_cast<const RyPropertyScalar *>(value)->flag;
    Change(
        context, target, false,
        [on, flag](RyBlock &block)
        {
            block.SetFlag(flag, on);
            return true;
        },
        true);
}

// The bytes of a value set as RTF or HTML: data as it is, native text as its characters, other
// text as UTF-8 where that is allowed, else as native characters. False, with the status at
// error, when the text cannot be converted.
bool ImportedBytes(RyExecContext &context, RyValueRef given, bool allow_utf8, std::string &r_bytes,
                   bool &r_utf8)
{
    // Stays false on the paths that return early, so data is always reported as 8-bit, whatever
    // allow_utf8 says.
    r_utf8 = false;
    if (given != nullptr && RyValueGetTypeCode(given) == kRyValueTypeCodeData)
    {
        RyDataRef data = RyValueAs<RyData>(given);
        r_bytes.assign(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                       RyDataGetLength(data));
        return true;
    }
    // A null value, or one that is neither data, string nor name, succeeds and leaves r_bytes as
    // the caller passed it. Both setters here pass an empty string, so such a value goes on to be
    // imported as no bytes at all.
    if (given == nullptr || (RyValueGetTypeCode(given) != kRyValueTypeCodeString &&
                             RyValueGetTypeCode(given) != kRyValueTypeCodeName))
        return true;
    RyStringRef text = RyValueGetTypeCode(given) == kRyValueTypeCodeName
                           ? RyNameGetString(RyValueAs<RyName>(given))
                           : RyValueAs<RyString>(given);
    char *chars = nullptr;
    uint32_t length = 0;
    // UTF-8 is chosen only for text that native characters cannot hold. The importer has to be
    // told through r_utf8, because the same bytes read differently in the two encodings.
    r_utf8 = allow_utf8 && !RyStringIsNative(text);
    bool converted = r_utf8 ? RyStringConvertToUTF8(text, chars, length)
                            : RyStringConvertToNative(text, chars, length);
    if (!converted)
    {
        // The pending error is cleared and the failure is carried by the context's status alone,
        // which the walks and the callers test through HasError. The same pair of calls follows
        // the other failed library calls below.
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    r_bytes.assign(chars, length);
    // The conversion allocated this buffer for the caller; the bytes have been copied out of it,
    // so it can go.
    RyMemoryDeallocate(chars);
    return true;
}

// The imported paragraphs made the part's whole text, or put in place of the range; the field
// is importing meanwhile. A second import while one runs (a script run as an image source is
// fetched) is refused with the refusal in the result, and the text stays as it is.
template <typename Import>
void PutImported(RyExecContext &context, const RyPropertyTarget &target, bool whole,
                 const char *refusal, Import import)
{
    RyField &field = FieldOf(target);
    if (field.IsImporting())
    {
        // The refusal is not an error: the status is left as it was and the script goes on, with
        // only the result telling it that nothing was set.
        context.SetTheResultToStaticCString(refusal);
        return;
    }
    // Raised before the import, because the import itself can run script that comes back here.
    // There is a single path from this line to the reset below; a return added between them would
    // leave the field refusing every later RTF or HTML set.
    field.SetImporting(true);
    RyDListNode *paragraphs = import(field);
    // An import that gives no paragraphs skips both replacements, so the old text stays and the
    // set ends in error.
    bool done = paragraphs != nullptr &&
                (whole ? field.SetParagraphs(target.part_id, paragraphs)
                       : field.ReplaceRangeWithParagraphs(target.part_id, target.start, target.end,
                                                          paragraphs));
    field.SetImporting(false);
    if (!done)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// Each writer reports a shortage of memory through the context.
template <typename Write> auto Reporting(RyExecContext &context, Write write)
{
    // The context is held by reference and the writer by copy, so the wrapper must not outlive the
    // call it is built for. The walk uses it up before it returns.
    return [&context, write](RyBlock &block)
    {
        // False stops the setter walk at this run. Runs written before it keep their new value: a
        // failed set over three runs that breaks on the second leaves the first one changed.
        if (write(block)) return true;
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    };
}

std::optional<RyNameRef> FontName(const RyBlock &block)
{
    // Both tests are needed: a run can carry the flag with a null name, and that counts as no font
    // of its own.
    if ((block.GetFlags() & kRyBlockFontName) == 0 || block.GetFontName() == nullptr)
        return std::nullopt;
    return block.GetFontName();
}

std::optional<uint16_t> FontSize(const RyBlock &block)
{
    // The flag decides, not the number, so a size is never taken from a run that has none set.
    if ((block.GetFlags() & kRyBlockFontSize) == 0) return std::nullopt;
    return block.GetFontSize();
}

// A stored style of 0 is no style of its own.
std::optional<uint16_t> FontStyle(const RyBlock &block)
{
    if ((block.GetFlags() & kRyBlockFontStyle) == 0 || block.GetFontStyle() == 0)
        return std::nullopt;
    return block.GetFontStyle();
}

std::optional<int16_t> Shift(const RyBlock &block)
{
    // A shift of 0 with the flag set is still a value. In the stored form a run set to 0 beside
    // one never set reads as mixed; in the effective form, where the inherited shift is 0, the two
    // agree.
    if ((block.GetFlags() & kRyBlockShift) == 0) return std::nullopt;
    return int16_t(block.GetShift());
}

// What runs without a font, size or style of their own take from the field. The name is borrowed:
// nothing here retains or releases it, so a getter that hands it on retains the string first.
struct EffectiveFont
{
    // While this is null, GetEffectiveTextFont passes no inherited font at all rather than a null
    // one.
    RyNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
};

EffectiveFont FieldFont(RyField &field)
{
    EffectiveFont font;
    (void)field.GetEffectiveFontAttrs(font.name, font.size, font.style);
    return font;
}

// Stores a run's string through the given setter as its interned copy, so that runs given equal
// text at different times hold the same object and Equal can match them by reference. Without
// this, two neighbouring links with the same text could read as different. False means the
// interning or the setter failed.
bool StoreUnique(RyBlock &block, RyStringRef text, bool (RyBlock::*set)(RyStringRef))
{
    // Null and empty text both reach the setter as null, so there is one way to take the attribute
    // off a run.
    if (text == nullptr || RyStringIsEmpty(text)) return (block.*set)(nullptr);
    RyValueRef unique = nullptr;
    if (!RyValueInter(RyValueOf(text), unique)) return false;
    bool done = (block.*set)(RyValueAs<RyString>(unique));
    // The reference from the interning belongs to this function and is dropped whether or not the
    // setter succeeded.
    RyValueRelease(unique);
    return done;
}

// The string attributes read as their common value, or empty where the runs differ.
void GetString(RyExecContext &context, const RyPropertyTarget &target, uint32_t flag,
               RyStringRef (RyBlock::*get)() const, void *r_value)
{
    auto read = [flag, get](const RyBlock &block) -> std::optional<RyStringRef>
    {
        // The flag is looked at first, so a run without the attribute gives no value and differs
        // from any run that has one. A range that is half link and half plain text therefore
        // counts as mixed.
        if ((block.GetFlags() & flag) == 0) return std::nullopt;
        return (block.*get)();
    };
    auto reading = Walk<RyStringRef>(context, target, read, false, std::nullopt);
    if (context.HasError()) return;
    // Runs that differ and runs that all lack the attribute give the same answer, kRyEmptyString.
    // These properties have no mixed slot, so the caller cannot tell the two apart. The result is
    // retained because the caller gets a reference of its own.
    RyStringRef value = !reading.mixed && reading.value ? *reading.value : kRyEmptyString;
    *static_cast<RyStringRef *>(r_value) = RyValueRetain(value);
}

// A colour as the walk compares it. The name is borrowed from whoever supplied it, so that owner
// must keep its reference until the reading has been used.
struct RunColor
{
    RyStringRef name;
    RyColor color;
};

// Two colours without a name compare by components, two named ones by name.
bool SameColor(const RunColor &a, const RunColor &b)
{
    if (a.name == nullptr && b.name == nullptr)
        return a.color.red == b.color.red && a.color.green == b.color.green &&
               a.color.blue == b.color.blue;
    // A named and an unnamed colour never agree, even with equal components. Colours read from
    // runs carry no name, so a run with its own red beside one that inherits a field colour set by
    // name reads as mixed.
    if (a.name == nullptr || b.name == nullptr) return false;
    return RyStringIsEqualTo(a.name, b.name, kRyStringOptionExact);
}

} // namespace

// Writes one run's font name, or takes it off for null or empty text so that the run follows the
// field again. False means the name could not be made or stored.
bool RyFieldRunWriters::TextFont(RyBlock &block, RyStringRef name)
{
    if (name == nullptr || RyStringIsEmpty(name))
    {
        block.ClearFont(kRyBlockFontName);
        return true;
    }
    // The name made here is released when the function returns, on failure as well as on success.
    RyOwned<RyName> font;
    // Only the name is given; null and 0 are what each font writer passes for the parts it does
    // not set.
    return RyNameCreate(name, font.out()) && block.SetFont(font, 0, 0);
}

bool RyFieldRunWriters::TextSize(RyBlock &block, const uint16_t *size)
{
    // A null pointer and a size of 0 both mean no size of its own. FontSize goes by the flag, so
    // clearing makes the run inherit, where a stored 0 would count as a size.
    if (size == nullptr || *size == 0)
    {
        block.ClearFont(kRyBlockFontSize);
        return true;
    }
    return block.SetFont(nullptr, *size, 0);
}

bool RyFieldRunWriters::TextStyle(RyBlock &block, uint16_t style)
{
    // Clearing fits FontStyle, which reads a stored 0 as no style: either way the run goes back to
    // inheriting.
    if (style == 0)
    {
        block.ClearFont(kRyBlockFontStyle);
        return true;
    }
    return block.SetFont(nullptr, 0, style);
}

bool RyFieldRunWriters::TextShift(RyBlock &block, int16_t shift)
{
    return block.SetShift(shift);
}

bool RyFieldRunWriters::Foreground(RyBlock &block, const RyColor *color)
{
    return block.SetForeground(color);
}

bool RyFieldRunWriters::Background(RyBlock &block, const RyColor *color)
{
    return block.SetBackground(color);
}

bool RyFieldRunWriters::LinkText(RyBlock &block, RyStringRef text)
{
    return StoreUnique(block, text, &RyBlock::SetLinkText);
}

bool RyFieldRunWriters::ImageSource(RyBlock &block, RyStringRef text)
{
    return StoreUnique(block, text, &RyBlock::SetImageSource);
}

bool RyFieldRunWriters::Metadata(RyBlock &block, RyStringRef text)
{
    return StoreUnique(block, text, &RyBlock::SetMetadata);
}

void RyFieldChunkAccessors::GetTextFont(Context &context, const Target &target, void *r_value)
{
    // A run with a font and one without differ in both forms.
    auto reading = Walk<RyNameRef>(context, target, FontName, false, std::nullopt, true);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<RyStringRef> *>(r_value);
    slot->mixed = reading.mixed;
    // Null stands for both a mixed range and one where no run has a font; slot->mixed tells which.
    // The string belongs to the name, so it is retained for the caller.
    slot->value =
        !reading.mixed && reading.value ? RyValueRetain(RyNameGetString(*reading.value)) : nullptr;
}

void RyFieldChunkAccessors::GetEffectiveTextFont(Context &context, const Target &target,
                                                 void *r_value)
{
    // Taken before the walk because the walk compares against it and returns it when no run has a
    // font.
    EffectiveFont font = FieldFont(FieldOf(target));
    // The last argument keeps having a font a difference of its own. With the field in font A, a
    // run set to A beside a run with no font still reads as mixed; if no run has a font, the
    // answer is A.
    auto reading =
        Walk<RyNameRef>(context, target, FontName, true,
                        font.name != nullptr ? std::optional(font.name) : std::nullopt, true);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<RyStringRef> *>(r_value);
    slot->mixed = reading.mixed;
    slot->value =
        !reading.mixed && reading.value ? RyValueRetain(RyNameGetString(*reading.value)) : nullptr;
}

void RyFieldChunkAccessors::SetTextFont(Context &context, const Target &target, const void *value)
{
    // The lambda captures this reference without retaining it, which holds because the walk
    // finishes before the caller's value can go away.
    RyStringRef name = *static_cast<const RyStringRef *>(value);
    Change(context, target, true,
           Reporting(context,
                     [name](RyBlock &block) { return RyFieldRunWriters::TextFont(block, name); }));
}

void RyFieldChunkAccessors::GetTextSize(Context &context, const Target &target, void *r_value)
{
    auto reading = Walk<uint16_t>(context, target, FontSize, false, std::nullopt, true);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<uint16_t *> *>(r_value);
    slot->mixed = reading.mixed;
    // Here slot->value points at storage the caller supplied. It is filled when there is one size,
    // and the pointer itself is set to null when the runs differ or have none.
    if (!reading.mixed && reading.value)
        *slot->value = *reading.value;
    else
        slot->value = nullptr;
}

void RyFieldChunkAccessors::GetEffectiveTextSize(Context &context, const Target &target,
                                                 void *r_value)
{
    // With a field size of 12, a range of runs without sizes gives 12, while one run set to 12
    // beside one without a size is mixed and gives 0.
    auto reading = Walk<uint16_t>(context, target, FontSize, true,
                                  std::optional(FieldFont(FieldOf(target)).size), true);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<uint16_t> *>(r_value);
    slot->mixed = reading.mixed;
    slot->value = reading.value.value_or(0);
}

void RyFieldChunkAccessors::SetTextSize(Context &context, const Target &target, const void *value)
{
    std::optional<uint16_t> size;
    // No value means the size is to be removed. The number is copied into the optional, and the
    // writer hands TextSize a pointer to its own copy, null when there is none.
    if (value != nullptr) size = static_cast<const RyPropertyScalar *>(value)->uint16;
    Change(context, target, true,
           Reporting(context, [size](RyBlock &block)
                     { return RyFieldRunWriters::TextSize(block, size ? &*size : nullptr); }));
}

void RyFieldChunkAccessors::GetTextStyle(Context &context, const Target &target, void *r_value)
{
    auto reading = Walk<uint16_t>(context, target, FontStyle, false, std::nullopt);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    // 0 comes back for a mixed range and for runs without a style alike; only slot->mixed
    // separates them. The slot's pointer is untyped and must point at 16 bits of the caller's
    // storage.
    slot->mixed = reading.mixed;
    *static_cast<uint16_t *>(slot->value) = reading.value.value_or(0);
}

void RyFieldChunkAccessors::GetEffectiveTextStyle(Context &context, const Target &target,
                                                  void *r_value)
{
    // Unlike fonts and sizes, unset_differs is left off: a run whose own style equals the field's
    // agrees with a run that has none, since both look the same.
    auto reading = Walk<uint16_t>(context, target, FontStyle, true,
                                  std::optional(FieldOf(target).GetEffectiveTextStyle()));
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    slot->mixed = reading.mixed;
    *static_cast<uint16_t *>(slot->value) = reading.value.value_or(0);
}

void RyFieldChunkAccessors::SetTextStyle(Context &context, const Target &target, const void *value)
{
    uint16_t style = *static_cast<const uint16_t *>(value);
    // Neither flag is passed. A style such as bold can change widths, so each touched paragraph
    // needs layout even when no run was cut, but the field as a whole is not laid out again at the
    // end.
    Change(context, target, false,
           Reporting(context, [style](RyBlock &block)
                     { return RyFieldRunWriters::TextStyle(block, style); }));
}

namespace
{

// The style index the key names; 346 with the key for any other word.
bool KeyIndex(RyExecContext &context, const RyPropertyTarget &target, uint32_t &r_index)
{
    RyStringRef key = target.key != nullptr ? RyNameGetString(target.key) : kRyEmptyString;
    return RyTextStyleParseStyleName(context, key, r_index);
}

// Reads one style out of the whole set. The effective form differs only in giving the walk the
// field's answer as the inherited one.
template <bool Effective>
RyFieldRunReading<bool> ReadKey(RyExecContext &context, const RyPropertyTarget &target)
{
    uint32_t index = 0;
    if (!KeyIndex(context, target, index)) return {};
    // Runs are compared by this one style alone, so a bold run and a bold italic run agree when
    // the key is bold and are mixed when it is italic. Comparing whole style words would call both
    // mixed.
    auto read = [index](const RyBlock &block) -> std::optional<bool>
    {
        std::optional<uint16_t> style = FontStyle(block);
        if (!style) return std::nullopt;
        return RyTextStyleTestStyleIndex(*style, index);
    };
    // Left empty in the stored form, where a run without a style must not take on an answer from
    // the field.
    std::optional<bool> inherited;
    if (Effective)
        inherited = RyTextStyleTestStyleIndex(FieldOf(target).GetEffectiveTextStyle(), index);
    // The final true is keep_empty: a zero-length run at a paragraph's start takes part in this
    // reading, unlike in the others.
    return RyFieldGetRunProperty<bool>(context, FieldOf(target), target.part_id, target.start,
                                       target.end, read, Equal<bool>, Effective, inherited, false,
                                       true);
}

} // namespace

void RyFieldChunkAccessors::GetTextStyleKey(Context &context, const Target &target, void *r_value)
{
    auto reading = ReadKey<false>(context, target);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<bool *> *>(r_value);
    slot->mixed = reading.mixed;
    // A null pointer tells the caller there is no single answer, either because the runs differ or
    // because none has a style of its own.
    if (!reading.mixed && reading.value)
        *slot->value = *reading.value;
    else
        slot->value = nullptr;
}

void RyFieldChunkAccessors::GetEffectiveTextStyleKey(Context &context, const Target &target,
                                                     void *r_value)
{
    auto reading = ReadKey<true>(context, target);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<bool> *>(r_value);
    slot->mixed = reading.mixed;
    slot->value = reading.value.value_or(false);
}

void RyFieldChunkAccessors::SetTextStyleKey(Context &context, const Target &target,
                                            const void *value)
{
    uint32_t index = 0;
    // An unknown style word ends the set before any run has been cut or written.
    if (!KeyIndex(context, target, index)) return;
    bool on = value != nullptr && *static_cast<const bool *>(value);
    // A run without a style of its own starts from the field's.
    uint16_t inherited = FieldOf(target).GetEffectiveTextStyle();
    Change(context, target, false,
           Reporting(context,
                     [index, on, inherited](RyBlock &block)
                     {
                         // The whole resulting style is stored on the run, not just the one named.
                         // In an italic field, turning bold on for a run without a style stores
                         // bold and italic together, and from then on the run no longer follows
                         // the field's style.
                         uint16_t style = FontStyle(block).value_or(inherited);
                         RyTextStyleSetStyleIndex(style, index, on);
                         return RyFieldRunWriters::TextStyle(block, style);
                     }));
}

void RyFieldChunkAccessors::GetTextShift(Context &context, const Target &target, void *r_value)
{
    auto reading = Walk<int16_t>(context, target, Shift, false, std::nullopt);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<int16_t *> *>(r_value);
    slot->mixed = reading.mixed;
    if (!reading.mixed && reading.value)
        *slot->value = *reading.value;
    else
        slot->value = nullptr;
}

void RyFieldChunkAccessors::GetEffectiveTextShift(Context &context, const Target &target,
                                                  void *r_value)
{
    // With 0 as the inherited shift, a run never shifted and one set to 0 agree, and a range with
    // no shifts at all answers 0.
    auto reading = Walk<int16_t>(context, target, Shift, true, std::optional<int16_t>(0));
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<int16_t> *>(r_value);
    slot->mixed = reading.mixed;
    slot->value = reading.value.value_or(0);
}

void RyFieldChunkAccessors::SetTextShift(Context &context, const Target &target, const void *value)
{
    // No value is written as a shift of 0.
    int16_t shift = value != nullptr ? static_cast<const RyPropertyScalar *>(value)->int16 : 0;
    Change(context, target, true,
           Reporting(context, [shift](RyBlock &block)
                     { return RyFieldRunWriters::TextShift(block, shift); }));
}

void RyFieldChunkAccessors::GetColorOf(Context &context, const Target &target, bool foreground,
                                       bool effective, void *r_value)
{
    uint32_t flag = foreground ? kRyBlockForeground : kRyBlockBackground;
    auto read = [flag, foreground](const RyBlock &block) -> std::optional<RunColor>
    {
        if ((block.GetFlags() & flag) == 0) return std::nullopt;
        // The name is always null here, as a run's colour is read by its components only.
        return RunColor{nullptr, foreground ? block.GetForeground() : block.GetBackground()};
    };
    // The inherited colour keeps the name it was set with.
    RyNamedColor field_color = {nullptr, {0, 0, 0}, true};
    std::optional<RunColor> inherited;
    // Only a field colour that exists becomes the inherited value. If GetColor answers false or
    // leaves the colour empty, runs without a colour have nothing to agree with and the result
    // stays empty.
    if (effective &&
        FieldOf(target).GetColor(context, foreground ? kRyPropertyForeColor : kRyPropertyBackColor,
                                 true, field_color, false) &&
        !field_color.empty)
        inherited = RunColor{field_color.name, field_color.color};
    if (context.HasError())
    {
        // GetColor may have handed over a name before the error arose, so this early way out has
        // to release it too.
        if (field_color.name != nullptr) RyValueRelease(field_color.name);
        return;
    }
    auto reading = Walk<RunColor>(context, target, read, effective, inherited, false, SameColor);
    auto slot = static_cast<RyPropertyMixedSlot<void *> *>(r_value);
    auto color = static_cast<RyNamedColor *>(slot->value);
    slot->mixed = reading.mixed;
    *color = {nullptr, {0, 0, 0}, true};
    // The slot was set to the empty colour just above, so after an error in the walk, for a mixed
    // range or with no colour anywhere, the caller still reads a defined value.
    if (!context.HasError() && !reading.mixed && reading.value)
    {
        color->color = reading.value->color;
        // The caller's name is retained before the release below. The inherited colour only
        // borrows field_color's name, so releasing it any earlier would leave this reading with a
        // name nobody holds.
        color->name = reading.value->name != nullptr ? RyValueRetain(reading.value->name) : nullptr;
        color->empty = false;
    }
    if (field_color.name != nullptr) RyValueRelease(field_color.name);
}

void RyFieldChunkAccessors::SetColorOf(Context &context, const Target &target, bool foreground,
                                       const void *value)
{
    auto named = static_cast<const RyNamedColor *>(value);
    std::optional<RyColor> color;
    // An empty colour leaves the optional unset, and the writer then passes null to take the
    // colour off the run.
    if (!named->empty) color = named->color;
    Change(context, target, false,
           Reporting(context,
                     [foreground, color](RyBlock &block)
                     {
                         const RyColor *stored = color ? &*color : nullptr;
                         return foreground ? RyFieldRunWriters::Foreground(block, stored)
                                           : RyFieldRunWriters::Background(block, stored);
                     }),
           true);
    FieldOf(target).RedrawAllIfOpen();
}

void RyFieldChunkAccessors::GetFlagged(Context &context, const Target &target, void *r_value)
{
    // Every run answers true or false here and never none, so an unflagged run beside a flagged
    // one is a plain difference, and the stored form is all that is needed.
    auto read = [](const RyBlock &block) -> std::optional<bool>
    { return (block.GetFlags() & kRyBlockFlagged) != 0; };
    auto reading = Walk<bool>(context, target, read, false, std::nullopt);
    if (context.HasError()) return;
    auto slot = static_cast<RyPropertyMixedSlot<bool> *>(r_value);
    slot->mixed = reading.mixed;
    // A mixed reading carries no value, so this is false whenever the runs differ or the part has
    // no text.
    slot->value = reading.value.value_or(false);
}

void RyFieldChunkAccessors::SetFlagged(Context &context, const Target &target, const void *value)
{
    SetBlockFlag(context, target, kRyBlockFlagged, value);
}

void RyFieldChunkAccessors::GetVisited(Context &context, const Target &target, void *r_value)
{
    auto read = [](const RyBlock &block) -> std::optional<bool>
    { return (block.GetFlags() & kRyBlockVisited) != 0; };
    auto reading = Walk<bool>(context, target, read, false, std::nullopt);
    if (context.HasError()) return;
    *static_cast<bool *>(r_value) = !reading.mixed && reading.value.value_or(false);
}

void RyFieldChunkAccessors::SetVisited(Context &context, const Target &target, const void *value)
{
    SetBlockFlag(context, target, kRyBlockVisited, value);
}

void RyFieldChunkAccessors::GetLinkText(Context &context, const Target &target, void *r_value)
{
    GetString(context, target, kRyBlockLink, &RyBlock::GetLinkText, r_value);
}

void RyFieldChunkAccessors::SetLinkText(Context &context, const Target &target, const void *value)
{
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    Change(context, target, false,
           Reporting(context,
                     [text](RyBlock &block) { return RyFieldRunWriters::LinkText(block, text); }),
           true);
}

void RyFieldChunkAccessors::GetImageSource(Context &context, const Target &target, void *r_value)
{
    GetString(context, target, kRyBlockImageSource, &RyBlock::GetImageSource, r_value);
}

void RyFieldChunkAccessors::SetImageSource(Context &context, const Target &target,
                                           const void *value)
{
    // An image stands in for characters, so an empty range has none to take it.
    if (target.start == target.end) return;
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    Change(context, target, true,
           Reporting(context, [text](RyBlock &block)
                     { return RyFieldRunWriters::ImageSource(block, text); }));
}

void RyFieldChunkAccessors::GetMetadata(Context &context, const Target &target, void *r_value)
{
    GetString(context, target, kRyBlockMetadata, &RyBlock::GetMetadata, r_value);
}

void RyFieldChunkAccessors::SetMetadata(Context &context, const Target &target, const void *value)
{
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    Change(context, target, false,
           Reporting(context,
                     [text](RyBlock &block) { return RyFieldRunWriters::Metadata(block, text); }),
           true);
}

void RyFieldChunkAccessors::GetTextOf(Context &context, const Target &target, uint32_t form,
                                      bool units, void *r_value)
{
    // Form 0 exports plain text, 1 plain text with labels, and any other number formatted text.
    // With units the chosen text is encoded as UTF-16 data instead of being returned as a string.
    RyField &field = FieldOf(target);
    RyOwned<RyString> text;
    bool done =
        form == 0 ? field.ExportPlainText(target.part_id, target.start, target.end, text.out())
        : form == 1
            ? field.ExportPlainTextWithLabels(target.part_id, target.start, target.end, text.out())
            : field.ExportFormattedText(target.part_id, target.start, target.end, text.out());
    // What r_value points at depends on units: a data reference for the encoded form, a string
    // reference otherwise. The string is given up to the caller only in the second case; in the
    // first it is released on return.
    if (done && units)
        done =
            RyStringEncode(text, kRyStringEncodingUTF16, false, *static_cast<RyDataRef *>(r_value));
    else if (done)
        *static_cast<RyStringRef *>(r_value) = text.take();
    if (!done)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyFieldChunkAccessors::SetText(Context &context, const Target &target, const void *value)
{
    RyStringRef text = *static_cast<const RyStringRef *>(value);
    // A result of 0 is the failure sign, and the only one tested.
    if (FieldOf(target).ReplaceRange(target.part_id, int32_t(target.start), int32_t(target.end),
                                     text, false, kRyDeleteKeepStyle) == 0)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyFieldChunkAccessors::SetUnicodeText(Context &context, const Target &target,
                                           const void *value)
{
    RyOwned<RyString> text;
    if (!RyStringDecode(*static_cast<const RyDataRef *>(value), kRyStringEncodingUTF16, false,
                        text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // SetText takes the address of a string reference, so the decoded string is put in a local for
    // it. The owner above keeps the string alive until that call has returned.
    RyStringRef string = text.get();
    SetText(context, target, &string);
}

void RyFieldChunkAccessors::GetCharIndex(Context &context, const Target &target, void *r_value)
{
    RyRange characters{0, 0};
    // An empty range at the target's start is mapped, since only its offset matters. The end of
    // the target has no part in the answer.
    if (!FieldOf(target).UnitRangeToCharacterRange(target.part_id, {target.start, 0}, characters))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<uint32_t *>(r_value) = characters.offset + 1;
}

void RyFieldChunkAccessors::GetLineIndex(Context &, const Target &target, void *r_value)
{
    RyField &field = FieldOf(target);
    // The number is that of the paragraph holding the start, counted from 1. Lines made by
    // wrapping are not counted.
    RyFieldChunkStart at =
        RyFieldLocateChunk(field.GetCardParagraphs(target.part_id), target.start, target.end);
    *static_cast<uint32_t *>(r_value) = at.number;
}

void RyFieldChunkAccessors::GetStyledTextOf(Context &context, const Target &target, bool whole,
                                            bool formatted, bool effective, void *r_value)
{
    RyField &field = FieldOf(target);
    uint32_t start = whole ? 0 : target.start;
    uint32_t end = whole ? kRyFieldExportEnd : target.end;
    if (!RyFieldExportStyledText(field, field.GetCardParagraphs(target.part_id), start, end,
                                 formatted, effective, *static_cast<RyArrayRef *>(r_value)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyFieldChunkAccessors::SetStyledTextOf(Context &context, const Target &target, bool whole,
                                            const void *value)
{
    RyField &field = FieldOf(target);
    RyValueRef given = *static_cast<const RyValueRef *>(value);
    // A value that is not an array becomes a null array and goes through the same import.
    RyArrayRef array = given != nullptr && RyValueGetTypeCode(given) == kRyValueTypeCodeArray
                           ? RyValueAs<RyArray>(given)
                           : nullptr;
    // While the array is read the field takes no keys or mouse moves.
    bool importing = field.IsImporting();
    // The earlier state is saved and put back rather than cleared, since this setter, unlike
    // PutImported, does not refuse while another import runs. Clearing the flag here would end the
    // outer import's hold on the field too soon.
    field.SetImporting(true);
    RyDListNode *paragraphs = RyImportStyledTextArray(field, array);
    // An array that gives no paragraphs is replaced by an import of kRyEmptyString, so the set
    // still goes on to replace the text. It fails only if this import gives nothing either.
    if (paragraphs == nullptr) paragraphs = field.ImportPlainText(kRyEmptyString);
    bool done = paragraphs != nullptr &&
                (whole ? field.SetParagraphs(target.part_id, paragraphs)
                       : field.ReplaceRangeWithParagraphs(target.part_id, target.start, target.end,
                                                          paragraphs));
    field.SetImporting(importing);
    if (!done)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

namespace
{

void FreeRanges(RyExecContext &, void *value)
{
    auto ranges = static_cast<RyFieldRanges *>(value);
    // Counterpart of the array allocation in ParseRanges and GetFlaggedRangesOf, so any other
    // maker of ranges must use new[] too. Resetting the value afterwards makes a second call
    // delete a null pointer, which does nothing.
    delete[] ranges->ranges;
    *ranges = {nullptr, 0};
}

// One "first,last" line per range; the empty text is no range.
void ParseRanges(RyExecContext &context, RyStringRef text, void *r_value)
{
    auto ranges = static_cast<RyFieldRanges *>(r_value);
    *ranges = {nullptr, 0};
    char *chars = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToNative(text, chars, length))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    std::vector<RyFieldRange> parsed;
    bool ok = true;
    // For the text "1,5" newline "8,9", the first pass covers offsets 0 to 3 and stores 1 and 5;
    // the next starts at 4 and stores 8 and 9. A single newline at the very end puts the offset at
    // the length and adds no range, but a blank line between two ranges makes the whole text fail.
    for (uint32_t at = 0; ok && at < length;)
    {
        uint32_t end = at;
        while (end < length && chars[end] != '\n')
            end++;
        const char *cursor = chars + at;
        uint32_t left = end - at;
        // The scanner takes the comma after the first number with it.
        int32_t first = RyParseIntegerChars(cursor, left, ',', ok, false, false);
        // The cursor test comes first because on a line with no number the cursor may not have
        // moved, and looking at the character before it would reach back past the line, or past
        // the buffer on the first one.
        ok = ok && cursor > chars + at && cursor[-1] == ',';
        int32_t last = ok ? RyParseIntegerChars(cursor, left, 0, ok, false, false) : 0;
        // Characters left over after the second number, as in "1,5,7", make the line invalid.
        ok = ok && left == 0;
        if (ok) parsed.push_back({first, last});
        at = end + 1;
    }
    RyMemoryDeallocate(chars);
    // One bad line rejects the whole text. The result was emptied at the start, so no ranges
    // parsed before it are handed out.
    if (!ok)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // No lines is a valid value, held as a null array with a count of 0.
    if (parsed.empty()) return;
    ranges->ranges = new (std::nothrow) RyFieldRange[parsed.size()];
    if (ranges->ranges == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The ranges are built in the vector first because their number is not known until all lines
    // are read. The count is set only once the array is filled.
    std::copy(parsed.begin(), parsed.end(), ranges->ranges);
    ranges->count = uint32_t(parsed.size());
}

// Writes the form ParseRanges reads: ranges 1 to 5 and 8 to 9 become "1,5" and "8,9" with a
// newline between and none at the end. No ranges give empty text, which parses back to none.
void FormatRanges(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    auto ranges = static_cast<const RyFieldRanges *>(value);
    std::string text;
    for (uint32_t i = 0; i < ranges->count; i++)
    {
        if (i != 0) text += '\n';
        text += std::to_string(ranges->ranges[i].first);
        text += ',';
        text += std::to_string(ranges->ranges[i].last);
    }
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), r_text))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// The part's text, and the character count of its units before the offset.
struct CharacterMap
{
    // The whole part's text, since offsets are counted from the part's start. It must be exported
    // again if the text changes; flagging runs does not change it.
    RyOwned<RyString> text;
    bool Make(RyField &field, uint32_t part_id) { return field.ExportText(part_id, text.out()); }
    uint32_t CharactersBefore(uint32_t offset) const
    {
        uint32_t length = RyStringGetLength(text);
        RyRange characters{0, 0};
        // An offset past the text is cut to its length, which lets callers pass an open end.
        // Offsets are in code units and the result in characters, so the two drift apart after any
        // character made of several units.
        if (!RyStringUnmapGraphemeIndices(text, {0, std::min(offset, length)}, characters))
            RyErrorReset();
        return characters.length;
    }
    // The reverse step: how many code units the first index characters take up, which is also the
    // unit offset where the next character starts.
    uint32_t UnitOfCharacter(uint32_t index) const
    {
        RyRange units{0, 0};
        if (!RyStringMapGraphemeIndices(text, {0, index}, units)) RyErrorReset();
        return units.length;
    }
};

} // namespace

const RyPropertyCustomInfo kRyFieldRangesType = {"Interface.FieldRanges", sizeof(RyFieldRanges),
                                                 ParseRanges, FormatRanges, FreeRanges};

void RyFieldChunkAccessors::GetFlaggedRangesOf(Context &context, const Target &target, bool whole,
                                               void *r_value)
{
    RyField &field = FieldOf(target);
    auto ranges = static_cast<RyFieldRanges *>(r_value);
    *ranges = {nullptr, 0};
    uint32_t start = whole ? 0 : target.start;
    // For the whole text the end is the largest offset, so the clamping below never cuts a run
    // there.
    uint32_t end = whole ? UINT32_MAX : target.end;
    // The flagged stretches in code units of the text, each of neighbouring flagged runs.
    std::vector<std::pair<uint64_t, uint64_t>> stretches;
    // The offset is 64-bit so that adding run positions to it cannot wrap before the result is
    // clamped to the 32-bit end.
    uint64_t offset = 0;
    RyParagraph *first = field.GetCardParagraphs(target.part_id);
    for (RyParagraph *paragraph = first; paragraph != nullptr && offset < end;)
    {
        if (RyBlock *head = paragraph->GetBlocks())
            for (RyBlock *block = head;;)
            {
                uint64_t from = std::max<uint64_t>(offset + block->GetStart(), start);
                uint64_t to = std::min<uint64_t>(offset + block->GetEnd(), end);
                // The flagged part is cut to the range first. Runs wholly outside it and
                // zero-length runs then have from equal to or above to and drop out.
                if ((block->GetFlags() & kRyBlockFlagged) != 0 && from < to)
                {
                    // Touching runs may differ in font or colour and still form one flagged
                    // stretch, so they are joined. Stretches in two paragraphs stay apart, because
                    // the break between them takes a unit: with a first paragraph of 3 units, one
                    // ends at 3 and the next starts at 4.
                    if (!stretches.empty() && stretches.back().second == from)
                        stretches.back().second = to;
                    else
                        stretches.emplace_back(from, to);
                }
                block = block->GetNext();
                if (block == head) break;
            }
        // The extra 1 is the paragraph break, which takes one unit in the part's text.
        offset += uint64_t(paragraph->GetLength()) + 1;
        paragraph = paragraph->GetNext();
        if (paragraph == first) break;
    }
    if (stretches.empty()) return;
    CharacterMap map;
    // The text is exported only once something is known to be flagged. If the export or the
    // allocation fails, the result is still the empty value set at the top.
    if (!map.Make(field, target.part_id) ||
        (ranges->ranges = new (std::nothrow) RyFieldRange[stretches.size()]) == nullptr)
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // Counted in characters from 1 at the range's start, whatever the start.
    uint32_t before = map.CharactersBefore(start);
    // With "abc" and "def" as paragraphs and "bc" and "d" flagged, the stretches are 1 to 3 and 4
    // to 5. Read over the whole text they come out as "2,3" and "5,5".
    for (const auto &[from, to] : stretches)
        ranges->ranges[ranges->count++] = {
            // The first character gets 1 added because numbering starts at 1. The stretch's end is
            // exclusive, so the count of characters before it is already the number of the last
            // one.
            int32_t(map.CharactersBefore(uint32_t(from)) - before + 1),
            int32_t(map.CharactersBefore(uint32_t(to)) - before)};
}

void RyFieldChunkAccessors::SetFlaggedRangesOf(Context &context, const Target &target, bool whole,
                                               const void *value)
{
    RyField &field = FieldOf(target);
    auto ranges = static_cast<const RyFieldRanges *>(value);
    uint32_t start = whole ? 0 : target.start;
    uint32_t end = whole ? field.GetTextLength(target.part_id) : target.end;
    auto flag = [&context, &field, &target](uint32_t from, uint32_t to, bool on)
    {
        RyFieldSetRunProperty(
            context, field, false, target.part_id, from, to,
            [on](RyBlock &block)
            {
                block.SetFlag(kRyBlockFlagged, on);
                return true;
            },
            true);
    };
    // The given ranges replace the old ones, so the whole target is cleared before any is set;
    // done afterwards, this would wipe them. If a later step fails, the old flags are already
    // gone.
    flag(start, end, false);
    CharacterMap map;
    if (!map.Make(field, target.part_id))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    // The ranges are numbered from the target's start, the same base GetFlaggedRangesOf uses, so
    // what was read can be set again on the same target.
    uint32_t before = map.CharactersBefore(start);
    for (uint32_t i = 0; i < ranges->count && !context.HasError(); i++)
    {
        // Turns a range numbered from 1 with an inclusive last into one numbered from 0 with an
        // exclusive end. With 3 characters before the target, "2,4" gives first 4 and last 7. The
        // sums are 64-bit because the numbers come from the script and could overflow 32 bits.
        int64_t first = int64_t(before) + ranges->ranges[i].first - 1;
        int64_t last = int64_t(before) + ranges->ranges[i].last;
        // A first number of 0 or below is brought up to the target's start, so text before the
        // target is not flagged.
        if (first < int64_t(before)) first = before;
        // A range whose last is below its first, such as "5,4", covers no character and is skipped
        // without an error.
        if (last <= first) continue;
        uint32_t from = map.UnitOfCharacter(uint32_t(first));
        uint32_t to = map.UnitOfCharacter(uint32_t(std::min<int64_t>(last, UINT32_MAX)));
        if (from < to) flag(from, std::min(to, end), true);
    }
}

void RyFieldChunkAccessors::GetEncoding(Context &context, const Target &target, void *r_value)
{
    RyOwned<RyString> text;
    if (!FieldOf(target).ExportPlainText(target.part_id, target.start, target.end, text.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<uint32_t *>(r_value) = RyStringCanBeNative(text) ? 0 : 1;
}

void RyFieldChunkAccessors::GetHtmlTextOf(Context &context, const Target &target, bool whole,
                                          bool effective, void *r_value)
{
    RyField &field = FieldOf(target);
    RyDataRef data = nullptr;
    if (!RyFieldExportHtml(field, field.GetCardParagraphs(target.part_id), whole ? 0 : target.start,
                           whole ? kRyFieldExportEnd : target.end, effective, data))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyValueRef *>(r_value) = RyValueOf(data);
}

void RyFieldChunkAccessors::GetRtfTextOf(Context &context, const Target &target, bool whole,
                                         void *r_value)
{
    RyField &field = FieldOf(target);
    RyDataRef data = nullptr;
    if (!RyFieldExportRtf(field, field.GetCardParagraphs(target.part_id), whole ? 0 : target.start,
                          whole ? kRyFieldExportEnd : target.end, data))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    *static_cast<RyValueRef *>(r_value) = RyValueOf(data);
}

void RyFieldChunkAccessors::SetRtfTextOf(Context &context, const Target &target, bool whole,
                                         const void *value)
{
    // RTF is 8-bit: data as it is, text as native characters.
    std::string bytes;
    bool utf8 = false;
    // On failure the status is already at error and the field has not been touched. utf8 stays
    // false because UTF-8 is not allowed in this call.
    if (!ImportedBytes(context, *static_cast<const RyValueRef *>(value), false, bytes, utf8))
        return;
    PutImported(context, target, whole, "can't set RTFtext while images are loading",
                [&bytes](RyField &into) { return RyFieldImportRtf(into, bytes); });
}

void RyFieldChunkAccessors::GetFormattedOf(Context &, const Target &target, uint32_t part,
                                           void *r_value)
{
    // Parts: 0 top, 1 left, 2 width, 3 height, 4 the rectangle.
    RyField &field = FieldOf(target);
    // Left, top, width and height, in that order. A closed field, or a part without paragraphs,
    // answers with these zeros.
    int32_t rect[4] = {0, 0, 0, 0};
    RyParagraph *first = field.GetCardParagraphs(target.part_id);
    if (field.GetOpenCount() != 0 && first != nullptr)
    {
        // Where the text starts follows the scroll, which the paragraphs' new heights may clamp.
        field.SettleDeferredLayout(true);
        int32_t fixed = field.GetFixedLineHeight();
        RyFieldChunkStart at = RyFieldLocateChunk(first, target.start, target.end);
        int64_t paragraph_top = 0;
        // Heights of the paragraphs above the start's one. The loop ends because the located
        // paragraph belongs to the same ring that starts at first.
        for (RyParagraph *paragraph = first; paragraph != at.paragraph;
             paragraph = paragraph->GetNext())
            paragraph_top += paragraph->GetHeight(fixed);
        int32_t caret_x = 0, line_top = 0;
        at.paragraph->GetCaretX(uint32_t(at.start), fixed, caret_x, line_top);
        // The lines the range covers, paragraph by paragraph, and the bottom of its end's line.
        bool any = false;
        int32_t left = 0, right = 0;
        // Starts below zero by the height of the lines above the range's first line, so that whole
        // paragraph heights can be added from here on. If that line is 20 down a paragraph 60 high
        // and the range ends 15 down the next, the height is -20 + 60 + 15 = 55.
        int64_t height = -int64_t(line_top);
        int64_t from = at.start, to = at.end;
        for (RyParagraph *paragraph = at.paragraph;;)
        {
            int64_t length = paragraph->GetLength();
            // The range is relative to this paragraph and may reach past it, so it is cut to the
            // paragraph's text; finish cannot fall before begin.
            uint32_t begin = uint32_t(std::clamp<int64_t>(from, 0, length));
            uint32_t finish = uint32_t(std::clamp<int64_t>(to, begin, length));
            int32_t l = 0, r = 0;
            // A paragraph with no extent to report adds to the height but not to the left and
            // right edges. The first one that has an extent sets both edges, so the initial zeros
            // do not pull the left edge in.
            if (paragraph->GetRangeXExtent(begin, finish, l, r))
            {
                left = any ? std::min(left, l) : l;
                right = any ? std::max(right, r) : r;
                any = true;
            }
            // A range that ends just after this paragraph's break still ends in this paragraph,
            // hence the 1. The second test stops at the ring's last paragraph when the range
            // reaches past the text.
            bool last = to <= length + 1 || paragraph->GetNext() == first;
            height += last ? paragraph->GetYOfLine(finish, fixed) : paragraph->GetHeight(fixed);
            if (last) break;
            // Later paragraphs are covered from their start, and the end is made relative to the
            // next one by taking off this paragraph's length and its break.
            from = 0;
            to -= length + 1;
            paragraph = paragraph->GetNext();
        }
        int64_t origin_x = field.GetTextOriginX();
        rect[0] = int32_t(origin_x + (any ? left : 0));
        rect[1] = int32_t(field.GetTextOriginY() + paragraph_top + line_top);
        rect[2] = any ? right - left : 0;
        // The height is kept from going below zero before it is handed out.
        rect[3] = int32_t(std::max<int64_t>(height, 0));
    }
    // Part 4 fills four integers, so r_value must have room for them; the other parts write one.
    // Parts 0 and 1 are top and left while the array holds left first, hence the swap.
    if (part == 4)
        std::copy(rect, rect + 4, static_cast<int32_t *>(r_value));
    else
        *static_cast<int32_t *>(r_value) = rect[part == 0 ? 1 : part == 1 ? 0 : part];
}

void RyFieldChunkAccessors::SetHtmlTextOf(Context &context, const Target &target, bool whole,
                                          const void *value)
{
    // Data and native text are read as 8-bit characters, other text as UTF-8.
    std::string bytes;
    bool utf8 = false;
    // A failed conversion leaves the text alone, with the error already in the status. The import
    // lambda can hold the bytes by reference, because PutImported runs it before returning.
    if (!ImportedBytes(context, *static_cast<const RyValueRef *>(value), true, bytes, utf8)) return;
    PutImported(context, target, whole, "can't set HTMLtext while images are loading",
                [&bytes, utf8](RyField &into) { return RyFieldImportHtml(into, bytes, utf8); });
}

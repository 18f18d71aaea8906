// The object side of a chunk: the object with the span of its text that the chunk denotes,
// and the built-in and custom properties of what it denotes.
#include <algorithm>

#include "exec/interface/interface.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "objects/properties/property_site.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/property_table.h"
#include "stack/control/field_control.h"
#include "statements/chunks/chunk.h"

// Makes the span cover the object's entire text. On failure the span is left as it was, and the
// caller, GetObjectAndSpan, throws the narrowing error.
bool RyChunk::EvalTextOfObject(RyExecContext &context, const RyObjectPart &object,
                               RyChunkSpan &r_span)
{
    RyStringRef text = nullptr;
    if (!RyExecInterface::EvalTextOfObject(context, object.object, object.part_id, text))
        return false;
    r_span.Reset(RyValueOf(text), RyStringGetLength(text));
    return true;
}

// Resolves the chunk in two stages, first the object, then the span of its text. A chunk type of 0
// tells the callers that the whole object is meant and that r_span was not filled; another value
// means r_span holds narrowed text.
bool RyChunk::GetObjectAndSpan(RyExecContext &context, bool include_delimiter, bool pad_for_put,
                               RyObjectPart &r_object, uint32_t &r_chunk_type, RyChunkSpan &r_span)
{
    RyObjectPart object;
    EvalObjectReference(context, object, true);
    // An error raised while the reference is evaluated is passed on as it is; only a reference
    // that quietly yields no object gets the chunk-object error below.
    if (context.HasError()) return false;
    if (object.object == nullptr)
    {
        context.Throw(kRyExecErrorChunkObject);
        return false;
    }
    r_object = object;
    r_chunk_type = 0;
    if (StartsFromChunkFunction())
    {
        // The function's piece of a field's text; any other object offers its whole text.
        bool fetched = false;
        if (object.object->GetType() == kRyTypeField)
        {
            RyStringRef text = nullptr;
            RyRange range;
            fetched = RyExecInterface::EvalTextOfFieldFunction(
                context, object.object, object.part_id, m_function, text, range);
            if (fetched)
            {
                r_span.Reset(RyValueOf(text));
                // The range's offset and length become a start and an end one past the last unit:
                // offset 5 and length 3 give 5 and 8.
                r_span.start = range.offset;
                r_span.end = range.offset + range.length;
            }
        }
        else
            fetched = EvalTextOfObject(context, object, r_span);
        if (!fetched || !NarrowText(context, pad_for_put, include_delimiter, r_span))
        {
            context.Throw(kRyExecErrorNarrowing);
            return false;
        }
        // Whatever level the text was narrowed to, a function's piece counts as characters, so
        // AccessTextProperty does not look for paragraph rows for it.
        r_chunk_type = kRyChunkCharacter;
        return true;
    }
    if (HasNoTextLevels()) return true;
    if (!EvalTextOfObject(context, object, r_span) ||
        !NarrowText(context, pad_for_put, include_delimiter, r_span))
    {
        context.Throw(kRyExecErrorNarrowing);
        return false;
    }
    r_chunk_type = GetInnermostTextType();
    return true;
}

namespace
{

// What the object's own GetProperty and SetProperty do, for one place in the script.
struct SiteAccess
{
    // The site is not told the property, key or effective flag: those parameters exist only to
    // match ObjectAccess and are dropped. The site is held by reference, so it has to outlive this
    // object.
    RyPropertySite &site;
    bool Get(RyExecContext &context, RyObject &object, uint32_t part, uint32_t, RyNameRef, bool,
             RyExecValue &r_value) const
    {
        return site.Get(context, object, part, r_value);
    }
    bool Set(RyExecContext &context, RyObject &object, uint32_t part, uint32_t, RyNameRef, bool,
             const RyExecValue &value) const
    {
        return site.Set(context, object, part, value);
    }
};

// Stateless counterpart of SiteAccess: both offer the same Get and Set signatures, which is all
// that AccessProperty asks of its template parameter.
struct ObjectAccess
{
    bool Get(RyExecContext &context, RyObject &object, uint32_t part, uint32_t property,
             RyNameRef key, bool effective, RyExecValue &r_value) const
    {
        return object.GetProperty(context, part, property, key, effective, r_value);
    }
    bool Set(RyExecContext &context, RyObject &object, uint32_t part, uint32_t property,
             RyNameRef key, bool effective, const RyExecValue &value) const
    {
        return object.SetProperty(context, part, property, key, effective, value);
    }
};

} // namespace

// One body serves reading and writing: get picks the direction, and x_value is the result or the
// input accordingly. The access argument matters only for whole objects; text spans go to
// AccessTextProperty, which works from property rows instead.
template <typename Access>
bool RyChunk::AccessProperty(RyExecContext &context, const Access &access, uint32_t property,
                             RyNameRef key, bool effective, bool get, RyExecValue &x_value)
{
    RyObjectPart object;
    uint32_t chunk_type = 0;
    RyChunkSpan span;
    if (!GetObjectAndSpan(context, false, !get, object, chunk_type, span)) return false;
    if (chunk_type != 0)
        return AccessTextProperty(context, object, chunk_type, span, property, key, effective, get,
                                  x_value);
    if (get)
        return access.Get(context, *object.object, object.part_id, property, key, effective,
                          x_value);
    if (!access.Set(context, *object.object, object.part_id, property, key, effective, x_value))
        return false;
    // Reached only after a successful write to the whole object; reads and failed writes leave the
    // object unmarked.
    object.object->NoteEdited(property);
    return true;
}

bool RyChunk::AccessTextProperty(RyExecContext &context, const RyObjectPart &object,
                                 uint32_t chunk_type, const RyChunkSpan &span, uint32_t property,
                                 RyNameRef key, bool effective, bool get, RyExecValue &x_value)
{
    // Only fields and buttons hold text with properties of its own. Lines and paragraphs are
    // the paragraphs themselves for the rows of paragraphs, and text for the others.
    uint32_t type = object.object->GetType();
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    const RyPropertyTable *table = object.object->GetPropertyTable();
    const RyPropertyInfo *row = nullptr;
    bool lines = chunk_type == kRyChunkLine || chunk_type == kRyChunkParagraph;
    // For a line or paragraph the paragraph rows are tried first and the character rows serve as
    // the fallback; other chunk types go directly to the character rows.
    bool found =
        (lines &&
         RyPropertyTableFind(table, property, effective, keyed, kRyPropertyModeParagraphs, row)) ||
        RyPropertyTableFind(table, property, effective, keyed, kRyPropertyModeCharacters, row);
    RyFieldControl *field = RyFieldControlOf(object.object);
    // A button's text is its menu: its chunks have rows of their own, over the text's units.
    bool button = type == kRyTypeButton;
    // found is tested before row is read, since row may still be null when no lookup succeeded. A
    // row that lacks the accessor for the wanted direction is refused here too.
    if ((field == nullptr && !button) || !found ||
        (get ? row->getter == nullptr : row->setter == nullptr))
    {
        uint16_t code = type != kRyChunkField && type != kRyChunkButton ? kRyExecErrorNoContainer
                        : get ? kRyExecErrorNoReadableProperty
                              : kRyExecErrorNoWritableProperty;
        RyExecErrors->Add(code, GetLine(), GetColumn());
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    RyPropertyTarget target = {object.object, object.part_id, keyed ? key : nullptr};
    if (field == nullptr)
    {
        target.start = span.start;
        // An end before the start collapses to an empty range: 7 and 4 become 7 and 7.
        target.end = std::max(span.start, span.end);
    }
    else if (!context.PrepareFieldChunkRange(*field, object.part_id, span, target.start,
                                             target.end))
        return false;
    if (get)
    {
        context.FetchProperty(*row, target, x_value);
        return context.Succeeded();
    }
    context.StoreProperty(*row, target, x_value);
    // The outcome of the store is read from the context, and the object is marked as edited only
    // after success.
    if (!context.Succeeded()) return false;
    object.object->NoteEdited(property);
    return true;
}

bool RyChunk::SetOrGetProperty(RyExecContext &context, uint32_t property, RyNameRef key,
                               bool effective, bool get, RyExecValue &x_value)
{
    return AccessProperty(context, ObjectAccess{}, property, key, effective, get, x_value);
}

// This form passes the empty name as the key, so text spans reached through a site use unkeyed
// rows.
bool RyChunk::SetOrGetProperty(RyExecContext &context, RyPropertySite &site, uint32_t property,
                               bool get, RyExecValue &x_value)
{
    // A chunk's text properties look their row up by the form the site was made for.
    return AccessProperty(context, SiteAccess{site}, property, kRyEmptyName, site.IsEffective(),
                          get, x_value);
}

bool RyChunk::GetProperty(RyExecContext &context, uint32_t property, RyNameRef key, bool effective,
                          RyExecValue &r_value)
{
    return SetOrGetProperty(context, property, key, effective, true, r_value);
}

bool RyChunk::SetProperty(RyExecContext &context, uint32_t property, RyNameRef key, bool effective,
                          RyExecValue &x_value)
{
    return SetOrGetProperty(context, property, key, effective, false, x_value);
}

bool RyChunk::GetCustomProperty(RyExecContext &context, RyNameRef name, RyNameRef key,
                                RyExecValue &r_value)
{
    // A null key and an empty key both mean the property as a whole, so both are passed on as
    // null.
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    RyValueRef value = nullptr;
    if (!SetOrGetCustomProperty(context, name, keyed ? key : nullptr, true, value)) return false;
    RyExecValueSetWithValueRef(r_value, value);
    return true;
}

bool RyChunk::SetCustomProperty(RyExecContext &context, RyNameRef name, RyNameRef key,
                                RyExecValue &x_value)
{
    bool keyed = key != nullptr && !RyNameIsEmpty(key);
    RyOwned<RyValue> value;
    // Conversion comes first, so a value that cannot be converted ends the call before
    // SetOrGetCustomProperty runs.
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (context.HasError()) return false;
    // SetOrGetCustomProperty takes a modifiable reference, because the same parameter returns the
    // value when reading, so a local variable is needed here.
    RyValueRef slot = value.get();
    return SetOrGetCustomProperty(context, name, keyed ? key : nullptr, false, slot);
}

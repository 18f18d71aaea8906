// Getting and setting the drag and clipboard data properties, and a script's locks of the
// clipboard. Each type a key names is kept on the board under one format name; the board holds
// what was put there and converts nothing, so a type it was not given is not available. The raw
// family needs a lock and finds no raw items here, since no other program shares the boards.
#include <cstring>
#include <initializer_list>

#include "exec/clipboard/internal.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"

namespace
{

enum : uint16_t
{
    kExecErrorDataUnavailable = 874,
    kExecErrorNoItem = 875,
};

// The locks taken by `lock clipboard` and not yet given back.
uint32_t ScriptLockCount = 0;

// The format a type is kept under; null for the types no board keeps.
const char *FormatOf(RyPasteboardKeyType type)
{
    switch (type)
    {
    case kRyPasteboardTypeText:
    case kRyPasteboardTypeUnicode:
        return "text";
    case kRyPasteboardTypeStyles:
        return "styles";
    case kRyPasteboardTypeStyledText:
        return "styledtext";
    case kRyPasteboardTypeRtfText:
    case kRyPasteboardTypeRtf:
        return "rtf";
    case kRyPasteboardTypeHtmlText:
    case kRyPasteboardTypeHtml:
        return "html";
    case kRyPasteboardTypeImage:
        return "image";
    case kRyPasteboardTypeFiles:
        return "files";
    case kRyPasteboardTypePrivate:
        return "private";
    case kRyPasteboardTypeObjects:
        return kRyClipboardObjectsFormat;
    case kRyPasteboardTypePng:
        return "png";
    case kRyPasteboardTypeGif:
        return "gif";
    case kRyPasteboardTypeJpeg:
        return "jpeg";
    case kRyPasteboardTypeBitmap:
        return "windows bitmap";
    case kRyPasteboardTypeMetafile:
        return "windows metafile";
    case kRyPasteboardTypeEnhancedMetafile:
        return "windows enhanced metafile";
    default:
        return nullptr;
    }
}

// The form a type's value takes on the board.
enum class Form
{
    kText,
    kData,
    kArray,
};

Form FormOf(RyPasteboardKeyType type)
{
    switch (type)
    {
    case kRyPasteboardTypeText:
    case kRyPasteboardTypeHtmlText:
    case kRyPasteboardTypeFiles:
    case kRyPasteboardTypeRtf:
    case kRyPasteboardTypeHtml:
        return Form::kText;
    case kRyPasteboardTypeStyledText:
        return Form::kArray;
    default:
        return Form::kData;
    }
}

bool FetchFormat(const RyClipboard &board, const char *format, RyValueRef &r_value)
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars(format, uint32_t(strlen(format)), name.out()))
    {
        RyErrorReset();
        return false;
    }
    return board.Fetch(name, r_value);
}

// The value held for the type, borrowed; text is also given from a file list, an image from
// any image format.
bool FetchType(const RyClipboard &board, RyPasteboardKeyType type, RyValueRef &r_value)
{
    if (type == kRyPasteboardTypeText)
        return FetchFormat(board, "text", r_value) || FetchFormat(board, "files", r_value);
    if (type == kRyPasteboardTypeImage)
    {
        for (const char *format : {"image", "png", "gif", "jpeg", "windows bitmap"})
            if (FetchFormat(board, format, r_value)) return true;
        return false;
    }
    const char *format = FormatOf(type);
    return format != nullptr && FetchFormat(board, format, r_value);
}

// The held value in the type's form, with one reference; unicode is the text as UTF-16.
bool CopyType(const RyClipboard &board, RyPasteboardKeyType type, RyValueRef &r_value)
{
    RyValueRef held = nullptr;
    if (!FetchType(board, type, held)) return false;
    if (type != kRyPasteboardTypeUnicode)
    {
        r_value = RyValueRetain(held);
        return true;
    }
    RyDataRef data = nullptr;
    if (RyValueGetTypeCode(held) != kRyValueTypeCodeString ||
        !RyStringEncode(RyValueAs<RyString>(held), kRyStringEncodingUTF16, false, data))
    {
        RyErrorReset();
        return false;
    }
    r_value = RyValueOf(data);
    return true;
}

bool IsEmptyValue(RyExecContext &context, RyValueRef value)
{
    if (value == nullptr) return true;
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeArray)
        return RyArrayIsEmpty(RyValueAs<RyArray>(value));
    if (RyValueGetTypeCode(value) == kRyValueTypeCodeData)
        return RyDataGetLength(RyValueAs<RyData>(value)) == 0;
    RyOwned<RyString> text;
    if (!context.ConvertToString(value, text.out())) return false;
    return RyStringGetLength(text) == 0;
}

// The value converted to the type's form, with one reference; false, the status at error, when
// it does not convert. A plain styled text array that is not an array counts as empty.
bool Converted(RyExecContext &context, RyPasteboardKeyType type, RyValueRef value, bool plain,
               RyValueRef &r_value)
{
    if (type == kRyPasteboardTypeUnicode)
    {
        RyOwned<RyData> bytes;
        RyStringRef text = nullptr;
        if (!context.ConvertToData(value, bytes.out())) return false;
        if (!RyStringDecode(bytes, kRyStringEncodingUTF16, false, text))
        {
            RyErrorReset();
            return false;
        }
        r_value = RyValueOf(text);
        return true;
    }
    switch (FormOf(type))
    {
    case Form::kText:
    {
        RyStringRef text = nullptr;
        if (!context.ConvertToString(value, text)) return false;
        r_value = RyValueOf(text);
        return true;
    }
    case Form::kArray:
    {
        RyArrayRef array = nullptr;
        if (context.ConvertToArray(value, array, false))
        {
            r_value = RyValueOf(array);
            return true;
        }
        if (!plain) return false;
        RyErrorReset();
        r_value = RyValueRetain(RyValueOf(kRyEmptyArray));
        return true;
    }
    case Form::kData:
    {
        RyDataRef data = nullptr;
        if (!context.ConvertToData(value, data)) return false;
        r_value = RyValueOf(data);
        return true;
    }
    }
    return false;
}

// Adds the value under the type's format; false when the type has no format or the value
// cannot be added.
bool Add(RyExecContext &context, RyClipboard &board, RyPasteboardKeyType type, RyValueRef value,
         bool plain)
{
    const char *format = FormatOf(type);
    if (format == nullptr || (!plain && type == kRyPasteboardTypeUnicode)) return false;
    RyOwned<RyValue> converted;
    if (!Converted(context, type, value, plain, converted.out())) return false;
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars(format, uint32_t(strlen(format)), name.out()) ||
        !board.Store(name, converted))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

RyPasteboardKeyType TypeOf(RyNameRef key, bool full)
{
    if (key == nullptr) return kRyPasteboardTypeText;
    return RyPasteboardTypeOfKey(RyNameGetString(key), full);
}

// Whether the plain family gives the type from a board of the kind.
bool PlainGives(RyPasteboardKeyType kind, RyPasteboardKeyType type)
{
    switch (kind)
    {
    case kRyPasteboardTypeText:
        return type >= kRyPasteboardTypeText && type <= kRyPasteboardTypeHtmlText;
    case kRyPasteboardTypeFiles:
        return type == kRyPasteboardTypeText || type == kRyPasteboardTypeFiles;
    case kRyPasteboardTypeImage:
    case kRyPasteboardTypePrivate:
    case kRyPasteboardTypeObjects:
        return type == kind;
    default:
        return false;
    }
}

void Fail(RyExecContext &context, uint16_t code)
{
    RyErrorReset();
    context.Throw(code);
}

void GetPlain(RyExecContext &context, const RyClipboard *board, RyNameRef key, RyValueRef &r_value)
{
    RyPasteboardKeyType type = TypeOf(key, false);
    if (board == nullptr)
        context.SetTheResultToStaticCString("unable to query clipboard");
    else if (PlainGives(RyPasteboardKindOf(*board), type) && CopyType(*board, type, r_value))
        return;
    else
        context.SetTheResultToStaticCString("format not available");
    r_value = RyValueRetain(RyValueOf(kRyEmptyData));
}

void SetPlain(RyExecContext &context, RyClipboard *board, RyNameRef key, RyValueRef value)
{
    if (board == nullptr || !board->Lock())
    {
        RyErrorReset();
        return context.SetStatus(kRyExecStatusError);
    }
    board->Clear();
    RyPasteboardKeyType type = TypeOf(key, false);
    bool added = IsEmptyValue(context, value) || FormatOf(type) == nullptr ||
                 Add(context, *board, type, value, true);
    board->Unlock();
    if (!added) context.SetStatus(kRyExecStatusError);
}

// One keyed set of the full family; false with 874 on failure.
bool SetFullKey(RyExecContext &context, RyClipboard &board, RyNameRef key, RyValueRef value)
{
    if (!board.Lock())
    {
        Fail(context, kExecErrorDataUnavailable);
        return false;
    }
    bool added = Add(context, board, TypeOf(key, true), value, false);
    board.Unlock();
    if (!added) Fail(context, kExecErrorDataUnavailable);
    return added;
}

// The whole full property from an array, in its order; an element that fails empties the
// board again so that no part of the array stays there.
void SetFullArray(RyExecContext &context, RyClipboard &board, RyValueRef value)
{
    RyOwned<RyArray> array;
    if (!context.ConvertToArray(value, array.out(), false))
        return Fail(context, kExecErrorDataUnavailable);
    if (!board.Lock()) return Fail(context, kExecErrorDataUnavailable);
    board.Clear();
    uint64_t cursor = 0;
    RyNameRef element_key = nullptr;
    RyValueRef element = nullptr;
    bool failed = false;
    while (!failed && RyArrayIterate(array, cursor, element_key, element))
        failed = !SetFullKey(context, board, element_key, element);
    if (failed) board.Clear();
    board.Unlock();
}

} // namespace

void RyExecPasteboard::GetData(RyExecContext &context, uint32_t property, RyNameRef key,
                               RyValueRef &r_value)
{
    r_value = nullptr;
    // The whole property comes with the empty key.
    if (key != nullptr && RyNameIsEmpty(key)) key = nullptr;
    RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    if (!RyPasteboardIsRaw(property) && !RyPasteboardIsFull(property))
        return GetPlain(context, board, key, r_value);
    if (RyPasteboardIsFull(property) && key != nullptr && board != nullptr &&
        CopyType(*board, TypeOf(key, true), r_value))
        return;
    // The whole full property, and every raw item, since no raw item is held.
    Fail(context, kExecErrorDataUnavailable);
}

void RyExecPasteboard::SetData(RyExecContext &context, uint32_t property, RyNameRef key,
                               RyValueRef value)
{
    if (key != nullptr && RyNameIsEmpty(key)) key = nullptr;
    RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    if (!RyPasteboardIsRaw(property) && !RyPasteboardIsFull(property))
        return SetPlain(context, board, key, value);
    if (board == nullptr) return Fail(context, kExecErrorDataUnavailable);
    if (RyPasteboardIsRaw(property))
    {
        // A raw item would be the boards' first; none can be made without another program
        // on the other side. A whole empty array asks for nothing.
        RyOwned<RyArray> array;
        if (key == nullptr && context.ConvertToArray(value, array.out(), false) &&
            RyArrayIsEmpty(array))
            return;
        return Fail(context, key == nullptr && array == nullptr ? kExecErrorDataUnavailable
                                                                : kExecErrorNoItem);
    }
    if (key != nullptr)
    {
        (void)SetFullKey(context, *board, key, value);
        return;
    }
    SetFullArray(context, *board, value);
}

void RyExecPasteboard::ExecLockClipboard(RyExecContext &)
{
    if (RyMainClipboard == nullptr || !RyMainClipboard->Lock())
    {
        RyErrorReset();
        return;
    }
    ScriptLockCount++;
}

void RyExecPasteboard::ExecUnlockClipboard(RyExecContext &)
{
    if (ScriptLockCount == 0 || RyMainClipboard == nullptr) return;
    ScriptLockCount--;
    RyMainClipboard->Unlock();
}

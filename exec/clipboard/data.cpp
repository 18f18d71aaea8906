// Getting and setting the drag and clipboard data properties, and a script's locks of the
// clipboard. The plain family reads by what kind of thing the board holds and replaces
// everything when set; the full family reads and adds each form as such; the raw family works on
// the board's item under the type strings other programs use, and only under a lock.
#include <cstring>
#include <string>

#include "exec/clipboard/internal.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "script/error_numbers.h"

namespace
{

// The locks taken by `lock clipboard` and not yet given back.
uint32_t ScriptLockCount = 0;

// Holds a lock of the board for a scope.
class Locked
{
  public:
    explicit Locked(RyClipboard &board) : m_board(board) { m_board.Lock(); }
    ~Locked() { m_board.Unlock(); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

  private:
    RyClipboard &m_board;
};

RyPasteboardKeyType TypeOf(RyNameRef key, bool full)
{
    if (key == nullptr) return kRyPasteboardTypeText;
    return RyPasteboardTypeOfKey(RyNameGetString(key), full);
}

// Hands over what a copy put into the slot; the slot is read after the copy has run.
template <typename T> bool Give(bool copied, T *const &value, RyValueRef &r_value)
{
    if (!copied) return false;
    r_value = RyValueOf(value);
    return true;
}

// The board's data of the type as the full family reads it, with one reference.
bool CopyFull(RyClipboard &board, RyPasteboardKeyType type, RyValueRef &r_value)
{
    RyStringRef text = nullptr;
    RyDataRef data = nullptr;
    RyArrayRef array = nullptr;
    switch (type)
    {
    case kRyPasteboardTypeText:
        return Give(board.CopyAsText(text), text, r_value);
    case kRyPasteboardTypeStyles:
        return Give(board.CopyAsStyledText(data), data, r_value);
    case kRyPasteboardTypeStyledText:
        return Give(board.CopyAsStyledTextArray(array), array, r_value);
    case kRyPasteboardTypeRtfText:
        return Give(board.CopyAsRTF(data), data, r_value);
    case kRyPasteboardTypeHtmlText:
        return Give(board.CopyAsHTML(text), text, r_value);
    case kRyPasteboardTypeImage:
        return Give(board.CopyAsImage(data), data, r_value);
    case kRyPasteboardTypeFiles:
        return Give(board.CopyAsFileList(text), text, r_value);
    case kRyPasteboardTypePrivate:
        return board.CopyPrivateData(r_value);
    case kRyPasteboardTypeObjects:
        return Give(board.CopyAsObjects(data), data, r_value);
    case kRyPasteboardTypeRtf:
        return Give(board.CopyAsRTFText(data), data, r_value);
    case kRyPasteboardTypeHtml:
        return Give(board.CopyAsHTMLText(text), text, r_value);
    case kRyPasteboardTypePng:
        return Give(board.CopyAsPNG(data), data, r_value);
    case kRyPasteboardTypeGif:
        return Give(board.CopyAsGIF(data), data, r_value);
    case kRyPasteboardTypeJpeg:
        return Give(board.CopyAsJPEG(data), data, r_value);
    case kRyPasteboardTypeBitmap:
        return Give(board.CopyAsBMP(data), data, r_value);
    case kRyPasteboardTypeMetafile:
        return Give(board.CopyAsWinMetafile(data), data, r_value);
    case kRyPasteboardTypeEnhancedMetafile:
        return Give(board.CopyAsWinEnhMetafile(data), data, r_value);
    default:
        return false;
    }
}

// The text as UTF-16 data, with one reference.
bool CopyUnicode(RyClipboard &board, RyValueRef &r_value)
{
    RyOwned<RyString> text;
    RyDataRef data = nullptr;
    if (!board.CopyAsText(text.out()) || !RyStringEncode(text, kRyStringEncodingUTF16, false, data))
        return false;
    r_value = RyValueOf(data);
    return true;
}

// Whether the plain family gives the type from a board of the kind, and the data if so.
bool CopyPlain(RyClipboard &board, RyPasteboardKeyType type, RyValueRef &r_value)
{
    switch (RyPasteboardKindOf(board))
    {
    case kRyPasteboardTypeText:
        if (type == kRyPasteboardTypeUnicode) return CopyUnicode(board, r_value);
        return type >= kRyPasteboardTypeText && type <= kRyPasteboardTypeHtmlText &&
               CopyFull(board, type, r_value);
    case kRyPasteboardTypeFiles:
        if (type == kRyPasteboardTypeText) type = kRyPasteboardTypeFiles;
        return type == kRyPasteboardTypeFiles && CopyFull(board, type, r_value);
    case kRyPasteboardTypeImage:
    case kRyPasteboardTypePrivate:
    case kRyPasteboardTypeObjects:
        return type == RyPasteboardKindOf(board) && CopyFull(board, type, r_value);
    default:
        return false;
    }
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

// Adds the value by type; false, with any conversion error pending, when it does not go on. A
// styled text array that is not an array counts as the empty array in the plain family.
bool Add(RyExecContext &context, RyClipboard &board, RyPasteboardKeyType type, RyValueRef value,
         bool plain)
{
    RyOwned<RyString> text;
    RyOwned<RyData> data;
    RyOwned<RyArray> array;
    auto as_text = [&] { return context.ConvertToString(value, text.out()); };
    auto as_data = [&] { return context.ConvertToData(value, data.out()); };
    switch (type)
    {
    case kRyPasteboardTypeText:
        return as_text() && board.AddText(text);
    case kRyPasteboardTypeUnicode:
        return plain && as_data() &&
               RyStringDecode(data, kRyStringEncodingUTF16, false, text.out()) &&
               board.AddText(text);
    case kRyPasteboardTypeStyles:
        return as_data() && board.AddStyledText(data);
    case kRyPasteboardTypeStyledText:
        if (!context.ConvertToArray(value, array.out(), false))
        {
            if (!plain) return false;
            RyErrorReset();
            return board.AddStyledTextArray(kRyEmptyArray);
        }
        return board.AddStyledTextArray(array);
    case kRyPasteboardTypeRtfText:
        return as_data() && board.AddRTF(data);
    case kRyPasteboardTypeHtmlText:
        return as_text() && board.AddHTML(text);
    case kRyPasteboardTypeImage:
        return as_data() && board.AddImage(data);
    case kRyPasteboardTypeFiles:
        return as_text() && board.AddFileList(text);
    case kRyPasteboardTypePrivate:
        return as_data() && board.SetPrivateData(RyValueOf(data.get()));
    case kRyPasteboardTypeObjects:
        return as_data() && board.AddObjects(data);
    case kRyPasteboardTypeRtf:
        return !plain && as_data() && board.AddRTFText(data);
    case kRyPasteboardTypeHtml:
        return !plain && as_text() && board.AddHTMLText(text);
    case kRyPasteboardTypePng:
        return !plain && as_data() && board.AddPNG(data);
    case kRyPasteboardTypeGif:
        return !plain && as_data() && board.AddGIF(data);
    case kRyPasteboardTypeJpeg:
        return !plain && as_data() && board.AddJPEG(data);
    case kRyPasteboardTypeBitmap:
        return !plain && as_data() && board.AddBMP(data);
    case kRyPasteboardTypeMetafile:
        return !plain && as_data() && board.AddWinMetafile(data);
    case kRyPasteboardTypeEnhancedMetafile:
        return !plain && as_data() && board.AddWinEnhMetafile(data);
    default:
        return false;
    }
}

void Fail(RyExecContext &context, uint16_t code)
{
    RyErrorReset();
    context.Throw(code);
}

void GetPlain(RyExecContext &context, RyClipboard *board, RyNameRef key, RyValueRef &r_value)
{
    if (board == nullptr)
        context.SetTheResultToStaticCString("unable to query clipboard");
    else
    {
        Locked lock(*board);
        if (CopyPlain(*board, TypeOf(key, false), r_value)) return;
        RyErrorReset();
        context.SetTheResultToStaticCString("format not available");
    }
    r_value = RyValueRetain(RyValueOf(kRyEmptyData));
}

void SetPlain(RyExecContext &context, RyClipboard *board, RyNameRef key, RyValueRef value)
{
    if (board == nullptr) return context.SetStatus(kRyExecStatusError);
    Locked lock(*board);
    board->Clear();
    if (IsEmptyValue(context, value) && !context.HasError()) return;
    RyPasteboardKeyType type = TypeOf(key, false);
    if (type > kRyPasteboardTypeObjects) return;
    if (!Add(context, *board, type, value, true))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

// One keyed set of the full family; false with 874 on failure.
bool SetFullKey(RyExecContext &context, RyClipboard &board, RyNameRef key, RyValueRef value)
{
    Locked lock(board);
    // Engine data is never mixed into another program's.
    if (board.GetRawClipboard().IsExternalData()) board.Clear();
    if (Add(context, board, TypeOf(key, true), value, false)) return true;
    Fail(context, kRyExecErrorDataUnavailable);
    return false;
}

// The type string a raw key names, as UTF-8; false for one that holds a NUL.
bool RawType(RyNameRef key, std::string &r_type)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    if (!RyStringConvertToUTF8(RyNameGetString(key), bytes, length))
    {
        RyErrorReset();
        return false;
    }
    r_type.assign(bytes, length);
    RyMemoryDeallocate(bytes);
    return r_type.find('\0') == std::string::npos && !r_type.empty();
}

bool SetRawKey(RyExecContext &context, RyClipboard &board, RyNameRef key, RyValueRef value)
{
    if (board.GetRawClipboard().IsExternalData())
    {
        Fail(context, kRyExecErrorRawForeign);
        return false;
    }
    RyRawClipboardItem *item = board.GetOrCreateItem();
    if (item == nullptr)
    {
        Fail(context, kRyExecErrorNoItem);
        return false;
    }
    std::string type;
    RyOwned<RyData> data;
    if (RawType(key, type) && context.ConvertToData(value, data.out()) &&
        item->AddRepresentation(type.c_str(), data))
        return true;
    Fail(context, kRyExecErrorDataUnavailable);
    return false;
}

// The whole full or raw property from an array, in its order; an element that fails empties the
// board again so that no part of the array stays there.
void SetArray(RyExecContext &context, RyClipboard &board, RyValueRef value, bool raw)
{
    RyOwned<RyArray> array;
    if (!context.ConvertToArray(value, array.out(), false))
        return Fail(context, kRyExecErrorDataUnavailable);
    Locked lock(board);
    board.Clear();
    uint64_t cursor = 0;
    RyNameRef element_key = nullptr;
    RyValueRef element = nullptr;
    bool failed = false;
    while (!failed && RyArrayIterate(array, cursor, element_key, element))
        failed = raw ? !SetRawKey(context, board, element_key, element)
                     : !SetFullKey(context, board, element_key, element);
    if (failed) board.Clear();
}

void GetRaw(RyExecContext &context, RyClipboard &board, RyNameRef key, RyValueRef &r_value)
{
    RyRawClipboardItem *item = board.GetItem();
    std::string type;
    uint32_t index = 0;
    RyDataRef data = nullptr;
    if (key != nullptr && item != nullptr && RawType(key, type) &&
        item->FindRepresentation(type.c_str(), index) && item->CopyData(index, data))
    {
        r_value = RyValueRetain(RyValueOf(data));
        return;
    }
    Fail(context, kRyExecErrorDataUnavailable);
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
    if (board == nullptr) return Fail(context, kRyExecErrorDataUnavailable);
    Locked lock(*board);
    if (RyPasteboardIsRaw(property)) return GetRaw(context, *board, key, r_value);
    if (key != nullptr && CopyFull(*board, TypeOf(key, true), r_value)) return;
    // The whole full property is never read.
    Fail(context, kRyExecErrorDataUnavailable);
}

void RyExecPasteboard::SetData(RyExecContext &context, uint32_t property, RyNameRef key,
                               RyValueRef value)
{
    if (key != nullptr && RyNameIsEmpty(key)) key = nullptr;
    RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    if (!RyPasteboardIsRaw(property) && !RyPasteboardIsFull(property))
        return SetPlain(context, board, key, value);
    if (board == nullptr) return Fail(context, kRyExecErrorDataUnavailable);
    bool raw = RyPasteboardIsRaw(property);
    if (key == nullptr) return SetArray(context, *board, value, raw);
    Locked lock(*board);
    if (raw)
        (void)SetRawKey(context, *board, key, value);
    else
        (void)SetFullKey(context, *board, key, value);
}

void RyExecPasteboard::ExecLockClipboard(RyExecContext &)
{
    if (RyMainClipboard == nullptr || !RyMainClipboard->Lock()) return;
    ScriptLockCount++;
}

void RyExecPasteboard::ExecUnlockClipboard(RyExecContext &)
{
    if (ScriptLockCount == 0 || RyMainClipboard == nullptr) return;
    ScriptLockCount--;
    (void)RyMainClipboard->Unlock();
}

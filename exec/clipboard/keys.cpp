// The keys of the drag and clipboard data properties. The plain family answers by the kind of
// what the board holds (objects, files, text, image or private data), the full family by
// each form it holds; both boards keep their contents by format name.
#include <cstring>
#include <initializer_list>

#include "exec/clipboard/internal.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"

namespace
{

enum : uint16_t
{
    kExecErrorNoMemory = 1,
    kExecErrorRawNeedsLock = 876,
};

struct KeyName
{
    const char *name;
    RyPasteboardKeyType type;
};

// "rtf" and "html" are the text forms in the plain family and the forms as such in the full.
constexpr KeyName kKeys[] = {
    {"text", kRyPasteboardTypeText},
    {"unicode", kRyPasteboardTypeUnicode},
    {"styles", kRyPasteboardTypeStyles},
    {"styledtext", kRyPasteboardTypeStyledText},
    {"rtftext", kRyPasteboardTypeRtfText},
    {"htmltext", kRyPasteboardTypeHtmlText},
    {"image", kRyPasteboardTypeImage},
    {"files", kRyPasteboardTypeFiles},
    {"private", kRyPasteboardTypePrivate},
    {"objects", kRyPasteboardTypeObjects},
    {"png", kRyPasteboardTypePng},
    {"gif", kRyPasteboardTypeGif},
    {"jpeg", kRyPasteboardTypeJpeg},
    {"windows bitmap", kRyPasteboardTypeBitmap},
    {"windows metafile", kRyPasteboardTypeMetafile},
    {"windows enhanced metafile", kRyPasteboardTypeEnhancedMetafile},
};

} // namespace

RyPasteboardKeyType RyPasteboardTypeOfKey(RyStringRef key, bool full)
{
    if (RyStringIsEqualToCString(key, "rtf", kRyStringOptionCaseless))
        return full ? kRyPasteboardTypeRtf : kRyPasteboardTypeRtfText;
    if (RyStringIsEqualToCString(key, "html", kRyStringOptionCaseless))
        return full ? kRyPasteboardTypeHtml : kRyPasteboardTypeHtmlText;
    for (const KeyName &row : kKeys)
        if (RyStringIsEqualToCString(key, row.name, kRyStringOptionCaseless)) return row.type;
    return kRyPasteboardTypeNone;
}

bool RyPasteboardHolds(const RyClipboard &board, const char *format)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreateWithNativeChars(format, uint32_t(strlen(format)), name.out()))
    {
        RyErrorReset();
        return false;
    }
    return board.Fetch(name, value);
}

bool RyPasteboardHoldsStyledText(const RyClipboard &board)
{
    return RyPasteboardHolds(board, "styles") || RyPasteboardHolds(board, "styledtext") ||
           RyPasteboardHolds(board, "rtf") || RyPasteboardHolds(board, "html");
}

bool RyPasteboardHoldsImage(const RyClipboard &board)
{
    for (const char *format : {"image", "png", "gif", "jpeg", "windows bitmap"})
        if (RyPasteboardHolds(board, format)) return true;
    return false;
}

RyPasteboardKeyType RyPasteboardKindOf(const RyClipboard &board)
{
    if (board.HasObjects()) return kRyPasteboardTypeObjects;
    if (RyPasteboardHolds(board, "files")) return kRyPasteboardTypeFiles;
    if (RyPasteboardHolds(board, "text") || RyPasteboardHoldsStyledText(board))
        return kRyPasteboardTypeText;
    if (RyPasteboardHoldsImage(board)) return kRyPasteboardTypeImage;
    if (RyPasteboardHolds(board, "private")) return kRyPasteboardTypePrivate;
    return kRyPasteboardTypeNone;
}

bool RyPasteboardIsDrag(uint32_t property)
{
    return property == kRyPasteboardDragData || property == kRyPasteboardRawDragData ||
           property == kRyPasteboardFullDragData;
}

bool RyPasteboardIsRaw(uint32_t property)
{
    return property == kRyPasteboardRawClipboardData || property == kRyPasteboardRawDragData;
}

bool RyPasteboardIsFull(uint32_t property)
{
    return property == kRyPasteboardFullClipboardData || property == kRyPasteboardFullDragData;
}

namespace
{

// The keys the full family lists for what the board holds, in its order.
void FullKeys(const RyClipboard &board, const char *(&r_keys)[20], uint32_t &r_count)
{
    r_count = 0;
    bool styled = RyPasteboardHoldsStyledText(board);
    if (RyPasteboardHolds(board, "text") || styled || RyPasteboardHolds(board, "files"))
        r_keys[r_count++] = "text";
    if (styled)
        for (const char *key : {"rtftext", "htmltext", "styles", "styledtext"})
            r_keys[r_count++] = key;
    for (const char *key :
         {"image", "png", "gif", "jpeg", "windows bitmap", "windows metafile",
          "windows enhanced metafile", "rtf", "html", "objects", "files", "private"})
        if (RyPasteboardHolds(board, key)) r_keys[r_count++] = key;
}

bool Among(const RyClipboard &board, RyPasteboardKeyType type, bool full)
{
    if (type == kRyPasteboardTypeNone || board.IsEmpty()) return false;
    if (!full)
    {
        RyPasteboardKeyType kind = RyPasteboardKindOf(board);
        return type == kind || (type == kRyPasteboardTypeText && kind == kRyPasteboardTypeFiles) ||
               (type >= kRyPasteboardTypeUnicode && type <= kRyPasteboardTypeHtmlText &&
                kind == kRyPasteboardTypeText);
    }
    switch (type)
    {
    case kRyPasteboardTypeText:
        return RyPasteboardHolds(board, "text") || RyPasteboardHoldsStyledText(board) ||
               RyPasteboardHolds(board, "files");
    case kRyPasteboardTypeStyles:
    case kRyPasteboardTypeStyledText:
    case kRyPasteboardTypeRtfText:
    case kRyPasteboardTypeHtmlText:
        return RyPasteboardHoldsStyledText(board);
    case kRyPasteboardTypeImage:
        return RyPasteboardHoldsImage(board);
    case kRyPasteboardTypeUnicode:
        return false;
    default:
        for (const KeyName &row : kKeys)
            if (row.type == type) return RyPasteboardHolds(board, row.name);
        return RyPasteboardHolds(board, type == kRyPasteboardTypeRtf ? "rtf" : "html");
    }
}

} // namespace

// The board of the property, or null with 876 for a raw form of a board that is not locked.
RyClipboard *RyPasteboardBoardFor(RyExecContext &context, uint32_t property)
{
    RyClipboard *board = RyPasteboardIsDrag(property) ? RyDragBoard : RyMainClipboard;
    if (RyPasteboardIsRaw(property) && (board == nullptr || !board->IsLocked()))
    {
        context.Throw(kExecErrorRawNeedsLock);
        return nullptr;
    }
    return board;
}

void RyExecPasteboard::EvalDataKeys(RyExecContext &context, uint32_t property, RyStringRef &r_keys)
{
    const RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    const char *keys[20];
    uint32_t count = 0;
    if (board != nullptr && !RyPasteboardIsRaw(property))
    {
        if (RyPasteboardIsFull(property))
            FullKeys(*board, keys, count);
        else
            switch (RyPasteboardKindOf(*board))
            {
            case kRyPasteboardTypeText:
                for (const char *key : {"text", "unicode", "styles", "rtf", "html"})
                    keys[count++] = key;
                break;
            case kRyPasteboardTypeImage:
                keys[count++] = "image";
                break;
            case kRyPasteboardTypeFiles:
                keys[count++] = "files";
                keys[count++] = "text";
                break;
            case kRyPasteboardTypePrivate:
                keys[count++] = "private";
                break;
            case kRyPasteboardTypeObjects:
                keys[count++] = "objects";
                break;
            default:
                break;
            }
    }
    RyOwned<RyList> lines;
    bool made = RyListCreateMutable('\n', lines.out());
    for (uint32_t i = 0; made && i < count; i++)
        made = RyListAppendNativeChars(lines, keys[i], uint32_t(strlen(keys[i])));
    if (!made || !RyListCopyAsString(lines, r_keys))
    {
        RyErrorReset();
        context.Throw(kExecErrorNoMemory);
    }
}

void RyExecPasteboard::EvalIsAmongTheKeysOfData(RyExecContext &context, uint32_t property,
                                                RyStringRef key, bool &r_result)
{
    const RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    r_result = board != nullptr && !RyPasteboardIsRaw(property) &&
               Among(*board, RyPasteboardTypeOfKey(key, RyPasteboardIsFull(property)),
                     RyPasteboardIsFull(property));
}

void RyExecPasteboard::EvalClipboard(RyExecContext &context, RyStringRef &r_kind)
{
    if (RyMainClipboard == nullptr || !RyMainClipboard->Lock())
    {
        RyErrorReset();
        r_kind = RyValueRetain(kRyEmptyString);
        context.SetTheResultToStaticCString("unable to access clipboard");
        return;
    }
    const char *kind = "empty";
    switch (RyPasteboardKindOf(*RyMainClipboard))
    {
    case kRyPasteboardTypeObjects:
        kind = "objects";
        break;
    case kRyPasteboardTypeFiles:
        kind = "files";
        break;
    case kRyPasteboardTypeText:
        kind = "text";
        break;
    case kRyPasteboardTypeImage:
        kind = "image";
        break;
    case kRyPasteboardTypePrivate:
        kind = "private";
        break;
    default:
        break;
    }
    RyMainClipboard->Unlock();
    if (!RyStringCreateWithCString(kind, r_kind))
    {
        RyErrorReset();
        context.Throw(kExecErrorNoMemory);
    }
}

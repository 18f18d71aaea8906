// The keys of the drag and clipboard data properties. The plain family answers by the kind of
// what the board holds (objects, files, text, image or private data), the full family by
// each form it holds; both boards keep their contents by format name.
#include <cstring>
#include <initializer_list>

#include "exec/exec_pasteboard.h"
#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/clipboard.h"

namespace
{

// These codes go to context.Throw: the first when the key list cannot be built, the second when a
// raw property is asked of a board that is absent or not locked.
enum : uint16_t
{
    kExecErrorNoMemory = 1,
    kExecErrorRawNeedsLock = 876,
};

// The key types, as the data properties number them.
enum KeyType : uint32_t
{
    // Stands both for an unknown key and for a board of no recognised kind, so Among has to turn
    // it away before it compares the two.
    kTypeNone = 0,
    kTypeText = 1,
    // Among tests the plain text forms as a range from here to kTypeHtmlText, so these five values
    // must stay consecutive.
    kTypeUnicode = 2,
    kTypeStyles = 3,
    kTypeStyledText = 4,
    kTypeRtfText = 5,
    kTypeHtmlText = 6,
    kTypeImage = 7,
    kTypeFiles = 8,
    kTypePrivate = 9,
    kTypeObjects = 10,
    kTypeRtf = 11,
    kTypeHtml = 12,
    kTypePng = 13,
    kTypeGif = 14,
    kTypeJpeg = 15,
    kTypeBitmap = 16,
    kTypeMetafile = 17,
    kTypeEnhancedMetafile = 18,
};

// The table is read both ways: TypeOfKey goes from name to type, and the full branch of Among goes
// from type back to the format name it looks up on the board.
struct KeyName
{
    const char *name;
    KeyType type;
};

// "rtf" and "html" are the text forms in the plain family and the forms as such in the full.
constexpr KeyName kKeys[] = {
    {"text", kTypeText},
    {"unicode", kTypeUnicode},
    {"styles", kTypeStyles},
    {"styledtext", kTypeStyledText},
    {"rtftext", kTypeRtfText},
    {"htmltext", kTypeHtmlText},
    {"image", kTypeImage},
    {"files", kTypeFiles},
    {"private", kTypePrivate},
    {"objects", kTypeObjects},
    {"png", kTypePng},
    {"gif", kTypeGif},
    {"jpeg", kTypeJpeg},
    {"windows bitmap", kTypeBitmap},
    {"windows metafile", kTypeMetafile},
    {"windows enhanced metafile", kTypeEnhancedMetafile},
};

KeyType TypeOfKey(RyStringRef key, bool full)
{
    // Both names are settled before the table because their type depends on the family: "RTF"
    // gives 11 in the full family and 5 in the plain one. Neither has a row in kKeys.
    if (RyStringIsEqualToCString(key, "rtf", kRyStringOptionCaseless))
        return full ? kTypeRtf : kTypeRtfText;
    if (RyStringIsEqualToCString(key, "html", kRyStringOptionCaseless))
        return full ? kTypeHtml : kTypeHtmlText;
    for (const KeyName &row : kKeys)
        if (RyStringIsEqualToCString(key, row.name, kRyStringOptionCaseless)) return row.type;
    return kTypeNone;
}

bool Holds(const RyClipboard &board, const char *format)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!RyNameCreateWithNativeChars(format, uint32_t(strlen(format)), name.out()))
    {
        // A name that cannot be made counts as a format not held, and the pending error is cleared
        // because the caller only gets a yes or no.
        RyErrorReset();
        return false;
    }
    return board.Fetch(name, value);
}

// One styled form is enough to count for them all, so a board holding just "rtf" also answers to
// "styles" and "htmltext".
bool HoldsStyledText(const RyClipboard &board)
{
    return Holds(board, "styles") || Holds(board, "styledtext") || Holds(board, "rtf") ||
           Holds(board, "html");
}

bool HoldsImage(const RyClipboard &board)
{
    for (const char *format : {"image", "png", "gif", "jpeg", "windows bitmap"})
        if (Holds(board, format)) return true;
    return false;
}

// What the plain family and the clipboard function go by.
KeyType KindOf(const RyClipboard &board)
{
    // The order decides for a board with several forms: one holding both files and text is of the
    // files kind, and one with text and an image is of the text kind.
    if (board.HasObjects()) return kTypeObjects;
    if (Holds(board, "files")) return kTypeFiles;
    if (Holds(board, "text") || HoldsStyledText(board)) return kTypeText;
    if (HoldsImage(board)) return kTypeImage;
    if (Holds(board, "private")) return kTypePrivate;
    return kTypeNone;
}

bool IsDrag(uint32_t property)
{
    return property == kRyPasteboardDragData || property == kRyPasteboardRawDragData ||
           property == kRyPasteboardFullDragData;
}

bool IsRaw(uint32_t property)
{
    return property == kRyPasteboardRawClipboardData || property == kRyPasteboardRawDragData;
}

bool IsFull(uint32_t property)
{
    return property == kRyPasteboardFullClipboardData || property == kRyPasteboardFullDragData;
}

// The keys the full family lists for what the board holds, in its order.
void FullKeys(const RyClipboard &board, const char *(&r_keys)[20], uint32_t &r_count)
{
    // At most 17 entries are written (one for text, four styled, twelve from the last loop), which
    // fits the 20 slots; a new key has to keep within that. A board holding only "rtf" lists text,
    // rtftext, htmltext, styles, styledtext and rtf.
    r_count = 0;
    bool styled = HoldsStyledText(board);
    if (Holds(board, "text") || styled || Holds(board, "files")) r_keys[r_count++] = "text";
    if (styled)
        for (const char *key : {"rtftext", "htmltext", "styles", "styledtext"})
            r_keys[r_count++] = key;
    for (const char *key :
         {"image", "png", "gif", "jpeg", "windows bitmap", "windows metafile",
          "windows enhanced metafile", "rtf", "html", "objects", "files", "private"})
        if (Holds(board, key)) r_keys[r_count++] = key;
}

bool Among(const RyClipboard &board, KeyType type, bool full)
{
    if (type == kTypeNone || board.IsEmpty()) return false;
    if (!full)
    {
        KeyType kind = KindOf(board);
        // A files board also answers to "text", matching the two keys EvalDataKeys lists for it,
        // and a text board answers to each of the text forms whether or not that form is stored.
        return type == kind || (type == kTypeText && kind == kTypeFiles) ||
               (type >= kTypeUnicode && type <= kTypeHtmlText && kind == kTypeText);
    }
    switch (type)
    {
    case kTypeText:
        return Holds(board, "text") || HoldsStyledText(board) || Holds(board, "files");
    case kTypeStyles:
    case kTypeStyledText:
    case kTypeRtfText:
    case kTypeHtmlText:
        return HoldsStyledText(board);
    case kTypeImage:
        return HoldsImage(board);
    case kTypeUnicode:
        return false;
    default:
        for (const KeyName &row : kKeys)
            if (row.type == type) return Holds(board, row.name);
        // Reached only by kTypeRtf and kTypeHtml, the two types the search above cannot find; a
        // type added without a row in kKeys would be looked up as "html".
        return Holds(board, type == kTypeRtf ? "rtf" : "html");
    }
}

// The board of the property, or null with 876 for a raw form of a board that is not locked.
const RyClipboard *BoardFor(RyExecContext &context, uint32_t property)
{
    RyClipboard *board = IsDrag(property) ? RyDragBoard : RyMainClipboard;
    // Null can also come back without an error, when a board that is not raw does not exist.
    // Callers therefore check HasError first and then still test the pointer.
    if (IsRaw(property) && (board == nullptr || !board->IsLocked()))
    {
        context.Throw(kExecErrorRawNeedsLock);
        return nullptr;
    }
    return board;
}

} // namespace

void RyExecPasteboard::EvalDataKeys(RyExecContext &context, uint32_t property, RyStringRef &r_keys)
{
    const RyClipboard *board = BoardFor(context, property);
    if (context.HasError()) return;
    const char *keys[20];
    uint32_t count = 0;
    if (board != nullptr && !IsRaw(property))
    {
        if (IsFull(property))
            FullKeys(*board, keys, count);
        else
            switch (KindOf(*board))
            {
            case kTypeText:
                // The text kind lists all five keys from the kind alone, without asking which
                // forms are stored.
                for (const char *key : {"text", "unicode", "styles", "rtf", "html"})
                    keys[count++] = key;
                break;
            case kTypeImage:
                keys[count++] = "image";
                break;
            case kTypeFiles:
                keys[count++] = "files";
                keys[count++] = "text";
                break;
            case kTypePrivate:
                keys[count++] = "private";
                break;
            case kTypeObjects:
                keys[count++] = "objects";
                break;
            default:
                break;
            }
    }
    // Built even when no key was found, so an absent or empty board goes through the same path as
    // a full one.
    RyOwned<RyList> lines;
    bool made = RyListCreateMutable('\n', lines.out());
    // The first failed append ends the loop through made, and the test below then skips the copy
    // and reports the failure once.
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
    const RyClipboard *board = BoardFor(context, property);
    if (context.HasError()) return;
    // The null test must come first, since Among takes the board by reference. The family is
    // passed twice: it picks the type for "rtf" and "html", then the rules the type is tested by.
    r_result = board != nullptr && !IsRaw(property) &&
               Among(*board, TypeOfKey(key, IsFull(property)), IsFull(property));
}

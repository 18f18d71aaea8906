// The keys of the drag and clipboard data properties. The plain family answers by the kind of
// what the board holds (objects, files, text, image or private data), the full family by each
// form it holds, the raw family by the type strings of the board's item as other programs name
// them.
#include <cstring>
#include <initializer_list>
#include <string>

#include "exec/clipboard/internal.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "script/error_numbers.h"

namespace
{

// Maps key names to the types that the data properties work with, and reports which of them a
// board offers. A property id first selects the drag board or the main clipboard, then one of
// three families. The raw family looks at the type strings of the board's item, the full family
// asks the board about each form, and the plain family derives its answer from the single kind of
// the board. Listing the keys and testing one key are separate code paths, so a change to what a
// family offers has to be made in both.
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

// The two names that depend on the family are tested before the table, which does not hold them:
// "RTF" in any case gives 5 in the plain family and 11 in the full one. Other names give the same
// type in both, so "png" is recognised for the plain family too, and its callers have to turn it
// down.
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

// The order of the tests is the precedence when a board holds several forms: files with text count
// as files, text with an image as text. Changing it changes what the plain family and the
// clipboard function answer. Callers take the lock around this call.
RyPasteboardKeyType RyPasteboardKindOf(RyClipboard &board)
{
    if (board.HasObjects()) return kRyPasteboardTypeObjects;
    if (board.HasFileList()) return kRyPasteboardTypeFiles;
    // Styled text counts as text even if the board has no plain text.
    if (board.HasText() || board.HasStyledTextOrCompatible()) return kRyPasteboardTypeText;
    if (board.HasImage()) return kRyPasteboardTypeImage;
    if (board.HasPrivateData()) return kRyPasteboardTypePrivate;
    return kRyPasteboardTypeNone;
}

// Board and family are separate questions, so the raw drag id passes both this test and the raw
// one. An id that passes none of the three tests is handled as plain data of the main clipboard.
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
void FullKeys(RyClipboard &board, const char *(&r_keys)[20], uint32_t &r_count)
{
    // At most 17 of the 20 places are used: text, four styled forms and the 12 rows below. Nothing
    // checks the bound, so more than three further keys need a larger array here and in
    // EvalDataKeys.
    r_count = 0;
    bool styled = board.HasStyledTextOrCompatible();
    // A file list is offered as text as well, and again under "files" below.
    if (board.HasText() || styled || board.HasFileList()) r_keys[r_count++] = "text";
    if (styled)
        for (const char *key : {"rtftext", "htmltext", "styles", "styledtext"})
            r_keys[r_count++] = key;
    // The order of the rows is the order in which a script sees the keys.
    const struct
    {
        const char *key;
        bool held;
    } rows[] = {
        {"image", board.HasImage()},
        {"png", board.HasPNG()},
        {"gif", board.HasGIF()},
        {"jpeg", board.HasJPEG()},
        {"windows bitmap", board.HasBMP()},
        {"windows metafile", board.HasWinMetafile()},
        {"windows enhanced metafile", board.HasWinEnhMetafile()},
        {"rtf", board.HasRTF()},
        {"html", board.HasHTML()},
        {"objects", board.HasObjects()},
        {"files", board.HasFileList()},
        {"private", board.HasPrivateData()},
    };
    for (const auto &row : rows)
        if (row.held) r_keys[r_count++] = row.key;
}

bool AmongPlain(RyClipboard &board, RyPasteboardKeyType type)
{
    // A board of no known kind also has the type none, so without this test an unknown key would
    // match it.
    if (type == kRyPasteboardTypeNone || board.IsEmpty()) return false;
    RyPasteboardKeyType kind = RyPasteboardKindOf(board);
    // The range relies on the numbering of the enum, unicode 2 to HTML text 6; a type inserted
    // between them would be accepted too. On a board of files, "text" is true and "styles" false.
    return type == kind || (type == kRyPasteboardTypeText && kind == kRyPasteboardTypeFiles) ||
           (type >= kRyPasteboardTypeUnicode && type <= kRyPasteboardTypeHtmlText &&
            kind == kRyPasteboardTypeText);
}

// Types without a case here, such as unicode, are not keys of the full family and give false.
bool AmongFull(RyClipboard &board, RyPasteboardKeyType type)
{
    switch (type)
    {
    case kRyPasteboardTypeText:
        return board.HasTextOrCompatible();
    // One test answers for all four, matching FullKeys, which lists them together.
    case kRyPasteboardTypeStyles:
    case kRyPasteboardTypeStyledText:
    case kRyPasteboardTypeRtfText:
    case kRyPasteboardTypeHtmlText:
        return board.HasStyledTextOrCompatible();
    case kRyPasteboardTypeImage:
        return board.HasImage();
    case kRyPasteboardTypeFiles:
        return board.HasFileList();
    case kRyPasteboardTypePrivate:
        return board.HasPrivateData();
    case kRyPasteboardTypeObjects:
        return board.HasObjects();
    case kRyPasteboardTypeRtf:
        return board.HasRTF();
    case kRyPasteboardTypeHtml:
        return board.HasHTML();
    case kRyPasteboardTypePng:
        return board.HasPNG();
    case kRyPasteboardTypeGif:
        return board.HasGIF();
    case kRyPasteboardTypeJpeg:
        return board.HasJPEG();
    case kRyPasteboardTypeBitmap:
        return board.HasBMP();
    case kRyPasteboardTypeMetafile:
        return board.HasWinMetafile();
    case kRyPasteboardTypeEnhancedMetafile:
        return board.HasWinEnhMetafile();
    default:
        return false;
    }
}

void Answer(RyExecContext &context, const std::string &lines, RyStringRef &r_keys)
{
    if (!RyStringCreateWithBytes(lines.data(), uint32_t(lines.size()), kRyStringEncodingUTF8, false,
                                 r_keys))
    {
        // The error of the failed creation is cleared first, so that the script gets the out of
        // memory error in its place.
        RyErrorReset();
        context.Throw(kRyExecErrorOutOfMemory);
    }
}

} // namespace

// The board of the property, or null with 876 for a raw form of a board that is not locked.
RyClipboard *RyPasteboardBoardFor(RyExecContext &context, uint32_t property)
{
    RyClipboard *board = RyPasteboardIsDrag(property) ? RyDragBoard : RyMainClipboard;
    // A missing board counts as unlocked, so for a raw property null comes with an error. For the
    // other families null can come without one, which is why callers test for the error and for
    // null separately. They must call this before taking their own lock, which would otherwise
    // satisfy the test.
    if (RyPasteboardIsRaw(property) && (board == nullptr || !board->IsLocked()))
    {
        context.Throw(kRyExecErrorRawNeedsLock);
        return nullptr;
    }
    return board;
}

void RyExecPasteboard::EvalDataKeys(RyExecContext &context, uint32_t property, RyStringRef &r_keys)
{
    RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError()) return;
    std::string lines;
    auto add = [&lines](const char *key)
    {
        // The separator goes before each key but the first, so a board of files gives "files", a
        // newline and "text", with no newline at the end.
        if (!lines.empty()) lines.push_back('\n');
        lines += key;
    };
    // Without a board the answer is an empty list, not an error.
    if (board == nullptr) return Answer(context, lines, r_keys);
    // No scope object gives this lock back, so the branches up to the Unlock below must not return
    // early.
    board->Lock();
    if (RyPasteboardIsRaw(property))
    {
        if (RyRawClipboardItem *item = board->GetItem())
            for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
                add(item->CopyTypeString(i));
    }
    else if (RyPasteboardIsFull(property))
    {
        const char *keys[20];
        uint32_t count = 0;
        FullKeys(*board, keys, count);
        for (uint32_t i = 0; i < count; i++)
            add(keys[i]);
    }
    else
        switch (RyPasteboardKindOf(*board))
        {
        case kRyPasteboardTypeText:
            // The five names are listed without asking which forms the board holds. In this family
            // "rtf" and "html" mean the text forms.
            for (const char *key : {"text", "unicode", "styles", "rtf", "html"})
                add(key);
            break;
        case kRyPasteboardTypeImage:
            add("image");
            break;
        case kRyPasteboardTypeFiles:
            add("files");
            // CopyPlain reads "text" from a board of files as the file list, so the key is listed
            // here.
            add("text");
            break;
        case kRyPasteboardTypePrivate:
            add("private");
            break;
        case kRyPasteboardTypeObjects:
            add("objects");
            break;
        default:
            break;
        }
    board->Unlock();
    // The keys have been copied into lines, so the board is no longer needed.
    Answer(context, lines, r_keys);
}

void RyExecPasteboard::EvalIsAmongTheKeysOfData(RyExecContext &context, uint32_t property,
                                                RyStringRef key, bool &r_result)
{
    // Set first, so that the early return below also leaves an answer.
    r_result = false;
    RyClipboard *board = RyPasteboardBoardFor(context, property);
    if (context.HasError() || board == nullptr) return;
    board->Lock();
    if (RyPasteboardIsRaw(property))
    {
        RyRawClipboardItem *item = board->GetItem();
        char *type = nullptr;
        uint32_t length = 0, index = 0;
        if (item != nullptr && RyStringConvertToUTF8(key, type, length))
        {
            // The lookup takes a C string and would stop at a NUL inside the key. A key of 5 bytes
            // with a NUL at index 3 has a strlen of 3, so it is refused instead of being matched
            // by its first 3 bytes.
            r_result = std::strlen(type) == length && item->FindRepresentation(type, index);
            RyMemoryDeallocate(type);
        }
        // A key that cannot be converted is simply not among the keys, so its error is dropped.
        RyErrorReset();
    }
    else if (RyPasteboardIsFull(property))
        r_result = AmongFull(*board, RyPasteboardTypeOfKey(key, true));
    else
        r_result = AmongPlain(*board, RyPasteboardTypeOfKey(key, false));
    board->Unlock();
}

void RyExecPasteboard::EvalClipboard(RyExecContext &context, RyStringRef &r_kind)
{
    // Being unable to lock the clipboard is no script error: the value is the empty string and the
    // reason goes into the result.
    if (RyMainClipboard == nullptr || !RyMainClipboard->Lock())
    {
        r_kind = RyValueRetain(kRyEmptyString);
        context.SetTheResultToStaticCString("unable to access clipboard");
        return;
    }
    // Stays for a board of no known kind, which a script can thus tell from the empty string of a
    // clipboard it could not access.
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
    // The kind points to a string literal, so it can still be read after the lock is given back.
    RyMainClipboard->Unlock();
    if (!RyStringCreateWithCString(kind, r_kind))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorOutOfMemory);
    }
}

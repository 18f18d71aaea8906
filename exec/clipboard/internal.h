// What the pasteboard routines share about the drag and clipboard data properties: the types
// their keys name, what a board holds, and which board and family a property id means.
#pragma once

#include <cstdint>

#include "foundation/api.h"

class RyClipboard;
class RyExecContext;

// The key types, as the data properties number them.
enum RyPasteboardKeyType : uint32_t
{
    kRyPasteboardTypeNone = 0,
    kRyPasteboardTypeText = 1,
    kRyPasteboardTypeUnicode = 2,
    kRyPasteboardTypeStyles = 3,
    kRyPasteboardTypeStyledText = 4,
    kRyPasteboardTypeRtfText = 5,
    kRyPasteboardTypeHtmlText = 6,
    kRyPasteboardTypeImage = 7,
    kRyPasteboardTypeFiles = 8,
    kRyPasteboardTypePrivate = 9,
    kRyPasteboardTypeObjects = 10,
    kRyPasteboardTypeRtf = 11,
    kRyPasteboardTypeHtml = 12,
    kRyPasteboardTypePng = 13,
    kRyPasteboardTypeGif = 14,
    kRyPasteboardTypeJpeg = 15,
    kRyPasteboardTypeBitmap = 16,
    kRyPasteboardTypeMetafile = 17,
    kRyPasteboardTypeEnhancedMetafile = 18,
};

// The type a key names, 0 for none; "rtf" and "html" differ between the plain and full family.
RyPasteboardKeyType RyPasteboardTypeOfKey(RyStringRef key, bool full);
// What the plain family and the clipboard function go by: objects, files, text, image,
// private or nothing.
RyPasteboardKeyType RyPasteboardKindOf(RyClipboard &board);
bool RyPasteboardIsDrag(uint32_t property);
bool RyPasteboardIsRaw(uint32_t property);
bool RyPasteboardIsFull(uint32_t property);
// The board of the property, or null with 876 for a raw form of a board that is not locked
// (and null before start-up).
RyClipboard *RyPasteboardBoardFor(RyExecContext &context, uint32_t property);

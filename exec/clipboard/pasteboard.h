// The clipboard routines of the copy, cut and paste commands, over the engine's in-process
// clipboard: objects travel as an object pickle, cutting never deletes what it could not copy,
// and pasting makes new objects on the default stack's current card (cards join the stack).
#pragma once

#include <cstdint>

#include "script/exec_context.h"
#include "script/property_ids.h"

struct RyObjectPart;
struct RyPoint;

// The drag and clipboard data properties, by property id.
enum RyPasteboardProperty : uint32_t
{
    kRyPasteboardDragData = kRyPropertyDragData,
    kRyPasteboardClipboardData = kRyPropertyClipboardData,
    kRyPasteboardRawClipboardData = kRyPropertyRawClipboardData,
    kRyPasteboardRawDragData = kRyPropertyRawDragData,
    kRyPasteboardFullClipboardData = kRyPropertyFullClipboardData,
    kRyPasteboardFullDragData = kRyPropertyFullDragData,
};

struct RyExecPasteboard
{
    // The keys of a drag or clipboard data property, one a line, by what the board holds.
    // The raw forms need the board locked (876) and list the type strings of the board's item.
    static void EvalDataKeys(RyExecContext &context, uint32_t property, RyStringRef &r_keys);
    // Whether the key names data the property can give now; the raw forms as above.
    static void EvalIsAmongTheKeysOfData(RyExecContext &context, uint32_t property, RyStringRef key,
                                         bool &r_result);
    // The data of a drag or clipboard data property under a key, or the whole property with
    // a null key; the value carries one reference for the caller. Data the board cannot give
    // is empty with the result "format not available" in the plain family and 874 in the
    // others.
    static void GetData(RyExecContext &context, uint32_t property, RyNameRef key,
                        RyValueRef &r_value);
    // Replaces the board's contents with the value under a key (the plain family) or adds it
    // beside them (the full family); a whole full property is set from an array, leaving the
    // board empty when one of its elements fails.
    static void SetData(RyExecContext &context, uint32_t property, RyNameRef key, RyValueRef value);
    // What the clipboard holds: "objects", "files", "text", "image", "private" or "empty";
    // empty with the result "unable to access clipboard" when it cannot be locked.
    static void EvalClipboard(RyExecContext &context, RyStringRef &r_kind);
    // A script's locks of the clipboard, counted so that unlocking never drops a lock the
    // script did not take.
    static void ExecLockClipboard(RyExecContext &context);
    static void ExecUnlockClipboard(RyExecContext &context);
    // The selection.
    static void ExecCopy(RyExecContext &context);
    static void ExecCut(RyExecContext &context);
    static void ExecCopyObjects(RyExecContext &context, const RyObjectPart *objects,
                                uint32_t count);
    static void ExecCutObjects(RyExecContext &context, const RyObjectPart *objects, uint32_t count);
    // A range of a field's text: the field with its card and the character offsets.
    static void ExecCopyTextOfField(RyExecContext &context, const RyObjectPart &field,
                                    uint32_t start, uint32_t finish);
    static void ExecCutTextOfField(RyExecContext &context, const RyObjectPart &field,
                                   uint32_t start, uint32_t finish);
    // The clipboard's text into the focused field, its picture into the edited image, else its
    // objects whatever the tool; the long id of the last object pasted goes into "it"; "can't
    // paste (empty clipboard or locked destination)" when nothing can be pasted.
    static void ExecPaste(RyExecContext &context);

    // The drag's source and the control under it as long ids, empty when there is none; the
    // empty chunk at the drop position of the field the drag is over ("char 6 to 5 of field
    // 2"), empty when none takes it.
    static void EvalDragSource(RyExecContext &context, RyStringRef &r_source);
    static void EvalDragDestination(RyExecContext &context, RyStringRef &r_destination);
    static void EvalDropChunk(RyExecContext &context, RyStringRef &r_chunk);
    // The drag in progress: its action, whether a drop is accepted (any action but "none";
    // accepting sets "copy", refusing "none") and the actions the source allows.
    static void GetDragAction(RyExecContext &context, uint32_t &r_action);
    static void SetDragAction(RyExecContext &context, uint32_t action);
    static void GetAcceptDrop(RyExecContext &context, bool &r_accept);
    static void SetAcceptDrop(RyExecContext &context, bool accept);
    static void GetAllowableDragActions(RyExecContext &context, uint32_t &r_actions);
    static void SetAllowableDragActions(RyExecContext &context, uint32_t actions);
    // The drag image's id (0 for none) and the pointer's place in it, which reads as empty while
    // no image is set.
    static void GetDragImage(RyExecContext &context, uint32_t &r_image);
    static void SetDragImage(RyExecContext &context, uint32_t image);
    static void GetDragImageOffset(RyExecContext &context, RyPoint *&x_offset);
    static void SetDragImageOffset(RyExecContext &context, const RyPoint *offset);
};

struct RyEnumTable;
// "Pasteboard.DragAction" and the set "Pasteboard.AllowableDragActions".
extern const RyEnumTable kRyPasteboardDragActionEnum;
extern const RyEnumTable kRyPasteboardAllowableDragActionsSet;

// Gives the stack layer's paste keys the paste command.
void RyExecInstallStackPaste();

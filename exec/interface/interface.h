// The runtime library's interface routines: what scripts ask of the screen, the fonts, the
// objects on it and the interface values they set. Each takes the execution context first,
// records its execution error and leaves what it works on unchanged when it fails.
#pragma once

#include <cstdint>

#include "exec/interface/interface_values.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "platform/interface/input_state.h"
#include "script/exec_context.h"

class RyExpression;
class RyObject;
class RyCard;
class RyStack;
class RyStatement;
struct RyFieldChunk;
struct RyObjectPart;

// A chunk of an object's text as a chunk expression resolved it. Without the chunk flag the
// destination is the object's whole text; with it, text is the object's text as resolved
// (with the delimiters added to reach the chunk), start and end are offsets in it (end
// exclusive), and added counts the delimiters appended to its end.
struct RyObjectTextChunk
{
    RyObject *object = nullptr;
    uint32_t part_id = 0;
    bool has_chunk = false;
    RyStringRef text = nullptr;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t added = 0;
};

// One name and value given with a visual effect.
struct RyExecVisualEffectParameter
{
    RyStringRef name = nullptr;
    RyStringRef value = nullptr;
};

// A visual effect as its statement evaluated it: the name and sound (null or empty for
// none), the parameters in the order given, and the codes of the clause's words.
struct RyExecVisualEffect
{
    RyStringRef name = nullptr;
    RyStringRef sound = nullptr;
    const RyExecVisualEffectParameter *parameters = nullptr;
    uint32_t count = 0;
    uint32_t type = 0;
    uint32_t direction = 0;
    uint32_t speed = 32;
    uint32_t image = 0;
};

// The part of the screen, of a window or of an object a snapshot takes (the whole when no
// rectangle) and the size it is scaled to (its own when none).
struct RySnapshotArea
{
    const RyRectangle *rectangle;
    const RyPoint *size;
};

// An export's palette: 0 the standard palette, 2 an optimized palette of count colours, 3 the
// colours listed, which the record owns.
struct RyExecPalette
{
    uint32_t kind;
    RyColor *colors;
    uint32_t count;
};

// How an export encodes: the format id, the palette (none when null) and the metadata array.
struct RyExportEncoding
{
    uint32_t format;
    const RyExecPalette *palette;
    RyArrayRef metadata;
};

struct RyExecInterface
{
    // Imports (import.cpp): the log of the last classic-stack import, and the import of a
    // classic stack from a file into a new stack that is then opened (679 without disk access,
    // 262 for a file that cannot be opened, 263 for one that is no classic stack).
    static void GetHcImportStat(RyExecContext &context, RyStringRef &r_value);
    static void SetHcImportStat(RyExecContext &context, RyStringRef value);
    static void ExecImportHyperCardStack(RyExecContext &context, RyStringRef path);

    // Object text (exec/objects/object_text.cpp): a field's text on the part's card and a button's
    // text; any other object has none (94). Puts take the mode 7 (into), 1 (after) or any
    // other (before); a field that refuses the change gives 85.
    [[nodiscard]] static bool EvalTextOfObject(RyExecContext &context, RyObject *object,
                                               uint32_t part_id, RyStringRef &r_text);
    static void PutIntoObjectText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                  const RyObjectTextChunk &chunk);
    // The same with a typed value, converted to text with the context's conversions (85 when
    // it cannot be) and given up either way; a stored text marks the object's text edited.
    static void PutValueIntoObjectText(RyExecContext &context, RyExecValue &x_value, uint32_t mode,
                                       const RyObjectTextChunk &chunk);
    // The text a chunk function reaches into (field_function_text.cpp): a field's text
    // with the range the function names in it (0 to 0 when the field cannot find that range;
    // the whole text for a function that names none); nothing for any other object.
    [[nodiscard]] static bool EvalTextOfFieldFunction(RyExecContext &context, RyObject *object,
                                                      uint32_t part_id, uint32_t function,
                                                      RyStringRef &r_text, RyRange &r_range);
    static void PutIntoFieldText(RyExecContext &context, RyStringRef text, uint32_t mode,
                                 const RyObjectTextChunk &chunk);
    // The data read as UTF-16 code units, then put as text.
    static void PutUnicodeIntoFieldText(RyExecContext &context, RyDataRef data, uint32_t mode,
                                        const RyObjectTextChunk &chunk);
    // Every occurrence of the pattern in the chunk of a field's text (the whole text without
    // one), found with the context's compare options, replaced in the field; text a
    // replacement puts in is not searched again. A field that refuses the change gives 85.
    static void ExecReplaceInField(RyExecContext &context, RyStringRef pattern,
                                   RyStringRef replacement, const RyObjectTextChunk &chunk,
                                   bool preserve_styles);

    // Whether the chunk node names an object that exists: a lookup that finds nothing, or that
    // names nothing, answers false and records nothing.
    static void EvalThereIsObject(RyExecContext &context, RyExpression *chunk, bool &r_result);
    static void EvalThereIsNotObject(RyExecContext &context, RyExpression *chunk, bool &r_result);

    // Fonts: the font lists, the language of a font, measuring text in an object's font, and
    // the font files scripts load. A font name may carry a comma and a language after the
    // family; only the family counts.

    // The seven theme font names, then the system's family names sorted, one a line.
    static void EvalFontNames(RyExecContext &context, RyStringRef type, RyStringRef &r_names);
    // "ansi", "japanese" … for the character set the system chooses for the font.
    static void EvalFontLanguage(RyExecContext &context, RyStringRef font, RyNameRef &r_language);
    // "0": every font scales. Empty without a user interface.
    static void EvalFontSizes(RyExecContext &context, RyStringRef font, RyStringRef &r_sizes);
    // The four styles every font has, one a line. Empty without a user interface.
    static void EvalFontStyles(RyExecContext &context, RyStringRef font, int32_t size,
                               RyStringRef &r_styles);
    // The width of the text in the object's font; with the mode "size" the width and the
    // line height, with "bounds" the box around the baseline. Another mode is an error. With
    // the unicode flag the text's bytes are UTF-16.
    static void EvalMeasureText(RyExecContext &context, RyValueRef text, RyObject *object,
                                RyStringRef mode, bool unicode, RyStringRef &r_result);
    // The loaded font files, newest first, one a line.
    static void GetFontFilesInUse(RyExecContext &context, uint32_t &r_count, RyStringRef *&r_paths);
    // The result is empty on success, else "can't load font file" or "can't unload font file".
    static void ExecLoadFont(RyExecContext &context, RyStringRef path, bool globally);
    static void ExecUnloadFont(RyExecContext &context, RyStringRef path);

    // Sorting (exec/sort/container.cpp). Chunk kind 64 sorts items, any other kind lines; the
    // direction and the sort type are the keywords' identifiers (RyExecStrings::SortDirection,
    // RyExecStrings::SortKind) and the key expression is evaluated once per piece with "each"
    // set to it. A sort that cannot be done raises 551.
    static void ExecSortCards(RyExecContext &context, RyStack *stack, bool ascending,
                              uint32_t sort_type, RyExpression *key, bool marked);
    static void ExecSortField(RyExecContext &context, RyFieldChunk *chunk, uint32_t chunk_kind,
                              bool ascending, uint32_t sort_type, RyExpression *key);
    // x_text is replaced by a new sorted text only when the sort succeeds.
    static void ExecSortContainer(RyExecContext &context, RyStringRef &x_text, uint32_t chunk_kind,
                                  bool ascending, uint32_t sort_type, RyExpression *key);
    // The text cut at the delimiter, sorted and joined again; a text ending in the line
    // delimiter keeps it. False for an empty delimiter or when memory runs out.
    [[nodiscard]] static bool SortText(RyExecContext &context, RyStringRef text,
                                       uint32_t chunk_kind, uint32_t direction, uint32_t sort_type,
                                       RyExpression *key, RyStringRef &r_sorted);

    // The core commands' interface work (commands.cpp).
    // "choose": by the tool's number, or by its name when the number is 0 (61 when no tool
    // has that name); "newTool" goes to the running object.
    static void ExecChoose(RyExecContext &context, RyStringRef tool_name, uint32_t tool);
    // Background editing of a group in its stack (569 when the stack cannot be modified), and
    // leaving it in the group's or the default stack.
    static void ExecStartEditingGroup(RyExecContext &context, RyObject *group);
    static void ExecStopEditingDefault(RyExecContext &context);
    static void ExecStopEditingGroup(RyExecContext &context, RyObject *group);
    static void ExecStopMoving(RyExecContext &context, RyObject *object);
    // The group leaves the card and stays in the stack as a shared background; 721 for a
    // group inside another group.
    static void ExecRemoveGroup(RyExecContext &context, RyObject *group, RyObject *card);
    // "edit the script": "editScript" with the object's long id (and the position when
    // given) goes to the current card of the object's stack, even while messages are locked.
    static void ExecEditScript(RyExecContext &context, RyObject *object, RyStringRef position);
    // "find": the form is a find-mode word's id; the field is null to search every field.
    static void ExecFind(RyExecContext &context, uint32_t form, RyStringRef text, RyObject *field);
    // "mark" and "unmark": one card, every card of the default stack, the cards where the
    // condition holds (each the current card while it is evaluated; 298 when it cannot be) and
    // the cards where the text is found.
    static void ExecMarkCard(RyExecContext &context, RyObject *card);
    static void ExecUnmarkCard(RyExecContext &context, RyObject *card);
    static void ExecMarkAllCards(RyExecContext &context);
    static void ExecUnmarkAllCards(RyExecContext &context);
    static void ExecMarkCardsConditional(RyExecContext &context, RyExpression *where);
    static void ExecUnmarkCardsConditional(RyExecContext &context, RyExpression *where);
    static void ExecMarkCardsByFinding(RyExecContext &context, uint32_t form, RyStringRef text,
                                       RyObject *field);
    static void ExecUnmarkCardsByFinding(RyExecContext &context, uint32_t form, RyStringRef text,
                                         RyObject *field);
    static void ExecResetCursors(RyExecContext &context);
    // "reset paint": the paint settings go back to their reset values.
    static void ExecResetPaint(RyExecContext &context);
    // "resolve image": "it" becomes the long id of the image the reference names as seen from
    // the object, empty when none.
    static void ExecResolveImageById(RyExecContext &context, RyObject *object, uint32_t id);
    static void ExecResolveImageByName(RyExecContext &context, RyObject *object, RyStringRef name);
    // "domenu": a classic menu item (caselessly) runs its script in the running object; any
    // other text is no error and only sets the result.
    static void ExecDoMenu(RyExecContext &context, RyStringRef item);
    // "do … in" a widget: the widget's "OnDo" gets the text, its answer ignored.
    static void ExecDoInWidget(RyExecContext &context, RyStringRef script, RyObject *widget);
    // Deleting objects (exec/objects/delete_objects.cpp): each object in turn, 76 for one that
    // cannot go, the ones before it gone.
    static void ExecDeleteObjects(RyExecContext &context, RyObject *const *objects, uint32_t count);
    // "delete" alone: the selected objects go, and undo can put the controls back. With
    // nothing selected it is an error only when errors were recorded.
    static void ExecDeleteSelection(RyExecContext &context);
    // "launch url … in" a widget: the widget's "OnLaunchUrl" gets the url.
    static void ExecLaunchUrlInWidget(RyExecContext &context, RyStringRef url, RyObject *widget);

    // Named colours, backdrops, stack-file versions and tab stops (values.cpp).
    // A colour text the screen cannot read is 415; a version outside 2.4 to 8.0.9 and 8.1, or
    // with fewer than two parts or a part beyond 32 bits, is 632; a tab stop above 65535 or a
    // relative stop that would pass it is 453. Formatting that runs out of memory sets the
    // status to error.
    static void NamedColorInit(RyInterfaceNamedColor &r_value);
    static void NamedColorParse(RyExecContext &context, RyStringRef text,
                                RyInterfaceNamedColor &r_value);
    static void NamedColorFormat(RyExecContext &context, const RyInterfaceNamedColor &value,
                                 RyStringRef &r_text);
    static void NamedColorFree(RyInterfaceNamedColor &x_value);
    // Names equal ignoring case; an unnamed colour equals only an unnamed one of the same
    // components.
    static bool NamedColorEqual(const RyInterfaceNamedColor &left,
                                const RyInterfaceNamedColor &right);
    // An object's colour and name slots take the value's (the name retained, the old released).
    static void NamedColorStore(RyColor &x_color, RyStringRef &x_name,
                                const RyInterfaceNamedColor &value);
    static void NamedColorFromColor(RyStringRef name, const RyColor &color,
                                    RyInterfaceNamedColor &r_value);
    static void BackdropParse(RyExecContext &context, RyValueRef value,
                              RyInterfaceBackdrop &r_value);
    static void BackdropFormat(RyExecContext &context, const RyInterfaceBackdrop &value,
                               RyStringRef &r_text);
    static void BackdropFree(RyInterfaceBackdrop &x_value);
    static void StackFileVersionParse(RyExecContext &context, RyStringRef text,
                                      uint32_t &r_version);
    static void StackFileVersionFormat(RyExecContext &context, uint32_t version,
                                       RyStringRef &r_text);
    static void StackFileVersionFree(uint32_t &x_version);

    // The engine-wide interface colours, the backdrop and the stack-file version
    // (colors.cpp). A colour getter's value holds a reference to its name of
    // its own. A backdrop set to what it is already changes nothing; any other is shown by
    // the screen, or hidden for none. Finalize frees what they hold and restores the defaults.
    static void GetHiliteColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetHiliteColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetAccentColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetAccentColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetLinkColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetLinkColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetLinkHiliteColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetLinkHiliteColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetLinkVisitedColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetLinkVisitedColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetSelectionHandleColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetSelectionHandleColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetBackdrop(RyExecContext &context, RyInterfaceBackdrop &r_value);
    static void SetBackdrop(RyExecContext &context, const RyInterfaceBackdrop &value);
    static void GetStackFileVersion(RyExecContext &context, uint32_t &r_version);
    static void SetStackFileVersion(RyExecContext &context, uint32_t version);
    static void Finalize();
    // The tool-tip delay in milliseconds (tool_tips.cpp); 0 shows no tips.
    static void GetToolTipDelay(RyExecContext &context, uint16_t &r_value);
    static void SetToolTipDelay(RyExecContext &context, uint16_t value);
    // "centered" (editing.cpp): a resize with the pointer moves the opposite
    // edge as well, keeping the middle of the control.
    static void GetCentered(RyExecContext &context, bool &r_value);
    static void SetCentered(RyExecContext &context, bool value);
    // The tool and the paint settings (paint_settings.cpp). The brush, eraser and spray are
    // image ids, shapes 0 to 36 stored as 100 more; the patterns are pattern ids (136 none).
    static void GetTool(RyExecContext &context, RyStringRef &r_value);
    static void SetTool(RyExecContext &context, RyStringRef value);
    static void GetBrush(RyExecContext &context, uint32_t &r_value);
    static void SetBrush(RyExecContext &context, uint32_t value);
    static void GetEraser(RyExecContext &context, uint32_t &r_value);
    static void SetEraser(RyExecContext &context, uint32_t value);
    static void GetSpray(RyExecContext &context, uint32_t &r_value);
    static void SetSpray(RyExecContext &context, uint32_t value);
    static void GetBrushColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetBrushColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    static void GetPenColor(RyExecContext &context, RyInterfaceNamedColor &r_value);
    static void SetPenColor(RyExecContext &context, const RyInterfaceNamedColor &value);
    // Null for none.
    static void GetBrushPattern(RyExecContext &context, uint16_t *&r_value);
    static void SetBrushPattern(RyExecContext &context, const uint16_t *value);
    static void GetPenPattern(RyExecContext &context, uint16_t *&r_value);
    static void SetPenPattern(RyExecContext &context, const uint16_t *value);
    // "fillback" and "penback": empty, and setting them changes nothing.
    static void GetPaintBack(RyExecContext &context, RyValueRef &r_value);
    static void SetPaintBack(RyExecContext &context, RyValueRef value);
    static void GetFilled(RyExecContext &context, bool &r_value);
    static void SetFilled(RyExecContext &context, bool value);
    static void GetLineSize(RyExecContext &context, uint16_t &r_value);
    static void SetLineSize(RyExecContext &context, uint16_t value);
    static void GetPolySides(RyExecContext &context, uint16_t &r_value);
    static void SetPolySides(RyExecContext &context, uint16_t value);
    static void GetRoundRadius(RyExecContext &context, uint16_t &r_value);
    static void SetRoundRadius(RyExecContext &context, uint16_t value);
    static void GetStartAngle(RyExecContext &context, uint16_t &r_value);
    static void SetStartAngle(RyExecContext &context, uint16_t value);
    static void GetArcAngle(RyExecContext &context, uint16_t &r_value);
    static void SetArcAngle(RyExecContext &context, uint16_t value);
    static void GetRoundEnds(RyExecContext &context, bool &r_value);
    static void SetRoundEnds(RyExecContext &context, bool value);
    // The lengths in a new array the caller frees; none for no dashes.
    static void GetDashes(RyExecContext &context, uint32_t &r_count, uint32_t *&r_lengths);
    static void SetDashes(RyExecContext &context, uint32_t count, const uint32_t *lengths);
    static void GetGrid(RyExecContext &context, bool &r_value);
    static void SetGrid(RyExecContext &context, bool value);
    static void GetGridSize(RyExecContext &context, uint16_t &r_value);
    static void SetGridSize(RyExecContext &context, uint16_t value);
    static void GetSlices(RyExecContext &context, uint16_t &r_value);
    static void SetSlices(RyExecContext &context, uint16_t value);
    static void GetMultiple(RyExecContext &context, bool &r_value);
    static void SetMultiple(RyExecContext &context, bool value);
    static void GetMultiSpace(RyExecContext &context, uint16_t &r_value);
    static void SetMultiSpace(RyExecContext &context, uint16_t value);

    // The engine's state as scripts see it (queries.cpp): the wait depth, the
    // short names of the main stacks one a line, and the focused object. Flushing events of a
    // kind answers empty; no event queue holds them for it to discard.
    static void EvalWaitDepth(RyExecContext &context, int32_t &r_depth);
    static void EvalMainStacks(RyExecContext &context, RyStringRef &r_names);
    // What the last presses and the focus left (clicks.cpp): the long id of the
    // object with the keyboard focus, the long name of the click stack, "field N" (or "card
    // field N" under HyperCard addressing) for the click field and "image N" for the image being
    // edited; empty when there is none.
    static void EvalFocusedObject(RyExecContext &context, RyStringRef &r_object);
    static void EvalClickStack(RyExecContext &context, RyStringRef &r_name);
    static void EvalClickField(RyExecContext &context, RyStringRef &r_field);
    // The mouse, the keys and the screen (screen_queries.cpp). The mouse's place is the
    // screen's pointer in the default stack's coordinates; "mouse" samples a button (1 primary,
    // 2 middle, 3 secondary, else any), waiting a little between two samples (624 when the
    // abort key cuts that short). The key states are "down" or "up": the live forms ask the
    // screen, the event forms read the modifiers of the event being handled. Rectangles are
    // "left,top,right,bottom", each display's full area unless the working area is asked for.
    static void EvalMouse(RyExecContext &context, uint32_t button, RyNameRef &r_state);
    static void EvalMouseClick(RyExecContext &context, bool &r_clicked);
    static void EvalMouseH(RyExecContext &context, int32_t &r_x);
    static void EvalMouseV(RyExecContext &context, int32_t &r_y);
    static void EvalMouseLoc(RyExecContext &context, RyStringRef &r_loc);
    static void EvalShiftKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalCommandKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalControlKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalOptionKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalCapsLockKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalEventShiftKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalEventCommandKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalEventControlKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalEventOptionKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalEventCapsLockKey(RyExecContext &context, RyNameRef &r_state);
    static void EvalKeysDown(RyExecContext &context, RyStringRef &r_keys);
    static void EvalScreenDepth(RyExecContext &context, int32_t &r_depth);
    static void EvalScreenColors(RyExecContext &context, double &r_colors);
    static void EvalScreenName(RyExecContext &context, RyNameRef &r_name);
    static void EvalScreenRects(RyExecContext &context, bool working_area, bool all_displays,
                                bool effective, RyStringRef &r_rects);
    static void EvalScreenLoc(RyExecContext &context, RyStringRef &r_loc);
    // Objects and points (object_geometry.cpp). Two objects intersect when their rectangles
    // overlap (threshold 0, "bounds") or, at a threshold of 1 to 255 (a number, "pixels" for
    // 1, "opaque pixels" for 255), where both draw pixels of at least that alpha; any other
    // threshold word is 748. A point is within a control that it
    // hits, and within a card or stack inside the stack's area. controlAtLoc answers "control n"
    // by layer for a point of the default stack's current card, empty over the card itself;
    // controlAtScreenLoc the long id of what lies at a screen point, empty over no stack.
    static void EvalIntersect(RyExecContext &context, RyObject *first, RyObject *second,
                              bool &r_result);
    static void EvalIntersectWithThreshold(RyExecContext &context, RyObject *first,
                                           RyObject *second, RyStringRef threshold, bool &r_result);
    static void EvalWithin(RyExecContext &context, RyObject *object, RyPoint point, bool &r_result);
    static void EvalControlAtLoc(RyExecContext &context, RyPoint point, RyStringRef &r_control);
    static void EvalControlAtScreenLoc(RyExecContext &context, RyPoint point,
                                       RyStringRef &r_control);
    // The stack under the pointer by its short name, the control under the pointer there as
    // "control n" by layer, and the button whose menu is open by its name; each empty when
    // there is none. The legacy menu list is always empty; the screen's visual class and vendor
    // as names.
    static void EvalMouseStack(RyExecContext &context, RyStringRef &r_name);
    static void EvalMouseControl(RyExecContext &context, RyStringRef &r_control);
    static void EvalMenuButton(RyExecContext &context, RyStringRef &r_name);
    static void EvalMenus(RyExecContext &context, RyStringRef &r_menus);
    static void EvalScreenType(RyExecContext &context, RyNameRef &r_type);
    static void EvalScreenVendor(RyExecContext &context, RyNameRef &r_vendor);
    // A point of the default stack on the screen, and back.
    static void EvalGlobalLoc(RyExecContext &context, RyPoint point, RyPoint &r_global);
    static void EvalLocalLoc(RyExecContext &context, RyPoint point, RyPoint &r_local);
    // Where the last press was, in its stack's coordinates, and what of the click field's text
    // lay there.
    static void EvalClickH(RyExecContext &context, int32_t &r_x);
    static void EvalClickV(RyExecContext &context, int32_t &r_y);
    static void EvalClickLoc(RyExecContext &context, RyStringRef &r_loc);
    static void EvalClickChar(RyExecContext &context, RyStringRef &r_text);
    static void EvalClickText(RyExecContext &context, RyStringRef &r_text);
    static void EvalClickCharChunk(RyExecContext &context, RyStringRef &r_text);
    static void EvalClickChunk(RyExecContext &context, RyStringRef &r_text);
    static void EvalClickLine(RyExecContext &context, RyStringRef &r_text);
    static void EvalSelectedImage(RyExecContext &context, RyStringRef &r_image);
    // Image editing (image_editing.cpp): crop an image to a rectangle, flip it whole or flip the
    // active image's selection (true horizontally), rotate it or the selection by degrees. An
    // image that shows a file is not cropped (136) or rotated (514), and the selection of one is
    // not flipped (211); a whole image edited is stored again unless it was being edited.
    static void ExecCropImage(RyExecContext &context, RyObject *image,
                              const RyRectangle *rectangle);
    static void ExecFlipImage(RyExecContext &context, RyObject *image, bool horizontal);
    static void ExecFlipSelection(RyExecContext &context, bool horizontal);
    static void ExecRotateImage(RyExecContext &context, RyObject *image, int32_t angle);
    static void ExecRotateSelection(RyExecContext &context, int32_t angle);
    // "prepare" of an image or an image file, decoded ahead of use. The images of this build
    // decode when they are drawn, so there is nothing to do ahead.
    static void ExecPrepareImage(RyExecContext &context, RyObject *image);
    static void ExecPrepareImageFile(RyExecContext &context, RyStringRef path);
    // Import: a new image from a snapshot of the screen, of a window or of an object, or from an
    // image file with its mask, in the container (the current card when null); a clip or an EPS
    // object from a file (import.cpp: a video clip keeps the file's bytes undecoded); a widget
    // from its array (objects.cpp: made like a created widget, handed the array's state). An
    // object's snapshot (object_pixels.cpp) becomes a copy of the image template on the default
    // stack's current card, its long id in "it" (264 when the stack cannot be changed, 636 when
    // nothing of the object can be drawn).
    static void ExecImportSnapshot(RyExecContext &context, const RySnapshotArea &area);
    static void ExecImportSnapshotOfWindow(RyExecContext &context, RyStringRef window,
                                           RyStringRef display, const RySnapshotArea &area);
    static void ExecImportObjectSnapshot(RyExecContext &context, RyObject *object,
                                         const RySnapshotArea &area, bool with_effects);
    static void ExecImportAudioClip(RyExecContext &context, RyStringRef path);
    static void ExecImportVideoClip(RyExecContext &context, RyStringRef path);
    static void ExecImportEps(RyExecContext &context, RyStringRef path);
    static void ExecImportImageFile(RyExecContext &context, RyStringRef path, RyStringRef mask,
                                    RyObject *container);
    static void ExecImportWidget(RyExecContext &context, RyArrayRef array, RyObject *container);
    // Export: the pixels of a snapshot or an image (the first selected object, else the first
    // image of the current card, when null) encoded into data or to a file and its mask file
    // (null for none). An object is drawn off screen at scale 1 (635 when nothing of it can be
    // drawn); an image must be open (191) and an image (192), and one without area gives empty
    // data. A file that cannot be opened is 189; a failed encoding is 190 and leaves no file.
    // The screen is not read back here, so a screen or window snapshot gives no data. A widget
    // answers its "$kind" and "$state"; any other object an empty array.
    static void ExecExportSnapshot(RyExecContext &context, const RySnapshotArea &area,
                                   const RyExportEncoding &encoding, RyDataRef &r_data);
    static void ExecExportSnapshotToFile(RyExecContext &context, const RySnapshotArea &area,
                                         const RyExportEncoding &encoding, RyStringRef path,
                                         RyStringRef mask);
    static void ExecExportWindowSnapshot(RyExecContext &context, RyStringRef window,
                                         RyStringRef display, const RySnapshotArea &area,
                                         const RyExportEncoding &encoding, RyDataRef &r_data);
    static void ExecExportWindowSnapshotToFile(RyExecContext &context, RyStringRef window,
                                               RyStringRef display, const RySnapshotArea &area,
                                               const RyExportEncoding &encoding, RyStringRef path,
                                               RyStringRef mask);
    static void ExecExportObjectSnapshot(RyExecContext &context, RyObject *object,
                                         const RySnapshotArea &area, bool with_effects,
                                         const RyExportEncoding &encoding, RyDataRef &r_data);
    static void ExecExportObjectSnapshotToFile(RyExecContext &context, RyObject *object,
                                               const RySnapshotArea &area, bool with_effects,
                                               const RyExportEncoding &encoding, RyStringRef path,
                                               RyStringRef mask);
    static void ExecExportImage(RyExecContext &context, RyObject *image,
                                const RyExportEncoding &encoding, RyDataRef &r_data);
    static void ExecExportImageToFile(RyExecContext &context, RyObject *image,
                                      const RyExportEncoding &encoding, RyStringRef path,
                                      RyStringRef mask);
    static void ExecExportWidget(RyExecContext &context, RyObject *object, RyArrayRef &r_array);
    // The palette records: an optimized count outside 1 to 256 is error 706 (256 when none is
    // given), a colour list with no colour or a line that is none is 705.
    static void SetStandardPalette(RyExecContext &context, RyExecPalette &r_palette);
    static void SetOptimizedPalette(RyExecContext &context, const uint32_t *count,
                                    RyExecPalette &r_palette);
    static void SetCustomPalette(RyExecContext &context, RyStringRef colors,
                                 RyExecPalette &r_palette);
    static void FreePaletteRecord(RyExecPalette &x_palette);
    // What of the text of the field under the pointer lies at the pointer, as the click forms
    // answer for the click; empty when no field is there.
    static void EvalMouseChar(RyExecContext &context, RyStringRef &r_text);
    static void EvalMouseText(RyExecContext &context, RyStringRef &r_text);
    static void EvalMouseCharChunk(RyExecContext &context, RyStringRef &r_text);
    static void EvalMouseChunk(RyExecContext &context, RyStringRef &r_text);
    static void EvalMouseLine(RyExecContext &context, RyStringRef &r_text);
    // The colour of the screen under the pointer. No screen here reads its pixels back, so it
    // is black.
    static void EvalMouseColor(RyExecContext &context, RyColor &r_color);
    // The field whose text is selected as "field n", the selected objects' and the moving
    // controls' long ids one a line; each empty when there is none.
    static void EvalSelectedField(RyExecContext &context, RyStringRef &r_field);
    static void EvalSelectedObjects(RyExecContext &context, RyStringRef &r_objects);
    static void EvalMovingControls(RyExecContext &context, RyStringRef &r_controls);
    // The hilited button of the family on the card (a stack answers for its current card) in
    // the background or the card layer, as "bkgnd button n" or "card button n"; empty when
    // none is hilited. Any other object is error 527; without one the default stack's card.
    static void EvalSelectedButtonOf(RyExecContext &context, bool background, int32_t family,
                                     RyObject *object, RyStringRef &r_button);
    static void EvalSelectedButton(RyExecContext &context, bool background, int32_t family,
                                   RyStringRef &r_button);
    // "defaultmenubar" (menubar.cpp): the group's long name, the empty name when
    // there is none or it is gone; setting it to anything that is no group is error 455.
    static void GetDefaultMenubar(RyExecContext &context, RyNameRef &r_name);
    static void SetDefaultMenubar(RyExecContext &context, RyNameRef name);
    // "hidepalettes" (palettes.cpp): palette windows hide while the application is inactive.
    static void GetHidePalettes(RyExecContext &context, bool &r_value);
    static void SetHidePalettes(RyExecContext &context, bool value);
    // The input settings (input.cpp): "navigationarrows", "dragdelta",
    // "doubleclickinterval" (milliseconds) and "doubleclickdelta" (pixels).
    static void GetNavigationArrows(RyExecContext &context, bool &r_value);
    static void SetNavigationArrows(RyExecContext &context, bool value);
    // "selectionmode" ("surround" 0, "intersect" 1; any other number stores 1) and
    // "selectgroupedcontrols", which the rubber band reads.
    static void GetSelectionMode(RyExecContext &context, uint32_t &r_value);
    static void SetSelectionMode(RyExecContext &context, uint32_t value);
    static void GetSelectGroupedControls(RyExecContext &context, bool &r_value);
    static void SetSelectGroupedControls(RyExecContext &context, bool value);
    // "allowinlineinput": whether composed text is typed into the field while it is composed.
    static void GetAllowInlineInput(RyExecContext &context, bool &r_value);
    static void SetAllowInlineInput(RyExecContext &context, bool value);
    static void GetDragDelta(RyExecContext &context, uint16_t &r_value);
    static void SetDragDelta(RyExecContext &context, uint16_t value);
    static void GetDoubleClickInterval(RyExecContext &context, uint16_t &r_value);
    static void SetDoubleClickInterval(RyExecContext &context, uint16_t value);
    static void GetDoubleClickDelta(RyExecContext &context, uint16_t &r_value);
    static void SetDoubleClickDelta(RyExecContext &context, uint16_t value);
    // The pixel scale (pixel_scale.cpp): "pixelscale", set to 0 or less 801,
    // else 803 where the scale cannot be set; "usepixelscaling", set at all 804 where scaling
    // cannot change at run time; "systempixelscale" the largest display scale and
    // "screenpixelscale" the first display's (1 without displays); "screenpixelscales" each
    // display's.
    static void GetPixelScale(RyExecContext &context, double &r_value);
    static void SetPixelScale(RyExecContext &context, double value);
    static void GetUsePixelScaling(RyExecContext &context, bool &r_value);
    static void SetUsePixelScaling(RyExecContext &context, bool value);
    static void GetSystemPixelScale(RyExecContext &context, double &r_value);
    static void GetScreenPixelScale(RyExecContext &context, double &r_value);
    static void GetScreenPixelScales(RyExecContext &context, uint32_t &r_count, double *&r_scales);
    // The last find and the selection (found.cpp): the found field's found text,
    // its chunk and line descriptions, its location and "field N"; the selected field's text,
    // chunk, line and location, or the button's whose menu list it is. Empty when no field
    // holds a found or selected range.
    static void EvalFoundText(RyExecContext &context, RyStringRef &r_text);
    static void EvalFoundChunk(RyExecContext &context, RyStringRef &r_chunk);
    static void EvalFoundLine(RyExecContext &context, RyStringRef &r_line);
    static void EvalFoundLoc(RyExecContext &context, RyStringRef &r_location);
    static void EvalFoundField(RyExecContext &context, RyStringRef &r_field);
    static void EvalSelectedText(RyExecContext &context, RyStringRef &r_text);
    static void EvalSelectedChunk(RyExecContext &context, RyStringRef &r_chunk);
    static void EvalSelectedLine(RyExecContext &context, RyStringRef &r_line);
    static void EvalSelectedLoc(RyExecContext &context, RyStringRef &r_location);
    // The same of a named field or button: a button answers for the chosen line of its menu
    // (the label of a button whose menu is a stack; no location); any other object 525.
    static void EvalSelectedTextOf(RyExecContext &context, RyObject *object, RyStringRef &r_text);
    static void EvalSelectedChunkOf(RyExecContext &context, RyObject *object, RyStringRef &r_chunk);
    static void EvalSelectedLineOf(RyExecContext &context, RyObject *object, RyStringRef &r_line);
    static void EvalSelectedLocOf(RyExecContext &context, RyObject *object,
                                  RyStringRef &r_location);
    // Stack data held in text (stack_text.cpp): whether the text looks like
    // the contents of a stack file, and the stack loaded from it as a main stack (null when
    // it holds none; nothing in it runs). A url's contents give the stack a chunk starts
    // from: data as it is, anything else as native text; 91 when they hold no stack.
    static bool CouldBeStack(RyStringRef text);
    static RyStack *LoadStackFromText(RyStringRef text);
    static void EvalStackOfStringAsData(RyExecContext &context, RyValueRef contents,
                                        RyObjectPart &r_object);
    // The open stacks in the list's order, one a line, leaving out the stacks of button menus
    // and the engine's own: their short names, and the file each is saved in (a substack's
    // main stack's, empty when none). A name that cannot be read stops the list at error.
    static void EvalOpenStacks(RyExecContext &context, RyStringRef &r_names);
    static void EvalStacks(RyExecContext &context, RyStringRef &r_files);
    // The long name of the stack on top, or of the open stack at a place in the list from 1 (0
    // too is the first); empty when there is none there, or when it is a menu's or the
    // engine's own.
    static void EvalTopStack(RyExecContext &context, RyStringRef &r_name);
    static void EvalTopStackOf(RyExecContext &context, uint32_t index, RyStringRef &r_name);
    // The colour names the screen reads, one a line.
    static void EvalColorNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalFlushEvents(RyExecContext &context, RyNameRef kind, RyStringRef &r_result);
    // r_stops (new[], the caller's) only when every stop fits.
    static void TabStopsFromList(RyExecContext &context, bool relative, const uint32_t *values,
                                 uint32_t count, uint16_t *&r_stops, uint32_t &r_count);

    // Objects (exec_objects*.cpp): making, copying, arranging, selecting and saving them. The
    // routines that make an object put its long id into "it"; a name that is null leaves the
    // new object's own. Containers and objects arrive resolved, of the kinds the statements
    // checked.
    static void ExecCreateStack(RyExecContext &context, RyObject *main_stack, RyNameRef name,
                                bool invisible);
    static void ExecCreateStackWithGroup(RyExecContext &context, RyObject *group, RyNameRef name,
                                         bool invisible);
    static void ExecCreateScriptOnlyStack(RyExecContext &context, RyNameRef name);
    static void ExecCreateCard(RyExecContext &context, RyNameRef name, RyObject *stack,
                               bool invisible);
    // A control of the type code (group 48 to field 60) on the card or in the group, or on the
    // default stack's current card; a type no class makes creates nothing.
    static void ExecCreateControl(RyExecContext &context, RyNameRef name, uint32_t type,
                                  RyObject *container, bool invisible);
    static void ExecCreateWidget(RyExecContext &context, RyNameRef name, RyNameRef kind,
                                 RyObject *container, bool invisible);
    static void ExecClone(RyExecContext &context, RyObject *object, RyNameRef name, bool invisible);
    // Saving: the stack's main stack through the dispatch root, unless a handler of
    // "saveStackRequest" on its current card keeps it; a null file is the stack's own file.
    static void ExecSaveStack(RyExecContext &context, RyObject *stack);
    static void ExecSaveStackWithFormat(RyExecContext &context, RyObject *stack,
                                        RyStringRef format);
    static void ExecSaveStackWithNewestFormat(RyExecContext &context, RyObject *stack);
    static void ExecSaveStackAs(RyExecContext &context, RyObject *stack, RyStringRef file);
    static void ExecSaveStackAsWithFormat(RyExecContext &context, RyObject *stack, RyStringRef file,
                                          RyStringRef format);
    static void ExecSaveStackAsWithNewestFormat(RyExecContext &context, RyObject *stack,
                                                RyStringRef file);
    // Menu items (exec/objects/menu_items.cpp): the line of a button's text the chunk starts
    // in gets or loses its "(", or its check or radio mark; anything but a button is 145.
    static void ExecDisableMenuItem(RyExecContext &context, const RyObjectTextChunk &item);
    static void ExecEnableMenuItem(RyExecContext &context, const RyObjectTextChunk &item);
    static void ExecHiliteMenuItem(RyExecContext &context, const RyObjectTextChunk &item);
    static void ExecUnhiliteMenuItem(RyExecContext &context, const RyObjectTextChunk &item);
    static void ExecEnableObject(RyExecContext &context, const RyObjectPart &object);
    static void ExecDisableObject(RyExecContext &context, const RyObjectPart &object);
    static void ExecHiliteObject(RyExecContext &context, const RyObjectPart &object);
    static void ExecUnhiliteObject(RyExecContext &context, const RyObjectPart &object);
    static void ExecGroupObjects(RyExecContext &context, const RyObjectPart *controls,
                                 uint32_t count);
    static void ExecGroupSelection(RyExecContext &context);
    static void ExecUngroup(RyExecContext &context, RyObject *group);
    static void ExecUngroupSelection(RyExecContext &context);
    static void ExecSelectEmpty(RyExecContext &context);
    static void ExecSelectObjects(RyExecContext &context, const RyObjectPart *objects,
                                  uint32_t count);
    static void ExecSelectAllTextOfField(RyExecContext &context, const RyObjectPart &field);
    static void ExecSelectAllTextOfButton(RyExecContext &context, const RyObjectPart &button);
    // Text selections (exec/objects/select_text.cpp): mode 1 is the insertion point after the
    // chunk, 4 before it, anything else the chunk; a button's chunk makes the line it starts
    // in the menu history. A field or button that is not open is 93.
    static void ExecSelectFieldChunk(RyExecContext &context, uint32_t mode,
                                     const RyObjectTextChunk &chunk);
    static void ExecSelectButtonLine(RyExecContext &context, const RyObjectTextChunk &chunk);
    // "beep": the screen's alert that many times, half a second apart; an aborted pause stops
    // it with 624 (beep.cpp).
    static void ExecBeep(RyExecContext &context, uint32_t count);
    // Focus: the focused stack's card loses the focus, or the control takes it (213 when its
    // traversalOn is false). Grab: only while the mouse is down on the control
    // (input_simulation.cpp).
    static void ExecFocusOnNothing(RyExecContext &context);
    static void ExecFocusOnObject(RyExecContext &context, const RyObjectPart &control);
    static void ExecGrab(RyExecContext &context, const RyObjectPart &control);
    static void ExecUndo(RyExecContext &context);
    static void ExecRevert(RyExecContext &context);
    static void ExecRevertStack(RyExecContext &context, RyObject *stack);
    // The main stack of the stack is deleted and read again from its file, and its window
    // opens as it was; 512 for the first main stack or a stack with no file to read.
    static void RevertStack(RyExecContext &context, RyStack *stack);
    // Relations: 1 before, 2 after, 3 front, 4 back.
    static void ExecRelayerToLayer(RyExecContext &context, uint32_t relation,
                                   const RyObjectPart &object, uint32_t layer);
    static void ExecRelayerRelativeToObject(RyExecContext &context, uint32_t relation,
                                            const RyObjectPart &object, const RyObjectPart &target);
    static void ExecRelayerRelativeToOwner(RyExecContext &context, uint32_t relation,
                                           const RyObjectPart &object);
    static void ExecPlaceGroupOnCard(RyExecContext &context, RyObject *group, RyObject *card);
    static void ExecCopyObjectsToContainer(RyExecContext &context, const RyObjectPart *objects,
                                           uint32_t count, const RyObjectPart &destination);
    static void ExecCutObjectsToContainer(RyExecContext &context, const RyObjectPart *objects,
                                          uint32_t count, const RyObjectPart &destination);

    // Locks (locks.cpp). Locking the screen for a visual effect first records the area the
    // unlock plays over and takes the default stack's start image of it (the given rectangle,
    // else the current card), unless the screen is locked already. The unlock that brings the
    // count back to 0 plays the queued effects; with an effect it runs the effect statement
    // first, and a failure is 613 with the screen left locked.
    static void ExecLockScreen(RyExecContext &context);
    static void ExecLockScreenForEffect(RyExecContext &context, const RyRectangle *area);
    static void ExecUnlockScreen(RyExecContext &context);
    static void ExecUnlockScreenWithEffect(RyExecContext &context, RyStatement *effect);
    static void ExecLockCursor(RyExecContext &context);
    // Also puts the default stack's cursor back to its tool's.
    static void ExecUnlockCursor(RyExecContext &context);
    static void ExecLockMenus(RyExecContext &context);
    // Also shows the default stack's menu bar again.
    static void ExecUnlockMenus(RyExecContext &context);
    // Pauses or resumes every motion of "move"; a resumed motion's start shifts by the pause.
    static void ExecLockMoves(RyExecContext &context);
    static void ExecUnlockMoves(RyExecContext &context);
    static void ExecLockRecent(RyExecContext &context);
    static void ExecUnlockRecent(RyExecContext &context);
    // The visual effect command: the record's texts and pairs copied into a new queued effect,
    // its pairs newest first; a pair given by id holds "id " and the value.
    // The record holds its texts until it is freed; both are inline, since a statement run
    // again and again makes and frees one each run.
    static void InitVisualEffectRecord(RyExecVisualEffect &r_record, RyStringRef name,
                                       RyStringRef sound, RyExecVisualEffectParameter *parameters,
                                       uint32_t count, uint32_t type, uint32_t direction,
                                       uint32_t speed, uint32_t image)
    {
        r_record.name = RyValueRetain(name);
        r_record.sound = sound != nullptr ? RyValueRetain(sound) : nullptr;
        r_record.parameters = parameters;
        r_record.count = count;
        r_record.type = type;
        r_record.direction = direction;
        r_record.speed = speed;
        r_record.image = image;
    }
    [[nodiscard]] static bool MakeVisualEffectParameter(RyExecContext &context, RyStringRef name,
                                                        RyStringRef value, bool by_id,
                                                        RyExecVisualEffectParameter &r_parameter);
    static void CopyVisualEffectParameter(const RyExecVisualEffectParameter &source,
                                          RyExecVisualEffectParameter &r_copy);
    static void FreeVisualEffectParameter(RyExecVisualEffectParameter &x_parameter);
    static void FreeVisualEffectRecord(RyExecVisualEffect &x_record)
    {
        RyValueRelease(x_record.name);
        if (x_record.sound != nullptr) RyValueRelease(x_record.sound);
        x_record.name = x_record.sound = nullptr;
    }
    static void ExecVisualEffect(RyExecContext &context, const RyExecVisualEffect &record);
    // Show and hide of an object (show_hide.cpp); show moves the object's centre to the
    // location first. Through an effect the effect statement runs (245 for hide, 543 for show
    // when it fails), the object's area is snapshot, the change made under a lock and the
    // queued effects played over it (240 when the abort key cut them short); a locked screen
    // takes the plain change.
    static void ExecHideObject(RyExecContext &context, RyObject *object);
    static void ExecHideObjectWithEffect(RyExecContext &context, RyObject *object,
                                         RyStatement *effect);
    static void ExecShowObject(RyExecContext &context, RyObject *object, const RyPoint *location);
    static void ExecShowObjectWithEffect(RyExecContext &context, RyObject *object,
                                         const RyPoint *location, RyStatement *effect);
    // The screen's menu bar and task bar, and the message box's stack ("Message Box"), closed
    // or opened as a palette; without that stack nothing changes (screen_bars.cpp).
    static void ExecHideMenuBar(RyExecContext &context);
    static void ExecShowMenuBar(RyExecContext &context);
    static void ExecHideTaskBar(RyExecContext &context);
    static void ExecShowTaskBar(RyExecContext &context);
    static void ExecHideMessageBox(RyExecContext &context);
    static void ExecShowMessageBox(RyExecContext &context);
    // "go back in" and "go forward in" a widget: its "OnGoBack" or "OnGoForward".
    static void ExecGoBackInWidget(RyExecContext &context, RyObject *widget);
    static void ExecGoForwardInWidget(RyExecContext &context, RyObject *widget);
    // The show-groups flag, and every open stack redrawn.
    static void ExecHideGroups(RyExecContext &context);
    static void ExecShowGroups(RyExecContext &context);
    // Steps the default stack forward card by card, from the last to the first, through every
    // card, the marked ones or the count given; the abort key between cards is 488, the cards
    // shown kept.
    static void ExecShowAllCards(RyExecContext &context);
    static void ExecShowMarkedCards(RyExecContext &context);
    static void ExecShowCards(RyExecContext &context, uint32_t count);

    // The engine-wide settings (settings.cpp). "idlerate" and "blinkrate" store at least 1;
    // "idleticks" reads and sets the idle rate in sixtieths of a second, at most 65535 ms.
    // The behaviour flags store; "raisewindows" is handed to the screen and "showinvisibles"
    // redraws every open stack. "lockerrordialogs" remembers the object that set it,
    // "lockmenus" updates the menu bar, "lockcursor" false refreshes the cursor of the running
    // object's stack, "lockmoves" pauses the screen's motions, and "lockscreen" counts: each
    // true needs a false, the last of which plays the queued effects.
    static void GetIdleRate(RyExecContext &context, uint16_t &r_value);
    static void SetIdleRate(RyExecContext &context, uint16_t value);
    static void GetIdleTicks(RyExecContext &context, uint16_t &r_value);
    static void SetIdleTicks(RyExecContext &context, uint16_t value);
    static void GetBlinkRate(RyExecContext &context, uint16_t &r_value);
    static void SetBlinkRate(RyExecContext &context, uint16_t value);
    static void GetExtendKey(RyExecContext &context, uint16_t &r_value);
    static void SetExtendKey(RyExecContext &context, uint16_t value);
    static void GetPointerFocus(RyExecContext &context, bool &r_value);
    static void SetPointerFocus(RyExecContext &context, bool value);
    static void GetEmacsKeyBindings(RyExecContext &context, bool &r_value);
    static void SetEmacsKeyBindings(RyExecContext &context, bool value);
    static void GetRaiseMenus(RyExecContext &context, bool &r_value);
    static void SetRaiseMenus(RyExecContext &context, bool value);
    static void GetActivatePalettes(RyExecContext &context, bool &r_value);
    static void SetActivatePalettes(RyExecContext &context, bool value);
    static void GetRaisePalettes(RyExecContext &context, bool &r_value);
    static void SetRaisePalettes(RyExecContext &context, bool value);
    static void GetHideBackdrop(RyExecContext &context, bool &r_value);
    static void SetHideBackdrop(RyExecContext &context, bool value);
    static void GetDontUseNS(RyExecContext &context, bool &r_value);
    static void SetDontUseNS(RyExecContext &context, bool value);
    static void GetScreenSharedMemory(RyExecContext &context, bool &r_value);
    static void SetScreenSharedMemory(RyExecContext &context, bool value);
    static void GetRelayerGroupedControls(RyExecContext &context, bool &r_value);
    static void SetRelayerGroupedControls(RyExecContext &context, bool value);
    static void GetLockMessages(RyExecContext &context, bool &r_value);
    static void SetLockMessages(RyExecContext &context, bool value);
    static void GetLockRecent(RyExecContext &context, bool &r_value);
    static void SetLockRecent(RyExecContext &context, bool value);
    static void GetRaiseWindows(RyExecContext &context, bool &r_value);
    static void SetRaiseWindows(RyExecContext &context, bool value);
    static void GetShowInvisibles(RyExecContext &context, bool &r_value);
    static void SetShowInvisibles(RyExecContext &context, bool value);
    static void GetLockErrorDialogs(RyExecContext &context, bool &r_value);
    static void SetLockErrorDialogs(RyExecContext &context, bool value);
    static void GetLockCursor(RyExecContext &context, bool &r_value);
    static void SetLockCursor(RyExecContext &context, bool value);
    static void GetLockMenus(RyExecContext &context, bool &r_value);
    static void SetLockMenus(RyExecContext &context, bool value);
    static void GetLockMoves(RyExecContext &context, bool &r_value);
    static void SetLockMoves(RyExecContext &context, bool value);
    static void GetLockScreen(RyExecContext &context, bool &r_value);
    static void SetLockScreen(RyExecContext &context, bool value);

    // What is shown (view_settings.cpp): "editbackground" is the default stack's;
    // "underlinelinks" redraws every open stack;
    // "windowboundingrect" is the first display's working area until set; "recentcards" and
    // "recentnames" list the recent cards of all stacks, newest first, as long ids or short names.
    static void GetEditBackground(RyExecContext &context, bool &r_value);
    static void SetEditBackground(RyExecContext &context, bool value);
    static void GetUnderlineLinks(RyExecContext &context, bool &r_value);
    static void SetUnderlineLinks(RyExecContext &context, bool value);
    static void GetSystemPrintSelector(RyExecContext &context, bool &r_value);
    static void SetSystemPrintSelector(RyExecContext &context, bool value);
    static void GetWindowBoundingRect(RyExecContext &context, RyRectangle &r_value);
    static void SetWindowBoundingRect(RyExecContext &context, RyRectangle value);
    static void GetRecentCards(RyExecContext &context, RyStringRef &r_value);
    static void GetRecentNames(RyExecContext &context, RyStringRef &r_value);

    // The cursors (cursor_settings.cpp): "cursor" shows over the tool's (empty for none; busy
    // steps through its eight frames and reads the frame shown) and "defaultcursor" is what
    // browsing shows. An id past the engine's 28 names an image found from the context's
    // object, whose cursor each setting keeps apart; none is error 451 (arrow, 29, then takes
    // the table's arrow) and changes nothing. FinalizeCursors lets the image cursors go.
    static void GetCursor(RyExecContext &context, uint32_t *&x_value);
    static void SetCursor(RyExecContext &context, const uint32_t *value);
    static void GetDefaultCursor(RyExecContext &context, uint32_t &r_value);
    static void SetDefaultCursor(RyExecContext &context, uint32_t value);
    static void FinalizeCursors();
    // What the paint settings and prepared image files hold (paint_settings.cpp,
    // image_editing.cpp), let go at shut-down.
    static void FinalizePaintSettings();
    static void FinalizePreparedImages();

    // "lookandfeel" (look_and_feel.cpp): "Appearance Manager" while a platform theme is current;
    // setting it makes the platform's theme anew unless one of its looks is current, and any
    // other look drops the theme. A change redraws every open stack.
    static void GetLookAndFeel(RyExecContext &context, uint32_t &r_value);
    static void SetLookAndFeel(RyExecContext &context, uint32_t value);

    // The image settings (image_settings.cpp): "paintcompression" (by the export format ids),
    // "jpegquality" (at most 100), "screengamma", the decoded-image cache's "imagecachelimit"
    // and "imagecacheusage" (read-only), "systemappearance" (the screen's, read-only) and
    // "processtype", which answers "foreground" and cannot change ("not supported" in the result).
    static void GetPaintCompression(RyExecContext &context, uint32_t &r_value);
    static void SetPaintCompression(RyExecContext &context, uint32_t value);
    static void GetJpegQuality(RyExecContext &context, uint16_t &r_value);
    static void SetJpegQuality(RyExecContext &context, uint16_t value);
    static void GetScreenGamma(RyExecContext &context, double &r_value);
    static void SetScreenGamma(RyExecContext &context, double value);
    static void GetImageCacheLimit(RyExecContext &context, uint32_t &r_value);
    static void SetImageCacheLimit(RyExecContext &context, uint32_t value);
    static void GetImageCacheUsage(RyExecContext &context, uint32_t &r_value);
    static void GetSystemAppearance(RyExecContext &context, uint32_t &r_value);
    static void GetProcessType(RyExecContext &context, uint32_t &r_value);
    static void SetProcessType(RyExecContext &context, uint32_t value);

    // "defaultstack" (default_stack.cpp): the default stack's name; set to the name of a stack
    // found from the default stack or among the main stacks, else 454 and nothing changes.
    static void GetDefaultStack(RyExecContext &context, RyStringRef &r_value);
    static void SetDefaultStack(RyExecContext &context, RyStringRef value);
    // The stack a name names as the default stack looks it up; null, with 454 thrown, for none.
    static RyObject *FindStackAsDefault(RyExecContext &context, RyStringRef value);

    // The screen's settings (screen_settings.cpp): the beep's loudness, pitch and duration as
    // the screen keeps them, and its sound ("internal" or "system", else the status is error);
    // the application icon and its menu, stored and handed on; the status icon, whose id,
    // menu and tool tip go to the screen together (the id only when it changes); and the
    // pointer's place on the screen.
    static void GetBeepLoudness(RyExecContext &context, int16_t &r_value);
    static void SetBeepLoudness(RyExecContext &context, int16_t value);
    static void GetBeepPitch(RyExecContext &context, int16_t &r_value);
    static void SetBeepPitch(RyExecContext &context, int16_t value);
    static void GetBeepDuration(RyExecContext &context, int16_t &r_value);
    static void SetBeepDuration(RyExecContext &context, int16_t value);
    static void GetBeepSound(RyExecContext &context, RyStringRef &r_value);
    static void SetBeepSound(RyExecContext &context, RyStringRef value);
    static void GetIcon(RyExecContext &context, uint32_t &r_value);
    static void SetIcon(RyExecContext &context, uint32_t value);
    static void GetIconMenu(RyExecContext &context, RyStringRef &r_value);
    static void SetIconMenu(RyExecContext &context, RyStringRef value);
    static void GetStatusIcon(RyExecContext &context, uint32_t &r_value);
    static void SetStatusIcon(RyExecContext &context, uint32_t value);
    static void GetStatusIconMenu(RyExecContext &context, RyStringRef &r_value);
    static void SetStatusIconMenu(RyExecContext &context, RyStringRef value);
    static void GetStatusIconToolTip(RyExecContext &context, RyStringRef &r_value);
    static void SetStatusIconToolTip(RyExecContext &context, RyStringRef value);
    static void GetScreenMouseLoc(RyExecContext &context, RyPoint &r_value);
    static void SetScreenMouseLoc(RyExecContext &context, RyPoint value);

    // "stackfiletype" (stack_file_type.cpp): what a script set, else the type the executable's
    // name gives.
    static void GetStackFileType(RyExecContext &context, RyStringRef &r_value);
    static void SetStackFileType(RyExecContext &context, RyStringRef value);

    // Input as a user gives it (input_simulation.cpp), through the default stack's entry
    // points, the modifier and button state put back on every way out. Click: 102 on a stack
    // that is not open; the abort key during the 0.2 s press is 98, after the release. Drag:
    // with dragspeed 0 one move to the end, else a move per syncrate step along the line, the
    // abort key 171; a drag from a point to itself is a press and a release. Type: each code
    // point pressed and released, paced by typingrate, the abort key 604.
    static void GetTypingRate(RyExecContext &context, uint16_t &r_value);
    static void SetTypingRate(RyExecContext &context, uint16_t value);
    static void GetSyncRate(RyExecContext &context, uint16_t &r_value);
    static void SetSyncRate(RyExecContext &context, uint16_t value);
    static void GetDragSpeed(RyExecContext &context, uint16_t &r_value);
    static void SetDragSpeed(RyExecContext &context, uint16_t value);
    static void GetMoveSpeed(RyExecContext &context, uint16_t &r_value);
    static void SetMoveSpeed(RyExecContext &context, uint16_t value);
    static void ExecClick(RyExecContext &context, uint32_t button, RyPoint point,
                          uint16_t modifiers);
    static void ExecDrag(RyExecContext &context, uint32_t button, RyPoint from, RyPoint to,
                         uint16_t modifiers);
    static void ExecType(RyExecContext &context, RyStringRef text, uint16_t modifiers);
    // "breakpoint": the running object hears "traceBreak" with the line and column, and the
    // handler waits while a debugger handles it.
    static void ExecBreakpoint(RyExecContext &context, uint16_t line, uint16_t column);

    // Global properties kept from earlier engines (objects/engine/legacy_settings.h): the
    // stored ones remember what is set; "userModify" set to anything reads true.
    static void GetVurRuntimeBehaviour(RyExecContext &context, uint16_t &r_value);
    static void SetVurRuntimeBehaviour(RyExecContext &context, uint16_t value);
    static void GetScriptTextFont(RyExecContext &context, RyStringRef &r_value);
    static void SetScriptTextFont(RyExecContext &context, RyStringRef value);
    static void GetScriptTextSize(RyExecContext &context, uint16_t &r_value);
    static void SetScriptTextSize(RyExecContext &context, uint16_t value);
    static void GetUserLevel(RyExecContext &context, uint16_t &r_value);
    static void SetUserLevel(RyExecContext &context, uint16_t value);
    static void GetLongWindowTitles(RyExecContext &context, bool &r_value);
    static void SetLongWindowTitles(RyExecContext &context, bool value);
    static void GetBlindTyping(RyExecContext &context, bool &r_value);
    static void SetBlindTyping(RyExecContext &context, bool value);
    static void GetPowerKeys(RyExecContext &context, bool &r_value);
    static void SetPowerKeys(RyExecContext &context, bool value);
    static void GetTextArrows(RyExecContext &context, bool &r_value);
    static void SetTextArrows(RyExecContext &context, bool value);
    static void GetScreenNoPixmaps(RyExecContext &context, bool &r_value);
    static void SetScreenNoPixmaps(RyExecContext &context, bool value);
    static void GetLowResolutionTimers(RyExecContext &context, bool &r_value);
    static void SetLowResolutionTimers(RyExecContext &context, bool value);
    static void GetScreenVcSharedMemory(RyExecContext &context, bool &r_value);
    static void SetScreenVcSharedMemory(RyExecContext &context, bool value);
    static void GetVideoClipPlayer(RyExecContext &context, RyStringRef &r_value);
    static void SetVideoClipPlayer(RyExecContext &context, RyStringRef value);
    static void GetSoundChannel(RyExecContext &context, uint16_t &r_value);
    static void SetSoundChannel(RyExecContext &context, uint16_t value);
    static void GetUserModify(RyExecContext &context, bool &r_value);
    static void SetUserModify(RyExecContext &context, bool value);
    // Fixed answers; the setters change nothing. "menuBar" is the long name of the menu-bar
    // group shown, empty when none.
    static void GetStackFiles(RyExecContext &context, RyStringRef &r_value);
    static void SetStackFiles(RyExecContext &context, RyStringRef value);
    static void GetEditMenus(RyExecContext &context, bool &r_value);
    static void SetEditMenus(RyExecContext &context, bool value);
    static void GetMultiEffect(RyExecContext &context, bool &r_value);
    static void SetMultiEffect(RyExecContext &context, bool value);
    static void GetBufferMode(RyExecContext &context, RyStringRef &r_value);
    static void SetBufferMode(RyExecContext &context, RyStringRef value);
    static void GetColormap(RyExecContext &context, RyStringRef &r_value);
    static void SetColormap(RyExecContext &context, RyStringRef value);
    static void GetMenuBar(RyExecContext &context, RyStringRef &r_value);
    static void SetMenuBar(RyExecContext &context, RyStringRef value);
    // The text properties of the engine and of printing: empty.
    static void GetEmptyValue(RyExecContext &context, RyValueRef &r_value);
    static void SetIgnoredValue(RyExecContext &context, RyValueRef value);
    // "lock colormap" and "unlock colormap": a flag nothing reads.
    static void ExecLockColormap(RyExecContext &context);
    static void ExecUnlockColormap(RyExecContext &context);
    // Move along a path of centre points over the duration, in the units a time clause
    // names (milliseconds, ticks, else seconds); 0 takes movespeed. A single point is a path
    // from the object's centre, or by that much with the relative flag. Without waiting the
    // motion goes on alone; the abort key while waiting is 324.
    static void MoveObjectAlongPath(RyExecContext &context, RyObject *object, const RyPoint *points,
                                    uint16_t count, double duration, uint32_t units, bool wait,
                                    bool messages);
    static void ExecMoveObjectBetween(RyExecContext &context, RyObject *object, RyPoint from,
                                      RyPoint to, double duration, uint32_t units, bool wait,
                                      bool messages);
    static void ExecMoveObjectAlong(RyExecContext &context, RyObject *object, const RyPoint *points,
                                    uint16_t count, bool relative, double duration, uint32_t units,
                                    bool wait, bool messages);

    // Going to cards (navigation.cpp). A card of another stack, or one named in a window, may
    // open or take over a window: 229 for a window that is not open, is modal or a sheet, or
    // refuses the swap, and for a stack as its own sheet or drawer parent; 230 for a menu mode
    // outside a button's handler. With no card, "No such card" goes into the result unless a
    // handler already set it. The abort key during the change leaves the status at error.
    static void ExecGoCard(RyExecContext &context, RyCard *card, uint32_t mode, uint32_t visibility,
                           bool this_window);
    static void ExecGoCardInWindow(RyExecContext &context, RyCard *card, RyStringRef window,
                                   uint32_t visibility, bool this_window);
    // Closes the default stack first when the home card is in another.
    static void ExecGoHome(RyExecContext &context, RyCard *card);
    // Through the recent cards: back (older) or forth by the count, one back, the oldest or
    // the newest.
    static void ExecGoRelative(RyExecContext &context, bool forward, int32_t count);
    static void ExecGoRecent(RyExecContext &context);
    static void ExecGoToEnd(RyExecContext &context, bool oldest);
    // The stack a sheet or drawer of the stack hangs from: the default stack when it is open
    // and visible, else the visible top stack, else the stack itself.
    static RyStack *GetDialogParentStack(RyStack *stack);
    // The pushed cards: push a card, the default stack's current card or the card one back in
    // the recent cards; pop the newest (the first main stack's current card when none is
    // pushed) and go there, or hand its long id to the destination. A destination that refuses
    // it (397) leaves the card pushed.
    static void ExecPushCard(RyExecContext &context, RyCard *card);
    static void ExecPushCurrentCard(RyExecContext &context);
    static void ExecPushRecentCard(RyExecContext &context);
    static void ExecPopCard(RyExecContext &context);
    using PopDestination = bool (*)(RyExecContext &context, RyStringRef id, void *data);
    static void ExecPopCardInto(RyExecContext &context, PopDestination put, void *data);
    // "closeStack" to the stack's card, then its window closes.
    static void ExecCloseDefaultStack(RyExecContext &context);
    static void ExecCloseStack(RyExecContext &context, RyStack *stack);

    // Window modes (window_modes.cpp). Every mode but the menus shows the busy cursor while the
    // window opens; above the top-level modes the default stack comes back afterwards, when it
    // still exists. A name that finds no stack puts "can't find stack" into an unset result.
    static void ExecOpenStackInMode(RyExecContext &context, RyStack *stack, uint32_t mode);
    static void ExecOpenStackByNameInMode(RyExecContext &context, RyNameRef name, uint32_t mode);
    // A sheet or drawer hangs from the stack named, or the default stack with the flag, else
    // the top stack while the default stack is closed; the stack itself counts as no parent.
    // 582 for a parent named but not found, or not open.
    static void ExecSheetStack(RyExecContext &context, RyStack *stack, RyNameRef parent,
                               bool default_parent);
    static void ExecSheetStackByName(RyExecContext &context, RyNameRef name, RyNameRef parent,
                                     bool default_parent);
    static void ExecDrawerStack(RyExecContext &context, RyStack *stack, RyNameRef parent,
                                bool default_parent, uint32_t edge, uint32_t alignment);
    static void ExecDrawerStackByName(RyExecContext &context, RyNameRef name, RyNameRef parent,
                                      bool default_parent, uint32_t edge, uint32_t alignment);
    static void OpenStackAttached(RyExecContext &context, RyStack *stack, RyNameRef parent,
                                  bool default_parent, uint32_t edge, uint32_t alignment,
                                  uint32_t mode);
    static void OpenStackAttachedByName(RyExecContext &context, RyNameRef name, RyNameRef parent,
                                        bool default_parent, uint32_t edge, uint32_t alignment,
                                        uint32_t mode);
    static void OpenStackWindow(RyExecContext &context, RyStack *stack, RyStack *parent,
                                const RyRectangle &rect, uint32_t edge, uint32_t alignment,
                                uint32_t mode);
    // A stack as the menu of the target, from the target's rectangle: 894 with no target, 582
    // for the target's own stack; nothing while another menu is open. A popup at a point moves
    // the mouse there first.
    static void ExecMenuStack(RyExecContext &context, RyStack *stack, const RyPoint *point,
                              uint32_t mode);
    static void ExecMenuStackByName(RyExecContext &context, RyNameRef name, const RyPoint *point,
                                    uint32_t mode);
    // A button's menu popped up at the point (else where the mouse is): 583 with no mouse
    // stack. The button's menu mode becomes popup; until buttons build their menus, nothing
    // more is shown.
    static void ExecPopupButton(RyExecContext &context, RyObject *button, const RyPoint *point);
    // A widget of the kind in a popup: 583 with no target for a point, or no mouse stack
    // without one. Until widgets can be shown, every popup closes empty: the result is
    // "Cancel" and `it` is emptied.
    static void ExecPopupWidget(RyExecContext &context, RyNameRef kind, const RyPoint *point,
                                RyValueRef properties);
};

// The drawer's placement words: the edge (right 5, left 6, top 7, bottom 8, else 0) and the
// alignment (left 1, center 3, right 5, top 6, bottom 10, else 3). The edge text may carry both
// as "edge,alignment"; an alignment text given beside it wins.
void RyInterfaceDrawerPlacement(RyStringRef edge_text, RyStringRef alignment_text, uint32_t &r_edge,
                                uint32_t &r_alignment);

// The settings only the interface routines keep: "extendkey", the window and keyboard
// behaviour flags, and "raisewindows" ("blinkrate" and "emacskeybindings" are the input
// state's). Start-up values come back on a reset.
extern uint16_t RyExtendKey;
extern bool RyPointerFocus;
extern bool RyRaiseMenus;
extern bool RyActivatePalettes;
extern bool RyHideBackdrop;
extern bool RyDontUseNS;
extern bool RyScreenSharedMemory;
extern bool RyRaiseWindows;
void RyInterfaceSettingsResetDefaults();
// "underlinelinks" and "systemprintselector" true, and "windowboundingrect" the first display's
// working area again.
void RyInterfaceViewSettingsReset();
// The icons and status icon forgotten: ids 0, menus and tool tip empty.
void RyInterfaceScreenSettingsReset();
// The stack file type of an executable: "RYRDMSTK" when its file name starts with "vur",
// else "VuraRSTK".
const char *RyInterfaceStackFileTypeFor(const char *executable_path);
// "typingrate", milliseconds between two typed keys.
extern uint16_t RyTypingRate;
// Set while a command simulates input: the modifier state is the simulated one.
extern bool RyInputSimulating;
// The clock drag paces its moves by; the screen's unless replaced.
extern double (*RyInputSimulationClock)();
// Steps the stack through that many cards (only marked ones with the flag), each becoming the
// current card in turn.
void RyInterfaceShowCards(RyExecContext &context, RyStack &stack, uint32_t count, bool marked_only);

// The body every go shares: the card, the window named (null for none) or this window, the
// mode asked for (16 for the stack's own) and the visibility (0 none, 1 visible, 2 invisible).
void RyInterfaceGoCard(RyExecContext &context, RyCard *card, RyStringRef window, uint32_t mode,
                       bool this_window, uint32_t visibility);

// "reset" of a template object (4 audio clip to 15 video clip, as the reset words number
// them): the template gets its kind's defaults again.
void RyResetTemplateObject(RyExecContext &context, uint32_t which);

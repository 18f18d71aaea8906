// The runtime library's interface routines: what scripts ask of the screen, the fonts, the
// objects on it and the interface values they set. Each takes the execution context first,
// records its execution error and leaves what it works on unchanged when it fails.
#pragma once

#include <cstdint>

#include "exec/interface_values.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

class RyExpression;
class RyObject;
class RyStack;
struct RyFieldChunk;

struct RyExecInterface
{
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
    static void GetFontFilesInUse(RyExecContext &context, RyStringRef &r_paths);
    // The result is empty on success, else "can't load font file" or "can't unload font file".
    static void ExecLoadFont(RyExecContext &context, RyStringRef path, bool globally);
    static void ExecUnloadFont(RyExecContext &context, RyStringRef path);

    // Sorting (exec_sort_container.cpp). Chunk kind 64 sorts items, any other kind lines; the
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

    // Deleting objects (exec_delete_objects.cpp): each object in turn, 76 for one that cannot
    // go, the ones before it gone.
    static void ExecDeleteObjects(RyExecContext &context, RyObject *const *objects, uint32_t count);

    // Named colours, backdrops, stack-file versions and tab stops (exec_interface_values.cpp).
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
    // r_stops (new[], the caller's) only when every stop fits.
    static void TabStopsFromList(RyExecContext &context, bool relative, const uint32_t *values,
                                 uint32_t count, uint16_t *&r_stops, uint32_t &r_count);
};

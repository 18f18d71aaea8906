// The runtime library's interface routines: what scripts ask of the screen, the fonts and the
// objects on it.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "script/exec_context.h"

class RyObject;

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
};

// Encodings named by script text. Names are compared after dropping everything but ASCII letters
// and digits (and zeros that lead a digit run), so "UTF-8", "utf_8" and "UTF08" all name UTF-8,
// while a name that is not in the short list is unknown rather than guessed at.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "script/exec_context.h"

struct RyExecStrings
{
    struct EncodingName
    {
        const char *name;
        RyStringEncoding encoding;
    };
    // ascii, iso88591, macroman, native, utf16 … utf8, cp1252, in the order they are searched.
    static const EncodingName kTextEncodingNames[12];

    // False, with nothing recorded, when the name is unknown.
    [[nodiscard]] static bool LookupTextEncoding(RyStringRef name, RyStringEncoding &r_encoding);

    // textDecode: 833 for an unknown encoding, 834 for bytes that are not text in it (a broken
    // or overlong UTF-8 sequence, a high ASCII byte, a UTF-16 or UTF-32 length that does not
    // divide, a UTF-32 value past U+10FFFF).
    static void EvalTextDecode(RyExecContext &context, RyStringRef encoding, RyDataRef data,
                               RyStringRef &r_text);
    // textEncode: 836 for an unknown encoding, 837 for a text that does not encode.
    static void EvalTextEncode(RyExecContext &context, RyStringRef encoding, RyStringRef text,
                               RyDataRef &r_data);
};

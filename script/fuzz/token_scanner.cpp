// The token scanner over any script text, with escapes and tag mode as the input's first byte
// says. Checks: every token lies inside the text and after the one before it, each token read
// moves the cursor on, the line count never goes back, and stepping back over a token and
// reading again gives the same token (what every look-ahead of the parsers relies on).
#include <string>

#include "script/fuzz/script_fuzz_support.h"
#include "script/token_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartScript();
    RyParseErrors->Clear();

    RyFuzzInput input(data, size);
    uint8_t flags = input.Byte();
    std::u16string text = input.Units();
    RyOwned<RyString> string = RyFuzzString(text);
    RyTokenScanner scanner;
    RY_FUZZ_CHECK(scanner.InitWithObject(nullptr, nullptr, string));
    scanner.SetEscapes((flags & 1) != 0);
    scanner.SetTagMode((flags & 2) != 0);

    // Before the first token, the token stands at the start of the text.
    const char16_t *base = scanner.GetTokenChars();
    uint32_t previous_end = 0;
    uint16_t line = scanner.GetLine();
    // Every step consumes at least one unit, so the text bounds the walk.
    for (size_t step = 0; step <= 2 * text.size() + 2; step++)
    {
        RyTokenClass token_class;
        uint32_t before = scanner.GetCursor();
        RyParseStatus status = scanner.Next(token_class);
        RY_FUZZ_CHECK(scanner.GetLine() >= line);
        line = scanner.GetLine();
        if (status == kRyParseStatusEndOfScript || status == kRyParseStatusError) break;
        if (status == kRyParseStatusEndOfLine)
        {
            RY_FUZZ_CHECK(scanner.GetCursor() >= before);
            before = scanner.GetCursor();
            if (scanner.SkipEndOfLine() == kRyParseStatusEndOfScript) break;
            RY_FUZZ_CHECK(scanner.GetCursor() > before);
            continue;
        }
        RY_FUZZ_CHECK(status == kRyParseStatusNormal);
        RY_FUZZ_CHECK(scanner.GetCursor() > before && scanner.GetCursor() <= text.size());
        uint32_t start = uint32_t(scanner.GetTokenChars() - base);
        uint32_t length = scanner.GetTokenLength();
        RY_FUZZ_CHECK(start >= previous_end && start <= scanner.GetCursor());
        RY_FUZZ_CHECK(length <= scanner.GetCursor() - start);
        previous_end = start + length;
        std::u16string token(scanner.GetTokenChars(), length);

        // Stepping back over tag text does not take back the lines it passed, and where the
        // page begins with "?>" the line then decides how that text reads: not looked at here.
        if (token_class == kRyCharClassTagText) continue;
        RY_FUZZ_CHECK(scanner.Backup() == kRyParseStatusNormal);
        RyTokenClass again;
        RY_FUZZ_CHECK(scanner.Next(again) == kRyParseStatusNormal);
        RY_FUZZ_CHECK(again == token_class);
        RY_FUZZ_CHECK(std::u16string(scanner.GetTokenChars(), scanner.GetTokenLength()) == token);
        line = scanner.GetLine();
    }
    RyParseErrors->Clear();
    RyFuzzDropError();
    return 0;
}

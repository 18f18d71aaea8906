// HTML from any bytes read into a field's paragraphs: the reader never reads past the input
// and never fails, and what it read, written as HTML and read again, writes the same HTML, so
// the writer and the reader agree on everything the reader can make. The first byte says
// whether the bytes are UTF-8.
#include <string>

#include "controls/field/exchange/html.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/fuzz/field_on_card.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

std::string Written(RyField &field, bool effective)
{
    std::string html;
    RY_FUZZ_CHECK(RyFieldExportHtml(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd,
                                    effective, html));
    return html;
}

void Read(RyField &field, const std::string &html, bool utf8)
{
    RyDListNode *list = RyFieldImportHtml(field, html, utf8);
    RY_FUZZ_CHECK(list != nullptr);
    RY_FUZZ_CHECK(field.SetParagraphs(0, list));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 8192) return 0;
    {
        RyFuzzFieldOnCard on_card;
        RyField *field = &on_card.Field();
        bool utf8 = (data[0] & 1) != 0;
        bool effective = (data[0] & 2) != 0;
        // The input alone, in storage of its own size, so a read past it is caught.
        std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
        Read(*field, bytes, utf8);
        std::string first = Written(*field, effective);
        Read(*field, first, false);
        std::string second = Written(*field, effective);
        Read(*field, second, false);
        RY_FUZZ_CHECK(Written(*field, effective) == second);
    }
    return 0;
}

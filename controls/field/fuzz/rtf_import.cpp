// RTF from any bytes read into a field's paragraphs: the reader never reads past the input,
// and what it read, written as RTF and read again, writes the same RTF, so the writer and the
// reader agree on everything the reader can make.
#include <string>

#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/fuzz/field_on_card.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"

namespace
{

std::string Written(RyField &field)
{
    std::string rtf;
    RY_FUZZ_CHECK(RyFieldExportRtf(field, field.GetCardParagraphs(0), 0, kRyFieldExportEnd, rtf));
    return rtf;
}

void Read(RyField &field, const std::string &rtf)
{
    RyDListNode *list = RyFieldImportRtf(field, rtf);
    RY_FUZZ_CHECK(list != nullptr);
    RY_FUZZ_CHECK(field.SetParagraphs(0, list));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 8192) return 0;
    {
        RyFuzzFieldOnCard on_card;
        RyField *field = &on_card.Field();
        // The input alone, in storage of its own size, so a read past it is caught.
        std::string bytes(reinterpret_cast<const char *>(data), size);
        Read(*field, bytes);
        std::string first = Written(*field);
        Read(*field, first);
        std::string second = Written(*field);
        Read(*field, second);
        RY_FUZZ_CHECK(Written(*field) == second);
    }
    return 0;
}

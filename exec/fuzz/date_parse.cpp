// The date parser over any text in any forms: the first byte picks the first form and the
// table choice, the second the second form, the rest is UTF-8 text. Whatever the text, a parse
// that succeeds answers a valid universal record; written again as an internet date and as
// dateItems, the record must read back the same, so the reader and the writer agree on
// every date either accepts. The internet date's quick reader and writer must give what the
// picture language gives on every text and record they take.
#include <cstdlib>

#include "exec/date/date.h"
#include "exec/date/internal.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/strings/string_encoding.h"
#include "script/diagnostic_list.h"

namespace
{

std::string Fields(const RyExecDate::DateTimeRecord &r)
{
    return std::to_string(r.year) + "-" + std::to_string(r.month) + "-" + std::to_string(r.day) +
           " " + std::to_string(r.hour) + ":" + std::to_string(r.minute) + ":" +
           std::to_string(r.second) + " " + std::to_string(r.zone);
}

// The record through one form and back. Local fields name two instants in the hour the clocks
// go back, so a form without an offset may come back one hour apart, and no further.
void CheckRoundTrip(RyExecContext &context, const RyExecDate::DateTimeRecord &record, int32_t form,
                    bool has_offset)
{
    RyOwned<RyValue> written;
    if (!RyExecDate::FormatDateTime(context, record, form, 0, written.out())) return;
    RyExecDate::DateTimeRecord again;
    RY_FUZZ_CHECK(RyExecDate::ParseDateTime(context, written, form, 0, again));
    if (Fields(again) == Fields(record)) return;
    double before, after;
    RY_FUZZ_CHECK(!has_offset);
    RY_FUZZ_CHECK(RyExecDate::UniversalToSeconds(record, before));
    RY_FUZZ_CHECK(RyExecDate::UniversalToSeconds(again, after));
    RY_FUZZ_CHECK(before - after == 3600 || after - before == 3600);
}

void CheckQuickReader(RyExecContext &context, RyStringRef text)
{
    RyExecDate::DateTimeRecord quick, slow;
    if (!ry_date::ScanInternetDate(text, quick)) return;
    RyExecDate::ParseState state;
    RY_FUZZ_CHECK(RyExecDate::MatchPicture(RyExecDate::GetEnglishNameTable(),
                                           context.GetCenturyCutoff(), false,
                                           RyExecDate::GetInternetPicture(), text, state, slow));
    RY_FUZZ_CHECK(state.position == RyStringGetLength(text));
    RY_FUZZ_CHECK(Fields(quick) == Fields(slow));
}

void CheckQuickWriter(const RyExecDate::DateTimeRecord &record)
{
    RyExecDate::DateTimeRecord local;
    if (!RyExecDate::UniversalToLocal(record, local)) return;
    char chars[ry_date::kInternetDateMaximum];
    std::string quick(chars, ry_date::WriteInternetDate(local, chars));
    RyOwned<RyString> slow;
    RY_FUZZ_CHECK(RyExecDate::FormatPicture(RyExecDate::GetEnglishNameTable(),
                                            RyExecDate::GetInternetPicture(), local, slow.out()));
    uint32_t length = RyStringGetLength(slow);
    RY_FUZZ_CHECK(length == quick.size());
    for (uint32_t k = 0; k < length; k++)
        RY_FUZZ_CHECK(RyStringGetCharAtIndex(slow, k) == char16_t(quick[k]));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // One fixed zone with daylight saving, so that a finding replays the same way anywhere.
    setenv("TZ", "Europe/Berlin", 1);
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    RyExecDate::InitializeFormats();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 512) return 0;
    int32_t form = data[0] % 16 + (data[0] & 0x10 ? RyExecDate::kEnglishForm : 0) +
                   (data[0] & 0x20 ? RyExecDate::kSystemForm : 0);
    int32_t second_form = data[1] % 16;
    RyOwned<RyString> text;
    if (!RyStringCreateWithBytes(data + 2, uint32_t(size - 2), kRyStringEncodingUTF8, false,
                                 text.out()))
    {
        RyErrorReset();
        return 0;
    }
    RyExecErrors->Clear();
    RyExecContext context;
    context.SetFlag(kRyExecFlagUseSystemDate, (data[0] & 0x40) != 0);
    context.SetCenturyCutoff(uint16_t(data[1] >> 4) * 10);
    CheckQuickReader(context, text);
    RyExecDate::DateTimeRecord record;
    if (!RyExecDate::ParseDateTime(context, RyValueOf(text.get()), form, second_form, record))
    {
        RY_FUZZ_CHECK(!context.HasError());
        return 0;
    }
    RY_FUZZ_CHECK(!context.HasError());
    RY_FUZZ_CHECK(RyExecDate::IsValidDateTime(record));
    RY_FUZZ_CHECK(record.zone == 0);
    RY_FUZZ_CHECK(record.year >= 1970 && record.year <= 3001);
    CheckQuickWriter(record);
    CheckRoundTrip(context, record, RyExecDate::kFormInternetDate, true);
    CheckRoundTrip(context, record, RyExecDate::kFormDateItems, false);
    CheckRoundTrip(context, record, RyExecDate::kFormSeconds, true);
    return 0;
}

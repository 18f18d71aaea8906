// Reading and writing dates in the numbered forms. Detection tries, in turn, seconds since
// 1970, the dateItems and internet forms, and then any run of the table's date and time
// pictures; named forms match their own pictures, the missing date fields coming from today
// and the missing time fields from midnight. Local fields go through the host's zone rules, so a
// local time that does not exist or lies before 1970 is no date.
#include "exec/date/internal.h"
#include "foundation/strings/strings.h"
#include "foundation/values/number.h"
#include "platform/host/host_calendar.h"

namespace
{

using Record = RyExecDate::DateTimeRecord;
using State = RyExecDate::ParseState;

bool Has(const State &state, uint32_t flag)
{
    return (state.found & flag) != 0;
}

// The whole text through a strict English picture.
bool MatchWhole(RyExecContext &context, RyStringRef picture, RyStringRef text, Record &x_record)
{
    State state;
    return RyExecDate::MatchPicture(RyExecDate::GetEnglishNameTable(), context.GetCenturyCutoff(),
                                    false, picture, text, state, x_record) &&
           state.position == RyStringGetLength(text);
}

// An internet date: valid as written, then moved to universal time by its own offset, and
// within 1970-3000.
bool ParseInternet(RyExecContext &context, RyStringRef text, Record &r_record)
{
    Record record;
    if (!ry_date::ScanInternetDate(text, record) &&
        !MatchWhole(context, RyExecDate::GetInternetPicture(), text, record))
        return false;
    if (!RyExecDate::IsValidDateTime(record)) return false;
    record.minute -= record.zone;
    record.zone = 0;
    RyExecDate::NormalizeDateTime(record);
    // Only dates the rest of the engine can turn into seconds count, as for the other forms.
    double seconds;
    if (!RyExecDate::UniversalToSeconds(record, seconds)) return false;
    r_record = record;
    return true;
}

bool ParseDateItems(RyExecContext &context, RyStringRef text, Record &r_record)
{
    Record record;
    if (!MatchWhole(context, RyExecDate::GetDateItemsPicture(), text, record)) return false;
    RyExecDate::NormalizeDateTime(record);
    return RyExecDate::LocalToUniversal(record, r_record);
}

// Seconds up to the last one the host breaks down; later ones (and NaN) are no date.
bool ParseSeconds(double seconds, Record &r_record)
{
    if (!(seconds >= 0 && seconds <= double(kHostCalendarLastBrokenDownSecond))) return false;
    return RyExecDate::SecondsToUniversal(seconds, r_record);
}

// Today for the date fields not found, midnight for a missing time and 0 for a missing second;
// then the check and the move to universal time.
bool CompleteLocal(const State &state, Record record, Record &r_record)
{
    bool whole_date = Has(state, RyExecDate::kFoundYear) && Has(state, RyExecDate::kFoundMonth) &&
                      Has(state, RyExecDate::kFoundDay);
    if (!whole_date)
    {
        Record now;
        if (!RyExecDate::GetLocalNow(now)) return false;
        if (!Has(state, RyExecDate::kFoundYear)) record.year = now.year;
        if (!Has(state, RyExecDate::kFoundMonth)) record.month = now.month;
        if (!Has(state, RyExecDate::kFoundDay)) record.day = now.day;
    }
    if (!Has(state, RyExecDate::kFoundHour))
        record.hour = record.minute = record.second = record.zone = 0;
    else if (!Has(state, RyExecDate::kFoundSecond))
        record.second = 0;
    return RyExecDate::IsValidDateTime(record) && RyExecDate::LocalToUniversal(record, r_record);
}

// Any run of one date picture and one time picture of the table, in either order.
bool Detect(RyExecContext &context, RyStringRef text, Record &r_record)
{
    const RyExecDate::NameTable &table = ry_date::TableForForm(context, RyExecDate::kFormNone);
    int32_t cutoff = context.GetCenturyCutoff();
    uint32_t length = RyStringGetLength(text);
    State state;
    Record record;
    bool have_date = false, have_time = false;
    static const RyExecDate::NameRow kDateRows[] = {RyExecDate::kLongDatePicture,
                                                    RyExecDate::kAbbrevDatePicture,
                                                    RyExecDate::kShortDatePicture};
    while (state.position < length)
    {
        if (have_date && have_time) return false;
        bool matched = false;
        if (!have_date)
            for (RyExecDate::NameRow row : kDateRows)
                if (RyExecDate::MatchPicture(table, cutoff, true, table.rows[row], text, state,
                                             record))
                {
                    have_date = matched = true;
                    break;
                }
        if (!have_time && RyExecDate::MatchAnyTimePicture(context, table, text, state, record))
            have_time = matched = true;
        if (!matched) return false;
    }
    return CompleteLocal(state, record, r_record);
}

// One named form, going on from where the state stands.
bool MatchForm(RyExecContext &context, int32_t form, RyStringRef text, State &x_state,
               Record &x_record)
{
    const RyExecDate::NameTable *table;
    RyStringRef picture;
    if (RyExecDate::GetPictureForForm(context, form, table, picture))
        return RyExecDate::MatchAnyTimePicture(context, *table, text, x_state, x_record);
    return RyExecDate::MatchPicture(*table, context.GetCenturyCutoff(), true, picture, text,
                                    x_state, x_record);
}

bool TextOf(RyExecContext &context, RyValueRef value, RyOwned<RyString> &r_text)
{
    if (!context.ConvertToString(value, r_text.out()))
    {
        RyErrorReset();
        return false;
    }
    return RyStringGetLength(r_text) != 0;
}

} // namespace

bool RyExecDate::ParseDateTime(RyExecContext &context, RyValueRef value, int32_t form,
                               int32_t second_form, DateTimeRecord &r_record)
{
    RyOwned<RyString> text;
    if (value == nullptr || !TextOf(context, value, text)) return false;
    int32_t base = form % kEnglishForm;
    double seconds;
    bool converted = false;
    switch (base)
    {
    case kFormNone:
        context.TryToConvertToReal(value, converted, seconds);
        if (converted) return ParseSeconds(seconds, r_record);
        if (ParseDateItems(context, text, r_record)) return true;
        if (ParseInternet(context, text, r_record)) return true;
        return Detect(context, text, r_record);
    case kFormSeconds:
        context.TryToConvertToReal(value, converted, seconds);
        return converted && ParseSeconds(seconds, r_record);
    case kFormDateItems:
        return ParseDateItems(context, text, r_record);
    case kFormInternet:
    case kFormInternetDate:
        return ParseInternet(context, text, r_record);
    default:
    {
        State state;
        Record record;
        if (!MatchForm(context, form, text, state, record)) return false;
        if (second_form != kFormNone && !MatchForm(context, second_form, text, state, record))
            return false;
        if (state.position != RyStringGetLength(text)) return false;
        return CompleteLocal(state, record, r_record);
    }
    }
}

bool RyExecDate::FormatDateTime(RyExecContext &context, const DateTimeRecord &record, int32_t form,
                                int32_t second_form, RyValueRef &r_value)
{
    if (form % kEnglishForm == kFormSeconds)
    {
        double seconds;
        RyNumberRef number;
        if (!UniversalToSeconds(record, seconds)) return false;
        if (!RyNumberCreateWithReal(seconds, number))
        {
            RyErrorReset();
            return false;
        }
        r_value = RyValueOf(number);
        return true;
    }
    if (form % kEnglishForm == kFormInternetDate || second_form % kEnglishForm == kFormDateItems)
        second_form = kFormNone;
    DateTimeRecord local;
    if (!UniversalToLocal(record, local)) return false;
    auto internet = [](int32_t each)
    {
        int32_t base = each % kEnglishForm;
        return base == kFormInternet || base == kFormInternetDate;
    };
    char chars[ry_date::kInternetDateMaximum];
    if (internet(form) && second_form == kFormNone)
    {
        RyStringRef string;
        if (!RyStringCreateWithNativeChars(chars, ry_date::WriteInternetDate(local, chars), string))
        {
            RyErrorReset();
            return false;
        }
        r_value = RyValueOf(string);
        return true;
    }
    std::u16string out;
    auto append = [&context, &local, &out, &internet, &chars](int32_t each)
    {
        if (internet(each))
        {
            out.append(chars, chars + ry_date::WriteInternetDate(local, chars));
            return true;
        }
        const NameTable *table;
        RyStringRef picture;
        GetPictureForForm(context, each, table, picture);
        if (picture == nullptr) return true;
        RyOwned<RyString> text;
        if (!FormatPicture(*table, picture, local, text.out())) return false;
        out += ry_date::CharsOf(text);
        return true;
    };
    if (!append(form)) return false;
    if (second_form != kFormNone)
    {
        out.push_back(u' ');
        if (!append(second_form)) return false;
    }
    RyStringRef string;
    if (!ry_date::MakeString(out, string)) return false;
    r_value = RyValueOf(string);
    return true;
}

bool RyExecDate::ConvertDateTime(RyExecContext &context, RyValueRef value, int32_t from_form,
                                 int32_t from_second_form, int32_t to_form, int32_t to_second_form,
                                 RyStringRef &r_string)
{
    DateTimeRecord record;
    RyOwned<RyValue> answer;
    if (!ParseDateTime(context, value, from_form, from_second_form, record) ||
        !FormatDateTime(context, record, to_form, to_second_form, answer.out()))
        return false;
    if (context.ConvertToString(answer, r_string)) return true;
    RyErrorReset();
    return false;
}

// Support for the date tests: a fixture that runs each test in a chosen time zone and restores
// the one before, dates built from fields, and shortcuts for parsing and formatting.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "exec/date/date.h"
#include "exec/tests/runtime_values.h"

using DateRecord = RyExecDate::DateTimeRecord;

inline DateRecord Fields(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                         int32_t minute = 0, int32_t second = 0, int32_t zone = 0)
{
    return DateRecord{year, month, day, hour, minute, second, zone};
}

inline std::string FieldsText(const DateRecord &r)
{
    // Seven numbers of at most 11 characters, six separators and the final zero come to 84 bytes,
    // so no record is cut short.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d %+d", r.year, r.month,
                  r.day, r.hour, r.minute, r.second, r.zone);
    return buffer;
}

// The environment's TZ for the test, put back afterwards.
class ZoneScope
{
  public:
    explicit ZoneScope(const char *zone)
    {
        // The old value is copied before setenv runs, because that call may invalidate the pointer
        // getenv gave. An absent m_old means TZ was not set at all.
        const char *old = std::getenv("TZ");
        if (old != nullptr) m_old = old;
        setenv("TZ", zone, 1);
    }
    ~ZoneScope()
    {
        // An unset TZ and an empty one mean different zones to the C library, so a variable that
        // was missing is removed rather than set to "".
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
    }

  private:
    std::optional<std::string> m_old;
};

class DateTest : public ExecTest
{
  protected:
    void SetUp() override
    {
        ExecTest::SetUp();
        RyExecDate::InitializeFormats();
        RyExecDate::SetTwelveHourTime(m_context, true);
    }
    void TearDown() override
    {
        // A test may switch to the 24-hour clock and leave it so; the twelve-hour setting is put
        // back here, before the base fixture goes down.
        RyExecDate::SetTwelveHourTime(m_context, true);
        ExecTest::TearDown();
    }

    // The universal record of a text in the forms, or nullopt.
    std::optional<DateRecord> Parse(std::u16string_view text, int32_t form = 0,
                                    int32_t second_form = 0)
    {
        DateRecord record;
        if (!RyExecDate::ParseDateTime(m_context, RyValueOf(Text(text).get()), form, second_form,
                                       record))
            return std::nullopt;
        return record;
    }
    std::optional<double> Seconds(std::u16string_view text, int32_t form = 0)
    {
        std::optional<DateRecord> record = Parse(text, form);
        double seconds;
        // A text can parse and still have no seconds, as "32535244799" does, so nullopt here
        // stands for a failure of either step.
        if (!record || !RyExecDate::UniversalToSeconds(*record, seconds)) return std::nullopt;
        return seconds;
    }
    // The universal record of local fields.
    DateRecord Universal(const DateRecord &local)
    {
        DateRecord universal;
        // The expectation marks the test as failed but does not stop it, so the caller still
        // receives a record.
        EXPECT_TRUE(RyExecDate::LocalToUniversal(local, universal)) << FieldsText(local);
        return universal;
    }
    std::string Format(const DateRecord &universal, int32_t form, int32_t second_form = 0)
    {
        RyOwned<RyValue> value;
        // The marker keeps a refused format apart from one that succeeds with an empty text, as
        // kFormShort does.
        if (!RyExecDate::FormatDateTime(m_context, universal, form, second_form, value.out()))
            return "<fails>";
        return ElementTextOf(m_context, value);
    }
    std::string Picture(const char *picture, const DateRecord &local)
    {
        RyOwned<RyString> text;
        EXPECT_TRUE(RyExecDate::FormatPicture(RyExecDate::GetEnglishNameTable(),
                                              TestString(picture), local, text.out()));
        return Utf8(text);
    }

    RyExecContext m_context;
};

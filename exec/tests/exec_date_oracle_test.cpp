// Dates checked against other programs: GNU date's RFC 2822 texts in three zones must parse
// back to date's own seconds, our internet dates must be the ones date writes, and weekdays and
// the carrying of out-of-range fields must agree with python3's datetime.
#include <cstdio>
#include <sstream>
#include <vector>

#include "exec/tests/exec_date_support.h"

namespace
{

// The standard output of a shell command, empty when it cannot run.
std::string Output(const std::string &command)
{
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    // An empty text is enough to report the trouble, because the callers check the number of lines
    // before they use them.
    if (pipe == nullptr) return out;
    char buffer[4096];
    size_t n;
    // Reads until fread returns nothing, which covers both the end of the output and a read error.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A newline at the very end does not add an empty line, so the number of lines is the number
    // that the command printed.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::u16string Wide(const std::string &text)
{
    // Widens byte by byte, which is right only for ASCII. The texts passed in come from date under
    // LC_ALL=C.
    return std::u16string(text.begin(), text.end());
}

class ExecDateOracle : public DateTest
{
};

// Seconds around the epoch, daylight-saving changes in each zone, a leap day and the far end.
const int64_t kInstants[] = {0,          1,          86399,      951782400,  1072976400,
                             1080975599, 1080975600, 1099206000, 1099209600, 1111885200,
                             1111888800, 1414285200, 1700000000, 4102444799, 32535215999};

TEST_F(ExecDateOracle, RfcTextsOfGnuDateParseToItsSeconds)
{
    for (const char *zone : {"America/New_York", "Europe/Berlin", "Asia/Kolkata"})
    {
        // Sets the zone for the engine, while the command sets TZ for date. Both must name the
        // same zone or the local texts will differ.
        ZoneScope scope(zone);
        std::string command = std::string("export LC_ALL=C TZ=") + zone + "; for n in";
        for (int64_t n : kInstants)
            command += " " + std::to_string(n);
        // Prints three lines for each instant: the RFC text, the seconds that date itself reads
        // back from it, and our own layout. The last uses %-d because the internet date has no
        // leading zero in the day, unlike date -R.
        command += "; do t=$(date -R -d @$n); echo \"$t\"; date +%s -d \"$t\";"
                   " date -d @$n +'%a, %-d %b %Y %H:%M:%S %z'; done";
        std::vector<std::string> lines = Lines(Output(command));
        // Must be fatal, as the loop below indexes three lines for each instant and would run past
        // the end if date were missing or printed less.
        ASSERT_EQ(lines.size(), 3 * std::size(kInstants)) << zone;
        for (size_t k = 0; k < std::size(kInstants); k++)
        {
            const std::string &rfc = lines[3 * k], &seconds = lines[3 * k + 1];
            EXPECT_EQ(Seconds(Wide(rfc)), std::optional<double>(std::stod(seconds)))
                << zone << ": " << rfc;
            DateRecord universal;
            ASSERT_TRUE(RyExecDate::SecondsToUniversal(double(kInstants[k]), universal));
            EXPECT_EQ(Format(universal, RyExecDate::kFormInternetDate), lines[3 * k + 2])
                << zone << ": " << kInstants[k];
        }
    }
}

// A small fixed generator, so that every run checks the same fields.
struct Fields6
{
    // Fields as drawn, before carrying, so a month of -30 or a day of 400 is expected here.
    int32_t year, month, day, hour, minute, second;
};

std::vector<Fields6> Samples()
{
    std::vector<Fields6> samples;
    // The starting state is fixed and the arithmetic is unsigned, so it wraps the same way on each
    // run and platform.
    uint32_t state = 12345;
    auto next = [&state](int32_t low, int32_t high)
    {
        state = state * 1103515245u + 12345u;
        // Both ends are included: -30 to 40 gives 71 values. The lowest bits of such a generator
        // repeat after short periods, so they are shifted away first.
        return low + int32_t((state >> 8) % uint32_t(high - low + 1));
    };
    // Values in braces are evaluated from left to right, so the draws always go to the same
    // fields.
    for (int k = 0; k < 300; k++)
        samples.push_back({next(1972, 2998), next(-30, 40), next(-400, 400), next(-50, 50),
                           next(-200, 200), next(-5000, 5000)});
    return samples;
}

TEST_F(ExecDateOracle, WeekdaysAndCarriesAgreeWithPython)
{
    std::vector<Fields6> samples = Samples();
    std::string list;
    for (const Fields6 &f : samples)
        list += "(" + std::to_string(f.year) + "," + std::to_string(f.month) + "," +
                std::to_string(f.day) + "," + std::to_string(f.hour) + "," +
                std::to_string(f.minute) + "," + std::to_string(f.second) + "),";
    // A timedelta carries days and smaller units but not months, so the months are carried first.
    // Python's division rounds down: month -30 gives (-31)//12 = -3 years and (-31)%12+1 = 6, June
    // three years earlier. The last expression turns ISO's Sunday of 7 into 1 and its Saturday of
    // 6 into 7.
    std::string script =
        "import datetime as d\n"
        "for y,mo,dy,h,mi,s in [" +
        list +
        "]:\n"
        " b=d.datetime(y+(mo-1)//12,(mo-1)%12+1,1)\n"
        " r=b+d.timedelta(days=dy-1,hours=h,minutes=mi,seconds=s)\n"
        " print(r.year,r.month,r.day,r.hour,r.minute,r.second,r.isoweekday()%7+1)\n";
    // The script goes to the shell in single quotes, so it must not contain one itself.
    std::string command = "python3 -c '" + script + "'";
    std::vector<std::string> lines = Lines(Output(command));
    // Fatal for the same reason as above: line k is read for sample k.
    ASSERT_EQ(lines.size(), samples.size());
    for (size_t k = 0; k < samples.size(); k++)
    {
        const Fields6 &f = samples[k];
        DateRecord record = Fields(f.year, f.month, f.day, f.hour, f.minute, f.second);
        RyExecDate::NormalizeDateTime(record);
        std::istringstream expected(lines[k]);
        DateRecord want;
        int32_t weekday;
        expected >> want.year >> want.month >> want.day >> want.hour >> want.minute >>
            want.second >> weekday;
        EXPECT_EQ(FieldsText(record), FieldsText(want)) << lines[k];
        // The weekday is asked for the carried date, not for the raw fields, because Python prints
        // the weekday of its own carried result.
        EXPECT_EQ(RyExecDate::ComputeWeekday(record.year, record.month, record.day), weekday)
            << lines[k];
    }
}

} // namespace

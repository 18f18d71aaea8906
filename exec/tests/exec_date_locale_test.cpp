// The system table: Windows pictures converted into the picture language, and the table built
// from the user's locale through ICU, in English and in German.
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include "exec/tests/exec_date_support.h"

namespace
{

// The locale variables for a test, put back afterwards: LANG set, LC_ALL and LC_MESSAGES unset.
class LocaleScope
{
  public:
    // The environment belongs to the whole process, so the three variables are saved before being
    // cleared. LC_ALL and LC_MESSAGES have to go because they take precedence over LANG.
    explicit LocaleScope(const char *lang)
    {
        for (size_t k = 0; k < 3; k++)
        {
            const char *old = std::getenv(kNames[k]);
            // The text is copied because the pointer from getenv may no longer be valid once the
            // environment is changed.
            if (old != nullptr) m_old[k] = old;
            unsetenv(kNames[k]);
        }
        // Set after the loop, which has just saved and removed the old LANG. The 1 allows an
        // existing value to be replaced.
        setenv("LANG", lang, 1);
    }
    ~LocaleScope()
    {
        for (size_t k = 0; k < 3; k++)
            if (m_old[k])
                setenv(kNames[k], m_old[k]->c_str(), 1);
            else
                unsetenv(kNames[k]);
    }

  private:
    static constexpr const char *kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Holds the old values in the order of kNames, with no value for a variable that was not set.
    std::optional<std::string> m_old[3];
};

// A table built afresh from the locale LANG names.
class BuiltTable
{
  public:
    explicit BuiltTable(const char *lang)
    {
        // The scope lasts only as long as this constructor. The environment is back as it was
        // before a test reads the table, so two tables for different locales do not disturb each
        // other.
        LocaleScope scope(lang);
        RyExecDate::InitNameTable(table);
        RyExecDate::BuildSystemNameTable(table);
    }
    ~BuiltTable() { RyExecDate::FreeNameTable(table); }
    std::string Row(uint32_t row) const { return Utf8(table.rows[row]); }

    // Open to the tests so that they can format and match with it directly. The constructor fills
    // it and the destructor frees its rows.
    RyExecDate::NameTable table;
};

TEST(ExecDateLocalePictures, WindowsDatePicturesConvert)
{
    struct Row
    {
        const char *windows, *picture;
    };
    // The length of a run of letters picks the field: d is %#d, dd is %d, ddd is %a and dddd is
    // %A. Runs with no counterpart vanish, so the fifth row leaves just its two spaces. Quoted
    // text is copied without its quotes, an unclosed quote runs to the end, and a percent sign is
    // doubled so that it stays a plain character.
    const Row rows[] = {
        {"dddd, MMMM d, yyyy", "%A, %B %#d, %Y"},
        {"M/d/yy", "%#m/%#d/%y"},
        {"ddd MMM dd", "%a %b %d"},
        {"d. MMMM y", "%#d. %B %#y"},
        {"yyy ddddd MMMMM", "  "},
        {"'de' MMMM 'de' yyyy", "de %B de %Y"},
        {"dd''MM", "%d%m"},
        {"d 'of M", "%#d of M"},
        {"yyyy 100%", "%Y 100%%"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> picture;
        ASSERT_TRUE(RyExecDate::ConvertLocaleDatePicture(TestString(row.windows), picture.out()));
        EXPECT_EQ(Utf8(picture), row.picture) << row.windows;
    }
}

TEST(ExecDateLocalePictures, WindowsTimePicturesConvert)
{
    struct Row
    {
        const char *windows, *picture;
    };
    // A single letter gives the form with #, as h gives %#I, and a double one the form without it.
    // Both t and tt give %p. Runs of three are dropped, which leaves only the colon of the fourth
    // row.
    const Row rows[] = {
        {"h:mm:ss tt", "%#I:%M:%S %p"}, {"HH:mm", "%H:%M"},
        {"H.m.s t", "%#H.%#M.%#S %p"},  {"hhh:mmm", ":"},
        {"'Uhr' HH", "Uhr %H"},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> picture;
        ASSERT_TRUE(RyExecDate::ConvertLocaleTimePicture(TestString(row.windows), picture.out()));
        EXPECT_EQ(Utf8(picture), row.picture) << row.windows;
    }
}

class ExecDateLocale : public DateTest
{
  protected:
    ZoneScope m_zone{"Europe/Berlin"};
};

TEST_F(ExecDateLocale, AnAmericanUserGetsTheEnglishRows)
{
    BuiltTable built("en_US.UTF-8");
    // The names of a kind lie in consecutive rows from the named one, with Sunday and January
    // first, so December is eleven rows after the start of the months.
    EXPECT_EQ(built.Row(RyExecDate::kWeekdayNames), "Sunday");
    EXPECT_EQ(built.Row(RyExecDate::kWeekdayNames + 1), "Monday");
    EXPECT_EQ(built.Row(RyExecDate::kAbbrevWeekdayNames + 6), "Sat");
    EXPECT_EQ(built.Row(RyExecDate::kMonthNames + 11), "December");
    EXPECT_EQ(built.Row(RyExecDate::kShortDatePicture), "^%#m/%#d/%y");
    EXPECT_EQ(built.Row(RyExecDate::kAbbrevDatePicture), "%a, %b %#d, %Y");
    EXPECT_EQ(built.Row(RyExecDate::kLongDatePicture), "%A, %B %#d, %Y");
    EXPECT_EQ(built.Row(RyExecDate::kShortTime12Picture), "!%#I:%M %p");
    EXPECT_EQ(built.Row(RyExecDate::kLongTime12Picture), "!%#I:%M:%S %p");
    EXPECT_EQ(built.Row(RyExecDate::kShortTime24Picture), "!%#I:%M:%S %p");
    EXPECT_EQ(built.Row(RyExecDate::kAMDesignator), "AM");
    EXPECT_EQ(built.Row(RyExecDate::kPMDesignator), "PM");
}

TEST_F(ExecDateLocale, AGermanUserGetsIcusGermanNamesAndPictures)
{
    icu::Locale german("de_DE");
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(german, status);
    // ICU falls back to other data without an error when a locale is missing. Asking which locale
    // the names really came from lets the test be skipped instead of comparing names that are not
    // German.
    if (U_FAILURE(status) ||
        std::string(symbols.getLocale(ULOC_ACTUAL_LOCALE, status).getLanguage()) != "de")
        GTEST_SKIP() << "ICU has no German data here";
    BuiltTable built("de_DE.UTF-8");
    int32_t count;
    // The name arrays belong to symbols, which has to outlive their use. ICU leaves weekday 0
    // empty and puts Sunday at 1, hence the day + 1 below; months start at 0.
    const icu::UnicodeString *weekdays = symbols.getWeekdays(count);
    const icu::UnicodeString *months = symbols.getMonths(count);
    const icu::UnicodeString *short_months = symbols.getShortMonths(count);
    for (uint32_t day = 0; day < 7; day++)
    {
        // The buffer of an ICU string need not end in a zero, so its length is passed along.
        std::u16string want(weekdays[day + 1].getBuffer(), size_t(weekdays[day + 1].length()));
        EXPECT_EQ(built.Row(RyExecDate::kWeekdayNames + day), Utf8(want)) << day;
    }
    for (uint32_t month = 0; month < 12; month++)
    {
        std::u16string full(months[month].getBuffer(), size_t(months[month].length()));
        std::u16string abbrev(short_months[month].getBuffer(),
                              size_t(short_months[month].length()));
        EXPECT_EQ(built.Row(RyExecDate::kMonthNames + month), Utf8(full)) << month;
        EXPECT_EQ(built.Row(RyExecDate::kAbbrevMonthNames + month), Utf8(abbrev)) << month;
    }
    // Literal names as well, so that the test does not rest on ICU alone. März also checks a
    // letter outside ASCII.
    EXPECT_EQ(built.Row(RyExecDate::kWeekdayNames), "Sonntag");
    EXPECT_EQ(built.Row(RyExecDate::kMonthNames + 2), "März");
    EXPECT_EQ(built.Row(RyExecDate::kShortDatePicture), "^%d.%m.%y");
    EXPECT_EQ(built.Row(RyExecDate::kLongDatePicture), "%A, %#d. %B %Y");
    // German times have no AM or PM, so the twelve-hour row holds a 24-hour picture too.
    EXPECT_EQ(built.Row(RyExecDate::kShortTime12Picture), "!%H:%M");
    EXPECT_EQ(built.Row(RyExecDate::kLongTime24Picture), "!%H:%M:%S");

    // German dates read and written through the table.
    DateRecord local = Fields(2004, 3, 5, 14, 5);
    RyOwned<RyString> text;
    ASSERT_TRUE(RyExecDate::FormatPicture(
        built.table, built.table.rows[RyExecDate::kLongDatePicture], local, text.out()));
    EXPECT_EQ(Utf8(text), "Freitag, 5. März 2004");
    for (const char16_t *input : {u"Freitag, 5. März 2004", u"05.03.04", u"freitag, 5. märz 2004"})
    {
        RyExecDate::ParseState state;
        DateRecord record;
        bool matched = false;
        // The long picture is tried first and the short one only if it fails, so a record once
        // matched is not touched again. 05.03.04 fails the first and matches the second, where 04
        // lies below the cutoff of 35 and becomes 2004.
        for (uint32_t row : {RyExecDate::kLongDatePicture, RyExecDate::kShortDatePicture})
            matched =
                matched || RyExecDate::MatchPicture(built.table, 35, true, built.table.rows[row],
                                                    Text(input), state, record);
        ASSERT_TRUE(matched) << Utf8(input);
        // The pictures read a date alone, so the time fields must come out as zero.
        EXPECT_EQ(FieldsText(record), "2004-03-05 00:00:00 +0") << Utf8(input);
    }
}

} // namespace

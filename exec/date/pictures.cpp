// The picture language that both writes and reads dates. A picture is literal text with
// directives: "%" and an optional "#" (no leading zeros) before a letter naming a field. A
// leading "!" makes a picture strict (every literal must be there), a leading "^" lenient
// without skipping, and a picture without either follows the caller's flag, where a missing
// literal skips ahead to the next directive. Reading is forgiving where people are (spaces
// before fields, a missing weekday, names in any case) and strict about the fields it keeps.
#include <cstdint>

#include "exec/date/internal.h"

namespace
{

// These six ASCII characters are the whole set: a no-break space or other Unicode space counts as
// a literal, in a picture and in a text alike.
bool IsDateWhitespace(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

void AppendNumber(std::u16string &x_out, int64_t number, int32_t width, bool plus)
{
    // An int64_t takes at most 20 characters with its sign, and the widths asked for here end at
    // 5, so 24 is enough.
    char buffer[24];
    uint32_t length = ry_date::FormatDecimal(number, width, plus, buffer);
    x_out.append(buffer, buffer + length);
}

// Width 0 asks for no padding, which is how "%#d" writes 5 where "%d" writes 05.
void AppendPadded(std::u16string &x_out, bool suppress, int32_t width, int32_t number)
{
    AppendNumber(x_out, number, suppress ? 0 : width, false);
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Wraps into 0..modulus-1 for negative fields too, so a stray record never indexes outside a
// name row.
int32_t Wrapped(int32_t value, int32_t modulus)
{
    // The remainder takes the sign of the dividend, so -1 with modulus 7 gives -1 here and 6 after
    // the correction.
    int32_t r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// One parse of one picture over one text.
class PictureMatcher
{
  public:
    PictureMatcher(const RyExecDate::NameTable &table, int32_t century_cutoff,
                   const std::u16string &picture, RyStringRef text_string, uint32_t position)
        : m_table(table), m_cutoff(century_cutoff), m_picture(picture), m_text_string(text_string),
          m_text(ry_date::CharsOf(text_string)), m_p(position)
    {
    }

    // Works on the members until the picture has matched and its fields fit together, and only
    // then writes x_state and x_record. After false the caller can therefore try another picture
    // from the same position. Nothing is reset, so a matcher serves one run.
    bool Run(bool lenient_flag, RyExecDate::ParseState &x_state,
             RyExecDate::DateTimeRecord &x_record);

  private:
    bool MatchDirective(char16_t letter);
    bool MatchNameRows(uint32_t first_row, uint32_t count, int32_t &r_index);
    bool MatchName(RyStringRef name);
    bool SkipMissingLiteral();
    void SkipWhitespace()
    {
        while (m_p < m_text.size() && IsDateWhitespace(m_text[m_p]))
            m_p++;
    }
    // Sets the found bit together with the value, since Run copies out only fields whose bit is
    // set. A field named twice in a picture keeps the later value.
    void Store(uint32_t flag, int32_t RyExecDate::DateTimeRecord::*field, int32_t value)
    {
        m_found |= flag;
        m_fields.*field = value;
    }

    const RyExecDate::NameTable &m_table;
    int32_t m_cutoff;
    // Held by reference, so the caller's string must outlive the matcher.
    const std::u16string &m_picture;
    // The same text is kept in two forms: m_text for reading single characters, this one for the
    // folded comparison. An index into one is valid in the other.
    RyStringRef m_text_string;
    std::u16string m_text;
    size_t m_i = 0;
    uint32_t m_p;
    // A strict picture leaves both flags false, a "^" picture sets only this one, and an unmarked
    // picture gives both the caller's flag.
    bool m_lenient = false;
    bool m_skipping = false;
    uint32_t m_found = 0;
    // Applied to the hour at the end of Run, because the designator may stand before or after the
    // hour in a picture.
    bool m_pm = false;
    int32_t m_zone = 0;
    RyExecDate::DateTimeRecord m_fields;
};

// Steps over the name on a match and leaves m_p alone otherwise, so several names can be tried at
// one place. An empty name never matches; without that rule an unfilled table row would match
// everywhere.
bool PictureMatcher::MatchName(RyStringRef name)
{
    uint32_t length = RyStringGetLength(name);
    // The sum is taken in 64 bits so that it cannot wrap and let a long name pass the bounds
    // check.
    if (length == 0 || m_p + uint64_t(length) > m_text.size()) return false;
    // ASCII on both sides is decided here; anything else (a name of another script, a text
    // character that folds onto a letter) goes through the foundation's folding.
    bool ascii = true, equal = true;
    if (const char *native = RyStringGetNativeCharPtr(name))
        for (uint32_t k = 0; k < length && ascii; k++)
        {
            char16_t t = m_text[m_p + k];
            // Where char is signed, a byte above 0x7F would be negative without the cast and pass
            // the test below as ASCII.
            unsigned char n = static_cast<unsigned char>(native[k]);
            ascii = t < 0x80 && n < 0x80;
            equal = equal && AsciiLower(t) == AsciiLower(n);
        }
    else
        ascii = false;
    if (ascii ? !equal
              : !RyStringSubstringIsEqualTo(m_text_string, RyRange{m_p, length}, name,
                                            kRyStringOptionFolded))
        return false;
    m_p += length;
    return true;
}

// The first matching row wins, and r_index counts from first_row, so January gives 0 and the
// caller adds 1.
bool PictureMatcher::MatchNameRows(uint32_t first_row, uint32_t count, int32_t &r_index)
{
    for (uint32_t k = 0; k < count; k++)
        if (MatchName(m_table.rows[first_row + k]))
        {
            r_index = int32_t(k);
            return true;
        }
    return false;
}

// A literal (or a weekday or year) that the text lacks: skipping moves on to the next directive;
// lenient matching without skipping tolerates it only before one final directive.
bool PictureMatcher::SkipMissingLiteral()
{
    if (!m_skipping && !m_lenient) return false;
    // m_i is already past the missing item, so the rest of the literal run goes with it. With "%A,
    // %B %#d, %#Y" and the text "March 5, 2024", the missing weekday moves m_i over the comma and
    // space to "%B".
    size_t next = m_picture.find(u'%', m_i);
    m_i = next == std::u16string::npos ? m_picture.size() : next;
    if (!m_skipping)
    {
        // Counted from the next "%": 0 is the end of the picture, 2 a directive such as "%y", 3
        // one with "#". For "^%#m/%#d/%y" the text "3/14" passes, as "%y" is all that follows the
        // second slash, while a missing first slash leaves six characters and fails.
        size_t rest = m_picture.size() - m_i;
        if (rest != 0 && rest != 2 && rest != 3) return false;
    }
    SkipWhitespace();
    return true;
}

bool PictureMatcher::MatchDirective(char16_t letter)
{
    using Record = RyExecDate::DateTimeRecord;
    uint32_t before_spaces = m_p;
    // Only plain spaces are passed over here; a tab or line break is accepted where the picture
    // itself has whitespace, or after a skipped literal.
    while (m_p < m_text.size() && m_text[m_p] == u' ')
        m_p++;
    int32_t n = 0, index = 0;
    switch (letter)
    {
    case u'A':
    case u'a':
    {
        bool full_first = letter == u'A';
        uint32_t first = full_first ? RyExecDate::kWeekdayNames : RyExecDate::kAbbrevWeekdayNames;
        uint32_t second = full_first ? RyExecDate::kAbbrevWeekdayNames : RyExecDate::kWeekdayNames;
        // A weekday is matched but not stored, so one that disagrees with the date has no effect.
        // The other length of name is tried only in lenient matching.
        if (MatchNameRows(first, 7, index)) return true;
        if (m_lenient && MatchNameRows(second, 7, index)) return true;
        return m_lenient && SkipMissingLiteral();
    }
    case u'B':
    case u'b':
    {
        bool full_first = letter == u'B';
        uint32_t first = full_first ? RyExecDate::kMonthNames : RyExecDate::kAbbrevMonthNames;
        uint32_t second = full_first ? RyExecDate::kAbbrevMonthNames : RyExecDate::kMonthNames;
        // Unlike a weekday, a missing month fails even in lenient matching, because it is a field
        // the record keeps.
        if (!MatchNameRows(first, 12, index) && !(m_lenient && MatchNameRows(second, 12, index)))
            return false;
        Store(RyExecDate::kFoundMonth, &Record::month, index + 1);
        return true;
    }
    case u'd':
    case u'm':
    case u'H':
    case u'J':
    case u'I':
    case u'M':
    case u'S':
    case u'w':
    case u'z':
        if (!RyExecDate::ScanNumber(m_text.data(), uint32_t(m_text.size()), m_p, n)) return false;
        switch (letter)
        {
        case u'd':
            Store(RyExecDate::kFoundDay, &Record::day, n);
            break;
        case u'm':
            Store(RyExecDate::kFoundMonth, &Record::month, n);
            break;
        case u'H':
        case u'J':
            Store(RyExecDate::kFoundHour, &Record::hour, n);
            break;
        case u'I':
            // Twelve becomes 0 so that adding 12 for PM works for every hour: 12 AM gives 0, 12 PM
            // gives 12 and 3 PM gives 15.
            Store(RyExecDate::kFoundHour, &Record::hour, n == 12 ? 0 : n);
            break;
        case u'M':
            Store(RyExecDate::kFoundMinute, &Record::minute, n);
            break;
        case u'S':
            Store(RyExecDate::kFoundSecond, &Record::second, n);
            break;
        case u'z':
            // Turns hours and minutes written as one number into minutes: 130 gives 130 - 1 * 40 =
            // 90. Division truncates toward zero, so -130 gives -90.
            m_zone = int32_t(int64_t(n) - int64_t(n / 100) * 40);
            break;
        // The number of "%w" is read to move past it and then dropped.
        default:
            break;
        }
        return true;
    case u'Y':
    case u'y':
        // A missing year is tolerated in lenient matching, and the record then keeps the year the
        // caller put there.
        if (!RyExecDate::ScanNumber(m_text.data(), uint32_t(m_text.size()), m_p, n))
            return m_lenient && SkipMissingLiteral();
        // A year of at most two characters, measured from before any skipped spaces, is placed in
        // a century. With a cutoff of 35, 26 becomes 2026 and 40 becomes 1940, while "0026" stays
        // year 26.
        if (n >= 0 && n < 100 && m_p - before_spaces <= 2) n = 1900 + n + (n < m_cutoff ? 100 : 0);
        Store(RyExecDate::kFoundYear, &Record::year, n);
        return true;
    case u'p':
    {
        RyStringRef pm = m_table.rows[RyExecDate::kPMDesignator];
        RyStringRef am = m_table.rows[RyExecDate::kAMDesignator];
        if (RyStringGetLength(pm) != 0 && MatchName(pm))
        {
            m_pm = true;
            return true;
        }
        // Without an AM designator in the table, text that is not the PM one passes with nothing
        // consumed and the hour as read.
        if (RyStringGetLength(am) != 0) return MatchName(am);
        return true;
    }
    default:
        return false;
    }
}

bool PictureMatcher::Run(bool lenient_flag, RyExecDate::ParseState &x_state,
                         RyExecDate::DateTimeRecord &x_record)
{
    if (!m_picture.empty() && m_picture[0] == u'!')
        m_i = 1;
    else if (!m_picture.empty() && m_picture[0] == u'^' && lenient_flag)
    {
        m_i = 1;
        m_lenient = true;
    }
    else
        m_lenient = m_skipping = lenient_flag;

    while (m_i < m_picture.size())
    {
        char16_t c = m_picture[m_i++];
        if (c == u'%')
        {
            // "#" matters only when writing; ScanNumber takes numbers with or without leading
            // zeros.
            if (m_i < m_picture.size() && m_picture[m_i] == u'#') m_i++;
            if (m_i >= m_picture.size()) return false;
            if (!MatchDirective(m_picture[m_i++])) return false;
            continue;
        }
        // A run of whitespace in the picture matches a run of any length, even none, in strict
        // pictures too: "!%#I:%M %p" reads "3:05PM".
        if (IsDateWhitespace(c))
        {
            SkipWhitespace();
            while (m_i < m_picture.size() && IsDateWhitespace(m_picture[m_i]))
                m_i++;
            continue;
        }
        if (m_p < m_text.size() && m_text[m_p] == c)
        {
            m_p++;
            continue;
        }
        if (!SkipMissingLiteral()) return false;
    }

    auto has = [this](uint32_t flag) { return (m_found & flag) != 0; };
    // Partial dates and times are refused: a year needs a month, month and day come together, a
    // second needs a minute, and hour and minute come together. Month and day without a year are
    // enough.
    if (has(RyExecDate::kFoundYear) && !has(RyExecDate::kFoundMonth)) return false;
    if (has(RyExecDate::kFoundMonth) != has(RyExecDate::kFoundDay)) return false;
    if (has(RyExecDate::kFoundSecond) && !has(RyExecDate::kFoundMinute)) return false;
    if (has(RyExecDate::kFoundHour) != has(RyExecDate::kFoundMinute)) return false;

    // A wild hour stays invalid rather than overflowing.
    if (m_pm) m_fields.hour = m_fields.hour > INT32_MAX - 12 ? INT32_MAX : m_fields.hour + 12;
    // Written on every match, so a picture without "%z" sets the zone to 0.
    x_record.zone = m_zone;
    if (has(RyExecDate::kFoundYear)) x_record.year = m_fields.year;
    if (has(RyExecDate::kFoundMonth)) x_record.month = m_fields.month;
    if (has(RyExecDate::kFoundDay)) x_record.day = m_fields.day;
    if (has(RyExecDate::kFoundHour)) x_record.hour = m_fields.hour;
    if (has(RyExecDate::kFoundMinute)) x_record.minute = m_fields.minute;
    if (has(RyExecDate::kFoundSecond)) x_record.second = m_fields.second;
    x_state.position = m_p;
    // The bits are added to those already there, so a date picture and a time picture can be
    // matched one after the other into the same state.
    x_state.found |= m_found;
    return true;
}

} // namespace

// Takes an optional sign and at least one digit. After false, x_position is unchanged, even when a
// lone sign was seen.
bool RyExecDate::ScanNumber(const char16_t *text, uint32_t length, uint32_t &x_position,
                            int32_t &r_number)
{
    uint32_t p = x_position;
    bool negative = false;
    if (p < length && (text[p] == u'+' || text[p] == u'-'))
    {
        negative = text[p] == u'-';
        p++;
    }
    if (p >= length || text[p] < u'0' || text[p] > u'9') return false;
    int64_t value = 0;
    // Digits past the limit are still consumed but no longer added, so value stays far inside 64
    // bits. The result is clamped to INT32_MAX, or to -INT32_MAX with a minus sign.
    for (; p < length && text[p] >= u'0' && text[p] <= u'9'; p++)
        if (value <= INT32_MAX) value = value * 10 + (text[p] - u'0');
    if (value > INT32_MAX) value = INT32_MAX;
    r_number = int32_t(negative ? -value : value);
    x_position = p;
    return true;
}

bool RyExecDate::FormatPicture(const NameTable &table, RyStringRef picture_string,
                               const DateTimeRecord &record, RyStringRef &r_string)
{
    std::u16string picture = ry_date::CharsOf(picture_string), out;
    // The leading mark steers matching only and is not written.
    size_t i = !picture.empty() && (picture[0] == u'!' || picture[0] == u'^') ? 1 : 0;
    auto name = [&out, &table](uint32_t row) { out += ry_date::CharsOf(table.rows[row]); };
    while (i < picture.size())
    {
        char16_t c = picture[i++];
        if (c != u'%')
        {
            out.push_back(c);
            continue;
        }
        bool suppress = i < picture.size() && picture[i] == u'#';
        if (suppress) i++;
        // A picture that ends in "%" or "%#" stops here with what was written so far, whereas
        // matching such a picture fails.
        if (i >= picture.size()) break;
        int32_t weekday = ComputeWeekday(record.year, record.month, record.day);
        switch (picture[i++])
        {
        case u'%':
            out.push_back(u'%');
            break;
        case u'A':
            // The weekday counts from 1 for Sunday and the rows start at Sunday, hence the 1 taken
            // off.
            name(kWeekdayNames + uint32_t(Wrapped(weekday - 1, 7)));
            break;
        case u'a':
            name(kAbbrevWeekdayNames + uint32_t(Wrapped(weekday - 1, 7)));
            break;
        case u'B':
            name(kMonthNames + uint32_t(Wrapped(record.month - 1, 12)));
            break;
        case u'b':
            name(kAbbrevMonthNames + uint32_t(Wrapped(record.month - 1, 12)));
            break;
        case u'd':
            AppendPadded(out, suppress, 2, record.day);
            break;
        case u'm':
            AppendPadded(out, suppress, 2, record.month);
            break;
        case u'y':
            AppendPadded(out, suppress, 2, record.year % 100);
            break;
        case u'Y':
            AppendPadded(out, suppress, 4, record.year);
            break;
        case u'H':
            AppendPadded(out, suppress, 2, record.hour);
            break;
        case u'I':
            // Hours 0 and 12 are both written as 12, and 13 as 1; "%J" below writes 0 for both
            // instead.
            AppendPadded(out, suppress, 2, record.hour % 12 == 0 ? 12 : record.hour % 12);
            break;
        case u'J':
            AppendPadded(out, suppress, 2, record.hour % 12);
            break;
        case u'M':
            AppendPadded(out, suppress, 2, record.minute);
            break;
        case u'S':
            AppendPadded(out, suppress, 2, record.second);
            break;
        case u'p':
            name(record.hour > 11 ? kPMDesignator : kAMDesignator);
            break;
        case u'w':
            AppendNumber(out, weekday, 0, false);
            break;
        case u'z':
            // The reverse of the sum in MatchDirective: 90 minutes gives 90 + 1 * 40 = 130, and
            // -90 gives -130.
            AppendNumber(out, int32_t(int64_t(record.zone) + (record.zone / 60) * 40), 5, true);
            break;
        // An unknown letter writes nothing, while in matching it fails the picture.
        default:
            break;
        }
    }
    return ry_date::MakeString(out, r_string);
}

bool RyExecDate::MatchPicture(const NameTable &table, int32_t century_cutoff, bool lenient,
                              RyStringRef picture, RyStringRef text, ParseState &x_state,
                              DateTimeRecord &x_record)
{
    // GetPictureForForm hands out a null picture for a form it does not know.
    if (picture == nullptr) return false;
    std::u16string chars = ry_date::CharsOf(picture);
    PictureMatcher matcher(table, century_cutoff, chars, text, x_state.position);
    return matcher.Run(lenient, x_state, x_record);
}

bool RyExecDate::MatchAnyTimePicture(RyExecContext &context, const NameTable &table,
                                     RyStringRef text, ParseState &x_state,
                                     DateTimeRecord &x_record)
{
    // A match may stop before the end of the text, so the fuller pictures go first. "!%H:%M" would
    // read "10:30:15" as 10:30 and leave ":15", and would read "3:05 PM" as hour 3 and leave the
    // designator.
    static const NameRow kOrder[] = {kLongTime12Picture, kShortTime12Picture, kLongTime24Picture,
                                     kShortTime24Picture};
    const NameTable &english = GetEnglishNameTable();
    int32_t cutoff = context.GetCenturyCutoff();
    // The English pictures are tried first whatever the table; when the table is the English one,
    // the loop below does that work alone.
    if (&table != &english)
        for (NameRow row : kOrder)
            if (MatchPicture(english, cutoff, true, english.rows[row], text, x_state, x_record))
                return true;
    for (NameRow row : kOrder)
        if (MatchPicture(table, cutoff, true, table.rows[row], text, x_state, x_record))
            return true;
    return false;
}

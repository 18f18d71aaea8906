// The reach of scripts and of the user's locale into ICU's data, through the foundation's own
// calls where it has them: the user's locale as RyLocaleCreateForUser and the date items read
// it from the environment, for every locale the system can set up; collators with every option
// of the international sort; every break kind over text of each script ICU has a dictionary
// for; case mapping, normalisation and character names; and the code pages of uniEncode and
// uniDecode (exec/text/filters_languages.cpp names them; that floor is above this one, so the
// names are repeated here and must follow that table).
#include "foundation/tests/icu_data/reach.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/ucnv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "platform/host/host_calendar.h"

namespace
{

constexpr const char *kSupportedLocales = "/usr/share/i18n/SUPPORTED";

// ICU opens these by name; one it cannot find is reported as missing in the output rather than
// passed over.
constexpr const char *kCodePages[] = {
    "macintosh",    "windows-932",  "windows-950",  "windows-949",  "windows-1256",
    "windows-1255", "windows-1251", "windows-1254", "windows-1250", "windows-1253",
    "windows-936",  "windows-874",  "windows-1258", "windows-1257",
};

// Latin, Greek and Cyrillic words, then Thai, Lao, Khmer, Burmese, Chinese and Japanese runs,
// whose word and line breaks come from ICU's dictionaries.
constexpr char16_t kBreakText[] =
    u"Grüße, naïve café. Όλα καλά; всё хорошо! "
    u"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e07\u0e48\u0e32\u0e22 "
    u"\u0e9e\u0eb2\u0eaa\u0eb2\u0ea5\u0eb2\u0ea7 "
    u"\u1797\u17b6\u179f\u17b6\u1781\u17d2\u1798\u17c2\u179a "
    u"\u1019\u103c\u1014\u103a\u1019\u102c\u1018\u102c\u101e\u102c "
    u"\u6211\u4eec\u5b66\u4e60\u4e2d\u6587\u3002\u65e5\u672c\u8a9e\u3092\u52c9\u5f37\u3057\u307e"
    u"\u3059\u3002";

// Characters that test more than a one-to-one table: i with and without a dot maps differently in
// Turkish, ǆ has a title form of its own, ß grows to two letters in upper case, and a sigma at the
// end of a word has its own lower case form.
constexpr char16_t kCaseText[] = u"iIıİ ǆǅ ßẞ ΆΣΑΣ ĳ ŉ Ꭰ";
// Ligature, circled digit and half-width kana change under the compatibility forms NFKC and NFKD
// but not under NFC and NFD; the other samples deal with composing and decomposing marks and
// Hangul.
constexpr char16_t kNormaliseText[] = u"Å Å ﬁ ① ｶﾞ 가 가 ḍ̇ ẛ̣";

// Words whose order depends on language or options: accents, "Ch" and "ll" as possible letters of
// their own, digits, a hyphen, and several scripts. What is written out is their sort keys, so the
// order in this table affects the output's layout alone.
constexpr const char16_t *kSortWords[] = {
    u"cote",   u"côte", u"coté", u"côté", u"Ch", u"chaque", u"ll", u"lz", u"ñ", u"n",
    u"ö",      u"oz",   u"æ",    u"aa",   u"å",  u"z",      u"ч",  u"ж",  u"ə", u"item 10",
    u"item 9", u"a-b",  u"ab",   u"中",   u"日", u"가",     u"ก",  u"ア", u"ა",
};

// Counts 16-bit units up to the terminating zero, not characters: one outside the basic plane
// counts as two.
uint32_t Length(const char16_t *text)
{
    uint32_t length = 0;
    while (text[length] != 0)
        length++;
    return length;
}

// Writes two lower-case digits per byte with nothing between them: 0A FF becomes "0aff".
std::string Hex(const uint8_t *bytes, uint32_t count)
{
    std::string text;
    // Two digits and the terminator that snprintf writes.
    char digits[3];
    for (uint32_t i = 0; i < count; i++)
    {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        text += digits;
    }
    return text;
}

// Writes four digits and a space per unit, so "A" becomes "0041 ". Hex keeps the output plain
// ASCII, and makes visible differences that look alike on screen, such as composed and decomposed
// letters.
std::string Units(const char16_t *units, uint32_t count)
{
    std::string text;
    // Four digits, the space and the terminator.
    char digits[6];
    for (uint32_t i = 0; i < count; i++)
    {
        std::snprintf(digits, sizeof digits, "%04x ", unsigned(units[i]));
        text += digits;
    }
    return text;
}

// Runs the body with the environment naming the locale, as a user's session would.
template <typename Body> void ForEachUserLocale(std::ostringstream &out, Body body)
{
    for (const std::string &name : RyIcuReachUserLocales())
    {
        // This has to come before the locale is created, which reads it, and stay in place while
        // the body runs, since the date items read the environment as well. The environment
        // belongs to the whole process, so no other thread may depend on it meanwhile.
        setenv("LC_ALL", name.c_str(), 1);
        RyLocaleRef locale = nullptr;
        if (!RyLocaleCreateForUser(locale))
        {
            // A failure becomes a line of output and the walk goes on. The word "missing" matters:
            // the cut test searches the text for it.
            out << name << ": missing locale\n";
            continue;
        }
        body(name, locale);
        // The body borrows the locale and must not keep it beyond its own return.
        RyLocaleRelease(locale);
    }
    // LC_ALL is gone after the walk, whatever it held before.
    unsetenv("LC_ALL");
}

// Writes a line per locale and option set, with the sort key of each sample word. Keys show more
// than comparisons would: two packages could put these few words in the same order and still weigh
// them differently.
void DescribeCollators(std::ostringstream &out)
{
    ForEachUserLocale(
        out,
        [&](const std::string &name, RyLocaleRef locale)
        {
            // Runs through 0 to 3, the four combinations of two option bits.
            for (uint32_t options = 0; options < 4; options++)
            {
                uint32_t flags = RyUnicodeCollatorFlagsForOptions(options);
                RyUnicodeCollatorRef collator;
                if (!RyUnicodeCreateCollator(locale, flags, collator))
                {
                    out << name << " " << options << ": missing\n";
                    continue;
                }
                out << name << " " << options << ":";
                for (const char16_t *word : kSortWords)
                {
                    // Set by a successful call alone, which hands over the buffer; so it is freed
                    // in that branch and not in the other.
                    uint8_t *key;
                    uint32_t length;
                    if (RyUnicodeCollatorCreateSortKey(collator, word, Length(word), key, length))
                    {
                        out << " " << Hex(key, length);
                        RyMemoryDeallocate(key);
                    }
                    else
                        out << " missing";
                }
                out << "\n";
                RyUnicodeDestroyCollator(collator);
            }
        });
}

// A fixed instant written by the locale's full date and medium time format (a full time would
// name the zone, whose display names the cut leaves out): the digits come from the number
// format every date format makes, whose symbols open the currency tree, of which the cut keeps
// only the root.
std::string FormattedInstant(const std::string &name)
{
    constexpr UDate kInstant = 1700000000000.0;
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kFull, icu::DateFormat::kMedium, icu::Locale(name.c_str())));
    // ICU gives null here when it cannot make the format, which is reported like other absent
    // data.
    if (format == nullptr) return "missing";
    // The format takes ownership of the zone, so it is not deleted here. Naming a zone keeps the
    // text independent of the machine's own.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("Europe/Berlin"));
    icu::UnicodeString text;
    format->format(kInstant, text);
    // The buffer need not end in a zero, so its length is passed along.
    return Units(text.getBuffer(), uint32_t(text.length()));
}

void DescribeDateFormats(std::ostringstream &out)
{
    std::vector<uint32_t> items = {kHostLocaleShortDate,    kHostLocaleLongDate,
                                   kHostLocaleAMDesignator, kHostLocalePMDesignator,
                                   kHostLocaleShortTime,    kHostLocaleTimeFormat};
    // Relies on the items from the first day name to the last abbreviated month name being
    // numbered without gaps; the upper end is included.
    for (uint32_t item = kHostLocaleDayName1; item <= kHostLocaleAbbrevMonthName12; item++)
        items.push_back(item);
    // The body leaves the locale argument unnamed because the calls inside find the locale
    // themselves: HostCalendarGetLocaleInfo through LC_ALL, FormattedInstant through the name.
    ForEachUserLocale(out,
                      [&](const std::string &name, RyLocaleRef)
                      {
                          out << name << ":";
                          for (uint32_t item : items)
                          {
                              char16_t buffer[256];
                              uint32_t count = HostCalendarGetLocaleInfo(item, buffer, 256);
                              // The count includes the terminator, so 0 can stand for failure
                              // while an empty text counts 1 and prints no units.
                              if (count == 0)
                                  out << " missing;";
                              else
                                  out << " " << Units(buffer, count - 1) << ";";
                          }
                          out << " " << FormattedInstant(name) << "\n";
                      });
}

void DescribeBreakIterators(std::ostringstream &out)
{
    RyStringRef text;
    // Without the text nothing is written, and the cut test fails on an empty description.
    if (!RyStringCreateWithChars(kBreakText, Length(kBreakText), text)) return;
    ForEachUserLocale(
        out,
        [&](const std::string &name, RyLocaleRef locale)
        {
            // The kinds are consecutive numbers from character to title, both included.
            for (uint32_t kind = kRyLocaleBreakCharacter; kind <= kRyLocaleBreakTitle; kind++)
            {
                RyLocaleBreakIteratorRef iterator;
                if (!RyLocaleBreakIteratorCreate(locale, kind, iterator))
                {
                    out << name << " " << kind << ": missing\n";
                    continue;
                }
                out << name << " " << kind << ":";
                // The walk prints offsets into the text until the iterator answers with a negative
                // number. If the text cannot be set, the line holds its heading alone.
                if (RyLocaleBreakIteratorSetText(iterator, text))
                    for (int32_t boundary = RyLocaleBreakIteratorNext(iterator); boundary >= 0;
                         boundary = RyLocaleBreakIteratorNext(iterator))
                        out << " " << boundary;
                out << "\n";
                RyLocaleBreakIteratorRelease(iterator);
            }
        });
    // One string serves all the locales, so it is released after the walk.
    RyValueRelease(text);
}

void DescribeCaseMappings(std::ostringstream &out)
{
    using CaseMapping = bool (*)(RyLocaleRef, const char16_t *, uint32_t, char16_t *&, uint32_t &);
    // The order of this table is the order of the fields on each line.
    const CaseMapping mappings[] = {RyUnicodeLowercase, RyUnicodeUppercase, RyUnicodeTitlecase};
    ForEachUserLocale(out,
                      [&](const std::string &name, RyLocaleRef locale)
                      {
                          out << name << ":";
                          for (CaseMapping mapping : mappings)
                          {
                              char16_t *units;
                              uint32_t count;
                              // The result can be longer than the input, as when ß becomes SS, so
                              // the mapping returns a new buffer with its own count; it is freed
                              // below.
                              if (!mapping(locale, kCaseText, Length(kCaseText), units, count))
                              {
                                  out << " missing;";
                                  continue;
                              }
                              out << " " << Units(units, count) << ";";
                              RyMemoryDeallocate(units);
                          }
                          out << "\n";
                      });
}

// None of these calls takes a locale, so there is no walk over the locales, just one line per form
// and then one per character name.
void DescribeNormalisers(std::ostringstream &out)
{
    using Normalisation = bool (*)(const char16_t *, uint32_t, char16_t *&, uint32_t &);
    // Case folding is no normal form, but it has the same signature and so shares the loop.
    const Normalisation forms[] = {RyUnicodeNormaliseNFC, RyUnicodeNormaliseNFD,
                                   RyUnicodeNormaliseNFKC, RyUnicodeNormaliseNFKD, RyUnicodeFold};
    for (Normalisation form : forms)
    {
        char16_t *units;
        uint32_t count;
        if (!form(kNormaliseText, Length(kNormaliseText), units, count))
        {
            out << "missing\n";
            continue;
        }
        out << Units(units, count) << "\n";
        RyMemoryDeallocate(units);
    }
    // Character names come from a data file of their own.
    for (uint32_t codepoint : {0x41u, 0xE9u, 0x3A3u, 0x0E01u, 0x4E2Du, 0xAC00u, 0x1F600u})
    {
        // The name is borrowed, unlike the buffers above, and is not freed.
        const char16_t *name = RyUnicodeGetStringProperty(codepoint, kRyUnicodePropertyName);
        // `std::hex` stays in force on a stream, so `std::dec` has to follow or later numbers
        // would come out in hex.
        out << std::hex << codepoint << std::dec << ": "
            << (name == nullptr ? "missing" : Units(name, Length(name))) << "\n";
    }
}

// Decodes one fixed run of bytes through each code page, encodes the result again and writes both,
// then adds a line for the foundation's own two mappings.
void DescribeConverters(std::ostringstream &out)
{
    // Every single byte, and a spread of the double-byte sequences of the East Asian pages.
    std::string bytes;
    for (int byte = 0x80; byte <= 0xFF; byte++)
        bytes += char(byte);
    // 42 lead bytes times 18 trail bytes give 756 pairs; with the 128 single bytes before them the
    // run is 1640 bytes long.
    for (int lead = 0x81; lead <= 0xFE; lead += 3)
        for (int trail = 0x40; trail <= 0xFE; trail += 11)
        {
            bytes += char(lead);
            bytes += char(trail);
        }
    for (const char *page : kCodePages)
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *converter = ucnv_open(page, &status);
        if (U_FAILURE(status))
        {
            out << page << ": missing\n";
            continue;
        }
        // Room for two units per byte and a terminator: 1640 bytes give 3281 units.
        std::u16string units(bytes.size() * 2 + 1, u'\0');
        int32_t count = ucnv_toUChars(converter, units.data(), int32_t(units.size()), bytes.data(),
                                      int32_t(bytes.size()), &status);
        out << page << ": " << (U_FAILURE(status) ? "failed" : Units(units.data(), count));
        std::string back(units.size() * 4, '\0');
        // ICU calls do nothing when handed a status that already holds a failure, so the way back
        // needs a fresh one.
        status = U_ZERO_ERROR;
        ucnv_reset(converter);
        // The bytes are written out, not compared with the input: a byte without a mapping decodes
        // to a substitute, so the round trip need not restore it.
        int32_t length = ucnv_fromUChars(converter, back.data(), int32_t(back.size()), units.data(),
                                         count, &status);
        out << "; "
            << (U_FAILURE(status) ? "failed"
                                  : Hex(reinterpret_cast<const uint8_t *>(back.data()), length))
            << "\n";
        ucnv_close(converter);
    }
    out << "macintosh, ISO 8859-15:";
    // The counter is wider than a byte; a uint8_t would wrap after 0xFF and the loop would not
    // end.
    for (uint32_t byte = 0x80; byte <= 0xFF; byte++)
        out << " " << RyUnicodeMapFromMacRoman(uint8_t(byte));
    // The eight characters that ISO 8859-15 has in place of others in ISO 8859-1.
    for (uint32_t codepoint : {0x20ACu, 0x160u, 0x161u, 0x17Du, 0x17Eu, 0x152u, 0x153u, 0x178u})
    {
        uint8_t byte = 0;
        // The cast makes the stream print a number instead of a character, and -1 cannot be
        // mistaken for a byte.
        out << " " << (RyUnicodeMapToISO885915(codepoint, byte) ? int(byte) : -1);
    }
    out << "\n";
}

} // namespace

// The names must match the comparisons in RyIcuReachDescribe. The cut test also makes its test
// names from them by dropping the hyphens, so they must stay distinct without those.
const std::vector<std::string> &RyIcuReachCategories()
{
    static const std::vector<std::string> kCategories = {
        "collators",     "date-formats", "break-iterators",
        "case-mappings", "normalisers",  "converters",
    };
    return kCategories;
}

const std::vector<std::string> &RyIcuReachUserLocales()
{
    // Read from the file once, at the first call; the returned reference stays valid afterwards.
    static const std::vector<std::string> kLocales = []
    {
        // Each line is "name codeset"; the name's own code set ("de_DE.UTF-8@euro") changes
        // nothing ICU reads, so one name stands for them all.
        std::set<std::string> names;
        // If the file cannot be opened, the loop reads nothing and the list is empty, which the
        // cut test catches by asking for more than 100 names.
        std::ifstream file(kSupportedLocales);
        std::string line;
        while (std::getline(file, line))
        {
            std::string name = line.substr(0, line.find(' '));
            size_t dot = name.find('.');
            // In "de_DE.UTF-8@euro" the dot is at 5 and the @ at 11, so 6 characters go and
            // "de_DE@euro" is left; "de_DE.UTF-8" has no @ and loses everything from the dot on.
            if (dot != std::string::npos)
                name.erase(dot, name.find('@') == std::string::npos ? std::string::npos
                                                                    : name.find('@') - dot);
            if (!name.empty()) names.insert(name);
        }
        // The set has dropped duplicates and sorted the names, so the order of lines does not
        // depend on the order in the file.
        return std::vector<std::string>(names.begin(), names.end());
    }();
    return kLocales;
}

// An unknown category matches no branch and gives an empty string. The cut test compares this text
// with the other program's as a whole, so it must not contain anything that varies between runs,
// such as addresses or the current time.
std::string RyIcuReachDescribe(const std::string &category)
{
    std::ostringstream out;
    if (category == "collators")
        DescribeCollators(out);
    else if (category == "date-formats")
        DescribeDateFormats(out);
    else if (category == "break-iterators")
        DescribeBreakIterators(out);
    else if (category == "case-mappings")
        DescribeCaseMappings(out);
    else if (category == "normalisers")
        DescribeNormalisers(out);
    else if (category == "converters")
        DescribeConverters(out);
    return out.str();
}

// Gives the language's name in English, or an empty string when a step fails. Each object is
// released at the level that created it, so a failure further in still frees what came before.
std::string RyIcuReachDisplayLanguage(const char *name)
{
    std::string answer;
    RyStringRef text;
    RyStringRef english_name;
    if (!RyStringCreateWithCString(name, text)) return answer;
    if (RyStringCreateWithCString("en_US", english_name))
    {
        RyLocaleRef locale;
        RyLocaleRef english;
        if (RyLocaleCreateWithName(text, locale))
        {
            if (RyLocaleCreateWithName(english_name, english))
            {
                RyStringRef display;
                char *bytes;
                if (RyLocaleCopyDisplayLanguage(locale, english, display))
                {
                    if (RyStringConvertToCString(display, bytes))
                    {
                        // Copies the characters into the string, so the buffer can be freed right
                        // after.
                        answer = bytes;
                        RyMemoryDeallocate(bytes);
                    }
                    RyValueRelease(display);
                }
                RyLocaleRelease(english);
            }
            RyLocaleRelease(locale);
        }
        RyValueRelease(english_name);
    }
    RyValueRelease(text);
    return answer;
}

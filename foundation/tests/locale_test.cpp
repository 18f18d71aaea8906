// Locales and break iterators.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unicode/locid.h>

#include "foundation/text/locale_internal.h"
#include "test_support.h"

namespace
{

// Owns one locale reference.
class OwnedLocale
{
  public:
    explicit OwnedLocale(const char *name)
    {
        // A constructor can't use ASSERT_TRUE, which returns from the function, so a failure is
        // only recorded here. The temporary name string lives until the call is over.
        EXPECT_TRUE(RyLocaleCreateWithName(MakeNative(name), m_locale));
    }
    // Takes over the caller's reference without retaining it, so the caller must not release it as
    // well.
    explicit OwnedLocale(RyLocaleRef locale) : m_locale(locale) {}
    // A copy would hold the same reference without having retained it, and the two destructors
    // would release it twice.
    OwnedLocale(const OwnedLocale &) = delete;
    OwnedLocale &operator=(const OwnedLocale &) = delete;
    ~OwnedLocale() { RyLocaleRelease(m_locale); }
    // Lends the reference without adding one, so the result must not be used after this owner is
    // gone.
    operator RyLocaleRef() const { return m_locale; }

  private:
    RyLocaleRef m_locale = nullptr;
};

// Owns one break iterator handle.
class OwnedIterator
{
  public:
    // The handle is released by the destructor, so tests that return early through an ASSERT give
    // it up too.
    OwnedIterator(RyLocaleRef locale, uint32_t kind)
    {
        EXPECT_TRUE(RyLocaleBreakIteratorCreate(locale, kind, m_iterator));
    }
    OwnedIterator(const OwnedIterator &) = delete;
    OwnedIterator &operator=(const OwnedIterator &) = delete;
    ~OwnedIterator() { RyLocaleBreakIteratorRelease(m_iterator); }
    operator RyLocaleBreakIteratorRef() const { return m_iterator; }

  private:
    RyLocaleBreakIteratorRef m_iterator = nullptr;
};

std::u16string TextOfString(RyStringRef string)
{
    return TextOf(string);
}

// Fixes the default locale that the word, sentence and line tests count on. The missing script
// reads as an empty string, and the ICU name of a null locale is that of the default.
TEST(LocaleTest, DefaultLocaleIsUSEnglish)
{
    ASSERT_NE(kRyDefaultLocale, nullptr);
    EXPECT_EQ(TextOfString(RyLocaleGetName(kRyDefaultLocale)), u"en_US");
    EXPECT_EQ(TextOfString(RyLocaleGetLanguage(kRyDefaultLocale)), u"en");
    EXPECT_EQ(TextOfString(RyLocaleGetCountry(kRyDefaultLocale)), u"US");
    EXPECT_EQ(TextOfString(RyLocaleGetScript(kRyDefaultLocale)), u"");
    EXPECT_STREQ(RyLocaleGetICUName(nullptr), "en_US");
    EXPECT_STREQ(RyLocaleGetICULocale(kRyDefaultLocale).getName(), "en_US");
}

TEST(LocaleTest, NamesOfTheParts)
{
    OwnedLocale french("fr");
    EXPECT_EQ(TextOfString(RyLocaleGetCountry(french)), u"");
    // Asked a second time on purpose: an empty part has to give the same answer again as on the
    // first call.
    EXPECT_EQ(TextOfString(RyLocaleGetCountry(french)), u"");
    EXPECT_EQ(TextOfString(RyLocaleGetLanguage(french)), u"fr");
    OwnedLocale chinese("zh_Hans_CN");
    EXPECT_EQ(TextOfString(RyLocaleGetScript(chinese)), u"Hans");
    EXPECT_EQ(TextOfString(RyLocaleGetCountry(chinese)), u"CN");
    EXPECT_EQ(TextOfString(RyLocaleGetName(chinese)), u"zh_Hans_CN");
    // A name ICU does not know still makes a locale.
    OwnedLocale unknown("xx_YY");
    EXPECT_EQ(TextOfString(RyLocaleGetLanguage(unknown)), u"xx");
}

TEST(LocaleTest, ReferenceCounting)
{
    OwnedLocale locale("de_DE");
    // Retain returns the reference it was given, so the locale now has one reference more; the
    // release takes that one back and the name stays readable through the owner.
    EXPECT_EQ(RyLocaleRetain(locale), static_cast<RyLocaleRef>(locale));
    RyLocaleRelease(locale);
    EXPECT_EQ(TextOfString(RyLocaleGetName(locale)), u"de_DE");
}

// The first locale is the one described, the second the language the answer is written in: the
// language of "fr" is "French" for English and "français" for French.
TEST(LocaleTest, DisplayNamesInTheDisplayLocale)
{
    OwnedLocale french("fr");
    OwnedLocale english("en_US");
    RyOwned<RyString> text;
    ASSERT_TRUE(RyLocaleCopyDisplayLanguage(french, english, text.out()));
    EXPECT_EQ(TextOf(text), u"French");
    ASSERT_TRUE(RyLocaleCopyDisplayLanguage(french, french, text.out()));
    EXPECT_EQ(TextOf(text), u"fran\u00E7ais");
    ASSERT_TRUE(RyLocaleCopyDisplayCountry(english, french, text.out()));
    EXPECT_EQ(TextOf(text), u"\u00C9tats-Unis");
    ASSERT_TRUE(RyLocaleCopyDisplayName(english, english, text.out()));
    EXPECT_EQ(TextOf(text), u"English (United States)");
    OwnedLocale chinese("zh_Hans_CN");
    ASSERT_TRUE(RyLocaleCopyDisplayScript(chinese, english, text.out()));
    EXPECT_EQ(TextOf(text), u"Simplified Han");
}

TEST(LocaleTest, Orientations)
{
    OwnedLocale arabic("ar");
    EXPECT_EQ(RyLocaleGetCharacterOrientation(arabic), kRyLocaleRightToLeft);
    EXPECT_EQ(RyLocaleGetCharacterOrientation(kRyDefaultLocale), kRyLocaleLeftToRight);
    EXPECT_EQ(RyLocaleGetLineOrientation(kRyDefaultLocale), kRyLocaleTopToBottom);
}

// The Windows identifiers 0x409 and 0x40C stand for US English and the French of France.
TEST(LocaleTest, CreateWithWindowsLocaleIdentifier)
{
    RyLocaleRef locale;
    ASSERT_TRUE(RyLocaleCreateWithLCID(0x409, locale));
    // The owner takes over the reference, which frees the plain variable for the second creation.
    OwnedLocale owned(locale);
    EXPECT_EQ(TextOfString(RyLocaleGetName(owned)), u"en_US");
    ASSERT_TRUE(RyLocaleCreateWithLCID(0x40C, locale));
    OwnedLocale french(locale);
    EXPECT_EQ(TextOfString(RyLocaleGetName(french)), u"fr_FR");
}

// The three variables are emptied first because LC_ALL and LC_MESSAGES take precedence over LANG
// for messages, and a value from the machine running the test would otherwise hide the one set
// here. The environment belongs to the whole process, so the old values are put back at the end.
TEST(LocaleTest, UserLocaleFromTheEnvironment)
{
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string old[3];
    bool had[3];
    for (int i = 0; i < 3; i++)
    {
        const char *value = std::getenv(names[i]);
        // Kept apart from the value, because a variable that was set to nothing must be restored
        // as set, and one that was absent must be removed again.
        had[i] = value != nullptr;
        // Copied into a string, since the pointer from getenv may no longer hold the old value
        // once the environment is changed.
        old[i] = had[i] ? value : "";
        unsetenv(names[i]);
    }
    RyLocaleRef locale;
    // The code set after the dot is expected to be dropped, which leaves "fr_FR" as the name.
    setenv("LANG", "fr_FR.UTF-8", 1);
    ASSERT_TRUE(RyLocaleCreateForUser(locale));
    {
        OwnedLocale user(locale);
        EXPECT_EQ(TextOfString(RyLocaleGetName(user)), u"fr_FR");
        EXPECT_EQ(TextOfString(RyLocaleGetLanguage(user)), u"fr");
    }
    // "C" names no language, so the user's locale becomes US English.
    setenv("LANG", "C.UTF-8", 1);
    ASSERT_TRUE(RyLocaleCreateForUser(locale));
    {
        OwnedLocale user(locale);
        EXPECT_EQ(TextOfString(RyLocaleGetName(user)), u"en_US");
    }
    for (int i = 0; i < 3; i++)
        if (had[i])
            setenv(names[i], old[i].c_str(), 1);
        else
            unsetenv(names[i]);
}

// The breaks of "Hi, there" are at 0, 2, 3, 4 and 9. Next and Advance move a shared position: from
// 3, one step gives 4, two back give 2, two forward give 4 again. Stepping beyond either end
// answers -1. Spaces and punctuation have breaks around them like words do.
TEST(LocaleTest, WordIteratorBoundaries)
{
    OwnedIterator words(kRyDefaultLocale, kRyLocaleBreakWord);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(words, MakeNative("Hi, there")));
    EXPECT_EQ(RyLocaleBreakIteratorNext(words), 2);
    EXPECT_EQ(RyLocaleBreakIteratorNext(words), 3);
    EXPECT_EQ(RyLocaleBreakIteratorAdvance(words, 1), 4);
    EXPECT_EQ(RyLocaleBreakIteratorAdvance(words, -2), 2);
    EXPECT_EQ(RyLocaleBreakIteratorAdvance(words, 2), 4);
    EXPECT_EQ(RyLocaleBreakIteratorNext(words), 9);
    EXPECT_EQ(RyLocaleBreakIteratorNext(words), -1);
    EXPECT_EQ(RyLocaleBreakIteratorAdvance(words, -10), -1);
    EXPECT_TRUE(RyLocaleBreakIteratorIsBreak(words, 4));
    EXPECT_FALSE(RyLocaleBreakIteratorIsBreak(words, 5));
    // Preceding and Following look strictly before and after the offset: 6 lies inside "there" and
    // gives its start, 4, while 4 itself gives 9. With nothing on that side, as before 0 or after
    // 9, the answer is -1.
    EXPECT_EQ(RyLocaleBreakIteratorPreceding(words, 6), 4);
    EXPECT_EQ(RyLocaleBreakIteratorPreceding(words, 0), -1);
    EXPECT_EQ(RyLocaleBreakIteratorFollowing(words, 4), 9);
    EXPECT_EQ(RyLocaleBreakIteratorFollowing(words, 9), -1);
}

TEST(LocaleTest, NextWordSkipsSpacesAndPunctuation)
{
    // Kept in a variable because each search below takes the text as well as the iterator.
    RyOwned<RyString> text = MakeNative("Hi, there");
    OwnedIterator words(kRyDefaultLocale, kRyLocaleBreakWord);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(words, text));
    // The range is both input and output: each search goes on from where the last found word
    // ended, so the first starts from an empty range at 0. The second call starts at 2, passes
    // over the comma and the space and gives {4, 5}.
    RyRange range = {0, 0};
    ASSERT_TRUE(RyLocaleBreakIteratorNextWord(text, words, range));
    EXPECT_EQ(range.offset, 0u);
    EXPECT_EQ(range.length, 2u);
    ASSERT_TRUE(RyLocaleBreakIteratorNextWord(text, words, range));
    EXPECT_EQ(range.offset, 4u);
    EXPECT_EQ(range.length, 5u);
    EXPECT_FALSE(RyLocaleBreakIteratorNextWord(text, words, range));
}

// The pair is units 2 and 3 and "x" is unit 4, so the word is {2, 3}, with its length still in
// UTF-16 units. Neither half of a pair is a letter by itself, so the word is found as starting
// with one only if the two are read together. The hyphens are no words, so the second search finds
// nothing.
TEST(LocaleTest, NextWordCountsSurrogatePairsAsOneCodePoint)
{
    // U+1D400 MATHEMATICAL BOLD CAPITAL A is a letter outside the BMP.
    RyOwned<RyString> text = MakeString(u"- \U0001D400x -");
    OwnedIterator words(kRyDefaultLocale, kRyLocaleBreakWord);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(words, text));
    RyRange range = {0, 0};
    ASSERT_TRUE(RyLocaleBreakIteratorNextWord(text, words, range));
    EXPECT_EQ(range.offset, 2u);
    EXPECT_EQ(range.length, 3u);
    EXPECT_FALSE(RyLocaleBreakIteratorNextWord(text, words, range));
}

// Handles for the same locale and kind work on one iterator, so setting a text through one of them
// changes what the others walk. Set the text and finish the walk before another handle of that
// kind is given a text.
TEST(LocaleTest, HandlesOfOneKindShareTheirIterator)
{
    OwnedLocale locale("en_US");
    OwnedIterator first(locale, kRyLocaleBreakWord);
    OwnedIterator second(locale, kRyLocaleBreakWord);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(first, MakeNative("one two")));
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(second, MakeNative("three four")));
    // The first handle now iterates the second's text.
    EXPECT_EQ(RyLocaleBreakIteratorNext(first), 5);
    EXPECT_EQ(RyLocaleBreakIteratorNext(first), 6);
    EXPECT_EQ(RyLocaleBreakIteratorNext(first), 10);
}

TEST(LocaleTest, ReleasingTheHandleWhoseTextIsSetLeavesTheIteratorSafe)
{
    OwnedLocale locale("en_US");
    OwnedIterator first(locale, kRyLocaleBreakWord);
    // A plain reference and not an OwnedIterator, because the test releases the handle itself
    // halfway and a destructor would release it again.
    RyLocaleBreakIteratorRef second;
    ASSERT_TRUE(RyLocaleBreakIteratorCreate(locale, kRyLocaleBreakWord, second));
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(second, MakeNative("three four")));
    RyLocaleBreakIteratorRelease(second);
    // The shared iterator reads no freed text: it has none left.
    EXPECT_EQ(RyLocaleBreakIteratorNext(first), -1);
}

TEST(LocaleTest, EveryKindOfIterator)
{
    RyOwned<RyString> text = MakeNative("One sentence. Another one.");
    // The loop relies on the kinds being consecutive numbers from character to title.
    for (uint32_t kind = kRyLocaleBreakCharacter; kind <= kRyLocaleBreakTitle; kind++)
    {
        OwnedIterator iterator(kRyDefaultLocale, kind);
        ASSERT_TRUE(RyLocaleBreakIteratorSetText(iterator, text)) << kind;
        EXPECT_GT(RyLocaleBreakIteratorNext(iterator), 0) << kind;
    }
    OwnedIterator sentences(kRyDefaultLocale, kRyLocaleBreakSentence);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(sentences, text));
    // The space after the full stop belongs to the first sentence, so the break is at 14 and not
    // at 13; the second ends with the text at 26.
    EXPECT_EQ(RyLocaleBreakIteratorNext(sentences), 14);
    EXPECT_EQ(RyLocaleBreakIteratorNext(sentences), 26);
    OwnedIterator lines(kRyDefaultLocale, kRyLocaleBreakLine);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(lines, text));
    // A line may break after a space, so the first chance is at 4, behind "One" and its space.
    EXPECT_EQ(RyLocaleBreakIteratorNext(lines), 4);
    OwnedIterator characters(kRyDefaultLocale, kRyLocaleBreakCharacter);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(characters, MakeString(u"e\u0301x")));
    // The letter and its combining mark are one character, which puts the first break at 2.
    EXPECT_EQ(RyLocaleBreakIteratorNext(characters), 2);
}

// Creating the handle and setting its text still succeed. The calls after that answer as if there
// were no boundaries, -1 for a position and false for a test, so an unknown kind shows up in the
// answers and not as a failed creation.
TEST(LocaleTest, KindOutsideTheRangeGivesAHandleWithoutIterator)
{
    OwnedIterator none(kRyDefaultLocale, 5);
    ASSERT_TRUE(RyLocaleBreakIteratorSetText(none, MakeNative("abc")));
    EXPECT_EQ(RyLocaleBreakIteratorNext(none), -1);
    EXPECT_EQ(RyLocaleBreakIteratorAdvance(none, 1), -1);
    EXPECT_FALSE(RyLocaleBreakIteratorIsBreak(none, 0));
    EXPECT_EQ(RyLocaleBreakIteratorPreceding(none, 2), -1);
    EXPECT_EQ(RyLocaleBreakIteratorFollowing(none, 0), -1);
}

} // namespace

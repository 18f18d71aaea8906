// Locales and break iterators. A locale is a plain reference-counted object (not a foundation
// value) over an ICU locale, with four cached names and one shared ICU break iterator per kind,
// created on first use. An iterator handle is the locale's iterator of its kind (shared, not a
// copy) with an owned copy of the text last given to it; every position is a UTF-16 code-unit
// offset into that text. A handle must not outlive its locale.
#pragma once

#include "foundation/api.h"

struct RyLocale;
typedef RyLocale *RyLocaleRef;

struct RyLocaleBreakIterator;
typedef RyLocaleBreakIterator *RyLocaleBreakIteratorRef;

// Break iterator kinds, ICU's numbers.
enum RyLocaleBreakKind : uint32_t
{
    kRyLocaleBreakCharacter = 0,
    kRyLocaleBreakWord = 1,
    kRyLocaleBreakLine = 2,
    kRyLocaleBreakSentence = 3,
    kRyLocaleBreakTitle = 4,
};

// Layout orientations, ICU's numbers.
enum RyLocaleOrientation : uint32_t
{
    kRyLocaleLeftToRight = 0,
    kRyLocaleRightToLeft = 1,
    kRyLocaleTopToBottom = 2,
    kRyLocaleBottomToTop = 3,
};

// The foundation's "en_US" locale, made at start-up.
RY_API RyLocaleRef kRyDefaultLocale;

RY_API [[nodiscard]] bool RyLocaleCreateWithName(RyStringRef name, RyLocaleRef &r_locale);
RY_API [[nodiscard]] bool RyLocaleCreateWithLCID(uint32_t lcid, RyLocaleRef &r_locale);
// The user's locale. Windows names it by a locale identifier; here the process's environment
// names it, and ICU makes its canonical name as it would an identifier's.
RY_API [[nodiscard]] bool RyLocaleCreateForUser(RyLocaleRef &r_locale);
RY_API RyLocaleRef RyLocaleRetain(RyLocaleRef locale);
RY_API void RyLocaleRelease(RyLocaleRef locale);

// Borrowed strings cached by the locale; empty for a part the locale does not have.
RY_API RyStringRef RyLocaleGetName(RyLocaleRef locale);
RY_API RyStringRef RyLocaleGetLanguage(RyLocaleRef locale);
RY_API RyStringRef RyLocaleGetCountry(RyLocaleRef locale);
RY_API RyStringRef RyLocaleGetScript(RyLocaleRef locale);

// New strings for the caller, written in the display locale's language.
RY_API [[nodiscard]] bool RyLocaleCopyDisplayName(RyLocaleRef locale, RyLocaleRef display_locale,
                                                  RyStringRef &r_string);
RY_API [[nodiscard]] bool
RyLocaleCopyDisplayLanguage(RyLocaleRef locale, RyLocaleRef display_locale, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyLocaleCopyDisplayCountry(RyLocaleRef locale, RyLocaleRef display_locale,
                                                     RyStringRef &r_string);
RY_API [[nodiscard]] bool RyLocaleCopyDisplayScript(RyLocaleRef locale, RyLocaleRef display_locale,
                                                    RyStringRef &r_string);

RY_API uint32_t RyLocaleGetLineOrientation(RyLocaleRef locale);
RY_API uint32_t RyLocaleGetCharacterOrientation(RyLocaleRef locale);

// False when ICU cannot make the locale's iterator of the kind; a kind outside 0 to 4 gives a
// handle without an iterator, which finds no boundaries.
RY_API [[nodiscard]] bool RyLocaleBreakIteratorCreate(RyLocaleRef locale, uint32_t kind,
                                                      RyLocaleBreakIteratorRef &r_iterator);
RY_API [[nodiscard]] bool RyLocaleBreakIteratorSetText(RyLocaleBreakIteratorRef iterator,
                                                       RyStringRef string);
// Boundaries answer -1 when there is none.
RY_API int32_t RyLocaleBreakIteratorNext(RyLocaleBreakIteratorRef iterator);
RY_API int32_t RyLocaleBreakIteratorAdvance(RyLocaleBreakIteratorRef iterator, int32_t count);
RY_API [[nodiscard]] bool RyLocaleBreakIteratorIsBreak(RyLocaleBreakIteratorRef iterator,
                                                       uint32_t offset);
RY_API int32_t RyLocaleBreakIteratorPreceding(RyLocaleBreakIteratorRef iterator, uint32_t offset);
RY_API int32_t RyLocaleBreakIteratorFollowing(RyLocaleBreakIteratorRef iterator, uint32_t offset);
// From a word iterator whose current boundary is the end of the range: the next segment that
// holds a word part becomes the range.
RY_API [[nodiscard]] bool RyLocaleBreakIteratorNextWord(RyStringRef string,
                                                        RyLocaleBreakIteratorRef iterator,
                                                        RyRange &x_range);
RY_API void RyLocaleBreakIteratorRelease(RyLocaleBreakIteratorRef iterator);

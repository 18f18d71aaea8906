// Locales over ICU and the break iterators they share.
#include "foundation/text/locale_internal.h"

#include <unicode/locid.h>
#include <unicode/ubrk.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <cstring>
#include <new>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "platform/host/host_locale.h"

namespace
{

// Bounds the per-locale arrays of shared iterators. Kind numbers below it are cast straight to
// ICU's UBreakIteratorType, so they must keep ICU's numbering.
constexpr uint32_t kBreakKinds = 5;
constexpr const char *kDefaultName = "en_US";

} // namespace

// A counted locale. It owns its ICU locale, the four cached strings and one break iterator per
// kind, and the last release frees them all. Each break iterator is shared by every handle of its
// kind, so only one handle's text can be current at a time.
struct RyLocale
{
    uint32_t references;
    icu::Locale *icu;
    // The four strings start out empty and are filled by CachedName the first time a getter asks
    // for them.
    RyStringRef name;
    RyStringRef language;
    RyStringRef country;
    RyStringRef script;
    // Opened on the first request for a kind and then kept, so a null slot means that kind has not
    // been opened yet.
    UBreakIterator *iterators[kBreakKinds];
    // The handle whose text each shared iterator reads, so that releasing that handle takes
    // its text away from the iterator too.
    RyLocaleBreakIterator *readers[kBreakKinds];
};

// One user's view of a locale's shared iterator. The handle owns its text but borrows the locale
// and the iterator: creating it takes no reference, so the locale must outlive the handle, whose
// release still reads the locale's readers.
struct RyLocaleBreakIterator
{
    RyLocaleRef locale;
    uint32_t kind;
    // Null when the kind is out of range; the movement functions then return -1 and the boundary
    // test returns false.
    UBreakIterator *iterator;
    // The UTF-16 copy that the ICU iterator reads in place, so it must stay allocated while this
    // handle is the reader.
    char16_t *text;
};

// Stands in wherever a null locale is passed to RyLocaleGetICULocale. It is null before
// RyLocaleInitialize and after RyLocaleFinalize.
RyLocaleRef kRyDefaultLocale;

namespace
{

// Builds a locale with one reference, which belongs to the caller. The result is written only on
// success, so a failure leaves the caller's variable as it was.
bool CreateWithICUName(const char *name, RyLocaleRef &r_locale)
{
    RyLocaleRef locale;
    if (!RyMemoryNew(locale)) return false;
    // The ICU locale lives in a block of our own, so that running short of memory is the
    // foundation's error rather than an exception; ICU's constructors never throw.
    void *block;
    if (!RyMemoryAllocate(sizeof(icu::Locale), block))
    {
        RyMemoryDelete(locale);
        return false;
    }
    locale->icu = new (block) icu::Locale(name);
    locale->references = 1;
    locale->name = RyValueRetain(kRyEmptyString);
    locale->language = RyValueRetain(kRyEmptyString);
    locale->country = RyValueRetain(kRyEmptyString);
    locale->script = RyValueRetain(kRyEmptyString);
    r_locale = locale;
    return true;
}

// The cached string, remade from the ICU locale while it is empty.
RyStringRef CachedName(RyStringRef &x_cache, const char *part)
{
    RyStringRef made;
    // A part that ICU reports as empty, such as the country of plain "en", leaves the cache empty
    // and is simply asked for again next time. A failed string creation does the same, so the
    // getter returns the empty string and a later call retries.
    if (RyStringIsEmpty(x_cache) && part != nullptr && *part != 0 &&
        RyStringCreateWithCString(part, made))
    {
        RyValueRelease(x_cache);
        x_cache = made;
    }
    // The cache keeps its reference: the result is borrowed and a caller that stores it must
    // retain it.
    return x_cache;
}

const icu::Locale &DisplayLocale(RyLocaleRef display_locale)
{
    return RyLocaleGetICULocale(display_locale);
}

bool CopyText(const icu::UnicodeString &text, RyStringRef &r_string)
{
    return RyStringCreateWithChars(reinterpret_cast<const char16_t *>(text.getBuffer()),
                                   uint32_t(text.length()), r_string);
}

// ICU's four layouts run from 0 to 3 and are passed on by number. The value after them, for an
// unknown layout, becomes left to right.
uint32_t Orientation(ULayoutType layout)
{
    return layout <= ULOC_LAYOUT_BTT ? uint32_t(layout) : kRyLocaleLeftToRight;
}

// ICU takes signed offsets. An offset of 3000000000 is clamped to 2147483647, where a plain cast
// would turn it negative.
int32_t Offset(uint32_t offset)
{
    return offset > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(offset);
}

int32_t Boundary(int32_t boundary)
{
    return boundary == UBRK_DONE ? -1 : boundary;
}

// Hands an empty text to a shared iterator whose text goes away.
void Detach(RyLocaleBreakIteratorRef iterator)
{
    RyLocaleRef locale = iterator->locale;
    // If another handle has set its text since, the iterator no longer reads this one's, and
    // clearing it would take the text from the other handle.
    if (iterator->iterator == nullptr || locale->readers[iterator->kind] != iterator) return;
    // Static because ICU keeps a pointer to the text, which has to remain valid after this
    // function returns.
    static const UChar kNothing[1] = {0};
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator->iterator, kNothing, 0, &status);
    locale->readers[iterator->kind] = nullptr;
}

} // namespace

bool RyLocaleCreateWithName(RyStringRef name, RyLocaleRef &r_locale)
{
    char *native;
    if (!RyStringConvertToCString(name, native)) return false;
    bool created =
        CreateWithICUName(std::strcmp(native, kDefaultName) == 0 ? kDefaultName : native, r_locale);
    // ICU copies the name into its locale, so the converted string can go whether or not the
    // creation succeeded.
    RyMemoryDeallocate(native);
    return created;
}

bool RyLocaleCreateWithLCID(uint32_t lcid, RyLocaleRef &r_locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // With no buffer, ICU only measures: it returns the length without the terminator and reports
    // an overflow, which is the expected outcome here. For "en_US" the length is 5 and the buffer
    // below gets 6 units.
    int32_t length = uloc_getLocaleForLCID(lcid, nullptr, 0, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return false;
    char *name;
    if (!RyMemoryAllocateUnits(size_t(length) + 1, name)) return false;
    // ICU functions return at once when handed a failed status, so the overflow from measuring
    // must be cleared before the second call.
    status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, name, length + 1, &status);
    bool created = U_SUCCESS(status) && CreateWithICUName(name, r_locale);
    RyMemoryDeallocate(name);
    return created;
}

bool RyLocaleCreateForUser(RyLocaleRef &r_locale)
{
    // Windows names the user's locale by an identifier, whose ICU name RyLocaleCreateWithLCID
    // asks ICU for. The host names it in POSIX form ("fr_FR.UTF-8", "de_DE@euro"): ICU's
    // canonical form of that name, which drops the code set, is the ICU name here.
    const char *host_name = HostUserDefaultLocaleName();
    UErrorCode status = U_ZERO_ERROR;
    // Measures first and fills afterwards, as in RyLocaleCreateWithLCID, with the same reset of
    // the status between the two calls.
    int32_t length = uloc_canonicalize(host_name, nullptr, 0, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return false;
    char *name;
    if (!RyMemoryAllocateUnits(size_t(length) + 1, name)) return false;
    status = U_ZERO_ERROR;
    uloc_canonicalize(host_name, name, length + 1, &status);
    bool created = U_SUCCESS(status) && CreateWithICUName(name, r_locale);
    RyMemoryDeallocate(name);
    return created;
}

RyLocaleRef RyLocaleRetain(RyLocaleRef locale)
{
    locale->references++;
    return locale;
}

void RyLocaleRelease(RyLocaleRef locale)
{
    // Null is accepted here, whereas RyLocaleRetain needs a real locale.
    if (locale == nullptr || --locale->references != 0) return;
    for (UBreakIterator *iterator : locale->iterators)
        ubrk_close(iterator);
    RyValueRelease(locale->name);
    RyValueRelease(locale->language);
    RyValueRelease(locale->country);
    RyValueRelease(locale->script);
    // The ICU locale was constructed in place in a block from RyMemoryAllocate, so it is destroyed
    // explicitly before that block is given back.
    locale->icu->~Locale();
    RyMemoryDeallocate(locale->icu);
    RyMemoryDelete(locale);
}

RyStringRef RyLocaleGetName(RyLocaleRef locale)
{
    return CachedName(locale->name, locale->icu->getName());
}

RyStringRef RyLocaleGetLanguage(RyLocaleRef locale)
{
    return CachedName(locale->language, locale->icu->getLanguage());
}

RyStringRef RyLocaleGetCountry(RyLocaleRef locale)
{
    return CachedName(locale->country, locale->icu->getCountry());
}

RyStringRef RyLocaleGetScript(RyLocaleRef locale)
{
    return CachedName(locale->script, locale->icu->getScript());
}

bool RyLocaleCopyDisplayName(RyLocaleRef locale, RyLocaleRef display_locale, RyStringRef &r_string)
{
    icu::UnicodeString text;
    // ICU fills the text and returns a reference to it, so the result is copied while the local is
    // still alive. A null display locale means the default one.
    return CopyText(locale->icu->getDisplayName(DisplayLocale(display_locale), text), r_string);
}

bool RyLocaleCopyDisplayLanguage(RyLocaleRef locale, RyLocaleRef display_locale,
                                 RyStringRef &r_string)
{
    icu::UnicodeString text;
    return CopyText(locale->icu->getDisplayLanguage(DisplayLocale(display_locale), text), r_string);
}

bool RyLocaleCopyDisplayCountry(RyLocaleRef locale, RyLocaleRef display_locale,
                                RyStringRef &r_string)
{
    icu::UnicodeString text;
    return CopyText(locale->icu->getDisplayCountry(DisplayLocale(display_locale), text), r_string);
}

bool RyLocaleCopyDisplayScript(RyLocaleRef locale, RyLocaleRef display_locale,
                               RyStringRef &r_string)
{
    icu::UnicodeString text;
    return CopyText(locale->icu->getDisplayScript(DisplayLocale(display_locale), text), r_string);
}

uint32_t RyLocaleGetLineOrientation(RyLocaleRef locale)
{
    UErrorCode status = U_ZERO_ERROR;
    ULayoutType layout = uloc_getLineOrientation(locale->icu->getName(), &status);
    return U_SUCCESS(status) ? Orientation(layout) : kRyLocaleLeftToRight;
}

uint32_t RyLocaleGetCharacterOrientation(RyLocaleRef locale)
{
    UErrorCode status = U_ZERO_ERROR;
    ULayoutType layout = uloc_getCharacterOrientation(locale->icu->getName(), &status);
    return U_SUCCESS(status) ? Orientation(layout) : kRyLocaleLeftToRight;
}

const icu::Locale &RyLocaleGetICULocale(RyLocaleRef locale)
{
    // Falls back in two steps, first to the default locale and then to ICU's US locale, so there
    // is a result even before initialization. The reference is valid only as long as the locale
    // behind it.
    if (locale == nullptr) locale = kRyDefaultLocale;
    return locale == nullptr ? icu::Locale::getUS() : *locale->icu;
}

const char *RyLocaleGetICUName(RyLocaleRef locale)
{
    return RyLocaleGetICULocale(locale).getName();
}

bool RyLocaleBreakIteratorCreate(RyLocaleRef locale, uint32_t kind,
                                 RyLocaleBreakIteratorRef &r_iterator)
{
    UBreakIterator *shared = nullptr;
    if (kind < kBreakKinds)
    {
        // A failed open leaves the slot null, so the next request for this kind tries again.
        if (locale->iterators[kind] == nullptr)
        {
            UErrorCode status = U_ZERO_ERROR;
            UBreakIterator *made =
                ubrk_open(UBreakIteratorType(kind), locale->icu->getName(), nullptr, 0, &status);
            if (U_FAILURE(status)) return false;
            locale->iterators[kind] = made;
        }
        shared = locale->iterators[kind];
    }
    RyLocaleBreakIteratorRef iterator;
    if (!RyMemoryNew(iterator)) return false;
    iterator->locale = locale;
    iterator->kind = kind;
    iterator->iterator = shared;
    r_iterator = iterator;
    return true;
}

// Converts the string and points the shared iterator at the copy, which puts the iterator back at
// the start. Other handles of the same kind and locale then walk this text too, until one of them
// sets its own. If the conversion fails, the previous text stays in place.
bool RyLocaleBreakIteratorSetText(RyLocaleBreakIteratorRef iterator, RyStringRef string)
{
    char16_t *text;
    uint32_t count;
    if (!RyStringConvertToUnicode(string, text, count)) return false;
    if (iterator->iterator != nullptr)
    {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(iterator->iterator, reinterpret_cast<const UChar *>(text), Offset(count),
                     &status);
        iterator->locale->readers[iterator->kind] = iterator;
    }
    // The old text is freed only after the iterator has been moved to the new one, since until
    // then the iterator may still be reading it.
    RyMemoryDeallocate(iterator->text);
    iterator->text = text;
    return true;
}

int32_t RyLocaleBreakIteratorNext(RyLocaleBreakIteratorRef iterator)
{
    if (iterator->iterator == nullptr) return -1;
    return Boundary(ubrk_next(iterator->iterator));
}

int32_t RyLocaleBreakIteratorAdvance(RyLocaleBreakIteratorRef iterator, int32_t count)
{
    if (iterator->iterator == nullptr) return -1;
    // A count of 0 returns the current boundary without moving. In "one two" the word boundaries
    // are 0, 3, 4 and 7: from 0, a count of 2 gives 4, while a count of 5 runs past 7 and gives
    // -1.
    int32_t boundary = ubrk_current(iterator->iterator);
    for (; count > 0 && boundary != UBRK_DONE; count--)
        boundary = ubrk_next(iterator->iterator);
    for (; count < 0 && boundary != UBRK_DONE; count++)
        boundary = ubrk_previous(iterator->iterator);
    return Boundary(boundary);
}

bool RyLocaleBreakIteratorIsBreak(RyLocaleBreakIteratorRef iterator, uint32_t offset)
{
    // Not a pure query: ICU leaves the iterator at the first boundary at or after the offset, so a
    // following Next continues from there.
    return iterator->iterator != nullptr && ubrk_isBoundary(iterator->iterator, Offset(offset));
}

int32_t RyLocaleBreakIteratorPreceding(RyLocaleBreakIteratorRef iterator, uint32_t offset)
{
    if (iterator->iterator == nullptr) return -1;
    return Boundary(ubrk_preceding(iterator->iterator, Offset(offset)));
}

int32_t RyLocaleBreakIteratorFollowing(RyLocaleBreakIteratorRef iterator, uint32_t offset)
{
    if (iterator->iterator == nullptr) return -1;
    return Boundary(ubrk_following(iterator->iterator, Offset(offset)));
}

// Moves the range to the next segment that holds a word character, skipping spaces and
// punctuation. The iterator must stand at the end of the given range. For "Hi, you" with
// boundaries 0, 2, 3, 4 and 7, the range {0, 0} becomes {0, 2}; the next call passes over the
// comma and the space and gives {4, 3}. When no word is left, the result is false and the range is
// unchanged.
bool RyLocaleBreakIteratorNextWord(RyStringRef string, RyLocaleBreakIteratorRef iterator,
                                   RyRange &x_range)
{
    // The walk stays inside the string even when the iterator reads some other text.
    uint32_t length = RyStringGetLength(string);
    uint32_t start = x_range.offset + x_range.length;
    for (;;)
    {
        int32_t boundary = RyLocaleBreakIteratorNext(iterator);
        if (boundary < 0) return false;
        uint32_t end = uint32_t(boundary);
        for (uint32_t index = start; index < end && index < length;)
        {
            uint32_t codepoint = RyStringGetCodepointAtIndex(string, index);
            if (RyStringCodepointIsWordPart(codepoint))
            {
                x_range = {start, end - start};
                return true;
            }
            // Code points above 0xFFFF take two UTF-16 units; a step of one would land in the
            // middle of the pair.
            index += codepoint > 0xFFFF ? 2 : 1;
        }
        start = end;
    }
}

void RyLocaleBreakIteratorRelease(RyLocaleBreakIteratorRef iterator)
{
    if (iterator == nullptr) return;
    // Must come before the text is freed, because the shared iterator outlives the handle and may
    // still point into it.
    Detach(iterator);
    RyMemoryDeallocate(iterator->text);
    RyMemoryDelete(iterator);
}

bool RyLocaleInitialize(void)
{
    return CreateWithICUName(kDefaultName, kRyDefaultLocale);
}

void RyLocaleFinalize(void)
{
    // Drops only the module's own reference; a default locale retained elsewhere lives on.
    // Clearing the pointer makes later null lookups fall back to ICU's US locale.
    RyLocaleRelease(kRyDefaultLocale);
    kRyDefaultLocale = nullptr;
}

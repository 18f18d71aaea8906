/*
 * Converts UTF-16 text to a named code set through iconv and reports the code set of the
 * environment's locale. The conversion runs through a small stack chunk into a Sink, which counts
 * all output even when the caller's buffer is null or full, so one call can measure and a second
 * can fill.
 */
#include "platform/host/host_console.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace
{

constexpr const char *kHostUTF16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Collects converted bytes: into the caller's buffer while it has room, and counted always.
struct Sink
{
    char *bytes;
    uint32_t capacity;
    uint32_t needed;

    // Copies only what still fits but counts the whole chunk: with capacity 256 and needed at 250,
    // ten bytes store six and leave needed at 260. The cut may fall inside a multibyte character.
    void Put(const char *chunk, size_t size)
    {
        if (bytes != nullptr && needed < capacity)
        {
            size_t room = capacity - needed;
            std::memcpy(bytes + needed, chunk, size < room ? size : room);
        }
        needed += uint32_t(size);
    }
};

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

} // namespace

const char *HostConsoleOutputCodeSet(void)
{
    // The environment's locale is read without making it the process's own.
    static char s_codeset[64];
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(0));
    const char *codeset =
        locale != locale_t(0) ? nl_langinfo_l(CODESET, locale) : nl_langinfo(CODESET);
    // Copied before freelocale, which may invalidate the string. The last byte of the static
    // buffer is never written, so it stays zero; each call overwrites the earlier answer.
    std::strncpy(s_codeset, codeset, sizeof s_codeset - 1);
    if (locale != locale_t(0)) freelocale(locale);
    return s_codeset;
}

// Returns false only when iconv cannot open the pair. A short buffer still gives true, so callers
// must compare r_needed with capacity; no terminating zero is added.
bool HostWideCharToMultiByte(const char *codeset, const char16_t *units, uint32_t count,
                             char *r_bytes, uint32_t capacity, uint32_t &r_needed)
{
    iconv_t converter = iconv_open(codeset, kHostUTF16);
    if (converter == iconv_t(-1)) return false;
    Sink sink{r_bytes, capacity, 0};
    char chunk[256];
    auto *input = reinterpret_cast<char *>(const_cast<char16_t *>(units));
    size_t input_left = size_t(count) * sizeof(char16_t);
    while (input_left > 0)
    {
        char *output = chunk;
        size_t output_left = sizeof chunk;
        size_t result = iconv(converter, &input, &input_left, &output, &output_left);
        sink.Put(chunk, sizeof chunk - output_left);
        // E2BIG only means the chunk filled up; iconv has advanced input, so the loop resumes
        // there.
        if (result != size_t(-1) || errno == E2BIG) continue;
        // A character the code set lacks, or a surrogate without its partner: one "?" for the
        // whole character, and the conversion goes on after it.
        char16_t unit;
        std::memcpy(&unit, input, sizeof unit);
        char16_t next = 0;
        if (input_left >= 2 * sizeof(char16_t))
            std::memcpy(&next, input + sizeof(char16_t), sizeof next);
        // D83D DE00 skips four bytes for one "?", a lone D83D two.
        size_t skip = IsHighSurrogate(unit) && next >= 0xDC00 && next <= 0xDFFF
                          ? 2 * sizeof(char16_t)
                          : sizeof(char16_t);
        input += skip;
        input_left -= skip;
        sink.Put("?", 1);
    }
    // A null input makes iconv emit any sequence that returns a stateful code set to its initial
    // state.
    char *output = chunk;
    size_t output_left = sizeof chunk;
    iconv(converter, nullptr, nullptr, &output, &output_left);
    sink.Put(chunk, sizeof chunk - output_left);
    iconv_close(converter);
    r_needed = sink.needed;
    return true;
}

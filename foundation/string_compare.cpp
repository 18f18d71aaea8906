// Equality and hashing over the code points of a string, the same whatever its storage form.
#include "foundation/string_compare.h"

#include <unicode/uchar.h>

#include "foundation/string_encoding.h"
#include "foundation/string_internal.h"

namespace
{

// Reads strings through a CodepointReader, which turns native bytes or UTF-16 units into one
// stream of code points that both equality and hashing consume. Text therefore compares equal and
// hashes alike in either storage form. The two functions must go on treating the options in the
// same way, since strings that are equal under an option need equal hashes under it.
constexpr uint32_t kFnvOffset = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;

// Reads a string as code points, folded by simple case folding when asked.
class CodepointReader
{
  public:
    CodepointReader(const RyString *string, bool caseless)
        : m_storage(RyStringStorage(string)), m_caseless(caseless)
    {
    }

    bool AtEnd() const { return m_index >= m_storage->owned.length; }

    uint32_t Next()
    {
        uint32_t codepoint;
        if ((m_storage->flags & kRyStringFlagUnicode) == 0)
            codepoint = RyNativeCharMapToUnicode(m_storage->native[m_index++]);
        else
        {
            char16_t unit = m_storage->units[m_index++];
            codepoint = unit;
            // A high surrogate joins the next unit only if that is a low one: D83D DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = U+1F600. An unpaired surrogate is returned as it
            // stands.
            if (unit >= 0xD800 && unit <= 0xDBFF && m_index < m_storage->owned.length)
            {
                char16_t low = m_storage->units[m_index];
                if (low >= 0xDC00 && low <= 0xDFFF)
                {
                    codepoint = 0x10000 + ((uint32_t(unit) - 0xD800) << 10) + (low - 0xDC00);
                    m_index++;
                }
            }
        }
        return m_caseless ? uint32_t(u_foldCase(UChar32(codepoint), U_FOLD_CASE_DEFAULT))
                          : codepoint;
    }

  private:
    const RyString *m_storage;
    bool m_caseless;
    uint32_t m_index = 0;
};

bool IsCaseless(RyStringOptions options)
{
    return (options & kRyStringOptionCaseless) != 0;
}

uint32_t HashUnit(uint32_t hash, uint32_t unit)
{
    hash = (hash ^ (unit & 0xFF)) * kFnvPrime;
    return (hash ^ (unit >> 8)) * kFnvPrime;
}

} // namespace

bool RyStringIsEqualTo(RyStringRef left, RyStringRef right, RyStringOptions options)
{
    if (left == right)
        return true;
    bool caseless = IsCaseless(options);
    // Only an exact comparison may settle on the lengths alone.
    if (!caseless && RyStringGetLength(left) != RyStringGetLength(right))
        return false;
    CodepointReader a(left, caseless);
    CodepointReader b(right, caseless);
    while (!a.AtEnd() && !b.AtEnd())
        if (a.Next() != b.Next())
            return false;
    // One reader can run out first when lengths went unchecked, so "ab" against "abc" ends here as
    // unequal.
    return a.AtEnd() && b.AtEnd();
}

uint32_t RyStringHash(RyStringRef string, RyStringOptions options)
{
    CodepointReader reader(string, IsCaseless(options));
    uint32_t hash = kFnvOffset;
    while (!reader.AtEnd())
    {
        uint32_t codepoint = reader.Next();
        if (codepoint < 0x10000)
            hash = HashUnit(hash, codepoint);
        else
        {
            // Hashes the surrogate pair, as UTF-16 would store it: U+1F600 gives 0xD7C0 + 0x7D =
            // 0xD83D, then 0xDE00.
            hash = HashUnit(hash, 0xD7C0 + (codepoint >> 10));
            hash = HashUnit(hash, 0xDC00 | (codepoint & 0x3FF));
        }
    }
    return hash;
}

uint32_t RyStringHashValue(RyStringRef string)
{
    return RyStringHash(string, kRyStringOptionExact);
}

bool RyStringIsEqualToValue(RyStringRef left, RyStringRef right)
{
    return RyStringIsEqualTo(left, right, kRyStringOptionExact);
}

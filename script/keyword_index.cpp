// The index is built on first use: per table, an open-addressed array at least twice the row
// count, hashed over the names with ASCII letters folded to lower case, which is how the
// tables compare words. Each slot keeps the top bits of its name's hash beside the row number,
// so a probe rarely reads a name that cannot match.
#include "script/keyword_index.h"

namespace
{

// Room for every table at twice its row count, rounded up to a power of two.
constexpr uint32_t kPoolSize = 8192;

uint8_t Fold(char c)
{
    uint8_t byte = static_cast<uint8_t>(c);
    return byte >= 'A' && byte <= 'Z' ? uint8_t(byte + ('a' - 'A')) : byte;
}

uint32_t Hash(const char *word, uint32_t length)
{
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < length; i++)
        hash = (hash ^ Fold(word[i])) * 16777619u;
    return hash;
}

uint32_t NameLength(const char *name)
{
    uint32_t length = 0;
    while (name[length] != 0)
        length++;
    return length;
}

class KeywordIndex
{
  public:
    KeywordIndex()
    {
        uint32_t used = 0;
        for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
        {
            uint32_t count = kRyKeywordTables[table].count;
            uint32_t capacity = 4;
            while (capacity < 2 * count)
                capacity *= 2;
            if (used + capacity > kPoolSize)
            {
                // Too large for the pool: the table is searched as it is sorted.
                m_mask[table] = 0;
                continue;
            }
            m_start[table] = used;
            m_mask[table] = capacity - 1;
            used += capacity;
            const RyKeywordRow *rows = kRyKeywordTables[table].rows;
            for (uint32_t row = 0; row < count; row++)
            {
                uint32_t hash = Hash(rows[row].name, NameLength(rows[row].name));
                uint32_t slot = hash & m_mask[table];
                while (m_slots[m_start[table] + slot].row != 0)
                    slot = (slot + 1) & m_mask[table];
                m_slots[m_start[table] + slot] = {uint16_t(hash >> 16), uint16_t(row + 1)};
            }
        }
    }

    const RyKeywordRow *Lookup(RyKeywordTableIndex table, const char *word, uint32_t length) const
    {
        uint32_t mask = m_mask[table];
        if (mask == 0) return RyKeywordTableLookup(table, word, length);
        const RyKeywordRow *rows = kRyKeywordTables[table].rows;
        uint32_t hash = Hash(word, length);
        for (uint32_t slot = hash & mask;; slot = (slot + 1) & mask)
        {
            const Slot &entry = m_slots[m_start[table] + slot];
            if (entry.row == 0) return nullptr;
            if (entry.tag != uint16_t(hash >> 16)) continue;
            const RyKeywordRow &row = rows[entry.row - 1];
            if (RyKeywordCompare(row.name, word, length) == 0) return &row;
        }
    }

  private:
    struct Slot
    {
        uint16_t tag;
        // The row's number plus one; 0 for an empty slot.
        uint16_t row;
    };

    Slot m_slots[kPoolSize] = {};
    uint32_t m_start[kRyKeywordTableCount] = {};
    uint32_t m_mask[kRyKeywordTableCount] = {};
};

} // namespace

const RyKeywordRow *RyKeywordIndexLookup(RyKeywordTableIndex table, const char *word,
                                         uint32_t length)
{
    static const KeywordIndex index;
    return index.Lookup(table, word, length);
}

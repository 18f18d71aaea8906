// Hashed indexes over the word tables, for the parsers' hot path: every word of a script is
// looked up at least once, most of them in the factor table of over a thousand rows, and
// every word that is no keyword among the built-in constants as well. An index finds exactly
// the row the binary search over the sorted table finds.
#pragma once

#include <cstdint>

#include "script/keyword_tables.h"

// The row of a native word in a table, caselessly; null when the word is not in it.
const RyKeywordRow *RyKeywordIndexLookup(RyKeywordTableIndex table, const char *word,
                                         uint32_t length);

// One pool of open-addressed slots shared by the tables added to it. Each table gets at
// least twice its row count, hashed over the names with ASCII letters folded to lower case,
// which is how the tables compare words; each slot keeps the top bits of its name's hash
// beside the row number, so a probe rarely reads a name that cannot match. Rows are any
// struct whose first field is its `const char *name`.
template <uint32_t kPoolSize> class RyWordIndex
{
  public:
    struct Table
    {
        uint32_t start = 0;
        // 0 when the table did not fit: it is then searched as it is sorted.
        uint32_t mask = 0;
    };

    static uint32_t Hash(const char *word, uint32_t length)
    {
        uint32_t hash = 2166136261u;
        for (uint32_t i = 0; i < length; i++)
        {
            uint8_t byte = static_cast<uint8_t>(word[i]);
            if (byte >= 'A' && byte <= 'Z') byte = uint8_t(byte + ('a' - 'A'));
            hash = (hash ^ byte) * 16777619u;
        }
        return hash;
    }

    template <typename Row> Table Add(const Row *rows, uint32_t count)
    {
        uint32_t capacity = 4;
        while (capacity < 2 * count)
            capacity *= 2;
        if (m_used + capacity > kPoolSize || count >= UINT16_MAX) return {};
        Table table = {m_used, capacity - 1};
        m_used += capacity;
        for (uint32_t row = 0; row < count; row++)
        {
            uint32_t length = 0;
            while (rows[row].name[length] != 0)
                length++;
            uint32_t hash = Hash(rows[row].name, length);
            uint32_t slot = hash & table.mask;
            while (m_slots[table.start + slot].row != 0)
                slot = (slot + 1) & table.mask;
            m_slots[table.start + slot] = {uint16_t(hash >> 16), uint16_t(row + 1)};
        }
        return table;
    }

    template <typename Row>
    const Row *Find(const Table &table, const Row *rows, uint32_t count, const char *word,
                    uint32_t length) const
    {
        if (table.mask == 0) return RyKeywordSearch(rows, count, word, length);
        uint32_t hash = Hash(word, length);
        for (uint32_t slot = hash & table.mask;; slot = (slot + 1) & table.mask)
        {
            const Slot &entry = m_slots[table.start + slot];
            if (entry.row == 0) return nullptr;
            if (entry.tag != uint16_t(hash >> 16)) continue;
            const Row &row = rows[entry.row - 1];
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
    uint32_t m_used = 0;
};

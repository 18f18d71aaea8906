// The index of the keyword tables, built on first use.
#include "script/keyword_index.h"

namespace
{

// Room for every table at twice its row count, rounded up to a power of two.
constexpr uint32_t kPoolSize = 8192;

class KeywordIndex
{
  public:
    KeywordIndex()
    {
        for (uint32_t table = 0; table < kRyKeywordTableCount; table++)
            m_tables[table] =
                m_index.Add(kRyKeywordTables[table].rows, kRyKeywordTables[table].count);
    }

    const RyKeywordRow *Lookup(RyKeywordTableIndex table, const char *word, uint32_t length) const
    {
        const RyKeywordTable &rows = kRyKeywordTables[table];
        return m_index.Find(m_tables[table], rows.rows, rows.count, word, length);
    }

  private:
    RyWordIndex<kPoolSize> m_index;
    RyWordIndex<kPoolSize>::Table m_tables[kRyKeywordTableCount];
};

} // namespace

const RyKeywordRow *RyKeywordIndexLookup(RyKeywordTableIndex table, const char *word,
                                         uint32_t length)
{
    static const KeywordIndex index;
    return index.Lookup(table, word, length);
}

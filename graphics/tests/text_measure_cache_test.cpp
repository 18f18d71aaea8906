/*
 * Exercises the keyed cache of measured widths directly, without fonts or drawing. The fixture
 * owns one cache at a time: a test makes it with a slot count, an entry limit and a byte budget,
 * then stores and fetches floats under string keys. Besides the fetched values, the tests read the
 * cache's entry and byte counters, because replacement, eviction and clearing show there.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/values/memory.h"
#include "graphics/text_measure_cache.h"

namespace
{

// Copies the text into a block from RyMemoryAllocateCopy. Store hands that block to the cache, and
// the fixture does not free it afterwards.
uint8_t *Key(const std::string &text)
{
    void *block = nullptr;
    EXPECT_TRUE(RyMemoryAllocateCopy(text.data(), text.size(), block));
    return static_cast<uint8_t *>(block);
}

class GraphicsTextMeasureCache : public testing::Test
{
  protected:
    // The pointer is cleared before creating, so that TearDown does not destroy the old cache a
    // second time when creation fails. A failed ASSERT leaves only this method, not the test that
    // called it.
    void Make(uint32_t slots, uint32_t entries, uint32_t bytes)
    {
        RyGTextMeasureCacheDestroy(m_cache);
        m_cache = nullptr;
        ASSERT_TRUE(RyGTextMeasureCacheCreate(slots, entries, bytes, m_cache));
    }
    void TearDown() override { RyGTextMeasureCacheDestroy(m_cache); }

    void Store(const std::string &key, float value)
    {
        RyGTextMeasureCacheStore(m_cache, Key(key), uint32_t(key.size()), &value, sizeof value);
    }
    const float *Fetch(const std::string &key)
    {
        return static_cast<const float *>(RyGTextMeasureCacheFetch(
            m_cache, reinterpret_cast<const uint8_t *>(key.data()), uint32_t(key.size())));
    }
    // Keys whose probe runs start at the same slot of an n-slot table.
    static std::vector<std::string> Colliding(uint32_t n, uint32_t home, size_t count)
    {
        std::vector<std::string> keys;
        for (uint32_t i = 0; keys.size() < count; i++)
        {
            std::string key = "k" + std::to_string(i);
            // With n = 8 and home = 7 this keeps the keys whose hash leaves a remainder of 7. home
            // must be below n: no remainder could equal it otherwise, and the search would not
            // end.
            if (RyGTextMeasureCacheHash(reinterpret_cast<const uint8_t *>(key.data()),
                                        uint32_t(key.size())) %
                    n ==
                home)
                keys.push_back(key);
        }
        return keys;
    }

    RyGTextMeasureCache *m_cache = nullptr;
};

TEST_F(GraphicsTextMeasureCache, CreationChargesTheTable)
{
    struct Row
    {
        const char *name;
        uint32_t slots, entries, bytes;
        bool made;
    };
    // A table of 65535 slots is charged 24 * 65535 + 32 = 1572872 bytes, and creation needs a
    // budget strictly above that charge.
    const Row rows[] = {
        {"the table alone fills the budget", 65535, 32767, 1572872, false},
        {"one byte more", 65535, 32767, 1572873, true},
        {"no entries allowed", 16, 0, 100000, false},
        {"no slots", 0, 8, 100000, false},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyGTextMeasureCache *cache = nullptr;
        EXPECT_EQ(RyGTextMeasureCacheCreate(row.slots, row.entries, row.bytes, cache), row.made);
        if (cache != nullptr)
        {
            EXPECT_EQ(cache->bytes_in_use, 24u * row.slots + 32);
        }
        RyGTextMeasureCacheDestroy(cache);
    }
}

TEST_F(GraphicsTextMeasureCache, AnEqualKeyReplacesTheValue)
{
    Make(16, 8, 100000);
    Store("abc", 1.5f);
    Store("abc", 2.5f);
    EXPECT_EQ(m_cache->entry_count, 1u);
    // 384 + 32 + 3 = 419: the three key bytes are charged once, although two copies of the key
    // were handed over.
    EXPECT_EQ(m_cache->bytes_in_use, 24u * 16 + 32 + 3);
    ASSERT_NE(Fetch("abc"), nullptr);
    EXPECT_EQ(*Fetch("abc"), 2.5f);
    // One key differs in its last byte and the other is a prefix, so both the bytes and the length
    // must take part in the match.
    EXPECT_EQ(Fetch("abd"), nullptr);
    EXPECT_EQ(Fetch("ab"), nullptr);
}

TEST_F(GraphicsTextMeasureCache, AZeroValueIsStoredLikeAnyOther)
{
    Make(16, 8, 100000);
    Store("zero", 0.0f);
    // A miss is a null pointer, so a stored zero stays distinguishable from no entry.
    ASSERT_NE(Fetch("zero"), nullptr);
    EXPECT_EQ(*Fetch("zero"), 0.0f);
}

TEST_F(GraphicsTextMeasureCache, AtTheEntryLimitOneStoreEvictsExactlyOneOther)
{
    Make(64, 4, 100000);
    for (int i = 0; i < 4; i++)
        Store("key" + std::to_string(i), float(i));
    Store("new", 9);
    EXPECT_EQ(m_cache->entry_count, 4u);
    ASSERT_NE(Fetch("new"), nullptr);
    int kept = 0;
    for (int i = 0; i < 4; i++)
        kept += Fetch("key" + std::to_string(i)) != nullptr;
    EXPECT_EQ(kept, 3);
}

TEST_F(GraphicsTextMeasureCache, TheByteBudgetHolds)
{
    // The table takes 1568 bytes and leaves 100 for keys. Keys are 31 or 32 bytes long, so about
    // three fit; the check below tolerates one 32-byte key above the budget.
    Make(64, 64, 24 * 64 + 32 + 100);
    for (int i = 0; i < 50; i++)
    {
        Store(std::string(30, char('a' + i % 26)) + std::to_string(i), float(i));
        EXPECT_LE(m_cache->bytes_in_use, 24u * 64 + 32 + 100 + 32);
    }
    EXPECT_NE(Fetch(std::string(30, char('a' + 49 % 26)) + "49"), nullptr);
}

TEST_F(GraphicsTextMeasureCache, RemovingFromAProbeRunKeepsTheLaterKeysFindable)
{
    Make(8, 8, 100000);
    // The shared home is the last slot, 7, so the keys after the first can only be placed by
    // wrapping round to the front of the table.
    std::vector<std::string> keys = Colliding(8, 7, 3);
    for (size_t i = 0; i < keys.size(); i++)
        Store(keys[i], float(i));
    const uint8_t *first = reinterpret_cast<const uint8_t *>(keys[0].data());
    RyGTextMeasureCacheSlot *slot =
        RyGTextMeasureCacheFindSlot(m_cache, first, uint32_t(keys[0].size()),
                                    RyGTextMeasureCacheHash(first, uint32_t(keys[0].size())));
    ASSERT_NE(slot, nullptr);
    RyGTextMeasureCacheRemoveSlot(m_cache, slot);
    ASSERT_NE(Fetch(keys[2]), nullptr) << "the run wraps past the end of the table";
    EXPECT_EQ(*Fetch(keys[2]), 2.0f);
    Store(keys[2], 5);
    EXPECT_EQ(m_cache->entry_count, 2u) << "the key was not stored a second time";
    EXPECT_EQ(*Fetch(keys[2]), 5.0f);
}

TEST_F(GraphicsTextMeasureCache, AfterClearNothingIsFoundAndStoringStartsAgain)
{
    Make(16, 8, 100000);
    Store("one", 1);
    Store("two", 2);
    RyGTextMeasureCacheClear(m_cache);
    EXPECT_EQ(m_cache->entry_count, 0u);
    // Clearing gives back the key bytes only: the table's own 24 * 16 + 32 = 416 stay charged.
    EXPECT_EQ(m_cache->bytes_in_use, 24u * 16 + 32);
    EXPECT_EQ(Fetch("one"), nullptr);
    Store("one", 3);
    EXPECT_EQ(*Fetch("one"), 3.0f);
}

} // namespace

// The stack's mnemonic keys: each open button with a mnemonic registers the lower-cased key of
// its label's character there, in order, so that an open menu finds its item by key. Entries
// hold their buttons through handles, so a button gone without withdrawing is passed over.
#pragma once

#include <cstdint>
#include <vector>

#include "objects/object/handle.h"

class RyMnemonicTable
{
  public:
    RyMnemonicTable() = default;
    RyMnemonicTable(const RyMnemonicTable &) = delete;
    RyMnemonicTable &operator=(const RyMnemonicTable &) = delete;
    ~RyMnemonicTable();
    // Appends the button under the key, lowered; false when out of memory.
    [[nodiscard]] bool Add(RyObject *button, uint32_t key);
    // The button's first entry goes; the others keep their order.
    void Remove(RyObject *button);
    // The button of the first entry with the key, lowered, that the test accepts (any live one
    // without a test); null for none.
    RyObject *Find(uint32_t key, bool (*accept)(const RyObject &) = nullptr) const;
    uint16_t Count() const { return uint16_t(m_entries.size()); }

  private:
    struct Entry
    {
        uint32_t key;
        RyObjectHandle *button;
    };
    std::vector<Entry> m_entries;
};

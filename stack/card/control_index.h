// Where each reference of a large card sits, by control id. A relayer, a removal or a layer
// neighbour lookup asks the card for a control's reference; walking the ring for it made every
// such step cost the whole card. A small card keeps no index (its walk is as cheap); a card
// whose walk grew long builds one and keeps it in step with every reference that joins the
// ring, changes its id or is deleted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class RyCardControlRef;

class RyCardControlIndex
{
  public:
    // The length of walk past which a card builds its index.
    static constexpr uint32_t kBuildAfter = 32;

    void Add(RyCardControlRef *entry, uint32_t id) { m_entries.emplace(id, entry); }
    void Remove(RyCardControlRef *entry, uint32_t id);
    // The only reference under the id, or null; `r_several` tells that more than one shares it,
    // when only the ring's order can choose.
    RyCardControlRef *Find(uint32_t id, bool &r_several) const;
    bool Holds(const RyCardControlRef *entry, uint32_t id) const;
    size_t GetCount() const { return m_entries.size(); }
    template <typename Fn> void ForEach(Fn fn) const
    {
        for (const auto &[id, entry] : m_entries)
            fn(entry);
    }

  private:
    std::unordered_multimap<uint32_t, RyCardControlRef *> m_entries;
};

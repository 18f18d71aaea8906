/*
 * Keeps key and button pairs in the order they were added and finds the first live button for a
 * key. Keys are lowered both when stored and when looked up, so "A" and "a" meet. Each entry owns
 * a handle reference, so a deleted button is passed over by the search.
 */
#include "stack/core/mnemonics.h"

#include <algorithm>
#include <new>

#include "foundation/values/error.h"
#include "objects/object/object.h"
#include "platform/interface/key_lower.h"

RyMnemonicTable::~RyMnemonicTable()
{
    for (const Entry &entry : m_entries)
        RyObjectHandle::Release(entry.button);
}

bool RyMnemonicTable::Add(RyObject *button, uint32_t key)
{
    // The count is a 16-bit field: a table that full takes no more.
    if (button == nullptr || m_entries.size() >= UINT16_MAX) return false;
    try
    {
        m_entries.push_back({RyKeyCodeToLower(key), RyObjectHandle::Retain(button->GetHandle())});
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

// Takes out one entry per call: a button added under two keys keeps the later one.
void RyMnemonicTable::Remove(RyObject *button)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const Entry &entry)
                              { return RyObjectHandle::Get(entry.button) == button; });
    if (found == m_entries.end()) return;
    RyObjectHandle::Release(found->button);
    m_entries.erase(found);
}

RyObject *RyMnemonicTable::Find(uint32_t key, bool (*accept)(const RyObject &)) const
{
    key = RyKeyCodeToLower(key);
    // A button that is dead or that accept refuses does not end the search; a later entry with the
    // same key gets its turn.
    for (const Entry &entry : m_entries)
        if (entry.key == key)
            if (RyObject *button = RyObjectHandle::Get(entry.button);
                button != nullptr && (accept == nullptr || accept(*button)))
                return button;
    return nullptr;
}

// In-process clipboards: a caseless array of formats per board, swapped in whole at the last
// unlock, so that a reader never sees half of a copy.
#include "objects/system/clipboard.h"

#include <initializer_list>
#include <new>

#include "foundation/values/owned.h"
#include "foundation/values/value.h"

RyClipboard *RyMainClipboard = nullptr;
RyClipboard *RySelectionClipboard = nullptr;
RyClipboard *RyDragBoard = nullptr;
uint32_t RyDragCount = 0;

namespace
{

void ReleaseArray(RyArrayRef &x_array)
{
    if (x_array != nullptr) RyValueRelease(x_array);
    x_array = nullptr;
}

} // namespace

RyClipboard::~RyClipboard()
{
    ReleaseArray(m_contents);
    ReleaseArray(m_pending);
}

bool RyClipboard::Lock()
{
    if (m_lock_count == 0)
    {
        RyArrayRef copy = nullptr;
        if (m_contents != nullptr ? !RyArrayMutableCopy(m_contents, copy)
                                  : !RyArrayCreateMutable(copy))
            return false;
        m_pending = copy;
    }
    m_lock_count++;
    return true;
}

void RyClipboard::Unlock()
{
    if (m_lock_count == 0) return;
    if (--m_lock_count != 0) return;
    ReleaseArray(m_contents);
    m_contents = m_pending;
    m_pending = nullptr;
}

void RyClipboard::Clear()
{
    if (m_pending != nullptr)
    {
        RyArrayRef empty = nullptr;
        // Out of memory the old pending copy stays: clearing must not lose the lock's array.
        if (!RyArrayCreateMutable(empty)) return;
        ReleaseArray(m_pending);
        m_pending = empty;
        return;
    }
    ReleaseArray(m_contents);
}

bool RyClipboard::Store(RyNameRef format, RyValueRef value)
{
    // Outside a lock a store is a lock of its own, so that it is seen whole.
    if (!Lock()) return false;
    bool stored = RyArrayStoreValue(m_pending, false, format, value);
    Unlock();
    return stored;
}

bool RyClipboard::Fetch(RyNameRef format, RyValueRef &r_value) const
{
    // Readers see the contents, not what a lock holder has yet to publish.
    return m_contents != nullptr && RyArrayFetchValue(m_contents, false, format, r_value);
}

bool RyClipboard::HasObjects() const
{
    RyOwned<RyName> format;
    RyValueRef objects;
    return RyNameCreateWithNativeChars(kRyClipboardObjectsFormat, 7, format.out()) &&
           Fetch(format, objects);
}

bool RyClipboard::IsEmpty() const
{
    return m_contents == nullptr || RyArrayIsEmpty(m_contents);
}

bool RyClipboardsCreate()
{
    RyClipboardsFree();
    RyMainClipboard = new (std::nothrow) RyClipboard;
    RySelectionClipboard = new (std::nothrow) RyClipboard;
    RyDragBoard = new (std::nothrow) RyClipboard;
    RyDragCount = 0;
    if (RyMainClipboard != nullptr && RySelectionClipboard != nullptr && RyDragBoard != nullptr)
        return true;
    RyClipboardsFree();
    return false;
}

void RyClipboardsClear()
{
    for (RyClipboard *board : {RyMainClipboard, RySelectionClipboard, RyDragBoard})
        if (board != nullptr) board->Clear();
}

void RyClipboardsFree()
{
    delete RyMainClipboard;
    delete RySelectionClipboard;
    delete RyDragBoard;
    RyMainClipboard = RySelectionClipboard = RyDragBoard = nullptr;
}

// The board under each clipboard: at most one item of representations, each a type string (the
// name other programs know the data by) and its bytes. The engine's own item is filled as it
// copies; another program's item lists that program's types and fetches each one's bytes on
// first use, once. A board of the private class keeps everything in the process: it backs every
// board when there is no display, the drag board, and the selection board where the system has
// no selection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/value.h"
#include "objects/system/clipboard_transfer.h"

class RyRawClipboard;

class RyRawClipboardItem
{
  public:
    explicit RyRawClipboardItem(RyRawClipboard &board, bool external)
        : m_board(board), m_external(external)
    {
    }
    ~RyRawClipboardItem();
    RyRawClipboardItem(const RyRawClipboardItem &) = delete;
    RyRawClipboardItem &operator=(const RyRawClipboardItem &) = delete;

    uint32_t GetRepresentationCount() const { return uint32_t(m_representations.size()); }
    // The type string of a representation; null past the end.
    const char *CopyTypeString(uint32_t index) const;
    // The index of the representation with exactly this type string; false when there is none.
    bool FindRepresentation(const char *type, uint32_t &r_index) const;
    // The bytes of a representation, borrowed: another program's are fetched on first use and
    // kept, so they are asked for once. False when they cannot be had.
    [[nodiscard]] bool CopyData(uint32_t index, RyDataRef &r_data);
    // Replaces the bytes of the type, or appends it; only the engine's own item takes data.
    [[nodiscard]] bool AddRepresentation(const char *type, RyDataRef data);
    // Another program's type, its bytes still to be fetched.
    void AddExternalType(std::string type);
    bool IsExternal() const { return m_external; }

  private:
    struct Representation
    {
        std::string type;
        RyDataRef data = nullptr;
        // Fetched and found wanting: not asked for again.
        bool failed = false;
    };

    RyRawClipboard &m_board;
    bool m_external;
    std::vector<Representation> m_representations;
};

class RyRawClipboard
{
  public:
    RyRawClipboard() = default;
    virtual ~RyRawClipboard();
    RyRawClipboard(const RyRawClipboard &) = delete;
    RyRawClipboard &operator=(const RyRawClipboard &) = delete;

    uint32_t GetItemCount() const { return m_item != nullptr ? 1 : 0; }
    RyRawClipboardItem *GetItemAtIndex(uint32_t index) const
    {
        return index == 0 ? m_item.get() : nullptr;
    }
    // Lets the item go and marks the board changed.
    void Clear();
    // Whether the system still shows this engine's contents.
    virtual bool IsOwned() = 0;
    bool IsExternalData() const { return m_external; }
    // A new item of the engine's own, not yet on the board; null when the board has one.
    RyRawClipboardItem *CreateNewItem();
    // Puts the item made by CreateNewItem on the board.
    [[nodiscard]] bool AddItem(RyRawClipboardItem *item);
    // Hands the board's changes to the system, and takes the system's contents when the engine
    // no longer owns them.
    [[nodiscard]] virtual bool PushUpdates() = 0;
    [[nodiscard]] virtual bool PullUpdates() = 0;
    // Asks the system to keep the contents after the engine has gone.
    virtual bool FlushData() = 0;
    uint32_t GetMaximumItemCount() const { return 1; }
    // The type string of a known type, null for none.
    const char *GetKnownTypeString(uint32_t type) const { return RyClipboardKnownTypeTarget(type); }
    bool IsDirty() const { return m_dirty; }
    void SetDirty() { m_dirty = true; }

    // The forms data takes on this board. File lists are URI lists; BMP images stay whole files.
    [[nodiscard]] bool EncodeFileListForTransfer(RyStringRef paths, RyDataRef &r_data) const;
    [[nodiscard]] bool DecodeTransferredFileList(RyDataRef data, RyStringRef &r_paths) const;
    [[nodiscard]] bool EncodeBMPForTransfer(RyDataRef bmp, RyDataRef &r_data) const;
    [[nodiscard]] bool DecodeTransferredBMP(RyDataRef data, RyDataRef &r_bmp) const;

  protected:
    friend class RyRawClipboardItem;
    // The bytes of another program's type; a board that holds no outside data has none.
    [[nodiscard]] virtual bool FetchExternalData(const std::string &type, RyDataRef &r_data);
    // Replaces the item by another program's of the types given.
    void TakeExternalItem(std::vector<std::string> types);
    void ClearDirty() { m_dirty = false; }
    void SetExternal(bool external) { m_external = external; }

  private:
    std::unique_ptr<RyRawClipboardItem> m_item;
    std::unique_ptr<RyRawClipboardItem> m_new_item;
    bool m_dirty = false;
    bool m_external = false;
};

// The board that never leaves the process. It owns its contents unless it was handed another
// program's (a drag coming in), and pushing or pulling has nothing to do.
class RyPrivateClipboard final : public RyRawClipboard
{
  public:
    // Reads the bytes of one of another program's types; false when they cannot be had.
    using Fetcher = std::function<bool(const std::string &type, RyDataRef &r_data)>;

    explicit RyPrivateClipboard(bool drag) : m_drag(drag) {}
    // Another program's drag: the board shows its types, each one's bytes fetched when first
    // read. Dropping it leaves the board empty.
    void TakeIncoming(std::vector<std::string> types, Fetcher fetch)
    {
        m_fetch = std::move(fetch);
        TakeExternalItem(std::move(types));
    }
    void DropIncoming()
    {
        m_fetch = nullptr;
        Clear();
    }
    bool IsOwned() override { return !m_drag && !IsExternalData(); }
    bool PushUpdates() override
    {
        ClearDirty();
        return true;
    }
    bool PullUpdates() override { return true; }
    bool FlushData() override { return true; }

  protected:
    bool FetchExternalData(const std::string &type, RyDataRef &r_data) override
    {
        return m_fetch != nullptr && m_fetch(type, r_data);
    }

  private:
    bool m_drag;
    Fetcher m_fetch;
};

// The engine's clipboards: the clipboard, the selection board and the drag board. Each adds data
// in the engine's terms (text, styled text, RTF, HTML, images, file lists, objects, private data)
// to the one item of the board under it, as the representations other programs read, and reads
// them back with conversions. Changes made under a lock reach the system together at the last
// unlock; the first lock takes what the system holds, so that reading another program's data
// happens once per outermost lock. Private data stays in the process: other programs see the
// board taken by the engine and nothing on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/value.h"
#include "objects/system/raw_clipboard.h"

class RyDListNode;
class RyFieldControl;

class RyClipboard
{
  public:
    // The board under the clipboard, which it owns; a drag board starts empty.
    RyClipboard(std::unique_ptr<RyRawClipboard> raw, bool dragboard);
    ~RyClipboard();
    RyClipboard(const RyClipboard &) = delete;
    RyClipboard &operator=(const RyClipboard &) = delete;

    // Locks nest; the first takes the system's contents unless told not to.
    bool Lock(bool no_pull = false);
    // Drops one lock; the last hands pending changes to the system.
    bool Unlock();
    bool IsLocked() const { return m_lock_count != 0; }
    // Drops the private data and empties the board, the system's view with it.
    void Clear();
    void PullUpdates();
    void PushUpdates(bool force);
    void FlushData();
    bool IsOwned();
    bool IsEmpty() const;
    bool IsDragboard() const { return m_dragboard; }
    RyRawClipboard &GetRawClipboard() { return *m_raw; }
    RyRawClipboardItem *GetItem() const { return m_raw->GetItemAtIndex(0); }
    // A drag board takes another program's drag (its types, each one's bytes read through the
    // fetcher when first asked for), and drops it again; false for a board of another kind.
    bool TakeIncomingDrag(std::vector<std::string> types, RyPrivateClipboard::Fetcher fetch);
    void DropIncomingDrag();
    // Item 0, or a new one put on the board; marks the board changed. Null when none can be had.
    RyRawClipboardItem *GetOrCreateItem();

    // Adding: each answers whether everything it adds went on.
    [[nodiscard]] bool AddText(RyStringRef text);
    [[nodiscard]] bool AddFileList(RyStringRef paths);
    [[nodiscard]] bool AddObjects(RyDataRef pickle);
    [[nodiscard]] bool AddStyledText(RyDataRef styled);
    [[nodiscard]] bool AddStyledTextArray(RyArrayRef array);
    [[nodiscard]] bool AddRTF(RyDataRef rtf);
    [[nodiscard]] bool AddHTML(RyStringRef html);
    [[nodiscard]] bool AddRTFText(RyDataRef rtf);
    [[nodiscard]] bool AddHTMLText(RyStringRef html);
    [[nodiscard]] bool AddPNG(RyDataRef png);
    // A GIF or JPEG that does not decode is refused; one that does is offered to other
    // programs as PNG as well, converted when one asks.
    [[nodiscard]] bool AddGIF(RyDataRef gif);
    [[nodiscard]] bool AddJPEG(RyDataRef jpeg);
    [[nodiscard]] bool AddBMP(RyDataRef bmp);
    [[nodiscard]] bool AddWinMetafile(RyDataRef metafile);
    [[nodiscard]] bool AddWinEnhMetafile(RyDataRef metafile);
    // By the data's signature: PNG, GIF, JPEG or BMP; anything else is refused.
    [[nodiscard]] bool AddImage(RyDataRef image);
    [[nodiscard]] bool SetPrivateData(RyValueRef data);

    // Testing.
    bool HasText();
    bool HasFileList();
    bool HasObjects();
    bool HasStyledText();
    bool HasRTF();
    bool HasHTML();
    bool HasPNG();
    bool HasGIF();
    bool HasJPEG();
    bool HasBMP();
    bool HasWinMetafile();
    bool HasWinEnhMetafile();
    bool HasImage();
    bool HasStyledTextOrCompatible();
    bool HasTextOrCompatible();
    bool HasPrivateData() const { return m_private_data != nullptr; }

    // Copying out: each gives a new reference, false when the board cannot give it.
    [[nodiscard]] bool CopyAsText(RyStringRef &r_text);
    [[nodiscard]] bool CopyAsFileList(RyStringRef &r_paths);
    [[nodiscard]] bool CopyAsObjects(RyDataRef &r_pickle);
    [[nodiscard]] bool CopyAsStyledText(RyDataRef &r_styled);
    [[nodiscard]] bool CopyAsStyledTextArray(RyArrayRef &r_array);
    [[nodiscard]] bool CopyAsRTF(RyDataRef &r_rtf);
    [[nodiscard]] bool CopyAsHTML(RyStringRef &r_html);
    [[nodiscard]] bool CopyAsRTFText(RyDataRef &r_rtf);
    [[nodiscard]] bool CopyAsHTMLText(RyStringRef &r_html);
    [[nodiscard]] bool CopyAsPNG(RyDataRef &r_png);
    [[nodiscard]] bool CopyAsGIF(RyDataRef &r_gif);
    [[nodiscard]] bool CopyAsJPEG(RyDataRef &r_jpeg);
    [[nodiscard]] bool CopyAsBMP(RyDataRef &r_bmp);
    [[nodiscard]] bool CopyAsWinMetafile(RyDataRef &r_metafile);
    [[nodiscard]] bool CopyAsWinEnhMetafile(RyDataRef &r_metafile);
    // PNG, else JPEG, else GIF, else BMP.
    [[nodiscard]] bool CopyAsImage(RyDataRef &r_image);
    // The styled text read into paragraphs of the field's own, else the plain text made into
    // paragraphs; null when the board holds neither or memory ran out.
    RyDListNode *CopyAsParagraphs(RyFieldControl &field);
    [[nodiscard]] bool CopyPrivateData(RyValueRef &r_data);

  private:
    // Whether item 0 holds the known type.
    bool Holds(uint32_t type);
    // The bytes of the known type, borrowed.
    bool DataOf(uint32_t type, RyDataRef &r_data);
    bool CopyType(uint32_t type, RyDataRef &r_data);
    // Adds the bytes under the known type, between a lock and an unlock.
    bool AddType(uint32_t type, RyDataRef data);
    // The start of every add: another program's contents give way to the engine's.
    RyRawClipboardItem *BeginAdd();
    bool AddTextTo(RyRawClipboardItem &item, RyStringRef text);
    void DropOutsideData();

    std::unique_ptr<RyRawClipboard> m_raw;
    bool m_dragboard;
    uint32_t m_lock_count = 0;
    RyValueRef m_private_data = nullptr;
};

// The image codecs the boards borrow, given by the image controls at start-up (both null before):
// whether bytes decode as an image, and an image written again as PNG, for the programs on the
// system's clipboard that read PNG alone.
struct RyClipboardImageCodecs
{
    bool (*decodes)(RyDataRef image) = nullptr;
    bool (*to_png)(RyDataRef image, RyDataRef &r_png) = nullptr;
};
extern RyClipboardImageCodecs RyClipboardImages;

// Styled text travels as a pickled styled-text holder; its other forms are converted from and
// to it by the fields' text exchange, given at start-up (all null before, when they fail).
struct RyClipboardTextConversions
{
    bool (*styled_to_text)(RyDataRef styled, RyStringRef &r_text) = nullptr;
    bool (*styled_to_rtf)(RyDataRef styled, RyDataRef &r_rtf) = nullptr;
    bool (*styled_to_html)(RyDataRef styled, RyStringRef &r_html) = nullptr;
    bool (*styled_to_array)(RyDataRef styled, RyArrayRef &r_array) = nullptr;
    bool (*rtf_to_styled)(RyDataRef rtf, RyDataRef &r_styled) = nullptr;
    bool (*html_to_styled)(RyStringRef html, RyDataRef &r_styled) = nullptr;
    bool (*array_to_styled)(RyArrayRef array, RyDataRef &r_styled) = nullptr;
    bool (*text_to_styled)(RyStringRef text, RyDataRef &r_styled) = nullptr;
    // Paragraphs for the field, null when they cannot be made.
    RyDListNode *(*styled_to_paragraphs)(RyFieldControl &field, RyDataRef styled) = nullptr;
    RyDListNode *(*text_to_paragraphs)(RyFieldControl &field, RyStringRef text) = nullptr;
};
extern RyClipboardTextConversions RyClipboardTexts;

// The three boards, made by start-up; null before it and after shut-down.
extern RyClipboard *RyMainClipboard;
extern RyClipboard *RySelectionClipboard;
extern RyClipboard *RyDragBoard;
// Drags begun since start-up.
extern uint32_t RyDragCount;
// The drag in progress as scripts set it: the action ("none" 0, "move" 1, "copy" 2, "link" 4)
// and the allowed actions (move bit 0, copy bit 1, link bit 2), which the drag code reads.
extern uint32_t RyDragAction;
extern uint32_t RyAllowableDragActions;
// The image shown under the pointer while dragging (an image id, 0 for none) and where the
// pointer is in it.
extern uint32_t RyDragImage;
extern int16_t RyDragImageOffsetX;
extern int16_t RyDragImageOffsetY;
// Makes the three boards: over the system's selections when a display is open, else in the
// process; false, none kept, when one cannot be had.
[[nodiscard]] bool RyClipboardsCreate();
// Empties every board: shut-down does it before messages stop mattering.
void RyClipboardsClear();
// Asks each board to leave its contents with the system once the engine has gone.
void RyClipboardsFlush();
void RyClipboardsFree();

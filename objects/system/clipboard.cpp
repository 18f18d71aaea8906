// The clipboards over their boards. Every add, test and copy runs between a lock and an unlock,
// so the system's contents are read once per outermost lock and the engine's changes reach the
// system whole at the last unlock. Styled text is converted to and from its other forms by the
// fields' text exchange.
#include "objects/system/clipboard.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>

#include "foundation/collections/data.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard_x11.h"

RyClipboard *RyMainClipboard = nullptr;
RyClipboard *RySelectionClipboard = nullptr;
RyClipboard *RyDragBoard = nullptr;
uint32_t RyDragCount = 0;
uint32_t RyDragAction = 0;
uint32_t RyAllowableDragActions = 0;
uint32_t RyDragImage = 0;
int16_t RyDragImageOffsetX = 0;
int16_t RyDragImageOffsetY = 0;
RyClipboardImageCodecs RyClipboardImages;
RyClipboardTextConversions RyClipboardTexts;

namespace
{

// Holds a lock for a scope.
class Locked
{
  public:
    explicit Locked(RyClipboard &board) : m_board(board) { m_board.Lock(); }
    ~Locked() { m_board.Unlock(); }
    Locked(const Locked &) = delete;
    Locked &operator=(const Locked &) = delete;

  private:
    RyClipboard &m_board;
};

// A conversion the fields give; false while they have given none.
template <typename Conversion, typename... Arguments>
bool Convert(Conversion *conversion, Arguments &&...arguments)
{
    return conversion != nullptr && conversion(std::forward<Arguments>(arguments)...);
}

bool DataOfBytes(const std::string &bytes, RyDataRef &r_data)
{
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
}

std::string_view BytesOf(RyDataRef data)
{
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

// UTF-8 as a string. Another program's has each ill-formed byte made a U+FFFD; well-formed text,
// the usual case, and bytes already known to be well-formed are decoded as they stand.
bool DecodeUTF8(std::string_view bytes, bool checked, RyStringRef &r_text)
{
    if (checked || RyClipboardIsWellFormedUTF8(bytes))
        return RyStringCreateWithBytes(bytes.data(), uint32_t(bytes.size()), kRyStringEncodingUTF8,
                                       false, r_text);
    std::string utf8 = RyClipboardSanitizeUTF8(bytes);
    return RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8, false,
                                   r_text);
}

bool BeginsWith(RyDataRef data, const char *signature, uint32_t length, uint32_t at_least)
{
    return RyDataGetLength(data) >= at_least &&
           std::memcmp(RyDataGetBytePtr(data), signature, length) == 0;
}

} // namespace

RyClipboard::RyClipboard(std::unique_ptr<RyRawClipboard> raw, bool dragboard)
    : m_raw(std::move(raw)), m_dragboard(dragboard)
{
    if (m_dragboard) m_raw->Clear();
}

RyClipboard::~RyClipboard()
{
    RyValueRelease(m_private_data);
}

bool RyClipboard::Lock(bool no_pull)
{
    if (m_lock_count++ == 0 && !no_pull) PullUpdates();
    return true;
}

bool RyClipboard::Unlock()
{
    if (m_lock_count == 0) return true;
    if (--m_lock_count == 0) PushUpdates(false);
    return true;
}

void RyClipboard::Clear()
{
    RyValueRelease(m_private_data);
    m_private_data = nullptr;
    m_raw->Clear();
    if (m_lock_count == 0) PushUpdates(false);
}

bool RyClipboard::TakeIncomingDrag(std::vector<std::string> types,
                                   RyPrivateClipboard::Fetcher fetch)
{
    auto *board = m_dragboard ? dynamic_cast<RyPrivateClipboard *>(m_raw.get()) : nullptr;
    if (board == nullptr) return false;
    RyValueRelease(m_private_data);
    m_private_data = nullptr;
    board->TakeIncoming(std::move(types), std::move(fetch));
    return true;
}

void RyClipboard::DropIncomingDrag()
{
    if (auto *board = m_dragboard ? dynamic_cast<RyPrivateClipboard *>(m_raw.get()) : nullptr)
        board->DropIncoming();
}

void RyClipboard::PullUpdates()
{
    // Another program has taken the board: what only this engine understood is gone with it.
    if (!m_dragboard && !m_raw->IsOwned())
    {
        RyValueRelease(m_private_data);
        m_private_data = nullptr;
    }
    if (!m_raw->PullUpdates()) RyErrorReset();
}

void RyClipboard::PushUpdates(bool force)
{
    if (!m_raw->IsDirty() && !force) return;
    if (!m_raw->PushUpdates()) RyErrorReset();
}

void RyClipboard::FlushData()
{
    (void)m_raw->FlushData();
}

bool RyClipboard::IsOwned()
{
    return m_raw->IsOwned();
}

bool RyClipboard::IsEmpty() const
{
    return GetItem() == nullptr && m_private_data == nullptr;
}

RyRawClipboardItem *RyClipboard::GetOrCreateItem()
{
    RyRawClipboardItem *item = GetItem();
    if (item == nullptr)
    {
        item = m_raw->CreateNewItem();
        if (item == nullptr || !m_raw->AddItem(item)) return nullptr;
    }
    m_raw->SetDirty();
    return item;
}

void RyClipboard::DropOutsideData()
{
    if (!m_raw->IsExternalData()) return;
    RyValueRelease(m_private_data);
    m_private_data = nullptr;
    m_raw->Clear();
}

RyRawClipboardItem *RyClipboard::BeginAdd()
{
    DropOutsideData();
    return GetOrCreateItem();
}

bool RyClipboard::Holds(uint32_t type)
{
    const char *name = m_raw->GetKnownTypeString(type);
    RyRawClipboardItem *item = GetItem();
    uint32_t index = 0;
    return name != nullptr && item != nullptr && item->FindRepresentation(name, index);
}

bool RyClipboard::DataOf(uint32_t type, RyDataRef &r_data)
{
    const char *name = m_raw->GetKnownTypeString(type);
    RyRawClipboardItem *item = GetItem();
    uint32_t index = 0;
    return name != nullptr && item != nullptr && item->FindRepresentation(name, index) &&
           item->CopyData(index, r_data);
}

bool RyClipboard::CopyType(uint32_t type, RyDataRef &r_data)
{
    Locked lock(*this);
    RyDataRef data = nullptr;
    if (!DataOf(type, data)) return false;
    r_data = RyValueRetain(data);
    return true;
}

bool RyClipboard::AddType(uint32_t type, RyDataRef data)
{
    const char *name = m_raw->GetKnownTypeString(type);
    if (name == nullptr) return false;
    Locked lock(*this);
    RyRawClipboardItem *item = BeginAdd();
    return item != nullptr && item->AddRepresentation(name, data);
}

bool RyClipboard::AddTextTo(RyRawClipboardItem &item, RyStringRef text)
{
    RyOwned<RyData> utf8;
    if (!RyStringEncode(text, kRyStringEncodingUTF8, false, utf8.out())) return false;
    if (!item.AddRepresentation(m_raw->GetKnownTypeString(kRyClipboardTypeUTF8Text), utf8))
        return false;
    // The 8-bit form only when it says the same text; for ASCII it is the same bytes.
    const char *native = m_raw->GetKnownTypeString(kRyClipboardTypeNativeText);
    if (native == nullptr) return true;
    std::string_view bytes = BytesOf(utf8);
    if (RyClipboardIsAscii(bytes)) return item.AddRepresentation(native, utf8);
    std::string latin1;
    if (!RyClipboardLatin1FromUTF8(bytes, latin1)) return true;
    RyOwned<RyData> native_bytes;
    return DataOfBytes(latin1, native_bytes.out()) && item.AddRepresentation(native, native_bytes);
}

bool RyClipboard::AddText(RyStringRef text)
{
    Locked lock(*this);
    // Plain text must not sit beside styled forms of some earlier text.
    if (HasStyledTextOrCompatible()) Clear();
    RyRawClipboardItem *item = BeginAdd();
    return item != nullptr && AddTextTo(*item, text);
}

bool RyClipboard::AddFileList(RyStringRef paths)
{
    Locked lock(*this);
    RyRawClipboardItem *item = BeginAdd();
    RyOwned<RyData> list, copied;
    if (item == nullptr || !m_raw->EncodeFileListForTransfer(paths, list.out()) ||
        !item->AddRepresentation(m_raw->GetKnownTypeString(kRyClipboardTypeFileList), list) ||
        !DataOfBytes(RyClipboardCopiedFilesOf(BytesOf(list)), copied.out()) ||
        !item->AddRepresentation(kRyClipboardCopiedFilesTarget, copied))
        return false;
    return HasText() || AddTextTo(*item, paths);
}

bool RyClipboard::AddObjects(RyDataRef pickle)
{
    return AddType(kRyClipboardTypeObjects, pickle);
}

bool RyClipboard::AddStyledText(RyDataRef styled)
{
    // Other programs read the RTF, HTML and plain forms, each made from the styled one; the
    // first that cannot be made or added stops the rest.
    Locked lock(*this);
    RyOwned<RyData> rtf;
    RyOwned<RyString> html, text;
    if (!AddType(kRyClipboardTypeStyledText, styled) ||
        !Convert(RyClipboardTexts.styled_to_rtf, styled, rtf.out()) || !AddRTFText(rtf) ||
        !Convert(RyClipboardTexts.styled_to_html, styled, html.out()) || !AddHTMLText(html) ||
        !Convert(RyClipboardTexts.styled_to_text, styled, text.out()))
        return false;
    RyRawClipboardItem *item = BeginAdd();
    return item != nullptr && AddTextTo(*item, text);
}

bool RyClipboard::AddStyledTextArray(RyArrayRef array)
{
    RyOwned<RyData> styled;
    return Convert(RyClipboardTexts.array_to_styled, array, styled.out()) && AddStyledText(styled);
}

bool RyClipboard::AddRTF(RyDataRef rtf)
{
    RyOwned<RyData> styled;
    return Convert(RyClipboardTexts.rtf_to_styled, rtf, styled.out()) && AddStyledText(styled);
}

bool RyClipboard::AddHTML(RyStringRef html)
{
    RyOwned<RyData> styled;
    return Convert(RyClipboardTexts.html_to_styled, html, styled.out()) && AddStyledText(styled);
}

bool RyClipboard::AddRTFText(RyDataRef rtf)
{
    return AddType(kRyClipboardTypeRTF, rtf);
}

bool RyClipboard::AddHTMLText(RyStringRef html)
{
    RyOwned<RyData> utf8;
    return RyStringEncode(html, kRyStringEncodingUTF8, false, utf8.out()) &&
           AddType(kRyClipboardTypeHTML, utf8);
}

bool RyClipboard::AddPNG(RyDataRef png)
{
    return AddType(kRyClipboardTypePNG, png);
}

bool RyClipboard::AddGIF(RyDataRef gif)
{
    if (RyClipboardImages.decodes != nullptr && !RyClipboardImages.decodes(gif)) return false;
    return AddType(kRyClipboardTypeGIF, gif);
}

bool RyClipboard::AddJPEG(RyDataRef jpeg)
{
    if (RyClipboardImages.decodes != nullptr && !RyClipboardImages.decodes(jpeg)) return false;
    return AddType(kRyClipboardTypeJPEG, jpeg);
}

bool RyClipboard::AddBMP(RyDataRef bmp)
{
    RyOwned<RyData> encoded;
    return m_raw->EncodeBMPForTransfer(bmp, encoded.out()) &&
           AddType(kRyClipboardTypeDIBV5, encoded);
}

bool RyClipboard::AddWinMetafile(RyDataRef metafile)
{
    return AddType(kRyClipboardTypeMetafile, metafile);
}

bool RyClipboard::AddWinEnhMetafile(RyDataRef metafile)
{
    return AddType(kRyClipboardTypeEnhancedMetafile, metafile);
}

bool RyClipboard::AddImage(RyDataRef image)
{
    const uint8_t *bytes = RyDataGetBytePtr(image);
    uint32_t length = RyDataGetLength(image);
    if (BeginsWith(image, "\x89PNG\r\n\x1A\n", 8, 8)) return AddPNG(image);
    if (BeginsWith(image, "GIF87a", 6, 6) || BeginsWith(image, "GIF89a", 6, 6))
        return AddGIF(image);
    if (length >= 9 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF &&
        (bytes[3] == 0xDB || bytes[3] == 0xE0))
        return AddJPEG(image);
    if (BeginsWith(image, "BM", 2, 2)) return AddBMP(image);
    return false;
}

bool RyClipboard::SetPrivateData(RyValueRef data)
{
    Locked lock(*this);
    DropOutsideData();
    RyValueRelease(m_private_data);
    m_private_data = RyValueRetain(data);
    // An empty item of the engine's own takes the system's board, so that no other program's
    // data sits under the engine's private data.
    return GetItem() != nullptr || GetOrCreateItem() != nullptr;
}

bool RyClipboard::HasText()
{
    Locked lock(*this);
    for (uint32_t type :
         {kRyClipboardTypeUTF8Text, kRyClipboardTypeUTF16Text, kRyClipboardTypePlainUTF8Text,
          kRyClipboardTypePlainText, kRyClipboardTypeNativeText})
        if (Holds(type)) return true;
    return false;
}

bool RyClipboard::HasFileList()
{
    // Read without a lock: the drag code asks while a drag goes on.
    return Holds(kRyClipboardTypeFileList) || Holds(kRyClipboardTypeFileURL);
}

#define RY_CLIPBOARD_HAS(name, type)                                                               \
    bool RyClipboard::name()                                                                       \
    {                                                                                              \
        Locked lock(*this);                                                                        \
        return Holds(type);                                                                        \
    }
RY_CLIPBOARD_HAS(HasObjects, kRyClipboardTypeObjects)
RY_CLIPBOARD_HAS(HasStyledText, kRyClipboardTypeStyledText)
RY_CLIPBOARD_HAS(HasRTF, kRyClipboardTypeRTF)
RY_CLIPBOARD_HAS(HasHTML, kRyClipboardTypeHTML)
RY_CLIPBOARD_HAS(HasPNG, kRyClipboardTypePNG)
RY_CLIPBOARD_HAS(HasGIF, kRyClipboardTypeGIF)
RY_CLIPBOARD_HAS(HasJPEG, kRyClipboardTypeJPEG)
RY_CLIPBOARD_HAS(HasWinMetafile, kRyClipboardTypeMetafile)
RY_CLIPBOARD_HAS(HasWinEnhMetafile, kRyClipboardTypeEnhancedMetafile)
#undef RY_CLIPBOARD_HAS

bool RyClipboard::HasBMP()
{
    Locked lock(*this);
    return Holds(kRyClipboardTypeDIB) || Holds(kRyClipboardTypeDIBV5);
}

bool RyClipboard::HasImage()
{
    Locked lock(*this);
    return HasPNG() || HasGIF() || HasJPEG() || HasBMP();
}

bool RyClipboard::HasStyledTextOrCompatible()
{
    Locked lock(*this);
    return HasStyledText() || HasRTF() || HasHTML();
}

bool RyClipboard::HasTextOrCompatible()
{
    Locked lock(*this);
    return HasText() || HasStyledTextOrCompatible() || HasFileList();
}

bool RyClipboard::CopyAsText(RyStringRef &r_text)
{
    Locked lock(*this);
    RyDataRef data = nullptr;
    RyOwned<RyString> text;
    std::string_view bytes;
    bool decoded = false;
    for (uint32_t type :
         {kRyClipboardTypeUTF8Text, kRyClipboardTypePlainUTF8Text, kRyClipboardTypePlainText})
        if (!decoded && DataOf(type, data))
        {
            bytes = BytesOf(data);
            // The engine's own bytes were encoded by it and need no checking.
            if (!DecodeUTF8(bytes, !GetItem()->IsExternal(), text.out())) return false;
            decoded = true;
        }
    if (!decoded && DataOf(kRyClipboardTypeNativeText, data))
    {
        bytes = BytesOf(data);
        std::string utf8 = RyClipboardUTF8FromLatin1(bytes);
        if (!RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                     false, text.out()))
            return false;
        decoded = true;
    }
    if (!decoded) return HasFileList() && CopyAsFileList(r_text);
    // Only text with a carriage return has line endings to change.
    if (bytes.find('\r') == std::string_view::npos)
    {
        r_text = text.take();
        return true;
    }
    return RyStringNormalizeLineEndings(text, kRyLineEndingLF, 0, r_text, nullptr);
}

bool RyClipboard::CopyAsFileList(RyStringRef &r_paths)
{
    Locked lock(*this);
    RyDataRef data = nullptr;
    return DataOf(kRyClipboardTypeFileList, data) &&
           m_raw->DecodeTransferredFileList(data, r_paths);
}

bool RyClipboard::CopyAsObjects(RyDataRef &r_pickle)
{
    return CopyType(kRyClipboardTypeObjects, r_pickle);
}

bool RyClipboard::CopyAsStyledText(RyDataRef &r_styled)
{
    Locked lock(*this);
    if (CopyType(kRyClipboardTypeStyledText, r_styled)) return true;
    RyOwned<RyData> rtf;
    if (Holds(kRyClipboardTypeRTF))
        return CopyAsRTFText(rtf.out()) && Convert(RyClipboardTexts.rtf_to_styled, rtf, r_styled);
    RyOwned<RyString> text;
    if (Holds(kRyClipboardTypeHTML))
        return CopyAsHTMLText(text.out()) &&
               Convert(RyClipboardTexts.html_to_styled, text, r_styled);
    return CopyAsText(text.out()) && Convert(RyClipboardTexts.text_to_styled, text, r_styled);
}

bool RyClipboard::CopyAsStyledTextArray(RyArrayRef &r_array)
{
    RyOwned<RyData> styled;
    return CopyAsStyledText(styled.out()) &&
           Convert(RyClipboardTexts.styled_to_array, styled, r_array);
}

bool RyClipboard::CopyAsRTF(RyDataRef &r_rtf)
{
    RyOwned<RyData> styled;
    return CopyAsStyledText(styled.out()) && Convert(RyClipboardTexts.styled_to_rtf, styled, r_rtf);
}

bool RyClipboard::CopyAsHTML(RyStringRef &r_html)
{
    RyOwned<RyData> styled;
    return CopyAsStyledText(styled.out()) &&
           Convert(RyClipboardTexts.styled_to_html, styled, r_html);
}

bool RyClipboard::CopyAsRTFText(RyDataRef &r_rtf)
{
    return CopyType(kRyClipboardTypeRTF, r_rtf);
}

bool RyClipboard::CopyAsHTMLText(RyStringRef &r_html)
{
    Locked lock(*this);
    RyDataRef data = nullptr;
    if (!DataOf(kRyClipboardTypeHTML, data)) return false;
    std::string_view text;
    RyStringEncoding encoding = kRyStringEncodingUTF8;
    switch (RyClipboardSniffHTML(BytesOf(data), text))
    {
    case RyClipboardHTMLEncoding::kUTF16LE:
        encoding = kRyStringEncodingUTF16LE;
        break;
    case RyClipboardHTMLEncoding::kUTF16BE:
        encoding = kRyStringEncodingUTF16BE;
        break;
    case RyClipboardHTMLEncoding::kUTF8:
        break;
    }
    if (encoding == kRyStringEncodingUTF8) return DecodeUTF8(text, false, r_html);
    // An odd byte at the end of UTF-16 is no character.
    return RyStringCreateWithBytes(text.data(), uint32_t(text.size()) & ~1u, encoding, false,
                                   r_html);
}

bool RyClipboard::CopyAsPNG(RyDataRef &r_png)
{
    return CopyType(kRyClipboardTypePNG, r_png);
}

bool RyClipboard::CopyAsGIF(RyDataRef &r_gif)
{
    return CopyType(kRyClipboardTypeGIF, r_gif);
}

bool RyClipboard::CopyAsJPEG(RyDataRef &r_jpeg)
{
    return CopyType(kRyClipboardTypeJPEG, r_jpeg);
}

bool RyClipboard::CopyAsBMP(RyDataRef &r_bmp)
{
    Locked lock(*this);
    RyDataRef data = nullptr;
    return (DataOf(kRyClipboardTypeDIBV5, data) || DataOf(kRyClipboardTypeDIB, data)) &&
           m_raw->DecodeTransferredBMP(data, r_bmp);
}

bool RyClipboard::CopyAsWinMetafile(RyDataRef &r_metafile)
{
    return CopyType(kRyClipboardTypeMetafile, r_metafile);
}

bool RyClipboard::CopyAsWinEnhMetafile(RyDataRef &r_metafile)
{
    return CopyType(kRyClipboardTypeEnhancedMetafile, r_metafile);
}

bool RyClipboard::CopyAsImage(RyDataRef &r_image)
{
    Locked lock(*this);
    return CopyAsPNG(r_image) || CopyAsJPEG(r_image) || CopyAsGIF(r_image) || CopyAsBMP(r_image);
}

RyDListNode *RyClipboard::CopyAsParagraphs(RyFieldControl &field)
{
    Locked lock(*this);
    RyOwned<RyData> styled;
    if (HasStyledTextOrCompatible() && CopyAsStyledText(styled.out()))
        return RyClipboardTexts.styled_to_paragraphs != nullptr
                   ? RyClipboardTexts.styled_to_paragraphs(field, styled)
                   : nullptr;
    RyOwned<RyString> text;
    if (!CopyAsText(text.out()) || RyClipboardTexts.text_to_paragraphs == nullptr) return nullptr;
    return RyClipboardTexts.text_to_paragraphs(field, text);
}

bool RyClipboard::CopyPrivateData(RyValueRef &r_data)
{
    if (m_private_data == nullptr) return false;
    r_data = RyValueRetain(m_private_data);
    return true;
}

bool RyClipboardsCreate()
{
    RyClipboardsFree();
    // The selection board is the system's primary selection where there is one, else private.
    auto board = [](const char *selection, bool drag) -> RyClipboard *
    {
        std::unique_ptr<RyRawClipboard> raw;
        if (selection != nullptr) raw = RyX11ClipboardCreate(selection);
        if (raw == nullptr) raw.reset(new (std::nothrow) RyPrivateClipboard(drag));
        if (raw == nullptr) return nullptr;
        return new (std::nothrow) RyClipboard(std::move(raw), drag);
    };
    RyMainClipboard = board("CLIPBOARD", false);
    RySelectionClipboard = board("PRIMARY", false);
    RyDragBoard = board(nullptr, true);
    RyDragCount = 0;
    RyDragAction = 0;
    RyAllowableDragActions = 0;
    RyDragImage = 0;
    RyDragImageOffsetX = RyDragImageOffsetY = 0;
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

void RyClipboardsFlush()
{
    for (RyClipboard *board : {RyMainClipboard, RySelectionClipboard, RyDragBoard})
        if (board != nullptr) board->FlushData();
}

void RyClipboardsFree()
{
    delete RyMainClipboard;
    delete RySelectionClipboard;
    delete RyDragBoard;
    RyMainClipboard = RySelectionClipboard = RyDragBoard = nullptr;
}

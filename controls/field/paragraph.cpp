#include "controls/field/paragraph.h"

#include <algorithm>
#include <memory>
#include <new>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "objects/io_handle.h"
#include "objects/io_primitives.h"
#include "objects/logical_font_table.h"
#include "stack/card_data.h"
#include "stack/control_kinds.h"

namespace
{

enum : uint32_t
{
    kUnicodeFormat = 7000,
    kFontReferenceFormat = 1301,
    kOldColorNameFormat = 2000,
    kLongRunFormat = 8100,
    kRunTag = 13,
    kRunWithMetadataTag = 27,
};

// Run flag bits as stored.
enum : uint32_t
{
    kRunFontReference = 0x8,
    kRunForeground = 0x4000,
    kRunMetadata = 0x8000,
    kRunShift = 0x10000,
    kRunBackground = 0x20000,
    kRunForegroundName = 0x40000,
    kRunBackgroundName = 0x100000,
    kRunLink = 0x200000,
    kRunImageSource = 0x400000,
    kRunInheritedFont = 0x7000000,
    kRunUnicode = 0x20000000,
};

struct Run
{
    uint32_t flags = 0;
    uint32_t start = 0;
    uint32_t length = 0;
};

RyIOStatus SkipCountedString(RyIOHandle *handle)
{
    char *bytes = nullptr;
    uint32_t length = 0;
    RyIOStatus status = RyIOReadCountedBytes(bytes, length, handle, 2, true, false);
    RyMemoryDeallocate(bytes);
    return status;
}

RyIOStatus SkipString(RyIOHandle *handle, uint32_t version)
{
    if (version < kUnicodeFormat) return SkipCountedString(handle);
    RyOwned<RyString> text;
    return RyIOReadStringRef(text.out(), handle, true, 2);
}

// A run record past its tag: its styles are read past, its flags and range kept.
RyIOStatus ReadRun(RyIOHandle *handle, uint32_t version, bool extended, Run &r_run)
{
    int64_t end = -1;
    if (extended)
    {
        uint32_t size = 0;
        RY_IO_TRY(RyIOReadCompactLength(size, handle));
        end = RyIOHandleTell(handle) + size;
    }
    uint32_t flags = 0;
    RY_IO_TRY(RyIOReadUInt32(flags, handle));
    if (!extended) flags &= ~uint32_t(kRunMetadata);
    if ((flags & kRunFontReference) != 0)
    {
        uint16_t value = 0;
        if (version >= kFontReferenceFormat)
            RY_IO_TRY(RyIOReadUInt16(value, handle));
        else
        {
            RY_IO_TRY(SkipCountedString(handle));
            RY_IO_TRY(RyIOReadUInt16(value, handle));
            RY_IO_TRY(RyIOReadUInt16(value, handle));
        }
    }
    RyColor color;
    if ((flags & kRunForeground) != 0)
    {
        RY_IO_TRY(RyIOReadColor(color, handle));
        if ((flags & kRunForegroundName) != 0) RY_IO_TRY(SkipCountedString(handle));
    }
    if ((flags & kRunBackground) != 0)
    {
        RY_IO_TRY(RyIOReadColor(color, handle));
        if (version < kOldColorNameFormat || (flags & kRunBackgroundName) != 0)
            RY_IO_TRY(SkipCountedString(handle));
    }
    if ((flags & kRunShift) != 0)
    {
        int16_t shift;
        RY_IO_TRY(RyIOReadInt16(shift, handle));
    }
    for (uint32_t bit : {kRunLink, kRunImageSource, kRunMetadata})
        if ((flags & bit) != 0) RY_IO_TRY(SkipString(handle, version));
    // Fields this reader does not know end where the record said.
    if (end >= 0) RY_IO_TRY(RyIOHandleSeekSet(handle, end));
    if (version >= kLongRunFormat)
    {
        RY_IO_TRY(RyIOReadUInt32(r_run.start, handle));
        RY_IO_TRY(RyIOReadUInt32(r_run.length, handle));
    }
    else
    {
        uint16_t start = 0, length = 0;
        RY_IO_TRY(RyIOReadUInt16(start, handle));
        RY_IO_TRY(RyIOReadUInt16(length, handle));
        r_run.start = start;
        r_run.length = length;
    }
    r_run.flags = flags;
    return kRyIOStatusNormal;
}

// The text of a block before 7000, run by run: UTF-16 units, high byte first, where a run is
// marked so, native characters elsewhere.
class TextBuilder
{
  public:
    bool Append(const char *block, uint32_t size, const Run &run)
    {
        if (run.length == 0 || size == 0) return true;
        if (run.start > size) return false;
        uint32_t length = run.length > size - run.start ? size - run.start : run.length;
        const char *bytes = block + run.start;
        if (!Ensure()) return false;
        if ((run.flags & kRunUnicode) == 0) return AppendNative(bytes, length);
        for (uint32_t i = 0; i + 1 < length; i += 2)
        {
            char16_t unit = char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1]));
            if (!RyStringAppendChar(m_text, unit)) return false;
        }
        return length % 2 == 0 || AppendNative(bytes + length - 1, 1);
    }
    bool AppendNative(const char *bytes, uint32_t length)
    {
        if (!Ensure()) return false;
        if (length == 0) return true;
        std::unique_ptr<char[]> copy(new (std::nothrow) char[length]);
        if (copy == nullptr) return false;
        std::copy_n(bytes, length, copy.get());
        if (RyIOGetMacCharacters()) RyIOTranslateMacToNative(copy.get(), length);
        return RyStringAppendNativeChars(m_text, copy.get(), length);
    }
    bool Take(RyOwned<RyString> &r_text)
    {
        if (!Ensure()) return false;
        RyStringRef text = nullptr;
        if (!RyStringCopy(m_text, text)) return false;
        r_text.reset(text);
        return true;
    }

  private:
    bool Ensure() { return m_text != nullptr || RyStringCreateMutable(0, m_text.out()); }

    RyOwned<RyString> m_text;
};

RyParagraph *AsParagraph(RyDListNode *node)
{
    return static_cast<RyParagraph *>(node);
}

const RyParagraphOperations kOperations = {
    [](RyObject *parent) -> RyDListNode * { return new (std::nothrow) RyParagraph(parent); },
    [](RyDListNode *paragraph, RyIOHandle *handle, uint32_t version, bool attributes)
    { return AsParagraph(paragraph)->Load(handle, version, attributes); },
    [](RyDListNode *paragraph, RyIOHandle *handle, uint32_t version)
    { return AsParagraph(paragraph)->Save(handle, version); },
    [](const RyDListNode *paragraph, RyObject *parent) -> RyDListNode *
    { return static_cast<const RyParagraph *>(paragraph)->Copy(parent); },
    [](RyDListNode *paragraph, RyObject *parent) { AsParagraph(paragraph)->SetParent(parent); },
    [](RyDListNode *paragraph, const char *bytes, uint32_t count)
    { return AsParagraph(paragraph)->SetNativeText(bytes, count); },
};

} // namespace

RyStringRef RyParagraph::GetText() const
{
    return m_text != nullptr ? m_text.get() : kRyEmptyString;
}

void RyParagraph::SetText(RyStringRef text)
{
    m_text.reset(RyValueRetain(text));
}

bool RyParagraph::SetNativeText(const char *bytes, uint32_t count)
{
    RyOwned<RyString> text;
    if (!RyStringCreateWithNativeChars(bytes, count, text.out())) return false;
    m_text.reset(text.take());
    return true;
}

RyParagraph *RyParagraph::Copy(RyObject *parent) const
{
    auto *copy = new (std::nothrow) RyParagraph(parent);
    if (copy != nullptr) copy->SetText(GetText());
    return copy;
}

RyIOStatus RyParagraph::Save(RyIOHandle *handle, uint32_t version) const
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindParagraph, handle));
    RyStringRef text = GetText();
    if (version >= kUnicodeFormat || RyStringIsNative(text))
        return RyIOWriteStringRef(text, handle, version >= kUnicodeFormat, 2);
    // Before 7000 text beyond the native characters goes out as UTF-16 units, high byte first,
    // marked by one run that covers them all and sets none of its own attributes.
    uint32_t units = RyStringGetLength(text);
    uint64_t bytes = uint64_t(units) * 2;
    // The block's 16-bit length counts its closing zero byte.
    if (bytes + 1 > 0xFFFF) return kRyIOStatusError;
    std::unique_ptr<char[]> block(new (std::nothrow) char[bytes == 0 ? 1 : bytes]);
    if (block == nullptr) return kRyIOStatusError;
    for (uint32_t i = 0; i < units; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        block[2 * i] = char(unit >> 8);
        block[2 * i + 1] = char(unit & 0xFF);
    }
    RY_IO_TRY(RyIOWriteCountedBytes(block.get(), uint32_t(bytes), handle, 2, true));
    RY_IO_TRY(RyIOWriteUInt8(kRunTag, handle));
    RY_IO_TRY(RyIOWriteUInt32(kRunUnicode | kRunFontReference | kRunInheritedFont, handle));
    uint32_t fonts = RyLogicalFontTableGetCount();
    RY_IO_TRY(RyIOWriteUInt16(uint16_t(fonts != 0 ? fonts - 1 : 0), handle));
    RY_IO_TRY(RyIOWriteUInt16(0, handle));
    return RyIOWriteUInt16(uint16_t(bytes), handle);
}

RyIOStatus RyParagraph::Load(RyIOHandle *handle, uint32_t version, bool attributes)
{
    // The attribute record is not read yet, so nothing after it could be found.
    if (attributes) return kRyIOStatusError;
    RyOwned<RyString> text;
    char *bytes = nullptr;
    uint32_t length = 0;
    if (version >= kUnicodeFormat)
        RY_IO_TRY(RyIOReadStringRef(text.out(), handle, true, 2));
    else
        RY_IO_TRY(RyIOReadCountedBytes(bytes, length, handle, 2, true, false));
    std::unique_ptr<char, void (*)(void *)> block(bytes, RyMemoryDeallocate);
    TextBuilder builder;
    bool any_run = false;
    for (;;)
    {
        uint8_t next;
        RY_IO_TRY(RyIOReadUInt8(next, handle));
        if (next != kRunTag && next != kRunWithMetadataTag)
        {
            RY_IO_TRY(RyIOHandlePutBack(char(next), handle));
            break;
        }
        // The runs' styles are not kept yet; before 7000 they say how the block is text.
        Run run;
        RY_IO_TRY(ReadRun(handle, version, next == kRunWithMetadataTag, run));
        any_run = true;
        if (version < kUnicodeFormat && !builder.Append(block.get(), length, run))
            return kRyIOStatusError;
    }
    if (version < kUnicodeFormat)
    {
        if (!any_run && !builder.AppendNative(block.get(), length)) return kRyIOStatusError;
        if (!builder.Take(text)) return kRyIOStatusError;
    }
    m_text.reset(text.take());
    return kRyIOStatusNormal;
}

void RyParagraphRegisterOperations()
{
    RyParagraphOperationsRegister(&kOperations);
}

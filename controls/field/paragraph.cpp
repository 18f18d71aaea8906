#include "controls/field/paragraph.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "objects/io_primitives.h"
#include "stack/card_data.h"
#include "stack/control_kinds.h"

namespace
{

enum : uint32_t
{
    kUnicodeFormat = 7000,
    kRunTag = 13,
    kRunWithMetadataTag = 27,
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
    // Before 7000 the text is native characters; with no runs to mark the UTF-16 form, text
    // beyond them is written as the native form's stand-ins.
    return RyIOWriteStringRef(GetText(), handle, version >= kUnicodeFormat, 2);
}

RyIOStatus RyParagraph::Load(RyIOHandle *handle, uint32_t version, bool attributes)
{
    // The attribute record is not read yet, so nothing after it could be found.
    if (attributes) return kRyIOStatusError;
    RyOwned<RyString> text;
    if (version >= kUnicodeFormat)
        RY_IO_TRY(RyIOReadStringRef(text.out(), handle, true, 2));
    else
    {
        char *bytes = nullptr;
        uint32_t length = 0;
        RY_IO_TRY(RyIOReadCountedBytes(bytes, length, handle, 2, true, true));
        bool made = RyStringCreateWithNativeChars(bytes, length, text.out());
        RyMemoryDeallocate(bytes);
        if (!made) return kRyIOStatusError;
    }
    m_text.reset(text.take());
    uint8_t next;
    RY_IO_TRY(RyIOReadUInt8(next, handle));
    // Style runs are not kept yet; their records cannot be skipped without reading them.
    if (next == kRunTag || next == kRunWithMetadataTag) return kRyIOStatusError;
    return RyIOHandlePutBack(char(next), handle);
}

void RyParagraphRegisterOperations()
{
    RyParagraphOperationsRegister(&kOperations);
}

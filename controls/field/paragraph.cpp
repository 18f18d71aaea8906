/*
 * Keeps a paragraph's text, style runs and attributes, and carries them to and from the stack-file
 * record. The runs, lines and segments are rings the paragraph owns; run ranges refer to the
 * current text, so replacing the text drops the runs, and dropping the runs first drops the lines
 * that point at them. Save writes tag, text, attributes and runs in that order, and Load expects
 * the same order after the tag. From 7000 on the text stands by itself and the runs only style it;
 * before that Save tiles the text with runs and Load rebuilds the text from them.
 */
#include "controls/field/paragraph.h"

#include <algorithm>
#include <memory>
#include <new>

#include "controls/field/block.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "objects/appearance/font_cache.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/object/object.h"
#include "stack/card/data.h"
#include "stack/control/kinds.h"

namespace
{

enum : uint32_t
{
    kUnicodeFormat = 7000,
    kAttributesFormat = 5500,
    kRunTag = 13,
    kRunWithMetadataTag = 27,
};

void DeleteRing(RyDListNode *&x_head)
{
    // Takes nodes from the tail, so the head stays valid until the last one goes. The caller's
    // head is null afterwards, and a null head is accepted.
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head->Prev(), x_head);
}

RyBlock *AsBlock(RyDListNode *node)
{
    return static_cast<RyBlock *>(node);
}

// Cuts a run to the text.
void ClampBlock(RyBlock &block, uint32_t length)
{
    // In a text of 10, a run at 8 of length 5 becomes 8 with length 2, and one at 12 becomes an
    // empty run at 10. Comparing with the remainder avoids adding start and length, which could
    // wrap.
    uint32_t start = block.GetStart() > length ? length : block.GetStart();
    uint32_t size = block.GetLength() > length - start ? length - start : block.GetLength();
    block.SetRange(start, size);
}

bool Touch(const RyBlock &block, const RyBlock &next)
{
    // The sum is made in 64 bits so that a start and length near the 32-bit limit cannot wrap
    // round to a small start.
    return block.GetStart() + uint64_t(block.GetLength()) == next.GetStart();
}

// Joins each run of the ring with the next while the two touch and are alike.
template <typename Alike> void JoinTouchingRuns(RyDListNode *&x_ring, Alike alike)
{
    if (x_ring == nullptr) return;
    RyBlock *block = AsBlock(x_ring);
    // After a join the same run is tried against its new neighbour, so 0-3, 3-5 and 5-9, all
    // alike, end as one run 0-9. The loop stops before the head comes round again, so the head is
    // never the run deleted.
    while (block->Next() != x_ring)
    {
        RyBlock *next = block->GetNext();
        if (Touch(*block, *next) && alike(*block, *next))
        {
            block->SetRange(block->GetStart(), block->GetLength() + next->GetLength());
            delete RyDListNode::RemoveFrom(next, x_ring);
        }
        else
            block = next;
    }
}

// The text of a block before 7000, run by run: UTF-16 units, high byte first, where a run is
// marked so, native characters elsewhere.
class TextBuilder
{
  public:
    // Appends the run's bytes and gives the run its range in the text built so far.
    bool Append(const char *block, uint32_t size, RyBlock &run)
    {
        if (!Ensure()) return false;
        uint32_t before = Length();
        if (run.GetLength() == 0 || size == 0)
        {
            // An empty run keeps its place as a zero-length range at the end of the text so far.
            // Its recorded start is not checked, as no bytes are read through it.
            run.SetRange(before, 0);
            return true;
        }
        if (run.GetStart() > size) return false;
        // A run reaching past the block is cut to it; only a start beyond the block is refused.
        uint32_t length =
            run.GetLength() > size - run.GetStart() ? size - run.GetStart() : run.GetLength();
        const char *bytes = block + run.GetStart();
        bool ok;
        if ((run.GetFlags() & kRyBlockUnicode) == 0)
            ok = AppendNative(bytes, length);
        else
        {
            ok = true;
            // Two bytes make one unit: 0x20 0xAC appends U+20AC. The condition i + 1 < length
            // keeps the pair inside the run, and an odd last byte is appended as a native
            // character.
            for (uint32_t i = 0; ok && i + 1 < length; i += 2)
                ok = RyStringAppendChar(m_text,
                                        char16_t(uint8_t(bytes[i]) << 8 | uint8_t(bytes[i + 1])));
            if (ok && length % 2 != 0) ok = AppendNative(bytes + length - 1, 1);
        }
        // The new range counts units, not bytes, and begins where the previous run ended. Four
        // bytes of a marked run at the front become the range 0 with length 2.
        run.SetRange(before, Length() - before);
        return ok;
    }
    bool AppendNative(const char *bytes, uint32_t length)
    {
        if (!Ensure()) return false;
        if (length == 0) return true;
        // The translation works in place, so it is given a copy; two runs may cover the same bytes
        // of the block, and each must read them untranslated.
        std::unique_ptr<char[]> copy(new (std::nothrow) char[length]);
        if (copy == nullptr) return false;
        std::copy_n(bytes, length, copy.get());
        if (RyIOGetMacCharacters()) RyIOTranslateMacToNative(copy.get(), length);
        return RyStringAppendNativeChars(m_text, copy.get(), length);
    }
    bool Take(RyOwned<RyString> &r_text)
    {
        // Makes the string even when nothing was appended, so an empty block still yields a text.
        if (!Ensure()) return false;
        RyStringRef text = nullptr;
        if (!RyStringCopy(m_text, text)) return false;
        r_text.reset(text);
        return true;
    }

  private:
    bool Ensure() { return m_text != nullptr || RyStringCreateMutable(0, m_text.out()); }
    uint32_t Length() const { return RyStringGetLength(m_text); }

    RyOwned<RyString> m_text;
};

RyParagraph *AsParagraph(RyDListNode *node)
{
    return static_cast<RyParagraph *>(node);
}

// Callers of the table see only list nodes. Each entry that casts relies on the node being a
// paragraph, which holds for nodes made by the first entry.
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

RyParagraph::~RyParagraph()
{
    DeleteLines();
    DeleteBlocks();
    RyFontRelease(m_open_font);
}

void RyParagraph::DeleteSegments()
{
    DeleteRing(m_segments);
}

void RyParagraph::DeleteLines()
{
    DeleteRing(m_lines);
    DeleteSegments();
}

void RyParagraph::DeleteBlocks()
{
    // Lines name the runs they hold.
    DeleteLines();
    // Set even when there were no runs, because this is also how a new text makes the old layout
    // stale.
    m_needs_layout = true;
    DeleteRing(m_blocks);
}

RyStringRef RyParagraph::GetText() const
{
    // The caller gets a borrowed reference and must retain it to keep it past the next change of
    // text.
    return m_text != nullptr ? m_text.get() : kRyEmptyString;
}

bool RyParagraph::IsUnicode() const
{
    return !RyStringCanBeNative(GetText());
}

void RyParagraph::SetText(RyStringRef text)
{
    // The new text is retained before the old one is released, so passing the paragraph's own text
    // is harmless.
    m_text.reset(RyValueRetain(text));
    DeleteBlocks();
}

bool RyParagraph::SetNativeText(const char *bytes, uint32_t count)
{
    RyOwned<RyString> text;
    // The string is built before anything is replaced, so a failure leaves the old text and its
    // runs in place.
    if (!RyStringCreateWithNativeChars(bytes, count, text.out())) return false;
    m_text.reset(text.take());
    DeleteBlocks();
    return true;
}

RyBlock *RyParagraph::GetBlocks() const
{
    return AsBlock(m_blocks);
}

void RyParagraph::AppendBlock(RyBlock *block)
{
    // The paragraph owns the run from here on and deletes it with the ring.
    block->SetParagraph(this);
    RyDListNode::AppendTo(block, m_blocks);
}

void RyParagraph::SetAttributes(std::unique_ptr<RyParagraphAttributes> attributes)
{
    m_attributes = std::move(attributes);
    m_needs_layout = true;
}

bool RyParagraph::SameRecords(const RyBlock &block, const RyBlock &next, uint32_t version) const
{
    return block.SameRecord(next, version, !RyStringIsNative(GetText()), m_parent);
}

void RyParagraph::MergeEqualBlocksOf(RyDListNode *&x_ring, uint32_t version) const
{
    JoinTouchingRuns(x_ring, [&](const RyBlock &block, const RyBlock &next)
                     { return SameRecords(block, next, version); });
}

RyDListNode *RyParagraph::RecordBlocks(uint32_t version, bool &r_copied) const
{
    r_copied = false;
    bool joins = false;
    // Looks for one pair that would join before copying anything, so a paragraph without such a
    // pair hands out its own ring at no cost. The pair of last and first run is not compared.
    if (RyDListNode *node = m_blocks)
        while (!joins && node->Next() != m_blocks)
        {
            const RyBlock &block = *AsBlock(node), &next = *AsBlock(node->Next());
            joins = Touch(block, next) && SameRecords(block, next, version);
            node = node->Next();
        }
    if (!joins) return m_blocks;
    // Joining changes ranges and deletes runs, so it is done on a copy. Null is returned when a
    // copy fails but also when the paragraph has no runs; the caller tells the two apart by
    // m_blocks.
    RyDListNode *copy = nullptr;
    RyDListNode *node = m_blocks;
    do
    {
        RyBlock *block = AsBlock(node)->Copy();
        if (block == nullptr)
        {
            DeleteRing(copy);
            return nullptr;
        }
        RyDListNode::AppendTo(block, copy);
        node = node->Next();
    } while (node != m_blocks);
    MergeEqualBlocksOf(copy, version);
    r_copied = true;
    return copy;
}

bool RyParagraph::AddFontsToTable() const
{
    if (RyDListNode *node = m_blocks) do
        {
            RyNameRef name = kRyEmptyName;
            uint16_t style = 0, size = 0;
            // The font is resolved against the parent. The walk ends at the first font refused,
            // and those added before it stay in the table.
            AsBlock(node)->GetEffectiveFont(m_parent, name, style, size);
            if (RyLogicalFontTableFindOrAdd(name, style, size, true, true) < 0) return false;
            node = node->Next();
        } while (node != m_blocks);
    return true;
}

uint32_t RyParagraph::MinimumStackFileVersion() const
{
    uint32_t version = kRyObjectFileVersionLowest;
    if (RyDListNode *node = m_blocks) do
        {
            // The most demanding run decides; without runs the lowest version stands.
            version = std::max(version, AsBlock(node)->MinimumStackFileVersion());
            node = node->Next();
        } while (node != m_blocks);
    return version;
}

RyParagraph *RyParagraph::Copy(RyObject *parent) const
{
    // The unfinished copy is held here so that each early return frees it with whatever runs it
    // has gained. Caret, selection and layout are not carried over.
    std::unique_ptr<RyParagraph> copy(new (std::nothrow) RyParagraph(parent));
    if (copy == nullptr) return nullptr;
    // A text the paragraph edits in place is its own: the copy gets a text of its own too.
    if (m_text != nullptr && RyStringIsMutable(m_text))
    {
        RyStringRef text = nullptr;
        if (!RyStringMutableCopy(m_text.get(), text)) return nullptr;
        copy->m_text.reset(text);
    }
    else
        copy->SetText(GetText());
    if (m_attributes != nullptr)
    {
        copy->m_attributes = m_attributes->Copy();
        if (copy->m_attributes == nullptr) return nullptr;
    }
    // The runs come after the text because SetText deletes the runs present.
    if (RyDListNode *node = m_blocks) do
        {
            RyBlock *block = AsBlock(node)->Copy();
            if (block == nullptr) return nullptr;
            copy->AppendBlock(block);
            node = node->Next();
        } while (node != m_blocks);
    return copy.release();
}

RyDListNode *RyParagraph::TiledBlocks(uint32_t length, bool unicode) const
{
    RyDListNode *tiled = nullptr;
    // Takes over the run it is given. A null run, from a failed allocation, turns into false and
    // ends the walk.
    auto add = [&](RyBlock *block, uint32_t start, uint32_t size)
    {
        if (block == nullptr) return false;
        block->SetRange(start, size);
        RyDListNode::AppendTo(block, tiled);
        return true;
    };
    bool ok = true;
    uint32_t at = 0;
    // With a text of 10 and runs 2-5 and 4-8, the result is a plain run 0-2, a copy 2-5, a copy of
    // the second cut to 5-8, and a plain run 8-10. The runs must be in text order and start within
    // the text.
    if (RyDListNode *node = m_blocks) do
        {
            const RyBlock *block = AsBlock(node);
            uint64_t end = uint64_t(block->GetStart()) + block->GetLength();
            if (end > length) end = length;
            if (block->GetStart() > at)
                ok = add(new (std::nothrow) RyBlock, at, block->GetStart() - at);
            // A run lying wholly under the text already covered is left out; one partly under it
            // keeps only its tail.
            if (ok && end > at)
            {
                uint32_t start = block->GetStart() > at ? block->GetStart() : at;
                ok = add(block->Copy(), start, uint32_t(end) - start);
                at = uint32_t(end);
            }
            node = node->Next();
        } while (ok && node != m_blocks);
    // Native text without runs reads back whole; any other text needs a run over the rest.
    if (ok && at < length && (unicode || m_blocks != nullptr))
        ok = add(new (std::nothrow) RyBlock, at, length - at);
    if (!ok) DeleteRing(tiled);
    return ok ? tiled : nullptr;
}

RyIOStatus RyParagraph::Save(RyIOHandle *handle, uint32_t version) const
{
    // For versions before 5500 the attributes are dropped and the plain tag is written, so that
    // the reader does not look for them.
    bool attributes = version >= kAttributesFormat && m_attributes != nullptr;
    RY_IO_TRY(RyIOWriteUInt8(attributes ? kRyKindAttributedParagraph : kRyKindParagraph, handle));
    RyStringRef text = GetText();
    bool unicode = !RyStringIsNative(text);
    RyDListNode *blocks = m_blocks;
    std::unique_ptr<char[]> block;
    uint32_t units = RyStringGetLength(text);
    if (version >= kUnicodeFormat)
        RY_IO_TRY(RyIOWriteStringRef(text, handle, true, 2));
    else if (!unicode)
        RY_IO_TRY(RyIOWriteStringRef(text, handle, false, 2));
    else
    {
        // Before 7000 text beyond the native characters goes out as UTF-16 units, high byte
        // first, marked so by its runs.
        uint64_t bytes = uint64_t(units) * 2;
        // The block's 16-bit length counts its closing zero byte.
        if (bytes + 1 > 0xFFFF) return kRyIOStatusError;
        // At most 32767 units get this far: they make 65534 bytes, and the closing zero brings the
        // count to 65535.
        block.reset(new (std::nothrow) char[bytes == 0 ? 1 : bytes]);
        if (block == nullptr) return kRyIOStatusError;
        for (uint32_t i = 0; i < units; i++)
        {
            char16_t unit = RyStringGetCharAtIndex(text, i);
            block[2 * i] = char(unit >> 8);
            block[2 * i + 1] = char(unit & 0xFF);
        }
        RY_IO_TRY(RyIOWriteCountedBytes(block.get(), uint32_t(bytes), handle, 2, true));
    }
    if (attributes && m_attributes->Save(handle, version) != kRyIOStatusNormal)
        return kRyIOStatusError;
    RyDListNode *tiled = nullptr;
    if (version < kUnicodeFormat)
    {
        // The older reader rebuilds the text from the runs' bytes alone.
        if (m_blocks != nullptr || unicode)
        {
            tiled = TiledBlocks(units, unicode);
            if (tiled == nullptr) return kRyIOStatusError;
            // A run made for a gap may write the same record as its neighbour, which the
            // reader would join with it.
            MergeEqualBlocksOf(tiled, version);
        }
        // Stays null for native text without runs. No run is written then, and Load takes the
        // whole block as native characters.
        blocks = tiled;
    }
    else
    {
        bool copied = false;
        blocks = RecordBlocks(version, copied);
        // Null is an error only if there were runs to write.
        if (blocks == nullptr && m_blocks != nullptr) return kRyIOStatusError;
        if (copied) tiled = blocks;
    }
    // The status is carried out of the loop rather than returned from it, so that the temporary
    // ring is freed on failure too.
    RyIOStatus status = kRyIOStatusNormal;
    if (RyDListNode *node = blocks) do
        {
            status = AsBlock(node)->Save(handle, version, unicode, m_parent);
            node = node->Next();
        } while (status == kRyIOStatusNormal && node != blocks);
    // Does nothing when the paragraph's own runs were written, since tiled is set only for a ring
    // made here.
    DeleteRing(tiled);
    return status;
}

RyIOStatus RyParagraph::Load(RyIOHandle *handle, uint32_t version, bool attributes)
{
    RyOwned<RyString> text;
    char *bytes = nullptr;
    uint32_t length = 0;
    if (version >= kUnicodeFormat)
        RY_IO_TRY(RyIOReadStringRef(text.out(), handle, true, 2));
    else
        RY_IO_TRY(RyIOReadCountedBytes(bytes, length, handle, 2, true, false));
    // Frees the bytes on each way out below; it holds null from 7000 on.
    std::unique_ptr<char, void (*)(void *)> block(bytes, RyMemoryDeallocate);
    if (attributes)
    {
        std::unique_ptr<RyParagraphAttributes> read(new (std::nothrow) RyParagraphAttributes);
        if (read == nullptr) return kRyIOStatusError;
        RY_IO_TRY(read->Load(handle, version));
        m_attributes = std::move(read);
    }
    // The old runs must go before the loop appends the new ones. The old text stays until the
    // whole record has been read.
    DeleteBlocks();
    TextBuilder builder;
    for (;;)
    {
        // The record has no run count. The first byte that is not a run tag ends the list and is
        // put back for whoever reads next.
        uint8_t next;
        RY_IO_TRY(RyIOReadUInt8(next, handle));
        if (next != kRunTag && next != kRunWithMetadataTag)
        {
            RY_IO_TRY(RyIOHandlePutBack(char(next), handle));
            break;
        }
        std::unique_ptr<RyBlock> run(new (std::nothrow) RyBlock);
        if (run == nullptr) return kRyIOStatusError;
        RY_IO_TRY(run->Load(handle, version, next == kRunWithMetadataTag));
        // Ranges from 7000 on are recorded in bytes, two to a unit: start 4 and length 6 become 2
        // and 3. Older runs get their range from the builder instead.
        if (version >= kUnicodeFormat)
            run->SetRange(run->GetStart() / 2, run->GetLength() / 2);
        else if (!builder.Append(block.get(), length, *run))
            return kRyIOStatusError;
        AppendBlock(run.release());
    }
    if (version < kUnicodeFormat)
    {
        if (m_blocks == nullptr && !builder.AppendNative(block.get(), length))
            return kRyIOStatusError;
        if (!builder.Take(text)) return kRyIOStatusError;
    }
    m_text.reset(text.take());
    uint32_t units = RyStringGetLength(GetText());
    // Ranges from 7000 on come straight from the record and may pass the end of the text. They are
    // cut before the joining below, which compares where runs end and start.
    if (RyDListNode *node = m_blocks) do
        {
            ClampBlock(*AsBlock(node), units);
            node = node->Next();
        } while (node != m_blocks);
    // The runs are joined as an edit joins them, so that a paragraph read holds what an edited
    // one would and the record it writes reads back to the same runs.
    JoinTouchingRuns(m_blocks, [](const RyBlock &block, const RyBlock &next)
                     { return block.SameStyle(next, false); });
    return kRyIOStatusNormal;
}

void RyParagraphRegisterOperations()
{
    // The table has static storage, so its address stays valid for as long as the program runs.
    RyParagraphOperationsRegister(&kOperations);
}

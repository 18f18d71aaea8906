// A paragraph of a field's text and its record in stack files: tag 12, or 26 when it carries
// attributes of its own, the text (the Unicode form from 7000 on, a byte block before) and its
// style runs. Before 7000 the runs also say how the block is text: native characters or,
// marked so, UTF-16 units. Runs and attributes are kept as read and written back; a new text
// drops the runs.
#pragma once

#include <cstdint>
#include <memory>

#include "controls/field/paragraph_attributes.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/object/dlist_node.h"

class RyObject;
class RyBlock;

class RyParagraph : public RyDListNode
{
  public:
    explicit RyParagraph(RyObject *parent = nullptr) : m_parent(parent) {}
    RyParagraph(const RyParagraph &) = delete;
    RyParagraph &operator=(const RyParagraph &) = delete;
    ~RyParagraph() override;

    // Never null: a paragraph without text answers the empty string.
    RyStringRef GetText() const;
    // A new text, without runs; the attributes stay.
    void SetText(RyStringRef text);
    [[nodiscard]] bool SetNativeText(const char *bytes, uint32_t count);
    RyObject *GetParent() const { return m_parent; }
    void SetParent(RyObject *parent) { m_parent = parent; }
    // A paragraph of the same text, attributes and runs under the parent; null when memory
    // ran out.
    RyParagraph *Copy(RyObject *parent) const;
    RyParagraph *GetNext() const { return static_cast<RyParagraph *>(Next()); }

    // The style runs in text order, null when there are none; ranges are in code units.
    RyBlock *GetBlocks() const;
    // Takes the run and puts it last.
    void AppendBlock(RyBlock *block);
    // Joins neighbouring runs that touch and write the same record in the version, which the
    // next read could not tell apart.
    void MergeEqualBlocks(uint32_t version);
    bool HasAttributes() const { return m_attributes != nullptr; }
    const RyParagraphAttributes *GetAttributes() const { return m_attributes.get(); }
    // Takes the attributes; null drops them.
    void SetAttributes(std::unique_ptr<RyParagraphAttributes> attributes);
    // Adds the font of every run to the stack's logical font table; false when it is full or
    // memory ran out.
    [[nodiscard]] bool AddFontsToTable() const;

    // The lowest stack-file version that holds the paragraph and its runs.
    uint32_t MinimumStackFileVersion() const;
    // Merges equal runs first, so the paragraph may change.
    RyIOStatus Save(RyIOHandle *handle, uint32_t version);
    // Past the tag byte; attributes tells a tag-26 record.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version, bool attributes);

  private:
    void DeleteBlocks();
    // The runs the older form writes: the paragraph's own with every gap and overlap mended,
    // so that they cover the text once, as its reader rebuilds it from them.
    RyDListNode *TiledBlocks(uint32_t length, bool unicode) const;
    // Joins the neighbours in the ring that touch and write the same record in the version.
    void MergeEqualBlocksOf(RyDListNode *&x_ring, uint32_t version) const;

    RyOwned<RyString> m_text;
    RyObject *m_parent;
    std::unique_ptr<RyParagraphAttributes> m_attributes;
    RyDListNode *m_blocks = nullptr;
};

// Hands the paragraph's operations to the per-card data of fields.
void RyParagraphRegisterOperations();

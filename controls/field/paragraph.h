// A paragraph of a field's text and its record in stack files: tag 12 and the text, the
// Unicode form from 7000 on, a byte block before, native characters or, marked by its runs,
// UTF-16 units. Style runs are read past and their styles dropped; paragraph attributes are
// not kept yet: a record carrying them cannot be read past and fails the load.
#pragma once

#include <cstdint>

#include "foundation/values/owned.h"
#include "objects/dlist_node.h"
#include "objects/io_handle.h"

class RyObject;

class RyParagraph : public RyDListNode
{
  public:
    explicit RyParagraph(RyObject *parent = nullptr) : m_parent(parent) {}
    RyParagraph(const RyParagraph &) = delete;
    RyParagraph &operator=(const RyParagraph &) = delete;

    // Never null: a paragraph without text answers the empty string.
    RyStringRef GetText() const;
    void SetText(RyStringRef text);
    [[nodiscard]] bool SetNativeText(const char *bytes, uint32_t count);
    RyObject *GetParent() const { return m_parent; }
    void SetParent(RyObject *parent) { m_parent = parent; }
    // A paragraph of the same text under the parent; null when memory ran out.
    RyParagraph *Copy(RyObject *parent) const;
    RyParagraph *GetNext() const { return static_cast<RyParagraph *>(Next()); }

    RyIOStatus Save(RyIOHandle *handle, uint32_t version) const;
    // Past the tag byte; attributes tells a tag-26 record.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version, bool attributes);

  private:
    RyOwned<RyString> m_text;
    RyObject *m_parent;
};

// Hands the paragraph's operations to the per-card data of fields.
void RyParagraphRegisterOperations();

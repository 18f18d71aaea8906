// Per-card data of a field or button: one record per card the control sits on, id 0 for data
// the cards share. A control keeps its records in a ring; copying a card carries the records of
// its controls over to the copy, in layer order, to be handed out again. A button's record
// holds its hilite; a field's holds its paragraphs, or, while bit 31 of the id is set, the text
// of an old file as it was read, made into paragraphs when first asked for.
#pragma once

#include <cstdint>

#include "objects/io/handle.h"
#include "objects/object/dlist_node.h"

class RyObject;
class RyControl;
class RyStack;

// The paragraphs of a field belong to the fields' library, which builds on this one: it hands
// its operations over at start-up so that card data can make, read, write and copy them.
struct RyParagraphOperations
{
    // A new empty paragraph whose parent is the field; null when memory ran out.
    RyDListNode *(*create)(RyObject *parent);
    // The record past its tag byte (12, or 26 with attributes).
    RyIOStatus (*load)(RyDListNode *paragraph, RyIOHandle *handle, uint32_t version,
                       bool attributes);
    // The whole record, its tag byte first.
    RyIOStatus (*save)(RyDListNode *paragraph, RyIOHandle *handle, uint32_t version);
    RyDListNode *(*copy)(const RyDListNode *paragraph, RyObject *parent);
    void (*set_parent)(RyDListNode *paragraph, RyObject *parent);
    // Replaces the text with single-byte native characters.
    bool (*set_native_text)(RyDListNode *paragraph, const char *bytes, uint32_t count);
};
void RyParagraphOperationsRegister(const RyParagraphOperations *operations);

struct RyCardData : RyDListNode
{
    static constexpr uint8_t kHiliteTag = 9;
    static constexpr uint8_t kFieldTag = 11;
    static constexpr uint32_t kLegacyText = 0x80000000;

    // The card's id; bit 31 marks a field's legacy text.
    uint32_t card_id = 0;
    // A button's hilite.
    bool hilite = false;

    RyCardData() = default;
    explicit RyCardData(uint32_t id) : card_id(id) {}
    RyCardData(const RyCardData &) = delete;
    RyCardData &operator=(const RyCardData &) = delete;
    ~RyCardData() override;

    uint32_t GetId() const { return card_id & ~kLegacyText; }
    void SetId(uint32_t id) { card_id = (card_id & kLegacyText) | (id & ~kLegacyText); }

    // The record: the tag (9 for a button, 11 for a field), the id and the button's hilite
    // byte or the field's legacy text or paragraphs. Saving for one card (card_id not 0)
    // writes only that card's record, with id 0, so that it can be re-keyed where it is read;
    // other records write nothing.
    RyIOStatus Save(RyIOHandle *handle, uint8_t tag, uint32_t for_card_id, RyObject *owner,
                    uint32_t version);
    // Past the tag; the owner's type tells a button's record from a field's.
    RyIOStatus Load(RyIOHandle *handle, RyObject *owner, uint32_t version);
    RyIOStatus SaveHilite(RyIOHandle *handle, uint32_t for_card_id) const;
    // Past the tag: the id and the hilite, any non-zero byte reading as hilited.
    RyIOStatus LoadHilite(RyIOHandle *handle);

    // A field's paragraphs, legacy text split into them first (at line feeds, no empty ones;
    // one empty paragraph for no text); null only when memory ran out.
    RyDListNode *GetParagraphs(RyObject *owner);
    // The paragraphs as they are, without converting legacy text or making one.
    RyDListNode *PeekParagraphs() const { return m_paragraphs; }
    // Takes the list; the caller owns what the record held before.
    void SetParagraphs(RyDListNode *paragraphs);
    // The legacy text while bit 31 is set, else null.
    const char *GetLegacyText() const { return m_legacy_text; }
    // Makes the record hold legacy text (bit 31 set); false when memory ran out.
    [[nodiscard]] bool SetLegacyText(const char *bytes, uint32_t count);

    // A deep copy: the id, the hilite, the legacy text or a copy of every paragraph.
    RyCardData *Copy(RyObject *owner = nullptr) const;
    RyCardData *GetNext() const { return static_cast<RyCardData *>(Next()); }
    // Deletes every record of a ring and leaves the slot empty.
    static void DeleteRing(RyCardData *&x_head);
    // Takes the head record out of the ring, null when it is empty.
    static RyCardData *TakeFirst(RyCardData *&x_head);
    // Deletes the records of cards of the stack that no longer place the control, or the
    // outermost group holding it (every record but the shared one, id 0, with all set); the
    // rest keep their order.
    static void DropUnplaced(RyCardData *&x_head, const RyStack &stack, const RyControl &control,
                             bool all);

  private:
    void FreePayload();

    char *m_legacy_text = nullptr;
    RyDListNode *m_paragraphs = nullptr;
};

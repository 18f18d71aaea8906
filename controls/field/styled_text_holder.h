// Styled text on its way through the clipboard, a drag or an object pickle: an object that is no
// control and holds a list of paragraphs with their runs and attributes. A field pickles a copy
// of its selection through one, and a paste takes the paragraphs of one it reads back.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "objects/object/object.h"

class RyDListNode;
class RyParagraph;

class RyStyledText : public RyObject
{
  public:
    RyStyledText() = default;
    RyStyledText(const RyStyledText &) = delete;
    RyStyledText &operator=(const RyStyledText &) = delete;
    ~RyStyledText() override;

    // The holder takes the list and owns it from then on.
    void SetParagraphs(RyDListNode *paragraphs);
    // Still owned by the holder; null when empty.
    RyParagraph *GetParagraphs() const { return m_paragraphs; }
    // Gives every paragraph to the field and hands the list over, leaving the holder empty.
    RyDListNode *TakeParagraphs(RyObject *field);
    // Adds the font of every run to the logical font table the pickle is written with.
    [[nodiscard]] bool AddFontsToTable() const;

    bool Accept(RyObjectVisitor &visitor) override;
    // Each paragraph, then its runs; the first refusal stops the walk.
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    // The kind byte, then each paragraph's record; nothing ends the list.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    // Past the kind byte: paragraph records up to the first byte that starts none, which is
    // left to be read next. A failure keeps none of the paragraphs read.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override;

  private:
    RyParagraph *m_paragraphs = nullptr;
};

// The paragraphs pickled in a holder owned by the owner (null for none); the paragraphs go
// with the holder. False when there are none or the pickle cannot be written.
[[nodiscard]] bool RyStyledTextPickle(RyObject *owner, RyDListNode *paragraphs,
                                      RyDataRef &r_styled);

// Lets object pickles make a holder for each styled-text record they read.
void RyStyledTextRegisterKind();

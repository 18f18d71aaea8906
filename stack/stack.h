// The least stack and card the object model needs: a stack is its own stack, hands out the ids
// of the objects made in it, says whether its controls are named after the card or background
// they sit on, and knows its file, its current card and the tool in use.
#pragma once

#include <cstdint>

#include "foundation/strings/mutable_strings.h"
#include "objects/object.h"

enum RyTool : uint8_t
{
    kRyToolBrowse = 1,
    kRyToolPointer = 2,
};

class RyCard;

class RyStack : public RyObject
{
  public:
    uint32_t GetType() const override { return 41; }
    const char *GetTypeName() const override { return "stack"; }
    RyObject *GetStack() override { return this; }
    bool UsesHyperCardAddressing() const override { return m_hc_addressing; }
    void SetHyperCardAddressing(bool on) { m_hc_addressing = on; }
    RyStringRef GetFileName() const override { return m_file_name.get(); }
    void SetFileName(RyStringRef name) { m_file_name.reset(RyValueRetain(name)); }
    bool GetShowInvisibles() const { return m_show_invisibles; }
    void SetShowInvisibles(bool on) { m_show_invisibles = on; }
    // The tool in effect for the object; the stack's own, the same for every object.
    RyTool GetEffectiveTool(RyObject *) const { return m_tool; }
    void SetTool(RyTool tool) { m_tool = tool; }
    // Counts one more id handed out and answers it.
    uint32_t NextObjectId();
    RyCard *GetCurrentCard() const { return m_current_card; }
    void SetCurrentCard(RyCard *card) { m_current_card = card; }

    // Stack files (stack_file*.cpp): the stack's record, body and substacks. The body holds
    // the logical font table and the custom property sets for now; cards and controls join
    // it with their classes.
    ~RyStack() override;
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force_extensions,
                    uint32_t version) override;
    // Kind 3: the record, four ignored bytes and the body; any other kind is an error.
    RyIOStatus LoadWithKind(RyIOHandle *handle, uint32_t version, uint8_t kind);
    RyIOStatus LoadBody(RyIOHandle *handle, uint32_t version);
    // Kind byte 3 and a stack each, until another byte, which is put back.
    RyIOStatus LoadSubstacks(RyIOHandle *handle, uint32_t version);
    bool VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor) override;
    // The substacks of a main stack, in file order; the stack takes ownership.
    void AppendSubstack(RyStack *substack);
    RyStack *GetFirstSubstack() const;
    RyStack *GetNextSubstack(RyStack *substack) const;
    uint32_t GetSubstackCount() const;
    // A script-only stack keeps its script text and the line endings its file had.
    bool IsScriptOnly() const { return m_script_only; }
    void InitializeScriptOnly(RyStringRef script);
    RyLineEndingKind GetLineEnding() const { return m_line_ending; }
    void SetLineEnding(RyLineEndingKind kind) { m_line_ending = kind; }

  private:
    RyDListNode *m_substacks = nullptr;
    bool m_script_only = false;
    RyLineEndingKind m_line_ending = kRyLineEndingLF;

    RyOwned<RyString> m_file_name;
    RyCard *m_current_card = nullptr;
    // The last id handed out; the first object made in a new stack gets 1002.
    uint32_t m_last_id = 1001;
    RyTool m_tool = kRyToolBrowse;
    bool m_hc_addressing = false;
    bool m_show_invisibles = false;
};

class RyCard : public RyObject
{
  public:
    uint32_t GetType() const override { return 46; }
    const char *GetTypeName() const override { return "card"; }
};

// What the stack tests stand on: a control class that stands in for the concrete ones (a type
// code set per instance, a per-card hilite ring, a copy, a plain draw), a log of the messages
// objects receive, a stand-in for the dispatcher at the root of the owners, and a drawing context
// that records what it is asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "objects/io/primitives.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

// "name" or "name param" per message, in arrival order.
inline std::vector<std::string> &MessageLog()
{
    static std::vector<std::string> log;
    return log;
}

inline std::string LogLine(RyNameRef message, RyParameter *parameters)
{
    std::string line = Utf8(TextOf(RyNameGetString(message)));
    for (RyParameter *parameter = parameters; parameter != nullptr;
         parameter = parameter->GetNext())
    {
        RyValueRef value = parameter->GetValueRef();
        line += " ";
        if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeString)
            line += Utf8(TextOf(RyValueAs<RyString>(value)));
        else if (value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeNumber)
            line += std::to_string(RyNumberFetchAsInteger(RyValueAs<RyNumber>(value)));
        else
            line += "?";
    }
    return line;
}

// Records what reaches it and answers a set status; stands in for the dispatcher.
class RecordingRoot : public RyObject
{
  public:
    RyExecStatus answer = kRyExecStatusNotHandled;
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back("root " + LogLine(message, parameters));
        return answer;
    }
};

class TestControl : public RyControl
{
  public:
    explicit TestControl(uint32_t type = kRyTypeButton) : m_type(type) {}
    ~TestControl() override { RyCardData::DeleteRing(m_data); }

    uint32_t GetType() const override { return m_type; }
    const char *GetTypeName() const override
    {
        return m_type == kRyTypeField ? "field" : m_type == kRyTypeGroup ? "group" : "button";
    }
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.FillRect(GetRect(), false);
    }
    RyControl *Clone(bool attach, uint32_t placement, bool invisible) override
    {
        TestControl *copy = new TestControl(*this);
        if (attach) copy->Place(placement, invisible);
        return copy;
    }
    RyExecStatus HandleMessage(RyHandlerKind, RyNameRef message, RyParameter *parameters,
                               RyObject *) override
    {
        MessageLog().push_back(LogLine(message, parameters));
        return kRyExecStatusNormal;
    }
    // The kind byte of a button (8) or field (10), the object record, then the per-card
    // hilite records (tag 9), only the saved card's when a part is given.
    RyIOStatus Save(RyIOHandle *handle, uint32_t part, bool force, uint32_t version) override
    {
        RyIOStatus status = RyIOWriteUInt8(m_type == kRyTypeField ? 10 : 8, handle);
        if (status == kRyIOStatusNormal) status = RyControl::Save(handle, part, force, version);
        if (RyCardData *record = m_data) do
            {
                if (status == kRyIOStatusNormal) status = record->SaveHilite(handle, part);
                record = record->GetNext();
            } while (record != m_data);
        return status;
    }
    // The object record and every hilite record that follows it; the first other byte is
    // left for the enclosing reader.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version) override
    {
        RyIOStatus status = RyControl::Load(handle, version);
        while (status == kRyIOStatusNormal)
        {
            uint8_t tag;
            status = RyIOReadUInt8(tag, handle);
            if (status != kRyIOStatusNormal) break;
            if (tag != RyCardData::kHiliteTag) return RyIOHandlePutBack(char(tag), handle);
            RyCardData *record = new RyCardData;
            status = record->LoadHilite(handle);
            RyDListNode *head = m_data;
            RyDListNode::AppendTo(record, head);
            m_data = static_cast<RyCardData *>(head);
        }
        return status;
    }

    // The per-card hilite ring.
    bool GetHilite(uint32_t card_id) const
    {
        RyCardData *record = Find(card_id);
        return record != nullptr && record->hilite;
    }
    void SetHilite(uint32_t card_id, bool hilite)
    {
        RyCardData *record = Find(card_id);
        if (record == nullptr)
        {
            record = new RyCardData;
            record->card_id = card_id;
            RyDListNode *head = m_data;
            RyDListNode::AppendTo(record, head);
            m_data = static_cast<RyCardData *>(head);
        }
        record->hilite = hilite;
    }
    RyCardData *TakeCardData(uint32_t card_id, bool) override
    {
        RyCardData *record = Find(card_id);
        return record != nullptr ? record->Copy() : nullptr;
    }
    void ReplaceCardData(RyCardData *&x_list, uint32_t card_id) override
    {
        RyCardData *taken = RyCardData::TakeFirst(x_list);
        if (taken == nullptr) return;
        if (RyCardData *old = Find(card_id))
        {
            RyDListNode *head = m_data;
            RyDListNode::RemoveFrom(old, head);
            m_data = static_cast<RyCardData *>(head);
            delete old;
        }
        taken->card_id = card_id;
        RyDListNode *head = m_data;
        RyDListNode::InsertAsHead(taken, head);
        m_data = static_cast<RyCardData *>(head);
    }
    void RekeyFirstCardData(uint32_t card_id) override
    {
        if (m_data != nullptr) m_data->card_id = card_id;
    }
    uint32_t FirstCardDataId() const { return m_data != nullptr ? m_data->card_id : 0; }

  private:
    TestControl(const TestControl &source) : RyControl(source), m_type(source.m_type)
    {
        if (RyCardData *record = source.m_data) do
            {
                RyCardData *copy = record->Copy();
                RyDListNode *head = m_data;
                RyDListNode::AppendTo(copy, head);
                m_data = static_cast<RyCardData *>(head);
                record = record->GetNext();
            } while (record != source.m_data);
    }
    RyCardData *Find(uint32_t card_id) const
    {
        RyCardData *record = m_data;
        if (record == nullptr) return nullptr;
        do
        {
            if (record->card_id == card_id) return record;
            record = record->GetNext();
        } while (record != m_data);
        return nullptr;
    }

    uint32_t m_type;
    RyCardData *m_data = nullptr;
};

inline RyOwned<RyName> MakeName(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

inline RyOwned<RyString> MakeString(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

// Deletion pools and engine values for one test, and a stack with one open card under a root.
class StackFixture : public testing::Test
{
  protected:
    RecordingRoot root;
    RyStack *stack = nullptr;
    RyCard *card = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        RyStackGlobalsReset();
        MessageLog().clear();
        stack = new RyStack;
        stack->SetOwner(&root);
        stack->SetName(MakeName("Home"));
        card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        MessageLog().clear();
    }
    void TearDown() override
    {
        delete stack;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyStackGlobalsReset();
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyErrorReset();
        if (RyExecErrors != nullptr) RyExecErrors->Clear();
    }
    // A control of the type with a new id, placed on top of the card and in the stack's list.
    TestControl *Add(uint32_t type = kRyTypeButton, RyCard *on = nullptr)
    {
        TestControl *control = new TestControl(type);
        control->SetId(stack->NextObjectId());
        (on != nullptr ? on : card)->AttachControl(control, nullptr);
        return control;
    }
    static std::string Text(RyStringRef string) { return Utf8(TextOf(string)); }
};

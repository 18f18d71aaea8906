/*
 * Holds a ring of paragraphs outside any control, so that it can be pickled, walked by a visitor,
 * written to a stream and read back. Paragraphs come in through SetParagraphs or Load, and leave
 * through TakeParagraphs or are deleted with the holder. The paragraphs form a circular list, as
 * do the runs of each, so a walk stops on returning to the first node and takes null as empty.
 * RyStyledTextPickle wraps a list in a temporary holder; RyStyledTextRegisterKind supplies the
 * maker for holders read back.
 */
#include "controls/field/styled_text_holder.h"

#include <new>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/object/visitor.h"
#include "stack/control/kinds.h"
#include "stack/pickle/object_pickle.h"

namespace
{

void DeleteRing(RyDListNode *&x_head)
{
    // RemoveFrom gets the head both as the node to unlink and as the list to update, so x_head has
    // moved on before the node is deleted and is null after the last.
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head, x_head);
}

template <typename Each> bool ForEachParagraph(RyParagraph *first, Each each)
{
    RyParagraph *paragraph = first;
    if (paragraph != nullptr) do
        {
            if (!each(*paragraph)) return false;
            paragraph = paragraph->GetNext();
        } while (paragraph != first);
    return true;
}

} // namespace

RyStyledText::~RyStyledText()
{
    RyDListNode *head = m_paragraphs;
    DeleteRing(head);
}

void RyStyledText::SetParagraphs(RyDListNode *paragraphs)
{
    // DeleteRing needs a RyDListNode pointer it can change, hence the copy. The old ring is gone
    // before the new one is stored, so the list passed in must not be the one already held.
    RyDListNode *old = m_paragraphs;
    DeleteRing(old);
    m_paragraphs = static_cast<RyParagraph *>(paragraphs);
}

RyDListNode *RyStyledText::TakeParagraphs(RyObject *field)
{
    (void)ForEachParagraph(m_paragraphs,
                           [field](RyParagraph &paragraph)
                           {
                               paragraph.SetParent(field);
                               return true;
                           });
    RyDListNode *taken = m_paragraphs;
    // Cleared so that the destructor does not delete paragraphs the caller now owns.
    m_paragraphs = nullptr;
    return taken;
}

bool RyStyledText::AddFontsToTable() const
{
    return ForEachParagraph(m_paragraphs,
                            [](RyParagraph &paragraph) { return paragraph.AddFontsToTable(); });
}

bool RyStyledText::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnStyledText(this);
}

bool RyStyledText::VisitChildren(uint32_t, uint32_t, RyObjectVisitor &visitor)
{
    return ForEachParagraph(m_paragraphs,
                            [&visitor](RyParagraph &paragraph)
                            {
                                if (!visitor.OnParagraph(&paragraph)) return false;
                                RyBlock *first = paragraph.GetBlocks(), *block = first;
                                if (block != nullptr) do
                                    {
                                        if (!visitor.OnBlock(block)) return false;
                                        block = block->GetNext();
                                    } while (block != first);
                                return true;
                            });
}

RyIOStatus RyStyledText::Save(RyIOHandle *handle, uint32_t, bool, uint32_t version)
{
    RY_IO_TRY(RyIOWriteUInt8(kRyKindStyledText, handle));
    // The walk only says whether it was stopped, so the failing paragraph's status is carried out
    // through this variable. An empty holder writes the kind byte alone.
    RyIOStatus status = kRyIOStatusNormal;
    (void)ForEachParagraph(m_paragraphs,
                           [handle, version, &status](RyParagraph &paragraph)
                           {
                               status = paragraph.Save(handle, version);
                               return status == kRyIOStatusNormal;
                           });
    return status;
}

RyIOStatus RyStyledText::Load(RyIOHandle *handle, uint32_t version)
{
    RyDListNode *read = nullptr;
    for (;;)
    {
        uint8_t kind = 0;
        // The list has no end mark, so a byte must follow it: a failed read here drops the whole
        // list.
        RyIOStatus status = RyIOReadUInt8(kind, handle);
        if (status == kRyIOStatusNormal && kind != kRyKindParagraph &&
            kind != kRyKindAttributedParagraph)
        {
            SetParagraphs(read);
            return RyIOHandlePutBack(char(kind), handle);
        }
        RyParagraph *paragraph = nullptr;
        if (status == kRyIOStatusNormal)
        {
            paragraph = new (std::nothrow) RyParagraph(GetOwner());
            if (paragraph == nullptr) status = kRyIOStatusError;
        }
        if (paragraph != nullptr)
            status = paragraph->Load(handle, version, kind == kRyKindAttributedParagraph);
        if (status != kRyIOStatusNormal)
        {
            // The failed paragraph is not yet in the ring, so it is deleted apart. What the holder
            // held before Load is untouched.
            delete paragraph;
            DeleteRing(read);
            return status;
        }
        RyDListNode::AppendTo(paragraph, read);
    }
}

bool RyStyledTextPickle(RyObject *owner, RyDListNode *paragraphs, RyDataRef &r_styled)
{
    if (paragraphs == nullptr) return false;
    RyStyledText holder;
    holder.SetOwner(owner);
    // From here the holder owns the paragraphs, so they are deleted on each return below, also
    // when no context can be made.
    holder.SetParagraphs(paragraphs);
    RyObjectPickleContext *context = RyObjectPickleBegin(false);
    if (context == nullptr) return false;
    RyObjectPickleWrite(context, &holder, 0);
    return RyObjectPickleFinish(context, r_styled);
}

void RyStyledTextRegisterKind()
{
    RyObjectPickleSetStyledTextMaker([]() -> RyObject *
                                     { return new (std::nothrow) RyStyledText; });
}

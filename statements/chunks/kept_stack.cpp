/*
 * Gives a statement the object its target chunk names, without the chunk's walk while a remembered
 * answer still holds. A call first compares the default stack, both generations and the context's
 * status with what was kept, and returns the kept object if its handle still yields one. Otherwise
 * the chunk walks, and the result is kept if the chunk is a lone constant stack name. The hit path
 * does not look at the chunk, so one instance must serve one chunk.
 */
#include "statements/chunks/kept_stack.h"

#include "objects/object/dlist_node.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"

namespace
{

// A stack level of a constant name and no other object level, from the default stack.
bool NamesStackAlone(const RyChunk &chunk)
{
    const RyChunkLevel *stack = chunk.GetStackLevels();
    return chunk.GetSourceKind() == kRyChunkSourceLevels && stack != nullptr &&
           stack->next == nullptr && chunk.GetUrlLevel() == nullptr &&
           chunk.GetBackgroundLevel() == nullptr && chunk.GetCardLevel() == nullptr &&
           chunk.GetGroupLevels() == nullptr && chunk.GetControlLevels() == nullptr &&
           stack->kind == kRyChunkKindExpression && stack->start != nullptr &&
           stack->start->GetConstantName() != nullptr;
}

} // namespace

bool RyKeptStack::GetObjectPtr(RyExecContext &context, RyChunk &chunk, RyObjectPart &r_object)
{
    if (m_found != nullptr && m_from == RyDefaultStack && RyObjectHandle::IsValid(m_from) &&
        m_naming == RyObject::GetNamingGeneration() && m_rings == RyDListNode::GetGeneration() &&
        context.GetStatus() == kRyExecStatusNormal)
        if (RyObject *found = RyObjectHandle::Get(m_found))
        {
            r_object = {found, 0};
            return true;
        }
    // Read before the walk, which may load a stack file and so move both.
    uint64_t naming = RyObject::GetNamingGeneration(), rings = RyDListNode::GetGeneration();
    RyObjectHandle *from = RyDefaultStack;
    if (!chunk.GetObjectPtr(context, r_object)) return false;
    RyObjectHandle *found = r_object.object->GetHandle();
    // The walk has succeeded by now, so these cases return true as well; they only leave the
    // answer unkept.
    if (!NamesStackAlone(chunk) || !RyObjectHandle::IsValid(from) || found == nullptr) return true;
    Forget();
    m_from = RyObjectHandle::Retain(from);
    m_found = RyObjectHandle::Retain(found);
    m_naming = naming;
    m_rings = rings;
    return true;
}

void RyKeptStack::Forget()
{
    RyObjectHandle::Release(m_from);
    RyObjectHandle::Release(m_found);
    m_from = m_found = nullptr;
}

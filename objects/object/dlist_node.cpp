/*
 * Edits circular rings of nodes and counts each change in one process-wide number. Removal comes
 * down to Unlink and insertion to InsertBefore, while the functions that take a head also settle
 * where the holder's pointer ends up. No link is ever null, so neither primitive has a case for
 * the end of a list. Only the count is atomic; the links are plain pointers.
 */
#include "objects/object/dlist_node.h"

#include <atomic>

namespace
{

// Rings of other threads' queues change too: the count must stay exact across threads.
std::atomic<uint64_t> s_generation{0};

} // namespace

uint64_t RyDListNode::GetGeneration()
{
    return s_generation.load(std::memory_order_relaxed);
}

void RyDListNode::NoteChange()
{
    s_generation.fetch_add(1, std::memory_order_relaxed);
}

void RyDListNode::Unlink()
{
    NoteChange();
    m_prev->m_next = m_next;
    m_next->m_prev = m_prev;
    m_next = this;
    m_prev = this;
}

RyDListNode *RyDListNode::RemoveFrom(RyDListNode *node, RyDListNode *&x_head)
{
    // The head steps on before the unlinking, which would leave the node's next pointing at
    // itself.
    if (node == x_head) x_head = node->IsAlone() ? nullptr : node->m_next;
    node->Unlink();
    return node;
}

// With ring A B and chain X Y, calling this on A gives A B X Y, so inserting before the head
// appends at the tail.
void RyDListNode::InsertBefore(RyDListNode *chain)
{
    // The chain's tail meets this node, the chain's head meets this node's previous one.
    RyDListNode *chain_tail = chain->m_prev;
    RyDListNode *before = m_prev;
    NoteChange();
    before->m_next = chain;
    chain->m_prev = before;
    chain_tail->m_next = this;
    m_prev = chain_tail;
}

void RyDListNode::ReorderRun(RyDListNode *const *nodes, const uint32_t *order, uint32_t count)
{
    if (count == 0) return;
    NoteChange();
    RyDListNode *before = nodes[0]->m_prev, *after = nodes[count - 1]->m_next;
    // The whole ring: the run closes on itself.
    bool whole = after == nodes[0];
    // In a whole ring the old neighbour is itself part of the run, so the new last node stands in
    // for it. Ring A B C with order 2, 0, 1 starts from B, links C, A, B and closes B to C.
    RyDListNode *previous = whole ? nodes[order[count - 1]] : before;
    for (uint32_t i = 0; i < count; i++)
    {
        RyDListNode *node = nodes[order[i]];
        node->m_prev = previous;
        previous->m_next = node;
        previous = node;
    }
    RyDListNode *first = whole ? nodes[order[0]] : after;
    previous->m_next = first;
    first->m_prev = previous;
}

void RyDListNode::InsertAfter(RyDListNode *chain)
{
    m_next->InsertBefore(chain);
}

void RyDListNode::AppendTo(RyDListNode *chain, RyDListNode *&x_head)
{
    if (x_head == nullptr)
    {
        NoteChange();
        x_head = chain;
    }
    else
        x_head->InsertBefore(chain);
}

void RyDListNode::InsertAsHead(RyDListNode *chain, RyDListNode *&x_head)
{
    // Before the head and after the tail are the same place in a ring; only the head pointer tells
    // them apart.
    AppendTo(chain, x_head);
    x_head = chain;
}

void RyDListNode::MoveToHead(RyDListNode *node, RyDListNode *&x_head)
{
    if (node == x_head) return;
    InsertAsHead(RemoveFrom(node, x_head), x_head);
}

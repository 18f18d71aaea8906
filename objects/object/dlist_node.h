// The intrusive ring that objects and many engine lists are kept in: a node alone points to
// itself, a list is a ring plus a head pointer its holder owns (null when empty), and every
// operation is a few pointer moves. A "chain" is a node that may head a ring of several nodes,
// spliced in whole.
#pragma once

#include <cstdint>

class RyDListNode
{
  public:
    RyDListNode() : m_next(this), m_prev(this) {}
    RyDListNode(const RyDListNode &) = delete;
    RyDListNode &operator=(const RyDListNode &) = delete;
    // Leaves the ring whole without this node.
    virtual ~RyDListNode() { Unlink(); }
    // Told that an object this node refers to has gone; nothing to do here.
    virtual void OnObjectGone() {}

    RyDListNode *Next() const { return m_next; }
    RyDListNode *Prev() const { return m_prev; }
    bool IsAlone() const { return m_next == this; }

    // Takes the node out of the list the head belongs to and answers it, alone.
    static RyDListNode *RemoveFrom(RyDListNode *node, RyDListNode *&x_head);
    // Splices the chain in at the tail; an empty list takes it as head.
    static void AppendTo(RyDListNode *chain, RyDListNode *&x_head);
    // Splices the chain in before the old head and makes it the head.
    static void InsertAsHead(RyDListNode *chain, RyDListNode *&x_head);
    static void MoveToHead(RyDListNode *node, RyDListNode *&x_head);
    void InsertAfter(RyDListNode *chain);
    void InsertBefore(RyDListNode *chain);
    // Puts a run of consecutive nodes, nodes[0] to nodes[count - 1], in the order given by
    // the indices, in the run's place: each node's links are written once, so a long run is
    // reordered in one pass over it. A run that is the whole ring becomes the ring.
    static void ReorderRun(RyDListNode *const *nodes, const uint32_t *order, uint32_t count);

    // A number that grows with every change to any ring and every change of an object's id,
    // so a holder may remember what it worked out from a ring and know when that went stale.
    // A holder that takes a new head without these operations notes the change itself.
    static uint64_t GetGeneration();
    static void NoteChange();

  private:
    void Unlink();

    RyDListNode *m_next;
    RyDListNode *m_prev;
};

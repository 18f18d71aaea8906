// The engine's object lists over the intrusive ring. Nodes hold handles: a list never reaches a
// dead object, and a purge before each use drops what died since.
#include "stack/core/engine_lists.h"

#include <new>

#include "foundation/collections/list.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "objects/object/owned_handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

// A handle, not a plain pointer, so it can outlive the stack it names. The stack list that tracks
// the top rewrites it in UpdateTopStack and clears it in its destructor.
RyObjectHandle *RyTopStack = nullptr;
bool RyRaisePalettes = true;
bool RyHidePalettes = false;
// These six lists exist only between RyEngineListsCreate and RyEngineListsFree and are null
// outside that span, so code that may run earlier or later tests them first.
RyStackList *RyOpenStacks = nullptr;
RyStackList *RyStacksToDelete = nullptr;
RySelectionList *RySelection = nullptr;
RyUndoList *RyUndo = nullptr;
RyCardHistory *RyRecentCards = nullptr;
RyCardHistory *RyPushedCards = nullptr;

namespace
{

// A node of any list: the handle of its object, released with the node.
struct HandleNode : RyDListNode
{
    // The object must not be null, since its handle is read here. Retaining the handle does not
    // keep the object alive: Get returns null once it has died, and that is what the purges look
    // for.
    explicit HandleNode(RyObject *object) : handle(RyObjectHandle::Retain(object->GetHandle())) {}
    ~HandleNode() override { RyObjectHandle::Release(handle); }
    RyObject *Get() const { return RyObjectHandle::Get(handle); }
    RyObjectHandle *handle;
};

// The ring has no null end, so the walk stops on coming back to the head. The test sits at the
// bottom of the loop because the first node is the head itself.
uint32_t CountNodes(RyDListNode *head)
{
    uint32_t count = 0;
    RyDListNode *node = head;
    if (node != nullptr) do
        {
            count++;
            node = node->Next();
        } while (node != head);
    return count;
}

// Deletes the nodes the test picks. The count comes first, since deleting changes the ring.
template <typename N, typename Test> void DeleteWhere(RyDListNode *&x_head, Test test)
{
    RyDListNode *node = x_head;
    for (uint32_t left = CountNodes(x_head); left > 0; left--)
    {
        // The successor is read before the node can be deleted. After the last node it may name a
        // deleted one, but the count has run out by then and it is not followed.
        RyDListNode *next = node->Next();
        if (test(static_cast<N *>(node))) delete RyDListNode::RemoveFrom(node, x_head);
        node = next;
    }
}

// Drops the entries whose object has died. After it a walk may use each object without a null
// test, as long as nothing in the walk can delete one.
template <typename N> void PurgeDead(RyDListNode *&x_head)
{
    DeleteWhere<N>(x_head, [](N *node) { return node->Get() == nullptr; });
}

// RemoveFrom moves the head on and leaves it null after the last node, which ends the loop. The
// destructor is virtual, so each kind of node does its own clean-up, such as an undo entry
// scheduling the deletion of an object it keeps.
void DeleteAllNodes(RyDListNode *&x_head)
{
    while (x_head != nullptr)
        delete RyDListNode::RemoveFrom(x_head, x_head);
}

RyStack *StackOf(RyDListNode *node)
{
    return static_cast<RyStack *>(static_cast<HandleNode *>(node)->Get());
}

// Modes compare by number, but a modal dialog outranks a sheet.
uint32_t Rank(uint32_t mode)
{
    // Doubling the modes leaves an odd number free between neighbours. With a sheet mode of s, a
    // sheet ranks 2s, a modal dialog 2s+1 and the next mode 2s+2, so the dialog lands just above
    // the sheet without a tie.
    return mode == kRyStackModeModal ? 2 * kRyStackModeSheet + 1 : 2 * mode;
}

bool IsShown(RyStack *stack)
{
    return stack != nullptr && stack->GetMode() != kRyStackModeClosed && stack->IsVisible(false);
}

} // namespace

// --- the stack list

struct RyStackList::Node : HandleNode
{
    using HandleNode::HandleNode;
};

// Only the list that tracks the top clears RyTopStack. The list of stacks to delete goes through
// the same destructor and must leave it alone.
RyStackList::~RyStackList()
{
    ReleaseBindings();
    DeleteAllNodes(m_head);
    if (m_track_top) RyObjectHandle::AssignFromObject(RyTopStack, nullptr);
}

void RyStackList::Purge()
{
    PurgeDead<Node>(m_head);
}

// Does not purge first. A dead entry reads as null, so a search for null would return the first
// dead entry rather than report that nothing was found.
RyStackList::Node *RyStackList::Find(RyStack *stack)
{
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            if (StackOf(node) == stack) return static_cast<Node *>(node);
            node = node->Next();
        } while (node != m_head);
    return nullptr;
}

// The new entry goes to the tail, then BringToTop moves it to its place by mode. In a list that
// does not track the top BringToTop returns at once, so there the order of adding stays.
bool RyStackList::Add(RyStack *stack)
{
    Node *node = new (std::nothrow) Node(stack);
    if (node == nullptr) return RyErrorThrowOutOfMemory();
    RyDListNode::AppendTo(node, m_head);
    BringToTop(stack);
    return true;
}

void RyStackList::Remove(RyStack *stack)
{
    Node *node = Find(stack);
    if (node != nullptr) delete RyDListNode::RemoveFrom(node, m_head);
    UpdateTopStack();
    // Set even when the stack was not listed. ActivatePalettes clears this flag and reads it after
    // each window call to learn whether its index still fits the ring.
    m_changed = true;
}

// Purges before it answers, so a list holding only dead entries counts as empty, and after a false
// result the head is a live stack. CloseAll and DeleteAll rely on this when they use the head
// without a null test.
bool RyStackList::IsEmpty()
{
    Purge();
    return m_head == nullptr;
}

void RyStackList::CloseAll()
{
    while (!IsEmpty())
    {
        RyStack *stack = StackOf(m_head);
        stack->CloseWindow();
        // A stack that stays listed after closing would be closed forever.
        if (m_head != nullptr && StackOf(m_head) == stack) Remove(stack);
    }
}

void RyStackList::DeleteAll()
{
    // Messages and errors are held back while the stacks go. The former message lock is put back
    // rather than cleared, so a caller that had already locked messages stays locked.
    bool locked = RyLockMessages;
    RyLockMessages = true;
    RyErrorLock++;
    while (!IsEmpty())
    {
        // The entry leaves the ring before the stack is asked whether it can be deleted. A stack
        // that refuses is thus dropped from the list, and the loop still ends.
        RyDListNode *node = RyDListNode::RemoveFrom(m_head, m_head);
        RyStack *stack = StackOf(node);
        delete node;
        if (stack->CanDelete()) stack->ScheduleDeletion(false);
    }
    RyErrorLock--;
    RyLockMessages = locked;
}

// Moves the stack as near the front as its mode allows: directly behind the last floating stack
// that outranks it, or to the head if there is none. Null, or a stack that is not listed, moves
// nothing but still brings RyTopStack up to date.
void RyStackList::BringToTop(RyStack *stack)
{
    if (!m_track_top) return;
    Purge();
    Node *own = nullptr;
    RyDListNode *after = nullptr;
    // The lowest mode that may hold its place in front. With RyRaisePalettes off the threshold is
    // the modal mode instead of the palette mode.
    uint32_t floating = RyRaisePalettes ? kRyStackModePalette : kRyStackModeModal;
    uint32_t rank = stack != nullptr ? Rank(stack->GetMode()) : 0;
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            RyStack *listed = StackOf(node);
            // The stack's own entry is noted but never taken as the one to stand behind, so after
            // cannot equal own when own is lifted out and put back.
            if (listed == stack)
                own = static_cast<Node *>(node);
            else if (listed->GetMode() >= floating && Rank(listed->GetMode()) > rank)
                after = node;
            node = node->Next();
        } while (node != m_head);
    if (own != nullptr)
    {
        if (after != nullptr)
        {
            RyDListNode::RemoveFrom(own, m_head);
            after->InsertAfter(own);
        }
        else
            RyDListNode::MoveToHead(own, m_head);
    }
    UpdateTopStack();
}

void RyStackList::UpdateTopStack()
{
    if (!m_track_top) return;
    RyObjectHandle::AssignFromObject(RyTopStack, nullptr);
    // Lower mode numbers win over ring order. With a visible mode 4 stack at the head and a
    // visible mode 1 stack behind it, the first pass finds the mode 1 stack. Within one mode the
    // entry nearest the head wins, and if no visible stack has a mode from 1 to 15 the top stays
    // empty.
    for (uint32_t mode = 1; mode <= 15; mode++)
    {
        RyDListNode *node = m_head;
        if (node != nullptr) do
            {
                RyStack *stack = StackOf(node);
                if (stack != nullptr && stack->GetMode() == mode && stack->IsVisible(false))
                {
                    RyObjectHandle::AssignFromObject(RyTopStack, stack);
                    return;
                }
                node = node->Next();
            } while (node != m_head);
    }
}

// Counts from zero and includes menus, unlike GetStackAt. Past the end it returns null, which is
// how ActivatePalettes knows that it is done.
RyStack *RyStackList::At(uint32_t index)
{
    Purge();
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            if (index-- == 0) return StackOf(node);
            node = node->Next();
        } while (node != m_head);
    return nullptr;
}

RyStack *RyStackList::GetStackAt(uint32_t n)
{
    Purge();
    RyDListNode *node = m_head;
    if (node != nullptr && n > 0) do
        {
            RyStack *stack = StackOf(node);
            // The menu test comes first, so a menu does not use up a number. In a ring of A, a
            // menu and B, n = 2 drops to 1 at A, skips the menu and reaches 0 at B. Zero, or an n
            // beyond the last such stack, gives null.
            if (!stack->IsMenu() && --n == 0) return stack;
            node = node->Next();
        } while (node != m_head);
    return nullptr;
}

bool RyStackList::GetNames(uint32_t property, RyStringRef &r_names)
{
    Purge();
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            RyStack *stack = StackOf(node);
            RyOwned<RyString> name;
            if (!stack->IsMenu() && (!stack->FormatNameProperty(property, 0, name.out()) ||
                                     !RyListAppend(lines, RyValueOf(name.get()))))
                return false;
            node = node->Next();
        } while (node != m_head);
    return RyListCopyAsString(lines, r_names);
}

void RyStackList::RestartIdle()
{
    Purge();
    RyScreenContext &screen = RyScreenContextGet();
    auto restart = [&screen](RyObject *object)
    {
        if (object == nullptr || object->GetHandle() == nullptr) return;
        // The pending idle message is cancelled before a new one is set, so that calling this
        // again does not pile them up. If the new one cannot be set, the error is reset and the
        // walk goes on to the other stacks.
        screen.CancelMessages(object->GetHandle(), kRyIdleName);
        if (!screen.DelayMessage(object->GetHandle(), kRyIdleName, RyIdleRate)) RyErrorReset();
    };
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            RyStack *stack = StackOf(node);
            restart(stack);
            restart(stack->GetCurrentCard());
            node = node->Next();
        } while (node != m_head);
}

// Walks from front to back and blocks each shown stack that has a shown modal one ahead of it.
// With a modal M ahead of A and B, both are blocked. When M is about to hide it is still listed
// and shown, so hiding keeps it from counting, and A and B are released.
void RyStackList::UpdateModalBlocking(RyStack *stack, bool hiding)
{
    Purge();
    bool blocking = false;
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            RyStack *listed = StackOf(node);
            if (IsShown(listed))
            {
                listed->SetState(node != m_head && blocking, kRyStackStateBlocked);
                bool counts = !(hiding && listed == stack);
                if (counts && listed->GetMode() == kRyStackModeModal) blocking = true;
            }
            node = node->Next();
        } while (node != m_head);
}

RyStack *RyStackList::RaisePalettes(RyStack *stack)
{
    uint32_t mode = stack != nullptr ? stack->GetMode() : kRyStackModeEditable;
    // Only a stack in a mode up to modeless pulls the palettes forward, and null is treated as an
    // editable one. Null comes back when nothing was moved.
    if (!RyRaisePalettes || mode > kRyStackModeModeless) return nullptr;
    Purge();
    if (m_head == nullptr) return nullptr;
    RyDListNode *former = m_head;
    RyStack *first_moved = nullptr;
    // Walks from the tail towards the old head, moving each shown stack above modeless to the
    // front, which keeps their relative order. From A, P1, B, P2 the ring becomes P2, A, P1, B and
    // then P1, P2, A, B. The predecessor is read before the move, since moving relinks the node.
    for (RyDListNode *node = former->Prev(); node != former;)
    {
        RyDListNode *previous = node->Prev();
        RyStack *listed = StackOf(node);
        if (IsShown(listed) && listed->GetMode() > kRyStackModeModeless)
        {
            RyDListNode::MoveToHead(node, m_head);
            if (first_moved == nullptr) first_moved = listed;
        }
        node = previous;
    }
    RyStack *former_stack = StackOf(former);
    bool palette = IsShown(former_stack) && former_stack->GetMode() == kRyStackModePalette;
    // The old head is left out of the loop because it marks the end of it. If it is a palette it
    // goes to the front last, ahead of the others, as it was before.
    if (palette) RyDListNode::MoveToHead(former, m_head);
    UpdateTopStack();
    return first_moved != nullptr ? first_moved : palette ? former_stack : nullptr;
}

void RyStackList::ActivatePalettes(bool deactivating)
{
    m_application_active = !deactivating;
    if (!RyHidePalettes) return;
    m_changed = false;
    for (uint32_t index = 0; RyStack *listed = At(index); index++)
    {
        // Walks by index rather than by node, because a window call may remove entries and leave a
        // held node pointer dangling.
        const RyPlatformWindow *window = listed->GetWindow();
        if (!IsShown(listed) || listed->GetMode() != kRyStackModePalette || window == nullptr)
            continue;
        if (deactivating)
            RyScreenContextGet().HideWindow(*window);
        else
            RyScreenContextGet().ShowWindow(*window, 1);
        // Showing or hiding changed the list: walk it again from the start.
        if (m_changed)
        {
            m_changed = false;
            m_application_active = !deactivating;
            // The loop's increment wraps this to 0, so the next stack looked at is the first.
            // Palettes already handled may be shown or hidden again.
            index = UINT32_MAX;
        }
    }
}

// --- the selection

struct RySelectionList::Node : HandleNode
{
    // The entry and the object's selected mark go together: making the node selects the object and
    // deleting it deselects the object if it still lives. A second entry for one object would
    // clear the mark while the other entry remained, which is why Add searches first.
    explicit Node(RyObject *object) : HandleNode(object) { object->Select(); }
    ~Node() override
    {
        if (RyObject *object = Get()) object->Deselect();
    }
};

RySelectionList::~RySelectionList()
{
    bool locked = m_locked;
    // Clear does nothing while the list is locked, so the lock is lifted to let every entry go and
    // its object be deselected.
    m_locked = false;
    Clear(false);
    m_locked = locked;
}

void RySelectionList::Purge()
{
    PurgeDead<Node>(m_head);
}

RySelectionList::Node *RySelectionList::Find(RyObject *object)
{
    RyDListNode *node = m_head;
    if (node != nullptr) do
        {
            if (static_cast<Node *>(node)->Get() == object) return static_cast<Node *>(node);
            node = node->Next();
        } while (node != m_head);
    return nullptr;
}

bool RySelectionList::Add(RyObject *object, bool notify)
{
    // Only a dead head matters here, and purging the whole list on each add would make
    // selecting n objects take n^2 steps; the other dead entries go at the next full walk.
    while (m_head != nullptr && static_cast<Node *>(m_head)->Get() == nullptr)
        delete RyDListNode::RemoveFrom(m_head, m_head);
    if (m_head != nullptr)
    {
        RyObject *head = static_cast<Node *>(m_head)->Get();
        // A card or stack is selected alone, whichever of the two it is.
        bool controls = dynamic_cast<RyControl *>(head) != nullptr &&
                        dynamic_cast<RyControl *>(object) != nullptr;
        if (!controls || head->GetStack() != object->GetStack()) Clear(false);
    }
    // An object the list holds is marked selected: only a marked one needs the search.
    if ((object->GetState() & kRyObjectStateSelected) == 0 || Find(object) == nullptr)
    {
        Node *node = new (std::nothrow) Node(object);
        if (node == nullptr) return RyErrorThrowOutOfMemory();
        RyDListNode::AppendTo(node, m_head);
    }
    if (notify) object->Message(kRySelectedObjectChangedName, nullptr);
    return true;
}

bool RySelectionList::Replace(RyObject *object)
{
    Clear(false);
    return Add(object, true);
}

void RySelectionList::Destroy(Node *node, bool notify)
{
    // The entry's own handle is released with the node, so a second hold is needed to find the
    // object afterwards. The message goes out only once the entry has left the ring, so a script
    // that runs on it sees the selection already changed.
    RyOwnedHandle handle = RyOwnedHandle::Retaining(node->handle);
    delete RyDListNode::RemoveFrom(node, m_head);
    if (notify && RyObjectHandle::IsValid(handle))
        RyObjectHandle::Get(handle)->Message(kRySelectedObjectChangedName, nullptr);
}

void RySelectionList::Remove(RyObject *object, bool notify)
{
    Node *node = Find(object);
    if (node != nullptr) Destroy(node, notify);
}

// Sends at most one message, to the object of the last entry, when the selection is about to be
// empty. While the list is locked nothing is dropped, and Add and Replace then go on with the old
// entries still in place.
void RySelectionList::Clear(bool notify)
{
    if (m_locked) return;
    while (m_head != nullptr)
        Destroy(static_cast<Node *>(m_head), notify && m_head->IsAlone());
}

void RySelectionList::Raise(RyObject *object)
{
    Node *node = Find(object);
    if (node != nullptr) RyDListNode::MoveToHead(node, m_head);
}

uint32_t RySelectionList::Count()
{
    Purge();
    return CountNodes(m_head);
}

RyObject *RySelectionList::First()
{
    Purge();
    return m_head != nullptr ? static_cast<Node *>(m_head)->Get() : nullptr;
}

RyObject *RySelectionList::At(uint32_t index)
{
    Purge();
    RyDListNode *node = m_head;
    if (node == nullptr) return nullptr;
    for (; index > 0; index--)
    {
        node = node->Next();
        // Back at the head means the index is too large. With three entries, index 2 gives the
        // third, while index 3 completes the turn and returns null.
        if (node == m_head) return nullptr;
    }
    return static_cast<Node *>(node)->Get();
}

// Every object is asked before anything changes, so one that refuses leaves the selection and the
// undo list as they were. The old undo entries are then freed, so the list starts afresh with the
// deletions made here.
bool RySelectionList::Delete()
{
    Purge();
    if (m_head == nullptr) return false;
    RyDListNode *node = m_head;
    do
    {
        if (!static_cast<Node *>(node)->Get()->CanDelete()) return false;
        node = node->Next();
    } while (node != m_head);
    if (RyUndo != nullptr) RyUndo->FreeAll();
    RyObject *stack = static_cast<Node *>(m_head)->Get()->GetStack();
    // The stack is held by handle because the delete scripts may remove it. The closing message is
    // sent only if it is still there.
    RyOwnedHandle stack_handle =
        RyOwnedHandle::Retaining(stack != nullptr ? stack->GetHandle() : nullptr);
    // The delete messages run scripts that may change the selection, so the head is taken
    // off each time until none is left.
    while (m_head != nullptr)
    {
        auto *head = static_cast<Node *>(m_head);
        RyObject *object = head->Get();
        Destroy(head, false);
        if (object == nullptr) continue;
        auto *control = dynamic_cast<RyControl *>(object);
        if (control == nullptr)
        {
            if (object->GetType() == kRyTypeCard && static_cast<RyCard *>(object)->Delete(true))
                object->ScheduleDeletion(false);
            continue;
        }
        // The layer is worked out before the control is deleted, while the card can still count up
        // to it. It travels in the undo record, and a control without a card records 0.
        uint16_t layer = 0;
        if (RyCard *card = control->GetCard())
            (void)card->CountControls(kRyTypeAnyControl, 0, control, layer, false);
        if (!control->Delete(true)) continue;
        // A deleted control passes to the undo list, which also schedules its deletion if the
        // entry cannot be made, so the result needs no handling here. Without an undo list the
        // deletion is scheduled directly.
        if (RyUndo != nullptr)
            (void)RyUndo->Add(control, {kRyUndoDelete, 0, 0, layer});
        else
            control->ScheduleDeletion(false);
    }
    if (RyObject *owner = RyObjectHandle::Get(stack_handle))
        owner->Message(kRySelectedObjectChangedName, nullptr);
    return true;
}

// --- the undo list

struct RyUndoList::Node : HandleNode
{
    // The record is copied with its paragraph pointer, so the entry takes over the ring and frees
    // it in its destructor. The caller must not free it too.
    Node(RyObject *object, const RyUndoRecord &undo)
        : HandleNode(object), record(undo), kept(undo.kind == kRyUndoDelete ? object : nullptr)
    {
    }
    // A deleted object has no handle: the entry is all that still holds it.
    ~Node() override
    {
        if (kept != nullptr) kept->ScheduleDeletion(false);
        DeleteParagraphs(record.paragraphs);
    }
    static void DeleteParagraphs(RyDListNode *&x_ring)
    {
        while (x_ring != nullptr)
            delete RyDListNode::RemoveFrom(x_ring, x_ring);
    }
    RyObject *Object() const { return kept != nullptr ? kept : Get(); }
    // After the record changed kind: a deleted object is kept, a restored one is held by its
    // new handle like any other.
    void Follow(RyObject *object)
    {
        // The old handle is released and cleared before a new one is taken, so the base destructor
        // does not release it a second time.
        RyObjectHandle::Release(handle);
        handle = nullptr;
        kept = nullptr;
        if (record.kind == kRyUndoDelete)
            kept = object;
        else
            handle = RyObjectHandle::Retain(object->GetHandle());
    }
    RyUndoRecord record;
    RyObject *kept;
};

// Takes over the record's paragraphs, and for a delete record the object too, even on failure.
// With no memory for the entry both are disposed of here and an error status is returned.
// Otherwise the result is that of the message to the default stack's current card.
uint32_t RyUndoList::Add(RyObject *object, const RyUndoRecord &record)
{
    Node *node = new (std::nothrow) Node(object, record);
    if (node == nullptr)
    {
        RyDListNode *paragraphs = record.paragraphs;
        Node::DeleteParagraphs(paragraphs);
        if (record.kind == kRyUndoDelete) object->ScheduleDeletion(false);
        return kRyExecStatusError;
    }
    RyDListNode::AppendTo(node, m_head);
    if (RyDefaultStack == nullptr) return kRyExecStatusNormal;
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (stack == nullptr) return kRyExecStatusError;
    RyCard *card = stack->GetCurrentCard();
    return card != nullptr ? card->Message(kRyUndoChangedName, nullptr) : kRyExecStatusNormal;
}

void RyUndoList::FreeAll()
{
    DeleteAllNodes(m_head);
}

void RyUndoList::RemoveForObject(RyObject *object)
{
    // The object is going already: its entry lets go of it without queueing it again.
    DeleteWhere<Node>(m_head,
                      [object](Node *node)
                      {
                          if (node->Object() != object) return false;
                          // Clearing this keeps the destructor from scheduling the deletion again.
                          // The entry's paragraphs are still freed with it.
                          node->kept = nullptr;
                          return true;
                      });
}

RyObject *RyUndoList::FirstObject()
{
    return m_head != nullptr ? static_cast<Node *>(m_head)->Object() : nullptr;
}

const RyUndoRecord *RyUndoList::FirstRecord()
{
    return m_head != nullptr ? &static_cast<Node *>(m_head)->record : nullptr;
}

RyUndoRecord *RyUndoList::FirstRecordToChange()
{
    return m_head != nullptr ? &static_cast<Node *>(m_head)->record : nullptr;
}

// Applies each entry and keeps it as its own reverse, so a second call redoes what the first
// undid. Entries whose object has died are carried along unchanged. False means there was nothing
// to undo.
bool RyUndoList::Undo()
{
    if (m_head == nullptr) return false;
    RyDListNode *reversed = nullptr;
    while (m_head != nullptr)
    {
        auto *node = static_cast<Node *>(RyDListNode::RemoveFrom(m_head, m_head));
        RyObject *object = node->Object();
        auto *control = dynamic_cast<RyControl *>(object);
        if (control != nullptr)
        {
            uint32_t kind = node->record.kind;
            control->Undo(node->record);
            // Undoing may turn a delete record into another kind or the other way round. The entry
            // must then switch between keeping the object itself and holding its handle.
            if (node->record.kind != kind) node->Follow(control);
        }
        else if (object != nullptr && node->record.kind == kRyUndoMove)
        {
            // Moving back; the record turns into its redo.
            RyRectangle rect = object->GetRect();
            // With x at 30 and dx at 10 the object goes back to 20 and the record becomes -10. The
            // next call computes 20 - (-10) and is at 30 again.
            rect.x = int16_t(rect.x - node->record.dx);
            rect.y = int16_t(rect.y - node->record.dy);
            object->SetRect(rect);
            node->record.dx = int16_t(-node->record.dx);
            node->record.dy = int16_t(-node->record.dy);
        }
        // Taking from the head and putting at the head turns the ring round: a, b, c ends as c, b,
        // a, so the next call works through the entries in the opposite order.
        RyDListNode::InsertAsHead(node, reversed);
    }
    m_head = reversed;
    return true;
}

// --- the card history

struct RyCardHistory::Node : HandleNode
{
    using HandleNode::HandleNode;
    RyCard *Card() const { return static_cast<RyCard *>(Get()); }
};

RyCardHistory::~RyCardHistory()
{
    DeleteAllNodes(m_head);
    m_anchor = nullptr;
}

// All removals from a live history pass through here, which keeps m_count in step with the ring
// and m_anchor off a deleted node. Removing the only entry leaves the anchor null.
void RyCardHistory::RemoveNode(Node *node)
{
    RyDListNode *next = node->IsAlone() ? nullptr : node->Next();
    if (m_anchor == node) m_anchor = next;
    delete RyDListNode::RemoveFrom(node, m_head);
    m_count--;
}

bool RyCardHistory::Add(RyCard *card)
{
    Trim();
    // Trim has just dropped dead entries, so a live card at the head is what is compared. Going to
    // the same card twice running adds one entry, and a locked history counts as success.
    if (RyLockRecent || (m_head != nullptr && static_cast<Node *>(m_head)->Card() == card))
        return true;
    Node *node = new (std::nothrow) Node(card);
    if (node == nullptr) return RyErrorThrowOutOfMemory();
    bool over = m_count > kKept;
    if (m_head == nullptr) m_anchor = node;
    RyDListNode::InsertAsHead(node, m_head);
    m_count++;
    if (over) Trim();
    return true;
}

void RyCardHistory::Trim()
{
    RemoveForCard(nullptr);
    while (m_count > kKept)
    {
        RyDListNode *oldest = m_head->Prev();
        if (oldest == m_anchor) m_anchor = m_head;
        RemoveNode(static_cast<Node *>(oldest));
    }
}

// Null asks for the dead entries instead of those of one card. The count is copied before the
// loop, since RemoveNode lowers m_count as it goes.
void RyCardHistory::RemoveForCard(RyCard *card)
{
    RyDListNode *node = m_head;
    for (uint16_t left = m_count; left > 0 && node != nullptr; left--)
    {
        RyDListNode *next = node->Next();
        RyCard *listed = static_cast<Node *>(node)->Card();
        if (card == nullptr ? listed == nullptr : listed == card)
            RemoveNode(static_cast<Node *>(node));
        // A lone node is its own successor, so once it is removed next points at freed memory. The
        // head being null shows this, and the walk stops.
        node = m_head != nullptr ? next : nullptr;
    }
}

void RyCardHistory::RemoveForStack(RyStack *stack)
{
    RyDListNode *node = m_head;
    for (uint16_t left = m_count; left > 0 && node != nullptr; left--)
    {
        RyDListNode *next = node->Next();
        RyCard *listed = static_cast<Node *>(node)->Card();
        if (listed == nullptr || listed->GetStack() == stack) RemoveNode(static_cast<Node *>(node));
        node = m_head != nullptr ? next : nullptr;
    }
}

bool RyCardHistory::GetList(RyStack *stack, uint32_t name_kind, RyStringRef &r_text)
{
    Trim();
    // Any kind other than the short name is listed by long id. A null stack lists the cards of all
    // stacks.
    uint32_t property =
        name_kind == kRyPropertyShortName ? kRyPropertyShortName : kRyPropertyLongId;
    RyOwned<RyList> lines;
    if (!RyListCreateMutable('\n', lines.out())) return false;
    RyDListNode *node = m_head;
    for (uint16_t left = m_count; left > 0 && node != nullptr; left--, node = node->Next())
    {
        RyCard *card = static_cast<Node *>(node)->Card();
        if (stack != nullptr && card->GetStack() != stack) continue;
        RyOwned<RyString> name;
        if (!card->FormatNameProperty(property, 0, name.out()) ||
            !RyListAppend(lines, RyValueOf(name.get())))
            return false;
    }
    return RyListCopyAsString(lines, r_text);
}

// Steps from the head without moving it: -1 is the next entry in the ring, 1 the previous one. The
// ring wraps, so with three entries -3 is the head again. Dead entries are not purged here, so the
// result may be null.
RyCard *RyCardHistory::CardAt(int32_t n)
{
    RyDListNode *node = m_head;
    if (node == nullptr) return nullptr;
    // The head is the newest: older cards follow it.
    for (; n < 0; n++)
        node = node->Next();
    for (; n > 0; n--)
        node = node->Prev();
    return static_cast<Node *>(node)->Card();
}

void RyCardHistory::Show()
{
    RyCard *card = m_head != nullptr ? static_cast<Node *>(m_head)->Card() : nullptr;
    if (card == nullptr) return;
    auto *stack = static_cast<RyStack *>(card->GetStack());
    if (stack == nullptr) return;
    // A walk through the history is no new visit: the card joins no list.
    RyOwnedHandle held = RyOwnedHandle::Retaining(stack->GetHandle());
    (void)stack->SetCurrentCard(card, false, false);
    // Changing the card may delete the stack, so the plain pointer is used only after the held
    // handle shows that it is still there.
    if (held.IsValid()) RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
}

void RyCardHistory::GoRelative(int32_t n)
{
    Trim();
    if (m_head == nullptr) return;
    // The head itself moves, so it marks the current place in the history and later steps start
    // from there. No entry is added or removed by the walk.
    for (; n < 0; n++)
        m_head = m_head->Next();
    for (; n > 0; n--)
        m_head = m_head->Prev();
    Show();
}

void RyCardHistory::GoToEnd(bool oldest)
{
    Trim();
    if (m_anchor == nullptr) return;
    m_head = oldest ? m_anchor : m_anchor->Next();
    Show();
}

// Unlike Add, it neither skips a card already at the head nor trims, so pushing a card twice takes
// two pops to undo.
bool RyCardHistory::Push(RyCard *card)
{
    Node *node = new (std::nothrow) Node(card);
    if (node == nullptr) return RyErrorThrowOutOfMemory();
    if (m_head == nullptr) m_anchor = node;
    RyDListNode::InsertAsHead(node, m_head);
    m_count++;
    return true;
}

RyCard *RyCardHistory::Pop()
{
    // Dead cards are dropped first, so a pop skips them and gives the latest pushed card that
    // still lives. With none left it falls back to the home stack's current card, or null if there
    // is no home stack.
    RemoveForCard(nullptr);
    if (m_head == nullptr)
    {
        auto *home = static_cast<RyStack *>(RyObjectHandle::Get(RyHomeStack));
        return home != nullptr ? home->GetCurrentCard() : nullptr;
    }
    auto *node = static_cast<Node *>(m_head);
    // The card is read through the node's handle, so this must come before the node is removed.
    RyCard *card = node->Card();
    RemoveNode(node);
    return card;
}

// --- made and freed with the engine

bool RyEngineListsCreate()
{
    RyOpenStacks = new (std::nothrow) RyStackList(true);
    RyStacksToDelete = new (std::nothrow) RyStackList(false);
    RySelection = new (std::nothrow) RySelectionList;
    RyUndo = new (std::nothrow) RyUndoList;
    RyRecentCards = new (std::nothrow) RyCardHistory;
    RyPushedCards = new (std::nothrow) RyCardHistory;
    if (RyOpenStacks != nullptr && RyStacksToDelete != nullptr && RySelection != nullptr &&
        RyUndo != nullptr && RyRecentCards != nullptr && RyPushedCards != nullptr)
        return true;
    // All six are tried before the test, so some may exist while others are null. Deleting null
    // does nothing, which lets the common clean-up serve for a partial set.
    RyEngineListsFree();
    return RyErrorThrowOutOfMemory();
}

void RyEngineListsFree()
{
    delete RySelection;
    delete RyUndo;
    delete RyStacksToDelete;
    delete RyOpenStacks;
    delete RyPushedCards;
    delete RyRecentCards;
    // The pointers are cleared so that later null tests hold and a second call finds nothing to
    // delete.
    RySelection = nullptr;
    RyUndo = nullptr;
    RyStacksToDelete = RyOpenStacks = nullptr;
    RyPushedCards = RyRecentCards = nullptr;
}

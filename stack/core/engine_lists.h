// The engine-wide lists that track objects across stacks: the open stacks (and the stacks
// awaiting deletion), the selection, the undo records and the card history. Every entry holds
// its object through a handle, so an object may die while listed; each list purges its dead
// entries before it uses them.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "foundation/strings/strings.h"
#include "objects/object/dlist_node.h"
#include "objects/object/handle.h"
#include "platform/interface/screen_types.h"

class RyCard;
class RyObject;
class RyStack;

// The stack on top: the first visible stack of the lowest window mode among the open stacks.
extern RyObjectHandle *RyTopStack;
// "raisepalettes": palettes float above document windows.
extern bool RyRaisePalettes;
// "hidepalettes": palette windows are hidden while the application is not active.
extern bool RyHidePalettes;

// A stack set apart from the others while some modal stack before it is up.
constexpr uint32_t kRyStackStateBlocked = 0x100000;

class RyStackList
{
  public:
    // With tracking on, the list keeps RyTopStack up to date.
    explicit RyStackList(bool track_top) : m_track_top(track_top) {}
    ~RyStackList();
    RyStackList(const RyStackList &) = delete;
    RyStackList &operator=(const RyStackList &) = delete;

    // Appends the stack and brings it to the top; false when out of memory.
    [[nodiscard]] bool Add(RyStack *stack);
    void Remove(RyStack *stack);
    bool IsEmpty();
    // Closes the head's stack until none is left; each close takes its stack off the list.
    void CloseAll();
    // For the stacks awaiting deletion: each that agrees goes to its deletion pool.
    void DeleteAll();
    // Moves the stack below the last floating window that outranks it, or to the head.
    void BringToTop(RyStack *stack);
    // The stack at the position (from 0, in list order), null past the end.
    RyStack *At(uint32_t index);
    // The n-th stack from 1, leaving out menus; null when there is none.
    RyStack *GetStackAt(uint32_t n);
    // The names of the stacks in list order, menus left out, in the form of the name property
    // given (name, short, abbreviated or long name), one a line; false when out of memory.
    [[nodiscard]] bool GetNames(uint32_t property, RyStringRef &r_names);
    // Every stack and its current card get their next "idle" after the idle rate from now,
    // in place of any pending one.
    void RestartIdle();
    // Flags every open stack that some modal stack before it blocks; the head never is. When
    // hiding, the stack being hidden blocks nothing.
    void UpdateModalBlocking(RyStack *stack, bool hiding);
    // On activating a document window: floating stacks move to the head, keeping their order.
    // Answers the first stack moved, else the head when it is a visible palette, else null.
    RyStack *RaisePalettes(RyStack *stack);
    // The application became active, or stopped being: with hidePalettes the windows of the
    // visible palettes are hidden while it is not (the stacks stay visible) and shown again
    // without taking the focus when it is back.
    void ActivatePalettes(bool deactivating);
    bool IsApplicationActive() const { return m_application_active; }
    // Set when a stack leaves the list.
    bool GetChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }
    // Every open stack makes its fonts again and redraws, after font files or the printer's
    // fonts changed.
    void RecomputeFonts();

    // The menu accelerators and mnemonics of the buttons in open stacks. Entries hold their
    // buttons through handles: a deleted button's entries go before the next lookup.
    [[nodiscard]] bool AddAccelerator(RyObject *button, RyStack *stack, uint32_t key,
                                      uint8_t modifiers);
    // With a stack, the button's first entry for that stack; without, every entry it has.
    void RemoveAccelerators(RyObject *button, RyStack *stack);
    // Changes the button's first entry, or adds one with the button's stack.
    [[nodiscard]] bool ChangeAccelerator(RyObject *button, uint32_t key, uint8_t modifiers);
    // The key with the current modifiers (a lower-case letter or a key that is no character
    // compares all three, any other character ignores shift) activates the first button of an
    // open stack bound to it; false when none is.
    bool HandleAccelerator(uint32_t key);
    [[nodiscard]] bool AddMnemonic(RyObject *button, uint32_t character);
    void RemoveMnemonic(RyObject *button);
    // The first button of the character whose stack is open, walking the stacks from the head.
    RyObject *FindMnemonic(uint32_t character);
    // The mnemonics of buttons with menus, which Alt and the key open from another open menu:
    // the first button of the character whose stack is open, null for none.
    [[nodiscard]] bool AddMenuMnemonic(RyObject *button, uint32_t character);
    void RemoveMenuMnemonic(RyObject *button);
    RyObject *FindMenuMnemonic(uint32_t character);
    uint32_t GetAcceleratorCount();
    uint32_t GetMnemonicCount();

  private:
    struct Node;
    // The entries own one reference to each handle they hold, let go by ReleaseBindings.
    struct Accelerator
    {
        RyObjectHandle *button;
        RyObjectHandle *stack;
        uint32_t key;
        uint8_t modifiers;
    };
    struct Mnemonic
    {
        RyObjectHandle *button;
        uint32_t character;
    };
    void Purge();
    Node *Find(RyStack *stack);
    void UpdateTopStack();
    // Drops the entries of dead buttons.
    void PurgeBindings();
    void ReleaseBindings();
    // Lets go of an accelerator entry and takes it out of the key index.
    void EraseAccelerator(std::map<uint64_t, Accelerator>::iterator entry);

    RyDListNode *m_head = nullptr;
    // The accelerators in the order they were made (by a number that only grows), and for each
    // key the numbers of its entries, so that a typed key looks only at its own.
    std::map<uint64_t, Accelerator> m_accelerators;
    std::unordered_multimap<uint32_t, uint64_t> m_accelerator_keys;
    uint64_t m_next_accelerator = 0;
    std::vector<Mnemonic> m_mnemonics;
    std::vector<Mnemonic> m_menu_mnemonics;
    bool m_changed = false;
    bool m_application_active = true;
    bool m_track_top;
};

// Objects selected with the pointer tool. Creating an entry marks its object selected and
// destroying it unmarks it.
class RySelectionList
{
  public:
    RySelectionList() = default;
    ~RySelectionList();
    RySelectionList(const RySelectionList &) = delete;
    RySelectionList &operator=(const RySelectionList &) = delete;

    // A card or stack is selected alone, and the selection stays within one stack.
    [[nodiscard]] bool Add(RyObject *object, bool notify);
    [[nodiscard]] bool Replace(RyObject *object);
    void Remove(RyObject *object, bool notify);
    // Nothing while locked.
    void Clear(bool notify);
    void Raise(RyObject *object);
    uint32_t Count();
    // The head's object, null when empty.
    RyObject *First();
    // The object at the position (from 0, in list order), null past the end.
    RyObject *At(uint32_t index);
    // Deletes every selected object, remembering each control and its layer in the undo list
    // in place of the list's earlier records; false, with nothing deleted, when the selection
    // is empty or an object refuses.
    bool Delete();
    // The selected objects onto the clipboard as one object pickle, each with its card;
    // false when nothing is selected or the clipboard could not be reached ("can't write to
    // clipboard" in the result). Cut then deletes each object that agrees to go.
    bool Copy();
    bool Cut();
    // A copy of every selected control on its own card, above it, selected in its place; the
    // copy of the anchor, or null when the anchor was not copied.
    RyObject *Duplicate(RyObject *anchor);
    // Dragging the selection: from the point where it began, every selected control follows
    // the pointer, the first snapped to the grid; with duplicate set the copies move and the
    // sources stay, once the first would really move. EndMove keeps one undo record per
    // object and answers whether anything moved.
    void BeginMove(int16_t x, int16_t y, bool duplicate);
    void ContinueMove(int16_t x, int16_t y);
    bool EndMove();
    void SetLocked(bool locked) { m_locked = locked; }

  private:
    struct Node;
    void Purge();
    Node *Find(RyObject *object);
    void Destroy(Node *node, bool notify);

    RyDListNode *m_head = nullptr;
    bool m_locked = false;
    RyPoint m_move_origin{};
    RyPoint m_move_point{};
    bool m_move_duplicate = false;
};

// What an undo entry undoes.
enum RyUndoKind : uint32_t
{
    kRyUndoMove = 0,
    // A resize: the entry keeps the rectangle the control had before it, and undoing swaps it
    // with the one it has, so that the next undo resizes it again.
    kRyUndoSize = 1,
    // The entry keeps the deleted object, detached, until it is undone or the entry goes.
    kRyUndoDelete = 2,
    // A deletion undone: the object is back where it was, and undoing deletes it again.
    kRyUndoRedoDelete = 3,
    // Field text: deleted (the entry keeps the deleted paragraphs, or only the break flag),
    // deleted and put back, typed or pasted, and moved by a drag inside the field.
    kRyUndoTextDeleted = 4,
    kRyUndoTextPutBack = 5,
    kRyUndoTextTyped = 6,
    kRyUndoTextMoved = 7,
};

struct RyUndoRecord
{
    uint32_t kind;
    int16_t dx;
    int16_t dy;
    // The layer a deleted object had.
    uint16_t layer;
    // The rectangle a resized control goes back to.
    RyRectangle rect{};
    // Field text: where the change starts (a moved text: where it went), where a moved text
    // was, whether one paragraph break was deleted, the offsets inserted, and the paragraphs
    // the change took out, a ring the list's entry owns once added.
    int32_t offset = 0;
    int32_t old_offset = 0;
    uint8_t joined = 0;
    int32_t length = 0;
    RyDListNode *paragraphs = nullptr;
};

class RyUndoList
{
  public:
    RyUndoList() = default;
    ~RyUndoList() { FreeAll(); }
    RyUndoList(const RyUndoList &) = delete;
    RyUndoList &operator=(const RyUndoList &) = delete;

    // Appends the record (taking its paragraphs, freed also when it cannot be kept) and tells the
    // default stack's current card "undoChanged"; answers that message's status, 0 when the default
    // stack is gone.
    uint32_t Add(RyObject *object, const RyUndoRecord &record);
    void FreeAll();
    void RemoveForObject(RyObject *object);
    RyObject *FirstObject();
    const RyUndoRecord *FirstRecord();
    // The first record for its object to extend, such as typing that goes on where it stopped.
    RyUndoRecord *FirstRecordToChange();
    // Applies every record and reverses the list, ready for a redo; false when it was empty.
    bool Undo();

  private:
    struct Node;
    RyDListNode *m_head = nullptr;
};

// The cards visited (recent cards) or pushed. The head is the current position; the list is a
// ring, so going past the oldest card arrives at the newest.
class RyCardHistory
{
  public:
    static constexpr uint16_t kKept = 32;

    RyCardHistory() = default;
    ~RyCardHistory();
    RyCardHistory(const RyCardHistory &) = delete;
    RyCardHistory &operator=(const RyCardHistory &) = delete;

    // Nothing when the card is the current one or "lockrecent" is on.
    [[nodiscard]] bool Add(RyCard *card);
    // Drops the dead cards and the oldest past 32.
    void Trim();
    uint16_t Count() const { return m_count; }
    // One line per card from the current position on (only the stack's cards when one is
    // given): short names for the short-name kind, long ids for any other; false when a name
    // cannot be had or out of memory.
    [[nodiscard]] bool GetList(RyStack *stack, uint32_t name_kind, RyStringRef &r_text);
    // The nodes of the card, or of every dead card with null.
    void RemoveForCard(RyCard *card);
    void RemoveForStack(RyStack *stack);
    // Moves the current position (negative n towards older cards) and shows the card there.
    void GoRelative(int32_t n);
    // To the oldest card, or the one after it.
    void GoToEnd(bool oldest);
    // The card n nodes from the current position, without moving.
    RyCard *CardAt(int32_t n);
    [[nodiscard]] bool Push(RyCard *card);
    // The newest pushed card, else the home stack's current card.
    RyCard *Pop();

  private:
    struct Node;
    void RemoveNode(Node *node);
    void Show();

    RyDListNode *m_head = nullptr;
    RyDListNode *m_anchor = nullptr;
    uint16_t m_count = 0;
};

// The lists start-up makes and shut-down frees.
// A button acts as if clicked: it hears the press and the release of the first mouse button,
// with those modifiers.
void RyStackActivateButton(RyObject *button, uint32_t modifiers);

extern RyStackList *RyOpenStacks;
extern RyStackList *RyStacksToDelete;
extern RySelectionList *RySelection;
extern RyUndoList *RyUndo;
extern RyCardHistory *RyRecentCards;
extern RyCardHistory *RyPushedCards;
// False, with every list freed again, when one cannot be made.
[[nodiscard]] bool RyEngineListsCreate();
void RyEngineListsFree();

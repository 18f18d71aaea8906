// The stack object: its defaults, its copy and its destruction in order, its card and control
// lists, the id counter and cache, and the message path and deletion rules of stacks.
#include "stack/core/stack.h"
#include "foundation/values/error.h"

#include <chrono>
#include <new>

#include "foundation/strings/format.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/event_queue.h"
#include "objects/engine/state.h"
#include "objects/object/owned_handle.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/id_cache.h"
#include "stack/core/object_messages.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "stack/pickle/object_copy.h"
#include "stack/window/engine_view.h"

namespace
{

// Builds, copies, searches, reorders and tears down a stack with the cards, controls and substacks
// it owns, which hang in circular lists known by a head pointer. The small list helpers keep those
// heads right. Lookups by id use a cache whose claim to hold the top-level controls lapses once
// the lists' shared change count moves. A message runs through the stack's own script, then its
// externals, then its owner. Deletion has two stages: Delete checks, closes windows and unlinks,
// while the destructor frees what the stack owns.
enum : uint32_t
{
    // Set in the object state by both Delete and the destructor, before either closes the windows.
    kStateBeingDeleted = 1u << 24,
    kStackFlagMenu = 1,
};

double SystemSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The second the last unnamed copy was named in, and the counter of further copies in it.
int64_t s_naming_second = -1;
// Starts at 2 because the first copy in a second takes the bare name: three copies named in second
// 100 become "Stack 100", "Stack 100.2" and "Stack 100.3".
uint32_t s_naming_counter = 2;

// The cast is unchecked, so the ring must hold nothing but T.
template <typename T> T *NextOf(T *object)
{
    return static_cast<T *>(object->Next());
}

// The list call works on a plain node pointer, so the head is copied out and written back. With an
// empty list the object itself becomes the head.
template <typename T> void Append(T *object, T *&x_head)
{
    RyDListNode *head = x_head;
    RyDListNode::AppendTo(object, head);
    x_head = static_cast<T *>(head);
}

// The head is written back because taking out the head object must leave its successor, or null,
// in its place. The object stays alive and is handed back to the caller.
template <typename T> T *TakeOut(T *object, T *&x_head)
{
    RyDListNode *head = x_head;
    RyDListNode::RemoveFrom(object, head);
    x_head = static_cast<T *>(head);
    return object;
}

template <typename T> void DeleteAll(T *&x_head)
{
    // Each object leaves the list before its destructor runs, so the head never points at freed
    // memory. The object is passed by value and the head by reference, which lets both arguments
    // name the same variable.
    while (x_head != nullptr)
        delete TakeOut(x_head, x_head);
}

void RecordCannotDelete(RyObject &object)
{
    RyStringRef name = nullptr;
    if (!object.FormatNameProperty(kRyPropertyLongName, 0, name))
    {
        // A name that cannot be formatted does not stop the refusal from being recorded; it is
        // then recorded without one.
        RyErrorReset();
        name = nullptr;
    }
    if (RyExecErrors != nullptr) RyExecErrors->AddLine(kRyExecErrorDeleteRefused, 0, 0, name);
    if (name != nullptr) RyValueRelease(name);
}

RyObject *FindStackInDispatcher(RyNameRef name)
{
    return RyDispatcher != nullptr ? RyDispatcher->FindStackObjectByName(name) : nullptr;
}

} // namespace

double (*RyStackClock)() = &SystemSeconds;
// May be null, in which case AttachPasted keeps the name as it is. RyStackClock is called without
// such a test and must stay set.
RyObject *(*RyStackFindByName)(RyNameRef name) = &FindStackInDispatcher;

RyStack::RyStack()
{
    ShowsInLongIds(false);
    SetRect({0, 0, uint16_t(32 * RySizeUnit), uint16_t(32 * RySizeUnit)});
    // The stack's own id doubles as the counter for the ids of its objects, so the first one
    // handed out is 1002.
    SetId(1001);
    SetFlags(uint32_t(kRyObjectFlagOpaque) | kRyObjectFlagVisible | kRyStackFlagDecorationsSet |
             kRyStackFlagResizable);
}

// Strings are shared with the source by retaining them, while controls and cards are cloned one by
// one. A clone that fails is left out and the copy goes on without it. Substacks and clips are not
// walked here.
RyStack::RyStack(const RyStack &source) : RyObject()
{
    ShowsInLongIds(false);
    RyCopyObjectFields(*this, source);
    if (RyNameIsEmpty(GetName()))
    {
        // Reached only when no name came across from the source. The fraction of the second is cut
        // off, so copies made within one second share the number and need the counter.
        int64_t second = int64_t(RyStackClock());
        RyOwned<RyString> text;
        bool made;
        if (second != s_naming_second)
        {
            made = RyStringFormat(text.out(), "Stack %lld", static_cast<long long>(second));
            s_naming_second = second;
            s_naming_counter = 2;
        }
        else
            made = RyStringFormat(text.out(), "Stack %lld.%u", static_cast<long long>(second),
                                  s_naming_counter++);
        RyOwned<RyName> name;
        if (made && RyNameCreate(text, name.out()))
            SetName(name);
        else
            RyErrorReset();
    }
    m_title.reset(source.m_title != nullptr ? RyValueRetain(source.m_title.get()) : nullptr);
    m_min_width = source.m_min_width;
    m_min_height = source.m_min_height;
    m_max_width = source.m_max_width;
    m_max_height = source.m_max_height;
    m_externals.reset(source.m_externals != nullptr ? RyValueRetain(source.m_externals.get())
                                                    : nullptr);
    m_window_shape_id = source.m_window_shape_id;
    m_icon_id = source.m_icon_id;
    m_stack_files.reset(source.m_stack_files != nullptr ? RyValueRetain(source.m_stack_files.get())
                                                        : nullptr);
    m_stack_file_count = source.m_stack_file_count;
    m_own_section_kind = source.m_own_section_kind;
    m_own_section.reset(source.m_own_section != nullptr ? RyValueRetain(source.m_own_section.get())
                                                        : nullptr);
    m_menu_item_offset = source.m_menu_item_offset;
    m_applied_blend = source.GetOpacity();
    RyRectangle rect = GetRect();
    // The copy does not take over the source's scroll, so that amount goes back into the height:
    // 380 with a scroll of 20 gives 400.
    rect.height = uint16_t(rect.height + source.m_scroll);
    RyObject::SetRect(rect);
    m_fullscreen_mode = source.m_fullscreen_mode;
    m_scale_factor = source.m_scale_factor;
    m_requested_rect = rect;
    UpdateView(false);
    if (RyControl *control = source.m_controls) do
        {
            RyControl *copy = control->Clone(false, 0, false);
            if (copy != nullptr)
            {
                // The clone takes the source control's id because cards refer to their controls by
                // id; with a new one, the copied cards would no longer find them.
                copy->SetId(control->GetId());
                copy->SetOwner(this);
                Append(copy, m_controls);
            }
            control = NextOf(control);
        } while (control != source.m_controls);
    if (RyCard *card = source.m_cards) do
        {
            RyCard *copy = card->Clone(false, false, this);
            if (copy != nullptr)
            {
                Append(copy, m_cards);
                copy->CollectCardData(*card);
                copy->HandOutCardData(false);
            }
            card = NextOf(card);
        } while (card != source.m_cards);
    // The copy starts at its first card, whichever card the source shows, and has no current card
    // when none was cloned.
    m_current_card = m_cards;
    m_decorations = source.m_decorations;
    if (source.m_link_colors != nullptr)
    {
        // Link colours are optional: without memory for them the copy simply has none.
        m_link_colors = new (std::nothrow) RyStackLinkAttributes;
        if (m_link_colors != nullptr)
        {
            for (int i = 0; i < 3; i++)
            {
                const RyStackLinkAttributes::Entry &entry = source.m_link_colors->entries[i];
                m_link_colors->entries[i].color = entry.color;
                if (entry.name != nullptr)
                    m_link_colors->entries[i].name.reset(RyValueRetain(entry.name.get()));
            }
            m_link_colors->underline = source.m_link_colors->underline;
        }
    }
    if (source.m_menubar != nullptr) m_menubar.reset(RyValueRetain(source.m_menubar.get()));
    // The menu mark does not carry over to the copy; the other flags do.
    m_stack_flags = uint8_t(source.m_stack_flags & ~kStackFlagMenu);
    m_show_invisibles = 0;
}

RyStack::~RyStack()
{
    // The order below matters. Windows close while the cards and controls they show still exist,
    // the owned objects go next, and the view goes last.
    SetState(GetState() | kStateBeingDeleted);
    while (GetWindowOpenings() > 0)
        CloseWindow();
    ReleaseHold();
    ReleaseWindow();
    ReleaseEffectSnapshot();
    DeleteAll(m_substacks);
    // The cache holds plain pointers to objects deleted below, so it goes before them.
    // IdCacheRemove does nothing once the cache is gone, so later calls to it do no harm.
    IdCacheDestroy();
    DeleteAll(m_controls);
    DeleteAll(m_audio_clips);
    DeleteAll(m_video_clips);
    DeleteAll(m_cards);
    RyObjectHandle::Release(m_owner_stack);
    m_current_card = nullptr;
    // The home stack is cleared before the default stack falls back to it. When this stack is
    // both, the default then becomes null instead of pointing at this stack again.
    if (RyObjectHandle::Get(RyHomeStack) == this)
        RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
    if (RyObjectHandle::Get(RyDefaultStack) == this)
        RyObjectHandle::AssignFromObject(RyDefaultStack, RyObjectHandle::Get(RyHomeStack));
    if (RyObjectHandle::Get(RyMenuStack) == this)
        RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    delete m_link_colors;
    UnloadExternals();
    DestroyView();
}

// 0 follows the global default and 1 shows them; any other value hides them whatever the default
// says.
bool RyStack::GetShowInvisibles() const
{
    return m_show_invisibles == 1 || (m_show_invisibles == 0 && RyShowInvisiblesDefault);
}

// Raises the stack's own id by one and returns it, so an id is not handed out twice while nothing
// lowers the counter. A result of 0 means that no id is left, and the counter then stays where it
// is.
uint32_t RyStack::NextObjectId()
{
    // The "id" setter can raise the counter to the top; wrapping would hand out ids again.
    if (GetId() == 0xFFFFFFFF) return 0;
    SetId(GetId() + 1);
    return GetId();
}

// The order of the tests decides: help holds in every mode, and only an editable stack gets as far
// as the current tool.
uint32_t RyStack::GetEffectiveTool(RyObject *) const
{
    if (RyCurrentTool == kRyToolHelp) return kRyToolHelp;
    if (m_mode != kRyStackModeEditable) return kRyToolBrowse;
    if (RyCurrentTool != kRyToolPointer) return RyCurrentTool;
    // The pointer over a stack that cannot be selected browses it.
    return IsSelectable(true) ? uint32_t(kRyToolPointer) : uint32_t(kRyToolBrowse);
}

// Opens the stack as an object without counting a window: the opening that Open counts is taken
// back at the end. Holds are not counted, so a second call does nothing and one ReleaseHold ends
// them.
void RyStack::HoldOpen()
{
    if ((m_flags2 & kFlags2HeldOpen) != 0) return;
    m_flags2 |= kFlags2HeldOpen;
    // Ids and fonts are set up while the stack still reads closed.
    (void)Open();
    SetOpenCount(GetOpenCount() - 1);
}

void RyStack::ReleaseHold()
{
    if ((m_flags2 & kFlags2HeldOpen) == 0) return;
    m_flags2 &= ~kFlags2HeldOpen;
    // Puts back the opening HoldOpen took off, so that Close has one to take away. With one window
    // still open the count goes 1, 2, 1, and the externals stay loaded; with none it goes 0, 1, 0,
    // and they are unloaded.
    SetOpenCount(GetOpenCount() + 1);
    if (Close() == 0) UnloadExternals();
}

void RyStack::CountOpening()
{
    // A held stack is open as an object already: only its window's openings are counted.
    if (IsHeldOpen())
        SetOpenCount(GetOpenCount() + 1);
    else
        (void)Open();
}

// Returns the openings left in both cases. A held stack does not reach Close here, so what Open
// set up lasts until ReleaseHold, and its count stops at 0.
uint32_t RyStack::CountClosing()
{
    if (!IsHeldOpen()) return Close();
    if (GetOpenCount() > 0) SetOpenCount(GetOpenCount() - 1);
    return GetOpenCount();
}

// The first card becomes current by plain assignment. A later one is put right after the current
// card and then switched to, so it must be owned and listed before the switch.
void RyStack::AddCard(RyCard *card)
{
    card->SetOwner(this);
    if (m_cards == nullptr)
        m_cards = m_current_card = card;
    else
    {
        if (m_current_card != nullptr)
            m_current_card->InsertAfter(card);
        else
            Append(card, m_cards);
        // Handlers run by the switch may delete the new card. The handle shows whether it still
        // exists, so that "newCard" is not sent to a freed object.
        RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
        (void)SetCurrentCard(card, true, false);
        if (!held.IsValid()) return;
    }
    RyObjectSend(*card, "newCard");
}

void RyStack::AddQuietCard()
{
    auto *model = dynamic_cast<RyCard *>(RyTemplateGet(kRyTemplateCard));
    RyCard *card = model != nullptr ? model->Clone(false, false, this) : new (std::nothrow) RyCard;
    if (card == nullptr) return;
    card->SetReceivesMessages(false);
    card->SetId(NextObjectId());
    // The lock covers both the adding and the switch. The earlier value is put back, not simply
    // false, because the caller may already have locked messages.
    bool lock_messages = RyLockMessages;
    RyLockMessages = true;
    AddCard(card);
    SetCurrentCard(card);
    RyLockMessages = lock_messages;
}

// Takes the card out of the stack but does not delete it; that is left to the caller.
void RyStack::RemoveCard(RyCard *card)
{
    bool closing = (GetState() & kRyStackStateClosing) != 0 || GetOpenCount() == 0;
    if (closing)
    {
        // In a ring of one, the next card is the card itself, which must not stay current, so null
        // is used instead.
        if (m_current_card == card) m_current_card = NextOf(card) != card ? NextOf(card) : nullptr;
    }
    else if (m_current_card == card)
    {
        // The successor is shown first; when the switch cannot leave the card (it is the only
        // one, or a handler refused), a fresh card takes its place.
        RyOwnedHandle held = RyOwnedHandle::Retaining(card->GetHandle());
        (void)SetCurrentCard(NextOf(card), true, false);
        // A handler run by the switch may have deleted the card; going on would touch freed
        // memory.
        if (!held.IsValid()) return;
        if (m_current_card == card)
        {
            RyCard *fresh = NewDefaultCard();
            if (fresh != nullptr)
            {
                Append(fresh, m_cards);
                (void)SetCurrentCard(fresh, true, false);
            }
            if (!held.IsValid()) return;
        }
        // A switch that still failed leaves no current card pointing at the one that goes.
        if (m_current_card == card)
        {
            m_current_card = NextOf(card) != card ? NextOf(card) : nullptr;
            (void)card->Close();
        }
    }
    TakeOut(card, m_cards);
    // Both lists must forget the card, or going back later would lead to one that is no longer in
    // the stack.
    if (RyRecentCards != nullptr) RyRecentCards->RemoveForCard(card);
    if (RyPushedCards != nullptr) RyPushedCards->RemoveForCard(card);
    if (m_cards == nullptr)
    {
        // A stack always has a card to show.
        if (RyCard *fresh = NewDefaultCard()) m_cards = m_current_card = fresh;
        // An open stack needs an open current card, and the fresh one did not come through
        // SetCurrentCard, so it is opened here.
        if (m_current_card != nullptr && GetOpenCount() > 0) (void)m_current_card->Open();
    }
}

// Gives an empty stack a card, cloned from the template or plain, and makes sure one is current.
// Unlike AddCard it sends no message and makes no switch. The result is null when no card could be
// made.
RyCard *RyStack::EnsureCard()
{
    if (m_cards == nullptr)
    {
        auto *model = static_cast<RyCard *>(RyTemplateGet(kRyTemplateCard));
        RyCard *card = model != nullptr ? model->Clone(false, false, this) : NewDefaultCard();
        if (card != nullptr)
        {
            card->SetOwner(this);
            RyDListNode *head = nullptr;
            RyDListNode::AppendTo(card, head);
            m_cards = static_cast<RyCard *>(head);
        }
    }
    if (m_current_card == nullptr) m_current_card = m_cards;
    return m_current_card;
}

// The card has its owner and id but is in no list yet; the caller must put it in one. Null means
// there was no memory.
RyCard *RyStack::NewDefaultCard()
{
    RyCard *fresh = new (std::nothrow) RyCard;
    if (fresh == nullptr) return nullptr;
    fresh->SetOwner(this);
    fresh->SetId(NextObjectId());
    return fresh;
}

// Each card given must be in this stack's list and appear once. With cards A B C D, the order C A
// gives C A B D. The current card does not change.
void RyStack::ReorderCards(RyCard *const *cards, uint32_t count)
{
    for (uint32_t i = 0; i < count; i += 1)
        (void)TakeOut(cards[i], m_cards);
    // A card the order left out stays, after the ordered ones.
    RyCard *rest = m_cards;
    m_cards = nullptr;
    for (uint32_t i = 0; i < count; i += 1)
        Append(cards[i], m_cards);
    // The cards left over form a ring of their own. TakeOut moves its head on each time, until it
    // is null.
    while (rest != nullptr)
        Append(TakeOut(rest, rest), m_cards);
}

void RyStack::AppendControl(RyControl *control)
{
    Append(control, m_controls);
}

void RyStack::RemoveControl(RyControl *control)
{
    // Only a control of this list leaves it; anything else keeps its own ring. The list is
    // searched from both ends at once, so that taking out the newest controls one by one, as
    // well as the oldest, finds each at once instead of walking past all the others.
    RyControl *forward = m_controls;
    if (forward == nullptr) return;
    RyControl *backward = static_cast<RyControl *>(forward->Prev());
    for (;;)
    {
        if (forward == control || backward == control)
        {
            TakeOut(control, m_controls);
            return;
        }
        // The two ends have met, on one control or on neighbours, so the whole ring was tested.
        // Five controls are tried as 1 and 5, 2 and 4, then 3; four as 1 and 4, then 2 and 3.
        if (forward == backward || NextOf(forward) == backward) return;
        forward = NextOf(forward);
        backward = static_cast<RyControl *>(backward->Prev());
    }
}

// Lets a caller test many controls without walking the list for each one. It is a snapshot: it
// does not follow later changes to the list.
std::unordered_set<const RyControl *> RyStack::TopLevelControlSet() const
{
    std::unordered_set<const RyControl *> listed;
    RyControl *control = m_controls;
    if (control == nullptr) return listed;
    do
    {
        listed.insert(control);
        control = NextOf(control);
    } while (control != m_controls);
    return listed;
}

// Makes no search, unlike RemoveControl, so the caller must already know that the control is in
// this list, for instance from TopLevelControlSet.
void RyStack::TakeOutListedControl(RyControl *control)
{
    TakeOut(control, m_controls);
}

// Kept out of line, away from the cached answer in the header, which should stay short.
bool RyStack::IdCacheHoldsAllControls() const
{
    // The change count is shared by all lists, so a change in another stack's list ends the claim
    // too. That costs one more walk but cannot give a stale answer.
    return m_id_cache_holds_controls &&
           m_id_cache_controls_generation == RyDListNode::GetGeneration();
}

// Looks in the top-level controls first and the saved ones after that, and returns null when
// neither has the id and type. The walk starts without a null test, so m_controls must not be
// empty.
[[gnu::noinline]] RyControl *RyStack::FindControlInList(uint32_t type, uint32_t id, bool in_groups)
{
    // The cache was asked first and holds every top-level control: none of them has the id
    // and type. An image is also looked for inside groups, whose children it need not hold.
    if (!in_groups && type != kRyTypeImage && IdCacheHoldsAllControls())
        return m_saved_controls != nullptr ? FindSavedControl(type, id) : nullptr;
    // A miss walks the whole list once and caches every control it passes, so that looking up
    // each control in turn (as a save does through its cards) costs one walk, not one a control.
    // The table is sized for the whole list first, so that it does not fill up on the way.
    // Anything that moves the change count on after the walk starts drops what it marks.
    uint64_t generation = RyDListNode::GetGeneration();
    bool holds_all = true;
    uint32_t count = 0;
    RyControl *control = m_controls;
    do
    {
        count++;
        control = NextOf(control);
    } while (control != m_controls);
    IdCacheReserve(count);
    RyControl *found = nullptr;
    do
    {
        // Once a match is found, the walk goes on only to fill the cache.
        if (found == nullptr)
        {
            auto *group = in_groups ? dynamic_cast<RyGroup *>(control) : nullptr;
            found = group != nullptr ? group->FindControlDeep(type, id)
                                     : control->FindById(type, id, false);
        }
        // The first object cached under an id keeps the entry. If two controls share id 1005, the
        // second finds the first one there, is not added, and turns holds_all false.
        if (IdCacheFind(control->GetId()) == nullptr) IdCacheAdd(control);
        // A control that shares its id with another entry, or did not fit, is found only by
        // the walk.
        holds_all = holds_all && IdCacheFind(control->GetId()) == control;
        control = NextOf(control);
    } while (control != m_controls);
    m_id_cache_holds_controls = holds_all;
    m_id_cache_controls_generation = generation;
    if (found == nullptr && m_saved_controls != nullptr) return FindSavedControl(type, id);
    // A match inside a group was not cached by the walk. Adding it may replace another entry and
    // withdraw the claim, so this must come after the claim is set above.
    if (found != nullptr) IdCacheAdd(found);
    return found;
}

// Needs a non-empty list of saved controls, which FindControlInList tests before the call.
RyControl *RyStack::FindSavedControl(uint32_t type, uint32_t id)
{
    RyControl *control = m_saved_controls;
    do
    {
        if (RyControl *found = control->FindById(type, id, false))
        {
            IdCacheAdd(found);
            return found;
        }
        control = NextOf(control);
    } while (control != m_saved_controls);
    return nullptr;
}

// The cache is only a shortcut: when it cannot be made, the object is simply not cached and
// lookups fall back on walking the lists.
void RyStack::IdCacheAdd(RyObject *object)
{
    if (m_id_cache == nullptr)
    {
        m_id_cache = new (std::nothrow) RyStackIdCache;
        if (m_id_cache == nullptr) return;
        m_id_cache->Init();
        if (!m_id_cache->Grow(1))
        {
            IdCacheDestroy();
            return;
        }
    }
    // Another object under the id leaves: it may be a control the walk counted on.
    RyObject *held = m_id_cache->Find(object->GetId());
    if (held != nullptr && held != object) m_id_cache_holds_controls = false;
    (void)m_id_cache->Insert(object);
}

// A table that is new and could not be sized has a capacity of 0 and is dropped, so that
// IdCacheAdd can start afresh with a small one.
void RyStack::IdCacheReserve(uint32_t count)
{
    if (m_id_cache == nullptr)
    {
        m_id_cache = new (std::nothrow) RyStackIdCache;
        if (m_id_cache == nullptr) return;
        m_id_cache->Init();
    }
    // Without the memory the table keeps its size and grows as inserts fill it.
    if (!m_id_cache->Reserve(count) && m_id_cache->GetCapacity() == 0) IdCacheDestroy();
}

// The claim is withdrawn even if the object was no top-level control; the price is one more walk.
void RyStack::IdCacheRemove(RyObject *object)
{
    if (m_id_cache == nullptr) return;
    m_id_cache->Remove(object);
    m_id_cache_holds_controls = false;
}

RyObject *RyStack::IdCacheFind(uint32_t id)
{
    return m_id_cache != nullptr ? m_id_cache->Find(id) : nullptr;
}

void RyStack::IdCacheDestroy()
{
    m_id_cache_holds_controls = false;
    delete m_id_cache;
    m_id_cache = nullptr;
}

void RyStack::AppendSubstack(RyStack *substack)
{
    substack->SetOwner(this);
    Append(substack, m_substacks);
}

// The owner's type alone does not decide. Later main stacks are owned by the first main stack,
// just as its substacks are, so only a place in the owner's substack list marks a substack.
bool RyStack::IsMainStack() const
{
    RyObject *owner = GetOwner();
    if (owner == nullptr || owner->GetType() != kRyTypeStack) return true;
    RyStack *walk = static_cast<RyStack *>(owner)->m_substacks;
    if (walk == nullptr) return true;
    do
    {
        if (walk == this) return false;
        walk = NextOf(walk);
    } while (walk != static_cast<RyStack *>(owner)->m_substacks);
    return true;
}

RyStack *RyStack::GetMainStack()
{
    // The cast holds because IsMainStack answers false only when the owner is a stack.
    return IsMainStack() ? this : static_cast<RyStack *>(GetOwner());
}

RyExecStatus RyStack::HandleMessage(RyHandlerKind kind, RyNameRef message, RyParameter *parameters,
                                    RyObject *pass_from)
{
    // The script or an external may delete this stack while it runs, so the handle is asked before
    // each later use of its members.
    RyOwnedHandle self = RyOwnedHandle::Retaining(GetHandle());
    RyExecStatus status;
    // While front scripts handle a message for a stack with dynamic paths, a stack other than
    // the card's own sends the message on to that card instead of to its own script.
    RyObject *dynamic = RyDynamicPath ? RyObjectHandle::Get(RyDynamicCard) : nullptr;
    if (dynamic != nullptr && dynamic->GetType() == kRyTypeCard &&
        static_cast<RyCard *>(dynamic)->GetCardStack() != this)
    {
        if (pass_from != nullptr)
        {
            // Turned off before the card gets the message, so that a stack the card passes it on
            // to runs its own script instead of sending it to the card again.
            RyDynamicPath = false;
            status = dynamic->HandleMessage(kind, message, parameters, this);
            return status;
        }
        status = kRyExecStatusNotHandled;
    }
    else
        status = HandleInOwnScript(kind, message, parameters);
    if (RyObjectHandle::IsValid(self))
        status = HandleInExternals(kind, message, parameters, status);
    // A null pass_from keeps the message within this stack; otherwise it travels on when nothing
    // here handled it or a handler passed it.
    bool passes = status == kRyExecStatusNotHandled || status == kRyExecStatusPass;
    RyObject *owner = RyObjectHandle::IsValid(self) ? GetOwner() : nullptr;
    if (pass_from != nullptr && passes && owner != nullptr)
    {
        // The first main stack's own owner is the dispatcher; the other main stacks pass it by.
        RyObject *next = owner;
        // For a second main stack the owner is the first one, whose script has no say in its
        // messages, so the message goes to that stack's own owner. A substack fails the
        // IsMainStack test and still passes through its main stack.
        if (owner->GetType() == kRyTypeStack && IsMainStack() &&
            static_cast<RyStack *>(owner)->IsMainStack() &&
            (owner->GetOwner() == nullptr || owner->GetOwner()->GetType() != kRyTypeStack))
            next = owner->GetOwner();
        if (next != nullptr)
        {
            RyExecStatus onward = next->HandleMessage(kind, message, parameters, this);
            // A pass that nothing further on handles stays a pass, which tells the caller that a
            // handler did run. Other outcomes from the owner replace the status.
            if (!(status == kRyExecStatusPass && onward == kRyExecStatusNotHandled))
                status = onward;
        }
    }
    // The object nearest to the error is recorded first, and the owners it then comes back through
    // leave that record alone.
    if (status == kRyExecStatusError && RyObjectHandle::Get(RyErrorObject) == nullptr &&
        RyObjectHandle::IsValid(self))
        RyObjectHandle::AssignFromObject(RyErrorObject, this);
    return status;
}

// With check_cant_delete false the stack's cantDelete flag is ignored, as Delete does and as is
// done for substacks. The other refusals hold in both cases.
bool RyStack::CanDelete(bool check_cant_delete)
{
    RyObject *owner = GetOwner();
    // The first main stack is owned by the dispatcher, not by a stack, and that is how it is told
    // apart and kept.
    bool first_main = owner != nullptr && owner->GetType() != kRyTypeStack;
    if (owner == nullptr || GetRunningCount() != 0 ||
        (check_cant_delete && (GetFlags() & kRyStackFlagCantDelete) != 0) || first_main ||
        m_editing_group != nullptr || RyObjectHandle::Get(RyMenuStack) == this ||
        (GetState() & kRyObjectStateMenuMode) != 0)
    {
        RecordCannotDelete(*this);
        return false;
    }
    if (RyCard *card = m_cards) do
        {
            // The qualified call asks only the base object's check, since the card goes together
            // with its stack.
            if (!card->RyObject::CanDelete()) return false;
            card = NextOf(card);
        } while (card != m_cards);
    if (RyControl *control = m_controls) do
        {
            if (!control->CanDelete()) return false;
            control = NextOf(control);
        } while (control != m_controls);
    if (RyStack *substack = m_substacks) do
        {
            if (!substack->CanDelete(false)) return false;
            substack = NextOf(substack);
        } while (substack != m_substacks);
    return true;
}

// Closes and unlinks the stack but does not free it. The caller does that afterwards, as the loop
// here does for substacks with ScheduleDeletion.
bool RyStack::Delete()
{
    if (!CanDelete(false)) return false;
    while (m_substacks != nullptr)
    {
        RyStack *substack = m_substacks;
        // Deleting takes it out of the list.
        if (!substack->Delete()) return false;
        substack->ScheduleDeletion(false);
    }
    if (RyObjectHandle::Get(RyMenuStack) == this)
        RyObjectHandle::AssignFromObject(RyMenuStack, nullptr);
    SetState(GetState() | kStateBeingDeleted);
    while (GetWindowOpenings() > 0)
        CloseWindow();
    // The message is sent before RemoveReferences, while the stack is still in its list and the
    // message can travel its usual path. Without a current card the first one receives it.
    RyCard *card = m_current_card != nullptr ? m_current_card : m_cards;
    if (card != nullptr) (void)RyObjectSend(*card, "deleteStack");
    RemoveReferences();
    return true;
}

void RyStack::RemoveReferences()
{
    if (RyCard *card = m_cards) do
        {
            card->RemoveReferences();
            card = NextOf(card);
        } while (card != m_cards);
    if (RyControl *control = m_controls) do
        {
            control->RemoveReferences();
            control = NextOf(control);
        } while (control != m_controls);
    for (RyObject *head : {m_audio_clips, m_video_clips})
        if (RyObject *clip = head) do
            {
                clip->RemoveReferences();
                clip = NextOf(clip);
            } while (clip != head);
    RyObject *owner = GetOwner();
    if (!IsMainStack())
    {
        auto *main = static_cast<RyStack *>(owner);
        (void)TakeOut(this, main->m_substacks);
        // When the last substack leaves, the hold on the main stack ends, which may close it and
        // unload its externals.
        if (main->m_substacks == nullptr) main->ReleaseHold();
    }
    else if (RyDispatcher != nullptr)
        RyDispatcher->RemoveStack(this);
    if (RyObjectHandle::Get(RyTopStack) == this)
        RyObjectHandle::AssignFromObject(RyTopStack, nullptr);
    if (RyObjectHandle::Get(RyHomeStack) == this)
        RyObjectHandle::AssignFromObject(RyHomeStack, nullptr);
    // The home stack was cleared just above, so a stack that was both home and default leaves null
    // here and not itself.
    if (RyObjectHandle::Get(RyDefaultStack) == this)
        RyObjectHandle::AssignFromObject(RyDefaultStack, RyObjectHandle::Get(RyHomeStack));
    RyLibraryStacksRemove(this);
    // Events still queued for this stack must go, or they would be delivered to an object on its
    // way out.
    RyEventQueueRemoveForObject(this);
    RyObject::RemoveReferences();
}

// Finds a free name, joins the main stacks, centres the stack over the default one and opens it.
// When a name cannot be made, it returns before the stack is attached or opened.
void RyStack::AttachPasted()
{
    RyNameRef own = GetName();
    RyOwned<RyString> base;
    if (RyNameIsEmpty(own))
    {
        if (!RyStringCreateWithCString("Unnamed", base.out())) return RyErrorReset();
    }
    else
        base.reset(RyValueRetain(RyNameGetString(own)));
    RyOwned<RyName> name(RyValueRetain(own));
    // The stack's own name is tried first and kept if free. When "Notes" is taken, the next tries
    // are "Copy of Notes", "Copy (2) of Notes" and so on.
    for (uint32_t copy = 1; RyStackFindByName != nullptr && RyStackFindByName(name) != nullptr;
         copy++)
    {
        RyOwned<RyString> text;
        bool made = copy == 1 ? RyStringFormat(text.out(), "Copy of %@", base.get())
                              : RyStringFormat(text.out(), "Copy (%u) of %@", copy, base.get());
        if (!made || !RyNameCreate(text, name.out())) return RyErrorReset();
    }
    SetName(name);
    // It joins the main stacks, owned by the first of them as every later main stack is.
    if (RyDispatcher != nullptr && !RyDispatcher->IsMainStack(this))
    {
        RyStack *first = RyDispatcher->GetStacks();
        // With no main stack yet, the dispatcher becomes the owner, which is what marks the first
        // main stack elsewhere.
        SetOwner(first != nullptr ? static_cast<RyObject *>(first) : RyDispatcher);
        RyDispatcher->AppendStack(this);
    }
    RyObject *default_stack = RyObjectHandle::Get(RyDefaultStack);
    if (default_stack != nullptr && default_stack != this)
    {
        const RyRectangle &area = default_stack->GetRect();
        RyRectangle rect = GetRect();
        // The difference is negative for a stack larger than the default one, which then sticks
        // out evenly on both sides: x 100 and width 400 against width 500 give 50.
        rect.x = int16_t(area.x + (int32_t(area.width) - rect.width) / 2);
        rect.y = int16_t(area.y + (int32_t(area.height) - rect.height) / 2);
        SetRect(rect);
    }
    OpenWindow(kRyStackModeEditable);
}

namespace
{

// A path may begin with "./" or ".\", which names the folder it is taken from.
uint32_t DotFolderLength(RyStringRef path)
{
    // Gives the number of characters to skip, 2 or 0. "../a" gives 0, because its second character
    // is no slash.
    uint32_t length = RyStringGetLength(path);
    if (length >= 2 && RyStringGetCharAtIndex(path, 0) == '.' &&
        (RyStringGetCharAtIndex(path, 1) == '/' || RyStringGetCharAtIndex(path, 1) == '\\'))
        return 2;
    return 0;
}

} // namespace

// With the current folder "/docs", both "pics/a" and "./pics/a" give "/docs/pics/a". A leading
// slash is not treated specially, so the caller must pass relative paths only.
bool RyStack::ResolvePathInDefaultFolder(RyStringRef path, RyStringRef &r_path)
{
    if (path == nullptr || RyStringGetLength(path) == 0) return false;
    uint32_t skip = DotFolderLength(path);
    RyOwned<RyString> folder, rest;
    if (!RySystemGetCurrentFolder(folder.out()) ||
        !RyStringCopySubstring(path, {skip, RyStringGetLength(path) - skip}, rest.out()) ||
        !RyStringFormat(r_path, "%@/%@", folder.get(), rest.get()))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

bool RyStack::ResolveRelativePath(RyStringRef path, RyStringRef &r_path) const
{
    if (path == nullptr || RyStringGetLength(path) == 0) return false;
    RyStringRef file = GetFileName();
    RyObject *owner = GetOwner();
    // A stack without a file name of its own, such as a substack, takes the folder of its owner's
    // file.
    if ((file == nullptr || RyStringGetLength(file) == 0) && owner != nullptr)
        file = owner->GetFileName();
    if (file == nullptr) return false;
    uint32_t length = RyStringGetLength(file);
    uint32_t slash = length;
    while (slash > 0 && RyStringGetCharAtIndex(file, slash - 1) != '/')
        slash--;
    // The search stops just past the last "/", so the folder keeps its slash and the format below
    // adds none: "/docs/main" with "./a" gives "/docs/a". A file name without a folder gives
    // false.
    if (slash == 0) return false;
    uint32_t skip = DotFolderLength(path);
    uint32_t path_length = RyStringGetLength(path);
    RyOwned<RyString> folder, rest;
    if (!RyStringCopySubstring(file, {0, slash}, folder.out()) ||
        !RyStringCopySubstring(path, {skip, path_length - skip}, rest.out()) ||
        !RyStringFormat(r_path, "%@%@", folder.get(), rest.get()))
    {
        RyErrorReset();
        return false;
    }
    return true;
}

// The record is made on first use; an index past the last colour, or no memory, changes nothing. A
// null name clears the earlier one, so that it does not outlive its colour.
void RyStack::SetLinkColor(uint32_t which, const RyColor &color, RyStringRef name)
{
    if (which > kRyLinkVisitedColor) return;
    if (m_link_colors == nullptr)
    {
        m_link_colors = new (std::nothrow) RyStackLinkAttributes;
        if (m_link_colors == nullptr) return;
    }
    m_link_colors->entries[which].color = color;
    m_link_colors->entries[which].name.reset(name != nullptr ? RyValueRetain(name) : nullptr);
}

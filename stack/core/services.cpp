// Small services the stack offers its neighbours: its file name, a card moved to a place, the
// question whether a card places a control, per-card records of cards that left, a walk over
// the stack and its substacks, and the file the stackFiles list gives for a stack's name.
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/path_utilities.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/redraw.h"

void RyStack::SetFileName(RyStringRef name)
{
    RyOwned<RyString> normalised;
    if (name != nullptr && !RyStringIsEmpty(name))
    {
        if (!RyNormalizePath(name, normalised.out()))
        {
            // Without memory for the folded form the path is kept as given.
            RyErrorReset();
            normalised.reset(RyValueRetain(name));
        }
    }
    if (m_file_name != nullptr && normalised != nullptr &&
        RyStringIsEqualTo(m_file_name, normalised, kRyStringOptionExact))
        return;
    if (m_file_name == nullptr && normalised == nullptr) return;
    m_file_name.reset(normalised.take());
    NoteNamingChange();
}

void RyStack::MoveCardToNumber(RyCard *card, uint32_t number)
{
    RyDListNode *head = m_cards;
    RyDListNode::RemoveFrom(card, head);
    m_cards = static_cast<RyCard *>(head);
    if (m_cards != nullptr && number > 1)
    {
        // After the card before the place, or after the last when the list is shorter.
        RyCard *after = m_cards;
        for (uint32_t place = 2; place < number; place++)
        {
            RyCard *next = static_cast<RyCard *>(after->Next());
            if (next == m_cards) break;
            after = next;
        }
        after->InsertAfter(card);
    }
    else
    {
        head = m_cards;
        RyDListNode::InsertAsHead(card, head);
        m_cards = static_cast<RyCard *>(head);
    }
    InvalidateTitle();
    RyRedrawSetScreenDirty();
}

RyCard *RyStack::FindCardByIdInList(uint32_t id) const
{
    RyCard *first = GetRealCards();
    if (RyCard *card = first) do
        {
            if (card->GetId() == id) return card;
            card = static_cast<RyCard *>(card->Next());
        } while (card != first);
    return nullptr;
}

RyCard *RyStack::FindCardById(uint32_t id)
{
    RyObject *cached = IdCacheFind(id);
    if (cached != nullptr && cached->GetType() == kRyTypeCard) return static_cast<RyCard *>(cached);
    RyCard *card = FindCardByIdInList(id);
    if (card != nullptr) IdCacheAdd(card);
    return card;
}

bool RyStack::CardHasControlId(uint32_t card_id, uint32_t control_id) const
{
    RyCard *found = FindCardByIdInList(card_id);
    // A card being built or taken apart may be current without being in the list.
    if (found == nullptr && m_current_card != nullptr && m_current_card->GetId() == card_id)
        found = m_current_card;
    return found != nullptr && found->HasControlId(control_id);
}

void RyStack::RefreshAllControls()
{
    SetEditingGroup(nullptr);
    RyControl *control = m_controls;
    if (control != nullptr) do
        {
            control->PruneCardData();
            control = static_cast<RyControl *>(control->Next());
        } while (control != m_controls);
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        substack->RefreshAllControls();
}

bool RyStack::ForThisAndSubstacks(StackCallback callback, void *context)
{
    if (!callback(*this, context)) return false;
    bool answer = true;
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr && answer;
         substack = GetNextSubstack(substack))
        answer = callback(*substack, context);
    return answer;
}

bool RyStack::ResolveStackFilePath(RyNameRef name, RyStringRef &r_path) const
{
    r_path = nullptr;
    RyStringRef list = m_stack_files.get();
    if (list == nullptr || name == nullptr) return RyStringCopy(kRyEmptyString, r_path);
    const char16_t *chars = RyStringGetCharPtr(list);
    uint32_t length = RyStringGetLength(list);
    RyStringRef wanted = RyNameGetString(name);
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && chars[end] != u'\n')
            end++;
        uint32_t comma = start;
        while (comma < end && chars[comma] != u',')
            comma++;
        RyOwned<RyString> key;
        if (comma < end)
        {
            if (!RyStringCreateWithChars(chars + start, comma - start, key.out())) return false;
            if (RyStringIsEqualTo(key, wanted, kRyStringOptionCaseless))
            {
                const char16_t *path = chars + comma + 1;
                uint32_t path_length = end - comma - 1;
                // The folder of the stack's file, up to and with its last "/".
                RyStringRef file = m_file_name.get();
                uint32_t folder = 0;
                bool absolute =
                    path_length > 0 && (path[0] == u'/' || (path_length > 1 && path[1] == u':'));
                if (!absolute && file != nullptr)
                    for (uint32_t i = RyStringGetLength(file); i > 0; i--)
                        if (RyStringGetCharPtr(file)[i - 1] == u'/')
                        {
                            folder = i;
                            break;
                        }
                std::u16string joined(RyStringGetCharPtr(file != nullptr ? file : kRyEmptyString),
                                      folder);
                joined.append(path, path_length);
                return RyStringCreateWithChars(joined.data(), uint32_t(joined.size()), r_path);
            }
        }
        start = end + 1;
    }
    return RyStringCopy(kRyEmptyString, r_path);
}

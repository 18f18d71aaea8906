// Layer and number reads count a card's controls up to the one asked about, a walk of the
// whole list each time; reading them for every control of a card would take time growing with
// the square of the card. So one walk records each control's position among all controls and
// among those of its own type, and the record serves every count of the whole-card part until
// a ring changes anywhere, an id changes, or the card moves to another stack.
#include <new>
#include <unordered_map>

#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/group/group.h"

struct RyCardCounts
{
    struct Position
    {
        uint16_t layer;
        uint16_t number;
    };
    uint64_t generation = 0;
    const RyStack *stack = nullptr;
    std::unordered_map<const RyObject *, Position> positions;
    // Per type, and under kRyTypeAnyControl for all: what a walk that reaches nothing counts.
    std::unordered_map<uint32_t, uint16_t> totals;

    // In the order and with the 16-bit counts of the controls' own counting: a group before
    // its children; a control met twice keeps its first position.
    void Record(RyControl &control)
    {
        uint16_t layer = ++totals[kRyTypeAnyControl];
        uint16_t number = ++totals[control.GetType()];
        positions.emplace(&control, Position{layer, number});
        RyGroup *group = dynamic_cast<RyGroup *>(&control);
        RyControl *head = group != nullptr ? group->GetChildList() : nullptr;
        if (RyControl *child = head) do
            {
                RyControl *next = static_cast<RyControl *>(child->Next());
                Record(*child);
                child = next;
            } while (child != head);
    }
};

void RyCard::DeleteCounts()
{
    delete m_counts;
    m_counts = nullptr;
}

bool RyCard::CountFromMemory(uint32_t type, const RyObject *up_to, uint16_t &r_count,
                             bool &r_reached)
{
    // Cards count through the stack's other cards; a control of another type stops the walk
    // at a place the record does not keep.
    if (type <= kRyTypeCard) return false;
    if (up_to != nullptr && type != kRyTypeAnyControl && up_to->GetType() != type) return false;
    if (m_counts == nullptr || m_counts->generation != RyDListNode::GetGeneration() ||
        m_counts->stack != GetCardStack())
    {
        DeleteCounts();
        m_counts = new (std::nothrow) RyCardCounts;
        if (m_counts == nullptr) return false;
        if (GetOpenCount() == 0) ResolveControls();
        RyCardControlRef *entry = m_controls;
        if (entry != nullptr) do
            {
                if (RyControl *control = entry->GetControl()) m_counts->Record(*control);
                entry = entry->GetNext();
            } while (entry != m_controls);
        EndLookup();
        m_counts->generation = RyDListNode::GetGeneration();
        m_counts->stack = GetCardStack();
    }
    auto found = up_to != nullptr ? m_counts->positions.find(up_to) : m_counts->positions.end();
    r_reached = found != m_counts->positions.end();
    if (r_reached)
        r_count = type == kRyTypeAnyControl ? found->second.layer : found->second.number;
    else
    {
        auto total = m_counts->totals.find(type);
        r_count = total != m_counts->totals.end() ? total->second : 0;
    }
    return true;
}

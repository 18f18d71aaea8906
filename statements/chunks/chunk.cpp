// The chunk node's structure: the chains and levels it owns and the questions callers ask of
// the shape of a chunk before they evaluate it.
#include "statements/chunks/chunk.h"

#include "script/variable_ref.h"

namespace
{

// Function ids of the object and chunk functions that yield an object.
bool FunctionYieldsObject(uint32_t id)
{
    // Any id not listed counts as naming text, and StartsFromChunkFunction builds on that: a new
    // function that yields an object has to be added here, or its chunk is taken for a text chunk.
    switch (id)
    {
    case 29:  // clickfield
    case 57:  // dragdestination
    case 58:  // dragsource
    case 73:  // focusedobject
    case 80:  // foundfield
    case 138: // mousecontrol
    case 195: // selectedfield
    case 196: // selectedimage
        return true;
    default:
        return false;
    }
}

bool FunctionYieldsLine(uint32_t id)
{
    // clickline, foundline, mouseline, selectedline
    return id == 31 || id == 81 || id == 140 || id == 197;
}

} // namespace

// The slot is cleared first so that it never points at a freed chunk. The next link is read before
// the delete, as it is gone with its chunk; the destructor does not follow it, so this loop is
// what frees the rest.
void RyStatement::DeleteChunkChain(RyChunk *&x_slot)
{
    RyChunk *chunk = x_slot;
    x_slot = nullptr;
    while (chunk != nullptr)
    {
        RyChunk *next = chunk->GetNext();
        delete chunk;
        chunk = next;
    }
}

// A destination starts with its own source kind, any other chunk with plain levels.
RyChunk::RyChunk(bool destination)
    : m_destination(destination),
      m_source_kind(destination ? kRyChunkSourceDestination : kRyChunkSourceLevels)
{
}

// Frees the levels and the source but neither m_next, which belongs to the chain's holder, nor
// m_object.
RyChunk::~RyChunk()
{
    delete m_url;
    delete m_stack;
    delete m_background;
    delete m_card;
    delete m_group;
    delete m_control;
    delete m_element;
    for (RyChunkLevel *level : m_text)
        delete level;
    delete m_source;
    delete m_variable;
}

RyVariableRef *RyChunk::GetRootVariable()
{
    if (m_variable != nullptr) return m_variable;
    if (m_source != nullptr) return m_source->GetRootVariable();
    return nullptr;
}

// A slot the other chunk leaves empty keeps this chunk's level. The other must be a different
// chunk, since the level here is deleted before the new one is taken; its slot is then nulled so
// that the level has one owner. The flag is set even if nothing moved, and IsVariableTextChunk is
// false from then on.
void RyChunk::TakeTextLevels(RyChunk &other)
{
    for (uint32_t slot = 0; slot < kTextSlots; slot++)
    {
        if (other.m_text[slot] == nullptr) continue;
        delete m_text[slot];
        m_text[slot] = other.m_text[slot];
        other.m_text[slot] = nullptr;
    }
    m_flags |= kFlagTakenOver;
}

uint32_t RyChunk::GetInnermostTextType() const
{
    static constexpr uint32_t kOrder[] = {kRyChunkByte,      kRyChunkCodeunit, kRyChunkCodepoint,
                                          kRyChunkCharacter, kRyChunkItem,     kRyChunkTrueWord,
                                          kRyChunkWord,      kRyChunkToken,    kRyChunkSentence,
                                          kRyChunkParagraph, kRyChunkLine};
    for (uint32_t type : kOrder)
        if (TextLevel(type) != nullptr) return type;
    return 0;
}

bool RyChunk::HasTextLevels() const
{
    // Stops short of the byte type, so a chunk with only a byte level is false both here and in
    // HasNoTextLevels; the two are not opposites.
    for (uint32_t type = kRyChunkLine; type < kRyChunkByte; type++)
        if (TextLevel(type) != nullptr) return true;
    return false;
}

bool RyChunk::HasNoTextLevels() const
{
    return !HasTextLevels() && !HasByteLevel();
}

bool RyChunk::HasNoObjectLevels() const
{
    return m_stack == nullptr && m_background == nullptr && m_card == nullptr &&
           m_group == nullptr && m_control == nullptr;
}

bool RyChunk::StartsFromChunkFunction() const
{
    return m_source_kind == kRyChunkSourceFunction && !FunctionYieldsObject(m_function);
}

bool RyChunk::IsTextChunk() const
{
    if (StartsFromChunkFunction()) return true;
    return !HasNoTextLevels();
}

bool RyChunk::IsLineChunk() const
{
    if (HasNoTextLevels())
        return m_source_kind == kRyChunkSourceFunction && FunctionYieldsLine(m_function);
    for (uint32_t type = kRyChunkParagraph; type <= kRyChunkByte; type++)
        if (TextLevel(type) != nullptr) return false;
    return TextLevel(kRyChunkLine) != nullptr;
}

// Element levels are not looked at, so a variable with an element path still passes.
bool RyChunk::IsVariableOnly() const
{
    return m_variable != nullptr && m_source == nullptr && HasNoTextLevels();
}

bool RyChunk::IsVariableTextChunk() const
{
    return m_variable != nullptr && !HasNoTextLevels() && (m_flags & kFlagTakenOver) == 0;
}

bool RyChunk::HasTextLevelBelow(uint32_t type) const
{
    // Below a level lie the levels applied after it; the token level does not count.
    static constexpr uint32_t kBelow[] = {kRyChunkParagraph, kRyChunkSentence, kRyChunkItem,
                                          kRyChunkWord,      kRyChunkTrueWord, kRyChunkCharacter,
                                          kRyChunkCodepoint, kRyChunkCodeunit, kRyChunkByte};
    // The application order is line, paragraph, sentence, item, word, true word, then the rest;
    // the levels below are those later in that order.
    static constexpr uint32_t kApplied[] = {kRyChunkLine,     kRyChunkParagraph, kRyChunkSentence,
                                            kRyChunkItem,     kRyChunkWord,      kRyChunkTrueWord,
                                            kRyChunkToken,    kRyChunkCharacter, kRyChunkCodepoint,
                                            kRyChunkCodeunit, kRyChunkByte};
    bool below = false;
    for (uint32_t level : kApplied)
    {
        // The level itself is not counted, only those after it: for the item type, a word level
        // gives true, while a line level, or a token level alone, gives false.
        if (level == type)
        {
            below = true;
            continue;
        }
        if (!below || TextLevel(level) == nullptr) continue;
        for (uint32_t counted : kBelow)
            if (counted == level) return true;
    }
    return false;
}

// The levels of a chunk as the chunk node holds them and the text routines narrow by them: the
// chunk words' codes, one level with its ordinal, id, expression or range, and the object a
// chunk names with the card it was found on. They belong to the language core, below the chunk
// node itself, because the execution context narrows text by a level and the object model and
// the runtime pass the objects chunks name.
#pragma once

#include <cstdint>

class RyExpression;
class RyObject;

// An object with the id of the card it was found on, or 0.
struct RyObjectPart
{
    RyObject *object = nullptr;
    uint32_t part_id = 0;
};

// The chunk words' codes, shared with the keyword table and the object model's type codes.
enum RyChunkCode : uint32_t
{
    kRyChunkRecent = 9,
    kRyChunkThis = 10,
    kRyChunkFirst = 11,
    kRyChunkTenth = 20,
    kRyChunkLast = 21,
    kRyChunkNext = 22,
    kRyChunkPrevious = 23,
    kRyChunkMiddle = 24,
    kRyChunkAny = 25,
    // Level kinds beside the ordinals.
    kRyChunkKindOrdinal = 26,
    kRyChunkKindId = 27,
    kRyChunkKindExpression = 28,
    kRyChunkKindRange = 29,
    kRyChunkUrl = 30,
    kRyChunkUrlHeader = 31,
    kRyChunkStack = 41,
    kRyChunkAudioClip = 43,
    kRyChunkVideoClip = 44,
    kRyChunkBackground = 45,
    kRyChunkCard = 46,
    kRyChunkMarked = 47,
    kRyChunkGroup = 48,
    kRyChunkControl = 49,
    kRyChunkButton = 50,
    kRyChunkMenu = 51,
    kRyChunkImage = 54,
    kRyChunkGraphic = 55,
    kRyChunkField = 60,
    kRyChunkLine = 61,
    kRyChunkParagraph = 62,
    kRyChunkSentence = 63,
    kRyChunkItem = 64,
    kRyChunkWord = 65,
    kRyChunkTrueWord = 66,
    kRyChunkToken = 67,
    kRyChunkCharacter = 68,
    kRyChunkCodepoint = 69,
    kRyChunkCodeunit = 70,
    kRyChunkByte = 71,
    kRyChunkElement = 72,
};

// One chunk word with its ordinal, id, expression or range; owned by its chunk.
struct RyChunkLevel
{
    RyChunkLevel() = default;
    RyChunkLevel(const RyChunkLevel &) = delete;
    RyChunkLevel &operator=(const RyChunkLevel &) = delete;
    // Deletes its expressions and every level after it.
    ~RyChunkLevel();

    uint32_t kind = 0;
    uint32_t type = 0;
    // The background or card that the word before a control type named, else 0.
    uint32_t owner_type = 0;
    RyExpression *start = nullptr;
    RyExpression *end = nullptr;
    RyChunkLevel *next = nullptr;
};

// 0 stays 0; 1 to 7 give 8; the ordinals give 26; id and expression stay; anything else 73.
uint32_t RyChunkLevelKindClass(uint32_t kind);

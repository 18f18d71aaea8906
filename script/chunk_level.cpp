// The chunk levels: freeing a list of them without deep recursion, and the class of a level's
// kind.
#include "script/chunk_level.h"

#include "script/syntax_node.h"

RyChunkLevel::~RyChunkLevel()
{
    delete start;
    delete end;
    // The rest of the list is freed here one by one, so a long list needs no deep recursion.
    RyChunkLevel *level = next;
    while (level != nullptr)
    {
        RyChunkLevel *following = level->next;
        level->next = nullptr;
        delete level;
        level = following;
    }
}

uint32_t RyChunkLevelKindClass(uint32_t kind)
{
    if (kind == 0) return 0;
    if (kind <= 7) return 8;
    if (kind <= kRyChunkAny) return kRyChunkKindOrdinal;
    if (kind == kRyChunkKindId || kind == kRyChunkKindExpression) return kind;
    return 73;
}

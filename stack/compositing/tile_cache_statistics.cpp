// The cache's counts, taken by walking its lists rather than kept beside them, so that they
// cannot drift from what the cache holds.
#include "stack/compositing/tile_cache_internal.h"

RyTileCacheStatistics RyTileCacheGetStatistics(const RyTileCache *cache)
{
    RyTileCacheStatistics statistics{};
    statistics.tile_size = cache->tile_size;
    statistics.cache_limit = cache->budget;
    statistics.texture_bytes = cache->texture_bytes;
    for (uint16_t id = cache->in_use.head; id != 0; id = cache->tiles[id].next)
    {
        statistics.cached_tiles++;
        if (cache->tiles[id].texture != nullptr) statistics.textures++;
        if (cache->tiles[id].solid) statistics.solid_tiles++;
    }
    for (uint16_t id = cache->discard.head; id != 0; id = cache->tiles[id].next)
        statistics.discarded_tiles++;
    for (uint16_t id = cache->free.head; id != 0; id = cache->tiles[id].next)
        statistics.free_tiles++;
    for (uint32_t i = 0; i < cache->sprite_count; i++)
        if (cache->sprites[i].callback != nullptr) statistics.sprites++;
    statistics.scenery_layers = cache->scenery_count;
    statistics.rendered_scenery_tiles = cache->new_scenery.count;
    statistics.rendered_sprite_tiles = cache->new_sprites.count;
    return statistics;
}

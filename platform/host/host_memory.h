// Advice to the system about how a block of memory will be used. A large table read and written
// at random pays for every small page twice: a fault when a page is first touched, and a miss of
// the address-translation cache on most later visits. Huge pages cut both. Advice only: where the
// system cannot take it, the block works as before and no error is left.
#pragma once

#include <cstddef>

// Blocks smaller than this gain little from the advice and are left alone.
constexpr size_t kHostMemoryHugePageThreshold = size_t(4) << 20;

// Asks that the whole huge pages inside the block be backed by huge pages. Best given before the
// block's pages are first written.
void HostMemoryPreferHugePages(void *block, size_t size);

// Fixes the size from which the C library's allocator gives a block pages of its own (and the
// free space it keeps at the heap's end before returning it). Left to itself the size slides up
// to that of every such block freed; a program's growing tables then come from the heap, and
// each growth there merges every small block freed since it last did, a walk over the whole
// heap. From this size on a block is mapped alone, which is also where huge pages pay.
void HostMemoryFixMappingThreshold(void);

// The free space at the heap's end kept rather than returned. The many small blocks of a large
// collection (a million numbers) are freed together and made again by the next one alike: given
// back each time, every page would be faulted in and cleared afresh, a cost that grows with the
// collection's size as the small collections, whose pages stay, never pay.
constexpr size_t kHostMemoryKeptFreeSpace = size_t(64) << 20;

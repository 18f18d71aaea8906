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

// What the tests of arrays in their stored forms share: an array written in the object-stream
// form, and the check that an array's entries come in the exact order of their keys' texts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/strings/string_compare.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

inline std::string WrittenToObjectStream(RyArrayRef array, bool arrays_only)
{
    return Written(
        [&](RyIOHandle *h)
        {
            RyObjectOutputStream stream(h);
            RyIOStatus status = RyUtilArraySaveToObjectStream(array, arrays_only, stream);
            return status == kRyIOStatusNormal ? stream.Flush() : status;
        });
}

// The names are every key the array holds, in any order.
inline void ExpectEntriesInExactKeyOrder(RyArrayRef array, std::vector<RyOwned<RyName>> &names)
{
    std::sort(names.begin(), names.end(),
              [](const RyOwned<RyName> &left, const RyOwned<RyName> &right)
              {
                  return RyStringCompareTo(RyNameGetString(left), RyNameGetString(right),
                                           kRyStringOptionExact) < 0;
              });
    RyArrayEntry *entries = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyUtilArrayCopyEntries(array, entries, count));
    ASSERT_EQ(count, names.size());
    for (uint32_t i = 0; i < count; i++)
        EXPECT_EQ(TextOf(RyNameGetString(entries[i].key)), TextOf(RyNameGetString(names[i]))) << i;
    RyMemoryDeallocate(entries);
}

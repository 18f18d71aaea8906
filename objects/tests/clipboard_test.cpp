// The in-process clipboards: what a copy stores is read back whole, and a locked board shows
// nothing of its changes until the last unlock.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/system/clipboard.h"

namespace
{

RyOwned<RyName> Format(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(strlen(text)), name.out()));
    return name;
}

RyOwned<RyString> Text(const char *text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text, string.out()));
    return string;
}

bool Holds(const RyClipboard &board, const char *format, const char *text)
{
    RyValueRef value;
    if (!board.Fetch(Format(format), value)) return false;
    return RyStringIsEqualTo(RyValueAs<RyString>(value), Text(text), kRyStringOptionExact);
}

TEST(ClipboardTest, AStoreOutsideALockIsSeenAtOnceAndFormatsAreCaseless)
{
    RyClipboard board;
    EXPECT_TRUE(board.IsEmpty());
    ASSERT_TRUE(board.Store(Format("text"), RyValueOf(Text("one").get())));
    EXPECT_TRUE(Holds(board, "TEXT", "one"));
    ASSERT_TRUE(board.Store(Format("Text"), RyValueOf(Text("two").get())));
    EXPECT_TRUE(Holds(board, "text", "two"));
    EXPECT_FALSE(board.HasObjects());
    ASSERT_TRUE(board.Store(Format(kRyClipboardObjectsFormat), RyValueOf(Text("x").get())));
    EXPECT_TRUE(board.HasObjects());
    board.Clear();
    EXPECT_TRUE(board.IsEmpty());
    EXPECT_FALSE(Holds(board, "text", "two"));
}

TEST(ClipboardTest, ChangesUnderNestedLocksShowAtTheLastUnlock)
{
    RyClipboard board;
    ASSERT_TRUE(board.Store(Format("text"), RyValueOf(Text("old").get())));
    ASSERT_TRUE(board.Lock());
    ASSERT_TRUE(board.Lock());
    board.Clear();
    ASSERT_TRUE(board.Store(Format("image"), RyValueOf(Text("png").get())));
    board.Unlock();
    // A reader never sees half of a copy.
    EXPECT_TRUE(Holds(board, "text", "old"));
    EXPECT_FALSE(Holds(board, "image", "png"));
    board.Unlock();
    EXPECT_FALSE(Holds(board, "text", "old"));
    EXPECT_TRUE(Holds(board, "image", "png"));
    // An unlock too many changes nothing.
    board.Unlock();
    EXPECT_TRUE(Holds(board, "image", "png"));
}

} // namespace

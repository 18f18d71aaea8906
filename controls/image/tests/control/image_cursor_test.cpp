// An image made the script's or the browsing cursor: the slot takes the new cursor under the
// image's id, the one it held before is freed only once nothing points at it, and an image that
// gives no cursor leaves the slot as it was.
#include <gtest/gtest.h>

#include <vector>

#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "platform/interface/cursor.h"
#include "platform/interface/screen_context.h"
#include "stack/core/lock_state.h"
#include "stack/tests/stack_test_support.h"

namespace
{

// Makes numbered cursors and records each one freed, with whether a slot still held it then.
class CursorScreen : public RyScreenContext
{
  public:
    bool refuse = false;
    RyCursor *CreateImageCursor(const RyCursorRaster &, int16_t, int16_t) override
    {
        return refuse ? nullptr : new RyCursor{kRyCursorKindOwned, uintptr_t(++made)};
    }
    void FreeCursor(RyCursor *cursor) override
    {
        if (cursor == nullptr) return;
        freed.push_back(cursor->handle);
        if (cursor == RyScriptImageCursor || cursor == RyDefaultImageCursor) freed_in_use++;
        delete cursor;
    }
    int made = 0;
    int freed_in_use = 0;
    std::vector<uintptr_t> freed;
};

class ImageCursorTest : public StackFixture
{
  protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        RyScreenContextSet(&screen);
    }
    void TearDown() override
    {
        ClearSlots();
        for (RyImage *image : images)
            delete image;
        RyScreenContextSet(nullptr);
        StackFixture::TearDown();
    }
    void ClearSlots()
    {
        screen.FreeCursor(RyScriptImageCursor);
        screen.FreeCursor(RyDefaultImageCursor);
        RyScriptImageCursor = RyDefaultImageCursor = nullptr;
        RyScriptCursor = RyDefaultCursor = 0;
        screen.refuse = false;
        screen.freed.clear();
        screen.freed_in_use = 0;
    }
    // An image of the id over 2 × 2 opaque pixels, or with no content.
    RyImage &Image(uint32_t id, bool with_content = true)
    {
        auto *image = new RyImage;
        image->SetId(id);
        if (with_content)
        {
            uint32_t words[4] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000};
            RyOwned<RyData> data;
            EXPECT_TRUE(RyDataCreateWithBytes(words, sizeof words, data.out()));
            RyImageRep *rep = nullptr;
            EXPECT_TRUE(RyImageRepCreateWithPixels(data, 2, 2, 0, false, rep));
            image->SetRep(rep);
            RyImageRepRelease(rep);
        }
        images.push_back(image);
        return *image;
    }

    CursorScreen screen;
    std::vector<RyImage *> images;
};

TEST_F(ImageCursorTest, EachSlotTakesItsImagesCursorAndFreesTheOldOneOnceReplaced)
{
    struct Row
    {
        RyCursorSlot which;
        uint32_t &id;
        RyCursor *&cursor;
        uint32_t &other_id;
    } rows[] = {
        {kRyCursorSlotScript, RyScriptCursor, RyScriptImageCursor, RyDefaultCursor},
        {kRyCursorSlotDefault, RyDefaultCursor, RyDefaultImageCursor, RyScriptCursor},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.which);
        ClearSlots();
        RyCursor *first = RyCursorSetFromImage(Image(1000), row.which);
        ASSERT_NE(first, nullptr);
        uintptr_t first_handle = first->handle;
        EXPECT_EQ(row.cursor, first);
        EXPECT_EQ(row.id, 1000u);
        EXPECT_EQ(row.other_id, 0u) << "the other slot is left alone";

        RyCursor *second = RyCursorSetFromImage(Image(1001), row.which);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(row.cursor, second);
        EXPECT_EQ(row.id, 1001u);
        EXPECT_EQ(screen.freed, std::vector<uintptr_t>{first_handle}) << "the first, once";
        EXPECT_EQ(screen.freed_in_use, 0) << "freed while the slot still showed it";

        // Neither an image without content nor a screen that makes no cursor changes the slot.
        EXPECT_EQ(RyCursorSetFromImage(Image(1002, false), row.which), nullptr);
        screen.refuse = true;
        EXPECT_EQ(RyCursorSetFromImage(Image(1003), row.which), nullptr);
        EXPECT_EQ(row.cursor, second);
        EXPECT_EQ(row.id, 1001u);
        EXPECT_EQ(screen.freed.size(), 1u);
    }
}

} // namespace

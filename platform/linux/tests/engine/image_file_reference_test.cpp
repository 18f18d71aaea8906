// Images that show files: families of pictures ImageMagick wrote, found by their scale
// suffixes, sized in logical pixels and decoding the variant that suits the density; names
// with "file:" and "binfile:", relative names beside the stack's file, missing files, shared
// representations, and a disk that refuses access is not asked about files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "controls/image/image_rep_files.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/modes/variant_factories.h"
#include "script/secure_mode_mask.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/test_text.h"

namespace
{

// The folder of the picture families, given to the compiler as a macro by the build.
const std::string kFamilies = RY_IMAGE_FAMILIES_DIR;

// Uses an expectation because GoogleTest's fatal assertions need a function that returns void. The
// caller owns the string through the RyOwned it gets.
RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

class ImageFileReferenceTest : public testing::Test
{
  protected:
    void SetUp() override { RyImageRepCacheInitialize(); }
    // Clears the mask even after a failed assertion, so a refused disk cannot carry over into the
    // next test.
    void TearDown() override { RySecureModeMask = 0; }

    // The width of the bitmap a lock at the density gives; 0 when it fails.
    static uint32_t LockedWidth(RyImageRep *rep, float density)
    {
        RyBitmap *bitmap = nullptr;
        if (!RyImageRepLockBitmapFrame(rep, 0, density, bitmap)) return 0;
        uint32_t width = bitmap->width;
        RyImageRepUnlockBitmapFrame(rep, 0, bitmap);
        return width;
    }
};

TEST_F(ImageFileReferenceTest, FamiliesAreSizedByTheirScalesAndDecodeTheVariantThatSuits)
{
    struct Row
    {
        const char *path;
        // Independent of density: the 40 pixel file in "ultra" at a scale of 0.25 counts as 40 /
        // 0.25 = 160.
        uint32_t logical_width;
        // The pixel widths locked at densities 1, 1.5 and 2.
        uint32_t at_1, at_1_5, at_2;
    };
    // In "two", a density of 1.5 lies between the scales 1 and 2 and gets the 200 pixel variant,
    // so the larger picture is preferred to enlarging the smaller.
    const Row rows[] = {
        {"two/p.png", 100, 100, 200, 200},
        {"ultra/u.png", 160, 40, 40, 40},
        {"lowhigh/h.png", 100, 150, 150, 150},
        // An unknown suffix and a dot before "@2x" make plain names.
        {"odd/o@3x.png", 30, 30, 30, 30},
        {"dot/pic.@2x.png", 50, 50, 50, 50},
        // A name with a suffix is that file alone.
        {"two/p@2x.png", 200, 200, 200, 200},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.path);
        RyImageRep *rep = nullptr;
        ASSERT_TRUE(RyImageRepGetForFile(Text(kFamilies + "/" + row.path), rep));
        ASSERT_NE(rep, nullptr);
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(rep->GetGeometry(width, height));
        EXPECT_EQ(width, row.logical_width);
        EXPECT_EQ(LockedWidth(rep, 1.0f), row.at_1);
        EXPECT_EQ(LockedWidth(rep, 1.5f), row.at_1_5);
        EXPECT_EQ(LockedWidth(rep, 2.0f), row.at_2);
        // The reference obtained from RyImageRepGetForFile belongs to the test, which gives it
        // back here.
        rep->Release();
    }
}

TEST_F(ImageFileReferenceTest, ScaleSuffixesSplitAndJoinBackToThePath)
{
    struct Row
    {
        const char *path, *base, *extension;
        bool has_suffix;
        float scale;
    };
    // The extension starts at the first dot of the last path component: ".tar.gz" stays whole, and
    // the dot in "/a.d" is ignored. A suffix counts only when known, in lower case and directly
    // before that dot; otherwise it stays in the base or extension with a scale of 1.
    const Row rows[] = {
        {"/a/b@2x.png", "/a/b", ".png", true, 2.0f},
        {"/a/b@extra-high.png", "/a/b", ".png", true, 2.0f},
        {"/a/b@ultra-low.tar.gz", "/a/b", ".tar.gz", true, 0.25f},
        {"/a/b.png", "/a/b", ".png", false, 1.0f},
        {"/a.d/b@3x", "/a.d/b@3x", "", false, 1.0f},
        {"/a/b.@2x.png", "/a/b", ".@2x.png", false, 1.0f},
        {"/a/b@2X.png", "/a/b@2X", ".png", false, 1.0f},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.path);
        RyOwned<RyString> base, extension;
        bool has_suffix = false;
        float scale = 0;
        ASSERT_TRUE(RyImageRepSplitScaleSuffix(Text(row.path), base.out(), extension.out(),
                                               has_suffix, scale));
        EXPECT_EQ(Utf8(base), row.base);
        EXPECT_EQ(Utf8(extension), row.extension);
        EXPECT_EQ(has_suffix, row.has_suffix);
        EXPECT_EQ(scale, row.scale);
    }
    RyOwned<RyString> base, extension;
    // Left without values because the call is expected to fail on an empty path and nothing reads
    // them afterwards.
    bool has_suffix;
    float scale;
    EXPECT_FALSE(
        RyImageRepSplitScaleSuffix(Text(""), base.out(), extension.out(), has_suffix, scale));
}

TEST_F(ImageFileReferenceTest, FileNamesResolveBesideTheStackAndAreStoredWhole)
{
    // The names must exist while the stack and its images do, so the inner block destroys the
    // stack before they are finalized.
    ASSERT_TRUE(RyPredefinedNamesInitialize());
    {
        RyStack *stack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(stack));
        std::unique_ptr<RyStack> owned(stack);
        // Gives relative names their folder: "two/p.png" is looked for beside this file, in the
        // families folder.
        stack->SetFileName(Text(kFamilies + "/pictures.rev"));
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        struct Row
        {
            std::string name;
            bool found;
            uint32_t width;
        };
        // "FILE:" in capitals shows that the case of the prefix does not matter.
        const Row rows[] = {
            {"two/p.png", true, 100},
            {"FILE:" + kFamilies + "/two/p.png", true, 100},
            {"binfile:" + kFamilies + "/ultra/u.png", true, 160},
            {"two/missing.png", false, 0},
        };
        RyImageRep *first = nullptr;
        for (const Row &row : rows)
        {
            SCOPED_TRACE(row.name);
            auto *image = new RyImage;
            image->SetId(stack->NextObjectId());
            card->AttachControl(image, nullptr);
            EXPECT_EQ(image->SetFileName(Text(row.name)), row.found);
            // The name is kept as written, prefix included, and also when no file was found; the
            // flag below is set in both cases.
            EXPECT_EQ(Utf8(image->GetFileName()), row.name);
            EXPECT_NE(image->GetFlags() & kRyImageFlagFileReferenced, 0u);
            uint32_t width = 0, height = 0;
            EXPECT_EQ(image->GetGeometry(width, height), row.found);
            // The width starts at 0 and must still be 0 for the missing file.
            EXPECT_EQ(width, row.width);
            // Images naming one file share one representation.
            if (first == nullptr) first = image->GetRep();
            // The two rows of width 100 name the same file, once relative and once by a prefixed
            // full path, so both must give the same representation.
            if (row.width == 100)
            {
                EXPECT_EQ(image->GetRep(), first);
            }
        }
    }
    RyPredefinedNamesFinalize();
}

TEST_F(ImageFileReferenceTest, WithDiskAccessRefusedNothingIsFound)
{
    // The picture asked for is one the families test opens, so the refusal here comes from the
    // disk bit and not from a missing file.
    RySecureModeMask = 1u << kRySecureModeDisk;
    RyImageRep *rep = nullptr;
    EXPECT_FALSE(RyImageRepGetForFile(Text(kFamilies + "/two/p.png"), rep));
    EXPECT_EQ(rep, nullptr);
}

} // namespace

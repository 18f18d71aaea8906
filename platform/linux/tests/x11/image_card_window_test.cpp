// A card of images in a window on the X server: a PNG file ImageMagick wrote, shown at its own
// size and stretched (one representation for both), a picture at "best" twice its size, one
// turned by 30°, one flipped, and a file that is not there drawn as the stipple. The window read
// back with XGetImage equals the card drawn into memory pixel for pixel, and the plain and the
// flipped pictures show the pixels ImageMagick and the test put in them.
#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "objects/engine/predefined_names.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "testing/temporary_folder.h"

namespace
{

constexpr uint32_t kWidth = 360, kHeight = 250;
constexpr uint32_t kFileWidth = 80, kFileHeight = 60;
constexpr uint32_t kSide = 40;

// Every pixel differs from its neighbours; opaque.
uint32_t PixelAt(uint32_t x, uint32_t y)
{
    return 0xFF000000 | (x * 7 % 256) << 16 | (y * 13 % 256) << 8 | ((x + 3 * y) * 5 % 256);
}

class X11ImageCard : public X11Fixture
{
  protected:
    RyTemporaryFolder folder{"ry_image_card"};
    std::string png;
    // The PNG's pixels as ImageMagick reads them back, 0xRRGGBB.
    std::vector<uint32_t> file_pixels;
    RyImage *plain = nullptr, *stretched = nullptr, *flipped = nullptr;

    void SetUp() override
    {
        X11Fixture::SetUp();
        if (kRyMouseMoveName == nullptr)
        {
            ASSERT_TRUE(RyPredefinedNamesInitialize());
            m_made_names = true;
        }
        png = folder.PathOf("gradient.png");
        std::string raw = folder.PathOf("gradient.rgb");
        std::string make = "convert -size " + std::to_string(kFileWidth) + "x" +
                           std::to_string(kFileHeight) + " gradient:orange-navy -depth 8 '" + png +
                           "' && convert '" + png + "' -depth 8 rgb:'" + raw + "'";
        ASSERT_EQ(system(make.c_str()), 0);
        std::ifstream in(raw, std::ios::binary);
        std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        ASSERT_EQ(rgb.size(), size_t{kFileWidth} * kFileHeight * 3);
        for (size_t i = 0; i < rgb.size(); i += 3)
            file_pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);

        stack->SetCurrentCard(card);
        plain = FileImage({10, 10, kFileWidth, kFileHeight}, 0);
        stretched = FileImage({100, 10, 160, kFileHeight}, 1);
        RyImage *best = PictureImage({270, 20, kSide, kSide});
        best->SetFlag(true, kRyObjectFlagLockLocation);
        best->SetRect({270, 20, 2 * kSide, 2 * kSide});
        best->SetResizeQuality(kRyImageResizeQualityBest);
        PictureImage({40, 110, kSide, kSide})->SetAngle(30);
        flipped = PictureImage({150, 120, kSide, kSide});
        flipped->Flip(true);
        RyImage *missing = Add({240, 120, 60, 40});
        (void)missing->SetFileName(Text(folder.PathOf("not-there.png")));
        for (RyImage *image : m_images)
            image->Open();
    }
    void TearDown() override
    {
        for (RyImage *image : m_images)
            image->Close();
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
        if (m_made_names) RyPredefinedNamesFinalize();
    }
    static RyOwned<RyString> Text(const std::string &text)
    {
        RyOwned<RyString> string;
        EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
        return string;
    }
    RyImage *Add(const RyRectangle &rect)
    {
        auto *image = new RyImage;
        image->SetId(stack->NextObjectId());
        card->AttachControl(image, nullptr);
        image->SetFlag(true, kRyObjectFlagLockLocation);
        image->SetRect(rect);
        m_images.push_back(image);
        return image;
    }
    RyImage *FileImage(const RyRectangle &rect, uint8_t quality)
    {
        RyImage *image = Add(rect);
        EXPECT_TRUE(image->SetFileName(Text(png)));
        image->SetResizeQuality(quality);
        return image;
    }
    // A picture of PixelAt at its own size.
    RyImage *PictureImage(const RyRectangle &rect)
    {
        std::vector<uint32_t> words(size_t{rect.width} * rect.height);
        for (uint32_t y = 0; y < rect.height; y++)
            for (uint32_t x = 0; x < rect.width; x++)
                words[size_t{y} * rect.width + x] = PixelAt(x, y);
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(words.data(), uint32_t(words.size() * 4), data.out()));
        RyImageRep *rep = nullptr;
        EXPECT_TRUE(RyImageRepCreateWithPixels(data, rect.width, rect.height, 0, false, rep));
        RyImage *image = Add(rect);
        image->SetFlag(false, kRyObjectFlagLockLocation);
        image->SetRep(rep);
        rep->Release();
        return image;
    }

  private:
    std::vector<RyImage *> m_images;
    bool m_made_names = false;
};

TEST_F(X11ImageCard, TheWindowEqualsTheCardDrawnInMemoryAndShowsThePicturesPixels)
{
    EXPECT_EQ(plain->GetRep(), stretched->GetRep()) << "one representation for one file";
    Window window = OpenStack(kRyStackModeTopLevel, {60, 60, kWidth, kHeight});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntilViewable(window));
    RedrawWhole(kWidth, kHeight);
    std::vector<uint32_t> shown, drawn;
    ASSERT_TRUE(ReadBack(window, kWidth, kHeight, shown, drawn));
    SaveScreenshot("image_card_window", kWidth, kHeight, shown);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);

    auto at = [&](uint32_t x, uint32_t y) { return shown[size_t{y} * kWidth + x]; };
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < kFileHeight; y++)
        for (uint32_t x = 0; x < kFileWidth; x++)
            if (at(10 + x, 10 + y) != file_pixels[size_t{y} * kFileWidth + x]) wrong++;
    EXPECT_EQ(wrong, 0u) << "the PNG at its own size";
    for (uint32_t y = 0; y < kSide; y++)
        for (uint32_t x = 0; x < kSide; x++)
            if (at(150 + x, 120 + y) != (PixelAt(kSide - 1 - x, y) & 0xFFFFFF)) wrong++;
    EXPECT_EQ(wrong, 0u) << "the flipped picture, mirrored";
    // The stipple of the missing file shows both the foreground colour and what lies below.
    uint32_t dark = 0;
    for (uint32_t y = 120; y < 160; y++)
        for (uint32_t x = 240; x < 300; x++)
            if (at(x, y) == 0) dark++;
    EXPECT_GT(dark, 0u);
    EXPECT_LT(dark, 60u * 40u);
}

} // namespace

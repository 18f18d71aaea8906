// Script data set on a small image from any bytes: the first byte picks the property (imagedata,
// alphadata, maskdata or text) and the image's size, the rest is the data. Data is read only
// within its bytes; data of the full length reads back as set (the colour of imagedata over
// the opaque start, each pixel's alpha, the mask's 0 or 255), and text kept encoded reads back
// byte for byte.
#include <memory>

#include "controls/image/fuzz/codec_fuzz_support.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "foundation/collections/data.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/engine/startup.h"
#include "script/exec_context.h"

namespace
{

enum Target : uint8_t
{
    kImageData,
    kAlphaData,
    kMaskData,
    kText,
};

RyOwned<RyData> DataOf(const uint8_t *bytes, size_t size)
{
    RyOwned<RyData> data;
    RY_FUZZ_CHECK(RyDataCreateWithBytes(bytes, uint32_t(size), data.out()));
    return data;
}

void CheckFullLength(RyImage &image, Target target, const uint8_t *bytes, size_t size)
{
    RyOwned<RyData> read;
    if (target == kImageData)
    {
        RY_FUZZ_CHECK(image.GetImageData(read.out()));
        RY_FUZZ_CHECK(RyDataGetLength(read) == size);
        const uint8_t *pixels = RyDataGetBytePtr(read);
        for (size_t index = 0; index < size; index++)
            RY_FUZZ_CHECK(pixels[index] == (index % 4 == 0 ? 0xFF : bytes[index]));
        return;
    }
    RY_FUZZ_CHECK(image.GetAlphaOrMaskData(true, read.out()));
    RY_FUZZ_CHECK(RyDataGetLength(read) == size);
    const uint8_t *alpha = RyDataGetBytePtr(read);
    for (size_t index = 0; index < size; index++)
    {
        uint8_t expected = target == kAlphaData ? bytes[index] : bytes[index] != 0 ? 0xFF : 0;
        RY_FUZZ_CHECK(alpha[index] == expected);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    RyFuzzStartCodecs();
    RyImageRepCacheInitialize();
    auto target = Target(data[0] & 3);
    uint16_t width = uint16_t(1 + ((data[0] >> 2) & 7));
    uint16_t height = uint16_t((data[0] >> 5) & 7);
    const uint8_t *bytes = data + 1;
    size_t length = size - 1;

    auto image = std::make_unique<RyImage>();
    image->SetFlag(true, kRyObjectFlagLockLocation);
    image->SetRect({0, 0, width, height});
    RyExecContext context(image.get());
    RyOwned<RyData> given = DataOf(bytes, length);
    switch (target)
    {
    case kImageData:
        image->SetImageData(context, given);
        break;
    case kAlphaData:
    case kMaskData:
        image->SetAlphaOrMaskData(context, target == kAlphaData, given);
        break;
    case kText:
        image->SetText(context, given);
        break;
    }
    RY_FUZZ_CHECK(!context.HasError());
    RyFuzzReport(image->GetRep() != nullptr);
    size_t pixels = size_t(width) * height;
    if (target == kText)
    {
        uint32_t code = image->GetCompression();
        bool encoded = code == kRyImageCompressionPNG || code == kRyImageCompressionGIF ||
                       code == kRyImageCompressionJPEG;
        RyOwned<RyData> text;
        RY_FUZZ_CHECK(image->GetText(text.out()));
        if (encoded) RY_FUZZ_CHECK(RyDataIsEqualTo(text, given));
    }
    else if (pixels != 0 && length == pixels * (target == kImageData ? 4 : 1))
        CheckFullLength(*image, target, bytes, length);
    else if (pixels == 0)
        RY_FUZZ_CHECK(image->GetRep() == nullptr);
    RyFuzzDropError();
    return 0;
}

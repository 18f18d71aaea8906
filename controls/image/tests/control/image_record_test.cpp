// The image's record, against bytes worked out by hand from the record's layout: encoded
// content, a file name, the repeat count and angle, the extension block with the resize
// quality, centre rectangle and own colours, a legacy planes image and a legacy palette, the
// old blend ink; then damaged records that end the load without a crash.
#include <gtest/gtest.h>

#include <string>

#include "controls/image/compressed_bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// A 2 × 3 picture of one opaque colour, as python3's zlib and struct wrote it.
const char kPngHex[] = "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9eade81"
                       "0000001149444154789c63304e9bf91f8419301800a9d70d27dfdaeccc00000000"
                       "49454e44ae426082";

class ImageRecordTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        RyImageRepCacheInitialize();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
    }
    void TearDown() override
    {
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    static std::string Saved(RyImage &image, uint32_t version)
    {
        return Written([&](RyIOHandle *handle) { return image.Save(handle, 0, false, version); });
    }
    // The record read back past its kind byte; the byte after it must be left for the caller.
    static RyIOStatus Load(RyImage &image, const std::string &bytes, uint32_t version)
    {
        EXPECT_EQ(uint8_t(bytes[0]), kRyKindImage);
        ReadHandle handle(bytes.substr(1) + "\x05");
        RyIOStatus status = image.Load(handle, version);
        if (status != kRyIOStatusNormal) return status;
        uint8_t next = 0;
        EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
        EXPECT_EQ(next, 5);
        return status;
    }
    // Records from 2700 on carry the object record's check byte, whose value is the writer's
    // own: the bytes before and after it are compared.
    static void ExpectRecord(const std::string &bytes, const std::string &head,
                             const std::string &tail)
    {
        ASSERT_EQ(bytes.size(), head.size() + 1 + tail.size()) << HexOf(bytes);
        EXPECT_EQ(HexOf(bytes.substr(0, head.size())), HexOf(head));
        EXPECT_EQ(HexOf(bytes.substr(head.size() + 1)), HexOf(tail));
    }
    static void Name(RyImage &image)
    {
        image.SetId(1003);
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreateWithNativeChars("b", 1, name.out()));
        image.SetName(name);
    }
    static void SetPng(RyImage &image)
    {
        std::string png = BytesOfHex(kPngHex);
        ASSERT_TRUE(image.SetRepFromEncodedData(png.data(), uint32_t(png.size())));
        image.SetRect({10, 20, 2, 3});
    }
};

TEST_F(ImageRecordTest, APngImageAtTheUnicodeAndTheNativeFormats)
{
    RyImage image;
    Name(image);
    SetPng(image);
    const std::string png = "0000004a" + std::string(kPngHex) + // data size, the PNG bytes
                            "00000000"                          // mask size
                            "0001 0001";                        // hot spot
    ExpectRecord(Saved(image, 8100),
                 BytesOfHex("0e"        // kind: image
                            "000003eb"  // id
                            "0001 62"   // name, compact UTF-8
                            "00060940"  // flags: visible, the defaults, PNG stored
                            "0000 0000" // colour mask, colour count: no palette
                            "0000"      // additional flags
                            "000a 0014 0002 0003"),
                 BytesOfHex(png));
    ExpectRecord(Saved(image, 5500),
                 BytesOfHex("0e 000003eb"
                            "0002 6200" // name, native with its terminator
                            "00060940 0000 0000 0000 000a 0014 0002 0003"),
                 BytesOfHex(png));

    for (uint32_t version : {5500u, 8100u})
    {
        RyImage read;
        ASSERT_EQ(Load(read, Saved(image, version), version), kRyIOStatusNormal);
        const uint8_t *bytes = nullptr;
        uint32_t length = 0;
        ASSERT_TRUE(RyImageRepGetStoredData(read.GetRep(), bytes, length));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes), length), BytesOfHex(kPngHex));
        EXPECT_EQ(read.GetFlags() & kRyImageFlagContentMask, uint32_t(kRyImageCompressionPNG));
        EXPECT_EQ(read.GetRepeatCount(), -1) << "no repeat count was stored";
    }
}

TEST_F(ImageRecordTest, AFileReferencedImageWritesOnlyItsName)
{
    RyImage image;
    Name(image);
    image.SetRect({0, 0, 4, 4});
    EXPECT_FALSE(image.SetFileName(RySTR("pic.png")));
    // Content bits the image holds stay in memory but are not written.
    image.SetFlags(image.GetFlags() | kRyImageCompressionPNG);
    ExpectRecord(Saved(image, 8100),
                 BytesOfHex("0e 000003eb 0001 62"
                            "00010940" // flags: file-referenced, no content bits
                            "0000 0000 0000 0000 0000 0004 0004"),
                 BytesOfHex("0007 7069632e706e67" // the file name
                            "0001 0001"));        // hot spot
    EXPECT_EQ(image.GetFlags() & kRyImageCompressionPNG, uint32_t(kRyImageCompressionPNG));

    RyImage read;
    ASSERT_EQ(Load(read, Saved(image, 8100), 8100), kRyIOStatusNormal);
    EXPECT_EQ(Utf8(read.GetFileName()), "pic.png");
    EXPECT_NE(read.GetFlags() & kRyImageFlagFileReferenced, 0u);
}

TEST_F(ImageRecordTest, RepeatCountAndAngleAreWrittenOnlyWhenSet)
{
    struct Row
    {
        const char *name;
        int16_t repeat; // below 0: never set
        uint16_t angle;
        const char *flags;
        const char *before_data;
        const char *after_hot_spot;
        // A quarter turn gives the 2 × 3 picture 3 × 2 bounds about its centre.
        const char *rect;
    };
    const Row rows[] = {
        {"neither", -1, 0, "00060940", "", "", "000a 0014 0002 0003"},
        {"repeat count 0", 0, 0, "00160940", "0000", "", "000a 0014 0002 0003"},
        {"angle 90", -1, 90, "04060940", "", "005a", "0009 0015 0003 0002"},
        {"both", 3, 270, "04160940", "0003", "010e", "0009 0015 0003 0002"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyImage image;
        Name(image);
        SetPng(image);
        if (row.repeat >= 0) image.SetRepeatCount(row.repeat);
        image.SetAngle(row.angle);
        std::string bytes = Saved(image, 8100);
        ExpectRecord(bytes,
                     BytesOfHex(std::string("0e 000003eb 0001 62") + row.flags + "0000 0000 0000 " +
                                row.rect),
                     BytesOfHex(std::string(row.before_data) + "0000004a" + kPngHex +
                                "00000000 0001 0001" + row.after_hot_spot));
        RyImage read;
        ASSERT_EQ(Load(read, bytes, 8100), kRyIOStatusNormal);
        EXPECT_EQ(read.GetRepeatCount(), row.repeat);
        EXPECT_EQ(read.GetAngle(), row.angle);
    }
}

TEST_F(ImageRecordTest, TheExtensionBlockCarriesQualityCentreAndOwnColours)
{
    RyImage image;
    Name(image);
    image.SetRect({0, 0, 8, 8});
    image.SetResizeQuality(2);
    RyRectangle centre = {2, 3, 4, 5};
    image.SetCenterRect(&centre);
    image.SetColor(0, {0xFFFF, 0, 0}, RySTR("red"));
    const std::string head = BytesOfHex("0e 000003eb 0001 62 00000940"
                                        "0000 0000" // the colour block holds no palette
                                        "0010"      // additional flags: extension block
                                        "0000 0000 0008 0008"
                                        "00000020"  // block length
                                        "02"        // resize quality: best
                                        "00001b0c"  // tag: kinds 4 and 8, 27 bytes
                                        "0001 0001" // own colour count and mask
                                        "ffff 0000 0000"
                                        "00000003 726564" // its name
                                        "0000"            // pattern count
                                        "0002 0003 0004 0005");
    std::string bytes = Saved(image, 8100);
    ExpectRecord(bytes, head, BytesOfHex("0001 0001"));
    // The colour is the image's again after the save.
    RyColor color;
    RyStringRef name = nullptr;
    ASSERT_TRUE(image.GetColor(0, color, name));
    EXPECT_EQ(Utf8(name), "red");

    RyImage read;
    ASSERT_EQ(Load(read, bytes, 8100), kRyIOStatusNormal);
    EXPECT_EQ(read.GetResizeQuality(), 2);
    RyRectangle read_centre;
    ASSERT_TRUE(read.GetCenterRect(read_centre));
    EXPECT_EQ(read_centre.x, 2);
    EXPECT_EQ(read_centre.height, 5);
    ASSERT_TRUE(read.GetColor(0, color, name));
    EXPECT_EQ(color.red, 0xFFFF);
    EXPECT_EQ(Utf8(name), "red");
    EXPECT_EQ(Saved(read, 8100).substr(0, head.size()), head);
}

// A legacy image of an old file: four colours in the colour block (mask 15), one plane per
// colour, a mask, and the picture smaller than the rectangle.
const char kPlanesRecord[] = "0e 000003eb 0002 6200"
                             "00800940" // flags: the legacy size is stored
                             "000f 0004"
                             "0000 0000 0000 0000" // black, no name
                             "ffff 0000 0000 0000" // red
                             "0000 ffff 0000 0000" // green
                             "0000 0000 ffff 0000" // blue
                             "0000 0000 0000 0010 0010"
                             "00000002 0102" // the planes
                             "00000000"
                             "00000003 030405"
                             "00000001 06"
                             "00000002 0708" // mask
                             "0008 0008"     // picture size
                             "0004 0005";    // hot spot

TEST_F(ImageRecordTest, ALegacyPlanesImageKeepsItsLayoutAndPalette)
{
    std::string bytes = BytesOfHex(kPlanesRecord);
    RyImage image;
    ASSERT_EQ(Load(image, bytes, 2400), kRyIOStatusNormal);
    EXPECT_EQ(image.GetColorPatternMask(), 0u) << "the palette is not the image's colours";
    const RyCompressedBitmap *record = nullptr;
    ASSERT_TRUE(RyImageRepGetCompressedRecord(image.GetRep(), record));
    EXPECT_EQ(record->color_count, 4u);
    EXPECT_EQ(record->colors[1].red, 0xFFFF);
    EXPECT_EQ(record->width, 8u);
    EXPECT_EQ(record->plane_sizes[2], 3u);
    EXPECT_EQ(image.GetXHot(), 4);
    EXPECT_EQ(HexOf(Saved(image, 2400)), HexOf(bytes));
}

TEST_F(ImageRecordTest, AVersion1400PaletteWithoutBlackIsMarked)
{
    std::string palette;
    for (int i = 0; i < 256; i++)
        palette += "ffff ffff ffff 0000";
    const std::string tail = "00000002 0000" // data block
                             "00000000 0001 0001";
    std::string bytes = BytesOfHex("0e 000003eb 0002 6200 00000940 007f 0100" + palette +
                                   "0000 0000 0000 0010 0010" + tail);
    RyImage image;
    ASSERT_EQ(Load(image, bytes, 1400), kRyIOStatusNormal);
    EXPECT_NE(image.GetFlags() & kRyImageFlagPaletteWithoutBlack, 0u);
    // Kept and written back with the flags; at another version no mark is made.
    std::string again = Saved(image, 1400);
    EXPECT_EQ(HexOf(again.substr(9, 4)), "00080940");
    RyImage later;
    ASSERT_EQ(Load(later, bytes, 2400), kRyIOStatusNormal);
    EXPECT_EQ(later.GetFlags() & kRyImageFlagPaletteWithoutBlack, 0u);
}

TEST_F(ImageRecordTest, TheOldBlendInkReadsAsSourceOverAndBack)
{
    struct Row
    {
        uint8_t opacity;
        const char *ink;
    };
    for (const Row &row : {Row{70, "9e"}, Row{50, "12"}})
    {
        std::string bytes = BytesOfHex(std::string("0e 000003eb 0002 6200 00000940 0000 0000"
                                                   "0400" // additional flags: ink
                                                   "0000 0000 0008 0008") +
                                       row.ink + "0001 0001");
        RyImage image;
        Name(image);
        image.SetRect({0, 0, 8, 8});
        image.SetInk(29);
        image.SetOpacity(row.opacity);
        EXPECT_EQ(HexOf(Saved(image, 2400)), HexOf(bytes));
        EXPECT_EQ(image.GetInk(), 29);
    }
    RyImage read;
    ASSERT_EQ(Load(read,
                   BytesOfHex("0e 000003eb 0002 6200 00000940 0000 0000 0400"
                              "0000 0000 0008 0008 9e 0001 0001"),
                   2400),
              kRyIOStatusNormal);
    EXPECT_EQ(read.GetInk(), 29);
    EXPECT_EQ(read.GetOpacity(), 70);
}

TEST_F(ImageRecordTest, DamagedRecordsEndTheLoad)
{
    std::string long_plane = kPlanesRecord;
    long_plane.replace(long_plane.find("00000003 030405"), 8, "00000300");
    struct Row
    {
        const char *name;
        std::string bytes;
    };
    const Row rows[] = {
        {"a data size beyond the stream",
         BytesOfHex("0e 000003eb 0000 00060940 0000 0000 0000 0000 0000 0002 0003"
                    "00" // check byte
                    "7fffffff 89504e47")},
        {"a palette above 256 colours",
         BytesOfHex("0e 000003eb 0000 00000940 007f 0101 0000 0000 0000")},
        {"a plane beyond the stream", BytesOfHex(long_plane)},
        {"a legacy picture of width 0",
         BytesOfHex("0e 000003eb 0002 6200 00008940 0000 0000 0000 0000 0000 0000 0008"
                    "00000001 00 00000000 0001 0001")},
        {"a compression code no representation has",
         BytesOfHex("0e 000003eb 0002 6200 00420940 0000 0000 0000 0000 0000 0002 0003"
                    "00000001 00 00000000 0001 0001")},
        {"an own-colour section longer than its block",
         BytesOfHex("0e 000003eb 0000 00000940 0000 0000 0010 0000 0000 0008 0008"
                    "00000006 00 00000304 0001")},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        uint32_t version = row.bytes.substr(7, 2) == BytesOfHex("6200") ? 2400 : 8100;
        RyImage image;
        EXPECT_NE(Load(image, row.bytes, version), kRyIOStatusNormal);
    }
}

} // namespace

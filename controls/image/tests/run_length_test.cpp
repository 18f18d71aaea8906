// The legacy run-length form: the byte streams the encoders write, the records they build,
// what the decoders refuse, and real pictures surviving encode and decode.
#include <cstring>
#include <random>

#include "controls/image/compressed_bitmap.h"
#include "controls/image/tests/image_test_support.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// Gives unique_ptr the record's own destroy call, so a record is still released when a failed
// ASSERT leaves a test early.
struct RecordDeleter
{
    void operator()(RyCompressedBitmap *record) const { RyCompressedBitmapDestroy(record); }
};
using RecordPtr = std::unique_ptr<RyCompressedBitmap, RecordDeleter>;

// Takes over a buffer that an encoder allocated: the bytes are copied out, then the buffer goes
// back through std::free. The caller must not touch the pointer afterwards.
Bytes Take(uint8_t *buffer, uint32_t size)
{
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The encoder takes its input length in bytes, hence four per word, and hands back a buffer that
// Take frees.
Bytes EncodePixels(const std::vector<uint32_t> &words)
{
    uint8_t *buffer;
    uint32_t size;
    EXPECT_TRUE(RyRunLengthEncodePixels(words.data(), words.size() * 4, buffer, size));
    return Take(buffer, size);
}

Bytes EncodeBytes(const Bytes &bytes)
{
    uint8_t *buffer;
    uint32_t size;
    EXPECT_TRUE(RyRunLengthEncodeBytes(bytes.data(), bytes.size(), buffer, size));
    return Take(buffer, size);
}

// EXPECT is used because a fatal ASSERT can't stand in a function that returns a value. The
// pointer starts as null, so it has a defined value even if the call fails before setting it.
RecordPtr Compress(const RyBitmap *bitmap)
{
    RyCompressedBitmap *record = nullptr;
    EXPECT_TRUE(RyBitmapCompressLegacy(bitmap, record));
    return RecordPtr(record);
}

BitmapPtr Decode(const RyCompressedBitmap *record)
{
    RyBitmap *bitmap = nullptr;
    EXPECT_TRUE(RyCompressedBitmapDecodeLegacy(record, bitmap));
    return BitmapPtr(bitmap);
}

// What a binary-alpha picture should decode to: transparent pixels become 0.
std::vector<uint32_t> Expected(const RyBitmap *bitmap)
{
    std::vector<uint32_t> pixels = PixelsOf(bitmap);
    // Only alpha 0 is cleared: 0x00123456 becomes 0 while 0xFF123456 stays. A partial alpha would
    // pass through unchanged here although the decoder makes it opaque, so this suits only
    // pictures whose alpha is 0 or 255.
    for (uint32_t &pixel : pixels)
        if ((pixel >> 24) == 0) pixel = 0;
    return pixels;
}

// One encoder case: the words as 0xAARRGGBB values and the exact stream expected, in which each
// word stands with its most significant byte first.
struct StreamRow
{
    const char *name;
    std::vector<uint32_t> words;
    Bytes stream;
};

TEST(RunLengthPixels, EncoderWritesThePackets)
{
    const uint32_t a = 0xFF102030, b = 0x80405060;
    // A header with the high bit set is a run: the low seven bits count the repeats of the one
    // word after it. With the bit clear they count the literal words that follow. The last word
    // never joins a literal, so a, b becomes two packets of one and a, b, a becomes 0x02 a b, 0x01
    // a. In a, b, b the run starts at the first b, giving 0x01 a, 0x82 b.
    const StreamRow rows[] = {
        {"two different", {a, b}, {0x01, 0xFF, 0x10, 0x20, 0x30, 0x01, 0x80, 0x40, 0x50, 0x60}},
        {"literal then last",
         {a, b, a},
         {0x02, 0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x01, 0xFF, 0x10, 0x20, 0x30}},
        {"literal then run",
         {a, b, b},
         {0x01, 0xFF, 0x10, 0x20, 0x30, 0x82, 0x80, 0x40, 0x50, 0x60}},
        {"one word", {a}, {0x01, 0xFF, 0x10, 0x20, 0x30}},
        {"nothing", {}, {}},
    };
    for (const StreamRow &row : rows)
    {
        EXPECT_EQ(EncodePixels(row.words), row.stream) << row.name;
        std::vector<uint32_t> decoded(row.words.size());
        // Both lengths are in bytes, and the output is sized to the original words, so a packet
        // that wrote one word too many would be refused.
        EXPECT_TRUE(RyRunLengthDecodePixels(row.stream.data(), row.stream.size(), decoded.data(),
                                            decoded.size() * 4))
            << row.name;
        EXPECT_EQ(decoded, row.words) << row.name;
    }
}

TEST(RunLengthPixels, WorstCasesStayInsideTheBuffer)
{
    // Alternating words are all literals, and a literal stops before the last word: every
    // length up to a few packets, checked by the sanitizer and against the bound.
    for (size_t n = 1; n <= 400; n++)
    {
        std::vector<uint32_t> words(n);
        // Neighbours always differ, so no run can form and each word costs its full four bytes.
        for (size_t i = 0; i < n; i++)
            words[i] = i % 2 ? 0xFF000000 : 0xFFFFFFFF;
        Bytes stream = EncodePixels(words);
        // Four bytes a word, one header per 127 literal words (the most a seven-bit count holds),
        // and two more for the part-filled packet and the lone last word. For n = 400 that is 1600
        // + 3 + 2 = 1605: 399 literals need four headers and the last word a fifth, which meets
        // the bound exactly.
        EXPECT_LE(stream.size(), 4 * n + n / 127 + 2) << n;
        std::vector<uint32_t> decoded(n);
        ASSERT_TRUE(RyRunLengthDecodePixels(stream.data(), stream.size(), decoded.data(), n * 4));
        EXPECT_EQ(decoded, words) << n;
    }
}

TEST(RunLengthBytes, EncoderWritesThePackets)
{
    // The byte form uses the same headers with one-byte values, but here a literal does include
    // the last byte: 0A 0B is one packet of two, where the pixel form would write two packets of
    // one.
    const std::pair<Bytes, Bytes> rows[] = {
        {{0x0A, 0x0B}, {0x02, 0x0A, 0x0B}},
        {{0x0A, 0x0A}, {0x82, 0x0A}},
        {{0x0A, 0x0A, 0x0B}, {0x82, 0x0A, 0x01, 0x0B}},
        {{0x80, 0, 0, 0}, {0x01, 0x80, 0x83, 0x00}},
    };
    for (const auto &[bytes, stream] : rows)
    {
        EXPECT_EQ(EncodeBytes(bytes), stream);
        Bytes decoded(bytes.size());
        EXPECT_TRUE(
            RyRunLengthDecodeBytes(stream.data(), stream.size(), decoded.data(), decoded.size()));
        EXPECT_EQ(decoded, bytes);
    }
    for (size_t n = 1; n <= 300; n++)
    {
        Bytes bytes(n);
        for (size_t i = 0; i < n; i++)
            bytes[i] = uint8_t(i);
        // Ascending values, with 255 followed by 0, never repeat side by side, so all of them are
        // literals. The bound is tightest at n = 1: one header and one byte against 1 + 2 / 2 = 2.
        EXPECT_LE(EncodeBytes(bytes).size(), n + (n + 1) / 2) << n;
    }
}

struct BadStreamRow
{
    const char *name;
    Bytes stream;
    // Room in the output, counted in 32-bit words rather than bytes.
    size_t output_words;
};

TEST(RunLengthDecode, RefusesPacketsThatDoNotFit)
{
    // 0x85 is a run of five and needs a four-byte word, but three bytes follow; 0x02 needs eight
    // bytes and has five. Both have room for eight words, so only the input can be at fault. The
    // third row has its whole word but would write five words into four.
    const BadStreamRow rows[] = {
        {"run cut short", {0x85, 1, 2, 3}, 8},
        {"literal cut short", {0x02, 1, 2, 3, 4, 5}, 8},
        {"run past the output", {0x85, 1, 2, 3, 4}, 4},
    };
    for (const BadStreamRow &row : rows)
    {
        std::vector<uint32_t> words(row.output_words);
        EXPECT_FALSE(RyRunLengthDecodePixels(row.stream.data(), row.stream.size(), words.data(),
                                             words.size() * 4))
            << row.name;
    }
    Bytes bytes(2);
    // A run of three into two bytes: the byte decoder must refuse it as well.
    const uint8_t run[] = {0x83, 7};
    EXPECT_FALSE(RyRunLengthDecodeBytes(run, sizeof run, bytes.data(), bytes.size()));
    // A packet of none writes nothing.
    const uint8_t empty[] = {0x00, 0x80, 9, 0x82, 7};
    EXPECT_TRUE(RyRunLengthDecodeBytes(empty, sizeof empty, bytes.data(), bytes.size()));
    EXPECT_EQ(bytes, (Bytes{7, 7}));
}

TEST(LegacyRecord, TwoColoursMakeTwoPlanes)
{
    // Each colour gets a plane with one bit per pixel, leftmost pixel in the highest bit, and rows
    // padded to four bytes. Red at column 0 gives 80 00 00 00 and blue at column 1 gives 40 00 00
    // 00, which the byte encoder packs as 01 80 83 00 and 01 40 83 00.
    BitmapPtr bitmap = MakeBitmap(2, 1, {0xFFFF0000, 0xFF0000FF});
    RecordPtr record = Compress(bitmap.get());
    ASSERT_EQ(record->color_count, 2u);
    EXPECT_EQ(record->depth, 8u);
    // No pixel is transparent, so the record carries no mask.
    EXPECT_EQ(record->mask, nullptr);
    EXPECT_EQ(Bytes(record->planes[0], record->planes[0] + record->plane_sizes[0]),
              (Bytes{0x01, 0x80, 0x83, 0x00}));
    EXPECT_EQ(Bytes(record->planes[1], record->planes[1] + record->plane_sizes[1]),
              (Bytes{0x01, 0x40, 0x83, 0x00}));
    EXPECT_EQ(PixelsOf(Decode(record.get()).get()), PixelsOf(bitmap.get()));
}

TEST(LegacyRecord, OneColourSetsBitsOnlyWithinTheWidth)
{
    // Three pixels of the same colour set the top three bits, 1110 0000 = 0xE0. The 29 padding
    // bits of the row stay clear.
    BitmapPtr bitmap = MakeBitmap(3, 1, std::vector<uint32_t>(3, 0xFF336699));
    RecordPtr record = Compress(bitmap.get());
    ASSERT_EQ(record->color_count, 1u);
    EXPECT_EQ(Bytes(record->planes[0], record->planes[0] + record->plane_sizes[0]),
              (Bytes{0x01, 0xE0, 0x83, 0x00}));
}

TEST(LegacyRecord, ManyColoursOrPartialAlphaUseThePixelStream)
{
    // 300 distinct opaque colours, more than the 256 a colour table may hold. The record then has
    // a colour count of 0 and stores 32-bit pixels.
    std::vector<uint32_t> colours(300);
    for (uint32_t i = 0; i < 300; i++)
        colours[i] = 0xFF000000 | i * 97;
    BitmapPtr many = MakeBitmap(20, 15, colours);
    RecordPtr record = Compress(many.get());
    EXPECT_EQ(record->color_count, 0u);
    EXPECT_EQ(record->depth, 32u);
    EXPECT_EQ(record->mask, nullptr);
    EXPECT_EQ(PixelsOf(Decode(record.get()).get()), colours);

    // Only two colours, yet the partial alpha forces the pixel stream. The mask can only tell
    // transparent from not, so 0x80FF0000 comes back as opaque 0xFFFF0000.
    BitmapPtr partial = MakeBitmap(2, 1, {0x80FF0000, 0x00000000});
    RecordPtr partial_record = Compress(partial.get());
    EXPECT_EQ(partial_record->color_count, 0u);
    EXPECT_NE(partial_record->mask, nullptr);
    EXPECT_EQ(PixelsOf(Decode(partial_record.get()).get()), (std::vector<uint32_t>{0xFFFF0000, 0}));
}

TEST(LegacyRecord, FullyTransparentIsOnePlaneEqualToTheMask)
{
    // Made without pixel values, so all ten pixels are transparent. They still count as one
    // colour, and its plane encodes to the same bytes as the mask.
    BitmapPtr bitmap = MakeBitmap(5, 2);
    RecordPtr record = Compress(bitmap.get());
    ASSERT_EQ(record->color_count, 1u);
    ASSERT_NE(record->mask, nullptr);
    EXPECT_EQ(Bytes(record->planes[0], record->planes[0] + record->plane_sizes[0]),
              Bytes(record->mask, record->mask + record->mask_size));
    EXPECT_EQ(PixelsOf(Decode(record.get()).get()), std::vector<uint32_t>(10, 0));
}

TEST(LegacyRecord, TenColoursPackNibbles)
{
    std::vector<uint32_t> pixels;
    // Twelve opaque pixels in ten colours, the last two repeating the first two. Ten is too many
    // for planes, which stop at eight, and still fits four-bit indices, which stop at sixteen.
    for (uint32_t i = 0; i < 12; i++)
        pixels.push_back(0xFF000000 | (i % 10) * 0x111111);
    BitmapPtr bitmap = MakeBitmap(3, 4, pixels);
    RecordPtr record = Compress(bitmap.get());
    ASSERT_EQ(record->color_count, 10u);
    // A row of three nibbles takes two bytes, so four rows take eight. The even column sits in the
    // low nibble: indices 0 and 1 make 0x10, and index 2 alone makes 0x02.
    Bytes layout(8);
    ASSERT_TRUE(
        RyRunLengthDecodeBytes(record->data, record->data_size, layout.data(), layout.size()));
    // Row 0 holds indices 0, 1, 2: the second byte's high nibble is 0.
    EXPECT_EQ(layout[0], 0x10);
    EXPECT_EQ(layout[1], 0x02);
    EXPECT_EQ(PixelsOf(Decode(record.get()).get()), pixels);
}

// A copy of the picture one column wider, that column transparent.
BitmapPtr Widened(const RyBitmap *bitmap)
{
    // The new bitmap starts transparent, and the blit covers all but its last column.
    BitmapPtr wider = MakeBitmap(bitmap->width + 1, bitmap->height);
    RyBitmapBlit(bitmap, wider.get(), 0, 0, 0, 0, bitmap->width, bitmap->height);
    // Has to follow the blit, so that the check sees the finished pixels.
    RyBitmapCheckTransparency(wider.get());
    return wider;
}

// A picture to load, whether to add the transparent column, and the colour count and mask its
// record must then have.
struct PictureRow
{
    const char *name;
    uint32_t width, height;
    bool widen;
    uint32_t color_count;
    bool mask;
};

TEST(LegacyRecord, PicturesSurviveEncodeAndDecode)
{
    // A colour count of 0 means the pixel stream. The added column pushes the 256-colour picture
    // over to that form, while the 16 and 8 colour pictures keep their counts and only gain a
    // mask.
    const PictureRow rows[] = {
        {"logo", 640, 480, false, 256, false},  {"logo", 640, 480, true, 0, true},
        {"logo16", 640, 480, false, 16, false}, {"logo16", 640, 480, true, 16, true},
        {"logo8", 640, 480, false, 8, false},   {"logo8", 640, 480, true, 8, true},
        {"rose", 70, 46, false, 0, false},
    };
    for (const PictureRow &row : rows)
    {
        BitmapPtr picture = LoadPicture(row.name, row.width, row.height);
        ASSERT_NE(picture, nullptr);
        if (row.widen) picture = Widened(picture.get());
        RecordPtr record = Compress(picture.get());
        EXPECT_EQ(record->color_count, row.color_count) << row.name;
        EXPECT_EQ(record->mask != nullptr, row.mask) << row.name;
        BitmapPtr decoded = Decode(record.get());
        EXPECT_TRUE(Expected(picture.get()) == PixelsOf(decoded.get())) << row.name;
        RyCompressedBitmap *copy;
        ASSERT_TRUE(RyCompressedBitmapCopy(record.get(), copy));
        // The record and its copy are each destroyed at the end of the pass, so the copy must own
        // its buffers; one shared between them would be freed twice.
        RecordPtr owned_copy(copy);
        EXPECT_TRUE(PixelsOf(Decode(copy).get()) == PixelsOf(decoded.get())) << row.name;
    }
}

TEST(LegacyRecord, RandomBinaryAlphaSurvives)
{
    // A fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(36);
    // The counts fall on both sides of the limits at 8, 16 and 256, though a small picture may
    // show fewer colours than its count allows. Widths such as 31, 33 and 65 fall beside multiples
    // of 32, where a plane row needs another four bytes.
    for (uint32_t colours : {1u, 2u, 7u, 9u, 17u, 255u, 256u, 1000u})
        for (uint32_t width : {1u, 3u, 9u, 31u, 33u, 65u, 129u})
        {
            uint32_t height = 1 + random() % 7;
            std::vector<uint32_t> pixels(size_t{width} * height);
            // About a quarter of the pixels get alpha 0 over random colour bits, which Expected
            // clears. For large indices the product carries past 24 bits, but only into alpha bits
            // that are already set.
            for (uint32_t &pixel : pixels)
                pixel = random() % 4 == 0 ? random() & 0x00FFFFFF
                                          : 0xFF000000 | (random() % colours) * 0x010203;
            BitmapPtr bitmap = MakeBitmap(width, height, pixels);
            RecordPtr record = Compress(bitmap.get());
            EXPECT_EQ(PixelsOf(Decode(record.get()).get()), Expected(bitmap.get()))
                << colours << " colours, width " << width;
        }
}

TEST(LegacyDecode, ShortStreamsLeaveNoHeapBytes)
{
    // One picture for each indexed form: this one has a single colour and a transparent corner and
    // makes planes, the next has 16 colours and makes nibbles, and the last has 20 and makes
    // bytes.
    BitmapPtr bitmap = MakeBitmap(4, 4, std::vector<uint32_t>(16, 0xFF123456));
    bitmap->has_transparency = true;
    RyBitmapSetPixel(bitmap.get(), 3, 3, 0);
    std::vector<uint32_t> colours(16);
    for (uint32_t i = 0; i < 16; i++)
        colours[i] = 0xFF000000 | (i * 0x0F0F0F);
    BitmapPtr many = MakeBitmap(4, 4, colours);
    // Past 16 colours the indices are bytes, decoded straight into the pixels.
    colours.resize(20);
    for (uint32_t i = 16; i < 20; i++)
        colours[i] = 0xFF000000 | (i * 0x0A0B0C);
    BitmapPtr bytes = MakeBitmap(5, 4, colours);
    for (RyBitmap *source : {bitmap.get(), many.get(), bytes.get()})
    {
        // Only the stored size is set to 0. The buffer stays in place and is still freed with the
        // record, while the decoder sees a stream without packets.
        RecordPtr record = Compress(source);
        // The first plane's or the index stream's bytes end before any pixel is covered.
        bool planes = record->color_count >= 1 && record->color_count <= 8;
        *(planes ? &record->plane_sizes[0] : &record->data_size) = 0;
        // Decode expects success: a stream that ends early is no error, and the uncovered pixels
        // must come out as a defined value.
        BitmapPtr decoded = Decode(record.get());
        // Black is also index 0's colour in the two larger pictures, so pixels left at index 0
        // pass as well. Other values would be leftovers of the allocation.
        for (uint32_t pixel : PixelsOf(decoded.get()))
            EXPECT_TRUE(pixel == 0 || pixel == 0xFF000000) << std::hex << pixel;
    }
}

// One covering packet followed by many that cover nothing: what the decoder writes ahead of
// the covering packet must not survive into the pixels no packet covers.
TEST(LegacyDecode, PixelsAfterTheLastPacketAreFilled)
{
    struct Row
    {
        const char *name;
        uint32_t colours;
        // The first packet covers exactly one pixel; the empty one is a run of none that still
        // carries a value.
        Bytes first, empty;
    };
    const Row rows[] = {
        {"pixel stream", 1000, {0x01, 0x11, 0x22, 0x33, 0x44}, {0x80, 0x55, 0x66, 0x77, 0x88}},
        {"byte indices", 20, {0x01, 0x05}, {0x80, 0x07}},
    };
    for (const Row &row : rows)
    {
        std::vector<uint32_t> pixels(400);
        // Over 400 pixels the count of 1000 gives 400 distinct colours, past the table's limit, so
        // that row uses the pixel stream. The count of 20 gives byte indices.
        for (uint32_t i = 0; i < 400; i++)
            pixels[i] = 0xFF000000 | (i % row.colours) * 0x010203;
        BitmapPtr bitmap = MakeBitmap(400, 1, pixels);
        RecordPtr record = Compress(bitmap.get());
        // One covering packet and 200 empty ones: 5 + 200 * 5 = 1005 bytes for the pixel stream, 2
        // + 200 * 2 = 402 for the indices.
        Bytes stream = row.first;
        for (int i = 0; i < 200; i++)
            stream.insert(stream.end(), row.empty.begin(), row.empty.end());
        // The encoded stream is swapped for the handmade one. The new buffer comes from malloc
        // because the record owns it from here on and releases it when destroyed, and data_size
        // must change along with it.
        std::free(record->data);
        record->data = static_cast<uint8_t *>(std::malloc(stream.size()));
        std::memcpy(record->data, stream.data(), stream.size());
        record->data_size = uint32_t(stream.size());
        // Uncovered pixels are opaque black, or index 0's colour.
        uint32_t rest = 0xFF000000, first = 0xFF000000 | 0x11223344;
        if (record->color_count != 0)
        {
            auto pixel = [&](uint32_t i)
            {
                const RyColor &c = record->colors[i];
                // Colour table channels are 16 bits wide; the high byte of each is the eight-bit
                // sample.
                return 0xFF000000 | uint32_t(c.red >> 8) << 16 | uint32_t(c.green >> 8) << 8 |
                       uint32_t(c.blue >> 8);
            };
            // Indices that no packet covers count as 0, and the covering literal holds index 5.
            rest = pixel(0);
            first = pixel(5);
        }
        std::vector<uint32_t> decoded = PixelsOf(Decode(record.get()).get());
        ASSERT_EQ(decoded.size(), 400u) << row.name;
        EXPECT_EQ(decoded[0], first) << row.name;
        for (uint32_t i = 1; i < 400; i++)
            ASSERT_EQ(decoded[i], rest) << row.name << " at " << i;
    }
}

TEST(LegacyDecode, RecordsThatContradictThemselvesFail)
{
    BitmapPtr bitmap = MakeBitmap(2, 1, {0xFFFF0000, 0xFF0000FF});
    struct Change
    {
        const char *name;
        void (*apply)(RyCompressedBitmap *);
    };
    // Each change breaks one thing in an otherwise valid two-colour record, which is compressed
    // afresh for every row.
    const Change changes[] = {
        {"more colours than given", [](RyCompressedBitmap *r) { r->colors_length = 1; }},
        {"colour count past 256", [](RyCompressedBitmap *r) { r->color_count = 300; }},
        {"a plane missing",
         [](RyCompressedBitmap *r)
         {
             // Freed before the pointer is cleared, as the record could no longer reach the plane
             // to release it.
             std::free(r->planes[1]);
             r->planes[1] = nullptr;
         }},
        {"too wide", [](RyCompressedBitmap *r) { r->width = kRyImageMaxSide + 1; }},
        {"encoded file", [](RyCompressedBitmap *r) { r->compression = 0x60000; }},
    };
    for (const Change &change : changes)
    {
        RecordPtr record = Compress(bitmap.get());
        change.apply(record.get());
        uint32_t count = record->color_count;
        RyBitmap *decoded = nullptr;
        EXPECT_FALSE(RyCompressedBitmapDecodeLegacy(record.get(), decoded)) << change.name;
        // On failure the output stays null, so there is nothing for the caller to free.
        EXPECT_EQ(decoded, nullptr);
        // The false count of 300 goes back to 2 before the record is destroyed, so the destroy
        // call sees the number of colours the record was built with.
        record->color_count = count == 300 ? 2 : count;
    }
}

} // namespace

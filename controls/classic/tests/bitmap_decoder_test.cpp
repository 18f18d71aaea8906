// Decoding classic-stack pictures: each opcode's rows from its bytes, each row mode against an
// encoder written here from the modes' definitions, and the counts that would write past the
// output stopped at its end with the partial picture kept.
#include <gtest/gtest.h>

#include <random>

#include "controls/classic/bitmap_decoder.h"
#include "objects/io/hypercard_import.h"

namespace
{

using Bytes = std::vector<uint8_t>;

Bytes Decode(const Bytes &data, int32_t width, int32_t height)
{
    Bytes rows;
    EXPECT_TRUE(RyHyperCardDecodeBitmap(data.data(), data.size(), width, height, rows));
    return rows;
}

Bytes Row(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    return {a, b, c, d};
}

Bytes Rows(std::initializer_list<Bytes> rows)
{
    Bytes out;
    for (const Bytes &row : rows)
        out.insert(out.end(), row.begin(), row.end());
    return out;
}

// Pictures 32 pixels wide: rows of 4 bytes.
TEST(ClassicBitmapDecoderTest, EachOpcodeGivesItsRows)
{
    const struct
    {
        const char *name;
        Bytes data;
        Bytes rows;
    } rows[] = {
        {"zeros then data", {0x21, 0xAB, 0xCD, 0x10, 0xEF}, Rows({Row(0, 0xAB, 0xCD, 0xEF)})},
        {"zero byte skipped", {0x00, 0x40, 1, 2, 3, 4}, Rows({Row(1, 2, 3, 4)})},
        // Skipped, not a bytes opcode of no bytes: the row it follows is transformed once.
        {"zero byte after a row in a mode",
         {0x8F, 0x40, 1, 2, 4, 8, 0x00, 0x40, 9, 9, 9, 9},
         Rows({Row(1, 3, 7, 15), Row(9, 0, 9, 0)})},
        {"row of data", {0x80, 9, 8, 7, 6}, Rows({Row(9, 8, 7, 6)})},
        {"rows of zeros and ones",
         {0xA2, 0x82, 0x81, 0x82},
         Rows({Row(255, 255, 255, 255), Row(255, 255, 255, 255), Row(0, 0, 0, 0),
               Row(255, 255, 255, 255)})},
        {"pattern rows advance the index",
         {0xA3, 0x84},
         Rows({Row(0xAA, 0xAA, 0xAA, 0xAA), Row(0x55, 0x55, 0x55, 0x55),
               Row(0xAA, 0xAA, 0xAA, 0xAA)})},
        {"new pattern byte at the index",
         {0x84, 0x83, 0x0F},
         Rows({Row(0xAA, 0xAA, 0xAA, 0xAA), Row(0x0F, 0x0F, 0x0F, 0x0F)})},
        {"copy the row above, repeated",
         {0x80, 1, 2, 3, 4, 0xA2, 0x85},
         Rows({Row(1, 2, 3, 4), Row(1, 2, 3, 4), Row(1, 2, 3, 4)})},
        {"copy two above",
         {0x80, 1, 2, 3, 4, 0x80, 5, 6, 7, 8, 0x86},
         Rows({Row(1, 2, 3, 4), Row(5, 6, 7, 8), Row(1, 2, 3, 4)})},
        {"eight data bytes",
         {0xC1, 1, 2, 3, 4, 5, 6, 7, 8},
         Rows({Row(1, 2, 3, 4), Row(5, 6, 7, 8)})},
        {"sixteen zero bytes",
         {0x82, 0xE1},
         Rows({Row(255, 255, 255, 255), Row(0, 0, 0, 0), Row(0, 0, 0, 0), Row(0, 0, 0, 0),
               Row(0, 0, 0, 0)})},
    };
    for (const auto &row : rows)
    {
        size_t height = row.rows.size() / 4;
        EXPECT_EQ(Decode(row.data, 32, int32_t(height)), row.rows) << row.name;
    }
}

// The row modes, applied to the row that a bytes opcode has just finished.
TEST(ClassicBitmapDecoderTest, RowModesTransformCompletedRows)
{
    const Bytes first = {0x80, 0xF0, 0x0F, 0x00, 0xFF};
    const struct
    {
        const char *name;
        uint8_t mode;
        Bytes second;
    } rows[] = {
        {"xor two bytes back", 0x88, Row(1, 2, 4 ^ 1, 8 ^ 2)},
        {"plain", 0x89, Row(1, 2, 4, 8)},
        {"xor with the row above", 0x8A, Row(1 ^ 0xF0, 2 ^ 0x0F, 4, 8 ^ 0xFF)},
        {"xor two rows above, none there yet", 0x8B, Row(1, 2, 4, 8)},
        // 0x01 0x02 0x04 0x08 as a running xor of bits: the last bit of the first byte carries
        // a one into the next until that byte's own bit clears it, and so on.
        {"bit delta", 0x8C, Row(0x01, 0xFC, 0x07, 0xF0)},
        {"bit delta then above", 0x8D, Row(0x01 ^ 0xF0, 0xFC ^ 0x0F, 0x07, 0xF0 ^ 0xFF)},
        // The same over pairs of bits: 00 00 00 01 | 00 00 00 10 | 00 00 01 00 | 00 00 10 00.
        {"pair delta, none two above", 0x8E, Row(0x01, 0x57, 0xFA, 0xA0)},
        {"xor one byte back", 0x8F, Row(1, 3, 7, 15)},
    };
    for (const auto &row : rows)
    {
        Bytes data = first;
        data.insert(data.end(), {row.mode, 0x40, 1, 2, 4, 8});
        EXPECT_EQ(Decode(data, 32, 2), Rows({Row(0xF0, 0x0F, 0x00, 0xFF), row.second})) << row.name;
    }
}

// An encoder of one row in each mode, from the modes' definitions: the bytes whose transform
// gives the row wanted.
Bytes EncodeRow(uint8_t mode, const Bytes &plain, const Bytes &out, size_t index, size_t stride)
{
    Bytes e = plain;
    auto above = [&](size_t back, Bytes &row)
    {
        if (index < back) return;
        for (size_t i = 0; i < stride; i++)
            row[i] ^= out[(index - back) * stride + i];
    };
    auto undelta = [&](Bytes &row, unsigned bits)
    {
        Bytes q = row;
        unsigned previous = 0, mask = (1u << bits) - 1;
        for (size_t i = 0; i < stride; i++)
        {
            uint8_t b = 0;
            for (int shift = 8 - int(bits); shift >= 0; shift -= int(bits))
            {
                unsigned v = (q[i] >> shift) & mask;
                b = uint8_t(b | (v ^ previous) << shift);
                previous = v;
            }
            row[i] = b;
        }
    };
    switch (mode)
    {
    case 0x88:
        for (size_t i = 2; i < stride; i++)
            e[i] = plain[i] ^ plain[i - 2];
        break;
    case 0x8A:
        above(1, e);
        break;
    case 0x8B:
        above(2, e);
        break;
    case 0x8C:
        undelta(e, 1);
        break;
    case 0x8D:
        above(1, e);
        undelta(e, 1);
        break;
    case 0x8E:
        above(2, e);
        undelta(e, 2);
        break;
    case 0x8F:
        for (size_t i = 1; i < stride; i++)
            e[i] = plain[i] ^ plain[i - 1];
        break;
    default:
        break;
    }
    return e;
}

TEST(ClassicBitmapDecoderTest, RandomPicturesInEveryModeDecodeToTheirBits)
{
    std::mt19937 random(7);
    const int32_t width = 96, height = 24;
    const size_t stride = RyHyperCardBitmapStride(width);
    for (uint8_t mode = 0x88; mode <= 0x8F; mode++)
    {
        Bytes picture(stride * height);
        for (uint8_t &b : picture)
            b = uint8_t(random());
        Bytes data = {mode};
        for (size_t y = 0; y < size_t(height); y++)
        {
            Bytes plain(picture.begin() + y * stride, picture.begin() + (y + 1) * stride);
            Bytes e = EncodeRow(mode, plain, picture, y, stride);
            // In pieces of 4 data bytes, so that only the last ends the row.
            for (size_t at = 0; at < stride; at += 4)
            {
                data.push_back(uint8_t(4 << 4));
                data.insert(data.end(), e.begin() + at, e.begin() + at + 4);
            }
        }
        EXPECT_EQ(Decode(data, width, height), picture) << std::hex << int(mode);
    }
}

// A picture of one row of 4 bytes has 64 spare rows, 260 bytes in all: 496 zero bytes go past
// them, the other large counts land in them; none writes outside the output.
TEST(ClassicBitmapDecoderTest, CountsPastTheOutputStopAtItsEnd)
{
    const struct
    {
        const char *name;
        Bytes data;
        bool overruns;
    } rows[] = {
        {"496 zero bytes", {0xFF}, true},
        {"248 data bytes",
         []
         {
             Bytes d = {0xDF};
             d.resize(1 + 248, 0x11);
             return d;
         }(),
         false},
        {"31 row copies", {0xBF, 0x85}, false},
        {"31 rows of ones", {0xBF, 0x82}, false},
    };
    for (const auto &row : rows)
    {
        RyHyperCardClearStatus();
        Bytes rows = Decode(row.data, 32, 1);
        EXPECT_EQ(rows.size(), 4u) << row.name;
        EXPECT_EQ(RyHyperCardGetStatus().find("Error: ran off end of image") != std::string::npos,
                  row.overruns)
            << row.name;
    }
}

TEST(ClassicBitmapDecoderTest, UnknownOpcodeKeepsThePartialPicture)
{
    RyHyperCardClearStatus();
    Bytes rows = Decode({0x82, 0x87, 0x82}, 32, 2);
    EXPECT_EQ(rows, Rows({Row(255, 255, 255, 255), Row(0, 0, 0, 0)}));
    EXPECT_EQ(RyHyperCardGetStatus(), "Unknown BMAP opcode 87 at offset 1, line 1");
}

TEST(ClassicBitmapDecoderTest, SizesBeyondTheImageLimitsAreRefused)
{
    Bytes rows;
    EXPECT_FALSE(RyHyperCardDecodeBitmap(nullptr, 0, 40000, 10, rows));
    EXPECT_FALSE(RyHyperCardDecodeBitmap(nullptr, 0, 32, -1, rows));
    EXPECT_TRUE(RyHyperCardDecodeBitmap(nullptr, 0, 0, 0, rows));
    EXPECT_TRUE(rows.empty());
}

} // namespace

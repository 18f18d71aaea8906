// Reading classic card stacks: the three containers give the same records, the blocks' fields
// come from the right offsets in both format versions, the resource fork's icons, cursors and
// sounds, and every size or offset that points outside its block or fork refuses the file.
#include <gtest/gtest.h>

#include <cstring>

#include "objects/io/hypercard_conversion.h"
#include "objects/io/hypercard_import.h"
#include "objects/tests/classic_stack_writer.h"

namespace
{

using classic::Bytes;

// Every test reads through here, so each one starts with an empty status text and leaves no handle
// open. A handle that cannot be made is only an EXPECT failure, and the read is still tried.
RyIOStatus Read(const Bytes &file, RyHyperCardStack &record)
{
    // Some tests search the status text after a read; without the clearing, a message from an
    // earlier read could satisfy them.
    RyHyperCardClearStatus();
    RyIOHandle *handle = nullptr;
    EXPECT_TRUE(RyIOHandleCreateWithData(file.data(), file.size(), handle));
    RyIOStatus status = RyHyperCardReadStack(record, handle);
    RyIOHandleClose(handle);
    return status;
}

// BinHex files are built as text. Each char becomes one byte unchanged, so the bytes take the same
// path as the binary containers.
RyIOStatus Read(const std::string &text, RyHyperCardStack &record)
{
    return Read(Bytes(text.begin(), text.end()), record);
}

// The parts are joined in argument order with nothing between them, so an offset into the result
// is the sum of the sizes of the blocks before it.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &part : parts)
        classic::Append(out, part);
    return out;
}

// A stack of two cards on one background, in the format version asked for.
Bytes TwoCards(int version, const Bytes &extra = {})
{
    // The braces fill the Layer members by position: not a card, id 10, no bitmap, no background
    // id, no flags, no parts or contents yet, then name and script.
    classic::Layer background{false, 10, 0, 0, 0, {}, {}, "Back", "on openBackground\rend x"};
    classic::Part field;
    field.id = 1;
    // Type 2 makes the part come back among the layer's fields. The button below keeps the default
    // type 1 and comes back among the buttons.
    field.type = 2;
    field.name = "Notes";
    background.parts.push_back(field);
    classic::Layer first{true, 100, 0, 10, 0x40, {}, {}, "First", ""};
    classic::Part button;
    button.id = 2;
    button.name = "Go";
    // Byte 0xAD is the Mac Roman not-equal sign, which the reader must turn into <>, and each
    // carriage return must become a line feed.
    button.script = "on mouseUp\r  if x \xAD 1 then go next\rend mouseUp";
    first.parts.push_back(button);
    // A positive part id refers to a part of the background, here the field "Notes" with id 1. The
    // -2 on the next line refers to the card's own part 2, the button.
    first.contents.push_back({1, "Hello\rWorld", {}});
    first.contents.push_back({-2, "1", {}});
    classic::Layer second{true, 101, 0, 10, 0, {}, {}, "Caf\x8E", ""};
    // Two style runs, at characters 0 and 2, which are written only in version 2. They take 10
    // bytes and the text 3, so the content has the odd length 13 and needs a padding byte.
    second.contents.push_back({1, "Odd", {{0, 5}, {2, 6}}});
    // The page lists card 101 before card 100 while the card blocks come the other way round, so a
    // test can tell page order from block order. The LIST block stands before the page because it
    // holds the size of the page's entries, 8. Extra blocks go after the layers, just before the
    // tail.
    return Concat({classic::Stak(version, 640, 480, "on openStack\rend openStack"),
                   classic::List(version, 8), classic::Page(1, 8, {{101, 0x10}, {100, 0}}),
                   classic::LayerBlock(background, version), classic::LayerBlock(first, version),
                   classic::LayerBlock(second, version), extra, classic::Tail()});
}

// An icon is 32 by 32 pixels at one bit each: 32 × 32 / 8 = 128 bytes. One fill byte throughout
// lets a test recognise which icon it got.
Bytes Icon(uint8_t fill)
{
    return Bytes(128, fill);
}

// The image and the mask take 32 bytes each, and the hot spot follows at 64, vertical before
// horizontal. The values 3 and 5 differ so that swapped coordinates show.
Bytes Cursor()
{
    Bytes b(68, 0xF0);
    classic::Put16(b, 64, 3);
    classic::Put16(b, 66, 5);
    return b;
}

// Of these seven resources five are converted: two icons, one cursor and two sounds. The sound
// "Packed" has encode byte 3 and the ICN# has a type that is not converted, so both must be left
// out without failing the read.
Bytes Resources()
{
    return classic::ResourceFork(
        {{"ICON", 128, "Star", Icon(0x81)},
         {"ICON", 129, "", Icon(0xFF)},
         {"CURS", 300, "Hand", Cursor()},
         {"snd ", 8000, "Beep", classic::Sound(1, {0, 128, 255}, 22254, 60)},
         {"snd ", 8001, "Low", classic::Sound(2, {200}, 22254, 72)},
         {"snd ", 8002, "Packed", classic::Sound(2, {1, 2}, 22254, 60, 3)},
         {"ICN#", 128, "x", Bytes(256, 0)}});
}

TEST(ClassicStackReaderTest, HandWrittenForkMatchesTheWriter)
{
    // A version-2 STAK block of 2048 bytes: size 0x800, type "STAK", id -1, format byte 2 at
    // 108, card height 0x0100 at 440 and width 0x0200 at 442, script "x" at 1536.
    Bytes stak(2048, 0);
    const uint8_t head[] = {0x00, 0x00, 0x08, 0x00, 'S', 'T', 'A', 'K', 0xFF, 0xFF, 0xFF, 0xFF};
    std::memcpy(stak.data(), head, sizeof head);
    stak[108] = 0x02;
    stak[440] = 0x01, stak[441] = 0x00; // height 256
    stak[442] = 0x02, stak[443] = 0x00; // width 512
    stak[1536] = 'x';                   // script, zero-terminated by the padding
    // A TAIL block of 16 bytes, id 0.
    const Bytes tail = {0x00, 0x00, 0x00, 0x10, 'T', 'A', 'I', 'L', 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes file = Concat({stak, tail});
    // Ties the writer to bytes laid down by hand. The other tests build their input with the
    // writer, so an offset that writer and reader both had wrong would otherwise go unnoticed.
    EXPECT_EQ(file, Concat({classic::Stak(2, 512, 256, "x"), classic::Tail()}));
    RyHyperCardStack record;
    ASSERT_EQ(Read(file, record), kRyIOStatusNormal);
    EXPECT_EQ(record.version, 2u);
    EXPECT_EQ(record.width, 512);
    EXPECT_EQ(record.height, 256);
    EXPECT_EQ(record.script, "x");
}

TEST(ClassicStackReaderTest, ContainersGiveTheSameStack)
{
    Bytes data = TwoCards(2), resources = Resources();
    RyHyperCardStack raw, macbinary, binhex;
    ASSERT_EQ(Read(data, raw), kRyIOStatusNormal);
    ASSERT_EQ(Read(classic::MacBinary("Home", data, resources), macbinary), kRyIOStatusNormal);
    ASSERT_EQ(Read(classic::BinHex("Home", data, resources), binhex), kRyIOStatusNormal);
    // A raw file is the data fork alone, so it has nowhere to carry resources.
    EXPECT_TRUE(raw.icons.empty() && raw.cursors.empty() && raw.sounds.empty());
    for (const RyHyperCardStack *r : {&macbinary, &binhex})
    {
        // The name comes from the container's header, and both containers were given the same one.
        EXPECT_EQ(r->file_name, "Home");
        ASSERT_EQ(r->cards.size(), raw.cards.size());
        for (size_t i = 0; i < raw.cards.size(); i++)
        {
            EXPECT_EQ(r->cards[i].name, raw.cards[i].name);
            EXPECT_EQ(r->cards[i].buttons.size(), raw.cards[i].buttons.size());
            EXPECT_EQ(r->cards[i].contents.size(), raw.cards[i].contents.size());
        }
        // The counts leave out the ICN# resource and the packed sound of Resources().
        EXPECT_EQ(r->icons.size(), 2u);
        EXPECT_EQ(r->cursors.size(), 1u);
        EXPECT_EQ(r->sounds.size(), 2u);
    }
}

TEST(ClassicStackReaderTest, MacBinaryResourceForkFollowsThePaddedDataFork)
{
    // A data fork of 2536 bytes is padded to 2560: the resource fork starts at 128 + 2560. (A
    // fork of 1000 bytes cannot hold the STAK block, whose script starts at 1536.)
    Bytes free = classic::Finish(classic::Block("FREE", 0, 2536 - 2048 - 16));
    Bytes data = Concat({classic::Stak(2, 512, 342, ""), free, classic::Tail()});
    // 2048 for the stack block, 472 for the free block and 16 for the tail. The size must not be a
    // multiple of 128, or there would be no padding to test.
    ASSERT_EQ(data.size(), 2536u);
    Bytes file = classic::MacBinary("Home", data, Resources());
    // 128 + 2536 = 2664, which rounds up to 2688. The fork opens with the big-endian long
    // 0x00000100, so its third byte is 1 and its fourth 0; finding them here proves where the
    // writer put the fork.
    ASSERT_EQ(file[2688 + 2], 0x01); // the fork's data offset, 256
    ASSERT_EQ(file[2688 + 3], 0x00);
    RyHyperCardStack record;
    ASSERT_EQ(Read(file, record), kRyIOStatusNormal);
    EXPECT_EQ(record.icons.size(), 2u);
}

TEST(ClassicStackReaderTest, RefusedFiles)
{
    Bytes data = TwoCards(2), resources = Resources();
    std::string binhex = classic::BinHex("Home", data, resources);
    std::string no_name = binhex, no_colon = binhex;
    // The replacement has the same length, so nothing moves and only the identifying line is
    // wrong.
    no_name.replace(no_name.find("BinHex"), 6, "BinHax");
    // Keeps the identifying line but drops everything from the first colon on, so the start of the
    // coded data is never found, however much text follows.
    no_colon = no_colon.substr(0, no_colon.find(':')) + std::string(3000, 'x');
    Bytes version_3 = data;
    // In a raw file the stack block comes first, so the format byte lies at 108 of the file
    // itself. The formats accepted elsewhere in these tests are 0, 1 and 2.
    version_3[108] = 3;
    const struct
    {
        const char *name;
        Bytes file;
    } rows[] = {
        {"macbinary type", classic::MacBinary("Home", data, resources, "TEXT")},
        {"binhex type",
         [&]
         {
             std::string t = classic::BinHex("Home", data, resources, "TEXT");
             return Bytes(t.begin(), t.end());
         }()},
        {"no BinHex", Bytes(no_name.begin(), no_name.end())},
        {"no colon", Bytes(no_colon.begin(), no_colon.end())},
        {"format 3", version_3},
        {"short", Bytes(data.begin(), data.begin() + 2047)},
    };
    // The row "short" is one byte less than the 2048 of the stack block. Each row gets a fresh
    // record, and its name is printed on failure because the loop goes on to the next row.
    for (const auto &row : rows)
    {
        RyHyperCardStack record;
        EXPECT_EQ(Read(row.file, record), kRyIOStatusError) << row.name;
    }
}

TEST(ClassicStackReaderTest, BinHexRunsLineEndsAndEnd)
{
    // A script of 0x90 bytes and long runs: every run form of the coding.
    std::string script(300, 'a');
    // Four bytes of the run marker itself are coded as 0x90, 0, 0x90, 4: first the escaped byte,
    // then its run.
    script += "\x90\x90\x90\x90 b";
    Bytes data = Concat({classic::Stak(2, 512, 342, script), classic::Tail()});
    std::string text = classic::BinHex("Runs", data, {});
    // The identifying line ends at character 45, so a search from 60 can only find a line break
    // inside the coded data. That shows the reader has breaks to skip.
    ASSERT_NE(text.find("\r\n", 60), std::string::npos);
    // This stands after the closing colon, where decoding must already have stopped.
    text += "garbage that is not BinHex";
    RyHyperCardStack record;
    ASSERT_EQ(Read(text, record), kRyIOStatusNormal);
    EXPECT_EQ(record.script, RyHyperCardConvertScript(script));
    // Lengths beyond what the text can hold refuse it.
    Bytes huge = data;
    std::string short_text = classic::BinHex("Runs", data, Bytes(64, 1));
    // Cuts the end of the coded data and closes it with a colon again. The header still promises
    // the full fork lengths, which the text can no longer supply.
    short_text = short_text.substr(0, short_text.size() - 30) + ":";
    RyHyperCardStack cut;
    EXPECT_EQ(Read(short_text, cut), kRyIOStatusError);
}

TEST(ClassicStackReaderTest, UnknownBlockIsSkippedInAForkAndFailsInBinHex)
{
    // A well-formed block with a correct size, so a reader can step over it without knowing its
    // type.
    Bytes unknown = classic::Finish(classic::Block("XYZW", 5, 16));
    Bytes data = TwoCards(2, unknown);
    RyHyperCardStack raw, binhex;
    ASSERT_EQ(Read(data, raw), kRyIOStatusNormal);
    // The number is the type read as a big-endian long: X is 58, Y 59, Z 5a and W 57 in
    // hexadecimal.
    EXPECT_NE(RyHyperCardGetStatus().find("Error: unknown section type -> 58595a57"),
              std::string::npos);
    EXPECT_EQ(raw.cards.size(), 2u);
    // The same data fork is refused when it comes in BinHex, so an unknown block is tolerated or
    // not depending on the container.
    EXPECT_EQ(Read(classic::BinHex("Home", data, {}), binhex), kRyIOStatusError);
}

// The parameter is the format version, 1 or 2, that is handed to the writer for every block.
class ClassicStackVersionTest : public testing::TestWithParam<int>
{
};

TEST_P(ClassicStackVersionTest, BlocksReadAtTheirVersionsOffsets)
{
    int version = GetParam();
    RyHyperCardStack record;
    ASSERT_EQ(Read(TwoCards(version), record), kRyIOStatusNormal);
    // The writer stores 640 by 480 in both versions, but a version 1 stack has the fixed size 512
    // by 342.
    EXPECT_EQ(record.width, version == 2 ? 640 : 512);
    EXPECT_EQ(record.height, version == 2 ? 480 : 342);
    EXPECT_EQ(record.script, "on openStack\nend openStack");
    ASSERT_EQ(record.backgrounds.size(), 1u);
    EXPECT_EQ(record.backgrounds[0].id, 10u);
    EXPECT_EQ(record.backgrounds[0].fields.size(), 1u);
    EXPECT_EQ(record.backgrounds[0].fields[0].name, "Notes");
    ASSERT_EQ(record.cards.size(), 2u);
    const RyHyperCardLayer &first = record.cards[0];
    EXPECT_EQ(first.id, 100u);
    EXPECT_EQ(first.background_id, 10u);
    EXPECT_EQ(first.flags, 0x40);
    ASSERT_EQ(first.buttons.size(), 1u);
    EXPECT_EQ(first.buttons[0].script, "on mouseUp\n  if x <> 1 then go next\nend mouseUp");
    EXPECT_EQ(first.buttons[0].rect.left, 20);
    EXPECT_EQ(first.buttons[0].rect.right, 120);
    ASSERT_EQ(first.contents.size(), 2u);
    EXPECT_EQ(first.contents[0].text, "Hello\nWorld");
    // Part id 1 is positive, so the text belongs to a background part, yet it is kept with the
    // card and carries that card's id.
    EXPECT_FALSE(first.contents[0].card_part);
    EXPECT_EQ(first.contents[0].card_id, 100u);
    EXPECT_TRUE(first.contents[1].card_part);
    // The stored -2 is split into the card_part mark and the positive id 2.
    EXPECT_EQ(first.contents[1].part_id, 2);
    EXPECT_EQ(first.contents[1].text, "1");
    const RyHyperCardLayer &second = record.cards[1];
    // Mac Roman 0x8E becomes 0xE9, the Latin-1 code of the same accented e.
    EXPECT_EQ(second.name, "Caf\xE9");
    ASSERT_EQ(second.contents.size(), 1u);
    EXPECT_EQ(second.contents[0].text, "Odd");
    if (version == 2)
    {
        // Two runs were stored. The third is a closing run that starts at 3, the length of "Odd",
        // so each real run ends where the next one starts.
        ASSERT_EQ(second.contents[0].runs.size(), 3u);
        EXPECT_EQ(second.contents[0].runs[1].start, 2);
        EXPECT_EQ(second.contents[0].runs[1].style, 6);
        EXPECT_EQ(second.contents[0].runs[2].start, 3);
    }
    ASSERT_EQ(record.pages.size(), 2u);
    // Pages keep the order of the PAGE block, 101 before 100, although the cards above came in
    // block order. Flag 0x10 is what marks a card.
    EXPECT_EQ(record.pages[0].card_id, 101u);
    EXPECT_TRUE(record.pages[0].marked);
    EXPECT_FALSE(record.pages[1].marked);
    // The highest id here is that of card 101. The 0xFFFFFFFF in the stack block's header must not
    // count.
    EXPECT_EQ(record.max_id, 101u);
}

INSTANTIATE_TEST_SUITE_P(Versions, ClassicStackVersionTest, testing::Values(1, 2));

TEST(ClassicStackReaderTest, VersionOneIgnoresTheCardSize)
{
    // Format bytes 0 and 1 both mean version 1.
    for (int format : {0, 1})
    {
        RyHyperCardStack record;
        ASSERT_EQ(Read(Concat({classic::Stak(format, 640, 480, ""), classic::Tail()}), record),
                  kRyIOStatusNormal);
        EXPECT_EQ(record.version, 1u);
        EXPECT_EQ(record.width, 512);
        EXPECT_EQ(record.height, 342);
    }
}

TEST(ClassicStackReaderTest, PageEntriesEndAtIdZeroOrTheBlockEnd)
{
    // A zero id ends the list even when entries follow, so the 6 in the first row is not read.
    // Without one, the end of the block ends it.
    const struct
    {
        const char *name;
        Bytes page;
        size_t count;
    } rows[] = {
        {"id zero", classic::Page(1, 8, {{5, 0}, {0, 0}, {6, 0}}), 1},
        {"block end", classic::Page(1, 8, {{5, 0}, {6, 0}, {7, 0}}), 3},
        // 9000 entries of 8 bytes: past 64 KiB.
        {"large",
         []
         {
             std::vector<classic::PageEntry> entries;
             // Ids start at 1 because a 0 would end the page at once.
             for (uint32_t i = 1; i <= 9000; i++)
                 entries.push_back({i, 0});
             return classic::Page(1, 8, entries);
         }(),
         9000},
    };
    for (const auto &row : rows)
    {
        RyHyperCardStack record;
        // The LIST block must come before the page; a page read with no entry size known is
        // refused, as the last row of the size and offset test shows.
        Bytes file = Concat(
            {classic::Stak(2, 512, 342, ""), classic::List(2, 8), row.page, classic::Tail()});
        ASSERT_EQ(Read(file, record), kRyIOStatusNormal) << row.name;
        EXPECT_EQ(record.pages.size(), row.count) << row.name;
    }
}

TEST(ClassicStackReaderTest, ResourceForkIconsCursorsAndSounds)
{
    std::vector<classic::Resource> resources;
    // Seventeen icons are one more than a row of the icon image holds, which forces a second row.
    for (uint16_t i = 0; i < 17; i++)
        resources.push_back({"ICON", uint16_t(200 + i), "", Icon(uint8_t(i))});
    for (const classic::Resource &r : {classic::Resource{"CURS", 300, "Hand", Cursor()},
                                       classic::Resource{"ICN#", 128, "x", Bytes(256, 0)}})
        resources.push_back(r);
    resources.push_back({"snd ", 8000, "Beep", classic::Sound(1, {0, 128, 255}, 22254, 60)});
    resources.push_back({"snd ", 8001, "Low", classic::Sound(2, {200}, 22254, 72)});
    // A base note of 40 is 20 semitones below 60, so the rate 60000 would grow about 3.17 times,
    // far past 16 bits.
    resources.push_back({"snd ", 8002, "Fast", classic::Sound(2, {200}, 60000, 40)});
    resources.push_back({"snd ", 8003, "Packed", classic::Sound(2, {1}, 22254, 60, 3)});
    RyHyperCardStack record;
    ASSERT_EQ(
        Read(classic::MacBinary("Home", TwoCards(2), classic::ResourceFork(resources)), record),
        kRyIOStatusNormal);
    ASSERT_EQ(record.icons.size(), 17u);
    // Icons are laid out 16 to a row, 32 pixels apart: number 15 starts at 15 × 32 = 480, and
    // number 16 goes back to 0 one row down, at 32.
    EXPECT_EQ(record.icons[15].image_left, 480);
    EXPECT_EQ(record.icons[15].image_top, 0);
    EXPECT_EQ(record.icons[16].image_left, 0);
    EXPECT_EQ(record.icons[16].image_top, 32);
    EXPECT_EQ(record.icons[3].image[0], 3);
    ASSERT_EQ(record.cursors.size(), 1u);
    EXPECT_EQ(record.cursors[0].name, "Hand");
    EXPECT_EQ(record.cursors[0].hot_v, 3);
    EXPECT_EQ(record.cursors[0].hot_h, 5);
    // The resource has 32 bytes each for image and mask, and the record holds twice that for each.
    EXPECT_EQ(record.cursors[0].image.size(), 64u);
    EXPECT_EQ(record.cursors[0].mask.size(), 64u);
    EXPECT_NE(RyHyperCardGetStatus().find("Not converting ICN# id   128 \"x\""), std::string::npos);
    ASSERT_EQ(record.sounds.size(), 3u);
    // Stored samples are unsigned with silence at 128. Taking 128 from each gives signed ones: 0
    // becomes -128, 128 becomes 0 and 255 becomes 127.
    EXPECT_EQ(record.sounds[0].samples, (std::vector<int8_t>{-128, 0, 127}));
    EXPECT_EQ(record.sounds[0].rate, 22254);
    // Base note 72 is an octave above 60, so the rate is halved: 22254 / 2 = 11127.
    EXPECT_EQ(record.sounds[1].rate, 11127);
    // The raised rate is held at the largest 16-bit value instead of wrapping.
    EXPECT_EQ(record.sounds[2].rate, 65535);
}

// Each row breaks one size or offset of a good file; every one must refuse it.
TEST(ClassicStackReaderTest, SizesAndOffsetsOutsideTheirBlockRefuse)
{
    Bytes good = TwoCards(2);
    // These positions follow from the writer's sizes: 2048 for the stack block and 32 for the LIST
    // block. If either changes, the rows below damage some other field.
    size_t list = 2048, page = list + 32;
    size_t background = page + classic::Page(1, 8, {{101, 0x10}, {100, 0}}).size();
    Bytes resources = Resources();
    // The bytes are taken by value, so each row damages its own copy and the good file stays good
    // for the next.
    auto with = [](Bytes b, size_t at, uint32_t value, int width)
    {
        if (width == 4)
            classic::Put32(b, at, value);
        else if (width == 2)
            classic::Put16(b, at, uint16_t(value));
        else
            classic::Put8(b, at, uint8_t(value));
        return b;
    };
    // Above 0xFFFFFFFC a 32-bit id has three values left, 0xFFFFFFFD to 0xFFFFFFFF, which the part
    // and the two resource groups use up.
    const Bytes top = Concat({classic::Stak(2, 512, 342, ""),
                              classic::LayerBlock({true, 0xFFFFFFFC, 0, 0, 0, {{}}, {}, "", ""}, 2),
                              classic::Tail()});
    const Bytes sound = classic::Sound(2, {1, 2}, 22254, 60);
    // In the version 2 background block the part count is at 36, the content count at 44 and the
    // first part's size word at 50, which is where the rows below write.
    const struct
    {
        const char *name;
        Bytes file;
    } rows[] = {
        {"block below 8", with(good, list, 4, 4)},
        {"block past the fork", with(good, list, 0x7FFFFFF0, 4)},
        {"part count past the block", with(good, background + 36, 40, 2)},
        {"part size past the block", with(good, background + 50, 0x7000, 2)},
        {"content count past the block", with(good, background + 44, 9, 2)},
        {"stack script unterminated", Concat({[]
                                              {
                                                  Bytes s = classic::Stak(2, 512, 342, "");
                                                  // Fills the script area to the last byte so that the
                                                  // block holds no terminator. The tail that follows
                                                  // begins with a zero, so a search that ran past the
                                                  // block would find one there and wrongly succeed.
                                                  std::fill(s.begin() + 1536, s.end(), 'a');
                                                  return s;
                                              }(),
                                              classic::Tail()})},
        {"font count past the block",
         Concat({classic::Stak(2, 512, 342, ""), with(classic::Ftbl({{1, "Chicago"}}), 18, 50, 2),
                 classic::Tail()})},
        {"style count past the block",
         Concat({classic::Stak(2, 512, 342, ""), with(classic::Stbl({{1, 1, 0, 12}}), 18, 9, 2),
                 classic::Tail()})},
        {"resource data offset", classic::MacBinary("Home", good, with(resources, 0, 0x100000, 4))},
        {"resource type count",
         classic::MacBinary("Home", good,
                            [&]
                            {
                                // The resource map follows the data, which starts at 256, so its
                                // position is 256 plus the data length stored at bytes 8 to 11 of
                                // the fork.
                                uint32_t map =
                                    256 + (uint32_t(resources[8]) << 24 | resources[9] << 16 |
                                           resources[10] << 8 | resources[11]);
                                // The word at 28 of the map is the number of types less one. 900
                                // would mean 901 entries of 8 bytes, far more than the map holds.
                                return with(resources, map + 28, 900, 2);
                            }())},
        {"resource name list",
         classic::MacBinary("Home", good,
                            [&]
                            {
                                uint32_t map =
                                    256 + (uint32_t(resources[8]) << 24 | resources[9] << 16 |
                                           resources[10] << 8 | resources[11]);
                                // The word at 26 is the offset of the name list from the start of
                                // the map, and 0xFFF0 lies well past its end.
                                return with(resources, map + 26, 0xFFF0, 2);
                            }())},
        {"ids near the top",
         Concat({classic::Stak(2, 512, 342, ""),
                 classic::LayerBlock({true, 0xFFFFFFFE, 0, 0, 0, {{}}, {}, "", ""}, 2),
                 classic::Tail()})},
        // Room for the part and the two resource groups, none for the sound's clip.
        {"ids near the top, with a sound",
         classic::MacBinary("Top", top, classic::ResourceFork({{"snd ", 1, "", sound}}))},
        {"no tail", Bytes(good.begin(), good.end() - 16)},
        {"page entry size 0",
         Concat({classic::Stak(2, 512, 342, ""), classic::Page(1, 8, {{1, 0}}), classic::Tail()})},
    };
    for (const auto &row : rows)
    {
        RyHyperCardStack record;
        EXPECT_EQ(Read(row.file, record), kRyIOStatusError) << row.name;
    }
    RyHyperCardStack record;
    // The counterpart of the row with the sound: the same card without resources is accepted, so
    // that row fails for want of an id and not because of the high card id itself.
    EXPECT_EQ(Read(classic::MacBinary("Top", top, {}), record), kRyIOStatusNormal);
}

} // namespace

// The play, start and stop commands over player controls and the players made for video clips,
// and flip, rotate and crop over an image's pixels, each run from a button's handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/player/player.h"
#include "controls/video_clip.h"
#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/object/owned_handle.h"
#include "script/secure_mode_mask.h"
#include "stack/card/click_records.h"
#include "stack/control/kinds.h"
#include "testing/test_text.h"

namespace
{

// Logs every call into the fixture's list; fails to load a path holding "broken".
class LoggingPlatformPlayer : public RyPlatformPlayer
{
  public:
    explicit LoggingPlatformPlayer(std::vector<std::string> &log) : m_log(log) {}
    bool GetNativeView(void *&) override { return false; }
    bool SetParentView(void *) override { return true; }
    bool IsPlaying() override { return m_playing; }
    void Start(double rate) override
    {
        m_log.push_back("start");
        m_playing = rate != 0;
    }
    void Stop() override
    {
        m_log.push_back("stop");
        m_playing = false;
    }
    void Step(int32_t frames) override { m_log.push_back("step " + std::to_string(frames)); }
    bool LockFrameBitmap(const RyPlatformFrameSize &, RyBitmap *&) override { return false; }
    void UnlockFrameBitmap(RyBitmap *) override {}
    void SetProperty(uint32_t property, uint32_t type, const void *value) override
    {
        if (type != kRyPlatformPropertyTypePath) return;
        (void)property;
        m_path = Utf8(*static_cast<const RyStringRef *>(value));
        m_log.push_back("open " + m_path);
    }
    void GetProperty(uint32_t property, uint32_t type, void *r_value) override
    {
        if (property == kRyPlatformPlayerLoadFailed && type == kRyPlatformPropertyTypeBool)
            *static_cast<bool *>(r_value) = m_path.find("broken") != std::string::npos;
    }
    void CountTracks(uint32_t &) override {}
    bool FindTrack(uint32_t, uint32_t &) override { return false; }
    void SetTrackProperty(uint32_t, uint32_t, uint32_t, const void *) override {}
    void GetTrackProperty(uint32_t, uint32_t, uint32_t, void *) override {}

  private:
    std::vector<std::string> &m_log;
    std::string m_path;
    bool m_playing = false;
};

std::vector<std::string> &PlatformLog()
{
    static std::vector<std::string> log;
    return log;
}

class MediaImageCommandsTest : public HomeStackTest
{
  protected:
    void SetUp() override
    {
        HomeStackTest::SetUp();
        PlatformLog().clear();
        RyPlatformSetPlayerFactory([](bool) -> RyPlatformPlayer *
                                   { return new LoggingPlatformPlayer(PlatformLog()); });
        m_card->SetRect({0, 0, 200, 100});
    }
    void TearDown() override
    {
        HomeStackTest::TearDown();
        RyPlatformSetPlayerFactory(nullptr);
    }
    RyPlayer *AddPlayer(const char *name, const char *file)
    {
        auto *player = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
        player->SetId(m_home->NextObjectId());
        player->SetName(RyOwned<RyName>(RyNAME(name)));
        player->SetFileName(TestString(file));
        EXPECT_NE(m_card->AddControlOnTop(player), nullptr);
        m_home->AppendControl(player);
        (void)player->Open();
        return player;
    }
    static std::string Log()
    {
        std::string out;
        for (const std::string &call : PlatformLog())
            out += (out.empty() ? "" : ",") + call;
        PlatformLog().clear();
        return out;
    }
    // The players the play command made that are still there, by name.
    static std::string PlayCommandPlayers()
    {
        std::string out;
        for (RyPlayer *player = RyPlayerListFirst(); player != nullptr;
             player = player->GetNextPlayer())
            if (player->IsLive() && player->IsMadeByPlayCommand())
                out += (out.empty() ? "" : ",") + Utf8(RyNameGetString(player->GetName()));
        return out;
    }
};

TEST_F(MediaImageCommandsTest, CommandsDriveTheCardsPlayer)
{
    RyPlayer *player = AddPlayer("P", "/media/m.ogv");
    const struct
    {
        std::string script;
        const char *calls;
        bool paused;
        const char *out;
    } rows[] = {
        {"start player \"P\"", "open /media/m.ogv,start", false, ""},
        {"play pause player \"P\"", "stop", true, ""},
        {"play resume player \"P\"", "start", false, ""},
        {"play step forward player \"P\"", "step 1", false, ""},
        {"play step back player 1", "step -1", false, ""},
        {"stop player \"P\"", "stop", true, ""},
        {"play player id " + std::to_string(player->GetId()), "start", false, ""},
        {"stop playing player \"P\"", "stop", true, ""},
        // Another name finds no player: nothing changes and the result says so.
        {"play player \"Q\"\nput the result into gOut", "", true, "videoClip is not playing"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(RunInButton(row.script), row.out) << row.script;
        EXPECT_EQ(FirstExecError(), "") << row.script;
        EXPECT_EQ(Log(), row.calls) << row.script;
        EXPECT_EQ(player->HasState(kRyPlayerStatePaused), row.paused) << row.script;
    }
    // A player stopped is paused, never closed: it is the user's.
    EXPECT_TRUE(player->IsLive());
    EXPECT_TRUE(player->IsPrepared());
}

// The test programs' services know no files, so neither a movie file nor a clip's temporary
// file can be had here: nothing is left behind and the result says why.
TEST_F(MediaImageCommandsTest, AVideoClipThatCannotPlayLeavesNothing)
{
    auto *clip = new RyVideoClip;
    clip->SetName(RyOwned<RyName>(RyNAME("Intro")));
    ASSERT_TRUE(clip->SetText(TestString("movie bytes")));
    m_home->AddVideoClip(clip);
    const struct
    {
        const char *script, *result;
    } rows[] = {
        {"play videoclip \"no such movie\"", "no data in videoClip"},
        {"prepare videoclip \"no such movie\"", "no data in videoClip"},
        {"play videoclip \"INTRO\"", "error writing videoClip"},
        {"play videoclip id 99", "no data in videoClip"},
        {"play pause videoclip \"x\"", "videoClip is not playing"},
        {"play step forward videoclip", "videoClip is not playing"},
    };
    for (const auto &row : rows)
    {
        EXPECT_EQ(RunInButton(std::string(row.script) + "\nput the result into gOut"), row.result)
            << row.script;
        EXPECT_EQ(FirstExecError(), "") << row.script;
        EXPECT_EQ(PlayCommandPlayers(), "") << row.script;
        EXPECT_EQ(RunInButton("put the movies into gOut"), "done");
    }
    EXPECT_EQ(Log(), "");
    RunInButton("play pause videoclip id \"x\"");
    EXPECT_EQ(FirstExecError().substr(0, 3), "391");
}

// The play command's players: an action reaches one by name or id, or the newest without either;
// "movies" names them, and stopping one deletes it.
TEST_F(MediaImageCommandsTest, ActionsReachThePlayCommandsPlayers)
{
    RyPlayer *first = AddPlayer("First", "/media/one.ogv");
    first->InitForPlayCommand(TestString("/media/one.ogv"), false);
    RyPlayer *second = AddPlayer("Second", "/media/two.ogv");
    second->InitForPlayCommand(TestString("/media/two.ogv"), false);
    RyOwnedHandle first_handle = RyOwnedHandle::Retaining(first->GetHandle());
    RyOwnedHandle second_handle = RyOwnedHandle::Retaining(second->GetHandle());
    EXPECT_EQ(RunInButton("put the movies into gOut"), "Second\nFirst");
    EXPECT_EQ(Log(), "open /media/one.ogv,open /media/two.ogv");
    // A clip the play command shows answers to its name though no stack lists it.
    EXPECT_EQ(RunInButton("put exists(videoclip \"SECOND\") && exists(videoclip \"third\") "
                          "&& exists(videoclip 1) into gOut"),
              "true false false");
    EXPECT_EQ(RunInButton("play videoclip \"first\""), "");
    EXPECT_EQ(Log(), "start");
    EXPECT_EQ(RunInButton("play step forward videoclip"), "");
    EXPECT_EQ(Log(), "step 1");
    EXPECT_TRUE(RyObjectHandle::IsValid(second_handle));
    EXPECT_EQ(RunInButton("play videoclip id " + std::to_string(second->GetId())), "");
    EXPECT_EQ(Log(), "start");
    EXPECT_EQ(RunInButton("play stop videoclip\nput the movies into gOut"), "First");
    EXPECT_EQ(Log(), "stop");
    EXPECT_FALSE(RyObjectHandle::IsValid(second_handle));
    EXPECT_EQ(RunInButton("stop player \"First\"\nput the movies into gOut"), "done");
    EXPECT_FALSE(RyObjectHandle::IsValid(first_handle));
}

// Pixels 0xFF000000 | (x + 1) << 8 | (y + 1): each says where it was.
class ImageCommandsTest : public MediaImageCommandsTest
{
  protected:
    RyImage *AddImage(uint32_t width, uint32_t height)
    {
        auto *image = new RyImage;
        image->SetId(m_home->NextObjectId());
        image->SetRect({10, 10, uint16_t(width), uint16_t(height)});
        RyBitmap *bitmap = nullptr;
        EXPECT_TRUE(RyBitmapCreate(width, height, bitmap));
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                RyBitmapSetPixel(bitmap, x, y, 0xFF000000u | (x + 1) << 8 | (y + 1));
        EXPECT_TRUE(image->SetBitmap(bitmap, true));
        RyBitmapDestroy(bitmap);
        EXPECT_NE(m_card->AddControlOnTop(image), nullptr);
        m_home->AppendControl(image);
        return image;
    }
    // The picture as rows of "xy" places, rows split by "/".
    static std::string Places(RyImage &image)
    {
        RyBitmap *bitmap = nullptr;
        if (!image.CopyBitmap(false, bitmap)) return "(none)";
        std::string out;
        for (uint32_t y = 0; y < bitmap->height; y++)
        {
            if (y != 0) out += "/";
            for (uint32_t x = 0; x < bitmap->width; x++)
            {
                uint32_t pixel = RyBitmapGetPixel(bitmap, x, y);
                out += (pixel >> 24) == 0
                           ? std::string("..")
                           : std::to_string((pixel >> 8 & 0xFF)) + std::to_string(pixel & 0xFF);
            }
        }
        RyBitmapDestroy(bitmap);
        return out;
    }
};

TEST_F(ImageCommandsTest, FlipRotateAndCropChangeTheWholePicture)
{
    const struct
    {
        const char *script;
        const char *places;
    } rows[] = {
        {"flip image id # horizontal", "2111/2212"},
        {"flip image id # vertical", "1222/1121"},
        // Turns go anticlockwise.
        {"rotate image id # by 90", "2122/1112"},
        {"rotate image id # by -90", "1211/2221"},
        {"rotate image id # by 180", "2212/2111"},
        {"rotate image id # by 360", "1121/1222"},
        {"crop image id # to 10,10,11,12", "11/12"},
        {"crop image id # to 11,10,13,11", "21.."},
    };
    for (const auto &row : rows)
    {
        // A fresh image for each row, named by its id.
        RyImage *image = AddImage(2, 2);
        std::string script = row.script;
        script.replace(script.find('#'), 1, std::to_string(image->GetId()));
        EXPECT_EQ(RunInButton(script), "") << row.script;
        EXPECT_EQ(FirstExecError(), "") << row.script;
        EXPECT_EQ(Places(*image), row.places) << row.script;
        // The change is stored: the image no longer shows an editing picture.
        EXPECT_FALSE(image->IsEditing()) << row.script;
    }
}

TEST_F(ImageCommandsTest, AnImageShowingAFileIsNotEdited)
{
    RyImage *image = AddImage(2, 2);
    // Nothing is there, but the image refers to the file all the same.
    (void)image->SetFileName(TestString("/nowhere/picture.png"));
    const struct
    {
        const char *script;
        const char *code;
    } rows[] = {
        {"crop image 1 to 0,0,1,1", "136"},
        {"rotate image 1 by 90", "514"},
        // A file's picture has no pixels of its own to turn over; nothing is said.
        {"flip image 1 vertical", ""},
    };
    for (const auto &row : rows)
    {
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError().substr(0, 3), row.code) << row.script;
        EXPECT_FALSE(image->IsEditing()) << row.script;
    }
    // It is mirrored as it is drawn instead: each flip toggles its own flag, the file stays.
    EXPECT_EQ(image->GetFlipFlags(), kRyImageFlipVertical);
    const struct
    {
        const char *script;
        uint8_t flags;
    } flips[] = {
        {"flip image 1 horizontal", kRyImageFlipVertical | kRyImageFlipHorizontal},
        {"flip image 1 down", kRyImageFlipHorizontal},
        {"flip image 1 left", 0},
    };
    for (const auto &row : flips)
    {
        EXPECT_EQ(RunInButton(row.script), "") << row.script;
        EXPECT_EQ(FirstExecError(), "") << row.script;
        EXPECT_EQ(image->GetFlipFlags(), row.flags) << row.script;
        EXPECT_EQ(Utf8(image->GetFileName()), "/nowhere/picture.png") << row.script;
    }
    // The image being edited is one that shows a file: its selection cannot be flipped.
    RyObjectHandle::AssignFromObject(RyActiveImage, image);
    RunInButton("flip vertical");
    EXPECT_EQ(FirstExecError().substr(0, 3), "211");
    RyObjectHandle::AssignFromObject(RyActiveImage, nullptr);
}

TEST_F(ImageCommandsTest, TheSelectionFormsChangeTheActiveImagesSelection)
{
    RyImage *image = AddImage(2, 1);
    // Without an image being edited there is nothing to change.
    EXPECT_EQ(RunInButton("flip horizontal\nrotate by 90"), "");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_EQ(Places(*image), "1121");
    image->SelectAll();
    RyObjectHandle::AssignFromObject(RyActiveImage, image);
    EXPECT_EQ(RunInButton("flip horizontal"), "");
    image->EndEditing();
    EXPECT_EQ(Places(*image), "2111");
    RyObjectHandle::AssignFromObject(RyActiveImage, nullptr);
}

// The bytes of the raw export, ARGB, as the places of its pixels, and what reached gOut.
TEST_F(ImageCommandsTest, AnImageAndAnObjectSnapshotExportTheirPixels)
{
    RyImage *image = AddImage(2, 1);
    (void)image->Open();
    std::string id = std::to_string(image->GetId());
    const struct
    {
        std::string script;
        const char *out;
    } rows[] = {
        // The four orders of the two pixels 0xFF000101 and 0xFF000201; raw alone is ARGB.
        {"export image id " + id + " to tData as argb", "8:255,0,1,1,255,0,2,1"},
        {"export image id " + id + " to tData as abgr", "8:255,1,1,0,255,1,2,0"},
        {"export image id " + id + " to tData as rgba", "8:0,1,1,255,0,2,1,255"},
        {"export image id " + id + " to tData as bgra", "8:1,1,0,255,1,2,0,255"},
        {"export image id " + id + " to tData as raw", "8:255,0,1,1,255,0,2,1"},
        {"export snapshot from image id " + id + " to tData as argb", "8:255,0,1,1,255,0,2,1"},
        {"export snapshot from image id " + id + " at size 1,1 to tData as rgba", "4:"},
        {"export image id " + id + " to tData as png", "png"},
    };
    for (const auto &row : rows)
    {
        std::string out = RunInButton(
            row.script + "\nif byte 2 to 4 of tData is \"PNG\" then put \"png\" into gOut\n"
                         "else\nput the number of bytes in tData & \":\" into gOut\n"
                         "repeat with i = 1 to the number of bytes in tData\n"
                         "put byteToNum(byte i of tData) & \",\" after gOut\nend repeat\n"
                         "delete last char of gOut\nend if");
        EXPECT_EQ(FirstExecError(), "") << row.script;
        // The byte count leads, so a prefix pins the whole; the scaled pixel is a blend.
        EXPECT_EQ(out.substr(0, std::string(row.out).size()), row.out) << row.script;
    }
    // An image that shows nothing exports empty data; nothing to draw is 635, no file 189, a
    // closed object 191.
    RyImage *empty = AddImage(1, 1);
    empty->SetRect({0, 0, 0, 0});
    (void)empty->Open();
    EXPECT_EQ(RunInButton("put \"x\" into tData\nexport image id " +
                          std::to_string(empty->GetId()) +
                          " to tData as png\nput the number of bytes in tData into gOut"),
              "0");
    EXPECT_EQ(FirstExecError(), "");
    const struct
    {
        std::string script;
        const char *code;
    } errors[] = {
        {"export snapshot from this stack to tData as png", "635"},
        {"export snapshot from image id " + id + " to file \"/nowhere/x.png\" as png", "189"},
        {"export image id " + id + " to file \"/nowhere/x.png\" as png", "189"},
        {"export button 1 to tData as png", "191"},
    };
    for (const auto &row : errors)
    {
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError().substr(0, 3), row.code) << row.script;
    }
    // Open, the button is still no image.
    (void)m_button->Open();
    RunInButton("export button 1 to tData as png");
    EXPECT_EQ(FirstExecError().substr(0, 3), "192");
    m_button->Close();
    image->Close();
    empty->Close();
}

TEST_F(ImageCommandsTest, AnObjectsSnapshotImportsAsANewImage)
{
    RyImage *image = AddImage(2, 1);
    (void)image->Open();
    std::string id = std::to_string(image->GetId());
    EXPECT_EQ(RunInButton("import snapshot from image id " + id +
                          "\nput (word 1 of it is \"image\") && the number of images into gOut"),
              "true 2");
    EXPECT_EQ(FirstExecError(), "");
    auto *made = dynamic_cast<RyImage *>(m_card->FindControlByNumber(2, kRyTypeImage, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, image);
    EXPECT_EQ(Places(*made), "1121");
    EXPECT_EQ(made->GetRect().width, 2);
    EXPECT_EQ(made->GetRect().height, 1);
    const struct
    {
        const char *script, *code;
    } rows[] = {
        {"import snapshot from this stack", "636"},
        {"set the cantModify of this stack to true\nimport snapshot from image 1", "264"},
    };
    for (const auto &row : rows)
    {
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError().substr(0, 3), row.code) << row.script;
    }
    m_home->SetFlags(m_home->GetFlags() & ~uint32_t(kRyStackFlagCantModify));
    EXPECT_EQ(RunInButton("put the number of images into gOut"), "2");
    image->Close();
}

TEST_F(ImageCommandsTest, PaletteRecordsHoldTheirColours)
{
    const struct
    {
        const char *name;
        bool has_count;
        uint32_t count;
        const char *colors;
        const char *code;
        uint32_t kind, colours;
    } rows[] = {
        {"optimized without a count", false, 0, nullptr, "", 2, 256},
        {"optimized of one", true, 1, nullptr, "", 2, 1},
        {"optimized of 256", true, 256, nullptr, "", 2, 256},
        {"optimized of none", true, 0, nullptr, "706", 0, 0},
        {"optimized of 300", true, 300, nullptr, "706", 0, 0},
        {"two colours and an empty line", false, 0, "red\n\n0,0,255\n", "", 3, 2},
        {"no colours", false, 0, "", "705", 0, 0},
        {"not a colour", false, 0, "red\nnocolour", "705", 0, 0},
    };
    for (const auto &row : rows)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyExecPalette palette = {0, nullptr, 0};
        if (row.colors != nullptr)
            RyExecInterface::SetCustomPalette(context, TestString(row.colors), palette);
        else
            RyExecInterface::SetOptimizedPalette(context, row.has_count ? &row.count : nullptr,
                                                 palette);
        EXPECT_EQ(FirstExecError(), row.code) << row.name;
        EXPECT_EQ(palette.kind, row.kind) << row.name;
        EXPECT_EQ(palette.count, row.colours) << row.name;
        if (row.kind == 3)
        {
            ASSERT_NE(palette.colors, nullptr);
            EXPECT_EQ(palette.colors[0].red, 0xFFFF) << row.name;
            EXPECT_EQ(palette.colors[1].blue, 0xFFFF) << row.name;
            EXPECT_EQ(palette.colors[1].red, 0) << row.name;
        }
        RyExecInterface::FreePaletteRecord(palette);
    }
}

TEST_F(ImageCommandsTest, AWidgetArrayNeedsAKindAndAState)
{
    const struct
    {
        const char *script;
        const char *code;
    } rows[] = {
        {"put 1 into tA[\"x\"]\nimport widget from array tA", "873"},
        {"put empty into tA[\"$kind\"]\nput 1 into tA[\"$state\"][1]\n"
         "import widget from array tA",
         "873"},
        {"put \"com.x.w\" into tA[\"$kind\"]\nimport widget from array tA", "873"},
        {"put \"com.x.w\" into tA[\"$kind\"]\nput \"text\" into tA[\"$state\"]\n"
         "import widget from array tA",
         "873"},
        {"set the cantModify of this stack to true\nput \"com.x.w\" into tA[\"$kind\"]\n"
         "put 1 into tA[\"$state\"][1]\nimport widget from array tA",
         "134"},
        {"put \"com.x.w\" into tA[\"$KIND\"]\nput 1 into tA[\"$state\"][1]\n"
         "import widget from array tA",
         ""},
    };
    for (const auto &row : rows)
    {
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError().substr(0, 3), row.code) << row.script;
        m_home->SetFlags(m_home->GetFlags() & ~uint32_t(kRyStackFlagCantModify));
    }
}

// Without a screen no snapshot of it is had; privacy refused, a stack that cannot change and a
// window that is no number come first.
TEST_F(ImageCommandsTest, ScreenSnapshotsRefuseWithTheirErrors)
{
    const struct
    {
        const char *script;
        uint32_t secure_mask;
        bool cant_modify;
        const char *code;
    } rows[] = {
        {"import snapshot", 0, false, "903"},
        {"import snapshot from rect 0,0,10,10", 0, false, "903"},
        {"import snapshot from rect 0,0,10,10 of window 7", 0, false, "903"},
        {"import snapshot from rect 0,0,10,10", 1u << kRySecureModePrivacy, false, "685"},
        {"import snapshot from rect 0,0,10,10", 0, true, "264"},
        {"import snapshot from rect 0,0,10,10 of window \"w\"", 0, false, "261"},
        {"export snapshot from rect 0,0,10,10 to tData as png", 0, false, "191"},
        {"export snapshot from rect 0,0,10,10 of window \"w\" to tData as png", 0, false, "191"},
    };
    for (const auto &row : rows)
    {
        RySecureModeMask = row.secure_mask;
        m_home->SetFlag(row.cant_modify, kRyStackFlagCantModify);
        RunInButton(row.script);
        EXPECT_EQ(FirstExecError().substr(0, 3), row.code) << row.script;
        RySecureModeMask = 0;
        m_home->SetFlag(false, kRyStackFlagCantModify);
        EXPECT_EQ(m_card->FindControlByNumber(1, kRyTypeImage, 0), nullptr) << row.script;
    }
}

} // namespace

// A stack file with audio and video clips, saved and loaded back at each format: the clips come
// back whole and in order, the button before them and the substack after them still read, and
// saved again the file is the same; a converted classic stack with a sound does the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "controls/classic/stack_builder.h"
#include "controls/video_clip.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/hypercard_import.h"
#include "objects/modes/variant_factories.h"
#include "objects/system/facade.h"
#include "objects/tests/classic_stack_writer.h"
#include "objects/tests/stream_bytes.h"
#include "platform/linux/tests/engine/stack_file_support.h"
#include "stack/card/card.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

// Saves stacks that hold clips, loads them back, and compares the objects as well as the bytes of
// a second save. The fixture registers the kinds and makes the global dispatcher that RoundTrip
// saves through. One test builds its stack by hand for each of five formats, the other gets its
// stack from the classic importer. Both read the loaded clips through Clips, which follows the
// ring from the stack's head clip until it meets the head again and returns them in ring order, or
// an empty vector when there is no head.
std::vector<RyObject *> Clips(RyStack &stack, uint32_t type)
{
    std::vector<RyObject *> clips;
    // The empty() test lets the first pass through, where clip equals head; without it the loop
    // would end before taking anything. A single clip linked to itself is thus returned once.
    if (RyObject *head = stack.GetClips(type))
        for (RyObject *clip = head; clips.empty() || clip != head;
             clip = static_cast<RyObject *>(clip->Next()))
            clips.push_back(clip);
    return clips;
}

// Built with the byte count rather than as a C string, since samples may hold zero bytes, as the
// "Quiet" row does.
std::string SamplesOf(const RyAudioClip &clip)
{
    return std::string(reinterpret_cast<const char *>(clip.GetSamples()), clip.GetByteCount());
}

// Gives each test a fresh dispatcher in the global that RoundTrip uses. Teardown works backwards:
// the dispatcher is deleted while the predefined names still exist, and the global is cleared so
// that nothing later finds the deleted object.
class ClipStackFileTest : public BigEndianTest
{
  protected:
    void SetUp() override
    {
        BigEndianTest::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyButtonRegisterKind();
        RyAudioClipRegisterKind();
        RyVideoClipRegisterKind();
        RyDispatcher = new RyDispatch;
    }
    void TearDown() override
    {
        delete RyDispatcher;
        RyDispatcher = nullptr;
        // The kinds stay registered, as the engine's start-up leaves them for the tests after.
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        BigEndianTest::TearDown();
    }

    // Saves the stack (which the caller then drops), loads the file back and saves that again
    // beside it: the two files must be the same.
    std::unique_ptr<RyStack> RoundTrip(RyStack *stack, const std::string &name, uint32_t version)
    {
        std::string first = m_folder.PathOf(name.c_str());
        EXPECT_EQ(RyDispatcher->SaveStackFile(stack, Text(first), version), kRyIOStatusNormal);
        std::unique_ptr<RyStack> loaded(LoadStackFileAt(first));
        // A failed load is passed on as null for the caller to assert on, because the ASSERT
        // macros cannot be used in a function that returns a value.
        if (loaded == nullptr) return nullptr;
        // The first stack loaded is the engine's own, which is never saved over.
        RyDispatcher->RemoveStack(loaded.get());
        std::string again = m_folder.PathOf((name + "-again").c_str());
        EXPECT_EQ(RyDispatcher->SaveStackFile(loaded.get(), Text(again), version),
                  kRyIOStatusNormal);
        // Comparing whole files also catches data that was saved but lost or changed in loading,
        // even where no test reads that field back. Hex keeps a mismatch readable.
        EXPECT_EQ(HexOf(FileBytes(again)), HexOf(FileBytes(first)));
        return loaded;
    }

    RyTemporaryFolder m_folder{"ry_clip_stack"};
};

TEST_F(ClipStackFileTest, ClipsSaveLoadAndSaveAgainTheSameAtEveryFormat)
{
    for (uint32_t version : {2400u, 2700u, 5500u, 7000u, 8100u})
    {
        SCOPED_TRACE(version);
        RyStack *stack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(stack));
        // Holds the stack so that an assertion failing during the build still frees it, up to the
        // release() in the call to RoundTrip.
        std::unique_ptr<RyStack> owned(stack);
        stack->SetName(Name("Media"));
        stack->SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        auto *button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(Name("Before"));
        // Differs from the default for the reason given in the converted stack's test: default
        // margins are written differently after a load, and the two files would not match.
        button->SetLeftMargin(9);
        card->AttachControl(button, nullptr);

        // The rows vary format, channels, width, rate and loudness, and include a clip with no
        // samples. The strings with bytes in them carry explicit lengths, since "\x80\x00\x7f"
        // would otherwise stop at its zero after one byte. The rate is an unsigned 16-bit value:
        // 48000 fits, but read back as signed it would turn into -17536.
        struct AudioRow
        {
            const char *name;
            std::string samples;
            uint16_t format, channels, width, rate;
            int64_t loudness;
        } audio_rows[] = {
            {"Ring", std::string("\x01\x02\x03\x04", 4), kRyAudioFormatWave, 2, 2, 48000, 100},
            {"Quiet", std::string("\x80\x00\x7f", 3), kRyAudioFormatLinear, 1, 1, 11000, 30},
            {"Empty", "", kRyAudioFormatLinear, 1, 1, 8000, 100},
        };
        for (const AudioRow &row : audio_rows)
        {
            auto *clip = new RyAudioClip;
            clip->SetName(Name(row.name));
            std::unique_ptr<uint8_t[]> samples;
            // For the empty row the pointer stays null and goes in with a length of 0.
            if (!row.samples.empty())
            {
                samples = std::make_unique<uint8_t[]>(row.samples.size());
                std::copy(row.samples.begin(), row.samples.end(), samples.get());
            }
            // The clip takes over the buffer through the moved pointer, which is why the row's
            // bytes are copied to the heap first.
            clip->SetSamples(std::move(samples), uint32_t(row.samples.size()), row.format,
                             row.channels, row.width, row.rate);
            clip->SetLoudness(row.loudness);
            // The clips must be added in row order, because the check after loading matches clip i
            // with row i.
            stack->AddAudioClip(clip);
        }
        auto *video = new RyVideoClip;
        video->SetName(Name("Movie"));
        ASSERT_TRUE(video->SetText(RySTR("not really a movie")));
        video->SetScale(0.5);
        uint16_t rate = 24;
        video->SetFrameRate(&rate);
        stack->AddVideoClip(video);
        // What follows the clips must still be read.
        RyStack *substack = nullptr;
        ASSERT_TRUE(RyModeCreateStack(substack));
        substack->SetName(Name("After"));
        substack->SetId(2000);
        auto *sub_card = new RyCard;
        sub_card->SetId(substack->NextObjectId());
        substack->AddCard(sub_card);
        stack->AppendSubstack(substack);
        substack->SetOwner(stack);

        // The version in the name keeps the passes apart in their shared folder: the first writes
        // media2400 and media2400-again.
        std::unique_ptr<RyStack> loaded =
            RoundTrip(owned.release(), "media" + std::to_string(version), version);
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(loaded->GetCards()->FindControlByName(Name("Before"), kRyTypeButton, 0), nullptr);
        std::vector<RyObject *> audio = Clips(*loaded, kRyTypeAudioClip);
        ASSERT_EQ(audio.size(), std::size(audio_rows));
        for (size_t i = 0; i < audio.size(); i++)
        {
            const AudioRow &row = audio_rows[i];
            // Clips returns plain object pointers, so the cast also proves that the loaded object
            // is of the right class.
            auto *clip = dynamic_cast<RyAudioClip *>(audio[i]);
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(Utf8(RyNameGetString(clip->GetName())), row.name);
            EXPECT_EQ(clip->GetOwner(), loaded.get());
            EXPECT_EQ(HexOf(SamplesOf(*clip)), HexOf(row.samples)) << row.name;
            EXPECT_EQ(clip->GetFormat(), row.format) << row.name;
            EXPECT_EQ(clip->GetChannels(), row.channels) << row.name;
            EXPECT_EQ(clip->GetWidth(), row.width) << row.name;
            EXPECT_EQ(clip->GetRate(), row.rate) << row.name;
            EXPECT_EQ(clip->GetLoudness(), row.loudness) << row.name;
        }
        std::vector<RyObject *> videos = Clips(*loaded, kRyTypeVideoClip);
        ASSERT_EQ(videos.size(), 1u);
        auto *read_video = dynamic_cast<RyVideoClip *>(videos[0]);
        ASSERT_NE(read_video, nullptr);
        RyOwned<RyString> text;
        ASSERT_TRUE(read_video->GetText(text.out()));
        EXPECT_EQ(Utf8(text), "not really a movie");
        // The scale comes back as a fraction of 65535: 0.5 * 65535 is 32767.5, which is cut to
        // 32767, so the value read is slightly under one half.
        EXPECT_DOUBLE_EQ(read_video->GetScale(), 32767 / 65535.0);
        uint16_t read_rate = 0;
        EXPECT_TRUE(read_video->GetFrameRate(read_rate));
        EXPECT_EQ(read_rate, 24);
        RyStack *read_substack = loaded->GetFirstSubstack();
        ASSERT_NE(read_substack, nullptr);
        EXPECT_EQ(Utf8(RyNameGetString(read_substack->GetName())), "After");
    }
}

TEST_F(ClipStackFileTest, AConvertedClassicStackWithASoundComesBackWhole)
{
    classic::Part part;
    part.id = 1;
    part.type = 1; // a button
    part.name = "Play";
    classic::Layer card{true, 100, 0, 0, 0, {part}, {}, "", ""};
    classic::Bytes data;
    // The data fork is these blocks joined in this order: the stack block, the one card layer,
    // then the tail.
    for (const classic::Bytes &block :
         {classic::Stak(2, 512, 342, ""), classic::LayerBlock(card, 2), classic::Tail()})
        classic::Append(data, block);
    // The sound lies in the resource fork, apart from the card data. Its name, "Beep", is the one
    // the imported clip is expected to carry.
    classic::Bytes resources = classic::ResourceFork({
        {"snd ", 500, "Beep", classic::Sound(1, {0x00, 0x80, 0xFF}, 22254, 60)},
    });
    classic::Bytes file = classic::MacBinary("Sounds", data, resources);
    // Start-up's converter, with the templates it copies its controls from.
    RyHyperCardSetBuilder(RyHyperCardBuildStack);
    RyTemplatesCreate();
    RyIOHandle *handle = nullptr;
    ASSERT_TRUE(RyIOHandleCreateWithData(file.data(), file.size(), handle));
    RyStack *stack = nullptr;
    RyIOStatus status = RyHyperCardImport(Text("/some/folder/Sounds").get(), handle, stack);
    // Closed before the status is asserted, so a failed import does not leave the handle open.
    RyIOHandleClose(handle);
    ASSERT_EQ(status, kRyIOStatusNormal);
    ASSERT_NE(stack, nullptr);
    ASSERT_EQ(Clips(*stack, kRyTypeAudioClip).size(), 1u);
    // Margins of its own, so that the button's record is the same on every save (a button
    // with the default margins writes them differently once read back).
    auto *button = dynamic_cast<RyButton *>(
        stack->GetCards()->FindControlByName(Name("Play"), kRyTypeButton, 0));
    ASSERT_NE(button, nullptr);
    button->SetLeftMargin(9);

    std::unique_ptr<RyStack> loaded = RoundTrip(stack, "converted", 8100);
    ASSERT_NE(loaded, nullptr);
    std::vector<RyObject *> clips = Clips(*loaded, kRyTypeAudioClip);
    ASSERT_EQ(clips.size(), 1u);
    auto *clip = dynamic_cast<RyAudioClip *>(clips[0]);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(clip->GetName())), "Beep");
    // Signed samples, each byte less 128, at the sound's rate.
    EXPECT_EQ(HexOf(SamplesOf(*clip)), "80007f");
    EXPECT_EQ(clip->GetRate(), 22254);
    ASSERT_NE(loaded->GetCards(), nullptr);
    EXPECT_NE(loaded->GetCards()->FindControlByName(Name("Play"), kRyTypeButton, 0), nullptr);
    // Dropped by hand, since the pointer would otherwise keep the stack alive past the freeing of
    // the templates on the next line.
    loaded.reset();
    RyTemplatesFree();
}

} // namespace

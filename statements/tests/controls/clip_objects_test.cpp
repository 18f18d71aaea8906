// Audio and video clips in their stacks, reached from a handler of a button on a real stack:
// the ids and messages they get when they join, the chunk levels that name them by place, id
// or name, how many a stack counts, and what deleting one leaves.
#include <gtest/gtest.h>

#include <string>

#include "controls/audio_clip.h"
#include "controls/video_clip.h"
#include "exec/tests/object_test_support.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "platform/interface/screen_context.h"
#include "script/tests/command_run_support.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

// Answers "(none)" for a null object or one whose long id cannot be formatted, so a comparison
// with it fails with readable text instead of reading through a null pointer.
std::string LongId(RyObject *object)
{
    RyOwned<RyString> id;
    if (object == nullptr || !object->FormatNameProperty(kRyPropertyLongId, 0, id.out()))
        return "(none)";
    return Utf8(id);
}

// The script that adds the message's name to gOut.
std::string Logging(const char *message)
{
    return std::string("global gOut\non ") + message + "\nput \"" + message +
           " \" after gOut\nend " + message + "\n";
}

// The fixture builds two stacks with one card each and runs the scripts from a button on Home's
// card. Home holds the audio clips Beep and Chime, in that order, and the video clip Intro; Other
// holds only the audio clip Far. The counts and places in the tests rest on this: two audio clips
// and one video clip in Home, one and none in Other.
class ClipObjectsTest : public CommandRunTest
{
  protected:
    void SetUp() override
    {
        CommandRunTest::SetUp();
        ASSERT_TRUE(RyDeletionPoolsInitialize());
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        ASSERT_TRUE(RyEngineListsCreate());
        // The dispatcher has to exist before the first MakeStack, which asks it for its stacks and
        // appends the new one to it.
        RyDispatcher = new RyDispatch;
        m_home = MakeStack("Home");
        m_other = MakeStack("Other");
        m_button = new TestButton;
        m_button->SetId(m_home->NextObjectId());
        EXPECT_NE(m_home->GetCards()->AddControlOnTop(m_button), nullptr);
        m_home->AppendControl(m_button);
        RyObjectHandle::AssignFromObject(RyDefaultStack, m_home);
        m_beep = AddAudio(m_home, "Beep");
        m_chime = AddAudio(m_home, "Chime");
        m_intro = AddVideo(m_home, "Intro");
        m_far = AddAudio(m_other, "Far");
    }
    void TearDown() override
    {
        // The default stack is let go before the stacks are destroyed. The deletion pool is
        // drained both before and after the dispatcher is deleted, so that objects waiting from
        // the test and objects put there by the deletion are gone before the pools themselves are
        // finalized.
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyEngineListsFree();
        RyScreenContextGet().ClearTimedMessages();
        RyDeletionPoolDrainCurrent();
        delete RyDispatcher;
        RyDispatcher = nullptr;
        RyDeletionPoolDrainCurrent();
        RyDeletionPoolsFinalize();
        RyLogicalFontTableReset();
        RyPredefinedNamesFinalize();
        CommandRunTest::TearDown();
    }

    // The first stack made is owned by the dispatcher, a later one by the first stack, so Home
    // owns Other. The head of the list is read before the new stack is appended; afterwards the
    // first stack would find itself there and become its own owner.
    static RyStack *MakeStack(const char *name)
    {
        auto *stack = new RyStack;
        stack->SetName(RyOwned<RyName>(RyNAME(name)));
        RyStack *first = RyDispatcher->GetStacks();
        stack->SetOwner(first != nullptr ? static_cast<RyObject *>(first) : RyDispatcher);
        RyDispatcher->AppendStack(stack);
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        return stack;
    }
    // The script is set and parsed before the clip joins the stack, because joining is what sends
    // the new-clip message. A script set afterwards would miss it.
    static RyAudioClip *AddAudio(RyStack *stack, const char *name, const std::string &script = "")
    {
        auto *clip = new RyAudioClip;
        clip->SetName(RyOwned<RyName>(RyNAME(name)));
        SetScript(*clip, script);
        stack->AddAudioClip(clip);
        return clip;
    }
    static RyVideoClip *AddVideo(RyStack *stack, const char *name, const std::string &script = "")
    {
        auto *clip = new RyVideoClip;
        clip->SetName(RyOwned<RyName>(RyNAME(name)));
        SetScript(*clip, script);
        stack->AddVideoClip(clip);
        return clip;
    }
    static void SetScript(RyObject &object, const std::string &script)
    {
        if (script.empty()) return;
        object.SetScript(Text(script));
        EXPECT_TRUE(object.ParseScript());
    }

    static RyObject *Newest(RyStack *stack, uint32_t type)
    {
        RyObject *head = stack->GetClips(type);
        // The clips form a ring, so the one before the head is the last one added. An empty list
        // has no head and gives null.
        return head != nullptr ? static_cast<RyObject *>(head->Prev()) : nullptr;
    }
    std::string RunInButton(const std::string &body)
    {
        // The status is kept in m_status and gOut is returned whether or not the script failed. A
        // body run this way has to declare gOut as global itself.
        m_status = RunTestHandlerIn(m_button, body);
        return Global("gOut");
    }
    // The body's line put into gOut, with the ids of the clips for their names in braces.
    std::string Fill(std::string text) const
    {
        const std::pair<const char *, RyObject *> names[] = {
            {"{beep}", m_beep}, {"{chime}", m_chime}, {"{intro}", m_intro}, {"{far}", m_far}};
        // The search starts again from the front after each replacement. It ends because an id is
        // written in digits and so cannot bring back a word in braces. A text without such words,
        // such as "Beep", comes back unchanged, so the rows can pass their expected column through
        // here too.
        for (const auto &[word, clip] : names)
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word))
                text.replace(at, std::string(word).size(), std::to_string(clip->GetId()));
        return text;
    }

    RyStack *m_home = nullptr;
    RyStack *m_other = nullptr;
    TestButton *m_button = nullptr;
    RyAudioClip *m_beep = nullptr;
    RyAudioClip *m_chime = nullptr;
    RyVideoClip *m_intro = nullptr;
    RyAudioClip *m_far = nullptr;
};

TEST_F(ClipObjectsTest, AClipJoiningAStackTakesItsNextIdAndHearsItsNewMessage)
{
    // The stack's own id stands for the last id it gave out. The first newcomer therefore gets
    // that id plus 1 and the second plus 2, across both kinds of clip. It must be read before the
    // clips join.
    uint32_t next = m_home->GetId() + 1;
    RyAudioClip *audio = AddAudio(m_home, "Ping", Logging("newAudioclip"));
    RyVideoClip *video = AddVideo(m_home, "Reel", Logging("newVideoclip"));
    EXPECT_EQ(audio->GetId(), next);
    EXPECT_EQ(video->GetId(), next + 1);
    EXPECT_EQ(audio->GetOwner(), m_home);
    EXPECT_EQ(audio->GetStack(), m_home);
    EXPECT_EQ(Global("gOut"), "newAudioclip newVideoclip ");
    EXPECT_EQ(m_home->CountClips(kRyTypeAudioClip), 3u);
    EXPECT_EQ(m_home->CountClips(kRyTypeVideoClip), 2u);
}

TEST_F(ClipObjectsTest, ClipLevelsFindTheirClipByPlaceIdOrName)
{
    // The words in braces stand for ids that are not known until the fixture has run. Note the row
    // with "2" as text: no clip has that name, and the text is taken as a place, so it finds
    // Chime, the second audio clip.
    const CommandRow rows[] = {
        {"by name", "the id of audioClip \"Beep\"", "{beep}"},
        {"by caseless name and short word", "the id of ac \"chime\"", "{chime}"},
        {"by number", "the id of audioClip 2", "{chime}"},
        {"by a number as text", "the id of audioClip \"2\"", "{chime}"},
        {"by ordinal", "the id of first audioClip", "{beep}"},
        {"by last", "the id of last audioClip", "{chime}"},
        {"by id", "the id of audioClip id {chime}", "{chime}"},
        {"by name with its type word",
         "the id of audioClip (\"audioclip \" & quote & \"Beep\" & quote)", "{beep}"},
        {"a video clip", "the id of videoClip 1", "{intro}"},
        {"a video clip of a named stack", "the id of vc \"Intro\" of stack \"Home\"", "{intro}"},
        {"an audio clip of another stack", "the id of audioClip \"Far\" of stack \"Other\"",
         "{far}"},
        {"the short name", "the short name of audioClip 1", "Beep"},
        {"the number of audio clips", "the number of audioClips", "2"},
        {"the number of video clips", "the number of vcs of stack \"Home\"", "1"},
        {"no clips", "the number of videoClips of stack \"Other\"", "0"},
    };
    for (const CommandRow &row : rows)
    {
        EXPECT_EQ(RunInButton("global gOut\nput " + Fill(row.body) + " into gOut"),
                  Fill(row.expected))
            << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
    }
}

TEST_F(ClipObjectsTest, AClipLevelThatNamesNoClipFailsWithNoSuchObject)
{
    // These all end in the same lookup error. The row with {intro} uses an id that does exist in
    // Home but belongs to a video clip, so an id lookup must also respect the kind. Far exists
    // too, but only in Other, and is not found without naming that stack.
    const CommandRow rows[] = {
        {"an unknown name", "audioClip \"Nope\"", "89"},
        {"a place beyond the list", "audioClip 3", "89"},
        {"a place of zero", "audioClip 0", "89"},
        {"an id of another kind", "audioClip id {intro}", "89"},
        {"a clip of another stack", "audioClip \"Far\"", "89"},
        {"a stack without video clips", "videoClip 1 of stack \"Other\"", "89"},
        {"this clip", "this audioClip", "89"},
    };
    for (const CommandRow &row : rows)
    {
        RunInButton("put the id of " + Fill(row.body) + " into tId");
        EXPECT_EQ(FirstExecError(), row.expected) << row.name;
    }
}

// The clips get scripts that log their deletion, so gOut shows that the message arrived before the
// clip left. After each deletion the test looks at the handle, the stack's count, the lookup by id
// and the pool.
TEST_F(ClipObjectsTest, ADeletedClipGetsItsMessageLeavesItsStackAndWaitsInItsPool)
{
    struct Row
    {
        const char *name;
        RyObject *clip;
        const char *command;
        uint32_t type;
        // How many clips of this type Home still has afterwards: 2 audio clips less 1 leaves 1,
        // and 1 video clip less 1 leaves 0.
        uint32_t left;
    };
    RyAudioClip *chime = m_chime;
    SetScript(*chime, Logging("deleteAudioclip"));
    SetScript(*m_intro, Logging("deleteVideoclip"));
    const Row rows[] = {
        {"an audio clip by name", chime, "delete audioClip \"Chime\"", kRyTypeAudioClip, 1},
        {"a video clip by number", m_intro, "delete videoClip 1", kRyTypeVideoClip, 0},
    };
    for (const Row &row : rows)
    {
        // The handle is retained before the deletion so that it can still be asked afterwards
        // whether its object is valid. It is released at the end of the row.
        RyObjectHandle *handle = RyObjectHandle::Retain(row.clip->GetHandle());
        EXPECT_EQ(
            RunInButton("global gOut\nput empty into gOut\n" + std::string(row.command)),
            std::string(row.type == kRyTypeAudioClip ? "deleteAudioclip " : "deleteVideoclip "))
            << row.name;
        EXPECT_EQ(FirstExecError(), "") << row.name;
        EXPECT_FALSE(RyObjectHandle::IsValid(handle)) << row.name;
        EXPECT_EQ(m_home->CountClips(row.type), row.left) << row.name;
        // The clip is still read here after its deletion. That works because it waits in the pool
        // until the drain at the end of the row; moving the drain up would leave row.clip
        // dangling.
        EXPECT_EQ(m_home->FindClipById(row.type, row.clip->GetId()), nullptr) << row.name;
        EXPECT_NE(RyDeletionPoolGetCurrent()->objects, nullptr) << row.name;
        RyObjectHandle::Release(handle);
        // Draining per row also keeps the pool check honest: the next row would otherwise find the
        // previous clip there.
        RyDeletionPoolDrainCurrent();
    }
    // The clip that stays is still found, now first of its list.
    EXPECT_EQ(RunInButton("global gOut\nput the short name of audioClip 1 into gOut"), "Beep");
}

TEST_F(ClipObjectsTest, ADeletedStackTakesItsClipsWithIt)
{
    // Far itself may be gone once its stack is deleted, so the test asks the retained handle and
    // does not touch m_far again.
    RyObjectHandle *handle = RyObjectHandle::Retain(m_far->GetHandle());
    RunInButton("delete stack \"Other\"");
    EXPECT_EQ(FirstExecError(), "");
    EXPECT_FALSE(RyObjectHandle::IsValid(handle));
    RyObjectHandle::Release(handle);
}

TEST_F(ClipObjectsTest, DeletingAClipThatIsNotThereChangesNothing)
{
    RunInButton("delete audioClip \"Nope\"");
    EXPECT_EQ(FirstExecError(), "89");
    EXPECT_EQ(m_home->CountClips(kRyTypeAudioClip), 2u);
}

// Far is an audio clip of the other stack and Beep is no video clip, so neither is in the list it
// is to be removed from. Far's script would log a deletion message, which makes the empty gOut
// meaningful, and both counts have to stay.
TEST_F(ClipObjectsTest, RemovingAClipOfAnotherListSendsNothingAndKeepsBoth)
{
    SetScript(*m_far, Logging("deleteAudioclip"));
    m_home->RemoveAudioClip(m_far);
    m_home->RemoveVideoClip(m_beep);
    EXPECT_EQ(Global("gOut"), "");
    EXPECT_EQ(m_home->CountClips(kRyTypeAudioClip), 2u);
    EXPECT_EQ(m_other->CountClips(kRyTypeAudioClip), 1u);
}

TEST(AudioClipTest, LoudnessIsClampedAndFlaggedUnlessFull)
{
    // Values outside 0 to 100 are pulled to the nearer end: 250 is stored as 100 and -5 as 0. The
    // flag follows the stored value, not the one given, so 250 ends up without it, just as 100
    // does.
    struct Row
    {
        int64_t set;
        uint16_t stored;
        bool flagged;
    } rows[] = {{50, 50, true}, {250, 100, false}, {-5, 0, true}, {100, 100, false}};
    for (const Row &row : rows)
    {
        RyAudioClip clip;
        EXPECT_EQ(clip.SetLoudness(row.set), row.stored) << row.set;
        EXPECT_EQ(clip.GetLoudness(), row.stored) << row.set;
        EXPECT_EQ((clip.GetFlags() & kRyAudioClipFlagLoudness) != 0, row.flagged) << row.set;
    }
    RyAudioClip clip;
    EXPECT_FALSE(clip.IsTemporary());
    clip.MarkTemporary();
    EXPECT_TRUE(clip.IsTemporary());
}

// One script copies Beep, one copies Intro and one cuts Chime, all into Other. A copy must be a
// new object, while a cut must hand over the same object under a new id. The contents of the
// copies are compared after the loop, when Other's audio clips are Far, Beep's copy and Chime in
// that order.
TEST_F(ClipObjectsTest, ACopiedClipJoinsTheDestinationAndACutOneMoves)
{
    auto samples = std::make_unique<uint8_t[]>(4);
    // Gives the bytes 0x01, 0x11, 0x21 and 0x31, which the copy is compared with at the end.
    for (uint8_t i = 0; i < 4; i++)
        samples[i] = uint8_t(0x10 * i + 1);
    m_beep->SetSamples(std::move(samples), 4, kRyAudioFormatWave, 2, 1, 11025);
    (void)m_beep->SetLoudness(40);
    ASSERT_TRUE(m_intro->SetText(Text("movie bytes")));
    m_intro->SetScale(2.5);
    SetScript(*m_chime, Logging("deleteAudioclip"));
    // Beep and Intro have no script of their own, so the new-clip messages are logged by the stack
    // they join. Chime logs its own deletion, which is why the cut row expects the delete message
    // first and the new one after it.
    m_other->SetScript(Text(Logging("newAudioclip") + Logging("newVideoclip")));
    EXPECT_TRUE(m_other->ParseScript());
    const struct
    {
        const char *command;
        RyObject *source;
        uint32_t type;
        bool moves;
        const char *heard;
    } rows[] = {
        {"copy audioClip \"Beep\" to stack \"Other\"", m_beep, kRyTypeAudioClip, false,
         "newAudioclip "},
        {"copy videoClip 1 to stack \"Other\"", m_intro, kRyTypeVideoClip, false, "newVideoclip "},
        {"cut audioClip \"Chime\" to stack \"Other\"", m_chime, kRyTypeAudioClip, true,
         "deleteAudioclip newAudioclip "},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.command);
        uint32_t home_count = m_home->CountClips(row.type);
        uint32_t other_count = m_other->CountClips(row.type);
        // The id is saved before the command because a cut clip gets a new one in Other. The
        // lookup in Home further down needs the old id.
        uint32_t source_id = row.source->GetId();
        // Every clip made so far in Other has an id below the one the newcomer gets.
        uint32_t other_last = Newest(m_other, kRyTypeAudioClip)->GetId();
        std::string it = RunInButton("global gOut\nput empty into gOut\n" +
                                     std::string(row.command) + "\nput it after gOut");
        EXPECT_EQ(FirstExecError(), "");
        EXPECT_EQ(m_home->CountClips(row.type), home_count - (row.moves ? 1 : 0));
        EXPECT_EQ(m_other->CountClips(row.type), other_count + 1);
        RyObject *newest = Newest(m_other, row.type);
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest == row.source, row.moves);
        EXPECT_EQ(newest->GetOwner(), m_other);
        EXPECT_GT(newest->GetId(), other_last);
        EXPECT_TRUE(newest->HasName(row.source->GetName()));
        // The script puts "it" after whatever the messages logged, so gOut holds the message names
        // followed by the long id of the clip that arrived.
        EXPECT_EQ(it, row.heard + LongId(newest));
        if (row.moves)
        {
            EXPECT_EQ(m_home->FindClipById(row.type, source_id), nullptr);
        }
    }
    // The copies carry the sound, the frames and their settings.
    RyObject *far = m_other->GetClips(kRyTypeAudioClip);
    auto *beep = static_cast<RyAudioClip *>(far->Next());
    ASSERT_EQ(beep->GetByteCount(), 4u);
    // The sample buffers must be different ones, or the copy would depend on the life of the
    // original clip.
    EXPECT_NE(beep->GetSamples(), m_beep->GetSamples());
    EXPECT_EQ(std::string(beep->GetSamples(), beep->GetSamples() + 4), "\x01\x11\x21\x31");
    EXPECT_EQ(beep->GetFormat(), kRyAudioFormatWave);
    EXPECT_EQ(beep->GetChannels(), 2u);
    EXPECT_EQ(beep->GetRate(), 11025u);
    EXPECT_EQ(beep->GetLoudness(), 40u);
    auto *intro = static_cast<RyVideoClip *>(m_other->GetClips(kRyTypeVideoClip));
    EXPECT_EQ(std::string(intro->GetData(), intro->GetData() + intro->GetByteCount()),
              "movie bytes");
    EXPECT_EQ(intro->GetScale(), 2.5);
}

// A card and a button are both refused as destinations. The counts at the end matter most for the
// cut: it must be refused before the clip has left its stack.
TEST_F(ClipObjectsTest, AClipGoesOnlyIntoAStack)
{
    RunInButton("copy audioClip \"Beep\" to card 1 of stack \"Other\"");
    EXPECT_EQ(FirstExecError(), "124");
    RunInButton("cut audioClip \"Beep\" to me");
    EXPECT_EQ(FirstExecError(), "124");
    EXPECT_EQ(m_home->CountClips(kRyTypeAudioClip), 2u);
    EXPECT_EQ(m_other->CountClips(kRyTypeAudioClip), 1u);
}

} // namespace

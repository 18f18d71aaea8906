// The containers made by another program: hfsutils copies our MacBinary file into a real HFS
// image and out again, once as MacBinary and once as BinHex, so that what it writes is read
// by our importer as the same stack. The four files with both forks give the same stack object
// for object; the data fork alone, under the same name, gives it without the icons, cursors
// and sounds of the resource fork.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "objects/io/hypercard_import.h"
#include "objects/tests/classic_stack_writer.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"
#include "testing/temporary_folder.h"
#include "testing/test_text.h"

namespace
{

using classic::Bytes;

constexpr char kName[] = "Stack Of Forks";

// A stack with something in every kind of block and in every kind of resource. The resource
// ids stay below the block ids, so the parts take the same ids with or without the resources.
Bytes DataFork()
{
    classic::Part notes, go, check;
    notes.id = 1;
    notes.type = 2;
    notes.style = 7;
    notes.name = "Notes";
    go.id = 2;
    go.name = "Go";
    go.icon = 128;
    go.script = "on mouseUp\r  go next\rend mouseUp";
    check.id = 3;
    check.style = 5;
    check.low = 0x10;
    classic::Layer background{false, 2000, 3000, 0, 0, {notes}, {}, "Back", ""};
    classic::Layer first{
        true,    1000, 0, 2000, 0, {go, check}, {{1, "Caf\x8E\rau lait", {{0, 4}}}, {-3, "1", {}}},
        "First", ""};
    classic::Layer second{true, 1001, 0, 2000, 0, {}, {{1, "Second", {}}}, "", ""};
    Bytes fork;
    for (const Bytes &block :
         {classic::Stak(2, 640, 400, "on openStack\r  beep\rend openStack"), classic::List(2, 8),
          classic::Page(1, 8, {{1001, 0x10}, {1000, 0}}), classic::Ftbl({{3, "Geneva"}}),
          classic::Stbl({{4, 3, 0x100, 14}}), classic::LayerBlock(background, 2),
          classic::LayerBlock(first, 2), classic::LayerBlock(second, 2),
          classic::Bmap(2, 3000, {0, 0, 0, 0}, {10, 32, 20, 96}, {}, {0x82, 0x83, 0x0F}),
          classic::Tail()})
        classic::Append(fork, block);
    return fork;
}

Bytes ResourceFork()
{
    Bytes cursor(68, 0x3C);
    classic::Put16(cursor, 64, 7);
    classic::Put16(cursor, 66, 8);
    return classic::ResourceFork({
        {"ICON", 128, "Arrow", Bytes(128, 0x81)},
        {"CURS", 129, "Cross", cursor},
        {"snd ", 130, "Ring", classic::Sound(2, {0x10, 0x80, 0xF0}, 22254, 60)},
    });
}

// The stack's id is its counter, described apart.
std::string Describe(RyObject *object)
{
    std::ostringstream out;
    const RyRectangle rect = object->GetRect();
    out << object->GetTypeName() << " " << (object->GetType() == kRyTypeStack ? 0 : object->GetId())
        << " \""
        << (object->GetName() != nullptr ? Utf8(TextOf(RyNameGetString(object->GetName()))) : "")
        << "\" " << rect.x << "," << rect.y << "," << rect.width << "," << rect.height << " "
        << std::hex << object->GetFlags() << std::dec;
    if (object->GetScript() != nullptr)
        out << " script \"" << Utf8(TextOf(object->GetScript())) << "\"";
    if (auto *button = dynamic_cast<RyButton *>(object))
        out << " alt " << button->GetAltId() << " text \"" << Utf8(TextOf(button->GetText()))
            << "\"";
    return out.str();
}

// One line per object: the stack, its cards with the controls they show, its controls (those
// of the resource groups marked "resource"), then its clips with their samples.
void DescribeControls(RyControl *first, const std::string &mark, std::vector<std::string> &lines)
{
    RyControl *control = first;
    if (control != nullptr) do
        {
            std::string line = mark + Describe(control);
            lines.push_back(line);
            if (control->GetType() == kRyTypeGroup)
            {
                std::string name = line.substr(0, line.find('"', line.find('"') + 1) + 1);
                bool sheet = name.ends_with("\"HC Icons\"") || name.ends_with("\"HC cursors\"");
                if (sheet) lines.back() = "resource " + lines.back();
                DescribeControls(static_cast<RyGroup *>(control)->GetControls(),
                                 sheet ? "resource " : mark + "  ", lines);
            }
            control = static_cast<RyControl *>(control->Next());
        } while (control != first);
}

std::vector<std::string> DescribeStack(RyStack *stack)
{
    std::vector<std::string> lines;
    lines.push_back("counter " + std::to_string(stack->GetId()));
    lines.push_back(Describe(stack));
    RyCard *card = stack->GetCards();
    if (card != nullptr) do
        {
            std::string line = Describe(card) + " shows";
            RyCardControlRef *entry = card->GetControls();
            if (entry != nullptr) do
                {
                    line += " " + std::to_string(entry->GetId());
                    entry = entry->GetNext();
                } while (entry != card->GetControls());
            lines.push_back(line);
            card = static_cast<RyCard *>(card->Next());
        } while (card != stack->GetCards());
    DescribeControls(stack->GetControls(), "", lines);
    if (RyObject *head_clip = stack->GetClips(kRyTypeAudioClip))
    {
        RyObject *clip = head_clip;
        do
        {
            auto *audio = static_cast<RyAudioClip *>(clip);
            std::string line = "resource " + Describe(clip) + " rate " +
                               std::to_string(audio->GetRate()) + " samples";
            for (uint32_t i = 0; i < audio->GetByteCount(); i++)
                line += " " + std::to_string(audio->GetSamples()[i]);
            lines.push_back(line);
            clip = static_cast<RyObject *>(clip->Next());
        } while (clip != head_clip);
    }
    return lines;
}

class HfsContainersTest : public testing::Test
{
  protected:
    void SetUp() override { RyTemplatesCreate(); }
    void TearDown() override { RyTemplatesFree(); }

    std::string Write(const std::string &name, const Bytes &bytes)
    {
        std::string path = m_folder.PathOf(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    Bytes Read(const std::string &path)
    {
        std::ifstream stream(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    // Runs an hfsutils command with HOME in the test's folder, where hmount keeps the current
    // volume, so that tests running at once never share one.
    void Hfs(const std::string &command)
    {
        std::string line = "cd '" + m_folder.Path().string() + "' && HOME='" +
                           m_folder.Path().string() + "' " + command + " >hfs.log 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0)
            << command << ": "
            << std::string(Read(m_folder.PathOf("hfs.log")).begin(),
                           Read(m_folder.PathOf("hfs.log")).end())
            << " (hfsutils comes with tools/install-deps)";
    }

    // The description of the stack imported from the bytes.
    std::vector<std::string> Import(const Bytes &file, const std::string &path)
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateWithData(file.data(), file.size(), handle));
        RyOwned<RyString> name;
        EXPECT_TRUE(RyStringCreateWithCString(path.c_str(), name.out()));
        RyStack *stack = nullptr;
        EXPECT_EQ(RyHyperCardImport(name.get(), handle, stack), kRyIOStatusNormal)
            << path << ": " << RyHyperCardGetStatus();
        RyIOHandleClose(handle);
        if (stack == nullptr) return {};
        std::vector<std::string> lines = DescribeStack(stack);
        delete stack;
        return lines;
    }

    RyTemporaryFolder m_folder{"ry_hfs"};
};

TEST_F(HfsContainersTest, FilesHfsutilsWritesGiveTheSameStack)
{
    Bytes data = DataFork(), resources = ResourceFork();
    Bytes ours = classic::MacBinary(kName, data, resources);
    Write("ours.bin", ours);
    // An 800 KiB image, formatted and mounted as the current volume.
    std::ofstream(m_folder.PathOf("disk.hfs"), std::ios::binary).seekp(800 * 1024 - 1).put(0);
    Hfs("hformat -l Forks disk.hfs");
    Hfs("hcopy -m ours.bin :");
    Hfs(std::string("hcopy -b ':") + kName + "' theirs.hqx");
    Hfs(std::string("hcopy -m ':") + kName + "' theirs.bin");
    Hfs("humount");
    std::string binhex = classic::BinHex(kName, data, resources);
    const struct
    {
        const char *file;
        Bytes bytes;
    } files[] = {
        {"ours.bin", ours},
        {"ours.hqx", Bytes(binhex.begin(), binhex.end())},
        {"theirs.bin", Read(m_folder.PathOf("theirs.bin"))},
        {"theirs.hqx", Read(m_folder.PathOf("theirs.hqx"))},
    };
    // The header's name, not the file's, names the stack.
    std::vector<std::string> expected = Import(ours, m_folder.PathOf("ours.bin"));
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(std::find_if(expected.begin(), expected.end(),
                           [](const std::string &line) {
                               return line.starts_with("stack ") &&
                                      line.find(kName) != std::string::npos;
                           }),
              expected.end());
    for (const auto &file : files)
        EXPECT_EQ(Import(file.bytes, m_folder.PathOf(file.file)), expected) << file.file;
    // The data fork alone: the same objects but for those of the resource fork, and an id
    // counter short of the two resource groups.
    std::vector<std::string> without;
    for (const std::string &line : expected)
        if (!line.starts_with("resource ") && !line.starts_with("counter "))
            without.push_back(line);
    std::vector<std::string> raw = Import(data, "/some/where/" + std::string(kName));
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.front(), "counter 3003");
    raw.erase(raw.begin());
    EXPECT_EQ(raw, without);
    // The sound is among what the resource fork adds: signed samples at its rate.
    EXPECT_NE(std::find(expected.begin(), expected.end(),
                        "resource audioclip 3006 \"Ring\" 0,0,0,0 960 script \"\" rate 22254 "
                        "samples 144 0 112"),
              expected.end())
        << testing::PrintToString(expected);
}

} // namespace

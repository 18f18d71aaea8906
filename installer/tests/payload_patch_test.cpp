// The patch applier on patches bsdiff made, converted to the installer's container, giving the
// bytes bspatch gives; and on containers written by hand for the bounds that must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/payload_patch.h"
#include "installer/tests/payload_fixtures.h"

namespace
{

// Feeds patches and bases held in strings to the applier and checks the bytes its sink receives.
// Patches come either from bsdiff through a converter script or from integers and blocks joined by
// hand, which can state lengths that do not fit. The last test goes through an archive instead,
// with patch and base as items and a file as the target. Refusals leave an error pending, so a
// test resets it before its next check.
bool Keep(void *context, const void *bytes, uint32_t count)
{
    // Assigning replaces earlier content, so the comparisons hold only if the whole result comes
    // in one call.
    static_cast<std::string *>(context)->assign(static_cast<const char *>(bytes), count);
    return true;
}

// The result string changes only when the sink is called, so a caller can preset it and see
// whether a refused patch delivered anything.
bool Apply(const std::string &patch, const std::string &base, std::string &r_result)
{
    RyPatchInput patch_input = {reinterpret_cast<const uint8_t *>(patch.data()),
                                uint32_t(patch.size()), 0};
    RyPatchInput base_input = {reinterpret_cast<const uint8_t *>(base.data()),
                               uint32_t(base.size()), 0};
    return RyPayloadApplyPatch(patch_input, base_input, {Keep, &r_result});
}

std::string BigEndian(const std::vector<int32_t> &integers)
{
    std::string bytes;
    for (int32_t value : integers)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(char(uint32_t(value) >> shift));
    return bytes;
}

// The container by hand: header, control integers, diff and extra blocks.
std::string Container(int32_t control_length, const std::string &diff, const std::string &extra,
                      int32_t new_size, const std::vector<int32_t> &controls)
{
    // The four header integers take 16 bytes. The control length and new size are the caller's
    // word, so a row can misstate them, while the diff and extra lengths are measured from the
    // blocks.
    return BigEndian({control_length, int32_t(diff.size()), int32_t(extra.size()), new_size}) +
           BigEndian(controls) + diff + extra;
}

struct Pair
{
    const char *name;
    std::string base;
    std::string updated;
};

TEST(PayloadPatch, PatchesFromBsdiffGiveWhatBspatchGives)
{
    std::string text = PatternBytes(40000, 11);
    std::string edited = text;
    // Changes 41 single bytes, at 100, 1097 and on to 39980, and leaves the length alone.
    for (size_t i = 100; i < edited.size(); i += 997)
        edited[i] = char(edited[i] + 3);
    // The second pair drops bytes 5000 to 8999 and puts eight in their place, so 40000 bytes
    // become 36008.
    const Pair pairs[] = {
        {"scattered edits", text, edited},
        {"insertion and deletion", text, text.substr(0, 5000) + "inserted" + text.substr(9000)},
        {"moved halves", text, text.substr(20000) + text.substr(0, 20000)},
        // bsdiff cannot map an empty file; the hand-written containers cover empty results.
        {"one-byte base", "x", PatternBytes(3000, 4)},
    };
    for (const Pair &pair : pairs)
    {
        SCOPED_TRACE(pair.name);
        RyTemporaryFolder folder("ry_patch");
        WriteFileBytes(folder.PathOf("old"), pair.base);
        WriteFileBytes(folder.PathOf("new"), pair.updated);
        RunCommand("bsdiff " + folder.PathOf("old") + " " + folder.PathOf("new") + " " +
                   folder.PathOf("patch"));
        RunCommand("bspatch " + folder.PathOf("old") + " " + folder.PathOf("bspatched") + " " +
                   folder.PathOf("patch"));
        RunCommand("python3 " RY_SOURCE_DIR "/installer/tests/bsdiff_to_patch.py " +
                   folder.PathOf("patch") + " " + folder.PathOf("container"));
        std::string result = "untouched";
        // The base goes in from memory, the same bytes bsdiff read from the file "old".
        ASSERT_TRUE(Apply(ReadFileBytes(folder.PathOf("container")), pair.base, result));
        EXPECT_EQ(result, ReadFileBytes(folder.PathOf("bspatched")));
        EXPECT_EQ(result, pair.updated);
    }
}

struct Made
{
    const char *name;
    std::string patch;
    std::string base;
    // Null when the patch must be refused.
    const char *result;
};

TEST(PayloadPatch, HandWrittenContainers)
{
    // A triple is add, copy, seek. With base "ab", {2, 0, 0} adds 1 to each byte and gives "bc".
    // In {1, 0, -5, 2, 0, 0} the first triple gives 'b' and moves the base position from 1 to -4,
    // so the next two diff bytes meet no base and stay 01 01. A control length of 14 counts as
    // three whole integers, with the blocks expected right after those 12 bytes. The cut to 29
    // bytes takes one from a container of 16 + 12 + 2.
    const Made rows[] = {
        {"empty result reads no triple", Container(0, "", "", 0, {}), "base", ""},
        {"add to base bytes", Container(12, "\x01\x01", "", 2, {2, 0, 0}), "ab", "bc"},
        {"seek below the base leaves diff bytes",
         Container(24, "\x01\x01\x01", "", 3, {1, 0, -5, 2, 0, 0}), "ab", "\x62\x01\x01"},
        {"seek past the base leaves diff bytes",
         Container(24, "\x01\x01", "", 2, {1, 0, 40, 1, 0, 0}), "ab", "b\x01"},
        {"extra bytes copied", Container(12, "", "xyz", 3, {0, 3, 0}), "", "xyz"},
        {"controls left over are ignored", Container(24, "", "ab", 2, {0, 2, 0, 9, 9, 9}), "",
         "ab"},
        {"control length not a multiple of four", Container(14, "", "ab", 2, {0, 2, 0}) + "", "",
         "ab"},
        {"last triple overshoots", Container(12, "", "abc", 2, {0, 3, 0}), "", nullptr},
        {"too few controls", Container(8, "", "ab", 2, {0, 2}), "", nullptr},
        {"add past the diff block", Container(12, "\x01", "", 1, {2, 0, 0}), "ab", nullptr},
        {"negative control length", Container(-4, "", "", 0, {}), "", nullptr},
        {"negative diff length", BigEndian({0, -1, 0, 0}), "", nullptr},
        {"negative new size", Container(0, "", "", -1, {}), "", nullptr},
        {"negative add", Container(12, "", "ab", 2, {-1, 3, 0}), "", nullptr},
        {"negative copy", Container(12, "", "ab", 2, {0, -1, 0}), "", nullptr},
        {"new size beyond diff and extra", Container(12, "", "ab", 1000000, {0, 2, 0}), "",
         nullptr},
        {"blocks past the patch", Container(12, "", "ab", 2, {0, 2, 0}).substr(0, 29), "", nullptr},
        {"header cut short", BigEndian({0, 0, 0}), "", nullptr},
    };
    for (const Made &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::string result = "untouched";
        bool applied = Apply(row.patch, row.base, result);
        EXPECT_EQ(applied, row.result != nullptr);
        EXPECT_EQ(RyErrorIsPending(), !applied);
        // Without the reset, one refused row would leave its error pending and fail the check of
        // the next accepted row.
        RyErrorReset();
        // The expected text is built up to its first zero byte, so no row's result may contain
        // one.
        EXPECT_EQ(result, row.result != nullptr ? std::string(row.result) : "untouched");
    }
}

TEST(PayloadPatch, PatchToFileReplacesTheTargetOnlyWhenComplete)
{
    RyTemporaryFolder folder("ry_patch");
    std::string good = Container(12, "\x01\x01", "", 2, {2, 0, 0});
    // The triple asks for three diff bytes where the block holds two, so the header reads well and
    // the refusal comes from the controls.
    std::string bad = Container(12, "\x01\x01", "", 2, {3, 0, 0});
    WriteFileBytes(folder.PathOf("good"), good);
    WriteFileBytes(folder.PathOf("bad"), bad);
    WriteFileBytes(folder.PathOf("base"), "ab");
    // Changing into the folder first stores the items under bare names, which the lookups below
    // use.
    RunCommand("cd " + folder.PathOf("") + " && zip -q -0 made.zip good bad base");
    OpenedArchive archive(ReadFileBytes(folder.PathOf("made.zip")));
    ASSERT_TRUE(archive.IsOpen());
    // A folder apart from the archive's inputs, so that the count at the end sees only the target
    // and whatever the calls left beside it.
    RyTemporaryFolder target_folder("ry_patch_target");
    std::string target = target_folder.PathOf("target");
    WriteFileBytes(target, "previous");
    // The refused patch goes first, while the target still holds its earlier content to compare
    // with.
    EXPECT_FALSE(
        RyPayloadArchivePatchToFile(archive.get(), Name("bad"), Name("base"), target.c_str()));
    RyErrorReset();
    EXPECT_EQ(ReadFileBytes(target), "previous");
    ASSERT_TRUE(
        RyPayloadArchivePatchToFile(archive.get(), Name("good"), Name("base"), target.c_str()));
    EXPECT_EQ(ReadFileBytes(target), "bc");
    // One entry means that neither the refused nor the completed call left a working file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target_folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace

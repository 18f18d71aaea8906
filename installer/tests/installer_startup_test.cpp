// The installer's start-up through the real executable: a copy of it with the capsule added as
// its ".project" section by objcopy (or in the ".dat" file beside it), run as the shell runs it.
// Stacks cannot be read yet, so every capsule ends in a start-up error; which one shows how far
// the capsule was read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "installer/tools/capsule_writer.h"
#include "testing/temporary_folder.h"

namespace
{

struct RunOutcome
{
    int exit_code;
    std::string output;
};

std::string Section(const std::vector<uint8_t> &section)
{
    return std::string(section.begin(), section.end());
}

// A copy of the executable carrying the section (none when empty), and the ".dat" file beside
// it when `dat` is given; runs it and answers its exit code and what it printed.
RunOutcome RunInstaller(const RyTemporaryFolder &folder, const std::string &section,
                        const std::string *dat = nullptr)
{
    std::string installer = folder.PathOf("installer");
    if (section.empty())
        RunCommand(std::string("cp ") + RY_VANTREL + " " + installer);
    else
    {
        WriteFileBytes(folder.PathOf("capsule.bin"), section);
        RunCommand("objcopy --add-section .project=" + folder.PathOf("capsule.bin") +
                   " --set-section-flags .project=noload,readonly " + RY_VANTREL + " " + installer);
    }
    if (dat != nullptr) WriteFileBytes(installer + ".dat", *dat);
    RunOutcome run{-1, ""};
    FILE *pipe = popen((installer + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[256];
    // The sanitizers' own notes (a fiber switch is one) are not the program's output.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        if (std::string(buffer).rfind("==", 0) != 0) run.output += buffer;
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    return run;
}

std::string Failure(const std::string &reason)
{
    return "ERROR: Initialization Error: " + reason + "\n";
}

// A section whose length field says `length` over the given capsule bytes.
std::string SectionWithLength(uint32_t length, const std::string &bytes)
{
    std::string section(4, '\0');
    for (int i = 0; i < 4; i++)
        section[i] = char(length >> (8 * i));
    return section + bytes;
}

std::string Compressed(const RyCapsuleWriter &writer)
{
    std::vector<uint8_t> compressed = writer.Compress();
    return std::string(compressed.begin(), compressed.end());
}

TEST(InstallerStartup, EachCapsuleStopsWithItsReason)
{
    struct Row
    {
        const char *name;
        std::function<void(RyCapsuleWriter &)> build;
        const char *reason;
    };
    const Row rows[] = {
        // Read whole, but a capsule without a main stack has no application to open.
        {"prologue, checksum and end",
         [](RyCapsuleWriter &w)
         {
             w.AddSection(kRyCapsuleSectionPrologue, "12345678");
             w.AddChecksum();
             w.AddEnd();
         },
         "failed to read project stack"},
        {"no checksum and no end",
         [](RyCapsuleWriter &w) { w.AddSection(kRyCapsuleSectionPrologue, "12345678"); },
         "failed to read project stack"},
        {"two checksums, each over what precedes it",
         [](RyCapsuleWriter &w)
         {
             w.AddChecksum();
             w.AddSection(kRyCapsuleSectionPrologue, "12345678");
             w.AddChecksum();
         },
         "failed to read project stack"},
        {"wrong checksum",
         [](RyCapsuleWriter &w)
         {
             w.AddSection(kRyCapsuleSectionPrologue, "12345678");
             w.AddChecksum(true);
         },
         "project checksum mismatch"},
        {"right then wrong checksum",
         [](RyCapsuleWriter &w)
         {
             w.AddChecksum();
             w.AddSection(kRyCapsuleSectionPrologue, "12345678");
             w.AddChecksum(true);
         },
         "project checksum mismatch"},
        {"two ends",
         [](RyCapsuleWriter &w)
         {
             w.AddSection(kRyCapsuleSectionPrologue, "12345678");
             w.AddEnd();
             w.AddEnd();
         },
         "unexpected data encountered"},
        {"short prologue",
         [](RyCapsuleWriter &w) { w.AddSection(kRyCapsuleSectionPrologue, "1234"); },
         "failed to read project prologue"},
        {"short checksum",
         [](RyCapsuleWriter &w) { w.AddSection(kRyCapsuleSectionChecksum, "12345678"); },
         "failed to read project checksum"},
        {"unknown section", [](RyCapsuleWriter &w) { w.AddSection(5, "abcd"); },
         "unrecognized section encountered"},
        {"main stack",
         [](RyCapsuleWriter &w) { w.AddSection(kRyCapsuleSectionMainStack, "REVO2700"); },
         "failed to read project stack"},
        {"script-only main stack",
         [](RyCapsuleWriter &w)
         { w.AddSection(kRyCapsuleSectionMainScriptStack, "no stack at all"); },
         "failed to read project stack"},
        {"auxiliary stack",
         [](RyCapsuleWriter &w) { w.AddSection(kRyCapsuleSectionAuxiliaryStack, "REVO2700"); },
         "failed to read auxillary stack"},
        {"script-only auxiliary stack",
         [](RyCapsuleWriter &w)
         { w.AddSection(kRyCapsuleSectionAuxiliaryScriptStack, "no stack at all"); },
         "failed to read auxillary stack"},
        {"start-up script without a main stack",
         [](RyCapsuleWriter &w)
         { w.AddSection(kRyCapsuleSectionStartupScript, std::string("put 1\0", 6)); },
         "failed to read startup script"},
    };
    RyTemporaryFolder folder("ry_startup");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyCapsuleWriter writer;
        row.build(writer);
        RunOutcome run =
            RunInstaller(folder, Section(RyCapsuleWriter::MakeSection(writer.Compress())));
        EXPECT_EQ(run.exit_code, 255);
        EXPECT_EQ(run.output, Failure(row.reason));
    }
}

TEST(InstallerStartup, TheLengthFieldMustCountItselfAndFitTheSection)
{
    struct Row
    {
        const char *name;
        std::string section;
        const char *reason;
    };
    RyCapsuleWriter writer;
    writer.AddSection(kRyCapsuleSectionPrologue, "12345678");
    writer.AddEnd();
    std::string capsule = Compressed(writer);
    const Row rows[] = {
        {"no section", "", "installer corrupted"},
        // Seventeen is the least accepted: the thirteen bytes are no deflate stream.
        {"17", SectionWithLength(17, std::string(13, 'A')), "unknown reason"},
        {"16", SectionWithLength(16, std::string(12, 'A')), "installer corrupted"},
        {"longer than its section", SectionWithLength(uint32_t(capsule.size() + 5), capsule),
         "installer corrupted"},
        {"a good capsule", SectionWithLength(uint32_t(capsule.size() + 4), capsule),
         "failed to read project stack"},
    };
    RyTemporaryFolder folder("ry_startup");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        RunOutcome run = RunInstaller(folder, row.section);
        EXPECT_EQ(run.exit_code, 255);
        EXPECT_EQ(run.output, Failure(row.reason));
    }
}

// Damage anywhere in the compressed bytes stops the start-up with a reason of the capsule's own
// or none, never with a crash or a success.
TEST(InstallerStartup, FlippedBytesFailWithAKnownReason)
{
    RyCapsuleWriter writer;
    writer.AddSection(kRyCapsuleSectionPrologue, "12345678");
    writer.AddSection(kRyCapsuleSectionAuxiliaryStack, PatternBytes(3000));
    writer.AddChecksum();
    writer.AddEnd();
    std::string section = Section(RyCapsuleWriter::MakeSection(writer.Compress()));
    const std::vector<std::string> known = {
        "unknown reason",
        "failed to read project prologue",
        "failed to read project checksum",
        "project checksum mismatch",
        "failed to read project stack",
        "failed to read auxillary stack",
        "failed to read startup script",
        "unexpected data encountered",
        "unrecognized section encountered",
    };
    RyTemporaryFolder folder("ry_startup");
    for (size_t at : {size_t(5), section.size() / 3, section.size() / 2, section.size() - 8})
    {
        SCOPED_TRACE(at);
        std::string damaged = section;
        damaged[at] = char(damaged[at] ^ 0x5A);
        RunOutcome run = RunInstaller(folder, damaged);
        EXPECT_EQ(run.exit_code, 255);
        bool is_known = false;
        for (const std::string &reason : known)
            is_known = is_known || run.output == Failure(reason);
        EXPECT_TRUE(is_known) << run.output;
    }
}

// With the length's top bit set, whatever its other bits, the capsule is the ".dat" file.
TEST(InstallerStartup, TheTopBitReadsTheDatFileBesideTheExecutable)
{
    RyCapsuleWriter wrong;
    wrong.AddSection(kRyCapsuleSectionPrologue, "12345678");
    wrong.AddChecksum(true);
    std::string wrong_capsule = Compressed(wrong);
    const std::string empty;
    struct Row
    {
        const char *name;
        uint32_t length;
        const std::string *dat;
        const char *reason;
    };
    const Row rows[] = {
        {"wrong checksum in the file", 0x80000011, &wrong_capsule, "project checksum mismatch"},
        {"other bits ignored", 0xFFFFFFFF, &wrong_capsule, "project checksum mismatch"},
        {"empty file", 0x80000011, &empty, "failed to read project stack"},
        {"no file", 0x80000011, nullptr, "unknown reason"},
    };
    RyTemporaryFolder folder("ry_startup");
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::remove(folder.PathOf("installer.dat").c_str());
        RunOutcome run =
            RunInstaller(folder, SectionWithLength(row.length, std::string(13, 'A')), row.dat);
        EXPECT_EQ(run.exit_code, 255);
        EXPECT_EQ(run.output, Failure(row.reason));
    }
}

} // namespace

// A capsule whose main stack is a stack file as the engine writes it, big-endian, starts: the
// engine's start-up sets the byte order stack files are read in before the capsule is read. A
// start-up script placed before its end section quits with a code of its own, which it reaches
// only once the main stack was read.
TEST(InstallerStartup, AMainStackWrittenBigEndianIsRead)
{
    std::string capsule = ReadFileBytes(
        kRySource +
        "/installer/fuzz/corpus/capsule_startup/main-stack-big-endian-with-startup-script");
    ASSERT_GE(capsule.size(), 4u);
    ASSERT_EQ(capsule.substr(capsule.size() - 4), std::string(4, '\0')) << "its end section";
    RyCapsuleWriter writer;
    writer.AddRaw(capsule.substr(0, capsule.size() - 4));
    writer.AddSection(kRyCapsuleSectionStartupScript, std::string("quit 7\0", 7));
    writer.AddEnd();
    RyTemporaryFolder folder("ry_startup");
    RunOutcome run = RunInstaller(folder, Section(RyCapsuleWriter::MakeSection(writer.Compress())));
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exit_code, 7);
}

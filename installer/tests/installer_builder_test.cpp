// The installer builder, tools/make-installer, over the sample application and payload: what it
// writes is read back by outside tools (Python's zlib and hashlib, unzip, objcopy) and by the
// engine's own start-up, whole and damaged.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "exec/security/md5.h"
#include "installer/tests/installer_runs.h"
#include "installer/tests/payload_fixtures.h"
#include "testing/temporary_folder.h"

namespace
{

using Outcome = RyShellOutcome;

std::string MD5Hex(const std::string &bytes)
{
    uint8_t digest[16];
    RyMD5Digest(bytes.data(), int32_t(bytes.size()), digest);
    std::string hex;
    for (uint8_t byte : digest)
    {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

// One installer of the sample application over the sample payload, built once for all tests.
class InstallerBuilder : public testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<RyTemporaryFolder>("ry_builder");
        RunCommand(kRySample + "make-payload " + Quoted(PathOf("payload")));
        RunCommand(Build("installer", ""));
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    static std::string PathOf(const std::string &name) { return s_folder->PathOf(name); }

    // The builder's command for an installer of the sample with the given extra options.
    static std::string Build(const std::string &output, const std::string &options)
    {
        return RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL + " --capsule-tool " +
               RY_MAKE_CAPSULE + " --payload " + Quoted(PathOf("payload")) + " --main-script " +
               kRySample + "Installer.script --aux-script " + kRySample +
               "InstallerUtilities.script --startup " + kRySample + "startup.script --output " +
               Quoted(PathOf(output)) + " " + options;
    }

    // Standard error of an install into a fresh target. A damaged installer must leave it
    // unwritten; a whole one installs, and the target is removed again for the next run.
    static Outcome Install(const std::string &installer, bool whole = false)
    {
        std::string target = PathOf("target");
        Outcome outcome = RunShell(Quoted(installer) + " -ui install --target " + Quoted(target) +
                                   " 2>&1 >/dev/null");
        struct stat info;
        if (whole)
        {
            EXPECT_EQ(outcome.exit_code, 0) << outcome.output;
            RunCommand("rm -rf " + Quoted(target));
        }
        else
            EXPECT_NE(stat(target.c_str(), &info), 0) << "the target was written";
        return outcome;
    }

    // A copy of the installer whose ".project" section is the given file.
    static std::string WithProject(const std::string &name, const std::string &project)
    {
        std::string copy = PathOf(name);
        RunCommand("objcopy --remove-section .project --add-section .project=" + Quoted(project) +
                   " --set-section-flags .project=noload,readonly " + Quoted(PathOf("installer")) +
                   " " + Quoted(copy));
        return copy;
    }

    static std::string DumpSection(const std::string &installer, const std::string &section)
    {
        std::string file = PathOf("dump" + section);
        RunCommand("objcopy --dump-section " + section + "=" + Quoted(file) + " " +
                   Quoted(installer) + " " + Quoted(PathOf("scratch")));
        return file;
    }

    static std::unique_ptr<RyTemporaryFolder> s_folder;
};

std::unique_ptr<RyTemporaryFolder> InstallerBuilder::s_folder;

TEST_F(InstallerBuilder, TheCapsuleHoldsTheApplicationInTheOrderTheStartUpReadsIt)
{
    std::string startup = ReadFileBytes(kRySample + "startup.script");
    std::string expected =
        "1 8 " + MD5Hex(std::string(8, '\0')) + "\n" + "4 " +
        std::to_string(ReadFileBytes(kRySample + "Installer.script").size()) + " " +
        MD5Hex(ReadFileBytes(kRySample + "Installer.script")) + "\n" + "8 " +
        std::to_string(ReadFileBytes(kRySample + "InstallerUtilities.script").size()) + " " +
        MD5Hex(ReadFileBytes(kRySample + "InstallerUtilities.script")) + "\n" + "10 " +
        std::to_string(startup.size() + 1) + " " + MD5Hex(startup + '\0') + "\n" + "2 16 ok\n0 0 " +
        MD5Hex("") + "\n";
    Outcome read = RunShell(kRySource + "/installer/tests/capsule_sections.py " +
                            Quoted(DumpSection(PathOf("installer"), ".project")));
    EXPECT_EQ(read.exit_code, 0);
    EXPECT_EQ(read.output, expected);
}

TEST_F(InstallerBuilder, ThePayloadIsAZipOfTheFolderThatUnzipAccepts)
{
    std::string section = ReadFileBytes(DumpSection(PathOf("installer"), ".payload"));
    ASSERT_GT(section.size(), 4u);
    uint32_t length = 0;
    for (int i = 3; i >= 0; i--)
        length = length << 8 | uint8_t(section[size_t(i)]);
    // objcopy may pad the section; the length field says where the archive ends.
    ASSERT_LE(length, section.size());
    WriteFileBytes(PathOf("payload.zip"), section.substr(4, length - 4));
    RunCommand("unzip -tqq " + Quoted(PathOf("payload.zip")));
    RunCommand("unzip -qq " + Quoted(PathOf("payload.zip")) + " -d " + Quoted(PathOf("unzipped")));
    Outcome diff =
        RunShell("diff -r " + Quoted(PathOf("payload")) + " " + Quoted(PathOf("unzipped")));
    EXPECT_EQ(diff.exit_code, 0) << diff.output;
    for (const auto &[item, mode] :
         {std::pair{"bin/sample-tool", "-rwxr-xr-x\n"}, std::pair{"empty.txt", "-rw-r--r--\n"}})
    {
        Outcome listed =
            RunShell("zipinfo " + Quoted(PathOf("payload.zip")) + " " + item + " | cut -c1-10");
        EXPECT_EQ(listed.output, mode) << item;
    }
    // The engine's own reader takes the archive whole, the name with non-ASCII letters included.
    std::string archive_bytes = ReadFileBytes(PathOf("payload.zip"));
    RyPayloadArchive *archive = nullptr;
    ASSERT_TRUE(
        RyPayloadArchiveOpen(archive_bytes.data(), uint32_t(archive_bytes.size()), archive));
    EXPECT_EQ(std::to_string(RyPayloadArchiveGetCount(archive)) + "\n",
              RunShell("find " + Quoted(PathOf("payload")) + " -mindepth 1 | wc -l").output);
    RyPayloadItemDescription description;
    EXPECT_TRUE(
        RyPayloadArchiveDescribe(archive, Name("Dokumente/Größe und Übersicht.txt"), description));
    EXPECT_EQ(description.uncompressed_size,
              ReadFileBytes(PathOf("payload/Dokumente/Größe und Übersicht.txt")).size());
    RyPayloadArchiveClose(archive);
    // Each folder has its entry, so that an empty one is packed and a folder's mode kept.
    Outcome folders = RunShell("zipinfo -1 " + Quoted(PathOf("payload.zip")) + " | grep -c '/$'");
    EXPECT_EQ(
        folders.output,
        RunShell("find " + Quoted(PathOf("payload")) + " -mindepth 1 -type d | wc -l").output);
}

// A folder holding what the installer could not reproduce: each path is refused with why,
// before anything is written, and --list tells the same; links inside are packed as links, or
// with --dereference as copies, and an empty folder is packed.
TEST_F(InstallerBuilder, WhatTheInstallerCouldNotReproduceIsRefusedPathByPath)
{
    auto OverFolder = [](std::string command, const std::string &folder)
    {
        std::string from = "--payload " + Quoted(PathOf("payload"));
        return command.replace(command.find(from), from.size(), "--payload " + Quoted(folder));
    };
    std::string folder = PathOf("odd");
    RunCommand("mkdir -p " + Quoted(folder + "/d/empty") + " && cd " + Quoted(folder) +
               " && echo x > d/f && ln -s f d/inside && ln -s ../../outside d/out && "
               "ln -s /etc/passwd absolute && ln -s .. d/up && ln -s nothing dangling && "
               "mkfifo fifo && printf x > 'co:lon.txt' && printf x > 'back\\slash' && "
               "mkdir .install-record");
    const char *const refusals[] = {
        "absolute: a link that leaves the folder (it names an absolute path)",
        "back\\slash: a backslash in the name, which the installer reads as a separator",
        "d/out: a link that leaves the folder",
        "d/up: a link loop (it names a folder that holds it)",
        "dangling: a link that names nothing",
        "fifo: a FIFO",
        ".install-record: a name the installer keeps for its records",
    };
    Outcome built = RunShell(OverFolder(Build("odd-installer", "2>&1"), folder));
    EXPECT_EQ(built.exit_code, 1) << built.output;
    for (const char *refusal : refusals)
        EXPECT_NE(built.output.find("make-installer: refused " + folder + "/" + refusal),
                  std::string::npos)
            << refusal << "\n"
            << built.output;
    EXPECT_NE(RunShell("test -e " + Quoted(PathOf("odd-installer"))).exit_code, 0);
    Outcome listed = RunShell(std::string(RY_MAKE_INSTALLER) + " --list --payload " +
                              Quoted(folder) + " 2>/dev/null");
    EXPECT_EQ(listed.exit_code, 1);
    EXPECT_EQ(listed.output, "file co:lon.txt\nfolder d\nfolder d/empty\nfile d/f\n"
                             "link d/inside -> f\n");

    // What is left once the refused paths are gone is packed, links as links.
    RunCommand("cd " + Quoted(folder) +
               " && rm -r absolute 'back\\slash' d/out d/up dangling fifo "
               ".install-record");
    for (const char *links : {"", "--dereference"})
    {
        SCOPED_TRACE(links);
        Outcome made = RunShell(OverFolder(Build("odd-installer", links), folder));
        ASSERT_EQ(made.exit_code, 0) << made.output;
        std::string section = ReadFileBytes(DumpSection(PathOf("odd-installer"), ".payload"));
        uint32_t length = 0;
        for (int i = 3; i >= 0; i--)
            length = length << 8 | uint8_t(section[size_t(i)]);
        ASSERT_LE(length, section.size());
        WriteFileBytes(PathOf("odd.zip"), section.substr(4, length - 4));
        Outcome info =
            RunShell("zipinfo " + Quoted(PathOf("odd.zip")) + " d/inside d/empty/ | cut -c1");
        EXPECT_EQ(info.output, std::string("d\n") + (*links == '\0' ? "l" : "-") + "\n");
    }
}

// Damage stops the start-up with its reason and exit code -1, before any script could write.
TEST_F(InstallerBuilder, ADamagedInstallerFailsWithItsReasonAndWritesNothing)
{
    std::string project = ReadFileBytes(DumpSection(PathOf("installer"), ".project"));
    ASSERT_GT(project.size(), 64u);
    std::string flipped = project;
    flipped[project.size() / 2] = char(flipped[project.size() / 2] ^ 0x5A);
    WriteFileBytes(PathOf("flipped"), flipped);
    WriteFileBytes(PathOf("truncated"), project.substr(0, project.size() / 2));

    Outcome truncated = Install(WithProject("truncated-installer", PathOf("truncated")));
    EXPECT_EQ(truncated.exit_code, 255);
    EXPECT_EQ(truncated.output, StartupFailure("installer corrupted"));

    Outcome damaged = Install(WithProject("flipped-installer", PathOf("flipped")));
    EXPECT_EQ(damaged.exit_code, 255);
    bool known = false;
    for (const char *reason :
         {"unknown reason", "failed to read project prologue", "failed to read project checksum",
          "project checksum mismatch", "failed to read project stack",
          "failed to read auxillary stack", "failed to read startup script",
          "unexpected data encountered", "unrecognized section encountered"})
        known = known || damaged.output == StartupFailure(reason);
    EXPECT_TRUE(known) << damaged.output;
}

TEST_F(InstallerBuilder, AWrongChecksumIsFoundOnceTheStacksBeforeItAreRead)
{
    Install(PathOf("installer"), true);
    RunCommand(kRySource + "/installer/tests/capsule_sections.py " +
               Quoted(DumpSection(PathOf("installer"), ".project")) + " --wrong-checksum " +
               Quoted(PathOf("wrong")));
    Outcome wrong = Install(WithProject("wrong-installer", PathOf("wrong")));
    EXPECT_EQ(wrong.exit_code, 255);
    EXPECT_EQ(wrong.output, StartupFailure("project checksum mismatch"));
}

// With --dat the capsule is the file beside the installer, and the start-up reads it there just
// as far as it reads the one in the section.
TEST_F(InstallerBuilder, TheDatOptionPutsTheCapsuleBesideTheInstaller)
{
    RunCommand(Build("dat-installer", "--dat"));
    std::string marker = ReadFileBytes(DumpSection(PathOf("dat-installer"), ".project"));
    ASSERT_GE(marker.size(), 17u);
    EXPECT_EQ(uint8_t(marker[3]) & 0x80, 0x80);
    Outcome from_section = Install(PathOf("installer"), true);
    Outcome from_file = Install(PathOf("dat-installer"), true);
    EXPECT_EQ(from_file.exit_code, from_section.exit_code);
    // Lines about the scripts name the program that wrote them.
    auto unnamed = [](std::string text, const std::string &program)
    {
        for (size_t at = text.find(program); at != std::string::npos; at = text.find(program, at))
            text.replace(at, program.size(), "INSTALLER");
        return text;
    };
    EXPECT_EQ(unnamed(from_file.output, PathOf("dat-installer")),
              unnamed(from_section.output, PathOf("installer")));
    std::remove(PathOf("dat-installer.dat").c_str());
    Outcome without_file = Install(PathOf("dat-installer"));
    EXPECT_EQ(without_file.exit_code, 255);
    EXPECT_EQ(without_file.output, StartupFailure("unknown reason"));
}

// Without --capsule-tool the builder takes the capsule writer built beside the engine, as the
// README's own command does.
TEST_F(InstallerBuilder, WithoutACapsuleToolItTakesTheOneBuiltBesideTheEngine)
{
    std::string command = Build("beside-installer", "");
    std::string tool = std::string(" --capsule-tool ") + RY_MAKE_CAPSULE;
    size_t at = command.find(tool);
    ASSERT_NE(at, std::string::npos);
    command.erase(at, tool.size());
    RunCommand(command);
    EXPECT_EQ(Install(PathOf("beside-installer"), true).exit_code, 0);
}

// A binary stack the engine saved becomes an installer's main stack: one installer's script
// makes and saves a stack whose start-up quits with 7, and an installer built over that file
// reads it, as the engine writes and reads stack files in one byte order.
TEST_F(InstallerBuilder, AMainStackTheEngineSavedLoads)
{
    std::string stack = PathOf("main.stack");
    WriteFileBytes(PathOf("writer.script"),
                   "script \"Writer\"\non startUp\n  create stack \"Main\"\n"
                   "  set the script of stack \"Main\" to \"on startUp\" & return & \"quit 7\" & "
                   "return & \"end startUp\"\n  save stack \"Main\" as \"" +
                       stack + "\"\n  quit 0\nend startUp\n");
    std::string common = RY_MAKE_INSTALLER + std::string(" --engine ") + RY_VANTREL +
                         " --capsule-tool " + RY_MAKE_CAPSULE + " --payload " +
                         Quoted(PathOf("payload"));
    RunCommand(common + " --main-script " + Quoted(PathOf("writer.script")) + " --output " +
               Quoted(PathOf("writer")));
    Outcome written = RunShell(Quoted(PathOf("writer")) + " -ui 2>&1 >/dev/null");
    ASSERT_EQ(written.exit_code, 0) << written.output;
    ASSERT_EQ(ReadFileBytes(stack).substr(0, 4), "VURA");
    RunCommand(common + " --main-stack " + Quoted(stack) + " --output " + Quoted(PathOf("reader")));
    Outcome read = RunShell(Quoted(PathOf("reader")) + " -ui 2>&1 >/dev/null");
    EXPECT_EQ(read.exit_code, 7) << read.output;
}

TEST_F(InstallerBuilder, WrongArgumentsGiveTheUsageAndExitCode2)
{
    for (const std::string &arguments :
         {std::string("--engine /nonexistent --output x --payload /tmp"),
          std::string("--frobnicate"),
          std::string("--engine ") + RY_VANTREL + " --output x --payload /nonexistent"})
    {
        SCOPED_TRACE(arguments);
        Outcome outcome = RunShell(std::string(RY_MAKE_INSTALLER) + " " + arguments + " 2>&1");
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_NE(outcome.output.find("usage: tools/make-installer"), std::string::npos)
            << outcome.output;
    }
}

} // namespace

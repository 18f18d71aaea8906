// The import of a classic stack from a script: a missing file, a file that is no classic
// stack and refused disk access each raise their error; a classic stack becomes a new main
// stack that opens, and the hcImportStat holds the import's log. An import that logged a
// problem opens the import status stack, when there is one, over the default stack; the busy
// cursor is down again after every import.
#include <gtest/gtest.h>

#include <fstream>

#include "controls/classic/stack_builder.h"
#include "exec/interface/interface.h"
#include "exec/tests/home_stack_test_support.h"
#include "objects/io/hypercard_import.h"
#include "objects/tests/classic_stack_writer.h"
#include "script/run_state.h"
#include "script/secure_mode_mask.h"
#include "stack/core/lock_state.h"
#include "testing/temporary_folder.h"

namespace
{

class ImportStackTest : public HomeStackTest
{
  protected:
    std::string Write(const char *name, const classic::Bytes &bytes)
    {
        std::string path = m_folder.PathOf(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }

    // The error code of the import, 0 when it succeeded.
    std::string Import(const std::string &path)
    {
        RyExecErrors->Clear();
        RyExecContext context;
        RyOwned<RyString> text;
        EXPECT_TRUE(RyStringCreateWithNativeChars(path.data(), uint32_t(path.size()), text.out()));
        RyExecInterface::ExecImportHyperCardStack(context, text);
        return context.GetStatus() == kRyExecStatusError ? FirstExecError() : "0";
    }

    RyTemporaryFolder m_folder{"ry_import"};
};

TEST_F(ImportStackTest, ErrorsAndTheNewStack)
{
    classic::Bytes stack = classic::Stak(2, 512, 342, "");
    classic::Append(stack, classic::LayerBlock({true, 100, 0, 0, 0, {}, {}, "", ""}, 2));
    classic::Append(stack, classic::Tail());
    std::string good = Write("Old Stack", stack);
    std::string text = Write("notes.txt", classic::Bytes(3000, 'x'));
    EXPECT_EQ(Import(m_folder.PathOf("missing")), "262");
    EXPECT_FALSE(RyWatchCursor);
    EXPECT_EQ(Import(text), "263");
    EXPECT_FALSE(RyWatchCursor);
    RySecureModeMask = 1u << kRySecureModeDisk;
    EXPECT_EQ(Import(good), "679");
    RySecureModeMask = 0;
    EXPECT_EQ(Import(good), "0");
    EXPECT_FALSE(RyWatchCursor);
    RyStack *imported = RyDispatcher->FindStackByName(RyOwned<RyName>(RyNAME("Old Stack")));
    ASSERT_NE(imported, nullptr);
    EXPECT_NE(imported, m_home);
    EXPECT_EQ(imported->GetCards()->GetId(), 100u);
    RyExecContext context;
    RyOwned<RyString> status;
    RyExecInterface::GetHcImportStat(context, status.out());
    EXPECT_EQ(Utf8(status), "Loading stack " + good + "...");
}

// What the busy cursor was while the stack was being built.
bool s_busy_while_building = false;

RyStack *RecordingBuilder(RyHyperCardStack &record)
{
    s_busy_while_building = RyWatchCursor;
    return RyHyperCardBuildStack(record);
}

TEST_F(ImportStackTest, TheBusyCursorIsUpWhileTheStackIsBuilt)
{
    classic::Bytes stack = classic::Stak(2, 512, 342, "");
    classic::Append(stack, classic::LayerBlock({true, 100, 0, 0, 0, {}, {}, "", ""}, 2));
    classic::Append(stack, classic::Tail());
    RyHyperCardSetBuilder(RecordingBuilder);
    const struct
    {
        const char *name;
        bool lock_cursor;
    } rows[] = {{"Busy", false}, {"Locked Cursor", true}};
    for (const auto &row : rows)
    {
        RyLockCursor = row.lock_cursor;
        s_busy_while_building = false;
        EXPECT_EQ(Import(Write(row.name, stack)), "0") << row.name;
        EXPECT_EQ(s_busy_while_building, !row.lock_cursor) << row.name;
        EXPECT_FALSE(RyWatchCursor) << row.name;
        RyLockCursor = false;
    }
    RyHyperCardSetBuilder(RyHyperCardBuildStack);
}

TEST_F(ImportStackTest, TheStatusStackShowsAnImportThatLoggedAProblem)
{
    auto *status = new RyStack;
    status->SetName(RyOwned<RyName>(RyNAME("HyperCard Import Status")));
    status->SetId(2001);
    status->SetOwner(RyDispatcher);
    RyDispatcher->AppendStack(status);
    auto *card = new RyCard;
    card->SetId(status->NextObjectId());
    status->AddCard(card);
    status->SetRect({0, 0, 100, 40});
    m_home->SetRect({200, 100, 400, 300});
    classic::Bytes data = classic::Stak(2, 512, 342, "");
    classic::Append(data, classic::LayerBlock({true, 100, 0, 0, 0, {}, {}, "", ""}, 2));
    classic::Append(data, classic::Tail());
    // A resource the import leaves out is logged.
    classic::Bytes logging =
        classic::MacBinary("Logs", data, classic::ResourceFork({{"ICN#", 128, "x", {1, 2}}}));
    const struct
    {
        const char *name;
        const classic::Bytes &file;
        bool lock_error_dialogs;
        bool shown;
    } rows[] = {
        {"Quiet", data, false, false},
        {"Logs", logging, false, true},
        {"Locked", logging, true, false},
    };
    for (const auto &row : rows)
    {
        RyLockErrorDialogs = row.lock_error_dialogs;
        EXPECT_EQ(Import(Write(row.name, row.file)), "0") << row.name;
        RyLockErrorDialogs = false;
        EXPECT_EQ(status->GetMode(), row.shown ? kRyStackModeModeless : kRyStackModeClosed)
            << row.name;
        if (!row.shown) continue;
        EXPECT_EQ(RyHyperCardGetStatus(), "Loading stack " + m_folder.PathOf(row.name) +
                                              "...\nNot converting ICN# id   128 \"x\"");
        // Centred over the default stack.
        EXPECT_EQ(status->GetRect().x, 200 + (400 - 100) / 2);
        EXPECT_EQ(status->GetRect().y, 100 + (300 - 40) / 2);
        status->CloseWindow();
    }
}

} // namespace

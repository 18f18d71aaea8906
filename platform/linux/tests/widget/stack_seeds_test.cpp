// The seeds of the widget stack-file fuzz target are stacks the engine writes: one widget whose
// module is missing, holding a state of each value kind. Each seed must be what the engine
// writes today (RY_WRITE_WIDGET_SEEDS=1 writes them again), and must read back keeping the kind
// and the state.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "objects/dispatch/dispatch.h"
#include "objects/io/handle.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "testing/test_text.h"

namespace
{

// Builds a throwaway stack for each row of a table, takes the bytes the engine writes for it and
// compares them with the stored file of the row's name. StackWith makes and destroys the stack
// within one call, while the test keeps the state values alive and lends them to the rows. In
// writing mode the files are replaced first and then read back through the same comparison.
class WidgetStackSeedsTest : public WidgetTest
{
  protected:
    // The stack file of a stack holding one widget of the missing kind with the state.
    std::string StackWith(RyValueRef state)
    {
        auto *seed = new RyStack;
        RyOwned<RyName> name(RyNAME("Seed"));
        seed->SetName(name);
        // The id is fixed because the bytes are compared exactly: an id that varied between runs
        // would make the stored files differ.
        seed->SetId(2001);
        seed->SetOwner(RyDispatcher);
        RyDispatcher->AppendStack(seed);
        auto *seed_card = new RyCard;
        seed_card->SetId(seed->NextObjectId());
        seed->AddCard(seed_card);
        seed->SetCurrentCard(seed_card);
        auto *control = new RyWidget;
        EXPECT_TRUE(control->AttachAsNew(*seed_card, *seed, false));
        control->SetRect({10, 10, 100, 50});
        control->Bind(RyOwned<RyName>(RyNAME("test.absent")), state);
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateMemory(handle));
        EXPECT_EQ(RyDispatcher->WriteStackStream(seed, handle, 8100), kRyIOStatusNormal);
        void *bytes = nullptr;
        size_t size = 0;
        EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
        // The size is passed because the bytes may contain zeros, where a plain C string would
        // end. The copy must come before the buffer is freed.
        std::string text(static_cast<char *>(bytes), size);
        RyMemoryDeallocate(bytes);
        // Each row reuses the same name and id, so the stack leaves the dispatcher before the next
        // one is added.
        RyDispatcher->DestroyStack(seed);
        return text;
    }
};

// The caller owns the returned number and has to release it, hence the RyOwned around each call.
RyValueRef Number(double value)
{
    RyNumberRef number = nullptr;
    EXPECT_TRUE(RyNumberCreateWithReal(value, number));
    return RyValueOf(number);
}

TEST_F(WidgetStackSeedsTest, TheSeedsAreWhatTheEngineWrites)
{
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    RyOwned<RyString> teal(TestString("teal"));
    ASSERT_TRUE(
        RyArrayStoreValue(array, false, RyOwned<RyName>(RyNAME("colour")), RyValueOf(teal.get())));
    RyOwned<RyValue> half(Number(0.5));
    ASSERT_TRUE(RyArrayStoreValue(array, false, RyOwned<RyName>(RyNAME("size")), half));
    RyOwned<RyProperList> list;
    RyValueRef items[2] = {RyValueOf(kRyTrue), half.get()};
    ASSERT_TRUE(RyProperListCreate(items, 2, list.out()));
    RyOwned<RyData> data;
    // The explicit length is needed: the first byte is zero, so a measured string would be empty.
    ASSERT_TRUE(RyDataCreateWithBytes("\x00\x01\xFF", 3, data.out()));
    RyOwned<RyValue> integer(Number(42));
    RyOwned<RyString> kept(TestString("kept"));
    struct Row
    {
        const char *file;
        RyValueRef state;
    } rows[] = {
        {"widget-state-null-8100", nullptr},
        {"widget-state-true-8100", RyValueOf(kRyTrue)},
        {"widget-state-integer-8100", integer.get()},
        {"widget-state-real-8100", half.get()},
        {"widget-state-string-8100", RyValueOf(kept.get())},
        {"widget-state-data-8100", RyValueOf(data.get())},
        {"widget-state-array-8100", RyValueOf(array.get())},
        {"widget-state-list-8100", RyValueOf(list.get())},
    };
    std::string folder =
        std::string(RY_SOURCE_DIR) + "/modules/widget/fuzz/corpus/widget_stack_file/";
    // Only the variable's presence counts; even RY_WRITE_WIDGET_SEEDS=0 turns writing on.
    bool write = std::getenv("RY_WRITE_WIDGET_SEEDS") != nullptr;
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.file);
        std::string bytes = StackWith(row.state);
        if (write)
        {
            // The temporary stream closes at the end of the statement, so the file is complete
            // before it is read below.
            std::ofstream(folder + row.file, std::ios::binary) << bytes;
            // Written once, from the stateless row, without its last three bytes; this file is not
            // compared here.
            if (row.state == nullptr)
                std::ofstream(folder + "refuse-widget-cut-short", std::ios::binary)
                    << bytes.substr(0, bytes.size() - 3);
        }
        // A file that cannot be opened leaves the stored text empty, so the comparison fails
        // instead of skipping the row.
        std::ifstream input(folder + row.file, std::ios::binary);
        std::stringstream stored;
        stored << input.rdbuf();
        EXPECT_EQ(stored.str(), bytes);
    }
}

} // namespace

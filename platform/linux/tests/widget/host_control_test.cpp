// The widget control: its record at each format, a widget whose module is missing keeping its
// kind and state, the state "OnSave" leaves, copies, delete and undo, renaming, the placeholder's
// pixels and the widget's properties as the control's custom properties.
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "testing/test_text.h"

namespace
{

using Bytes = std::vector<uint8_t>;

class WidgetControlTest : public WidgetTest
{
  protected:
    // The record the control writes in the format.
    static Bytes Saved(RyObject &control, uint32_t version)
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateMemory(handle));
        EXPECT_EQ(control.Save(handle, 0, false, version), kRyIOStatusNormal);
        void *bytes = nullptr;
        size_t size = 0;
        EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
        Bytes result(static_cast<uint8_t *>(bytes), static_cast<uint8_t *>(bytes) + size);
        RyMemoryDeallocate(bytes);
        return result;
    }
    // The common object record alone, as every control writes it.
    static Bytes ObjectRecord(RyWidget &control, uint32_t version)
    {
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateMemory(handle));
        EXPECT_EQ(control.RyControl::Save(handle, 0, false, version), kRyIOStatusNormal);
        void *bytes = nullptr;
        size_t size = 0;
        EXPECT_EQ(RyIOHandleCloseTakingBuffer(handle, bytes, size), kRyIOStatusNormal);
        Bytes result(static_cast<uint8_t *>(bytes), static_cast<uint8_t *>(bytes) + size);
        RyMemoryDeallocate(bytes);
        return result;
    }
    // A control read from the record (its kind byte first).
    RyWidget *Loaded(const Bytes &record, uint32_t version)
    {
        EXPECT_FALSE(record.empty());
        EXPECT_EQ(record[0], 28);
        RyIOHandle *handle = nullptr;
        EXPECT_TRUE(RyIOHandleCreateWithData(record.data() + 1, record.size() - 1, handle));
        auto *control = new RyWidget;
        EXPECT_TRUE(control->AttachAsNew(*card, *stack, false));
        EXPECT_EQ(control->Load(handle, version), kRyIOStatusNormal);
        RyIOHandleClose(handle);
        return control;
    }
    void SetSavedState(const char *text)
    {
        RyValueRelease(recorder.saved_state);
        recorder.saved_state = nullptr;
        if (text != nullptr)
            recorder.saved_state = RyValueOf(RyOwned<RyString>(TestString(text)).take());
    }
    std::vector<std::string> Events(const char *event) const
    {
        std::vector<std::string> found;
        for (const WidgetCall &call : recorder.calls)
            if (call.event == event) found.push_back(call.argument);
        return found;
    }
};

// The widget's own part of the record, written out by hand: the kind as a name (two bytes of
// length, then UTF-8), the state as a tagged string (tag 8, two bytes of length, the text), and
// no custom property sets.
Bytes WidgetTail(const std::string &kind, const std::string &state)
{
    Bytes tail = {uint8_t(kind.size() >> 8), uint8_t(kind.size())};
    tail.insert(tail.end(), kind.begin(), kind.end());
    tail.push_back(8);
    tail.push_back(uint8_t(state.size() >> 8));
    tail.push_back(uint8_t(state.size()));
    tail.insert(tail.end(), state.begin(), state.end());
    return tail;
}

TEST_F(WidgetControlTest, TheRecordAtEachFormat)
{
    RyWidget *control = AddWidget("test.recorder", {10, 20, 30, 40});
    SetSavedState("abc");
    for (uint32_t version : {8000u, 8100u})
    {
        SCOPED_TRACE(version);
        Bytes expected = {28};
        Bytes object = ObjectRecord(*control, version);
        expected.insert(expected.end(), object.begin(), object.end());
        Bytes tail = WidgetTail("test.recorder", "abc");
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(Saved(*control, version), expected);
    }
    // Formats before widgets leave the control out.
    EXPECT_TRUE(Saved(*control, 7000).empty());
}

TEST_F(WidgetControlTest, AMissingModuleKeepsTheKindAndStateAndSavesThemAgain)
{
    RyWidget *source = AddWidget("test.recorder", {10, 20, 30, 40});
    Bytes record = {28};
    Bytes object = ObjectRecord(*source, 8100);
    record.insert(record.end(), object.begin(), object.end());
    Bytes tail = WidgetTail("test.absent", "kept state");
    record.insert(record.end(), tail.begin(), tail.end());

    RyWidget *control = Loaded(record, 8100);
    EXPECT_EQ(control->GetWidget(), nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(control->GetKind())), "test.absent");
    EXPECT_EQ(Saved(*control, 8100), record);

    // Drawn, it shows its back colour (white by default) stippled with black.
    std::vector<uint32_t> pixels(40 * 60, 0);
    {
        RyGraphicsContext context(40, 60, true, pixels.data(), 40 * 4);
        control->Draw(context, {0, 0, 40, 60}, false, false);
    }
    uint32_t first = pixels[20 * 40 + 10], second = pixels[20 * 40 + 11];
    EXPECT_NE(first, second);
    EXPECT_EQ(pixels[20 * 40 + 12], first);
    EXPECT_EQ(pixels[21 * 40 + 10], second);
    // Outside the control nothing is drawn.
    EXPECT_EQ(pixels[5 * 40 + 5], 0u);
}

TEST_F(WidgetControlTest, NothingSavedIsNullAndLoadsWithoutOnLoad)
{
    RyWidget *control = AddWidget("test.recorder");
    SetSavedState(nullptr);
    Bytes record = Saved(*control, 8100);
    // The state is the null value: tag 0 right before the (empty) custom property sets.
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), 0);
    recorder.calls.clear();
    RyWidget *again = Loaded(record, 8100);
    EXPECT_NE(again->GetWidget(), nullptr);
    EXPECT_TRUE(Events("OnLoad").empty());

    SetSavedState("abc");
    record = Saved(*control, 8100);
    recorder.calls.clear();
    (void)Loaded(record, 8100);
    EXPECT_EQ(Events("OnLoad"), (std::vector<std::string>{"\"abc\""}));
}

TEST_F(WidgetControlTest, ACopyHearsTheSourceStateEvenWhenNull)
{
    RyWidget *control = AddWidget("test.recorder");
    struct Row
    {
        const char *state;
        const char *heard;
    } rows[] = {{"abc", "\"abc\""}, {nullptr, "<null>"}};
    for (const Row &row : rows)
    {
        SetSavedState(row.state);
        recorder.calls.clear();
        RyControl *copy = control->Clone(false, 0, false);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Events("OnLoad"), (std::vector<std::string>{row.heard}));
        delete copy;
    }
}

TEST_F(WidgetControlTest, UndoingADeleteMakesTheWidgetAgainWithItsState)
{
    RyWidget *control = AddWidget("test.recorder");
    SetSavedState("before delete");
    recorder.calls.clear();
    ASSERT_TRUE(control->Delete(true));
    EXPECT_EQ(control->GetWidget(), nullptr);
    EXPECT_EQ(Events("OnDestroy").size(), 1u);
    SetSavedState("after");
    RyUndoRecord record{};
    record.kind = kRyUndoDelete;
    control->Undo(record);
    ASSERT_NE(control->GetWidget(), nullptr);
    EXPECT_EQ(Events("OnLoad"), (std::vector<std::string>{"\"before delete\""}));
}

TEST_F(WidgetControlTest, OnlyARealRenameTellsTheWidget)
{
    RyWidget *control = AddWidget("test.recorder");
    RyExecContext context(control);
    control->SetNameProperty(context, RyOwned<RyString>(TestString("first")));
    recorder.calls.clear();
    control->SetNameProperty(context, RyOwned<RyString>(TestString("first")));
    EXPECT_TRUE(Events("OnParentPropertyChanged").empty());
    control->SetNameProperty(context, RyOwned<RyString>(TestString("second")));
    EXPECT_EQ(Events("OnParentPropertyChanged").size(), 1u);
}

TEST_F(WidgetControlTest, WidgetPropertiesByNameAndConversionFailures)
{
    RyWidget *control = AddWidget("test.recorder");
    RyExecContext context(control);
    RyOwned<RyName> label(RyNAME("label"));
    ASSERT_TRUE(control->SetCustomProperty(context, kRyEmptyName, label, nullptr,
                                           RyValueOf(RyOwned<RyString>(TestString("hi")).get())));
    RyOwned<RyValue> value;
    ASSERT_TRUE(control->GetCustomProperty(context, kRyEmptyName, label, nullptr, value.out()));
    EXPECT_EQ(Utf8(RyValueAs<RyString>(value.get())), "hi");
    // A name the module does not declare stays a custom property of the control.
    RyOwned<RyName> other(RyNAME("uColour"));
    ASSERT_TRUE(control->SetCustomProperty(context, kRyEmptyName, other, nullptr,
                                           RyValueOf(RyOwned<RyString>(TestString("teal")).get())));
    RyOwned<RyValue> stored;
    ASSERT_TRUE(control->GetCustomProperty(context, kRyEmptyName, other, nullptr, stored.out()));
    EXPECT_EQ(Utf8(RyValueAs<RyString>(stored.get())), "teal");

    // The script's values convert to text, arrays and data leniently; a boolean or a number
    // that the text is not fails by the expected type.
    struct Row
    {
        const char *property;
        RyValueRef value;
        const char *error;
    } rows[] = {
        {"flag", RyValueOf(RyOwned<RyString>(TestString("maybe")).take()), "452,"},
        {"count", RyValueOf(RyOwned<RyString>(TestString("lots")).take()), "453,"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.property);
        RyExecErrors->Clear();
        RyExecContext failing(control);
        RyOwned<RyName> name(RyNAME(row.property));
        EXPECT_FALSE(control->SetCustomProperty(failing, kRyEmptyName, name, nullptr, row.value));
        EXPECT_NE(ExecErrorText().find(row.error), std::string::npos)
            << "[" << ExecErrorText() << "]";
        RyValueRelease(row.value);
    }
    RyExecErrors->Clear();
}

} // namespace

// The widget control: its record at each format, a widget whose module is missing keeping its
// kind and state, the state "OnSave" leaves, copies, delete and undo, renaming, the placeholder's
// pixels and the widget's properties as the control's custom properties.
#include "foundation/strings/strings.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "graphics/image.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "platform/interface/native_view.h"
#include "platform/linux/tests/widget/widget_test_support.h"
#include "stack/card/card.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"
#include "stack/drawing/image_descriptor.h"
#include "stack/tests/null_context.h"
#include "stack/window/engine_view.h"
#include "testing/test_text.h"

namespace
{

using Bytes = std::vector<uint8_t>;

// Adds record and event helpers to the widget fixture. A test chooses with SetSavedState what the
// recorder will save, acts on the control, and reads the logged calls back through Events. The log
// also holds calls from creating and saving a widget, so tests clear it just before the step they
// check.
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
        // Closing hands the buffer to the caller, so the bytes are copied into the result before
        // the buffer is freed.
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
        // The qualified name bypasses the widget's own override, so only the part shared by
        // controls is written. It holds neither the kind byte nor the widget's tail; the tests add
        // both.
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
        // The record must hold at least the kind byte, 28. The handle opens one byte further on,
        // because Load expects that byte to have been read already.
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
        // The recorder owns its state, so the old value is released before it is replaced. Null
        // text leaves no value at all, which is different from an empty string.
        RyValueRelease(recorder.saved_state);
        recorder.saved_state = nullptr;
        if (text != nullptr)
            recorder.saved_state = RyValueOf(RyOwned<RyString>(TestString(text)).take());
    }
    std::vector<std::string> Events(const char *event) const
    {
        // Arguments come back in call order, so the size of the result counts the calls. A string
        // argument keeps its quotes, and a null one reads "<null>".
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
    // Lengths are written high byte first. The kind "test.absent" gives 0, 11 and its text; the
    // state "abc" gives 8, 0, 3 and its text. Having no custom property sets adds no byte.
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
    // The object part may differ between formats, so it is made again for each one. The widget's
    // tail must be the same in both.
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
    // The real widget lends only its object part. The tail names a kind that no loaded module
    // provides, so loading has to manage without a widget.
    Bytes record = {28};
    Bytes object = ObjectRecord(*source, 8100);
    record.insert(record.end(), object.begin(), object.end());
    Bytes tail = WidgetTail("test.absent", "kept state");
    record.insert(record.end(), tail.begin(), tail.end());

    RyWidget *control = Loaded(record, 8100);
    EXPECT_EQ(control->GetWidget(), nullptr);
    EXPECT_EQ(Utf8(RyNameGetString(control->GetKind())), "test.absent");
    // The whole record must come back byte for byte, or saving a stack on a machine without the
    // module would lose the widget's data.
    EXPECT_EQ(Saved(*control, 8100), record);

    // Drawn, it shows its back colour (white by default) stippled with black.
    std::vector<uint32_t> pixels(40 * 60, 0);
    {
        RyGraphicsContext context(40, 60, true, pixels.data(), 40 * 4);
        control->Draw(context, {0, 0, 40, 60}, false, false);
    }
    // The buffer is 40 pixels wide, so this is x 10, y 20, the control's top left corner. The
    // pattern is a checkerboard: direct neighbours differ, two steps to the right match, and the
    // next row is shifted by one.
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
    // Creating and saving the first widget logged calls of its own. They must not be taken for
    // calls made by the load.
    recorder.calls.clear();
    RyWidget *again = Loaded(record, 8100);
    EXPECT_NE(again->GetWidget(), nullptr);
    // A null state in a record means there is nothing to hand over, so the widget is made but
    // hears no OnLoad. A copy behaves differently, as the clone test shows.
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
        // The state is asked of the source at the moment of copying, so each row sets it first.
        // Here a null state is still passed on, as "<null>".
        RyControl *copy = control->Clone(false, 0, false);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Events("OnLoad"), (std::vector<std::string>{row.heard}));
        // The copy belongs to the test.
        delete copy;
    }
}

TEST_F(WidgetControlTest, UndoingADeleteMakesTheWidgetAgainWithItsState)
{
    RyWidget *control = AddWidget("test.recorder");
    SetSavedState("before delete");
    recorder.calls.clear();
    ASSERT_TRUE(control->Delete(true));
    // The control object outlives its deletion; only its widget is destroyed. That is why the same
    // pointer can take the undo below.
    EXPECT_EQ(control->GetWidget(), nullptr);
    EXPECT_EQ(Events("OnDestroy").size(), 1u);
    // The recorder would now save something else. Undo must therefore use the state captured when
    // the control was deleted, not ask for a new one.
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
    // Gives the control a known name to start from; the log is cleared afterwards so that this
    // change is not counted.
    control->SetNameProperty(context, RyOwned<RyString>(TestString("first")));
    recorder.calls.clear();
    // Setting the name it already has must stay silent.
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
    // The temporary string lives until the end of the full expression, so the value made from its
    // borrowed pointer stays valid for the whole call.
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
        // The row owns this value, since take() gave up the string's ownership. The loop releases
        // it after use.
        RyValueRef value;
        // The comma ends the number, so a longer code that starts with the same digits does not
        // match.
        const char *error;
    } rows[] = {
        {"flag", RyValueOf(RyOwned<RyString>(TestString("maybe")).take()), "452,"},
        {"count", RyValueOf(RyOwned<RyString>(TestString("lots")).take()), "453,"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.property);
        // Errors left by an earlier row could otherwise satisfy the search for this one.
        RyExecErrors->Clear();
        RyExecContext failing(control);
        RyOwned<RyName> name(RyNAME(row.property));
        EXPECT_FALSE(control->SetCustomProperty(failing, kRyEmptyName, name, nullptr, row.value));
        EXPECT_NE(ExecErrorText().find(row.error), std::string::npos)
            << "[" << ExecErrorText() << "]";
        RyValueRelease(row.value);
    }
    // The error list is global, so it is emptied before other tests run.
    RyExecErrors->Clear();
}

// A context that hands out no graphics context, as a printer's may not: it keeps the images
// drawn into it.
class ImageKeepingContext : public NullContext
{
  public:
    ~ImageKeepingContext() override
    {
        // Balances the retain in DrawImage, so the images live exactly as long as the context that
        // collected them.
        for (const Drawn &drawn : images)
            RyGImageRelease(drawn.image);
    }
    struct Drawn
    {
        RyGImageRef image;
        int16_t x, y;
        uint16_t width, height;
    };
    std::vector<Drawn> images;
    uint32_t GetType() const override { return kRyContextTypePrinting; }
    void DrawImage(const RyImageDescriptor &image, int16_t, int16_t, uint16_t width,
                   uint16_t height, int16_t x, int16_t y) override
    {
        // The image is kept after the call returns, so it needs a reference of its own. The
        // position stored is the destination; the first two coordinates are ignored.
        images.push_back({RyGImageRetain(image.image), x, y, width, height});
    }
};

TEST_F(WidgetControlTest, WithoutAGraphicsContextTheWidgetIsDrawnAsAnImageOfTheArea)
{
    LoadModule(PainterModule());
    RyWidget *control = AddWidget("test.painter", {100, 100, 200, 150});
    ASSERT_NE(control->GetWidget(), nullptr);
    // The red disc's centre is at (30, 30) in the widget, (130, 130) on the card.
    struct Row
    {
        RyRectangle dirty;
        RyRectangle drawn;
    } rows[] = {
        {{0, 0, 400, 400}, {100, 100, 200, 150}},
        {{110, 110, 50, 50}, {110, 110, 50, 50}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.dirty.x);
        // A new context for each row starts with no images, so the count of one below covers this
        // draw alone.
        ImageKeepingContext context;
        control->Draw(context, row.dirty, false, false);
        ASSERT_EQ(context.images.size(), 1u);
        const ImageKeepingContext::Drawn &drawn = context.images[0];
        EXPECT_EQ(drawn.x, row.drawn.x);
        EXPECT_EQ(drawn.y, row.drawn.y);
        EXPECT_EQ(drawn.width, row.drawn.width);
        EXPECT_EQ(drawn.height, row.drawn.height);
        EXPECT_EQ(RyGImageGetWidth(drawn.image), row.drawn.width);
        EXPECT_EQ(RyGImageGetHeight(drawn.image), row.drawn.height);
        // Both start with a value other than the expected one, so a read that wrote nothing would
        // fail the checks.
        uint32_t centre = 0, corner = 1;
        // The image starts at its own corner of the card, so card positions are shifted by it: the
        // centre is at 130 - 100 = 30 in the first row and 130 - 110 = 20 in the second.
        ASSERT_TRUE(RyGImageGetPixel(drawn.image, 130 - drawn.x, 130 - drawn.y, centre));
        ASSERT_TRUE(RyGImageGetPixel(drawn.image, 0, row.drawn.height - 1, corner));
        EXPECT_EQ(centre, 0xFFFF0000u);
        EXPECT_EQ(corner, 0u) << "untouched pixels stay clear";
    }
}

// A native view that counts the times it draws its last pixels.
class PaintingView : public RyNativeView
{
  public:
    using RyNativeView::RyNativeView;
    // Matches the number the test passes to SetNativeView.
    uint64_t GetNativeView() const override { return 9; }
    // Static because the factory makes the view inside the control; the test can then count
    // without holding the object.
    static int paints;

  protected:
    void DoAttach() override {}
    void DoDetach() override {}
    bool DoPaint(RyGContext *) override
    {
        paints++;
        return true;
    }
    void DoSetVisible(bool) override {}
    void DoSetRect(const RyRectangle &) override {}
    void DoSetContentRect(const RyRectangle &) override {}
    void DoSyncLayer(RyNativeView *) override {}
    bool DoIsHeldIn(uint64_t) const override { return false; }
};
int PaintingView::paints = 0;

TEST_F(WidgetControlTest, ANativeViewShowsItselfInBrowseAndDrawsItselfUnderTheEditingTools)
{
    // The factory is a global, so it is kept here and put back at the end for the tests that
    // follow.
    auto *saved_factory = RyNativeViewCreate;
    RyNativeViewCreate = [](RyNativeViewOwner *owner, uint64_t) -> RyNativeView *
    { return new PaintingView(owner); };
    // Only an editable stack lets the pointer tool take effect.
    stack->OpenWindow(kRyStackModeEditable);
    RyWidget *control = AddWidget("test.recorder");
    ASSERT_TRUE(control->SetNativeView(9));
    // In browse mode the view is on screen by itself and nothing is painted into the context.
    // Under the pointer tool the view paints its pixels if it can; otherwise the widget gets
    // OnPaint. The two never paint together.
    struct Row
    {
        uint32_t tool;
        bool can_render;
        int view_paints;
        size_t widget_paints;
    } rows[] = {
        {kRyToolBrowse, true, 0, 0},
        {kRyToolPointer, true, 1, 0},
        {kRyToolPointer, false, 0, 1},
    };
    std::vector<uint32_t> pixels(400 * 400, 0);
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.tool) + (row.can_render ? " renders" : " cannot render"));
        RyCurrentTool = row.tool;
        control->GetNativeView()->SetCanRenderToContext(row.can_render);
        // Both counters restart for each row, so the expected numbers stand for a single draw.
        PaintingView::paints = 0;
        recorder.calls.clear();
        {
            RyGraphicsContext context(400, 400, true, pixels.data(), 400 * 4);
            control->Draw(context, {0, 0, 400, 400}, false, false);
        }
        EXPECT_EQ(PaintingView::paints, row.view_paints);
        EXPECT_EQ(Events("OnPaint").size(), row.widget_paints);
    }
    // The tool is global as well. The native view is removed while the window is still open and
    // the test's factory still in place.
    RyCurrentTool = kRyToolBrowse;
    ASSERT_TRUE(control->SetNativeView(0));
    stack->CloseWindow();
    RyNativeViewCreate = saved_factory;
}

} // namespace

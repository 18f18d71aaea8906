// A modal dialog over its parent on the private server: while its opening waits, the window
// shows centred on the parent and its pixels equal its card drawn in memory (kept as a PNG);
// closing it ends the wait with mode 0.
#include <cstdlib>
#include <functional>
#include <string>

#include "controls/image/bitmap.h"
#include "controls/image/image_codecs.h"
#include "objects/engine/globals.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/interface/system_services.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "stack/window/redraw.h"

namespace
{

constexpr uint32_t kWidth = 200, kHeight = 120;

// Runs its action when its timed message falls due: the test's step inside the dialog's wait.
class TimedStep : public RyObject
{
  public:
    std::function<void()> action;
    void Timer(RyNameRef, RyParameter *) override { action(); }
};

// A blue box on the dialog's card.
class Box : public TestControl
{
  public:
    void Draw(RyContext &context, const RyRectangle &, bool, bool) override
    {
        context.SetForeground({0x2000, 0x4000, 0xC000});
        context.FillRect(GetRect(), false);
    }
};

void SavePng(const std::vector<uint32_t> &pixels, const std::string &name)
{
    const char *folder = std::getenv("RY_SCREENSHOT_DIR");
    std::string path =
        std::string(folder != nullptr ? folder : testing::TempDir().c_str()) + "/" + name;
    std::vector<uint32_t> opaque(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++)
        opaque[i] = 0xFF000000u | pixels[i];
    RyBitmap bitmap{kWidth, kHeight, kWidth * 4, reinterpret_cast<uint8_t *>(opaque.data()),
                    false,  false,   false};
    RyOwned<RyString> file;
    ASSERT_TRUE(RyStringCreateWithCString(path.c_str(), file.out()));
    RyIOHandle *stream = RySystemOpenFile(file, kRySystemOpenWrite, false, false, 0);
    ASSERT_NE(stream, nullptr);
    uint32_t count = 0;
    EXPECT_TRUE(RyBitmapWritePNG(&bitmap, nullptr, stream, count));
    RyIOHandleClose(stream);
}

class X11ModalDialog : public X11Fixture
{
  protected:
    RyStack *dialog = nullptr;
    TimedStep step;
    RyOwned<RyName> tick = MakeName("tick");

    void SetUp() override
    {
        X11Fixture::SetUp();
        dialog = new RyStack;
        dialog->SetOwner(&step);
        dialog->SetName(MakeName("Dialog"));
        dialog->SetFlags(dialog->GetFlags() | kRyObjectFlagVisible);
        dialog->SetRect({0, 0, kWidth, kHeight});
        auto *dialog_card = new RyCard;
        dialog_card->SetId(dialog->NextObjectId());
        dialog->AddCard(dialog_card);
        auto *box = new Box;
        box->SetId(dialog->NextObjectId());
        box->SetRect({20, 20, 60, 40});
        box->SetFlags(box->GetFlags() | kRyObjectFlagVisible);
        dialog_card->AttachControl(box, nullptr);
        RyDispatcher->AppendInternalStack(dialog);
    }
    void TearDown() override
    {
        while (dialog->GetWindowOpenings() > 0)
            dialog->CloseWindow();
        RyDispatcher->RemoveInternalStack(dialog);
        delete dialog;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        X11Fixture::TearDown();
    }
    void Again() { ASSERT_TRUE(screen.DelayMessage(step.GetHandle(), tick, 20)); }
};

TEST_F(X11ModalDialog, ItShowsOverItsParentAsItsCardIsDrawn)
{
    Window parent = OpenStack(kRyStackModeTopLevel, {100, 100, 400, 300});
    ASSERT_TRUE(WaitUntilViewable(parent));
    RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
    std::vector<uint32_t> shown, drawn;
    bool read = false;
    auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
    step.action = [&]
    {
        const RyPlatformWindow *platform = dialog->GetWindow();
        Window window =
            platform != nullptr ? Window(reinterpret_cast<uintptr_t>(platform->handle)) : 0;
        if (!Viewable(window) && std::chrono::steady_clock::now() < deadline) return Again();
        RedrawWhole(kWidth, kHeight, dialog);
        read = ReadBack(window, kWidth, kHeight, shown, drawn, dialog);
        dialog->CloseWindow();
    };
    Again();
    EXPECT_EQ(dialog->OpenWindow(stack->GetRect(), kRyStackModeModal, nullptr, 0, 0), 1);
    ASSERT_TRUE(read);
    EXPECT_EQ(CountDiffering(shown, drawn), 0u);
    // The box on the card shows: the comparison is of a drawing, not of two empty windows.
    EXPECT_NE(drawn[30 * kWidth + 40], drawn[5 * kWidth + 5]);
    SavePng(shown, "modal_dialog_window.png");
    SavePng(drawn, "modal_dialog_drawn.png");
    EXPECT_EQ(dialog->GetMode(), 0u);
    // Centred on the parent.
    EXPECT_EQ(dialog->GetRect().x, 100 + (400 - int(kWidth)) / 2);
    EXPECT_EQ(dialog->GetRect().y, 100 + (300 - int(kHeight)) / 2);
    EXPECT_EQ(RyLockScreenCount, 0u);
}

} // namespace

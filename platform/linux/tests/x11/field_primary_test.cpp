// A field's selection board in a window on the private server, against xclip: the text a drag
// selects is PRIMARY's for other programs, and a middle click types at the pointer what another
// program put on PRIMARY.
#include "platform/linux/tests/x11/field_window_fixture.h"

#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "graphics/library.h"
#include "objects/system/clipboard.h"
#include "platform/linux/tests/x11/xclip_support.h"

namespace
{

class X11FieldPrimary : public X11FieldWindow
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        X11FieldWindow::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
        ASSERT_TRUE(field->SetText(0, MakeString("alpha beta")));
    }
    void TearDown() override
    {
        RyClipboardsClear();
        RyClipboardsFree();
        if (m_xclip != 0)
        {
            kill(m_xclip, SIGTERM);
            (void)waitpid(m_xclip, nullptr, 0);
        }
        XSetSelectionOwner(client, Primary(), None, CurrentTime);
        XSync(client, False);
        X11FieldWindow::TearDown();
    }
    Atom Primary() { return XInternAtom(client, "PRIMARY", False); }
    // The card point on the root window.
    void MoveTo(int x, int y)
    {
        int root_x = 0, root_y = 0;
        Window child = 0;
        XTranslateCoordinates(client, window, DefaultRootWindow(client), x, y, &root_x, &root_y,
                              &child);
        XTestFakeMotionEvent(client, -1, root_x, root_y, CurrentTime);
        XSync(client, False);
        Settle();
    }
    void Button(unsigned button, bool down)
    {
        XTestFakeButtonEvent(client, button, down, CurrentTime);
        XSync(client, False);
        Settle();
    }
    // What `xclip -o` reads from PRIMARY while the engine serves it.
    std::string ReadPrimary()
    {
        std::string output = testing::TempDir() + "vantrel_primary_out";
        pid_t pid = StartXclip({"-selection", "primary", "-o"}, "", output);
        EXPECT_NE(pid, 0);
        int status = -1;
        EXPECT_TRUE(PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
        std::ifstream in(output, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::remove(output.c_str());
        return bytes.str();
    }
    // Starts `xclip -i` on PRIMARY with the text and waits until it owns the selection.
    void GivePrimary(const std::string &text)
    {
        std::string input = testing::TempDir() + "vantrel_primary_in";
        std::ofstream(input, std::ios::binary) << text;
        m_xclip = StartXclip({"-selection", "primary", "-i"}, input, "/dev/null");
        ASSERT_NE(m_xclip, 0);
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                Window owner = XGetSelectionOwner(client, Primary());
                return owner != None && owner != window;
            }));
        std::remove(input.c_str());
    }

  private:
    pid_t m_xclip = 0;
};

TEST_F(X11FieldPrimary, ADraggedSelectionIsPrimarysAndAMiddleClickTypesPrimaryAtThePointer)
{
    // From the margin before the text to past its end: the whole line, whatever the face.
    int x = int(field->GetTextOriginX()), y = int(field->GetTextOriginY()) + 5;
    MoveTo(x - 2, y);
    Button(1, true);
    MoveTo(x + 150, y);
    Button(1, false);
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(
        PumpUntil([&] { return field->GetSelectionRange(false, start, end) && end == 10; }));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(ReadPrimary(), "alpha beta");

    GivePrimary("gamma ");
    MoveTo(x - 2, y);
    Button(2, true);
    Button(2, false);
    EXPECT_TRUE(PumpUntil([&] { return FieldText() == "gamma alpha beta"; })) << FieldText();
}

} // namespace

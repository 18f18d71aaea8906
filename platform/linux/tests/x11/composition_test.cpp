// Input-method composition on the private server: the window's XIM context with its preedit
// operations fed by hand, as the method's callbacks feed them, reaching the selected field; the
// spot of a method that draws the composition itself; and a real XIM server's Hangul engine.
#include "platform/linux/tests/x11/field_window_fixture.h"

#include <algorithm>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "objects/engine/predefined_names.h"
#include "platform/interface/input_state.h"
#include "stack/core/engine_lists.h"

namespace
{

// More than any composition may hold.
constexpr uint32_t kLongComposition = 100000;

class X11Composition : public X11FieldWindow
{
  protected:
    void SetUp() override
    {
        X11FieldWindow::SetUp();
        ASSERT_TRUE(field->SetText(0, MakeString("abcd")));
        field->SelectRange(0, 2, 2);
        MessageLog().clear();
    }
    void TearDown() override
    {
        RyFieldResetComposition();
        RyAllowInlineInput = true;
        X11FieldWindow::TearDown();
    }
    long TextChanges()
    {
        return std::count(MessageLog().begin(), MessageLog().end(), "root textChanged");
    }
    uint64_t Id() const { return uint64_t(window); }
};

TEST_F(X11Composition, PreeditDrawsComposeInTheFieldAndTheCommitTypesTheResult)
{
    ASSERT_TRUE(HostX11HasInputContext(Id()));
    const struct
    {
        const char *name;
        void (*feed)(uint64_t);
        const char *field_text;
        bool composing;
        uint32_t cursor;
    } rows[] = {
        {"started", [](uint64_t w) { HostX11PreeditStart(w); }, "abcd", false, 0},
        {"\"ka\" inserted at 0", [](uint64_t w) { HostX11PreeditDraw(w, 1, 0, 0, U"\u304B"); },
         "ab\xE3\x81\x8B"
         "cd",
         true, 1},
        {"replaced by \"kanji\"",
         [](uint64_t w) { HostX11PreeditDraw(w, 1, 0, 1, U"\u6F22\u5B57"); },
         "ab\xE6\xBC\xA2\xE5\xAD\x97"
         "cd",
         true, 1},
        {"caret at 2", [](uint64_t w) { HostX11PreeditCaret(w, 2); },
         "ab\xE6\xBC\xA2\xE5\xAD\x97"
         "cd",
         true, 2},
        {"done", [](uint64_t w) { HostX11PreeditDone(w); },
         "ab\xE6\xBC\xA2\xE5\xAD\x97"
         "cd",
         true, 2},
        {"committed",
         [](uint64_t w) { ASSERT_TRUE(HostX11PreeditCommit(w, "\xE6\xBC\xA2\xE5\xAD\x97")); },
         "ab\xE6\xBC\xA2\xE5\xAD\x97"
         "cd",
         false, 0},
    };
    for (const auto &row : rows)
    {
        SCOPED_TRACE(row.name);
        row.feed(Id());
        Settle();
        EXPECT_EQ(FieldText(), row.field_text);
        EXPECT_EQ(RyFieldGetComposition().active, row.composing);
        EXPECT_EQ(row.composing ? RyFieldGetComposition().cursor : row.cursor, row.cursor);
    }
    EXPECT_EQ(TextChanges(), 1) << "one textChanged, at the commit";
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(field->GetSelectionRange(false, start, end));
    EXPECT_EQ(start, 4u) << "the caret behind the result";
}

TEST_F(X11Composition, DrawsOutsideTheTextAreCutToIt)
{
    ASSERT_TRUE(HostX11HasInputContext(Id()));
    HostX11PreeditStart(Id());
    const struct
    {
        int32_t caret, first, length;
        std::u32string text;
        std::u16string composed;
        uint32_t caret_after;
    } rows[] = {
        {5, 0, 0, U"ab", u"ab", 2},
        {-3, 99, 7, U"c", u"abc", 0},
        {1, -4, 1, U"\U0001F600", u"\U0001F600bc", 2},
        {2, 1, 1000, U"", u"\U0001F600", 2},
    };
    for (const auto &row : rows)
    {
        HostX11PreeditDraw(Id(), row.caret, row.first, row.length, row.text);
        std::u16string composed;
        uint32_t caret = 0;
        ASSERT_TRUE(HostX11GetComposition(Id(), 0, composed, caret));
        EXPECT_EQ(composed, row.composed);
        EXPECT_EQ(caret, row.caret_after) << "in UTF-16 units";
    }
    // A method drawing without end stops at the bound.
    HostX11PreeditDraw(Id(), 0, 0, 0, std::u32string(kLongComposition, U'x'));
    std::u16string composed;
    uint32_t caret = 0;
    ASSERT_TRUE(HostX11GetComposition(Id(), 0, composed, caret));
    EXPECT_LT(composed.size(), size_t(kLongComposition));
    HostX11ResetComposition(Id());
    ASSERT_TRUE(HostX11GetComposition(Id(), 0, composed, caret));
    EXPECT_TRUE(composed.empty());
    Settle();
}

} // namespace

// The uim XIM server with its Hangul engine, started on the private display for the test and
// ended by its pid; the engine's connection finds it through XMODIFIERS.
class X11HangulComposition : public X11Composition
{
  protected:
    pid_t server = -1;
    std::string home;
    bool made_undo = false;
    bool made_names = false;

    void SetUp() override
    {
        std::string display = UseTestDisplay();
        ASSERT_FALSE(display.empty());
        home = testing::TempDir() + "uim-home-" + std::to_string(getpid());
        ASSERT_EQ(system(("mkdir -p " + home).c_str()), 0);
        server = fork();
        ASSERT_GE(server, 0);
        if (server == 0)
        {
            setenv("HOME", home.c_str(), 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            execlp("uim-xim", "uim-xim", "--engine=byeoru", static_cast<char *>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(WaitForServer(display));
        setenv("XMODIFIERS", "@im=uim", 1);
        X11Composition::SetUp();
        // Typing keeps its records on the engine's undo list, made for the test when missing
        // with the names its "undoChanged" needs.
        if (kRyUndoChangedName == nullptr)
        {
            ASSERT_TRUE(RyPredefinedNamesInitialize());
            made_names = true;
        }
        if (RyUndo == nullptr)
        {
            RyUndo = new RyUndoList;
            made_undo = true;
        }
        RyUndo->FreeAll();
    }
    void TearDown() override
    {
        if (RyUndo != nullptr) RyUndo->FreeAll();
        if (made_undo)
        {
            delete RyUndo;
            RyUndo = nullptr;
        }
        X11Composition::TearDown();
        if (made_names) RyPredefinedNamesFinalize();
        unsetenv("XMODIFIERS");
        if (server > 0)
        {
            kill(server, SIGTERM);
            int status = 0;
            waitpid(server, &status, 0);
        }
        (void)system(("rm -rf " + home).c_str());
    }
    // The server has registered when the root's XIM_SERVERS names it.
    bool WaitForServer(const std::string &display)
    {
        Display *probe = XOpenDisplay(display.c_str());
        if (probe == nullptr) return false;
        Atom servers = XInternAtom(probe, "XIM_SERVERS", False);
        Atom uim = XInternAtom(probe, "@server=uim", False);
        bool found = false;
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        while (!found && std::chrono::steady_clock::now() < deadline)
        {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(probe, DefaultRootWindow(probe), servers, 0, 64, False, XA_ATOM,
                                   &type, &format, &count, &after, &data) == Success &&
                data != nullptr)
            {
                for (unsigned long i = 0; i < count; i++)
                    found = found || reinterpret_cast<Atom *>(data)[i] == uim;
                XFree(data);
            }
            if (!found) usleep(20000);
        }
        XCloseDisplay(probe);
        return found;
    }
    void Type(KeySym symbol, bool shifted = false)
    {
        KeyCode shift = XKeysymToKeycode(client, XK_Shift_L);
        KeyCode code = XKeysymToKeycode(client, symbol);
        if (shifted) XTestFakeKeyEvent(client, shift, True, CurrentTime);
        XTestFakeKeyEvent(client, code, True, CurrentTime);
        XTestFakeKeyEvent(client, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(client, shift, False, CurrentTime);
        XSync(client, False);
        Settle();
    }
};

TEST_F(X11HangulComposition, TheHangulEngineComposesASyllableInline)
{
    // The card gave the field its focus when the window took the keyboard; without it a key no
    // composition takes goes to the card's scripts, while the selected field still composes.
    card->KeyFocusOut();
    field->SelectRange(0, 2, 2);
    ASSERT_TRUE(HostX11HasInputContext(Id()));
    ASSERT_TRUE(HostX11CompositionIsInline(Id()));
    // Keys the engine does not compose come back as they were.
    Type(XK_z);
    auto typed = [&]
    { return std::count(MessageLog().begin(), MessageLog().end(), "root keyDown z") == 1; };
    EXPECT_TRUE(PumpUntil(typed));
    // Shift+space turns Hangul on; g, k and s are the jamo of "han" on the two-set layout.
    Type(XK_space, true);
    Type(XK_g);
    Type(XK_k);
    Type(XK_s);
    (void)PumpUntil([&] { return RyFieldGetComposition().active && FieldText() != "abcd"; });
    EXPECT_EQ(FieldText(), "ab\xED\x95\x9C"
                           "cd")
        << "composing";
    EXPECT_TRUE(RyFieldGetComposition().active);
    EXPECT_EQ(TextChanges(), 0);
    // Return commits the syllable.
    Type(XK_Return);
    (void)PumpUntil([&] { return !RyFieldGetComposition().active; });
    EXPECT_FALSE(RyFieldGetComposition().active);
    EXPECT_EQ(FieldText().substr(0, 5), "ab\xED\x95\x9C");
    EXPECT_GE(TextChanges(), 1);
    // The composed and committed syllable is one typing, which one undo takes away.
    const RyUndoRecord *record = RyUndo->FirstRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(RyUndo->FirstObject(), field);
    EXPECT_EQ(record->kind, uint32_t(kRyUndoTextTyped));
    ASSERT_TRUE(RyUndo->Undo());
    std::string undone = FieldText();
    undone.erase(std::remove(undone.begin(), undone.end(), '\n'), undone.end());
    EXPECT_EQ(undone, "abcd");
}

// Without inline input the server draws the composition over the spot the engine sets.
class X11OverTheSpot : public X11HangulComposition
{
  protected:
    void SetUp() override
    {
        RyAllowInlineInput = false;
        X11HangulComposition::SetUp();
    }
};

TEST_F(X11OverTheSpot, TheSpotFollowsTheCompositionPoint)
{
    ASSERT_TRUE(HostX11HasInputContext(Id()));
    ASSERT_FALSE(HostX11CompositionIsInline(Id()));
    // After each key the spot goes below the caret, where a composition would start.
    for (uint32_t caret : {2u, 4u, 0u})
    {
        SCOPED_TRACE(caret);
        field->SelectRange(0, caret, caret);
        MessageLog().clear();
        Type(XK_x);
        ASSERT_TRUE(PumpUntil(
            [&] { return std::count(MessageLog().begin(), MessageLog().end(), "root keyUp x"); }));
        RyRectangle point = {};
        field->StartComposition();
        ASSERT_TRUE(field->GetCompositionPoint(point, -1));
        field->StopComposition(false, false);
        int32_t x = 0, y = 0;
        ASSERT_TRUE(HostX11GetCompositionSpot(Id(), x, y));
        EXPECT_EQ(x, point.x);
        EXPECT_EQ(y, point.y + point.height);
    }
}

// The desktop's theme changing under a running engine. The test plays the desktop's settings
// manager itself: it owns the screen's settings selection and writes the settings property, as
// a settings daemon would. A switch of the theme's name between GTK's built-in Adwaita and
// HighContrast redraws a themed button in the window as GTK draws it when started under that
// theme (another process of this program); a switch before GTK started loads nothing; a
// property that does not read changes nothing; and the engine follows the owner of the
// selection, not whoever writes a property.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "controls/button/button.h"
#include "foundation/values/name.h"
#include "graphics/library.h"
#include "platform/host/host_x11_settings.h"
#include "platform/host/tests/xsettings_writer.h"
#include "platform/interface/font_list.h"
#include "platform/linux/gtk_theme.h"
#include "platform/linux/platform_fonts.h"
#include "platform/linux/tests/x11/spawn_this_test.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/window/redraw.h"

namespace
{

constexpr uint32_t kWidth = 240, kHeight = 90;

// A settings manager on the test's own connection.
class SettingsManager
{
  public:
    explicit SettingsManager(Display *display) : m_display(display)
    {
        m_window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
        std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
        m_selection = XInternAtom(display, selection.c_str(), False);
    }
    ~SettingsManager() { Destroy(); }
    // Takes the selection and tells the root, as a manager that starts does.
    void Take() { TakeManagerSelection(m_display, m_selection, m_window); }
    void PublishTheme(const char *theme)
    {
        HostXSettings settings;
        settings.serial = ++m_serial;
        HostXSetting name;
        name.name = "Net/ThemeName";
        name.type = kHostXSettingString;
        name.text = theme;
        name.last_change = m_serial;
        HostXSetting blink;
        blink.name = "Net/CursorBlinkTime";
        blink.integer = 1200;
        settings.settings = {name, blink};
        PublishBytes(XSettingsWriter::Write(settings));
    }
    void PublishBytes(const std::string &bytes)
    {
        Atom property = XInternAtom(m_display, "_XSETTINGS_SETTINGS", False);
        XChangeProperty(m_display, m_window, property, property, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(bytes.data()), int(bytes.size()));
        XSync(m_display, False);
    }
    void Destroy()
    {
        if (m_window == 0) return;
        XDestroyWindow(m_display, m_window);
        XSync(m_display, False);
        m_window = 0;
    }

  private:
    Display *m_display;
    Window m_window = 0;
    Atom m_selection = None;
    uint32_t m_serial = 0;
};

// Whether this process has GTK's library mapped: only a start loads it.
bool GtkIsLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return text.find("libgtk-3") != std::string::npos;
}

std::string CorpusSeed(const char *name)
{
    std::ifstream file(std::string(RY_SOURCE_DIR) +
                           "/platform/host/fuzz/corpus/xsettings_property/" + name,
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class X11ThemeReload : public X11Fixture
{
  protected:
    uint32_t look = RyLookAndFeel;
    RyOwned<RyName> face;
    RyButton *button = nullptr;
    RyGtkTheme theme;

    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        // The desktop's settings choose the theme here, as they do for a user without GTK_THEME.
        unsetenv("GTK_THEME");
        setenv("NO_AT_BRIDGE", "1", 1);
        X11Fixture::SetUp();
        RyPlatformFontLayer = kRyDesktopFontHooks;
        ASSERT_TRUE(RyNameCreateWithNativeChars("DejaVu Sans", 11, face.out()));
        stack->SetFontAttributes(kRyObjectFontName | kRyObjectFontSize, face, 12, 0);
        stack->SetCurrentCard(card);
        button = new RyButton;
        button->SetId(stack->NextObjectId());
        button->SetName(MakeName("Themed"));
        card->AttachControl(button, nullptr);
        button->SetStyle(kRyButtonStyleStandard);
        button->SetRect({20, 20, 120, 30});
        (void)button->Open();
        // The theme is the engine's current one, and the screen's updates go over the open
        // stacks, as in a running engine.
        ASSERT_TRUE(theme.Load());
        RyNativeThemeSet(&theme);
        RyThemeEmulatedLook = kRyLookWindows95;
        RyLookAndFeel = kRyLookWindows95;
        RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
        RyOpenStacks = new RyStackList(true);
    }
    void TearDown() override
    {
        while (button->GetOpenCount() != 0)
            (void)button->Close();
        RyNativeThemeSet(nullptr);
        RyThemeEmulatedLook = 0;
        RyLookAndFeel = look;
        stack->SetCurrentCard(nullptr);
        X11Fixture::TearDown();
        delete RyOpenStacks;
        RyOpenStacks = nullptr;
        RyEngineUpdateScreenHook = nullptr;
        theme.Finalize();
        RyPlatformFontLayer = {};
    }
    Window Open()
    {
        Window window = OpenStack(kRyStackModeTopLevel, {40, 40, kWidth, kHeight});
        EXPECT_NE(window, 0u);
        EXPECT_TRUE(WaitUntilViewable(window));
        return window;
    }
    // The window's pixels as the server shows them, 0xRRGGBB row by row.
    std::vector<uint32_t> Shown(Window window)
    {
        std::vector<uint32_t> pixels;
        XImage *image = XGetImage(client, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (image == nullptr) return pixels;
        for (uint32_t y = 0; y < kHeight; y++)
            for (uint32_t x = 0; x < kWidth; x++)
                pixels.push_back(uint32_t(XGetPixel(image, int(x), int(y))) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // The window after the engine drew it whole.
    std::vector<uint32_t> Drawn(Window window)
    {
        RedrawWhole(uint16_t(kWidth), uint16_t(kHeight));
        return Shown(window);
    }
    // Lets the engine take what the server sent until the window shows other pixels than
    // before; what it shows then.
    std::vector<uint32_t> RedrawnFrom(Window window, const std::vector<uint32_t> &before)
    {
        EXPECT_TRUE(PumpUntil([&] { return Shown(window) != before; }))
            << "the window was not drawn again";
        Settle();
        return Shown(window);
    }
    // Whether the hidden window was told of a change by the events the server has sent so far;
    // the message is taken, the engine's wait left out.
    bool Told()
    {
        XSync(client, False);
        screen.Sync();
        (void)HostX11Drain();
        HostMessage message;
        bool told = false;
        while (HostMessagesPeek(message, kHostMessageThemeChanged, kHostMessageThemeChanged, true))
            told = told || message.window == screen.GetHiddenWindow();
        return told;
    }
    static std::string ThemeNow()
    {
        const HostXSetting *name = HostXSettingsFind(HostX11GetSettings(), "Net/ThemeName");
        return name == nullptr ? "(none)" : name->text;
    }
    // The menu colours the theme read from GTK (text, highlight, menu, button shadow).
    std::string MenuColors()
    {
        std::string colors;
        RyWidgetInfo menu = {kRyWidgetMenu, 0, 0, 0, kRyWidgetDataNone, nullptr, nullptr};
        for (uint32_t index = 0; index < 4; index++)
        {
            const char *text = nullptr;
            if (theme.GetPropertyString(menu, index, text)) colors += text;
            colors += ";";
        }
        return colors;
    }
    // What another process of this program that started GTK under the theme (named by
    // GTK_THEME, the way around the desktop's settings) drew in the same window, and the menu
    // colours its theme read.
    struct Fresh
    {
        std::vector<uint32_t> pixels;
        std::string menu_colors;
    };
    Fresh FreshStart(const char *theme_name)
    {
        char path[] = "/tmp/theme-reload-XXXXXX";
        int descriptor = mkstemp(path);
        EXPECT_GE(descriptor, 0);
        if (descriptor < 0) return {};
        close(descriptor);
        pid_t child =
            SpawnThisTest("X11ThemeReload.DrawnInAFreshStart",
                          std::string("RY_THEME_RELOAD_FRESH=") + theme_name + ":" + path);
        Fresh fresh;
        EXPECT_NE(child, 0);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the fresh start failed";
        std::ifstream file(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t pixel_bytes = size_t(kWidth) * kHeight * 4;
        if (bytes.size() >= pixel_bytes)
        {
            fresh.pixels.resize(size_t(kWidth) * kHeight);
            memcpy(fresh.pixels.data(), bytes.data(), pixel_bytes);
            fresh.menu_colors = bytes.substr(pixel_bytes);
        }
        unlink(path);
        return fresh;
    }
    // The window drawn, and the menu colours read now, are what a fresh start under the theme
    // gives.
    void ExpectAsAFreshStart(const char *theme_name, const std::vector<uint32_t> &drawn)
    {
        Fresh fresh = FreshStart(theme_name);
        EXPECT_EQ(CountDiffering(drawn, fresh.pixels), 0u);
        EXPECT_EQ(MenuColors(), fresh.menu_colors);
    }
};

// The other process of FreshStart: GTK started under the theme named, the window drawn once.
TEST_F(X11ThemeReload, DrawnInAFreshStart)
{
    const char *fresh = getenv("RY_THEME_RELOAD_FRESH");
    if (fresh == nullptr) GTEST_SKIP() << "the fresh start of the tests below";
    std::string request = fresh;
    size_t colon = request.find(':');
    ASSERT_NE(colon, std::string::npos);
    setenv("GTK_THEME", request.substr(0, colon).c_str(), 1);
    std::vector<uint32_t> pixels = Drawn(Open());
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight);
    std::ofstream out(request.substr(colon + 1), std::ios::binary);
    out.write(reinterpret_cast<const char *>(pixels.data()), std::streamsize(pixels.size() * 4));
    out << MenuColors();
}

TEST_F(X11ThemeReload, ASwitchOfTheDesktopsThemeRedrawsTheButtonAsAFreshStartDrawsIt)
{
    SettingsManager manager(client);
    manager.PublishTheme("Adwaita");
    manager.Take();
    Window window = Open();
    std::vector<uint32_t> adwaita = Drawn(window);
    ASSERT_TRUE(GtkIsLoaded()) << "the themed button started GTK";
    std::string adwaita_menu = MenuColors();
    SaveScreenshot("theme_reload_adwaita", kWidth, kHeight, adwaita);
    // The engine only waits: the change reaches its hidden window, the theme is made again
    // and the window drawn again without anything asking for it.
    manager.PublishTheme("HighContrast");
    std::vector<uint32_t> high = RedrawnFrom(window, adwaita);
    SaveScreenshot("theme_reload_high_contrast", kWidth, kHeight, high);
    EXPECT_GT(CountDiffering(adwaita, high), 100u);
    Fresh fresh = FreshStart("HighContrast");
    SaveScreenshot("theme_reload_high_contrast_fresh", kWidth, kHeight, fresh.pixels);
    EXPECT_EQ(high.size(), fresh.pixels.size());
    EXPECT_EQ(CountDiffering(high, fresh.pixels), 0u);
    // What the theme read once at its start is read again too.
    EXPECT_EQ(MenuColors(), fresh.menu_colors);
    // And back: the first start's pixels again.
    manager.PublishTheme("Adwaita");
    std::vector<uint32_t> back = RedrawnFrom(window, high);
    SaveScreenshot("theme_reload_adwaita_again", kWidth, kHeight, back);
    EXPECT_EQ(CountDiffering(back, adwaita), 0u);
    EXPECT_EQ(MenuColors(), adwaita_menu);
}

TEST_F(X11ThemeReload, AChangeBeforeGtkStartsLoadsNothingAndTheStartTakesTheNewTheme)
{
    if (GtkIsLoaded()) GTEST_SKIP() << "GTK already started in this process";
    SettingsManager manager(client);
    manager.PublishTheme("Adwaita");
    manager.Take();
    Settle();
    manager.PublishTheme("HighContrast");
    Settle();
    HostMessage message;
    EXPECT_FALSE(
        HostMessagesPeek(message, kHostMessageThemeChanged, kHostMessageThemeChanged, false))
        << "the change was handled";
    EXPECT_EQ(ThemeNow(), "HighContrast");
    EXPECT_FALSE(GtkIsLoaded()) << "the change started GTK";
    // GTK's own start reads the desktop's settings as they are by then.
    std::vector<uint32_t> first = Drawn(Open());
    EXPECT_TRUE(GtkIsLoaded());
    SaveScreenshot("theme_reload_started_after_change", kWidth, kHeight, first);
    ExpectAsAFreshStart("HighContrast", first);
}

TEST_F(X11ThemeReload, ThemeMadeAfterAChangeUnderTheEnginesOwnLookDrawsTheNewTheme)
{
    SettingsManager manager(client);
    manager.PublishTheme("Adwaita");
    manager.Take();
    Window window = Open();
    std::vector<uint32_t> adwaita = Drawn(window);
    // The engine's own look is chosen, the desktop's theme changes meanwhile, and the native
    // look is chosen again, which makes the theme anew over the GTK that runs.
    RyNativeThemeSet(nullptr);
    RyThemeEmulatedLook = 0;
    std::vector<uint32_t> own = Drawn(window);
    manager.PublishTheme("HighContrast");
    Settle();
    EXPECT_EQ(Drawn(window), own);
    theme.Finalize();
    ASSERT_TRUE(theme.Load());
    RyNativeThemeSet(&theme);
    RyThemeEmulatedLook = kRyLookWindows95;
    std::vector<uint32_t> again = Drawn(window);
    SaveScreenshot("theme_reload_made_after_change", kWidth, kHeight, again);
    EXPECT_GT(CountDiffering(again, adwaita), 100u);
    ExpectAsAFreshStart("HighContrast", again);
}

TEST_F(X11ThemeReload, APropertyThatDoesNotReadChangesNothing)
{
    SettingsManager manager(client);
    manager.PublishTheme("Adwaita");
    manager.Take();
    Window window = Open();
    std::vector<uint32_t> adwaita = Drawn(window);
    (void)Told();
    // Each names HighContrast, or would have, in a property that does not read whole.
    HostXSettings high;
    HostXSetting name;
    name.name = "Net/ThemeName";
    name.type = kHostXSettingString;
    name.text = "HighContrast";
    high.settings = {name};
    std::string whole = XSettingsWriter::Write(high);
    struct Row
    {
        const char *what;
        std::string bytes;
    } rows[] = {
        {"cut short", whole.substr(0, whole.size() - 4)},
        {"bytes left over", whole + std::string(4, '\0')},
        {"an unknown byte order", std::string(1, '\x07') + whole.substr(1)},
        {"the corpus's count past the end", CorpusSeed("refuse-count-past-the-end")},
        {"the corpus's text length past the end", CorpusSeed("refuse-text-length-past-the-end")},
        {"empty", ""},
    };
    for (const Row &row : rows)
    {
        manager.PublishBytes(row.bytes);
        EXPECT_FALSE(Told()) << row.what;
        EXPECT_EQ(ThemeNow(), "Adwaita") << row.what;
    }
    EXPECT_EQ(Drawn(window), adwaita);
    // The same settings again, under a new serial, are no change either.
    manager.PublishTheme("Adwaita");
    EXPECT_FALSE(Told());
    manager.PublishBytes(whole);
    EXPECT_TRUE(Told());
    EXPECT_EQ(ThemeNow(), "HighContrast");
}

TEST_F(X11ThemeReload, TheEngineFollowsTheOwnerOfTheSelection)
{
    SettingsManager first(client), second(client);
    first.PublishTheme("Adwaita");
    first.Take();
    EXPECT_TRUE(Told());
    EXPECT_EQ(ThemeNow(), "Adwaita");
    second.PublishTheme("HighContrast");
    EXPECT_FALSE(Told()) << "a window that is no manager";
    second.Take();
    EXPECT_TRUE(Told());
    EXPECT_EQ(ThemeNow(), "HighContrast");
    // The first one's property is no longer the desktop's.
    first.PublishTheme("HighContrastInverse");
    EXPECT_FALSE(Told());
    EXPECT_EQ(ThemeNow(), "HighContrast");
    // With the manager gone the desktop has no settings.
    second.Destroy();
    EXPECT_TRUE(Told());
    EXPECT_EQ(ThemeNow(), "(none)");
    first.Destroy();
    EXPECT_FALSE(Told());
}

} // namespace

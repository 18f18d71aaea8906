// A headless screen that records what the stacks do to their windows: made, shown, hidden,
// raised, focused and destroyed, one line each with the window's number.
#pragma once

#include <string>
#include <vector>

#include "platform/interface/screen_context.h"

class WindowScreen : public RyScreenContext
{
  public:
    std::vector<std::string> calls;

    bool NewWindow(RyPlatformWindow &r_window) override
    {
        bool made = RyScreenContext::NewWindow(r_window);
        if (made) Record("made", r_window);
        return made;
    }
    void DestroyWindow(RyPlatformWindow &window) override
    {
        Record("destroyed", window);
        RyScreenContext::DestroyWindow(window);
    }
    void ShowWindow(const RyPlatformWindow &window, uint32_t) override { Record("shown", window); }
    void HideWindow(const RyPlatformWindow &window) override { Record("hidden", window); }
    void RaiseWindow(const RyPlatformWindow &window) override { Record("raised", window); }
    void SetInputFocus(const RyPlatformWindow &window) override { Record("focused", window); }

  private:
    void Record(const char *what, const RyPlatformWindow &window)
    {
        calls.push_back(std::string(what) + " " +
                        std::to_string(reinterpret_cast<uintptr_t>(window.handle)));
    }
};

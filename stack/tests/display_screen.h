// A headless screen with displays: a 1920 x 1080 one and, to its right, a 1280 x 1024 one. It
// records what the stacks hand their windows: each geometry set, each damaged area (the bounds
// of the region, in window coordinates) and each opacity.
#pragma once

#include <string>
#include <vector>

#include "graphics/region.h"
#include "platform/interface/screen_context.h"

inline std::string ShowRect(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

class DisplayScreen : public RyScreenContext
{
  public:
    RyDisplayInfo displays[2] = {{0, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0f},
                                 {1, {1920, 0, 1280, 1024}, {1920, 0, 1280, 984}, 1.0f}};
    uint32_t count = 2;
    std::vector<std::string> geometries;
    std::vector<std::string> damaged;
    std::vector<int> opacities;

    bool ListDisplays(bool, RyDisplayInfo *&r_displays, uint32_t &r_count) override
    {
        if (count == 0) return false;
        r_displays = displays;
        r_count = count;
        return true;
    }
    uint16_t GetWidth() override { return 1024; }
    uint16_t GetHeight() override { return 768; }
    void SetWindowGeometry(const RyPlatformWindow &window, const RyRectangle &rect) override
    {
        geometries.push_back(ShowRect(rect));
        RyScreenContext::SetWindowGeometry(window, rect);
    }
    void InvalidateWindow(const RyPlatformWindow &, RyGRegion *region) override
    {
        RyGIntegerRectangle bounds = RyGRegionGetBounds(region);
        damaged.push_back(ShowRect({int16_t(bounds.x), int16_t(bounds.y), uint16_t(bounds.width),
                                    uint16_t(bounds.height)}));
    }
    void SetWindowOpacity(const RyPlatformWindow &, uint8_t opacity) override
    {
        opacities.push_back(opacity);
    }
};

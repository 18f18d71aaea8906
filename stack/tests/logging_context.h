// A drawing context that writes down every operation, one line each, for tests of what objects
// draw and in which order.
#pragma once

#include <string>
#include <vector>

#include "stack/tests/null_context.h"

// The fields are position and then size, not two corners: a rectangle at 5, 6 that is 20 wide and
// 10 high gives "5,6,20,10".
inline std::string ShowDrawn(const RyRectangle &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

// Only the overrides that push a line show up in the log. Colours are taken without a line, so a
// change of colour alone leaves the log the same.
class LoggingContext : public NullContext
{
  public:
    // Lines stand in call order and are not cleared by the class, so a context used for a second
    // drawing keeps the lines of the first.
    std::vector<std::string> log;
    void Save() override { log.push_back("save"); }
    void Restore() override { log.push_back("restore"); }
    void ClipToRect(const RyRectangle &rect) override { log.push_back("clip " + ShowDrawn(rect)); }
    void SetOpacity(uint8_t opacity) override
    {
        log.push_back("opacity " + std::to_string(opacity));
    }
    void SetInk(uint8_t ink) override { log.push_back("ink " + std::to_string(ink)); }
    void SetForeground(const RyColor &) override {}
    void FillRect(const RyRectangle &rect, bool) override
    {
        log.push_back("fill " + ShowDrawn(rect));
    }
    void FillPolygon(const RyPoint *, uint16_t) override { log.push_back("polygon"); }
    void DrawLines(const RyPoint *, uint16_t count, bool) override
    {
        // The count is the number of points passed in; the points themselves are not written.
        log.push_back("lines " + std::to_string(count));
    }
    void DrawRect(const RyRectangle &rect, bool) override
    {
        log.push_back("stroke " + ShowDrawn(rect));
    }
    void SetBackground(const RyColor &) override {}
    void DrawText(float, int16_t, RyStringRef, RyFont *, bool, bool, bool, bool) override
    {
        log.push_back("text");
    }
    void DrawTextSubstring(float, int16_t, RyStringRef, RyRange, RyFont *, bool, bool, bool,
                           bool) override
    {
        // The same word as for a whole string, so the log does not tell the two calls apart.
        log.push_back("text");
    }
};

// Helpers shared by the graphics tests: a recording of a path's commands and a small
// off-screen context whose pixels are read back.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "graphics/context.h"
#include "graphics/path.h"

struct RecordedCommand
{
    RyGPathCommand command;
    std::vector<RyGPoint> points;
};

// Copies each command's points while the callback runs, so the recording does not depend on the
// path's memory afterwards. The iteration's own answer goes to r_result when one is given.
inline std::vector<RecordedCommand> RecordPath(RyGPathRef path, bool *r_result = nullptr)
{
    std::vector<RecordedCommand> commands;
    bool result = RyGPathIterate(
        path,
        [](void *context, RyGPathCommand command, const RyGPoint *points, uint32_t count)
        {
            static_cast<std::vector<RecordedCommand> *>(context)->push_back(
                {command, std::vector<RyGPoint>(points, points + count)});
            return true;
        },
        &commands);
    if (r_result != nullptr) *r_result = result;
    return commands;
}

inline std::vector<RyGPathCommand> CommandsOf(RyGPathRef path)
{
    std::vector<RyGPathCommand> commands;
    for (const RecordedCommand &c : RecordPath(path))
        commands.push_back(c.command);
    return commands;
}

// A fresh path released at the end of the test.
class PathHolder
{
  public:
    // A constructor cannot use ASSERT, so a failed creation is reported and the test goes on.
    PathHolder() { EXPECT_TRUE(RyGPathCreateMutable(m_path)); }
    ~PathHolder() { RyGPathRelease(m_path); }
    // A copy would release the same path a second time.
    PathHolder(const PathHolder &) = delete;
    PathHolder &operator=(const PathHolder &) = delete;
    // Lends the path without handing over ownership, so it must not be used after the holder is
    // gone.
    operator RyGPathRef() const { return m_path; }

  private:
    RyGPathRef m_path = nullptr;
};

// Premultiplied pixels as {a, r, g, b}.
struct Argb
{
    uint32_t a, r, g, b;
    bool operator==(const Argb &) const = default;
};

// Lets GoogleTest print the channels when a comparison fails.
inline std::ostream &operator<<(std::ostream &out, const Argb &p)
{
    return out << "{a " << p.a << ", r " << p.r << ", g " << p.g << ", b " << p.b << "}";
}

// Alpha is in the top byte and blue in the lowest: 0x80402000 gives a 128, r 64, g 32, b 0.
inline Argb Unpack(uint32_t pixel)
{
    return Argb{pixel >> 24, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF};
}

class ContextTest : public testing::Test
{
  protected:
    static constexpr uint32_t kSize = 40;

    void SetUp() override { ASSERT_TRUE(RyGContextCreate(kSize, kSize, true, m_context)); }
    void TearDown() override { RyGContextRelease(m_context); }

    uint32_t RawPixel(uint32_t x, uint32_t y) const
    {
        const auto *pixels = static_cast<const uint32_t *>(RyGContextGetPixels(m_context));
        // Rows follow each other without padding, so at width 40 pixel (3, 2) is at index 83.
        // Neither coordinate is checked against the size.
        return pixels[y * RyGContextGetWidth(m_context) + x];
    }
    Argb Pixel(uint32_t x, uint32_t y) const { return Unpack(RawPixel(x, y)); }
    uint32_t Alpha(uint32_t x, uint32_t y) const { return RawPixel(x, y) >> 24; }

    void FillRect(RyGRectangle rect)
    {
        RyGContextAddRectangle(m_context, rect);
        RyGContextFill(m_context);
    }

    RyGContextRef m_context = nullptr;
};

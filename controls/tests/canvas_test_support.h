// A canvas of memory the control drawing tests draw into and read back pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "stack/drawing/graphics_context.h"

// Its pixels stay 0 until drawn.
class Canvas
{
  public:
    Canvas(uint32_t width, uint32_t height) : m_width(width), m_pixels(width * height, 0)
    {
        RyGContextRef context = nullptr;
        EXPECT_TRUE(
            RyGContextCreateWithPixels(width, height, width * 4, m_pixels.data(), false, context));
        m_context = new RyGraphicsContext(context, 32);
        RyGContextRelease(context);
    }
    ~Canvas() { delete m_context; }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    RyContext &Context() { return *m_context; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * m_width + size_t(x)]; }
    bool Drawn(int x, int y) const { return At(x, y) != 0; }
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return uint32_t(m_pixels.size() / m_width); }

  private:
    uint32_t m_width;
    std::vector<uint32_t> m_pixels;
    RyGraphicsContext *m_context = nullptr;
};
